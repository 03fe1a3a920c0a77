#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// How a material is shaded, from its shader name.
enum class ShadeKind {
    Toon,   // lit through the light ramp ("Toon/Lit", "Toon/Transparent With Outline", ...)
    Unlit,  // flat colour ("Unlit/...", "Sprites/...", "UI/...")
    Glow,   // unlit and added to what is behind ("…Glow…", "…Additive…")
};

enum class BlendMode { Opaque, Alpha, Additive };

// One copy of a mesh in an instanced draw. `params`: x "_Brightness", y "_Intensity"
// for bodies; x the outline width for outlines.
struct MeshInstance {
    Matrix4 model{1.f};
    Color color{1.f};
    Vector4 params{1.f, 1.f, 0.f, 0.f};
};

// Copies of one mesh drawn by a single instanced call.
struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    ShadeKind shade = ShadeKind::Toon;
    BlendMode blend = BlendMode::Opaque;
    bool outline = false;  // an inverted-hull outline pass rather than the body
    std::vector<MeshInstance> instances;
    // A faded solid (a charging or vanishing object): its depth is laid down before its
    // colour, so only its nearest surface blends and neither its far side nor its
    // outline's hull shows through it.
    bool depthPrepass = false;
};

// Camera-facing or flat textured triangles: lines, sprites, particles, text.
struct FxVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// A run of consecutive FxVertex triangles drawn with one texture and blend.
struct FxDraw {
    std::string texture;  // a texture name; empty is plain white
    BlendMode blend = BlendMode::Alpha;
    int first = 0;        // first vertex
    int count = 0;        // vertices, three per triangle
    // World units over which the draw fades out in front of the opaque scene behind
    // it, so a glow meets the ground softly instead of in a hard line; 0 is hard.
    float softness = 0.f;
};

// Something drawn after the opaque scene, back to front. A mesh entry draws its
// outline (when it has one) and then its body.
struct TransparentDraw {
    enum class Kind { Mesh, Fx };
    Kind kind = Kind::Mesh;
    MeshBatch body;
    MeshBatch outline;   // no instances: no outline
    FxDraw fx;
};

struct FrameCamera {
    bool present = false;  // false: no camera, only the sky colours and the UI
    Matrix4 view{1.f};
    Matrix4 projection{1.f};
    Vector3 position{0.f};
    Vector3 right{1.f, 0.f, 0.f};
    Vector3 up{0.f, 1.f, 0.f};
    Vector3 forward{0.f, 0.f, 1.f};
    float farClip = 500.f;
    Color skyTop{0.36f, 0.62f, 0.95f, 1.f};
    Color skyBottom{0.85f, 0.93f, 1.f, 1.f};
};

struct FrameLight {
    Vector3 direction{0.3f, -0.8f, 0.5f};  // the way light travels, normalised
    Color color{1.f};
    float intensity = 1.f;
    Color ambient{0.45f, 0.5f, 0.6f, 1.f};
};

// Everything one frame draws, in drawing order, with no GPU state: built by
// `FrameBuilder`, drawn by the GL renderer, kept by the null renderer for tests.
// Order: sky, opaque batches, outlines of opaque objects, transparent entries (back to
// front), then the UI over everything in screen pixels.
class DrawList {
public:
    void Clear();
    // The draw calls a backend issues for this list (sky included).
    int DrawCalls() const;
    // Copies of meshes in every batch (bodies and outlines).
    int MeshInstances() const;

    int width = 1, height = 1;  // target size in pixels
    float pixelRatio = 1.f;     // pixels per point of the screen
    FrameCamera camera;
    FrameLight light;
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> outlines;
    std::vector<TransparentDraw> transparent;
    std::vector<FxVertex> fxVertices;   // world space
    std::vector<FxDraw> ui;             // over the scene
    std::vector<FxVertex> uiVertices;   // screen pixels, origin bottom left, z 0
};

} // namespace engine
