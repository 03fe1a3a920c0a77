/*
 * Loads scenes and templates written as JSON into a temporary asset folder, then checks the
 * objects, field values, references, log lines and callbacks that come out. The component types
 * here describe their data through a templated Fields method, which the reader and the writer both
 * run as a visitor, so one list of keys serves both directions. Awake, Done and the scene-loaded
 * listener append to one global log, and its order shows when references are bound, when objects
 * wake and when listeners are told. The fixture empties that log and makes a new world for each of
 * its tests. Fault tests compare the engine's error lines and look up which objects exist
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/Json.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PersistentCall.h"

using namespace engine;

namespace scene_load_test {

// A plain record, not a component, nested under the key "range". It has its own Fields, so faults
// inside it are reported with a longer path such as Tuning.range.start.
struct Span {
    float start = 0.f, end = 0.f;
    template <class V>
    void Fields(V& v) {
        v("start", start);
        v("end", end);
    }
};

// Written by the components below and compared in order by the tests. It is global, so it outlives
// each world and has to be cleared between tests.
std::vector<std::string> g_log;

// A component with one field of every kind the data format carries.
class Tuning : public Component {
public:
    int count = 0;
    float speed = 1.f;
    bool flag = false;
    std::string label;
    Vector3 offset{0.f};
    Color tint{1.f};
    Span range;
    std::vector<float> steps;
    LayerMask mask;
    Ref<SceneObject> other;
    Ref<Tuning> peer;
    TemplateRef prefab;
    PersistentCall onDone;

    // Visits each field with the key it has in the data. A key not visited here or in a derived
    // class is reported as an unknown field, so a new member needs its line here to be loadable.
    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("speed", speed);
        v("flag", flag);
        v("label", label);
        v("offset", offset);
        v("tint", tint);
        v("range", range);
        v("steps", steps);
        v("mask", mask);
        v("other", other);
        v("peer", peer);
        v("prefab", prefab);
        v("onDone", onDone);
    }
    // Records whether peer was already bound at this moment, which is how the tests see that
    // binding comes before Awake.
    void Awake() override { g_log.push_back(gameObject().name() + ".Awake peer=" + (peer ? "set" : "none")); }
    void Done() { g_log.push_back(gameObject().name() + ".Done"); }
    // Makes Done callable by name, so that data such as "method": "Done" in onDone can reach it.
    static void Operations(OperationTable<Tuning>& ops) { ops.Add("Done", &Tuning::Done); }
};
SKY_COMPONENT(Tuning, Component);

// Derived class: the loader reads the base's fields, then its own.
class FastTuning : public Tuning {
public:
    float boost = 0.f;
    template <class V>
    void Fields(V& v) {
        // Only the class's own field: this Fields hides the base's, so calling it directly visits
        // boost alone. The base's keys are read because the registration below names Tuning as the
        // base.
        v("boost", boost);
    }
};
SKY_COMPONENT(FastTuning, Tuning);

// Listens for scene loads and survives them when asked.
class Keeper : public Component {
public:
    void Awake() override { World::Of(*this).sceneLoaded().Add(this, &Keeper::OnLoaded); }
    // Takes back what Awake added, with the same object and method, so the event does not go on
    // calling a destroyed component.
    void OnDestroy() override { World::Of(*this).sceneLoaded().Remove(this, &Keeper::OnLoaded); }
    void OnLoaded(const Scene& s, LoadSceneMode) { g_log.push_back("loaded " + s.name); }
};
SKY_COMPONENT(Keeper, Component);

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // The references are relative to each instance: "Lid" is the child of the object that
        // holds the component, and "." is that object itself. The count of 7 is the value that a
        // scene may override.
        assets.Write("templates/Crate.json", R"({
            "name": "Crate", "layer": "Prop",
            "components": [{"type": "Tuning", "count": 7, "other": "Lid", "peer": "."}],
            "children": [{"name": "Lid", "position": [0, 1, 0]}]
        })");
        world = testing_support::MakeWorld(assets.dir());
    }
    // Error lines only, in the order they were logged. The "left out for its faults" lines have
    // another level, so they don't add to the error counts.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : Log::Lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // Declared before world, so it is destroyed after it: members go in reverse order, and the
    // asset folder outlasts the world that reads from it.
    testing_support::TempAssets assets;
    std::unique_ptr<World> world;
};

TEST_F(SceneLoadTest, ReadsEveryFieldKindAndBindsReferencesBeforeAwake) {
    // A refers to B and B/C, which stand later in the file, so its references can only be resolved
    // once the objects after it have been made.
    assets.Write("scenes/Main.json", R"({"objects": [
        {"name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "tag": "Island",
         "components": [{"type": "FastTuning", "count": 3, "speed": 2.5, "flag": true, "label": "hi",
            "offset": [1, 2, 3], "tint": "#FF000080", "range": {"start": 1, "end": 4}, "steps": [1, 2],
            "mask": ["Enemy", "Prop"], "other": "B/C", "peer": "B", "prefab": "Crate", "boost": 9,
            "onDone": {"target": "B", "component": "Tuning", "method": "Done"}}]},
        {"name": "B", "components": [{"type": "Tuning"}], "children": [{"name": "C"}]}
    ]})");
    ASSERT_TRUE(world->LoadSceneNow("Main"));
    // The streamed part runs only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    SceneObject* a = world->FindByPath("/A");
    ASSERT_NE(a, nullptr);
    auto* t = a->GetComponent<FastTuning>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count, 3);
    EXPECT_FLOAT_EQ(t->speed, 2.5f);
    EXPECT_TRUE(t->flag);
    EXPECT_EQ(t->label, "hi");
    EXPECT_EQ(t->offset, Vector3(1, 2, 3));
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(t->tint.a, 128.f / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(t->range.end, 4.f);
    EXPECT_EQ(t->steps.size(), 2u);
    // The mask holds one bit per layer, at the layer's number, so two names give two bits joined
    // by OR.
    EXPECT_EQ(t->mask.value, (1u << LayerMask::NameToLayer("Enemy")) | (1u << LayerMask::NameToLayer("Prop")));
    EXPECT_EQ(t->other.get(), world->FindByPath("/B/C"));
    EXPECT_EQ(t->peer.get(), world->FindByPath("/B")->GetComponent<Tuning>());
    EXPECT_FLOAT_EQ(t->boost, 9.f);
    EXPECT_EQ(a->tag(), "Island");
    EXPECT_NEAR(a->transform().localEulerAngles().y, 90.f, 1e-4);
    // References were bound before any Awake ran.
    EXPECT_EQ(g_log[0], "A.Awake peer=set");
    // The call goes from A's data to the Tuning on B, so the newest log entry must carry B's name,
    // not A's.
    EXPECT_TRUE(t->onDone.Invoke());
    EXPECT_EQ(g_log.back(), "B.Done");
}

TEST_F(SceneLoadTest, FaultsNameFileObjectAndFieldAndTheRestLoads) {
    // One fault of each kind, all under Holder, which has none itself. Holder must stay although
    // each of its children is left out.
    assets.Write("scenes/Broken.json", R"({"objects": [
        {"name": "Good", "components": [{"type": "Tuning", "count": 1}]},
        {"name": "Holder", "children": [
            {"name": "Unknown", "components": [{"type": "NoSuchComponent"}]},
            {"name": "WrongType", "components": [{"type": "Tuning", "speed": "fast"}]},
            {"name": "BadRef", "components": [{"type": "Tuning", "other": "Nowhere/At/All"}]},
            {"name": "BadTemplate", "components": [{"type": "Tuning", "prefab": "Missing"}]}
        ]},
        {"name": "AlsoGood"}
    ]})");
    world->LoadSceneNow("Broken");
    const std::string file = (assets.dir() / "scenes/Broken.json").string();
    const auto errors = Errors();
    auto has = [&](const std::string& s) {
        return std::find(errors.begin(), errors.end(), s) != errors.end();
    };
    EXPECT_TRUE(has(file + ": Holder/Unknown (NoSuchComponent): unknown component"));
    EXPECT_TRUE(has(file + ": Holder/WrongType (Tuning.speed): expected a number, found the text \"fast\""));
    EXPECT_TRUE(has(file + ": Holder/BadRef (Tuning.other): no object at \"Nowhere/At/All\""));
    EXPECT_TRUE(has(file + ": Holder/BadTemplate (Tuning.prefab): no template named \"Missing\""));
    // The four messages above are the whole list: no fault is told twice, and leaving an object
    // out adds no further error.
    EXPECT_EQ(errors.size(), 4u);
    // Faulty objects are left out; everything else is there and awake.
    EXPECT_NE(world->FindByPath("/Good"), nullptr);
    EXPECT_NE(world->FindByPath("/AlsoGood"), nullptr);
    EXPECT_NE(world->FindByPath("/Holder"), nullptr);
    EXPECT_EQ(world->FindByPath("/Holder/Unknown"), nullptr);
    EXPECT_EQ(world->FindByPath("/Holder/WrongType"), nullptr);
    EXPECT_EQ(world->FindByPath("/Holder/BadRef"), nullptr);
    // Three of the faulty objects also carry a Tuning, yet none of them logs an Awake. They are
    // dropped before waking, even BadRef, whose fault is in a reference.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Good.Awake peer=none"}));
}

// A fault names the field it was found in, inside a nested record too and in fields read
// after one, and says what the data held; a key no class of the chain reads is an unknown
// field of the class named (in a record too), with the nearest declared name when one is
// near, and leaves its object out like any fault.
TEST_F(SceneLoadTest, FaultsAndUnknownFieldsNameTheirFieldPath) {
    assets.Write("scenes/Paths.json", R"({"objects": [
        {"name": "Nested", "components": [{"type": "Tuning", "range": {"start": "soon", "end": 2}}]},
        {"name": "AfterNested", "components": [{"type": "Tuning", "range": {"end": 2}, "steps": [1, "x"]}]},
        {"name": "RefAfterNested", "components": [{"type": "Tuning", "range": {"start": 1}, "other": "Nowhere"}]},
        {"name": "Extra", "components": [{"type": "FastTuning", "count": 1, "boost": 2, "bogus": 3, "speeed": 1,
                                           "comment": "read by people", "enabled": true}]},
        {"name": "InRecord", "components": [{"type": "Tuning", "range": {"start": 1, "ends": 2}}]},
        {"name": "Fine", "components": [{"type": "FastTuning", "comment": "read by people", "enabled": false}]}
    ]})");
    world->LoadSceneNow("Paths");
    const std::string file = (assets.dir() / "scenes/Paths.json").string();
    std::vector<std::string> errors, warnings;
    for (auto& l : Log::Lines())
        (l.level == LogLevel::Error ? errors : warnings).push_back(l.text);
    // The order matters. RefAfterNested stands third in the file but is reported last, because
    // references are resolved after all objects have been read. "speeed" and "ends" are one letter
    // away from a declared name and get a suggestion; "bogus" is near none. The keys "comment" and
    // "enabled" raise no fault.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          file + ": Nested (Tuning.range.start): expected a number, found the text \"soon\"",
                          file + ": AfterNested (Tuning.steps): expected a number, found the text \"x\"",
                          file + ": Extra (FastTuning.bogus): unknown field",
                          file + ": Extra (FastTuning.speeed): unknown field; did you mean \"speed\"?",
                          file + ": InRecord (Tuning.range.ends): unknown field; did you mean \"end\"?",
                          file + ": RefAfterNested (Tuning.other): no object at \"Nowhere\"",
                      }));
    EXPECT_EQ(world->FindByPath("/Extra"), nullptr);
    EXPECT_EQ(world->FindByPath("/InRecord"), nullptr);
    EXPECT_NE(world->FindByPath("/Fine"), nullptr);
    // What the game lost is told too, one line per object left out.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), file + ": Extra: left out for its faults"), 1);
}

// A class's chain of bases follows the registry: a base registered after the chain was
// first asked for joins it.
class LateBase : public Component {};
class LateDerived : public LateBase {};

TEST(ComponentRegistryTest, ABaseRegisteredLaterJoinsTheChain) {
    // Names LateBase as its base while that class is still unregistered, so the chain asked for
    // below holds only the derived type.
    const ComponentRegistration<LateDerived, LateBase, false> derived("LateDerived");
    const ComponentType* d = ComponentRegistry::Get().Find("LateDerived");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Chain(), (std::vector<const ComponentType*>{d}));
    const ComponentRegistration<LateBase, Component, true> base("LateBase");
    const ComponentType* b = ComponentRegistry::Get().Find("LateBase");
    ASSERT_NE(b, nullptr);
    // The same ComponentType now gives a longer chain, base first. A chain kept from the first
    // call without an update would still hold d alone.
    EXPECT_EQ(d->Chain(), (std::vector<const ComponentType*>{b, d}));
    EXPECT_EQ(ComponentRegistry::Get().Find(std::type_index(typeid(LateDerived))), d);
}

TEST_F(SceneLoadTest, SyntaxErrorIsReportedWithLineAndColumn) {
    assets.Write("scenes/Syntax.json", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}");
    // On the second line, two spaces, the brace, "name", the colon, a space and "A" fill columns 1
    // to 14. The first comma is column 15, and the second, which is the error, is column 16.
    world->LoadSceneNow("Syntax");
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Syntax.json:2:16: syntax error"), std::string::npos) << errors[0];
    world->RunFrame();  // the world goes on with nothing loaded
}

// What the JSON reader cannot hold is a fault with line and column, like a syntax error;
// what a float or a placement cannot hold is a fault of that object only.
TEST_F(SceneLoadTest, ValuesBeyondWhatTheReadersHoldAreFaultsWithTheirPlace) {
    struct Case {
        const char* what;
        std::string text;
        // Searched for as part of the error line, so the folder in front of the file name need not
        // be spelled out.
        std::string fault;
        bool otherLoads;  // the object "Fine" beside it
    };
    // With the outer object, the "objects" list and the inner object, the first bracket here is
    // level 4. The 254th is level 257, the first beyond 256. The first bracket stands in column
    // 14, so the 254th is in column 267, as the expected message says.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // The first two texts fail while being parsed, so nothing of the file loads. The last two are
    // valid JSON: 1e39 fits a double but passes the largest float, about 3.4e38, and 2e6 fits a
    // float but passes the placement limit of 1e6. Only "Odd" is lost there.
    const std::vector<Case> cases = {
        {"a number beyond a double", "{\"objects\": [\n {\"position\": [1e400, 0, 0]}]}",
         "Bad.json:2:20: number overflow parsing '1e400'", false},
        {"lists nested 300 deep", "{\"objects\": [\n {\"comment\": " + deep + "}]}",
         "Bad.json:2:267: nested deeper than 256 levels", false},
        {"a number beyond a float", R"({"objects": [{"name": "Odd", "position": [1e39, 0, 0]}, {"name": "Fine"}]})",
         "Bad.json: Odd (position): expected numbers within the range of a float", true},
        {"a position far outside any level",
         R"({"objects": [{"name": "Odd", "position": [0, 2e6, 0]}, {"name": "Fine"}]})",
         "Bad.json: Odd (position): 2e+06 is outside the range -1e+06 .. 1e+06", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so objects from the case before cannot answer the lookups
        // below. The count of exactly one error also needs the log to start without earlier cases'
        // lines.
        world = testing_support::MakeWorld(assets.dir());
        assets.Write("scenes/Bad.json", c.text);
        world->LoadSceneNow("Bad");
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_EQ(world->FindByPath("/Odd"), nullptr);
        EXPECT_EQ(world->FindByPath("/Fine") != nullptr, c.otherLoads);
        world->RunFrame();
    }
}

// One file makes at most 50,000 objects: the instance that would pass the limit is left
// out before any of it is made, and what came before it stays.
TEST_F(SceneLoadTest, AFileThatMakesTooManyObjectsKeepsWhatFitsTheLimit) {
    // One Block is 9,000 objects: itself and 8,999 bricks. Five make 45,000, which fits; the sixth
    // would bring the total to 54,000, so F is refused as a whole although 5,000 places are still
    // free.
    std::string block = R"({"name": "Block", "children": [)";
    for (int i = 0; i < 8999; ++i) block += std::string(i ? "," : "") + R"({"name": "Brick"})";
    assets.Write("templates/Block.json", block + "]}");
    std::string scene = R"({"objects": [)";
    for (const char* n : {"A", "B", "C", "D", "E", "F"})
        scene += std::string(*n == 'A' ? "" : ",") + R"({"template": "Block", "name": ")" + n + "\"}";
    assets.Write("scenes/Many.json", scene + "]}");
    world->LoadSceneNow("Many");
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Many.json: F: the file makes more than 50000 objects"), std::string::npos) << errors[0];
    for (const char* n : {"/A", "/B", "/C", "/D", "/E"}) EXPECT_NE(world->FindByPath(n), nullptr) << n;
    EXPECT_EQ(world->FindByPath("/F"), nullptr);
    // E is the last instance that fits, and it is complete, not cut short.
    EXPECT_EQ(world->FindByPath("/E")->children().size(), 8999u);
}

TEST_F(SceneLoadTest, TemplatesInstanceWithCloneNamesLocalReferencesAndOverrides) {
    // "set" changes fields by component class and key on this instance only. Keys it does not name
    // keep the template's values, so other and peer are still bound.
    assets.Write("scenes/WithCrate.json", R"({"objects": [
        {"template": "Crate", "name": "Box", "position": [5, 0, 0], "set": {"Tuning": {"count": 9}}}
    ]})");
    world->LoadSceneNow("WithCrate");
    SceneObject* box = world->FindByPath("/Box");
    ASSERT_NE(box, nullptr);
    auto* t = box->GetComponent<Tuning>();
    EXPECT_EQ(t->count, 9);
    EXPECT_EQ(t->other.get(), box->FindChild("Lid"));
    EXPECT_EQ(t->peer.get(), t);
    EXPECT_EQ(box->layer(), LayerMask::NameToLayer("Prop"));

    SceneObject* clone = Instantiate(TemplateRef{"Crate"}, box);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Crate(Clone)");
    EXPECT_EQ(clone->parent(), box);
    // The template's own 7, not the 9 set on Box: an override in a scene does not reach the
    // template or later instances.
    EXPECT_EQ(clone->GetComponent<Tuning>()->count, 7);
    EXPECT_EQ(clone->GetComponent<Tuning>()->other.get(), clone->FindChild("Lid"));
    // The template gives no position, so the clone sits at its parent's origin, and Box is at (5,
    // 0, 0).
    EXPECT_EQ(clone->transform().position(), Vector3(5, 0, 0));
    // Seen from the templates folder, this path leads to a file that does exist, so the null
    // result comes from refusing the name, not from a missing file.
    EXPECT_EQ(Instantiate(TemplateRef{"../scenes/WithCrate"}), nullptr);  // names are never paths
    // A name longer than the file system allows is not there either, for both kinds.
    const std::string tooLong(5000, 'x');
    EXPECT_EQ(Instantiate(TemplateRef{tooLong}), nullptr);
    EXPECT_FALSE(world->LoadSceneNow(tooLong));
    // The failed load above has not replaced or emptied the scene that was active.
    EXPECT_EQ(world->activeScene().name, "WithCrate");
}

TEST_F(SceneLoadTest, SceneLoadKeepsPersistentObjectsAndNotifiesAfterAwake) {
    assets.Write("scenes/First.json", R"({"objects": [{"name": "Keep", "components": [{"type": "Keeper"}]},
                                                      {"name": "Temp"}]})");
    assets.Write("scenes/Second.json", R"({"objects": [{"name": "New", "components": [{"type": "Tuning"}]}]})");
    world->LoadSceneNow("First");
    // Keeper subscribes in its Awake and still hears of the very load that made it, so listeners
    // are told after the new objects have woken.
    EXPECT_EQ(g_log, (std::vector<std::string>{"loaded First"}));
    SceneObject::DontDestroyOnLoad(world->FindByPath("/Keep"));
    // A Ref reads as empty once its object is destroyed, so it can be tested after the load, where
    // a plain pointer would dangle.
    Ref<SceneObject> temp(world->FindByPath("/Temp"));
    world->RequestLoad("Second");
    EXPECT_EQ(world->activeScene().name, "First");  // only at the end of the frame
    world->RunFrame();
    EXPECT_EQ(world->activeScene().name, "Second");
    EXPECT_FALSE(temp);
    EXPECT_NE(world->FindByPath("/Keep"), nullptr);
    // "loaded Second" comes from the Keeper made in the first scene: its subscription survived
    // with it, and it is called once, after New has woken.
    EXPECT_EQ(g_log, (std::vector<std::string>{"loaded First", "New.Awake peer=none", "loaded Second"}));
}

TEST_F(SceneLoadTest, WriterAndReaderRoundTripFields) {
    SceneObject* o = SceneObject::Create("O");
    auto* t = o->AddComponent<Tuning>();
    t->count = 4;
    t->range = {2.f, 3.f};
    t->mask = LayerMask::GetMask({"Enemy"});
    t->other = o;
    Json out = Json::object();
    // The function decides how a reference to an object is written as text. The plain name is
    // enough here, as O has no parent.
    FieldWriter w(out, [](const SceneObject* s) { return s->name(); });
    t->Fields(w);
    // Layers are written by name, not as bits, so the data does not depend on how the layers are
    // numbered.
    EXPECT_EQ(out["mask"], Json::array({"Enemy"}));
    EXPECT_EQ(out["other"], "O");
    // Belongs to no object and is never woken; it only receives the values. The reader gets O as
    // the object the fields belong to.
    Tuning copy;
    LoadContext ctx;
    FieldReader r(out, ctx, "O", "Tuning", o, nullptr);
    copy.Fields(r);
    // Every field of Tuning was visited in both directions, also those left at their defaults, so
    // the reader must accept whatever the writer makes of an empty peer, prefab or onDone.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(copy.count, 4);
    EXPECT_FLOAT_EQ(copy.range.end, 3.f);
    EXPECT_EQ(copy.mask.value, t->mask.value);
}

} // namespace scene_load_test
