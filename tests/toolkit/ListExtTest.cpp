/*
 * Runs the list helpers over small literal vectors of ints, floats, strings and structs, then over
 * scene objects and components that the helpers destroy. Whole vectors are compared where
 * possible, so the order of the result counts as well as its content. The random helpers draw from
 * a shared generator, and the tests that look at drawn values seed it first to stay repeatable.
 * The last two tests need a world, which their fixture makes anew for each, because a deferred
 * destruction is carried out only when a frame is run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Random.h"
#include "toolkit/ext/ListExt.h"

using toolkit::FloatExtract;
using toolkit::ListExt;
using toolkit::TypeExtract;

namespace {

struct Item {
    std::string name;
    float weight = 0.f;
    // Compares both name and weight, which lets two vectors of items be checked against each other
    // in one EXPECT_EQ.
    bool operator==(const Item&) const = default;
};

// The parentheses of the call keep the commas together: a bare braced list inside an EXPECT macro
// would be split into several macro arguments.
std::vector<int> Ints(std::initializer_list<int> v) { return v; }

} // namespace

TEST(ListExt, AccessOnEmptyAndFilledLists) {
    const std::vector<int> empty;
    // The index is signed, so an empty list can answer -1; a list of three answers 2.
    EXPECT_EQ(ListExt::GetLastIndex(empty), -1);
    // With no element to return, the result is a value-initialized one: 0 for int, and nullptr for
    // the pointer list further down.
    EXPECT_EQ(ListExt::GetLast(empty), 0);
    EXPECT_TRUE(ListExt::IsEmpty(empty));
    EXPECT_FALSE(ListExt::NotEmpty(empty));
    const std::vector<Item*> noItems;
    EXPECT_EQ(ListExt::GetLast(noItems), nullptr);

    const auto list = Ints({4, 5, 6});
    EXPECT_EQ(ListExt::GetLastIndex(list), 2);
    EXPECT_EQ(ListExt::GetLast(list), 6);
    auto copy = ListExt::GetCopiedList(list);
    copy[0] = 9;
    EXPECT_EQ(list[0], 4);
}

TEST(ListExt, AddUniqueAndRemoveAll) {
    auto list = Ints({1, 2});
    // 2 is already present, the first 3 is appended, and the second 3 then finds that new entry,
    // so duplicates within the added list are dropped too.
    ListExt::AddUnique(list, Ints({2, 3, 3}));
    EXPECT_EQ(list, Ints({1, 2, 3}));
    ListExt::AddUnique(list, 1);
    EXPECT_EQ(list, Ints({1, 2, 3}));
    // The same vector is both target and source. Appending to it while reading it could invalidate
    // the loop, but here each value is already present, so the list must come out unchanged.
    ListExt::AddUnique(list, list);
    EXPECT_EQ(list, Ints({1, 2, 3}));

    auto twos = Ints({1, 2, 2});
    // Each entry of the second list takes away one match, not all equal values: {1, 2, 2} less one
    // 2 leaves {1, 2}.
    ListExt::RemoveAll(twos, Ints({2}));
    EXPECT_EQ(twos, Ints({1, 2}));
    // 5 has no match and is passed over; the 1 after it must still be removed.
    ListExt::RemoveAll(twos, Ints({5, 1}));
    EXPECT_EQ(twos, Ints({2}));
    // The list serves as its own removal list, so it shrinks while its entries are being worked
    // through. It must still end up empty, with no entry skipped.
    ListExt::RemoveAll(twos, twos);
    EXPECT_TRUE(twos.empty());
}

TEST(ListExt, RemoveLastAndExchange) {
    auto list = Ints({1, 2});
    ListExt::RemoveLast(list);
    EXPECT_EQ(list, Ints({1}));
    std::vector<int> empty;
    // pop_back on an empty vector is undefined behaviour, so the helper has to handle this case
    // itself.
    ListExt::RemoveLast(empty);
    EXPECT_TRUE(empty.empty());

    std::vector<std::string> names{"a", "b", "a"};
    // Only the first match is replaced: the "a" at index 2 stays. A value that does not occur,
    // such as "z" below, changes nothing.
    ListExt::Exchange(names, "a", "c");
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
    ListExt::Exchange(names, "z", "q");
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(ListExt, TrimAndTrimmed) {
    const std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        int to;
        size_t kept;
    };
    // A length inside the list, zero, a negative length that counts as zero, one beyond the end
    // that keeps all ten, and the exact size.
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{-1, 0}, Case{12, 10}, Case{10, 10}}) {
        auto list = ten;
        ListExt::Trim(list, c.to);
        EXPECT_EQ(list, std::vector<int>(ten.begin(), ten.begin() + c.kept)) << "Trim to " << c.to;
        // Trimmed works on a const source and must agree with the in-place Trim for the same
        // length.
        EXPECT_EQ(ListExt::Trimmed(ten, c.to), list) << "Trimmed to " << c.to;
    }
    EXPECT_EQ(ListExt::Trimmed(Ints({1, 2}), 5), Ints({1, 2}));
}

TEST(ListExt, ProjectionsAndConditions) {
    const std::vector<Item> items{{"a", 3.f}, {"b", 1.f}, {"c", 2.f}};
    const TypeExtract<Item, std::string> name = [](const Item& i) { return i.name; };
    EXPECT_EQ(ListExt::Form(items, name), (std::vector<std::string>{"a", "b", "c"}));
    // The element type of the result follows what the projection returns, here float: 3, 1 and 2
    // doubled give 6, 2 and 4.
    EXPECT_EQ(ListExt::Form(items, [](const Item& i) { return i.weight * 2.f; }), (std::vector<float>{6.f, 2.f, 4.f}));

    // The limit itself counts: of the weights 3, 1 and 2, "a" and "c" pass.
    auto heavy = [](const Item& i) { return i.weight >= 2.f; };
    EXPECT_EQ(ListExt::CountAll(items, heavy), 2);
    const auto kept = ListExt::Filtered(items, heavy);
    // An assertion rather than an expectation, because the lines below index into the result.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].name, "a");
    EXPECT_EQ(kept[1].name, "c");
    auto list = items;
    ListExt::Filter(list, heavy);
    EXPECT_EQ(list, kept);
}

TEST(ListExt, LowestAndGreatest) {
    const FloatExtract<Item> weight = [](const Item& i) { return i.weight; };
    // 2.9 and 3.0 differ by 0.1, which would become 0 if the difference were cut to an int, and
    // "a" would then tie with "b".
    const std::vector<Item> items{{"a", 3.0f}, {"b", 2.9f}, {"c", 5.f}};
    EXPECT_EQ(ListExt::Lowest(items, weight).name, "b");
    EXPECT_EQ(ListExt::Greatest(items, weight).name, "c");

    // Differences far below 1 still order.
    const std::vector<float> close{0.30f, 0.10f, 0.20f};
    auto id = [](const float& f) { return f; };
    EXPECT_EQ(ListExt::Lowest(close, id), 0.10f);
    EXPECT_EQ(ListExt::Greatest(close, id), 0.30f);

    EXPECT_EQ(ListExt::Lowest(std::vector<float>{}, id), 0.f);
    EXPECT_EQ(ListExt::Lowest(std::vector<Item*>{}, [](Item* const& i) { return i->weight; }), nullptr);
}

// A single element wins without any comparison, so neither the projection nor the comparison may
// be called. The null element makes a stray projection crash, and the counter catches a stray
// comparison.
TEST(ListExt, OneElementListSkipsTheProjection) {
    int calls = 0;
    Item* none = nullptr;
    const std::vector<Item*> one{none};
    auto failing = [&](Item* const& i) {
        ++calls;
        return i->weight;  // would crash on the null element
    };
    EXPECT_EQ(ListExt::Lowest(one, failing), nullptr);
    EXPECT_EQ(ListExt::Greatest(one, failing), nullptr);
    EXPECT_EQ(ListExt::Most(one, [&](Item* const&, Item* const&) { return ++calls; }), nullptr);
    EXPECT_EQ(calls, 0);
}

TEST(ListExt, MostLeavesTheListInPlace) {
    const auto list = Ints({5, 3, 8, 1, 9});
    // A negative result puts the first argument ahead, so Most returns what a sort by this
    // comparison would place first: b - a favours the greatest, a - b the lowest.
    EXPECT_EQ(ListExt::Most(list, [](int a, int b) { return b - a; }), 9);
    EXPECT_EQ(ListExt::Most(list, [](int a, int b) { return a - b; }), 1);
    EXPECT_EQ(list, Ints({5, 3, 8, 1, 9}));
    EXPECT_EQ(ListExt::Most(std::vector<int>{}, [](int a, int b) { return a - b; }), 0);
}

TEST(ListExt, SortingByProjectedValue) {
    const std::vector<float> values{0.5f, -2.f, 0.25f, 7.f, 0.2f};
    auto id = [](const float& f) { return f; };
    // 0.2, 0.25 and 0.5 lie within one unit of each other, so the order depends on comparing
    // fractions. LG runs from lowest to greatest, GL the other way.
    EXPECT_EQ(ListExt::SortedLG(values, id), (std::vector<float>{-2.f, 0.2f, 0.25f, 0.5f, 7.f}));
    EXPECT_EQ(ListExt::SortedGL(values, id), (std::vector<float>{7.f, 0.5f, 0.25f, 0.2f, -2.f}));
    EXPECT_EQ(values[0], 0.5f);

    std::vector<Item> items{{"a", 2.f}, {"b", 1.f}, {"c", 3.f}};
    ListExt::SortGL(items, [](const Item& i) { return i.weight; });
    EXPECT_EQ(items[0].name, "c");
    EXPECT_EQ(items[2].name, "b");
    // The negated weights are -3 for "c", -2 for "a" and -1 for "b", so an ascending sort still
    // puts "c" first.
    ListExt::SortLG(items, [](const Item& i) { return -i.weight; });
    EXPECT_EQ(items[0].name, "c");
}

// A projection giving NaN must not break the sort; NaNs end up last.
TEST(ListExt, NaNProjectionsSortLast) {
    engine::Random::Seed(31);
    std::vector<float> values;
    // The indexes 0, 3, ... 198 give 67 NaNs among the 200 values, the number checked at the end.
    for (int i = 0; i < 200; ++i) values.push_back(i % 3 == 0 ? std::nanf("") : engine::Random::Range(-5.f, 5.f));
    ListExt::SortLG(values, [](const float& f) { return f; });
    const auto firstNaN = std::find_if(values.begin(), values.end(), [](float f) { return std::isnan(f); });
    // Only the part before the first NaN is checked for order, as comparisons with NaN are false
    // and would say nothing.
    EXPECT_TRUE(std::is_sorted(values.begin(), firstNaN));
    EXPECT_TRUE(std::all_of(firstNaN, values.end(), [](float f) { return std::isnan(f); }));
    EXPECT_EQ(values.end() - firstNaN, 67);
}

TEST(ListExt, RandomChoicesOnEmptyLists) {
    std::vector<int> empty;
    EXPECT_EQ(ListExt::RandomElement(empty), 0);
    // An index has no natural empty value, so it comes as an optional, while the element helpers
    // fall back to 0.
    EXPECT_FALSE(ListExt::RandomIndex(empty).has_value());
    EXPECT_EQ(ListExt::ExtractRandomly(empty), 0);
    EXPECT_TRUE(ListExt::Shuffled(empty).empty());
}

TEST(ListExt, RandomChoicesCoverTheList) {
    engine::Random::Seed(17);
    const auto list = Ints({10, 20, 30});
    std::map<int, int> elements, indexes;
    for (int i = 0; i < 600; ++i) {
        ++elements[ListExt::RandomElement(list)];
        ++indexes[*ListExt::RandomIndex(list)];
    }
    EXPECT_EQ(elements.size(), 3u);
    EXPECT_EQ(indexes.size(), 3u);
    // The map keeps its keys sorted, so three distinct keys running from 0 to 2 prove that both
    // ends are reached and never passed.
    EXPECT_EQ(indexes.begin()->first, 0);
    EXPECT_EQ(indexes.rbegin()->first, 2);

    auto one = Ints({7});
    EXPECT_EQ(ListExt::ExtractRandomly(one), 7);
    EXPECT_TRUE(one.empty());
}

TEST(ListExt, ShuffleGivesEveryOrderAlike) {
    engine::Random::Seed(23);
    const auto list = Ints({1, 2, 3});
    std::map<std::vector<int>, int> orders;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) ++orders[ListExt::Shuffled(list)];
    ASSERT_EQ(orders.size(), 6u);
    // 6000 rounds over 6 orders make 1000 expected for each, and the tolerance allows 850 to 1150.
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, rounds / 6, rounds / 6 * 0.15);

    auto inPlace = Ints({1, 2, 3, 4, 5});
    ListExt::Shuffle(inPlace);
    // Sorting undoes the shuffle, so equality shows that no element was lost or doubled.
    std::sort(inPlace.begin(), inPlace.end());
    EXPECT_EQ(inPlace, Ints({1, 2, 3, 4, 5}));
}

TEST(ListExt, ShuffleIsReproducibleFromTheSeed) {
    const auto list = Ints({1, 2, 3, 4, 5, 6, 7, 8});
    engine::Random::Seed(99);
    const auto first = ListExt::Shuffled(list);
    // Seeding again restarts the sequence; without it the second shuffle would continue from where
    // the first stopped.
    engine::Random::Seed(99);
    EXPECT_EQ(ListExt::Shuffled(list), first);
}

namespace {

class Marker : public engine::Component {};

class ListExtScene : public ::testing::Test {
protected:
    // Made before the test body runs, which creates its objects without naming a world.
    void SetUp() override { world = testing_support::MakeWorld(); }
    std::unique_ptr<engine::World> world;
};

} // namespace

TEST_F(ListExtScene, RemoveObjectsDestroysAtTheEndOfTheFrameOrAtOnce) {
    engine::SceneObject* a = engine::SceneObject::Create("A");
    engine::SceneObject* b = engine::SceneObject::Create("B");
    // A Ref turns false once its object is destroyed, which the raw pointers cannot show.
    engine::Ref<engine::SceneObject> refA(a), refB(b);

    std::vector<engine::SceneObject*> deferred{a};
    ListExt::RemoveObjects(deferred);
    EXPECT_TRUE(deferred.empty());
    // The list is emptied at once, but the object lives until the frame has run.
    EXPECT_TRUE(refA);
    world->RunFrame();
    EXPECT_FALSE(refA);

    // refA is already dead here, so the list also holds an entry without an object, which must be
    // passed over.
    std::vector<engine::Ref<engine::SceneObject>> immediate{refB, refA};
    ListExt::RemoveObjects(immediate, true);
    EXPECT_FALSE(refB);
    EXPECT_TRUE(immediate.empty());
}

// The second component sits on a child of the first one's object: destroying the parent
// at once must not leave the second entry pointing at freed memory.
TEST_F(ListExtScene, RemoveComponentsObjectsSurvivesParentsBeforeChildren) {
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    engine::SceneObject* child = engine::SceneObject::Create("Child", parent);
    engine::SceneObject* other = engine::SceneObject::Create("Other");
    // The last two markers share one object, so destroying it for the first leaves the second
    // without an owner.
    std::vector<Marker*> markers{parent->AddComponent<Marker>(), child->AddComponent<Marker>(),
                                 other->AddComponent<Marker>(), other->AddComponent<Marker>()};
    engine::Ref<engine::SceneObject> refChild(child), refOther(other);

    ListExt::RemoveComponentsObjects(markers, true);
    EXPECT_TRUE(markers.empty());
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refOther);
}
