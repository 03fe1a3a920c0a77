#pragma once
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Colour and alpha of the sprite renderer on this object.
class SpriteColor : public MonoValues {
public:
    // Creation: finds the sprite renderer.
    void Awake() override;

    engine::SpriteRenderer* SpriteRender() const { return spriteRender_.get(); }
    void SetSpriteRender(engine::SpriteRenderer* renderer) { spriteRender_.Reset(renderer); }

    engine::Color Color() const;
    void SetColor(const engine::Color& color);
    virtual float Alpha() const;
    virtual void SetAlpha(float alpha);

private:
    engine::Ref<engine::SpriteRenderer> spriteRender_;
};

} // namespace toolkit
