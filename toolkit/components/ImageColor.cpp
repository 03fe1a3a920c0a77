/*
 * Finds the UI image in Awake and forwards colour to it; without one, reads give white and writes
 * do nothing.
 */
#include "toolkit/components/ImageColor.h"

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_COMPONENT(ImageColor, MonoValues);

void ImageColor::Awake() { image.Reset(GetComponent<engine::UIImage>()); }

engine::Color ImageColor::Color() const { return image ? image->color : engine::Colors::White; }

void ImageColor::SetColor(const engine::Color& color) {
    if (image) image->color = color;
}

void ImageColor::SetAlpha(float alpha) {
    // Leaves red, green and blue untouched.
    if (image) image->color.a = alpha;
}

} // namespace toolkit
