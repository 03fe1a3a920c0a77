/*
 * Small enumerations with fixed numeric values, shared by the toolkit.
 */
#pragma once
#include <cstdint>

namespace toolkit {

// The values double as indices into vectors and arrays of three, so they must stay 0, 1 and 2.
enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

enum class Plane3 : int32_t { XY = 0, XZ = 1, YZ = 2 };

enum class BoundsType : int32_t { Collider = 0, Renderer = 1, Mixed = 2 };

enum class Direction : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

enum class DirectionLR : int32_t { Left = 0, Right = 1 };

enum class DirectionUD : int32_t { Up = 0, Down = 1 };

} // namespace toolkit
