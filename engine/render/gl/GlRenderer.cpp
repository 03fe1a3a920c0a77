/*
 * Turns the world into a picture with GL: the builder fills a draw list, one upload sends its
 * instances and vertices to the GPU, and the passes then draw ranges of those buffers into the
 * frame target. The order is sky, opaque meshes, outlines, transparent draws and finally the UI,
 * after which the target is resolved. Mesh passes find their data by a running instance index, so
 * Render must visit batches in the order Upload appended them. Passes share GL state, and several
 * rely on what an earlier one left set.
 */
#include "engine/render/gl/GlRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ObjectWorld.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/gl/GlFrameTarget.h"
#include "engine/render/gl/GlShader.h"

namespace engine {

namespace {

// The VAO remembers the buffer bound when each attribute pointer is set, so Stream can later
// replace the storage under the same buffer name without touching the VAO.
GLuint MakeFxVao(GLuint& buffer) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(FxVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, color)));
    glBindVertexArray(0);
    return vao;
}

template <class T>
void Stream(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphan last frame's storage so the driver need not wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), nullptr, GL_STREAM_DRAW);
    if (!data.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data());
}

} // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(ObjectWorld& world, std::shared_ptr<GlFrameTarget> target,
                                               std::string* error) {
    if (!target) {
        if (error) *error = "no frame target";
        return nullptr;
    }
    // The constructor already makes GL objects, so the context must be current. When shaders fail,
    // dropping r runs the destructor, which deletes them again.
    std::unique_ptr<GlRenderer> r(new GlRenderer(world, std::move(target)));
    if (!r->LoadShaders(error)) return nullptr;
    return r;
}

GlRenderer::GlRenderer(ObjectWorld& world, std::shared_ptr<GlFrameTarget> target)
    : world_(world), target_(std::move(target)) {
    MeshShapes::RegisterAll();
    MakeBuffers();
}

GlRenderer::~GlRenderer() { DeleteBuffers(); }

bool GlRenderer::LoadShaders(std::string* error) {
    auto load = [&](const char* name, std::unique_ptr<GlShader>& out) {
        const auto dir = world_.AssetPath("shaders");
        out = GlShader::Load(dir / (std::string(name) + ".vert"), dir / (std::string(name) + ".frag"), error);
        return out != nullptr;
    };
    return load("toon", toon_) && load("outline", outline_) && load("fx", fx_) && load("sky", sky_);
}

void GlRenderer::MakeBuffers() {
    glGenBuffers(1, &instanceBuffer_);
    fxVao_ = MakeFxVao(fxBuffer_);
    uiVao_ = MakeFxVao(uiBuffer_);
    glGenVertexArrays(1, &emptyVao_);
}

void GlRenderer::DeleteBuffers() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &fxBuffer_);
    glDeleteBuffers(1, &uiBuffer_);
    glDeleteVertexArrays(1, &fxVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &emptyVao_);
}

bool GlRenderer::RestoreGpuObjects(std::string* error) {
    // Old names go first: they belong to the lost context, and deleting them later could hit new
    // objects that were given the same numbers. The frame target is not reset here; it has its own
    // ForgetGpuObjects.
    for (GlShader* s : {toon_.get(), outline_.get(), fx_.get(), sky_.get()})
        if (s) s->Forget();
    meshes_.Forget();
    textures_.Forget();
    sceneDepth_ = 0;
    MakeBuffers();
    return LoadShaders(error);
}

// ---------------------------------------------------------------------------------
// The frame

