#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace engine {

namespace {

// Arc-length spans per segment. Also the coarse sampling of Project, so it must be fine
// enough that no dip of the distance hides between two samples.
constexpr int kSpansPerSegment = 16;
// Points closer than this to the previous one are the same point.
constexpr double kSamePoint = 1e-6;
// Below this the path has no length to travel.
constexpr double kNoLength = 1e-9;
// Local minima of the sampled distance that Project refines.
constexpr size_t kProjectCandidates = 8;

// Five-point Gauss-Legendre on [-1, 1]: exact for the speed of a straight cubic.
constexpr double kGaussX[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                               0.9061798459386640};
constexpr double kGaussW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                               0.2369268850561891, 0.2369268850561891};

bool IsFinite(const glm::dvec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

double Clamp01(double f) {
    if (!std::isfinite(f)) return f > 0.0 ? 1.0 : 0.0;  // NaN and -inf read as the start
    return std::clamp(f, 0.0, 1.0);
}

// Golden-section search for the smallest of `f` on [lo, hi]: a span is short enough for
// the distance to be unimodal. Gives the place and the value there.
template <class F>
std::pair<double, double> GoldenMin(F&& f, double lo, double hi) {
    const double g = 0.6180339887498949;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = f(x1), f2 = f(x2);
    for (int it = 0; it < 60 && hi - lo > 1e-13; ++it) {
        if (f1 < f2) {
            hi = x2; x2 = x1; f2 = f1;
            x1 = hi - g * (hi - lo); f1 = f(x1);
        } else {
            lo = x1; x1 = x2; f1 = f2;
            x2 = lo + g * (hi - lo); f2 = f(x2);
        }
    }
    return {f1 < f2 ? x1 : x2, std::min(f1, f2)};
}

} // namespace

void Spline::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    Rebuild();
}

void Spline::SetClosed(bool closed) {
    closed_ = closed;
    Rebuild();
}

double Spline::Length(double from, double to) const {
    return std::fabs(Clamp01(to) - Clamp01(from)) * length_;
}

Vector3 Spline::Evaluate(double fraction) const {
    return Vector3(PositionAt(Normalize(fraction)));
}

Vector3 Spline::Tangent(double fraction) const {
    if (spans_.empty()) return Vectors::Forward;
    const double f = Normalize(fraction);
    const Location at = Locate(f * length_);
    glm::dvec3 dir = Velocity(spans_[at.span].segment, at.u);
    double len = glm::length(dir);
    if (len < 1e-12) {
        // A stationary point of the parameter; the chord around it still has a direction.
        const double h = 1e-6;
        dir = PositionAt(Normalize(f + h)) - PositionAt(Normalize(f - h));
        len = glm::length(dir);
    }
    if (len < 1e-12) return Vectors::Forward;
    return Vector3(dir / len);
}

