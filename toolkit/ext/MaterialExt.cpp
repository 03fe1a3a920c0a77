#include "toolkit/ext/MaterialExt.h"

namespace toolkit {

void MaterialExt::SetAlpha(engine::Material* material, float alpha) {
    if (!material) return;
    engine::Color c = material->color;
    c.a = alpha;
    material->color = c;
}

void MaterialExt::SetColorAlpha(engine::Material* material, const std::string& name, float alpha) {
    if (!material || !material->HasColor(name)) return;
    engine::Color c = material->GetColor(name);
    c.a = alpha;
    material->SetColor(name, c);
}

} // namespace toolkit
