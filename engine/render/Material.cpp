/*
 * Looks up material values by name and converts materials to and from data. The colour lookups go
 * through FindColor, which maps "_Color" to the main colour member and other names to the map.
 */
#include "engine/render/Material.h"

namespace engine {

Color* Material::FindColor(const std::string& name) {
    if (name == "_Color") return &color;
    auto it = colors.find(name);
    return it == colors.end() ? nullptr : &it->second;
}

const Color* Material::FindColor(const std::string& name) const { return const_cast<Material*>(this)->FindColor(name); }

Color Material::GetColor(const std::string& name) const {
    // A missing name reads the same as a stored zero; HasColor tells them apart.
    const Color* c = FindColor(name);
    return c ? *c : Color(0.f);
}

void Material::SetColor(const std::string& name, const Color& c) {
    // A map entry called "_Color" would never be found by FindColor.
    if (name == "_Color")
        color = c;
    else
        colors[name] = c;
}

bool Material::HasColor(const std::string& name) const { return FindColor(name) != nullptr; }

float Material::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.f : it->second;
}

void Material::SetFloat(const std::string& name, float v) { floats[name] = v; }

bool Material::HasFloat(const std::string& name) const { return floats.count(name) > 0; }

// Only the main colour's alpha counts: 0.5 is transparent, 1 is not.
bool Material::IsTransparent() const { return shader.find("Transparent") != std::string::npos || color.a < 0.999f; }

bool ReadValue(FieldReader& r, DataNode j, MaterialPtr& out) {
    auto m = std::make_shared<Material>();
    // On failure out keeps its old material.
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
