/*
 * Tests a level tool that moves loose scenery into group objects by layer, and the path that
 * carries edits of a loaded world back into its scene JSON. A test loads a scene from text, binds
 * a SceneEditSession to the parsed text and the loaded roots, changes the world, and then calls
 * Update to bring the changes into the JSON. The session is bound before the change, while text
 * and world still agree. Results are checked in the JSON itself and, in several tests, by loading
 * it into a new world and comparing placements. The last test writes whole object trees without a
 * session.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/data/SceneEditSession.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneWriter.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "game/islands/EditorLayout.h"

using engine::OrderedJson;
using engine::SceneEditSession;
using engine::SceneObject;
using engine::SceneWriter;
using engine::Vector3;

namespace {

// A level whose scenery is still loose: a ground piece, the flat ground "FlatT", a
// building with a tower on the same layer, an obstacle below an object of no category,
// a template instance on the archer layer, an inactive zombie, and a building already
// in its (rotated and scaled) group.
const char* kLevel = R"({
  "comment": "layout test level",
  "objects": [
    { "name": "Level", "children": [
      { "name": "Ground" },
      { "name": "Obstacles" },
      { "name": "Buildings", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
        { "name": "OldHouse", "layer": "Building", "position": [1, 0, 0] } ] },
      { "name": "Humans" },
      { "name": "Archers" },
      { "name": "Zombies" } ] },
    { "name": "FlatT", "layer": "Ground" },
    { "name": "Hill", "layer": "Ground", "position": [1, 2, 3], "comment": "keep me" },
    { "name": "Castle", "layer": "Building", "position": [5, 0, 5], "rotation": [0, 30, 0], "children": [
      { "name": "Tower", "layer": "Building", "position": [0, 4, 0] } ] },
    { "name": "Props", "children": [
      { "name": "Rock", "layer": "Obstacle", "position": [1, 0, 0] },
      { "name": "Lamp" } ] },
    { "template": "Guard", "name": "Guard_1", "position": [3, 0, -2] },
    { "name": "Sleeper", "layer": "Zombie", "active": false }
  ]
})";

// Root and child are both on the archer layer, so an instance shows that a piece moves as a whole
// and its parts are not sorted one by one.
const char* kGuard = R"({ "name": "Guard", "layer": "Archer", "children": [ { "name": "Bow", "layer": "Archer" } ] })";

class EditorLayoutTest : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after it and the assets outlast the world that
    // was given their directory.
    testing_support::TempAssets assets;
    std::unique_ptr<engine::World> world;

    void SetUp() override {
        // Has to be written before a scene that names the template is loaded.
        assets.Write("templates/Guard.json", kGuard);
        assets.Write("scenes/Level_T.json", kLevel);
    }

    // Replaces the fixture's world, so object pointers from an earlier load must not be used
    // afterwards. The roots are returned because a session binds to them in their order. The check
    // is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    std::vector<SceneObject*> Load(const std::string& text) {
        world = testing_support::MakeWorld(assets.dir());
        engine::SceneLoader loader(*world);
        std::vector<SceneObject*> roots;
        EXPECT_TRUE(loader.LoadSceneJson(engine::Json::parse(text), "Level_T.json", &roots));
        return roots;
    }

    SceneObject* At(const char* path) const { return world->FindByPath(path); }

    // Runs the tool from an object of its own and removes that at once, so it appears neither
    // among the roots nor in the positions compared later.
    void Fill() {
        SceneObject* tool = world->CreateObject("Tool");
        tool->AddComponent<game::EditorLayout>()->FillLevelStructure();
        world->DestroyImmediate(tool);
    }

    // Keyed by name, so names have to be unique within a test scene: a second object of the same
    // name would overwrite the first one's position.
    std::map<std::string, Vector3> WorldPositions() const {
        std::map<std::string, Vector3> out;
        for (SceneObject* o : world->AllObjects()) out[o->name()] = o->transform().position();
        return out;
    }
};

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (const SceneObject* o : objects) out.push_back(o->name());
    return out;
}

// Reads the names in file order; an entry without one shows up as "?" and makes the comparison
// fail.
std::vector<std::string> Names(const OrderedJson& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.value("name", std::string("?")));
    return out;
}

// A plain substring search, so "Out.json" finds any message that mentions that file. Tests use its
// absence to show that loading had nothing to report.
bool LogMentions(const std::string& part) {
    for (const auto& line : engine::Log::Lines())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

// Calls an operation by its registered names, without the test knowing the component's class. A
// fatal failure in here ends this helper only, and the calling test goes on.
void RunOperation(SceneObject* obj, const std::string& type, const std::string& op) {
    const auto* t = engine::ComponentRegistry::Get().Find(type);
    ASSERT_NE(t, nullptr) << type;
    for (const auto& c : obj->components())
        if (engine::ComponentRegistry::Get().Of(*c)->IsA(t)) {
            const auto* fn = t->FindOperation(op);
            ASSERT_NE(fn, nullptr) << type << "." << op;
            (*fn)(c.get());
            // The first component of the type, or of one derived from it, gets the call. FAIL is
            // reached only if none matched.
            return;
        }
    FAIL() << obj->name() << " has no " << type;
}

} // namespace

TEST_F(EditorLayoutTest, SortsTopPiecesIntoTheirGroupsKeepingWorldPlacement) {
    Load(kLevel);
    const auto before = WorldPositions();
    const auto castleRotation = At("/Castle")->transform().rotation();
    Fill();

    EXPECT_EQ(Names(At("/Level/Ground")->children()), std::vector<std::string>({"Hill"}));
    EXPECT_EQ(Names(At("/Level/Obstacles")->children()), std::vector<std::string>({"Rock"}));
    // The castle is added behind the house that was already there.
    EXPECT_EQ(Names(At("/Level/Buildings")->children()), std::vector<std::string>({"OldHouse", "Castle"}));
    EXPECT_EQ(Names(At("/Level/Archers")->children()), std::vector<std::string>({"Guard_1"}));
    // The tower goes along with the castle it is part of.
    EXPECT_EQ(Names(At("/Level/Buildings/Castle")->children()), std::vector<std::string>({"Tower"}));
    // FlatT, the object of no category and the inactive zombie stay where they were.
    EXPECT_EQ(Names(world->RootObjects()), std::vector<std::string>({"Level", "FlatT", "Props", "Sleeper"}));
    EXPECT_EQ(Names(At("/Props")->children()), std::vector<std::string>({"Lamp"}));
    EXPECT_TRUE(At("/Level/Zombies")->children().empty());

    // Looking names up with at() also catches an object that was not there before, since a missing
    // key throws.
    for (const auto& [name, pos] : WorldPositions())
        EXPECT_LT(glm::distance(pos, before.at(name)), 1e-4f) << name;
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::fabs(glm::dot(At("/Level/Buildings/Castle")->transform().rotation(), castleRotation)), 1.f, 1e-6f);
    // The group is scaled by 2, so the castle keeps its size only if its local scale was halved.
    EXPECT_EQ(At("/Level/Buildings/Castle")->transform().lossyScale(), Vector3(1.f));

    // A second run finds everything in place.
    Fill();
    EXPECT_EQ(Names(At("/Level/Buildings")->children()), std::vector<std::string>({"OldHouse", "Castle"}));
}

TEST_F(EditorLayoutTest, AMissingGroupLeavesItsCategoryAloneAndSaysSo) {
    Load(R"({ "objects": [
      { "name": "Level", "children": [ { "name": "Ground" } ] },
      { "name": "Walker", "layer": "Zombie" },
      { "name": "Hill", "layer": "Ground" } ] })");
    Fill();
    EXPECT_EQ(Names(At("/Level/Ground")->children()), std::vector<std::string>({"Hill"}));
    // With no group for its layer the object stays a root, while the hill, whose group exists, is
    // still sorted.
    EXPECT_NE(At("/Walker"), nullptr);
    EXPECT_TRUE(LogMentions("no group object /Level/Zombies"));
}

TEST_F(EditorLayoutTest, TheFileFollowsAndKeepsWhatItDoesNotNeedToChange) {
    const auto roots = Load(kLevel);
    const auto before = WorldPositions();
    // Bound before Fill, because afterwards the roots would no longer match the text.
    SceneEditSession session(OrderedJson::parse(kLevel), roots, world->templates());
    ASSERT_TRUE(session.ok()) << session.errors().front();
    Fill();
    // The four are Hill, Rock, Castle and Guard_1. The tower moves along with the castle and is
    // not counted by itself.
    EXPECT_EQ(session.Update(), 4);
    EXPECT_TRUE(session.warnings().empty());
    const OrderedJson out = session.scene();

    EXPECT_EQ(out.value("comment", ""), "layout test level");
    EXPECT_EQ(Names(out["objects"]), std::vector<std::string>({"Level", "FlatT", "Props", "Sleeper"}));
    // The indices follow the order of the groups in kLevel: 0 ground, 1 obstacles, 2 buildings, 4
    // archers.
    const OrderedJson& groups = out["objects"][0]["children"];
    EXPECT_EQ(Names(groups[0]["children"]), std::vector<std::string>({"Hill"}));
    EXPECT_EQ(Names(groups[1]["children"]), std::vector<std::string>({"Rock"}));
    EXPECT_EQ(Names(groups[2]["children"]), std::vector<std::string>({"OldHouse", "Castle"}));
    EXPECT_EQ(Names(groups[2]["children"][1]["children"]), std::vector<std::string>({"Tower"}));
    // The instance is still an instance: its template's own children are not written out.
    const OrderedJson& guard = groups[4]["children"][0];
    EXPECT_EQ(guard.value("template", ""), "Guard");
    EXPECT_FALSE(guard.contains("children"));
    // Untouched entries are as they were; a moved one keeps its keys in their order and
    // gains only the placement keys whose value changed.
    EXPECT_EQ(groups[2]["children"][0], OrderedJson::parse(kLevel)["objects"][0]["children"][2]["children"][0]);
    std::vector<std::string> hillKeys;
    for (auto& [k, v] : groups[0]["children"][0].items()) hillKeys.push_back(k);
    // The ground group sits at the origin without rotation or scale, so the hill's local placement
    // is unchanged and no rotation or scale key is added.
    EXPECT_EQ(hillKeys, std::vector<std::string>({"name", "layer", "position", "comment"}));
    EXPECT_EQ(groups[0]["children"][0]["position"], OrderedJson::parse("[1, 2, 3]"));
    // Under the turned and scaled group the castle's placement is worked out anew.
    const OrderedJson& castle = groups[2]["children"][1];
    // From the group at [10, 0, 0] the castle at [5, 0, 5] lies at [-5, 0, 5]. Undoing the quarter
    // turn gives [-5, 0, -5], and dividing by the scale of 2 gives [-2.5, 0, -2.5].
    EXPECT_EQ(castle["position"], OrderedJson::parse("[-2.5, 0, -2.5]"));
    // 30 degrees less the group's 90 is -60, written as 300.
    EXPECT_EQ(castle["rotation"], OrderedJson::parse("[0, 300, 0]"));
    EXPECT_EQ(castle["scale"], OrderedJson::parse("[0.5, 0.5, 0.5]"));

    // Loaded again, every object is where it was before the tool ran.
    assets.Write("scenes/Out.json", session.Dump());
    world = testing_support::MakeWorld(assets.dir());
    ASSERT_TRUE(world->LoadSceneNow("Out"));
    EXPECT_FALSE(LogMentions("Out.json"));
    // The bow is not in the written file; it comes back from the template.
    EXPECT_NE(At("/Level/Archers/Guard_1/Bow"), nullptr);
    // Together with the positions below, this shows that no object was lost or doubled on the way
    // through the file.
    EXPECT_EQ(world->AllObjects().size(), before.size());
    for (const auto& [name, pos] : WorldPositions())
        EXPECT_LT(glm::distance(pos, before.at(name)), 1e-4f) << name;
}

TEST_F(EditorLayoutTest, PiecesInsideATemplateInstanceStayInTheFileAndAreReported) {
    assets.Write("templates/House.json", R"({ "name": "House", "children": [ { "name": "Roof", "layer": "Building" } ] })");
    const char* scene = R"({ "objects": [
      { "name": "Level", "children": [ { "name": "Buildings" } ] },
      { "template": "House", "name": "House_1" } ] })";
    const auto roots = Load(scene);
    SceneEditSession session(OrderedJson::parse(scene), roots, world->templates());
    ASSERT_TRUE(session.ok());
    Fill();
    EXPECT_NE(At("/Level/Buildings/Roof"), nullptr);  // the world moves it
    // The roof has no entry of its own in the scene, just the instance it came from, so there is
    // nothing to move in the file.
    EXPECT_EQ(session.Update(), 0);
    ASSERT_EQ(session.warnings().size(), 1u);
    EXPECT_NE(session.warnings()[0].find("House_1/Roof"), std::string::npos);
    // The whole scene has to equal its input, so the unsupported move leaves no half-made change
    // behind.
    EXPECT_EQ(session.scene(), OrderedJson::parse(scene));
}

TEST_F(EditorLayoutTest, DesignerOperationsReachTheFileOrAreReported) {
    // The values are chosen so that the operations have something to change, such as a scale of 3
    // that becomes 1 and a radius of -1 that becomes 0.
    assets.Write("templates/Crate.json", R"({ "name": "Crate",
      "components": [ { "type": "BoxScale", "scale": 3, "boxAxis": 7 },
                      { "type": "MoveSeats", "scalePos": 2 } ],
      "children": [ { "name": "Lid", "position": [0, 2.5, 0],
                      "components": [ { "type": "MeshRenderer" }, { "type": "EdgeCollider2D" },
                                      { "type": "CircleEdge2D", "radius": -1, "points": 2 } ] } ] })");
    const char* scene = R"({ "objects": [
      { "template": "Crate", "name": "Crate_1", "position": [4, 0, 0],
        "components": [ { "type": "MoveBounds", "boundsType": 1 } ] } ] })";
    const auto roots = Load(scene);
    SceneEditSession session(OrderedJson::parse(scene), roots, world->templates());
    ASSERT_TRUE(session.ok());
    SceneObject* crate = At("/Crate_1");

    RunOperation(crate, "MoveBounds", "MoveUp");         // the entry's own placement
    RunOperation(crate, "BoxScale", "ResetBox");          // a field of the template's component
    RunOperation(crate->FindChild("Lid"), "CircleEdge2D", "Validate");  // fields below the instance
    RunOperation(crate, "MoveSeats", "Move");             // a placement the file cannot hold
    EXPECT_EQ(session.Update(), 2);  // the instance, and its lid

    const OrderedJson entry = session.scene()["objects"][0];
    // The instance's own placement is stored in its entry, so the move shows there directly, with
    // y going from 0 to -2.
    EXPECT_EQ(entry["position"], OrderedJson::parse("[4, -2, 0]"));
    // Changed fields of template components go under "set", keyed by component type. boxAxis kept
    // its value and is therefore not written.
    EXPECT_EQ(entry["set"]["BoxScale"], OrderedJson::parse(R"({"scale": 1})"));
    // For an object below the instance, its name and a colon come before the component type.
    EXPECT_EQ(entry["set"]["Lid:CircleEdge2D"], OrderedJson::parse(R"({"radius": 0})"));
    // A different component from the one the operation was called on: the circle's validation also
    // rewrote the edge collider. Its three points all lie at the origin because the radius is now
    // 0.
    EXPECT_EQ(entry["set"]["Lid:EdgeCollider2D"]["points"], OrderedJson::parse("[[0, 0], [0, 0], [0, 0]]"));
    EXPECT_EQ(entry["components"], OrderedJson::parse(scene)["objects"][0]["components"]);
    // The one warning is for the lid's new placement; the lid's changed fields were written
    // without complaint.
    ASSERT_EQ(session.warnings().size(), 1u);
    EXPECT_NE(session.warnings()[0].find("Crate_1/Lid"), std::string::npos);

    // The overrides load back onto the template's objects.
    assets.Write("scenes/Out.json", session.Dump());
    world = testing_support::MakeWorld(assets.dir());
    ASSERT_TRUE(world->LoadSceneNow("Out"));
    EXPECT_FALSE(LogMentions("Out.json"));
    // Shows that the override reaches a component on a child of the instance and not just on its
    // root.
    EXPECT_EQ(At("/Crate_1/Lid")->GetComponent<engine::EdgeCollider2D>()->pointCount(), 3);
    EXPECT_NEAR(At("/Crate_1")->transform().position().y, -2.f, 1e-5f);
}

TEST_F(EditorLayoutTest, AWriterOverObjectsThatDoNotMatchRefusesToBind) {
    auto roots = Load(kLevel);
    // Takes away the last root, Sleeper, so the text has one object more than the list.
    roots.pop_back();
    SceneEditSession session(OrderedJson::parse(kLevel), roots, world->templates());
    EXPECT_FALSE(session.ok());
    // A session that did not bind changes nothing when updated.
    EXPECT_EQ(session.Update(), 0);

    // Swaps FlatT and Hill and then puts Sleeper back. The number of roots is right again, so this
    // refusal can come only from their order.
    std::swap(roots[1], roots[2]);
    roots.push_back(At("/Sleeper"));
    SceneEditSession swapped(OrderedJson::parse(kLevel), roots, world->templates());
    EXPECT_FALSE(swapped.ok());
}

TEST_F(EditorLayoutTest, WholeTreesWriteEveryFieldAndLoadBack) {
    Load(kLevel);
    SceneObject* lamp = At("/Props/Lamp");
    auto* chain = lamp->AddComponent<engine::EdgeCollider2D>();
    // 0.1 and 0.3 have no exact float value. Widened to double they would print with a long tail
    // of digits, which the text search below would notice.
    chain->SetPoints({{0.1f, 0.3f}, {2, 3}});
    chain->edgeRadius = 0.25f;
    const OrderedJson written = SceneWriter::WriteScene(world->RootObjects());
    const std::string text = written.dump();
    EXPECT_NE(text.find("[0.1,0.3]"), std::string::npos) << "floats are written as typed";

    // Has to be taken before the next line replaces the world, which also ends the life of lamp
    // and chain.
    auto first = WorldPositions();
    world = testing_support::MakeWorld(assets.dir());
    engine::SceneLoader loader(*world);
    ASSERT_TRUE(loader.LoadSceneJson(engine::Json::parse(text), "written", nullptr));
    const auto* edge = At("/Props/Lamp")->GetComponent<engine::EdgeCollider2D>();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->points()[1], engine::Vector2(2, 3));
    // 0.25 is exact in binary, so comparing for equality is sound here.
    EXPECT_EQ(edge->edgeRadius, 0.25f);
    EXPECT_FALSE(At("/Sleeper")->activeSelf());
    EXPECT_EQ(At("/Hill")->layer(), engine::LayerMask::NameToLayer("Ground"));
    for (const auto& [name, pos] : WorldPositions()) EXPECT_LT(glm::distance(pos, first.at(name)), 1e-4f) << name;
}