double Spline::ProjectExhaustive(const Vector3& point, double from, double to) const {
    from = Clamp01(from);
    to = Clamp01(to);
    if (from > to) std::swap(from, to);
    const glm::dvec3 q(point);
    if (spans_.empty() || from == to || !IsFinite(q)) return from;

    // Coarse pass: the range's ends and every span boundary between them.
    struct Node {
        int    span;
        double u;
        double d2;
    };
    auto dist2 = [&](int span, double u) {
        const glm::dvec3 d = Position(spans_[span].segment, u) - q;
        return glm::dot(d, d);
    };
    const Location a = Locate(from * length_);
    const Location b = Locate(to * length_);
    std::vector<Node> nodes;
    nodes.reserve(size_t(b.span - a.span) + 2);
    nodes.push_back({a.span, a.u, dist2(a.span, a.u)});
    for (int j = a.span + 1; j <= b.span; ++j)
        nodes.push_back({j, spans_[j].u0, dist2(j, spans_[j].u0)});
    nodes.push_back({b.span, b.u, dist2(b.span, b.u)});

    // Piece i runs from node i to node i + 1, always within one span.
    auto pieceEnd = [&](size_t i) {
        return nodes[i + 1].span == nodes[i].span ? nodes[i + 1].u : spans_[nodes[i].span].u1;
    };

    // Every discrete local minimum may hold the global one (an S-bend offers several);
    // refine the most promising few.
    std::vector<size_t> minima;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const bool belowPrev = i == 0 || nodes[i].d2 <= nodes[i - 1].d2;
        const bool belowNext = i + 1 == nodes.size() || nodes[i].d2 <= nodes[i + 1].d2;
        if (belowPrev && belowNext) minima.push_back(i);
    }
    std::stable_sort(minima.begin(), minima.end(),
                     [&](size_t l, size_t r) { return nodes[l].d2 < nodes[r].d2; });
    if (minima.size() > kProjectCandidates) minima.resize(kProjectCandidates);

    size_t bestNode = minima.front();
    double bestD2 = nodes[bestNode].d2;
    int bestSpan = -1;  // -1: the best is the node itself
    double bestU = 0.0;
    auto refine = [&](size_t piece) {
        const int span = nodes[piece].span;
        double lo = nodes[piece].u, hi = pieceEnd(piece);
        const auto [u, d2] = GoldenMin([&](double x) { return dist2(span, x); }, lo, hi);
        if (d2 < bestD2) {
            bestD2 = d2;
            bestSpan = span;
            bestU = u;
        }
    };
    for (size_t m : minima) {
        if (nodes[m].d2 < bestD2) {
            bestD2 = nodes[m].d2;
            bestNode = m;
            bestSpan = -1;
        }
        if (m > 0) refine(m - 1);
        if (m + 1 < nodes.size()) refine(m);
    }

    if (bestSpan < 0) {
        // Keep the range's ends exact rather than round-tripping them through the table.
        if (bestNode == 0) return from;
        if (bestNode + 1 == nodes.size()) return to;
        bestSpan = nodes[bestNode].span;
        bestU = nodes[bestNode].u;
    }
    return std::clamp(ArcLength({bestSpan, bestU}) / length_, from, to);
}

double Spline::Project(const Vector3& point, double from, double to) const {
    // The same bits ask the same question (-0 and +0 may not: both are searched).
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (const auto& last = lastProjection_;
        last && same(last->point, point) && same(last->from, from) && same(last->to, to))
        return last->result;
    const double result = Search(point, from, to);
    lastProjection_ = Projection{point, from, to, result};
    return result;
}

