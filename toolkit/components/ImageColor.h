#pragma once
#include "engine/core/Object.h"
#include "engine/render/UIImage.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Colour and alpha of the UI image on this object.
class ImageColor : public MonoValues {
public:
    // Creation: finds the UI image. Subclasses extend it.
    void Awake() override;

    engine::Color Color() const;
    void SetColor(const engine::Color& color);
    float Alpha() const { return Color().a; }
    void SetAlpha(float alpha);

protected:
    engine::Ref<engine::UIImage> image;
};

} // namespace toolkit
