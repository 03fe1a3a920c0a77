/*
 * Provides list helpers as templates over std::vector, some changing the list in place and others
 * returning a new one. Extremes and sorts by projection share one NaN-aware comparison, so they
 * agree on what comes first. Shuffling is built from repeated random extraction out of a copy. The
 * destroying functions work in two passes, first collecting handles to the scene objects and then
 * destroying them, before they clear the list.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "toolkit/core/FunctionTypes.h"

namespace toolkit {

// Functions on lists, written as calls on the list. "No element" is T{}: null for
// pointers and references, zero for numbers. Random choices use engine::Random.
//
// Projected values are compared by the sign of their difference, so any non-zero
// difference orders. Which of several equal elements Lowest, Greatest and Most return,
// and their order after a sort, is not defined. NaN projections count as the greatest.
struct ListExt {
    // Access
    template <class T>
    static int32_t GetLastIndex(const std::vector<T>& list);
    template <class T>
    static T GetLast(const std::vector<T>& list);
    template <class T>
    static std::vector<T> GetCopiedList(const std::vector<T>& list);
    template <class T>
    static bool IsEmpty(const std::vector<T>& list);
    template <class T>
    static bool NotEmpty(const std::vector<T>& list);

    // Adding and removing
    template <class T>
    static void AddUnique(std::vector<T>& list, const std::type_identity_t<T>& item);
    template <class T>
    static void AddUnique(std::vector<T>& list, const std::vector<T>& add);
    template <class T>
    static void RemoveLast(std::vector<T>& list);  // nothing on an empty list
    template <class T>
    static void RemoveAll(std::vector<T>& list, const std::vector<T>& remove);
    // type_identity_t keeps obj and with out of template deduction, so T comes from the list alone
    // and arguments such as nullptr simply convert to it.
    template <class T>
    static void Exchange(std::vector<T>& list, const std::type_identity_t<T>& obj,
                         const std::type_identity_t<T>& with);
    template <class T>
    static std::vector<T> Trimmed(const std::vector<T>& list, int32_t to);
    template <class T>
    static void Trim(std::vector<T>& list, int32_t to);

    // Destroying scene objects (lists of pointers or Refs), then clearing the list
    template <class P>
    static void RemoveComponentsObjects(std::vector<P>& list, bool immediate = false);
    template <class P>
    static void RemoveObjects(std::vector<P>& list, bool immediate = false);

    // Random choices
    template <class T>
    static T RandomElement(const std::vector<T>& list);
    template <class T>
    static std::optional<int32_t> RandomIndex(const std::vector<T>& list);
    template <class T>
    static T ExtractRandomly(std::vector<T>& list);
    template <class T>
    static std::vector<T> Shuffled(const std::vector<T>& list);
    template <class T>
    static void Shuffle(std::vector<T>& list);

    // Projections and conditions
    template <class T, class Extract>
    static auto Form(const std::vector<T>& list, Extract&& extract);
    template <class T, class Match>
    static void Filter(std::vector<T>& list, Match&& match);
    template <class T, class Match>
    static std::vector<T> Filtered(const std::vector<T>& list, Match&& match);
    template <class T, class Match>
    static int32_t CountAll(const std::vector<T>& list, Match&& match);

    // Extremes; comp gives a negative, zero or positive integer
    template <class T, class Compare>
    static T Most(const std::vector<T>& list, Compare&& comp);
    // T is deduced from the list only, because a lambda passed as extract offers no T to deduce
    // and has to be converted to FloatExtract.
    template <class T>
    static T Lowest(const std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract);
    template <class T>
    static T Greatest(const std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract);

    // Sorting by projected value: LG lowest first, GL greatest first
    template <class T>
    static void SortLG(std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract);
    template <class T>
    static void SortGL(std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract);
    template <class T>
    static std::vector<T> SortedLG(const std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract);
    template <class T>
    static std::vector<T> SortedGL(const std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract);

private:
    static bool ProjectedLess(float a, float b);
    // Takes FloatExtract<T> directly: the public functions have already converted their argument,
    // so deduction from both parameters agrees.
    template <class T>
    static T PickByProjection(const std::vector<T>& list, const FloatExtract<T>& extract, bool greatest);
    template <class T>
    static void SortByProjection(std::vector<T>& list, const FloatExtract<T>& extract, bool greatest);
    template <class P>
    static auto* Raw(const P& p);
};

// ---- Access

template <class T>
int32_t ListExt::GetLastIndex(const std::vector<T>& list) {
    // An empty list gives -1. The cast comes before the subtraction, so the arithmetic is signed
    // and does not wrap around.
    return static_cast<int32_t>(list.size()) - 1;
}

// For numbers the T{} of an empty list looks the same as a stored zero, so callers that must tell
// them apart need IsEmpty first.
template <class T>
T ListExt::GetLast(const std::vector<T>& list) {
    return list.empty() ? T{} : list.back();
}

template <class T>
std::vector<T> ListExt::GetCopiedList(const std::vector<T>& list) {
    return list;
}

template <class T>
bool ListExt::IsEmpty(const std::vector<T>& list) {
    return list.empty();
}

template <class T>
bool ListExt::NotEmpty(const std::vector<T>& list) {
    return !list.empty();
}

// ---- Adding and removing

template <class T>
void ListExt::AddUnique(std::vector<T>& list, const std::type_identity_t<T>& item) {
    // A linear search with ==, so adding many items to a long list costs time proportional to the
    // product of both sizes.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void ListExt::AddUnique(std::vector<T>& list, const std::vector<T>& add) {
    if (&list == &add) return;  // every element is already there
    // Each call sees the items added before it, so repeats inside add enter once: [1, 2] with [2,
    // 3, 3] becomes [1, 2, 3]. Duplicates already in the list stay.
    for (const T& item : add) AddUnique(list, item);
}

template <class T>
void ListExt::RemoveLast(std::vector<T>& list) {
    if (!list.empty()) list.pop_back();
}

template <class T>
void ListExt::RemoveAll(std::vector<T>& list, const std::vector<T>& remove) {
    const std::vector<T> toRemove = remove;  // `remove` may be `list` itself
    // Each entry takes out at most one element, the first equal one: [1, 1, 2] with [1] leaves [1,
    // 2], and [1, 1] is needed to remove both. Entries that are not found are ignored.
    for (const T& item : toRemove) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
}

// Replaces only the first element equal to obj; later equal ones stay, and nothing happens if
// there is none.
template <class T>
void ListExt::Exchange(std::vector<T>& list, const std::type_identity_t<T>& obj, const std::type_identity_t<T>& with) {
    auto it = std::find(list.begin(), list.end(), obj);
    if (it != list.end()) *it = with;
}

template <class T>
std::vector<T> ListExt::Trimmed(const std::vector<T>& list, int32_t to) {
    // Non-positive values are handled before the cast, since a negative number would become a huge
    // size_t. A limit above the size is cut down to it: to = 5 on three elements gives 3.
    const size_t n = to <= 0 ? 0 : std::min(static_cast<size_t>(to), list.size());
    return std::vector<T>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
}

template <class T>
void ListExt::Trim(std::vector<T>& list, int32_t to) {
    // Same limits as Trimmed, but in place. Erasing the tail, unlike resize, does not require T to
    // be default constructible.
    if (to <= 0) {
        list.clear();
    } else if (static_cast<size_t>(to) < list.size()) {
        list.erase(list.begin() + to, list.end());
    }
}

// ---- Destroying scene objects

template <class P>
auto* ListExt::Raw(const P& p) {
    // The branch not taken is discarded at compile time, so get() is never instantiated for a
    // plain pointer.
    if constexpr (std::is_pointer_v<P>)
        return p;
    else
        return p.get();
}

template <class P>
void ListExt::RemoveComponentsObjects(std::vector<P>& list, bool immediate) {
    // Take handles first: an immediate destroy can free objects that later entries point into.
    std::vector<engine::Ref<engine::SceneObject>> objects;
    // Null entries are skipped. Each owner is read here, while no component has yet been destroyed
    // by this call.
    for (const P& p : list)
        if (auto* c = Raw(p)) objects.emplace_back(&static_cast<const engine::Component*>(c)->gameObject());
    for (const auto& o : objects) {
        // Tested right before use, because an earlier immediate destroy may have taken this object
        // too, for example when two listed components share one owner.
        if (!o) continue;
        if (immediate)
            engine::SceneObject::DestroyImmediate(o.get());
        else
            engine::SceneObject::Destroy(o.get());
    }
    list.clear();
}

// The entries are the scene objects themselves, but handles are still taken first: destroying one
// object immediately may also free another that the list points to.
template <class P>
void ListExt::RemoveObjects(std::vector<P>& list, bool immediate) {
    std::vector<engine::Ref<engine::SceneObject>> objects;
    for (const P& p : list)
        if (engine::SceneObject* o = Raw(p)) objects.emplace_back(o);
    for (const auto& o : objects) {
        if (!o) continue;
        if (immediate)
            engine::SceneObject::DestroyImmediate(o.get());
        else
            engine::SceneObject::Destroy(o.get());
    }
    list.clear();
}

// ---- Random choices

template <class T>
T ListExt::RandomElement(const std::vector<T>& list) {
    if (list.empty()) return T{};
    // The result indexes the list directly, so the upper bound given to Range has to be exclusive:
    // three elements must yield 0, 1 or 2.
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Zero is a valid index, so an empty list is reported as nullopt instead of a default number.
template <class T>
std::optional<int32_t> ListExt::RandomIndex(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return engine::Random::Range(0, static_cast<int>(list.size()));
}

template <class T>
T ListExt::ExtractRandomly(std::vector<T>& list) {
    if (list.empty()) return T{};
    const auto it = list.begin() + engine::Random::Range(0, static_cast<int>(list.size()));
    // The element is moved out before erase, which shifts the later ones down over its slot. The
    // remaining elements keep their order.
    T item = std::move(*it);
    list.erase(it);
    return item;
}

// Draws from a copy until it is empty, so each element appears exactly once and the source is
// untouched. One random number is requested per element, even for the last one. Erasing from the
// middle makes the cost grow with the square of the size.
template <class T>
std::vector<T> ListExt::Shuffled(const std::vector<T>& list) {
    std::vector<T> rest = list;
    std::vector<T> out;
    out.reserve(rest.size());
    while (!rest.empty()) out.push_back(ExtractRandomly(rest));
    return out;
}

template <class T>
void ListExt::Shuffle(std::vector<T>& list) {
    list = Shuffled(list);
}

// ---- Projections and conditions

template <class T, class Extract>
auto ListExt::Form(const std::vector<T>& list, Extract&& extract) {
    // decay_t drops references and const, so a projection that returns a const reference still
    // gives a list of independent values.
    std::vector<std::decay_t<std::invoke_result_t<Extract&, const T&>>> out;
    out.reserve(list.size());
    for (const T& item : list) out.push_back(extract(item));
    return out;
}

template <class T, class Match>
void ListExt::Filter(std::vector<T>& list, Match&& match) {
    // erase_if removes what its predicate accepts, hence the negation: elements that satisfy match
    // stay, in their order.
    std::erase_if(list, [&](const T& item) { return !match(item); });
}

template <class T, class Match>
std::vector<T> ListExt::Filtered(const std::vector<T>& list, Match&& match) {
    std::vector<T> out;
    for (const T& item : list)
        if (match(item)) out.push_back(item);
    return out;
}

template <class T, class Match>
int32_t ListExt::CountAll(const std::vector<T>& list, Match&& match) {
    return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [&](const T& item) { return match(item); }));
}

// ---- Extremes

// A scan gives the first element of the sorted order without sorting a copy.
template <class T, class Compare>
T ListExt::Most(const std::vector<T>& list, Compare&& comp) {
    if (list.empty()) return T{};
    size_t best = 0;
    for (size_t i = 1; i < list.size(); ++i)
        if (comp(list[i], list[best]) < 0) best = i;
    return list[best];
}

template <class T>
T ListExt::Lowest(const std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract) {
    return PickByProjection(list, extract, false);
}

template <class T>
T ListExt::Greatest(const std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract) {
    return PickByProjection(list, extract, true);
}

// A plain a < b would make NaN equivalent to every number, which breaks the strict weak ordering
// std::sort requires. Here (5, NaN) is true, (NaN, 5) is false and two NaNs are equivalent.
inline bool ListExt::ProjectedLess(float a, float b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

// The best key is kept beside its index, so extract runs once per element. For keys [2, NaN, 1]
// the lowest is the element with 1 and the greatest is the one with NaN.
template <class T>
T ListExt::PickByProjection(const std::vector<T>& list, const FloatExtract<T>& extract, bool greatest) {
    if (list.empty()) return T{};
    if (list.size() == 1) return list.front();  // the projection is not called
    size_t best = 0;
    float bestKey = extract(list[0]);
    for (size_t i = 1; i < list.size(); ++i) {
        const float key = extract(list[i]);
        // Swapping the arguments turns the same comparison into "greater than", so NaN keeps its
        // rank in both directions.
        if (greatest ? ProjectedLess(bestKey, key) : ProjectedLess(key, bestKey)) {
            best = i;
            bestKey = key;
        }
    }
    return list[best];
}

// ---- Sorting

template <class T>
void ListExt::SortByProjection(std::vector<T>& list, const FloatExtract<T>& extract, bool greatest) {
    std::vector<float> keys;
    keys.reserve(list.size());
    // All keys are computed once, before anything moves. The comparator therefore never calls
    // extract, and an exception from extract leaves the list as it was.
    for (const T& item : list) keys.push_back(extract(item));
    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Indices are sorted instead of elements, so keys and elements stay paired. Keys [3, 1, 2]
    // give the order [1, 2, 0] for lowest first and [0, 2, 1] for greatest first.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return greatest ? ProjectedLess(keys[b], keys[a]) : ProjectedLess(keys[a], keys[b]);
    });
    std::vector<T> sorted;
    sorted.reserve(list.size());
    // order holds each index exactly once, so no element is moved from twice.
    for (size_t i : order) sorted.push_back(std::move(list[i]));
    list = std::move(sorted);
}

template <class T>
void ListExt::SortLG(std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract) {
    SortByProjection(list, extract, false);
}

// Elements with a NaN projection come first here, and last in SortLG.
template <class T>
void ListExt::SortGL(std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract) {
    SortByProjection(list, extract, true);
}

template <class T>
std::vector<T> ListExt::SortedLG(const std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract) {
    std::vector<T> copy = list;
    SortLG(copy, extract);
    return copy;
}

template <class T>
std::vector<T> ListExt::SortedGL(const std::vector<T>& list, const FloatExtract<std::type_identity_t<T>>& extract) {
    std::vector<T> copy = list;
    SortGL(copy, extract);
    return copy;
}

} // namespace toolkit
