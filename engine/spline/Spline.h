#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/SplineTriggerGroup.h"

namespace engine {

// A smooth path through control points: a centripetal Catmull-Rom curve that passes
// through every point (end tangents by mirroring the neighbouring point), measured by arc
// length. A "fraction" is a share of the whole length, so 0.5 is halfway along the path
// however the points are spaced.
//
// Points that are not finite, and points that repeat the one before, are left out of the
// curve (Faults() names the non-finite ones). A closed path needs three distinct points;
// with fewer it is drawn open. With no points every query answers the origin and fraction
// 0; with one point the path is that point and has length 0.
class Spline {
public:
    // --- shape: every change rebuilds the curve and its arc-length table
    void                        SetPoints(std::vector<Vector3> points);
    const std::vector<Vector3>& Points() const { return points_; }
    void                        SetClosed(bool closed);
    bool                        Closed() const { return closed_; }

    // --- measuring
    // Whole length in world units.
    double Length() const { return length_; }
    // Length between two fractions (each clamped to 0..1), whichever comes first.
    double Length(double from, double to) const;

    // --- sampling by fraction
    // Fractions outside 0..1 are clamped, or wrapped on a closed path.
    Vector3 Evaluate(double fraction) const;
    // Unit direction of travel; +z when the path has no direction there (a single point).
    Vector3 Tangent(double fraction) const;
    // Fraction of the point of the path nearest to `point`, searched between the fractions
    // `from` and `to` (clamped to 0..1, taken in increasing order). Finds the global nearest,
    // not just a local one, also where the path doubles back on itself.
    // Bounds round each piece of the curve let it skip the pieces that cannot hold the
    // answer, so it costs little however long the path; the answer is to the bit the one
    // ProjectExhaustive gives.
    double Project(const Vector3& point, double from = 0.0, double to = 1.0) const;
    // The same search visiting every piece of the range: what Project must equal.
    double ProjectExhaustive(const Vector3& point, double from = 0.0, double to = 1.0) const;
    // Fraction reached after travelling `distance` world units from `fraction` (backwards
    // when negative). Stops at the ends of an open path; wraps round a closed one.
    double Move(double fraction, float distance) const;

    // --- data
    // Data fields for the scene loader, declared as v(name, field). A visit may have
    // written the points, so the curve is rebuilt afterwards.
    template <class V>
    void Fields(V& v) {
        v("points", points_);
        v("closed", closed_);
        v("triggerGroups", triggerGroups);
        Rebuild();
    }
    // What is wrong with the data, one line per fault naming the field; empty when sound.
    std::vector<std::string> Faults() const;

    std::vector<SplineTriggerGroup> triggerGroups;

private:
    // One curve piece between two control points: p(u) = a + b u + c u^2 + d u^3, u in 0..1.
    struct Segment {
        glm::dvec3 a, b, c, d;
    };
    // A stretch of one segment over which arc length is tabulated.
    struct Span {
        int    segment;
        double u0, u1;  // parameter range on the segment
        double s0, s1;  // arc length at u0 and u1, from the start of the path
    };
    // A place on the curve: a span and a parameter within it.
    struct Location {
        int    span;
        double u;
    };

    // A sphere holding a stretch of the curve (the hull of its Bezier points, widened
    // for rounding): no point of that stretch is nearer to anything than its bound says.
    struct Bound {
        glm::dvec3 center;
        double     radius;
    };

    std::vector<Vector3>    points_;
    bool                    closed_ = false;
    std::vector<glm::dvec3> curvePoints_;  // the points the curve is drawn through
    bool                    curveClosed_ = false;
    std::vector<Segment>    segments_;
    std::vector<Span>       spans_;
    std::vector<Bound>      segmentBounds_;  // per segment
    std::vector<Bound>      spanBounds_;     // per span
    double                  length_ = 0.0;
    // The last projection: a follower that stands still asks the same again each frame.
    // Cleared by every rebuild.
    struct Projection {
        Vector3 point;
        double  from, to, result;
    };
    mutable std::optional<Projection> lastProjection_;

    double     Search(const Vector3& point, double from, double to) const;
    void       Rebuild();
    double     Normalize(double fraction) const;
    Location   Locate(double arcLength) const;
    double     ArcLength(const Location& at) const;
    double     ArcLength(int segment, double u0, double u1) const;
    glm::dvec3 Position(int segment, double u) const;
    glm::dvec3 Velocity(int segment, double u) const;
    glm::dvec3 PositionAt(double fraction) const;
    Bound      BoundOf(int segment, double u0, double u1) const;
    static double LowerDistance2(const Bound& b, const glm::dvec3& q);
};

} // namespace engine
