/*
 * Stores an object's named parameters and drives its poses once per late update. ResetValues
 * builds the values in step with the declarations, so one index serves both lists, and it runs
 * again whenever the fields are read from data. The getters and setters go through Find, which
 * gives null for an unknown parameter or a mismatched type. Values written by game code stay in
 * place until the poses read them in LateUpdate; triggers are cleared by whoever consumes them
 * first. ReadValue and WriteValue convert declarations from and to data.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorPose.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace engine {

SKY_COMPONENT(Animator, Component);

namespace {

// Indexed by ParameterType, so the order must match the enum; TypeFromName casts the index back.
constexpr const char* kTypeNames[] = {"Float", "Int", "Bool", "Trigger"};

std::optional<Animator::ParameterType> TypeFromName(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kTypeNames[i]) return static_cast<Animator::ParameterType>(i);
    return std::nullopt;
}

const char* TypeName(Animator::ParameterType t) { return kTypeNames[static_cast<int>(t)]; }

} // namespace

int Animator::StringToHash(std::string_view name) {
    // Unsigned, so that the multiplication wraps; overflow of a signed int would be undefined.
    // Large results come out as negative ids.
    uint32_t h = 2166136261u;
    for (const char c : name) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and
        // change the upper bits of the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// --- floats and integers

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Float);
    return v ? v->number : 0.f;
}

// The id overloads compare integers instead of text, but still scan the list from the start.
float Animator::GetFloat(int hash) const {
    const Value* v = Find(hash, ParameterType::Float);
    return v ? v->number : 0.f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, ParameterType::Float)) v->number = value;
}

void Animator::SetFloat(int hash, float value) {
    if (Value* v = Find(hash, ParameterType::Float)) v->number = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Int);
    return v ? v->integer : 0;
}

int Animator::GetInteger(int hash) const {
    const Value* v = Find(hash, ParameterType::Int);
    return v ? v->integer : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, ParameterType::Int)) v->integer = value;
}

void Animator::SetInteger(int hash, int value) {
    if (Value* v = Find(hash, ParameterType::Int)) v->integer = value;
}

// --- bools

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Bool);
    return v && v->flag;
}

bool Animator::GetBool(int hash) const {
    const Value* v = Find(hash, ParameterType::Bool);
    return v && v->flag;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, ParameterType::Bool)) v->flag = value;
}

void Animator::SetBool(int hash, bool value) {
    if (Value* v = Find(hash, ParameterType::Bool)) v->flag = value;
}

// --- triggers

void Animator::SetTrigger(std::string_view name) {
    // Setting a trigger that is already set changes nothing, so two calls before a pose consumes
    // it count as one.
    if (Value* v = Find(name, ParameterType::Trigger)) v->flag = true;
}

void Animator::SetTrigger(int hash) {
    if (Value* v = Find(hash, ParameterType::Trigger)) v->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, ParameterType::Trigger)) v->flag = false;
}

void Animator::ResetTrigger(int hash) {
    if (Value* v = Find(hash, ParameterType::Trigger)) v->flag = false;
}

bool Animator::GetTrigger(std::string_view name) const {
    const Value* v = Find(name, ParameterType::Trigger);
    return v && v->flag;
}

bool Animator::GetTrigger(int hash) const {
    const Value* v = Find(hash, ParameterType::Trigger);
    return v && v->flag;
}

// Tests and clears in one step: a second caller gets false until the trigger is set again.
// Listeners that must all react to one firing have to share the result of a single call.
bool Animator::ConsumeTrigger(std::string_view name) {
    Value* v = Find(name, ParameterType::Trigger);
    if (!v || !v->flag) return false;
    v->flag = false;
    return true;
}

bool Animator::ConsumeTrigger(int hash) {
    Value* v = Find(hash, ParameterType::Trigger);
    if (!v || !v->flag) return false;
    v->flag = false;
    return true;
}

// --- declarations

bool Animator::HasParameter(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return true;
    return false;
}

std::optional<Animator::ParameterType> Animator::TypeOf(int hash) const {
    // Searches the values, where the hashes are kept, and takes the type from the declaration at
    // the same index.
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].hash == hash) return parameters_[i].type;
    return std::nullopt;
}

// --- lifecycle

void Animator::LateUpdate() {
    const float dt = Time::deltaTime();
    clock_ += dt;
    // Listed first, as a pose may add components; each with the component that is it.
    auto poses = std::move(posesScratch_);
    // Clearing keeps the capacity gained in earlier frames, and the list goes back to the member
    // after the loop.
    poses.clear();
    // AnimatorPose is not itself a Component, so the owner is kept beside it to answer whether it
    // is enabled.
    for (const auto& c : gameObject().components())
        if (auto* pose = SceneObject::Cast<AnimatorPose>(c.get()); pose && c->IsAlive()) poses.push_back({c.get(), pose});
    for (const auto& [owner, pose] : poses) {
        if (!isActiveAndEnabled()) break;  // a pose switched the animator off
        // Asked just before the call and not while listing, so a pose that an earlier one switched
        // off this frame is skipped.
        if (!owner->isActiveAndEnabled()) continue;
        pose->ApplyPose(*this, clock_, dt);
    }
    posesScratch_ = std::move(poses);
}

void Animator::ConfigurationFaults(std::vector<std::string>& faults) const {
    // Each declaration is compared only with those before it, and the break limits it to one
    // fault. A name declared three times is reported twice.
    for (size_t i = 0; i < parameters_.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters_[j].name == parameters_[i].name) {
                faults.push_back("parameters: \"" + parameters_[i].name + "\" is declared twice; the first is used");
                break;
            }
}

// Discards all current values, including pending triggers, and resizes the list to fit the
// declarations. The clock is left alone.
void Animator::ResetValues() {
    values_.assign(parameters_.size(), Value{});
    for (size_t i = 0; i < parameters_.size(); ++i) {
        const Parameter& p = parameters_[i];
        Value& v = values_[i];
        v.hash = StringToHash(p.name);
        // Only an Int's default is read as one; a float default need not fit an int.
        v.number = static_cast<float>(p.defaultValue);
        v.integer = p.type == ParameterType::Int ? static_cast<int>(p.defaultValue) : 0;
        // Each value fills its fields whatever its type, but Find's type check means only the
        // field belonging to the declared type is read.
        v.flag = p.defaultValue != 0.0;
    }
}

const Animator::Value* Animator::Find(int hash, ParameterType type) const {
    // The first match decides, even when its type is wrong: with "Move" declared as Float and
    // again as Bool, GetBool finds nothing.
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].hash == hash) return parameters_[i].type == type ? &values_[i] : nullptr;
    return nullptr;
}

// Compares the names themselves, so no hash is computed here.
const Animator::Value* Animator::Find(std::string_view name, ParameterType type) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return parameters_[i].type == type ? &values_[i] : nullptr;
    return nullptr;
}

Animator::Value* Animator::Find(int hash, ParameterType type) {
    // Casting const away is allowed because this overload is called on a non-const animator.
    return const_cast<Value*>(static_cast<const Animator*>(this)->Find(hash, type));
}

Animator::Value* Animator::Find(std::string_view name, ParameterType type) {
    return const_cast<Value*>(static_cast<const Animator*>(this)->Find(name, type));
}

// --- data

bool ReadValue(FieldReader& r, DataNode j, Animator::Parameter& p) {
    // The comma operator reports the fault first and then returns false, here and in the checks
    // below. A failed read may leave the parameter partly filled.
    if (!j.Member("name").IsString() || j.Member("name").String().empty())
        return r.Fail("expected {\"name\": text, \"type\": \"Float\", \"Int\", \"Bool\" or \"Trigger\", "
                      "\"default\": value}"),
               false;
    p.name = j.Member("name").String();
    const std::string where = "parameter \"" + p.name + "\": ";
    const DataNode typeNode = j.Member("type");
    const std::string typeName = typeNode.IsString() ? typeNode.String() : "";
    const auto type = TypeFromName(typeName);
    if (!type) return r.Fail(where + "type must be \"Float\", \"Int\", \"Bool\" or \"Trigger\""), false;
    p.type = *type;
    // Set before the default is looked at, so a missing or null default means 0 or false and
    // nothing remains from an earlier read.
    p.defaultValue = 0.0;
    const DataNode value = j.Member("default");
    if (!value.Exists() || value.IsNull()) return true;
    switch (p.type) {
        case Animator::ParameterType::Float:
            // Written as a negated comparison so that NaN is refused too. A value such as 1e39
            // fails, as it would not fit the float that ResetValues makes of it.
            if (!value.IsNumber() || !(std::abs(value.Number()) <= std::numeric_limits<float>::max()))
                return r.Fail(where + "default must be a number within the range of a float"), false;
            p.defaultValue = value.Number();
            return true;
        case Animator::ParameterType::Int:
            // Keeps the later cast to int in range: 2147483647 passes and 2147483648 fails. The
            // unsigned form is compared separately, so a huge positive number is refused whatever
            // Integer() makes of it.
            if (!value.IsInteger() || value.Integer() < std::numeric_limits<int>::min() ||
                value.Integer() > std::numeric_limits<int>::max() ||
                (value.IsUnsigned() && value.Unsigned() > std::numeric_limits<int>::max()))
                return r.Fail(where + "default must be a 32-bit integer"), false;
            // A double holds every 32-bit integer exactly, so nothing is lost in storing or
            // writing it back.
            p.defaultValue = static_cast<double>(value.Integer());
            return true;
        case Animator::ParameterType::Bool:
        case Animator::ParameterType::Trigger:
            // Numbers are not accepted in place of true and false.
            if (!value.IsBool()) return r.Fail(where + "default must be true or false"), false;
            p.defaultValue = value.Bool() ? 1.0 : 0.0;
            return true;
    }
    return true;
}

void WriteValue(FieldWriter& w, const Animator::Parameter& p, DataOut out) {
    out.SetObject();
    out.Member("name").SetString(p.name);
    out.Member("type").SetString(TypeName(p.type));
    // Written even when it is zero, and in the form ReadValue demands for the type: an Int must go
    // out as an integer, a Bool or Trigger as true or false.
    DataOut value = out.Member("default");
    switch (p.type) {
        case Animator::ParameterType::Float: value.SetNumber(p.defaultValue); break;
        case Animator::ParameterType::Int: value.SetInteger(static_cast<long long>(p.defaultValue)); break;
        default: value.SetBool(p.defaultValue != 0.0); break;
    }
}

} // namespace engine
