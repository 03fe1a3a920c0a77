/*
 * Checks that toolkit value types travel between JSON level data and C++ records. One Fields
 * template lists the members, and passing it a FieldReader fills them while passing a FieldWriter
 * stores them. Problems are not thrown but gathered in the LoadContext, so each test looks at
 * reader.ok() and some at the error list too.
 */
#include <gtest/gtest.h>

#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/Json.h"
#include "toolkit/core/BlendHSB.h"
#include "toolkit/core/Enums.h"
#include "toolkit/core/GridSize.h"
#include "toolkit/core/Line.h"
#include "toolkit/core/RangeCapF.h"
#include "toolkit/core/Transformation.h"

using engine::FieldReader;
using engine::FieldWriter;
using engine::Json;
using engine::LoadContext;
using engine::Vector3;
using namespace toolkit;

namespace {

// A component's tuning record as level data holds it.
struct Tuning {
    RangeCapF speedR;
    Transformation placement;
    Line rail;
    BlendHSB tint;
    GridSize grid;
    Direction facing = Direction::Up;

    // The single list of keys for both directions, which keeps reading and writing in step. The
    // strings are the JSON keys, so renaming one makes existing data miss its field.
    template <class V>
    void Fields(V& v) {
        v("speedR", speedR);
        v("placement", placement);
        v("rail", rail);
        v("tint", tint);
        v("grid", grid);
        v("facing", facing);
    }
};

} // namespace

TEST(LevelDataFields, ValueTypesReadFromNestedObjects) {
    // Key spelling differs by type: ranges use "start" and "end", the line uses "Start" and "End".
    // The facing is stored as a number, and 3 reads as Direction::Right.
    const Json data = Json::parse(R"({
        "speedR": {"range": {"start": 1, "end": 2}, "cap": {"start": 0, "end": 100}},
        "placement": {"orientation": {"position": [1, 2, 3], "angles": [0, 90, 0]}, "scale": [2, 2, 2]},
        "rail": {"Start": [0, 0, 0], "End": [4, 0, 0]},
        "tint": {"blend": {"Hue": -90, "Sat": 0, "Br": 10}, "humanValues": true},
        "grid": {"rows": 2, "columns": 3},
        "facing": 3
    })");
    LoadContext ctx;
    FieldReader reader(data, ctx, "Level/Spawner", "Tuning", nullptr, nullptr);
    Tuning t;
    t.Fields(reader);
    ASSERT_TRUE(reader.ok());
    EXPECT_TRUE(ctx.errors.empty());
    // 50 lies halfway through the cap 0 to 100, so the result is halfway through the range 1 to 2.
    EXPECT_EQ(t.speedR.GetRangeValue(50.f), 1.5f);
    EXPECT_EQ(t.placement.Angles(), Vector3(0, 90, 0));
    EXPECT_EQ(t.placement.scale, Vector3(2.f));
    EXPECT_EQ(t.rail.Length(), 4.f);
    EXPECT_EQ(t.tint.blend.Hue, -90.f);
    EXPECT_TRUE(t.tint.humanValues);
    // The key is missing from the data, so the member keeps its default and no error is raised.
    EXPECT_FALSE(t.tint.customAlpha);
    EXPECT_EQ(t.grid.Area(), 6);
    EXPECT_EQ(t.facing, Direction::Right);
}

TEST(LevelDataFields, WriterAndReaderRoundTrip) {
    Tuning original;
    original.speedR = RangeCapF(RangeF(3.f, 4.f), RangeF(-1.f, 1.f));
    original.rail = Line(Vector3(1, 2, 3), Vector3(4, 5, 6));
    original.tint.alpha = 0.5f;
    original.grid = GridSize(7, 8);
    original.facing = Direction::Left;
    Json out = Json::object();
    FieldWriter writer(out, nullptr);
    original.Fields(writer);

    LoadContext ctx;
    FieldReader reader(out, ctx, "O", "Tuning", nullptr, nullptr);
    // Starts from defaults, so the values set on the original can only arrive through the JSON.
    Tuning copy;
    copy.Fields(reader);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(copy.speedR, original.speedR);
    EXPECT_EQ(copy.rail, original.rail);
    EXPECT_EQ(copy.tint.alpha, 0.5f);
    EXPECT_EQ(copy.grid, original.grid);
    EXPECT_EQ(copy.facing, Direction::Left);
}

TEST(LevelDataFields, AWrongTypeNamesTheNestedField) {
    // Only one value is wrong; the keys left out are no errors, which is why exactly one is
    // expected below.
    const Json data = Json::parse(R"({"speedR": {"cap": {"start": "far"}}})");
    LoadContext ctx;
    FieldReader reader(data, ctx, "Level/Spawner", "Tuning", nullptr, nullptr);
    Tuning t;
    t.Fields(reader);
    EXPECT_FALSE(reader.ok());
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_EQ(ctx.errors[0].objectPath, "Level/Spawner");
    // The name is the record name given to the reader followed by each nested key, and so leads to
    // the exact spot in the data.
    EXPECT_EQ(ctx.errors[0].field, "Tuning.speedR.cap.start");
    // The unreadable value leaves the member at its default.
    EXPECT_EQ(t.speedR.cap.start, 0.f);
}
