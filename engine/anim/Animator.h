#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"

namespace engine {

class AnimatorPose;

// An animation controller: named parameters that game code writes and the body's poses
// read. Parameters are declared in data:
//   "parameters": [{"name": "Move", "type": "Float", "default": 0},
//                  {"name": "Fall", "type": "Bool"}, {"name": "Shoot", "type": "Trigger"}]
// and addressed by name or by StringToHash(name). Reads of a name that is not declared,
// or declared with another type, give 0 or false; writes to one do nothing.
//
// Each LateUpdate while enabled (Component::SetEnabled), the animator advances its clock
// by the scaled frame time and calls every AnimatorPose component on its scene object.
// A disabled animator holds its clock and moves nothing, so a ragdoll can take over.
class Animator : public Component {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    // --- parameter ids: FNV-1a (32 bits) of the name's bytes, as a signed int
    static int StringToHash(std::string_view name);

    // --- floats and integers
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void  SetFloat(std::string_view name, float value);
    void  SetFloat(int hash, float value);
    int   GetInteger(std::string_view name) const;
    int   GetInteger(int hash) const;
    void  SetInteger(std::string_view name, int value);
    void  SetInteger(int hash, int value);

    // --- bools
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);

    // --- triggers: set until a pose consumes them or they are reset
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    bool GetTrigger(std::string_view name) const;  // without consuming it
    bool GetTrigger(int hash) const;
    bool ConsumeTrigger(std::string_view name);     // true once per SetTrigger
    bool ConsumeTrigger(int hash);

    // --- declarations
    bool HasParameter(std::string_view name) const;
    std::optional<ParameterType> TypeOf(int hash) const;
    // The scaled time the animator has run while enabled.
    float time() const { return clock_; }

    // --- lifecycle
    void LateUpdate() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        double defaultValue = 0.0;  // bools and triggers: 0 or 1
    };

    template <class V>
    void Fields(V& v) {
        v("parameters", parameters_);
        if constexpr (std::is_same_v<V, FieldReader>) ResetValues();
    }

private:
    struct Value {
        int hash = 0;
        float number = 0.f;  // Float
        int integer = 0;     // Int
        bool flag = false;   // Bool and Trigger
    };

    std::vector<Parameter> parameters_;
    std::vector<Value> values_;  // one per parameter, same order
    float clock_ = 0.f;
    // The list LateUpdate builds, kept so that a frame allocates nothing; taken out while
    // in use.
    std::vector<std::pair<const Component*, AnimatorPose*>> posesScratch_;

    // Back to the declared defaults.
    void ResetValues();
    // The value of the parameter of that id and type; null when there is none.
    const Value* Find(int hash, ParameterType type) const;
    const Value* Find(std::string_view name, ParameterType type) const;
    Value* Find(int hash, ParameterType type);
    Value* Find(std::string_view name, ParameterType type);
};

// Data form of a parameter declaration; faults name the parameter.
bool ReadValue(FieldReader& r, DataNode j, Animator::Parameter& p);
void WriteValue(FieldWriter& w, const Animator::Parameter& p, DataOut out);

} // namespace engine
