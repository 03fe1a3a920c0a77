#pragma once
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// A colour and alpha interface over the materials of the renderer on this object. Every
// read or write goes through the renderer's private copies, so shared materials stay as
// they were.
class MeshColor : public MonoValues {
public:
    // Creation: finds the renderer, then applies StartColor (which makes the first
    // material private to this renderer).
    void Awake() override;

    // The renderer
    engine::Renderer* Render() const { return render_.get(); }
    void SetRender(engine::Renderer* renderer) { render_.Reset(renderer); }

    // The colour the creation step applies; by default the current main colour.
    virtual engine::Color StartColor();

    // First material
    engine::Color MainColor();
    void SetMainColor(const engine::Color& color);
    float MainAlpha();
    void SetMainAlpha(float alpha);

    // Every material
    engine::Color Color() { return MainColor(); }
    void SetColor(const engine::Color& color) { SetTotalColor(color); }
    float Alpha() { return MainColor().a; }
    void SetAlpha(float alpha) { SetTotalAlpha(alpha); }
    void SetTotalColor(const engine::Color& color);
    void SetTotalAlpha(float alpha);

protected:
    engine::Material* FirstMaterial();

private:
    engine::Ref<engine::Renderer> render_;
};

} // namespace toolkit
