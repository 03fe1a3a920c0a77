#pragma once
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

// Level-editing aid: sorts the scene's top-level scenery and characters into the fixed
// groups under "/Level" by their layer. The running game never calls it; designers run
// it through the layout command (skybeam-layout SCENE).
class EditorLayout : public engine::Component {
public:
    // Moves the topmost object of each category-layer chain under its group, keeping its
    // world placement. Ground objects named "FlatT" and pieces already inside their group
    // stay. A category whose group is missing is reported and left alone.
    void FillLevelStructure();

    // The groups, looked up afresh on every read; null when missing.
    engine::SceneObject* LevelObj() const { return Find("/Level"); }
    engine::SceneObject* GroundObj() const { return Find("/Level/Ground"); }
    engine::SceneObject* ObstaclesObj() const { return Find("/Level/Obstacles"); }
    engine::SceneObject* BuildingsObj() const { return Find("/Level/Buildings"); }
    engine::SceneObject* HumansObj() const { return Find("/Level/Humans"); }
    engine::SceneObject* ZombiesObj() const { return Find("/Level/Zombies"); }
    engine::SceneObject* ArchersObj() const { return Find("/Level/Archers"); }

    static void Operations(engine::OperationTable<EditorLayout>& ops);

    static constexpr const char* kFlatGroundName = "FlatT";

private:
    engine::SceneObject* Find(const char* path) const;
};

} // namespace game
