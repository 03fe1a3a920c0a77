/*
 * Sorts a scene's active objects into fixed groups by layer, as a designer operation registered by
 * name. FillLevelStructure lists the objects once, then takes the categories in table order: it
 * finds the topmost objects on the layer, looks up the group and reparents what is not there yet.
 * Running it again does not move a piece that already sits under its group.
 */
#include "game/islands/EditorLayout.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/ObjectWorld.h"
#include "toolkit/ext/GameObjectExt.h"
#include "toolkit/ext/ListExt.h"

namespace game {

SKY_COMPONENT(EditorLayout, engine::Component);

void EditorLayout::Operations(engine::OperationTable<EditorLayout>& ops) {
    ops.AddDesigner("FillLevelStructure", &EditorLayout::FillLevelStructure);
}

engine::SceneObject* EditorLayout::Find(const char* path) const {
    return world().FindByPath(path);
}

void EditorLayout::FillLevelStructure() {
    engine::ObjectWorld* w = &world();
    // Each group is looked up when its category's turn comes.
    struct Category {
        const char* layer;
        engine::SceneObject* (EditorLayout::*group)() const;
        const char* groupPath;
    };
    static const Category categories[] = {
        {"Ground", &EditorLayout::GroundObj, "/Level/Ground"},
        {"Obstacle", &EditorLayout::ObstaclesObj, "/Level/Obstacles"},
        {"Building", &EditorLayout::BuildingsObj, "/Level/Buildings"},
        {"Human", &EditorLayout::HumansObj, "/Level/Humans"},
        {"Archer", &EditorLayout::ArchersObj, "/Level/Archers"},
        {"Zombie", &EditorLayout::ZombiesObj, "/Level/Zombies"},
    };
    const int groundLayer = engine::LayerMask::NameToLayer("Ground");

    // Taken before anything moves, so reparenting cannot disturb the walk over the world's
    // objects. Inactive objects and those being destroyed are not picked up on their own.
    std::vector<engine::SceneObject*> snapshot;
    for (engine::SceneObject* o : w->AllObjects())
        if (o->activeInHierarchy() && !o->IsDestroying()) snapshot.push_back(o);

    for (const Category& c : categories) {
        const int layer = engine::LayerMask::NameToLayer(c.layer);
        if (layer < 0) continue;
        // Several pieces of one chain lead to the same top object, so the list is kept unique and
        // a top is handled once.
        std::vector<engine::SceneObject*> tops;
        for (engine::SceneObject* o : snapshot)
            if (o->layer() == layer)
                if (engine::SceneObject* top = toolkit::GameObjectExt::FindTopParentObject(o, layer))
                    toolkit::ListExt::AddUnique(tops, top);
        // Tested before the group is looked up, so a missing group is reported only when there is
        // something to put in it.
        if (tops.empty()) continue;
        // Without its group there is nowhere to put the category: moving the pieces to
        // the scene root instead would undo the designer's own grouping.
        engine::SceneObject* group = (this->*c.group)();
        if (!group) {
            engine::Log::Error(std::string("FillLevelStructure: no group object ") + c.groupPath + " for the layer \"" +
                               c.layer + "\"; its objects stay where they are");
            continue;
        }
        for (engine::SceneObject* top : tops) {
            if (layer == groundLayer && top->name() == kFlatGroundName) continue;
            if (toolkit::GameObjectExt::CheckForParent(top, group)) continue;
            top->SetParent(group, true);
        }
    }
}

} // namespace game
