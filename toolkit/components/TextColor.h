#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/UIText.h"

namespace toolkit {

// Colour and alpha of the UI text on this object.
class TextColor : public engine::Component {
public:
    // Creation: finds the UI text.
    void Awake() override;

    engine::Color Color() const;
    void SetColor(const engine::Color& color);
    float Alpha() const { return Color().a; }
    void SetAlpha(float alpha);

protected:
    engine::Ref<engine::UIText> text;
};

} // namespace toolkit
