#include "toolkit/ext/MaterialExt.h"

namespace toolkit {

void MaterialExt::SetAlpha(engine::Material* material, float alpha) {
    if (!material) return;
    engine::Color c = material->color;
    c.a = alpha;
    material->color = c;
}

void MaterialExt::SetColorAlpha(engine::Material* material, const std::string& name, float alpha) {
    // One look-up where HasColor, GetColor and SetColor would make three; a hover
    // object's outline runs this for every material every frame it charges.
    if (engine::Color* c = material ? material->FindColor(name) : nullptr) c->a = alpha;
}

} // namespace toolkit
