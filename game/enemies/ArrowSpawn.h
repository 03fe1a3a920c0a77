#pragma once
#include "engine/core/Object.h"
#include "engine/data/TemplateRef.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class ArrowManager;

// The point in an archer's hierarchy where its arrows appear and are held until
// released.
class ArrowSpawn : public toolkit::MonoValues {
public:
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    void SpawnArrow();    // a new arrow here, unless one is held
    void ReleaseArrow();  // launch the held arrow and let go of it

    template <class V>
    void Fields(V& v) {
        v("arrowPrb", arrowPrb);
    }

    engine::TemplateRef arrowPrb;
    engine::Ref<ArrowManager> Arrow;

private:
    ArrowManager* HeldArrow() const;
};

} // namespace game
