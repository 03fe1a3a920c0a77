#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

// Marks that stand over a point of the world: a UI group whose elements are anchored at
// one point of the screen (anchorMin = anchorMax) and shaped by their offsets around it.

// Where `world` is on the screen, as fractions of its width and height (0,0 bottom
// left); empty without a camera or behind it.
std::optional<engine::Vector2> ScreenFraction(const engine::Vector3& world);

// Anchors every UI element of `mark` and below it at `fraction` of the screen.
void AnchorMark(engine::SceneObject& mark, const engine::Vector2& fraction);

// Scales the offsets of every UI element of `mark` and below it, against the offsets it
// had when first scaled (kept in `base`, filled on the first call).
struct MarkShape {
    void Scale(engine::SceneObject& mark, float scale);

private:
    struct Element {
        engine::Vector2 min, max;
    };
    std::optional<std::vector<Element>> base_;
};

} // namespace game
