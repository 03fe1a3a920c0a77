// Skeleton: the hover developer replaces this with the real hover object.
#include "game/hover/HoverObject.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

SKY_ABSTRACT_COMPONENT(HoverObject, IslandItem);

void HoverObject::Awake() { IslandItem::Awake(); }
void HoverObject::Start() { IslandItem::Start(); }
void HoverObject::LateUpdate() {}
void HoverObject::OnDestroy() { IslandItem::OnDestroy(); }
float HoverObject::fadeScaleC() const { return 1.f; }
void HoverObject::LoadElements() {}
void HoverObject::ZeroHealth() {}
void HoverObject::HoverOn() {}
void HoverObject::HoverOff() {}
void HoverObject::MakeHoverAvailable() {}
void HoverObject::ApplyHoverBeam() {}
void HoverObject::MakePush(const engine::Vector3&) {}
void HoverObject::RemoveCharge() {}
void HoverObject::UpdateCharge() {}
void HoverObject::RefreshHover() {}
void HoverObject::PrepareOutlinables() {}
void HoverObject::PrepareInstance() {}
void HoverObject::AdjustOnAvailable() {}
void HoverObject::SetHealth(float h) { health = h; }
void HoverObject::SetCharge(float c) { charge = c; }
float HoverObject::Fade() const { return 0.f; }
bool HoverObject::IsHovering() const { return false; }
bool HoverObject::CanHover() const { return HoverAvailable; }
bool HoverObject::onPush() const { return false; }
bool HoverObject::onVanish() const { return false; }

} // namespace game