double Spline::Search(const Vector3& point, double from, double to) const {
    from = Clamp01(from);
    to = Clamp01(to);
    if (from > to) std::swap(from, to);
    const glm::dvec3 q(point);
    if (spans_.empty() || from == to || !IsFinite(q)) return from;

    // The nodes, pieces and steps of ProjectExhaustive, computed only where the bounds say
    // they could matter: node 0 at `from`, then every span boundary inside the range, then
    // `to`; piece i joins node i to node i + 1 inside span `first + i`.
    const Location a = Locate(from * length_);
    const Location b = Locate(to * length_);
    const int first = a.span;
    const int pieces = b.span - a.span;  // index of the last piece
    const int last = pieces + 1;         // index of the last node
    auto nodeU = [&](int i) { return i == 0 ? a.u : i == last ? b.u : spans_[first + i].u0; };
    auto dist2 = [&](int span, double u) {
        const glm::dvec3 d = Position(spans_[span].segment, u) - q;
        return glm::dot(d, d);
    };
    auto nodeD2 = [&](int i) { return dist2(first + std::min(i, pieces), nodeU(i)); };
    auto isMinimum = [&](int i, double d) {
        return (i == 0 || d <= nodeD2(i - 1)) && (i == last || d <= nodeD2(i + 1));
    };
    const int firstSegment = spans_[first].segment, lastSegment = spans_[b.span].segment;
    auto segmentLower = [&](int g) { return LowerDistance2(segmentBounds_[g], q); };
    // The nodes lying in segment g, as a range of node indices.
    auto nodesOf = [&](int g, int& lo, int& hi) {
        const int s0 = std::max(g * kSpansPerSegment, first);
        const int s1 = std::min(g * kSpansPerSegment + kSpansPerSegment - 1, b.span);
        lo = s0 == first ? 0 : s0 - first;
        hi = s1 == b.span ? last : s1 - first;
    };

    // The nearest node (the first of equals) is the exhaustive search's first candidate.
    // The segment whose bound is nearest gives a good guess; then only segments whose
    // bound could match it are read.
    int bestNode = 0;
    double bestD2 = std::numeric_limits<double>::infinity();
    auto scan = [&](int g) {
        int lo, hi;
        nodesOf(g, lo, hi);
        for (int i = lo; i <= hi; ++i) {
            const double d = nodeD2(i);
            if (d < bestD2 || (d == bestD2 && i < bestNode)) {
                bestD2 = d;
                bestNode = i;
            }
        }
    };
    int guess = firstSegment;
    double guessLower = std::numeric_limits<double>::infinity();
    for (int g = firstSegment; g <= lastSegment; ++g) {
        const double lower = segmentLower(g);
        if (lower < guessLower) {
            guessLower = lower;
            guess = g;
        }
    }
    scan(guess);
    for (int g = firstSegment; g <= lastSegment; ++g)
        if (g != guess && segmentLower(g) <= bestD2) scan(g);
    const int nearestNode = bestNode;
    const double nearest = bestD2;

    // A refined piece changes the answer only by coming nearer than the nearest node, so
    // a piece whose bound is no nearer is never refined. Of the discrete local minima, the
    // ones to visit are those next to such a piece and among the nearest few.
    auto pieceMayWin = [&](int i, double best) {
        const int span = first + i;
        return segmentLower(spans_[span].segment) < best && LowerDistance2(spanBounds_[span], q) < best;
    };
    auto amongNearest = [&](int m, double d) {
        if (m == nearestNode) return true;
        size_t ahead = 0;
        for (int g = firstSegment; g <= lastSegment; ++g) {
            if (segmentLower(g) > d) continue;
            int lo, hi;
            nodesOf(g, lo, hi);
            for (int j = lo; j <= hi; ++j) {
                if (j == m) continue;
                const double dj = nodeD2(j);
                if ((dj < d || (dj == d && j < m)) && isMinimum(j, dj) && ++ahead >= kProjectCandidates)
                    return false;
            }
        }
        return true;
    };
    struct Candidate {
        double d2;
        int    node;
    };
    std::vector<Candidate> minima;
    int lastTried = -1;
    for (int g = firstSegment; g <= lastSegment; ++g) {
        if (!(segmentLower(g) < nearest)) continue;
        int lo, hi;
        nodesOf(g, lo, hi);
        for (int i = lo; i <= std::min(hi, pieces); ++i) {
            if (!pieceMayWin(i, nearest)) continue;
            for (int m : {i, i + 1}) {
                if (m <= lastTried) continue;
                lastTried = m;
                const double d = nodeD2(m);
                if (isMinimum(m, d) && amongNearest(m, d)) minima.push_back({d, m});
            }
        }
    }
    // The exhaustive search's order: nearest first, equals in path order.
    std::sort(minima.begin(), minima.end(), [](const Candidate& l, const Candidate& r) {
        return l.d2 != r.d2 ? l.d2 < r.d2 : l.node < r.node;
    });

    int bestSpan = -1;  // -1: the best is the node itself
    double bestU = 0.0;
    auto refine = [&](int piece) {
        const int span = first + piece;
        double lo = nodeU(piece), hi = piece == pieces ? b.u : spans_[span].u1;
        const auto [u, d2] = GoldenMin([&](double x) { return dist2(span, x); }, lo, hi);
        if (d2 < bestD2) {
            bestD2 = d2;
            bestSpan = span;
            bestU = u;
        }
    };
    for (const Candidate& m : minima) {
        if (m.d2 < bestD2) {
            bestD2 = m.d2;
            bestNode = m.node;
            bestSpan = -1;
        }
        // Against the best so far: a refinement that cannot come nearer changes nothing.
        if (m.node > 0 && pieceMayWin(m.node - 1, bestD2)) refine(m.node - 1);
        if (m.node < last && pieceMayWin(m.node, bestD2)) refine(m.node);
    }

    if (bestSpan < 0) {
        // Keep the range's ends exact rather than round-tripping them through the table.
        if (bestNode == 0) return from;
        if (bestNode == last) return to;
        bestSpan = first + bestNode;
        bestU = nodeU(bestNode);
    }
    return std::clamp(ArcLength({bestSpan, bestU}) / length_, from, to);
}

double Spline::Move(double fraction, float distance) const {
    const double f = Normalize(fraction);
    if (length_ < kNoLength || !std::isfinite(distance)) return f;
    return Normalize(f + double(distance) / length_);
}

