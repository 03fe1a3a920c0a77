/*
 * Passes colour and alpha to the UI text found by Awake. Without a text, Color falls back to white
 * and the setters do nothing.
 */
#include "toolkit/components/TextColor.h"

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_COMPONENT(TextColor, engine::Component);

void TextColor::Awake() { text.Reset(GetComponent<engine::UIText>()); }

engine::Color TextColor::Color() const { return text ? text->color : engine::Colors::White; }

void TextColor::SetColor(const engine::Color& color) {
    if (text) text->color = color;
}

void TextColor::SetAlpha(float alpha) {
    if (text) text->color.a = alpha;
}

} // namespace toolkit
