/*
 * Flattens the active scene into a draw list for one frame. Build resets its working state and
 * copies the camera and light, then Walk descends the object tree, passing world matrices down and
 * handing drawable components to the Add methods. Opaque meshes go straight into batches, while
 * see-through meshes and textured triangles wait with a depth, their vertices held in a scratch
 * buffer. FinishTransparent can run only after the walk, because it sorts those entries, copies
 * their vertices in the sorted order and merges neighbours. UI elements are collected during the
 * same walk but turned into quads last, after their own sort.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ObjectWorld.h"
#include "engine/input/Input.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"

namespace engine {

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Stands in for an empty material slot or a renderer without a material. One shared instance lasts
// for the whole program, so the returned reference stays valid.
const Material& DefaultMaterial() {
    static const Material m;
    return m;
}

const Rect kFullUv(0.f, 0.f, 1.f, 1.f);

} // namespace

// Shade and blend each run from 0 to 2, so the shifts put them in separate bits: shade gives 0, 2
// or 4 and blend 0, 8 or 16. Clashes with the pointer bits only cost speed, since the map still
// compares whole keys.
size_t FrameBuilder::BatchKeyHash::operator()(const BatchKey& k) const {
    return std::hash<const void*>()(k.mesh) ^ (static_cast<size_t>(k.shade) << 1) ^ (static_cast<size_t>(k.blend) << 3);
}

// ---------------------------------------------------------------------------------
// Materials

ShadeKind FrameBuilder::ShadeOf(const Material& m) {
    // Tested first, so a name matching both groups counts as a glow: "UI/Glow" is Glow, not Unlit.
    // The match is case-sensitive and looks anywhere in the name.
    if (Contains(m.shader, "Glow") || Contains(m.shader, "Additive")) return ShadeKind::Glow;
    if (Contains(m.shader, "Unlit") || Contains(m.shader, "Sprites") || Contains(m.shader, "UI/")) return ShadeKind::Unlit;
    return ShadeKind::Toon;
}

// The order of the tests decides the result. A glow stays additive however faded it is, and alpha
// comes before the shader name so that any other material starts blending as soon as it fades, for
// example at 0.9.
BlendMode FrameBuilder::BlendOf(const Material& m) {
    if (ShadeOf(m) == ShadeKind::Glow) return BlendMode::Additive;
    if (m.color.a < 0.999f) return BlendMode::Alpha;
    // Must come before the name test below, because the outline shader's own name contains
    // "Transparent" and would otherwise always blend.
    if (m.shader == kOutlineShader) return BlendMode::Opaque;
    return Contains(m.shader, "Transparent") ? BlendMode::Alpha : BlendMode::Opaque;
}

bool FrameBuilder::HasVisibleOutline(const Material& m) {
    if (m.shader != kOutlineShader) return false;
    // The alpha limit is half of one 8-bit step, so an outline that would round to zero alpha is
    // not drawn at all.
    return m.GetFloat("_OtlWidth") > 1e-5f && m.GetColor("_OtlColor").a > 0.5f / 255.f;
}

// With alpha 0.5, "Toon/Lit" and the outline shader both count as faded solids, while another
// shader with "Transparent" in its name does not. Glows never do, since they blend additively.
bool FrameBuilder::IsFadedSolid(const Material& m) {
    if (BlendOf(m) != BlendMode::Alpha) return false;
    return m.shader == kOutlineShader || !Contains(m.shader, "Transparent");
}

// A negative distance becomes 0, which means a hard edge.
float FrameBuilder::SoftnessOf(const Material& m) { return std::max(0.f, m.GetFloat("_SoftDistance")); }

// Presence is tested rather than value, so a stored 0 stays 0 and only a missing property turns
// into 1.
Vector4 FrameBuilder::ToonParams(const Material& m) {
    return {m.HasFloat("_Brightness") ? m.GetFloat("_Brightness") : 1.f,
            m.HasFloat("_Intensity") ? m.GetFloat("_Intensity") : 1.f, 0.f, 0.f};
}

// ---------------------------------------------------------------------------------
// Building

void FrameBuilder::Build(const ObjectWorld& world, DrawList& out) {
    out.Clear();
    // Valid only while Build runs; the Add methods, Walk and Depth all write or read through it,
    // so none of them may be called outside Build.
    out_ = &out;
    // The maps hold positions in the output's batch vectors, which Clear has just reset, and raw
    // mesh pointers from the previous frame. Keeping either would send instances to the wrong
    // batch.
    opaqueIndex_.clear();
    outlineIndex_.clear();
    pending_.clear();
    scratch_.clear();
    ui_.clear();
    out.width = Screen::width();
    out.height = Screen::height();
    out.pixelRatio = Screen::pixelRatio();

    // Has to happen before the walk: Walk checks whether a camera is present, and depths, ribbons
    // and billboards are computed from its position and axes.
    if (const Camera* cam = Camera::main()) {
        FrameCamera& c = out.camera;
        c.present = true;
        c.view = cam->ViewMatrix();
        c.projection = cam->ProjectionMatrix();
        c.position = cam->transform().position();
        c.right = cam->transform().right();
        c.up = cam->transform().up();
        c.forward = cam->transform().forward();
        c.farClip = cam->farClip;
        c.skyTop = cam->skyTop;
        c.skyBottom = cam->skyBottom;
    }
    if (const Light* light = Light::main()) {
        out.light.direction = SafeNormalize(light->direction());
        // A normalised vector has length 1, so anything under a half means there was no usable
        // direction. The light then points straight down.
        if (glm::length(out.light.direction) < 0.5f) out.light.direction = Vector3(0.f, -1.f, 0.f);
        out.light.color = light->color;
        out.light.intensity = light->intensity;
        out.light.ambient = light->ambient;
    }

    for (SceneObject* root : world.RootObjects()) Walk(*root, Matrix4(1.f));
    FinishTransparent();

    // The UI: by sorting order, then in scene order.
    std::stable_sort(ui_.begin(), ui_.end(),
                     [](const UiPending& a, const UiPending& b) { return a.sortingOrder < b.sortingOrder; });
    for (const UiPending& u : ui_) AddUi(*u.element);
    out_ = nullptr;
}

// Composes the world matrix on the way down as parent times translation, rotation and scale, so
// each object's matrix is built once and shared by its components and children.
void FrameBuilder::Walk(const SceneObject& object, const Matrix4& parentWorld) {
    // Returning here skips the children too, so an inactive object hides its whole subtree. A
    // disabled component further down skips only itself.
    if (!object.activeSelf() || !object.IsAlive()) return;
    const Transform& t = object.transform();
    const Matrix4 world = parentWorld * glm::translate(Matrix4(1.f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) * glm::scale(Matrix4(1.f), t.localScale());
    for (const auto& owned : object.components()) {
        const Component* c = owned.get();
        if (!c->enabled() || !c->IsAlive() || c->IsDestroying()) continue;
        // Without a camera the scene components are passed over, yet UI elements are still
        // collected below.
        if (out_->camera.present) {
            // The cast also accepts derived classes, so a SkinnedMeshRenderer is drawn here as a
            // plain mesh with its object's matrix.
            if (auto* m = dynamic_cast<const MeshRenderer*>(c)) {
                AddMesh(*m, world);
                continue;
            }
            if (auto* l = dynamic_cast<const LineRenderer*>(c)) {
                AddLine(*l);
                continue;
            }
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
                AddSprite(*s, world);
                continue;
            }
            if (auto* p = dynamic_cast<const ParticleSystem*>(c)) {
                AddParticles(*p);
                continue;
            }
            if (auto* tm = dynamic_cast<const TextMesh*>(c)) {
                AddText(*tm, world);
                continue;
            }
        }
        // Only the pointer is kept, so elements must stay alive until Build has sorted and drawn
        // them.
        if (auto* e = dynamic_cast<const UIElement*>(c)) ui_.push_back({e->sortingOrder, e});
    }
    for (const SceneObject* child : object.children()) Walk(*child, world);
}

// Distance along the view direction, not straight-line distance. With the camera at the origin
// looking along +z, the point (3, 0, 10) has depth 10; points behind the camera come out negative.
float FrameBuilder::Depth(const Vector3& world) const {
    return glm::dot(world - out_->camera.position, out_->camera.forward);
}

void FrameBuilder::AddMesh(const MeshRenderer& r, const Matrix4& model) {
    std::shared_ptr<const Mesh> mesh = r.GetMesh();
    if (!mesh || mesh->indices.empty()) return;
    const auto& mats = r.sharedMaterials();
    // At least one pass, so a renderer with no materials still shows up with the default one. A
    // mesh has no sub-ranges, so each further slot adds the whole mesh again with that slot's
    // material.
    const size_t slots = std::max<size_t>(1, mats.size());
    for (size_t i = 0; i < slots; ++i) {
        const Material& mat = (i < mats.size() && mats[i]) ? *mats[i] : DefaultMaterial();
        const ShadeKind shade = ShadeOf(mat);
        const BlendMode blend = BlendOf(mat);
        MeshInstance body{model, mat.color, ToonParams(mat)};
        MeshInstance outline;
        const bool hasOutline = HasVisibleOutline(mat);
        if (hasOutline) outline = {model, mat.GetColor("_OtlColor"), Vector4(mat.GetFloat("_OtlWidth"), 0.f, 0.f, 0.f)};

        if (blend == BlendMode::Opaque) {
            // Colour and toon values are left out of the key because they travel with each
            // instance; differently tinted copies therefore share a batch. The raw pointer stays
            // valid because the batch holds a shared pointer to the mesh.
            const BatchKey key{mesh.get(), static_cast<int>(shade), static_cast<int>(blend)};
            // The size before the push is the index the new batch will get, so a fresh key and its
            // batch agree. An existing key keeps its old index.
            auto [it, fresh] = opaqueIndex_.try_emplace(key, out_->opaque.size());
            if (fresh) out_->opaque.push_back({mesh, shade, blend, false, {}});
            out_->opaque[it->second].instances.push_back(body);
            if (hasOutline) {
                // Outlines have their own index because not every body has one: the same key may
                // be batch 5 among the bodies and batch 0 among the outlines.
                auto [ot, oFresh] = outlineIndex_.try_emplace(key, out_->outlines.size());
                if (oFresh) out_->outlines.push_back({mesh, shade, BlendMode::Alpha, true, {}});
                out_->outlines[ot->second].instances.push_back(outline);
            }
            continue;
        }
        Pending p;
        // The fourth column of the matrix is the object's origin, so the whole mesh sorts by that
        // single point.
        p.depth = Depth(Vector3(model[3]));
        p.draw.kind = TransparentDraw::Kind::Mesh;
        // Body and outline stay in one entry, so sorting cannot separate them.
        p.draw.body = {mesh, shade, blend, false, {body}, IsFadedSolid(mat)};
        if (hasOutline) p.draw.outline = {mesh, shade, BlendMode::Alpha, true, {outline}};
        pending_.push_back(std::move(p));
    }
}

// Queues the scratch vertices from `firstVertex` to the end as one entry. Callers note the scratch
// size, append their triangles, then call this before anything else appends.
void FrameBuilder::AddFx(float depth, const std::string& texture, BlendMode blend, size_t firstVertex,
                         float softness) {
    const int count = static_cast<int>(scratch_.size() - firstVertex);
    if (count <= 0) return;
    Pending p;
    p.depth = depth;
    p.draw.kind = TransparentDraw::Kind::Fx;
    // The first vertex is 0 for now; the real position is known only after sorting. The scratch
    // range is stored as offsets, which stay correct when the buffer grows and moves.
    p.draw.fx = {texture, blend, 0, count, softness};
    p.first = static_cast<int>(firstVertex);
    p.count = count;
    pending_.push_back(std::move(p));
}

void FrameBuilder::Quad(std::vector<FxVertex>& out, const Vector3& a, const Vector3& b, const Vector3& c,
                        const Vector3& d, const Rect& uv, const Color& color) {
    // a b c d: bottom left, bottom right, top right, top left.
    const Vector2 ua(uv.xMin(), uv.yMin()), ub(uv.xMax(), uv.yMin()), uc(uv.xMax(), uv.yMax()), ud(uv.xMin(), uv.yMax());
    // Two triangles, a b c and a c d, sharing the diagonal from a to c.
    out.insert(out.end(), {{a, ua, color}, {b, ub, color}, {c, uc, color}, {a, ua, color}, {c, uc, color}, {d, ud, color}});
}

void FrameBuilder::AddLine(const LineRenderer& r) {
    const std::vector<Vector3> pts = r.WorldPositions();
    if (pts.size() < 2) return;
    std::vector<float> along(pts.size(), 0.f);
    // Running length up to each point. Width and texture follow distance rather than point index,
    // so unevenly spaced points do not stretch them.
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
    const float total = along.back();
    // All points coincide, and dividing by the total below would fail.
    if (total < 1e-6f) return;

    const Material& mat = r.sharedMaterial() ? *r.sharedMaterial() : DefaultMaterial();
    const Color color = r.color * mat.color;
    const Vector2 scale = mat.mainTextureScale, offset = mat.mainTextureOffset;
    const Vector3 cam = out_->camera.position;
    std::vector<Vector3> left(pts.size()), right(pts.size());
    std::vector<float> u(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // Direction taken between the two neighbours, which smooths the bend at inner points; the
        // end points use their single neighbour.
        const Vector3 tangent = SafeNormalize(pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1]);
        // Perpendicular to both the line and the view towards this point, which turns the ribbon's
        // flat side to the camera. Where the line points straight at the camera the product
        // vanishes, and the camera's right axis is used instead.
        Vector3 side = SafeNormalize(glm::cross(tangent, cam - pts[i]));
        if (glm::length(side) < 0.5f) side = out_->camera.right;
        const float s = along[i] / total;
        // For points at distances 0, 1 and 4, s is 0, 0.25 and 1, so widths from 0.2 to 0.6 give
        // 0.2, 0.3 and 0.6 before the multiplier.
        const float width = (r.startWidth + (r.endWidth - r.startWidth) * s) * r.widthMultiplier;
        left[i] = pts[i] - side * (width * 0.5f);
        right[i] = pts[i] + side * (width * 0.5f);
        u[i] = s * scale.x + offset.x;
    }
    // Neighbouring segments reuse the same left and right points, so the ribbon has no gaps at its
    // bends.
    const size_t first = scratch_.size();
    const float v0 = offset.y, v1 = scale.y + offset.y;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const FxVertex a{left[i], {u[i], v0}, color}, b{right[i], {u[i], v1}, color};
        const FxVertex c{right[i + 1], {u[i + 1], v1}, color}, d{left[i + 1], {u[i + 1], v0}, color};
        scratch_.insert(scratch_.end(), {a, b, c, a, c, d});
    }
    // The average of the points stands for the whole ribbon when sorting.
    Vector3 mid(0.f);
    for (const auto& p : pts) mid += p;
    mid /= static_cast<float>(pts.size());
    // Ribbons are always queued as transparent, so a material classed as opaque is drawn with
    // alpha blending.
    AddFx(Depth(mid), mat.mainTexture, BlendOf(mat) == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha, first,
          SoftnessOf(mat));
}

void FrameBuilder::AddSprite(const SpriteRenderer& r, const Matrix4& model) {
    const Material* mat = r.sharedMaterial();
    const Color color = r.color * (mat ? mat->color : Colors::White);
    const Vector3 centre(model[3]);
    Vector3 ax, ay;
    if (r.billboard) {
        // The lengths of the matrix columns recover the world scale without the rotation, which
        // the camera's axes replace. A size of 2 at scale 3 gives a half width of 3.
        const Vector3 scale(glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), 1.f);
        ax = out_->camera.right * (r.size.x * scale.x * 0.5f);
        ay = out_->camera.up * (r.size.y * scale.y * 0.5f);
    } else {
        // Here the columns carry both rotation and scale, so the sprite lies in its object's own
        // x-y plane.
        ax = Vector3(model[0]) * (r.size.x * 0.5f);
        ay = Vector3(model[1]) * (r.size.y * 0.5f);
    }
    const size_t first = scratch_.size();
    Quad(scratch_, centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay, kFullUv, color);
    const BlendMode blend = mat && BlendOf(*mat) == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
    AddFx(Depth(centre), r.sprite, blend, first, mat ? SoftnessOf(*mat) : 0.f);
}

// The whole system becomes one entry sorted by its object's position. Particles keep their stored
// order among themselves and are not sorted by depth.
void FrameBuilder::AddParticles(const ParticleSystem& ps) {
    if (ps.particles().empty()) return;
    const Vector3 right = out_->camera.right, up = out_->camera.up;
    const size_t first = scratch_.size();
    for (const auto& p : ps.particles()) {
        // Each quad is built on the camera's axes, so it faces the view whatever the object's
        // rotation.
        const Vector3 ax = right * (p.size * 0.5f), ay = up * (p.size * 0.5f);
        const Vector3 c = p.position;
        Quad(scratch_, c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay, kFullUv, ps.ColorAt(p));
    }
    AddFx(Depth(ps.transform().position()), kParticleTexture, BlendMode::Alpha, first);
}

void FrameBuilder::AddText(const TextMesh& t, const Matrix4& model) {
    const auto glyphs = BitmapFont::Layout(t.text, t.characterSize, Rect(), TextAlignment::Center);
    if (glyphs.empty()) return;
    const size_t first = scratch_.size();
    // Glyph corners are laid out in the object's x-y plane at z 0, then moved to world space, so
    // the text turns and scales with its object.
    auto at = [&](float x, float y) { return Vector3(model * Vector4(x, y, 0.f, 1.f)); };
    for (const auto& g : glyphs) {
        const Rect& q = g.quad;
        Quad(scratch_, at(q.xMin(), q.yMin()), at(q.xMax(), q.yMin()), at(q.xMax(), q.yMax()), at(q.xMin(), q.yMax()),
             g.uv, t.color);
    }
    AddFx(Depth(Vector3(model[3])), kFontTexture, BlendMode::Alpha, first);
}

void FrameBuilder::FinishTransparent() {
    // Farthest first, so nearer things blend over what lies behind them. The stable sort keeps
    // walk order at equal depth, which stops such entries from swapping between frames.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
    auto& list = out_->transparent;
    for (Pending& p : pending_) {
        // Only the entry just before is a candidate for merging. Joining an earlier one would
        // break the back-to-front order.
        TransparentDraw* last = list.empty() ? nullptr : &list.back();
        if (p.draw.kind == TransparentDraw::Kind::Fx) {
            const int first = static_cast<int>(out_->fxVertices.size());
            // Copying in sorted order makes neighbouring entries contiguous, so a merge needs only
            // a larger count. Runs of 6 and 12 vertices with equal texture, blend and softness
            // become one draw of 18.
            out_->fxVertices.insert(out_->fxVertices.end(), scratch_.begin() + p.first,
                                    scratch_.begin() + p.first + p.count);
            if (last && last->kind == TransparentDraw::Kind::Fx && last->fx.texture == p.draw.fx.texture &&
                last->fx.blend == p.draw.fx.blend && last->fx.softness == p.draw.fx.softness) {
                last->fx.count += p.count;
            } else {
                p.draw.fx.first = first;
                list.push_back(std::move(p.draw));
            }
            continue;
        }
        // Pending mesh entries hold exactly one body instance and at most one outline instance, so
        // taking element 0 moves everything across.
        const MeshBatch& b = p.draw.body;
        const bool outline = !p.draw.outline.instances.empty();
        // Both entries must have an outline or both lack one, so a merged entry's outline
        // instances match its bodies one to one.
        if (last && last->kind == TransparentDraw::Kind::Mesh && last->body.mesh == b.mesh &&
            last->body.shade == b.shade && last->body.blend == b.blend &&
            last->body.depthPrepass == b.depthPrepass && last->outline.instances.empty() == !outline) {
            last->body.instances.push_back(b.instances[0]);
            if (outline) last->outline.instances.push_back(p.draw.outline.instances[0]);
        } else {
            list.push_back(std::move(p.draw));
        }
    }
}

// Writes straight to the output, since the elements arrive already sorted. Fully faded elements
// add nothing, and an element that is neither image nor text leaves the count at 0.
void FrameBuilder::AddUi(const UIElement& e) {
    const float alpha = e.GroupAlpha();
    if (alpha <= 0.f) return;
    const size_t first = out_->uiVertices.size();
    std::string texture;
    if (auto* img = dynamic_cast<const UIImage*>(&e)) {
        Color c = img->color;
        c.a *= alpha;
        if (c.a <= 0.f) return;
        const Rect r = e.ScreenRect();
        Quad(out_->uiVertices, {r.xMin(), r.yMin(), 0.f}, {r.xMax(), r.yMin(), 0.f}, {r.xMax(), r.yMax(), 0.f},
             {r.xMin(), r.yMax(), 0.f}, kFullUv, c);
        texture = img->sprite;
    } else if (auto* txt = dynamic_cast<const UIText*>(&e)) {
        Color c = txt->color;
        c.a *= alpha;
        if (c.a <= 0.f) return;
        const float size = txt->fontSize * UIElement::Scale();
        for (const auto& g : BitmapFont::Layout(txt->text, size, e.ScreenRect(), txt->alignment)) {
            const Rect& q = g.quad;
            Quad(out_->uiVertices, {q.xMin(), q.yMin(), 0.f}, {q.xMax(), q.yMin(), 0.f}, {q.xMax(), q.yMax(), 0.f},
                 {q.xMin(), q.yMax(), 0.f}, g.uv, c);
        }
        texture = kFontTexture;
    }
    const int count = static_cast<int>(out_->uiVertices.size() - first);
    if (count == 0) return;
    auto& ui = out_->ui;
    // Vertices are appended in drawing order, so an element with the same texture as the previous
    // one only extends that draw. The order A, B, A still takes three draws, which keeps the
    // overlap right.
    if (!ui.empty() && ui.back().texture == texture)
        ui.back().count += count;
    else
        ui.push_back({texture, BlendMode::Alpha, static_cast<int>(first), count});
}

} // namespace engine
