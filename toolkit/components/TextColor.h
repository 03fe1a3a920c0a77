#pragma once
#include "engine/core/Component.h"
#include "engine/render/UIText.h"
#include "toolkit/components/DrawnColor.h"

namespace toolkit {

// Colour and alpha of the UI text on this object.
class TextColor : public DrawnColor<engine::UIText, engine::Component> {};

} // namespace toolkit