std::vector<std::string> Spline::Faults() const {
    std::vector<std::string> faults;
    for (size_t i = 0; i < points_.size(); ++i)
        if (!IsFinite(glm::dvec3(points_[i])))
            faults.push_back(fmt::format("points[{}] is not a finite position", i));
    if (curvePoints_.size() < 2)
        faults.push_back(fmt::format("points: a path needs at least 2 distinct points, has {}",
                                     curvePoints_.size()));
    else if (closed_ && !curveClosed_)
        faults.push_back("closed: a closed path needs at least 3 distinct points; drawn open");
    for (size_t g = 0; g < triggerGroups.size(); ++g) {
        const auto& group = triggerGroups[g];
        for (size_t t = 0; t < group.triggers.size(); ++t) {
            const auto& trigger = group.triggers[t];
            if (!(trigger.position >= 0.0 && trigger.position <= 1.0))
                faults.push_back(fmt::format(
                    "triggerGroups[{}] \"{}\" triggers[{}] \"{}\": position {} is outside 0..1, "
                    "never raised",
                    g, group.name, t, trigger.name, trigger.position));
        }
    }
    return faults;
}

void Spline::Rebuild() {
    lastProjection_.reset();
    curvePoints_.clear();
    segments_.clear();
    spans_.clear();
    segmentBounds_.clear();
    spanBounds_.clear();
    length_ = 0.0;

    for (const Vector3& p : points_) {
        const glm::dvec3 d(p);
        if (!IsFinite(d)) continue;
        if (!curvePoints_.empty() && glm::distance(d, curvePoints_.back()) < kSamePoint) continue;
        curvePoints_.push_back(d);
    }
    // A closed path authored with its first point repeated at the end.
    if (closed_ && curvePoints_.size() >= 2 &&
        glm::distance(curvePoints_.front(), curvePoints_.back()) < kSamePoint)
        curvePoints_.pop_back();
    const int n = int(curvePoints_.size());
    curveClosed_ = closed_ && n >= 3;
    if (n < 2) return;

    const auto& c = curvePoints_;
    const int segmentCount = curveClosed_ ? n : n - 1;
    segments_.reserve(size_t(segmentCount));
    for (int i = 0; i < segmentCount; ++i) {
        const glm::dvec3 p1 = c[i];
        const glm::dvec3 p2 = c[(i + 1) % n];
        glm::dvec3 p0, p3;
        if (curveClosed_) {
            p0 = c[(i - 1 + n) % n];
            p3 = c[(i + 2) % n];
        } else {
            p0 = i > 0 ? c[i - 1] : 2.0 * c[0] - c[1];
            p3 = i + 2 < n ? c[i + 2] : 2.0 * c[n - 1] - c[n - 2];
        }
        // Centripetal knots: the square root of the chord lengths. No two neighbours
        // coincide, so every knot interval is positive.
        const double t01 = std::sqrt(glm::distance(p0, p1));
        const double t12 = std::sqrt(glm::distance(p1, p2));
        const double t23 = std::sqrt(glm::distance(p2, p3));
        const glm::dvec3 m1 = t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12);
        const glm::dvec3 m2 = t12 * ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23);
        // Hermite form in powers of u.
        segments_.push_back({p1, m1, -3.0 * p1 + 3.0 * p2 - 2.0 * m1 - m2, 2.0 * p1 - 2.0 * p2 + m1 + m2});
    }

    spans_.reserve(size_t(segmentCount) * kSpansPerSegment);
    double s = 0.0;
    for (int i = 0; i < segmentCount; ++i) {
        for (int j = 0; j < kSpansPerSegment; ++j) {
            const double u0 = double(j) / kSpansPerSegment;
            const double u1 = double(j + 1) / kSpansPerSegment;
            const double s1 = s + ArcLength(i, u0, u1);
            spans_.push_back({i, u0, u1, s, s1});
            s = s1;
        }
    }
    length_ = s;

    segmentBounds_.reserve(segments_.size());
    for (int i = 0; i < segmentCount; ++i) segmentBounds_.push_back(BoundOf(i, 0.0, 1.0));
    spanBounds_.reserve(spans_.size());
    for (const Span& span : spans_) spanBounds_.push_back(BoundOf(span.segment, span.u0, span.u1));
}

