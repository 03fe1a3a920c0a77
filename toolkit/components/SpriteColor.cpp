/*
 * Passes colour and alpha straight to the sprite renderer that Awake looks up. With no renderer,
 * reads give opaque-independent defaults from Colors::White and writes are dropped, so callers
 * need no check of their own.
 */
#include "toolkit/components/SpriteColor.h"

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_COMPONENT(SpriteColor, MonoValues);

void SpriteColor::Awake() { SetSpriteRender(GetComponent<engine::SpriteRenderer>()); }

engine::Color SpriteColor::Color() const {
    const engine::SpriteRenderer* r = SpriteRender();
    return r ? r->color : engine::Colors::White;
}

void SpriteColor::SetColor(const engine::Color& color) {
    if (engine::SpriteRenderer* r = SpriteRender()) r->color = color;
}

float SpriteColor::Alpha() const { return Color().a; }

void SpriteColor::SetAlpha(float alpha) {
    if (engine::SpriteRenderer* r = SpriteRender()) r->color.a = alpha;
}

} // namespace toolkit
