/*
 * Turns an attached fortress chunk into a loose hover object. The fragment lists itself with its
 * island and stays out of the beam's reach until FragmentDetached makes it available, pushes it
 * outward, gives up its chunk and tells the listeners. The push has to come before the chunk goes,
 * because its direction is taken from the chunk's source object.
 */
#include "game/hover/FortressFragment.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FracturedObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Fast.h"
#include "game/core/GameParameters.h"
#include "game/core/HoverParameters.h"
#include "game/core/ValuesParameters.h"
#include "game/items/Island.h"

namespace game {

SKY_COMPONENT(FortressFragment, HoverObject);

void FortressFragment::ConnectToIsland() {
    if (Island* island = MainIsland.get()) island->Fragments.emplace_back(this);
}

void FortressFragment::RemoveFromIsland() {
    if (Island* island = MainIsland.get())
        std::erase_if(island->Fragments, [this](const engine::Ref<FortressFragment>& r) { return r.get() == this; });
}

const CustomHover& FortressFragment::customPs() const { return allParams().fragParams; }

void FortressFragment::LoadElements() {
    HoverObject::LoadElements();
    Chunk.Reset(GetComponent<engine::FractureChunk>());
}

void FortressFragment::FragmentDetached() {
    if (IsDetached) return;
    // Set before the other steps, so a call made from a WasDetached listener already returns
    // above.
    IsDetached = true;
    MakeHoverAvailable();
    AddExitForce();
    // The piece leaves the kit's structure at the end of the frame and stays a hover object.
    if (engine::FractureChunk* chunk = Chunk.get()) engine::Component::Destroy(chunk);
    WasDetached.Invoke();
}

void FortressFragment::AddExitForce() {
    engine::Rigidbody* body = rigbody();
    const engine::FractureChunk* chunk = Chunk.get();
    const engine::FracturedObject* source = chunk ? chunk->source() : nullptr;
    if (!body || !source) return;
    engine::Vector3 d = Position() - source->transform().position();
    d.y = 0.f;
    const float length = glm::length(d);
    // A piece straight above or below the source has no horizontal direction, and dividing by its
    // zero length would spoil the force.
    if (length <= 0.f) return;
    // An offset of (3, 0, 4) has length 5 and gives the direction (0.6, 0, 0.8). As a velocity
    // change, exitForce acts as a speed whatever the mass.
    body->AddForce(d / length * exitForce(), engine::ForceMode::VelocityChange);
}

float FortressFragment::exitForce() const {
    const GameParameters* params = Fast::gameParams();
    const ValuesParameters* values = params ? params->Values() : nullptr;
    return values ? values->fragExitForce : 0.f;
}

engine::Rigidbody* FortressFragment::rigbody() const { return RigBodies.empty() ? nullptr : RigBodies.front().get(); }

} // namespace game
