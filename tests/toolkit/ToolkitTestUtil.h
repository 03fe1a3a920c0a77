/*
 * Shared helpers for the toolkit tests: tolerant comparisons of vectors and colours that print
 * both values on failure, and a way to list the field names a value type exposes to a visitor.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace toolkit_test {

// The tolerance bounds the length of the difference, not each component, and is inclusive. A NaN
// component makes the comparison false and so fails the check.
inline ::testing::AssertionResult Near(const engine::Vector2& a, const engine::Vector2& b, float eps = 1e-5f) {
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-5f) {
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Alpha weighs as much as the colour channels in the distance.
inline ::testing::AssertionResult Near(const engine::Color& a, const engine::Color& b, float eps = 1e-5f) {
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") is not ("
                                         << b.r << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

// Records the names a value type declares through Fields(visitor), in order.
struct FieldNameRecorder {
    std::vector<std::string> names;
    template <class T>
    void operator()(const char* name, T&) {
        names.emplace_back(name);
    }
};

// T must be default-constructible. Fields has to take the visitor by reference, since names
// collected in a copy would be lost here.
template <class T>
std::vector<std::string> FieldNames() {
    T value{};
    FieldNameRecorder recorder;
    value.Fields(recorder);
    return recorder.names;
}

} // namespace toolkit_test
