#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace toolkit {

// Colour and alpha of the drawing component `Drawn` on this object (anything with a
// `color`): found when created; without one, reads give white and writes do nothing.
// ImageColor, TextColor and SpriteColor are this over their drawing components.
template <class Drawn, class Base>
class DrawnColor : public Base {
public:
    // Creation: finds the drawing component. Subclasses extend it.
    void Awake() override { drawn_.Reset(this->template GetComponent<Drawn>()); }

    engine::Color Color() const { return drawn_ ? drawn_->color : engine::Colors::White; }
    void SetColor(const engine::Color& color) {
        if (Drawn* d = drawn_.get()) d->color = color;
    }
    float Alpha() const { return Color().a; }
    void SetAlpha(float alpha) {
        if (Drawn* d = drawn_.get()) d->color.a = alpha;
    }

protected:
    Drawn* drawn() const { return drawn_.get(); }
    void SetDrawn(Drawn* d) { drawn_.Reset(d); }

private:
    engine::Ref<Drawn> drawn_;
};

} // namespace toolkit
