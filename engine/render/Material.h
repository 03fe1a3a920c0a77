#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"

namespace engine {

// Shader name plus the values the shader reads: a main colour, named colours and
// floats, and a main texture with its scale and offset. Renderers share materials
// until someone asks a renderer for its own copy.
class Material {
public:
    std::string shader = "Toon/Lit";
    Color color{1.f};                        // the main colour ("_Color")
    std::map<std::string, Color> colors;     // named colour properties ("_OtlColor")
    std::map<std::string, float> floats;     // named float properties ("_OtlWidth")
    std::string mainTexture;                 // a texture name, or empty
    Vector2 mainTextureScale{1.f};
    Vector2 mainTextureOffset{0.f};

    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& c);
    bool HasColor(const std::string& name) const;
    // The colour of that name, or null if the material has none ("_Color" is the main one).
    Color* FindColor(const std::string& name);
    const Color* FindColor(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    bool HasFloat(const std::string& name) const;
    // Transparent shaders are drawn after opaque ones, back to front.
    bool IsTransparent() const;

    template <class V>
    void Fields(V& v) {
        v("shader", shader);
        v("color", color);
        v("colors", colors);
        v("floats", floats);
        v("mainTexture", mainTexture);
        v("mainTextureScale", mainTextureScale);
        v("mainTextureOffset", mainTextureOffset);
    }
};

using MaterialPtr = std::shared_ptr<Material>;

// Materials appear in data inline, as objects.
bool ReadValue(FieldReader& r, DataNode j, MaterialPtr& out);
void WriteValue(FieldWriter& w, const MaterialPtr& m, DataOut out);

} // namespace engine
