#pragma once
#include "engine/render/gl/GlApi.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlTextures.h"

namespace engine {

class ObjectWorld;
class GlShader;
class GlFrameTarget;

// What the last frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int triangles = 0;
};

// The OpenGL 3.3 core renderer: at the end of every frame it builds the frame's draw
// list and draws it into the frame target (sky, opaque batches, outlines,
// transparent entries back to front, UI). Needs the GL context current on the main
// thread for its whole life; the platform that made the context adds it to the world.
class GlRenderer : public WorldSystem {
public:
    // Loads the shaders from the world's assets; on failure returns nothing and sets
    // `error` to the shader file and the compiler's words.
    static std::unique_ptr<GlRenderer> Create(ObjectWorld& world, std::shared_ptr<GlFrameTarget> target,
                                              std::string* error);
    ~GlRenderer() override;

    void Render() override;

    // The GL context was lost and has come back empty: every program, buffer, vertex
    // array, mesh copy and texture is made again (the lost ones are dropped, not
    // deleted). False (and `error`) when the shaders do not load.
    bool RestoreGpuObjects(std::string* error = nullptr);

    const RenderStats& LastStats() const { return stats_; }
    const DrawList& LastFrame() const { return list_; }
    // Waits until the GPU has finished the frames sent so far (benchmarks).
    void Finish() const { glFinish(); }

private:
    ObjectWorld& world_;
    std::shared_ptr<GlFrameTarget> target_;
    std::unique_ptr<GlShader> toon_, outline_, fx_, sky_;
    FrameBuilder builder_;
    DrawList list_;
    GlMeshCache meshes_;
    GlTextures textures_;
    GLuint instanceBuffer_ = 0;
    GLuint fxVao_ = 0, fxBuffer_ = 0;
    GLuint uiVao_ = 0, uiBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint sceneDepth_ = 0;  // this frame's copy of the opaque depth, or 0
    std::vector<MeshInstance> instances_;  // every copy of the frame, batch after batch
    RenderStats stats_;

    GlRenderer(ObjectWorld& world, std::shared_ptr<GlFrameTarget> target);
    bool LoadShaders(std::string* error);
    void MakeBuffers();
    void DeleteBuffers();
    void Upload();
    void DrawSky();
    void DrawBatch(const MeshBatch& batch, size_t firstInstance);
    void DrawBody(const MeshBatch& batch, size_t firstInstance);
    void DrawDepth(const MeshBatch& batch, size_t firstInstance);
    void DrawOutline(const MeshBatch& batch, size_t firstInstance);
    void DrawFx(const FxDraw& draw, GLuint vao, const Matrix4& matrix);
    void SetBlend(BlendMode mode);
    void SetSceneUniforms(GlShader& shader);
};

} // namespace engine