void GlRenderer::Render() {
    if (!toon_ || !outline_ || !fx_ || !sky_) return;  // shaders that failed to come back
    builder_.Build(world_, list_);
    target_->Resize(list_.width, list_.height, list_.pixelRatio);
    target_->Bind();
    stats_ = RenderStats{};
    stats_.meshInstances = list_.MeshInstances();

    // glClear obeys both the scissor box and the depth mask, so leftover state could keep parts of
    // the old frame or its depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(list_.camera.skyBottom.r, list_.camera.skyBottom.g, list_.camera.skyBottom.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Upload();
    DrawSky();

    if (list_.camera.present) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        // The engine's axes are left-handed and so are GL's clip axes: outward faces
        // come out clockwise on screen.
        glFrontFace(GL_CW);

        // Index of the next unread instance in the buffer. Opaque batches of 3 and 2 copies
        // followed by an outline of 1 start at 0, 3 and 5, and the transparent draws begin at 6.
        size_t next = 0;
        glDepthMask(GL_TRUE);
        for (const MeshBatch& b : list_.opaque) {
            DrawBody(b, next);
            next += b.instances.size();
        }
        for (const MeshBatch& b : list_.outlines) {
            DrawOutline(b, next);
            next += b.instances.size();
        }
        const Matrix4 viewProj = list_.camera.projection * list_.camera.view;
        // Soft glows read the opaque scene's depth; copy it only when one is drawn.
        sceneDepth_ = 0;
        for (const TransparentDraw& t : list_.transparent)
            if (t.kind == TransparentDraw::Kind::Fx && t.fx.softness > 0.f) {
                // Taken before any transparent draw, so glows fade against opaque surfaces alone;
                // one copy serves the whole list.
                sceneDepth_ = target_->CopyDepth();
                break;
            }
        for (const TransparentDraw& t : list_.transparent) {
            if (t.kind == TransparentDraw::Kind::Fx) {
                DrawFx(t.fx, fxVao_, viewProj);
                continue;
            }
            // Upload puts the outline before the body: with next at 6 and one outline copy, the
            // outline reads from 6 and the body from 7.
            const size_t body = next + t.outline.instances.size();
            // The prepass stores the nearest surface's depth, so the outline is hidden behind the
            // body, and the body then blends only its front layer instead of each overlapping one.
            if (t.body.depthPrepass) DrawDepth(t.body, body);
            if (!t.outline.instances.empty()) DrawOutline(t.outline, next);
            if (t.body.depthPrepass) glDepthFunc(GL_LEQUAL);  // the surfaces the prepass kept
            DrawBody(t.body, body);
            glDepthFunc(GL_LESS);
            next = body + t.body.instances.size();
        }
    }

    // The UI, over everything, in screen pixels.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const Matrix4 pixels = glm::ortho(0.f, static_cast<float>(list_.width), 0.f, static_cast<float>(list_.height), -1.f, 1.f);
    for (const FxDraw& d : list_.ui) DrawFx(d, uiVao_, pixels);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    target_->Resolve();
}

// The append order here is the contract for the index in Render. Fx draws are skipped because they
// take vertices from fxBuffer_, not instances, and so do not advance it.
void GlRenderer::Upload() {
    instances_.clear();
    auto add = [&](const MeshBatch& b) { instances_.insert(instances_.end(), b.instances.begin(), b.instances.end()); };
    for (const MeshBatch& b : list_.opaque) add(b);
    for (const MeshBatch& b : list_.outlines) add(b);
    for (const TransparentDraw& t : list_.transparent) {
        if (t.kind != TransparentDraw::Kind::Mesh) continue;
        add(t.outline);
        add(t.body);
    }
    Stream(instanceBuffer_, instances_);
    Stream(fxBuffer_, list_.fxVertices);
    Stream(uiBuffer_, list_.uiVertices);
}

void GlRenderer::SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, mode == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::SetSceneUniforms(GlShader& shader) {
    const FrameCamera& c = list_.camera;
    const FrameLight& l = list_.light;
    shader.Set("uViewProjection", c.projection * c.view);
    shader.Set("uLightDir", SafeNormalize(l.direction));
    shader.Set("uLightColor", Vector3(l.color) * l.intensity);
    shader.Set("uAmbient", Vector3(l.ambient));
    shader.Set("uCameraPos", c.position);
    // Distance haze towards the horizon colour, so far islands sit in the sky.
    shader.Set("uFogColor", Vector3(c.skyBottom));
    // Scales with the view: a far plane at 100 gives 8 and 70 for the first two terms, while the
    // third stays 0.6.
    shader.Set("uFog", Vector3(c.farClip * 0.08f, c.farClip * 0.7f, 0.6f));
}

