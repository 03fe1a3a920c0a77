#pragma once
#include "engine/render/SpriteRenderer.h"
#include "toolkit/components/DrawnColor.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Colour and alpha of the sprite renderer on this object.
class SpriteColor : public DrawnColor<engine::SpriteRenderer, MonoValues> {
public:
    engine::SpriteRenderer* SpriteRender() const { return drawn(); }
    void SetSpriteRender(engine::SpriteRenderer* renderer) { SetDrawn(renderer); }
};

} // namespace toolkit
