#pragma once
#include <string>

#include "engine/render/Material.h"

namespace toolkit {

// Alpha changes on a material's colours; a null material is left alone.
struct MaterialExt {
    // The main colour ("_Color").
    static void SetAlpha(engine::Material* material, float alpha);
    // The named colour property; a material without that property is left alone.
    static void SetColorAlpha(engine::Material* material, const std::string& name, float alpha);
};

} // namespace toolkit