// Draws one triangle without vertex attributes; core GL still wants a VAO bound, hence the empty
// one. With depth writes off, the cleared depth stays at its farthest value, so later meshes can
// draw over the sky.
void GlRenderer::DrawSky() {
    const FrameCamera& c = list_.camera;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    SetBlend(BlendMode::Opaque);
    sky_->Use();
    sky_->Set("uHasCamera", c.present ? 1 : 0);
    sky_->Set("uInverseViewProjection", glm::inverse(c.projection * c.view));
    sky_->Set("uCameraPos", c.position);
    sky_->Set("uTop", Vector3(c.skyTop));
    sky_->Set("uBottom", Vector3(c.skyBottom));
    sky_->Set("uSunDir", -list_.light.direction);
    sky_->Set("uSunColor", Vector3(list_.light.color) * list_.light.intensity);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    stats_.triangles += 1;
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawBatch(const MeshBatch& batch, size_t firstInstance) {
    if (batch.instances.empty()) return;
    const GlMeshCache::Entry& e = meshes_.Get(batch.mesh);
    glBindVertexArray(e.vao);
    // The mesh's VAO is shared by its batches, so the instance attributes are pointed at this
    // batch's first copy before each draw.
    GlMeshCache::BindInstances(instanceBuffer_, firstInstance * sizeof(MeshInstance));
    const auto count = static_cast<GLsizei>(batch.instances.size());
    glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats_.drawCalls;
    stats_.triangles += e.indexCount / 3 * count;
}

// Expects face culling to be enabled already and only picks the side. Blended bodies test depth
// without writing it here; those that must hide their own back layers get that depth from
// DrawDepth first.
void GlRenderer::DrawBody(const MeshBatch& batch, size_t firstInstance) {
    toon_->Use();
    SetSceneUniforms(*toon_);
    toon_->Set("uShade", static_cast<int>(batch.shade));
    SetBlend(batch.blend);
    glCullFace(GL_BACK);
    glDepthMask(batch.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
    DrawBatch(batch, firstInstance);
}

// Uses the same shader and scene uniforms as DrawBody so that both give equal depths, which the
// GL_LEQUAL test in Render relies on. Colour writes are masked off and must come back on for the
// following draws.
void GlRenderer::DrawDepth(const MeshBatch& batch, size_t firstInstance) {
    toon_->Use();
    SetSceneUniforms(*toon_);
    SetBlend(BlendMode::Opaque);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawBatch(batch, firstInstance);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderer::DrawOutline(const MeshBatch& batch, size_t firstInstance) {
    outline_->Use();
    outline_->Set("uViewProjection", list_.camera.projection * list_.camera.view);
    SetBlend(BlendMode::Alpha);
    // Only the hull's far side shows, around the silhouette.
    glCullFace(GL_FRONT);
    glDepthMask(GL_FALSE);
    DrawBatch(batch, firstInstance);
    glCullFace(GL_BACK);
}

void GlRenderer::DrawFx(const FxDraw& draw, GLuint vao, const Matrix4& matrix) {
    if (draw.count <= 0) return;
    fx_->Use();
    fx_->Set("uMatrix", matrix);
    fx_->Set("uTexture", 0);
    fx_->Set("uHotCore", draw.blend == BlendMode::Additive ? 0.8f : 0.f);
    // A perspective camera only: its depth is what the fade compares.
    const bool soft = draw.softness > 0.f && sceneDepth_ && vao == fxVao_ && list_.camera.projection[2][3] != 0.f;
    // Softness is 0 for UI draws, which use uiVao_, and for orthographic cameras, whose
    // projection[2][3] is 0.
    fx_->Set("uSoftness", soft ? draw.softness : 0.f);
    if (soft) {
        // View depth from window depth: the projection's z terms, whatever its handedness.
        const Matrix4& p = list_.camera.projection;
        fx_->Set("uDepthTerms", Vector3(p[2][2], p[3][2], p[2][3]));
        fx_->Set("uTargetSize", Vector2(static_cast<float>(list_.width), static_cast<float>(list_.height)));
        fx_->Set("uSceneDepth", 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, sceneDepth_);
    }
    // Back to unit 0 before the bind, so the sprite's texture does not replace the depth on unit
    // 1.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(draw.texture));
    SetBlend(draw.blend);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
    ++stats_.drawCalls;
    stats_.triangles += draw.count / 3;
    // Meshes that follow in the transparent list need culling again; the UI runs with it off.
    if (list_.camera.present && vao == fxVao_) glEnable(GL_CULL_FACE);
}

} // namespace engine
