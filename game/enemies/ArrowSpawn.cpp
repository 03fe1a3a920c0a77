/*
 * Creates and holds one arrow for an archer until it is released. SpawnArrow fills Arrow, and
 * ReleaseArrow launches it and clears the reference, which makes room for the next.
 */
#include "game/enemies/ArrowSpawn.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "game/enemies/ArrowManager.h"

namespace game {

SKY_COMPONENT(ArrowSpawn, toolkit::MonoValues);

void ArrowSpawn::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!arrowPrb.IsSet()) faults.push_back("arrowPrb must name the arrow template");
}

ArrowManager* ArrowSpawn::HeldArrow() const {
    ArrowManager* arrow = Arrow.get();
    // An arrow already being destroyed counts as not held, so it is neither launched nor allowed
    // to block a new one.
    return arrow && !arrow->IsDestroying() ? arrow : nullptr;
}

void ArrowSpawn::SpawnArrow() {
    if (HeldArrow()) return;
    engine::SceneObject* made = arrowPrb.IsSet() ? engine::Instantiate(arrowPrb, &gameObject()) : nullptr;
    // Without a template, or an ArrowManager on the new object, nothing is held and a later
    // release launches nothing.
    Arrow.Reset(made ? made->GetComponent<ArrowManager>() : nullptr);
}

void ArrowSpawn::ReleaseArrow() {
    if (ArrowManager* arrow = HeldArrow()) arrow->MakePush();
    Arrow.Reset();
}

} // namespace game
