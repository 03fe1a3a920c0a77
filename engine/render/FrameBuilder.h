#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class ObjectWorld;
class SceneObject;
class Material;
class MeshRenderer;
class LineRenderer;
class SpriteRenderer;
class ParticleSystem;
class TextMesh;
class UIElement;

// Turns the scene into a DrawList, with no GPU work: the main camera and light, mesh
// renderers batched by mesh and shading (colour and toon values travel per copy, so
// identical props cost one draw however many there are), transparent things sorted
// back to front with neighbours of the same kind merged, line ribbons, sprites,
// particles and 3D text as textured triangles, and the UI in screen pixels (laid out
// in UIElement's units).
class FrameBuilder {
public:
    // The outline shader; its outline shows while "_OtlWidth" and the alpha of
    // "_OtlColor" are above zero.
    static constexpr const char* kOutlineShader = "Toon/Transparent With Outline";
    // Texture names with a meaning of their own: the font atlas, and the default of
    // particles.
    static constexpr const char* kFontTexture = "Font";
    static constexpr const char* kParticleTexture = "SoftCircle";

    // Fills `out` (cleared first) from `world` for a target of the screen's size.
    void Build(const ObjectWorld& world, DrawList& out);

    // Material classification
    static ShadeKind ShadeOf(const Material& m);
    // Outline materials are drawn opaque while their main colour is: the same picture,
    // and they batch with their neighbours.
    static BlendMode BlendOf(const Material& m);
    static bool HasVisibleOutline(const Material& m);
    // An opaque material whose main colour is being faded out: it should still look
    // solid, only see-through. Shaders named as transparent stay see-through all over.
    static bool IsFadedSolid(const Material& m);
    // "_SoftDistance": how far in front of the scene a glow or sprite fades in.
    static float SoftnessOf(const Material& m);
    // "_Brightness" and "_Intensity", 1 when a material does not set them.
    static Vector4 ToonParams(const Material& m);

private:
    struct BatchKey {
        const Mesh* mesh;
        int shade;
        int blend;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const;
    };
    // A transparent entry before sorting; fx vertices wait in `scratch_`.
    struct Pending {
        float depth = 0.f;
        TransparentDraw draw;
        int first = 0, count = 0;
    };
    struct UiPending {
        int sortingOrder = 0;
        const UIElement* element = nullptr;
    };

    DrawList* out_ = nullptr;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> opaqueIndex_;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> outlineIndex_;
    std::vector<Pending> pending_;
    std::vector<FxVertex> scratch_;
    std::vector<UiPending> ui_;

    void Walk(const SceneObject& object, const Matrix4& parentWorld);
    void AddMesh(const MeshRenderer& r, const Matrix4& model);
    void AddLine(const LineRenderer& r);
    void AddSprite(const SpriteRenderer& r, const Matrix4& model);
    void AddParticles(const ParticleSystem& p);
    void AddText(const TextMesh& t, const Matrix4& model);
    void AddFx(float depth, const std::string& texture, BlendMode blend, size_t firstVertex, float softness = 0.f);
    void AddUi(const UIElement& e);
    void FinishTransparent();
    float Depth(const Vector3& world) const;

    static void Quad(std::vector<FxVertex>& out, const Vector3& a, const Vector3& b, const Vector3& c,
                     const Vector3& d, const Rect& uv, const Color& color);
};

} // namespace engine