Spline::Bound Spline::BoundOf(int segment, double u0, double u1) const {
    // The stretch as a cubic in t = (u - u0) / h, then its Bezier points, whose hull holds it.
    const Segment& s = segments_[segment];
    const double h = u1 - u0;
    const glm::dvec3 a = Position(segment, u0);
    const glm::dvec3 b = Velocity(segment, u0) * h;
    const glm::dvec3 c = (s.c + 3.0 * u0 * s.d) * (h * h);
    const glm::dvec3 d = s.d * (h * h * h);
    const glm::dvec3 p[4] = {a, a + b / 3.0, a + (2.0 * b + c) / 3.0, a + b + c + d};
    glm::dvec3 lo = p[0], hi = p[0];
    for (const glm::dvec3& x : p) {
        lo = glm::min(lo, x);
        hi = glm::max(hi, x);
    }
    const glm::dvec3 center = 0.5 * (lo + hi);
    double radius = 0.0, scale = 1.0;
    for (const glm::dvec3& x : p) {
        radius = std::max(radius, glm::length(x - center));
        scale = std::max({scale, std::fabs(x.x), std::fabs(x.y), std::fabs(x.z)});
    }
    // Far wider than the rounding of these points and of evaluating the curve.
    return {center, radius + 1e-9 * scale};
}

double Spline::LowerDistance2(const Bound& b, const glm::dvec3& q) {
    const double gap = glm::length(q - b.center) - b.radius;
    return gap > 0.0 ? gap * gap : 0.0;
}

double Spline::Normalize(double fraction) const {
    if (curveClosed_ && std::isfinite(fraction) && (fraction < 0.0 || fraction > 1.0))
        return fraction - std::floor(fraction);
    return Clamp01(fraction);
}

Spline::Location Spline::Locate(double arcLength) const {
    const auto it = std::upper_bound(spans_.begin(), spans_.end(), arcLength,
                                     [](double s, const Span& span) { return s < span.s1; });
    const int index = it == spans_.end() ? int(spans_.size()) - 1 : int(it - spans_.begin());
    const Span& span = spans_[index];
    const double target = std::clamp(arcLength, span.s0, span.s1) - span.s0;
    const double width = span.s1 - span.s0;
    if (width <= 0.0) return {index, span.u0};

    // Safeguarded Newton on the arc length within the span, bisecting when a step leaves
    // the bracket.
    double lo = span.u0, hi = span.u1;
    double u = span.u0 + (span.u1 - span.u0) * (target / width);
    for (int it2 = 0; it2 < 30; ++it2) {
        const double err = ArcLength(span.segment, span.u0, u) - target;
        if (std::fabs(err) <= 1e-13 * (1.0 + length_)) break;
        if (err > 0.0) hi = u; else lo = u;
        const double speed = glm::length(Velocity(span.segment, u));
        double next = speed > 0.0 ? u - err / speed : lo - 1.0;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        u = next;
    }
    return {index, u};
}

double Spline::ArcLength(const Location& at) const {
    const Span& span = spans_[at.span];
    return span.s0 + ArcLength(span.segment, span.u0, at.u);
}

double Spline::ArcLength(int segment, double u0, double u1) const {
    const double half = 0.5 * (u1 - u0), mid = 0.5 * (u0 + u1);
    double sum = 0.0;
    for (int k = 0; k < 5; ++k)
        sum += kGaussW[k] * glm::length(Velocity(segment, mid + half * kGaussX[k]));
    return sum * half;
}

glm::dvec3 Spline::Position(int segment, double u) const {
    const Segment& s = segments_[segment];
    return s.a + u * (s.b + u * (s.c + u * s.d));
}

glm::dvec3 Spline::Velocity(int segment, double u) const {
    const Segment& s = segments_[segment];
    return s.b + u * (2.0 * s.c + u * 3.0 * s.d);
}

glm::dvec3 Spline::PositionAt(double fraction) const {
    if (spans_.empty()) return curvePoints_.empty() ? glm::dvec3(0.0) : curvePoints_.front();
    const Location at = Locate(fraction * length_);
    return Position(spans_[at.span].segment, at.u);
}

} // namespace engine
