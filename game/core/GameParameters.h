/*
 * Keeps the authored references to two tuning objects and the components that Awake finds on them,
 * which Values and Hover then hand out without searching.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/core/Service.h"

namespace game {

class ValuesParameters;
class HoverParameters;

// Reaches the two tuning components, which sit on objects of their own.
class GameParameters : public Service<GameParameters> {
public:
    void Awake() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // Null until Awake has run, and afterwards if the component was not found.
    ValuesParameters* Values() const { return values_.get(); }
    HoverParameters* Hover() const { return hover_.get(); }

    template <class V>
    void Fields(V& v) {
        v("valuesParams", valuesParams);
        v("hoverParams", hoverParams);
    }

    // Read by Awake; assigning another object later does not change what Values returns.
    engine::Ref<engine::SceneObject> valuesParams;
    engine::Ref<engine::SceneObject> hoverParams;

private:
    engine::Ref<ValuesParameters> values_;
    engine::Ref<HoverParameters> hover_;
};

} // namespace game
