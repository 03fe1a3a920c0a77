/*
 * Resolves the two tuning components once in Awake, so later reads need no component search.
 */
#include "game/core/GameParameters.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "game/core/HoverParameters.h"
#include "game/core/ValuesParameters.h"

namespace game {

SKY_COMPONENT(GameParameters, toolkit::MonoValues);

void GameParameters::Awake() {
    Service::Awake();
    // An unset reference or an object without the component leaves a null here instead of failing.
    values_.Reset(valuesParams ? valuesParams->GetComponent<ValuesParameters>() : nullptr);
    hover_.Reset(hoverParams ? hoverParams->GetComponent<HoverParameters>() : nullptr);
}

// Searches again from the authored references, so the check does not depend on Awake having run,
// and both faults can be reported together.
void GameParameters::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!valuesParams || !valuesParams->GetComponent<ValuesParameters>())
        faults.push_back("valuesParams must name an object with a ValuesParameters");
    if (!hoverParams || !hoverParams->GetComponent<HoverParameters>())
        faults.push_back("hoverParams must name an object with a HoverParameters");
}

} // namespace game
