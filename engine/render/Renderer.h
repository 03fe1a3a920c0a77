#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Base of everything drawn in the 3D scene. Holds shared materials; asking for
// `material()` or `materials()` gives this renderer private copies, so a change
// reaches no other object that shared them.
class Renderer : public Component {
public:
    // Materials
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
    void SetSharedMaterials(std::vector<MaterialPtr> m);
    Material* material();                 // private copy of the first material
    std::vector<Material*> materials();   // private copies of every slot
    int materialCount() const { return static_cast<int>(materials_.size()); }

    // World-space box of what is drawn.
    virtual Bounds bounds() const;

    template <class V>
    void Fields(V& v) {
        v("materials", materials_);
    }

protected:
    // Box of a local-space box under this object's transform.
    Bounds WorldBox(const Bounds& local) const;

private:
    void MakeOwn(size_t slot);
    std::vector<MaterialPtr> materials_;
    std::vector<bool> own_;
};

} // namespace engine
