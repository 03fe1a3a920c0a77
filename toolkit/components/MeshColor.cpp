/*
 * Gives access to material colours through the renderer that Awake stores. Main calls go through
 * FirstMaterial, Total calls loop over the whole material list. A missing renderer or material is
 * tolerated throughout: reads give white and writes do nothing.
 */
#include "toolkit/components/MeshColor.h"

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_COMPONENT(MeshColor, MonoValues);

void MeshColor::Awake() {
    SetRender(GetComponent<engine::Renderer>());
    // Must follow SetRender, since both calls go through Render(): without a renderer StartColor
    // would give white and the write would be dropped. StartColor is virtual, so a subclass picks
    // its initial colour by overriding it.
    SetMainColor(StartColor());
}

engine::Color MeshColor::StartColor() { return MainColor(); }

engine::Material* MeshColor::FirstMaterial() {
    engine::Renderer* r = Render();
    return r ? r->material() : nullptr;
}

engine::Color MeshColor::MainColor() {
    engine::Material* m = FirstMaterial();
    return m ? m->color : engine::Colors::White;
}

void MeshColor::SetMainColor(const engine::Color& color) {
    if (engine::Material* m = FirstMaterial()) m->color = color;
}

float MeshColor::MainAlpha() { return MainColor().a; }

void MeshColor::SetMainAlpha(float alpha) {
    if (engine::Material* m = FirstMaterial()) m->color.a = alpha;
}

void MeshColor::SetTotalColor(const engine::Color& color) {
    if (engine::Renderer* r = Render())
        for (engine::Material* m : r->materials()) m->color = color;
}

void MeshColor::SetTotalAlpha(float alpha) {
    if (engine::Renderer* r = Render())
        for (engine::Material* m : r->materials()) m->color.a = alpha;
}

} // namespace toolkit
