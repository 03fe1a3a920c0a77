#pragma once
#include "engine/render/UIImage.h"
#include "toolkit/components/DrawnColor.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Colour and alpha of the UI image on this object.
class ImageColor : public DrawnColor<engine::UIImage, MonoValues> {};

} // namespace toolkit
