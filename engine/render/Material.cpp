#include "engine/render/Material.h"

namespace engine {

Color Material::GetColor(const std::string& name) const {
    if (name == "_Color") return color;
    auto it = colors.find(name);
    return it == colors.end() ? Color(0.f) : it->second;
}

void Material::SetColor(const std::string& name, const Color& c) {
    if (name == "_Color")
        color = c;
    else
        colors[name] = c;
}

bool Material::HasColor(const std::string& name) const { return name == "_Color" || colors.count(name) > 0; }

float Material::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.f : it->second;
}

void Material::SetFloat(const std::string& name, float v) { floats[name] = v; }

bool Material::HasFloat(const std::string& name) const { return floats.count(name) > 0; }

bool Material::IsTransparent() const { return shader.find("Transparent") != std::string::npos || color.a < 0.999f; }

bool ReadValue(FieldReader& r, DataNode j, MaterialPtr& out) {
    auto m = std::make_shared<Material>();
    if (!ReadAny(r, j, *m)) return false;
    out = std::move(m);
    return true;
}

void WriteValue(FieldWriter& w, const MaterialPtr& m, DataOut out) {
    if (m)
        WriteAny(w, *m, out);
    else
        out.SetNull();
}

} // namespace engine
