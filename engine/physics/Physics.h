#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query hits trigger colliders. Queries skip them unless told otherwise.
enum class QueryTriggerInteraction { Ignore = 0, Collide = 1 };

// Queries against the simulation. A collider counts when the layer of its object is in
// `mask`; the layer is read at the call, so a layer just set is honoured at once.
// Queries see colliders added since the last step, but bodies and colliders where the
// last step left them (or where they were added): transforms written since then
// reach the simulation at the next step.
//
// A cast that starts inside a collider: Raycast and SphereCast do not report it;
// SphereCastAll reports it with distance 0, the cast's origin as point and the
// reverse of the direction as normal. Hits of the All forms are ordered by distance.
// A zero direction or a negative distance or radius hits nothing.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Rays and lines: the first hit
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers, RaycastHit* hit = nullptr,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Linecast(const Vector3& from, const Vector3& to, LayerMask mask = kDefaultRaycastLayers,
                         RaycastHit* hit = nullptr, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Sphere sweeps; distance is how far the sphere's centre travelled
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit = nullptr,
                           float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // The colliders SphereCastAll would report, each once and in no order, without the
    // hit points and times of impact that make it costly.
    static std::vector<Collider*> SphereCastAllColliders(const Vector3& origin, float radius, const Vector3& direction,
                                                         float maxDistance = kInfinity,
                                                         LayerMask mask = kDefaultRaycastLayers,
                                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Overlaps: colliders touching or inside the sphere. CheckSphere says whether
    // OverlapSphere would find any, without looking further than the first; its default
    // mask, as Unity's, leaves out "Ignore Raycast".
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool CheckSphere(const Vector3& center, float radius, LayerMask mask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Settings
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
};

} // namespace engine
