#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/spline/Spline.h"

using engine::Spline;
using engine::Vector3;

namespace {

Spline Make(std::vector<Vector3> points, bool closed = false) {
    Spline s;
    s.SetClosed(closed);
    s.SetPoints(std::move(points));
    return s;
}

// A zigzag whose legs run side by side 3 units apart: a point between two legs has a
// near-equal local minimum on each, and a search that refines only around one coarse
// sample or one starting guess picks the wrong leg.
std::vector<Vector3> SCurve() {
    return {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}, {0, 0, 6}, {10, 0, 6}};
}

// Reference nearest point by brute force over dense samples of a range of fractions.
struct DenseSamples {
    DenseSamples(const Spline& s, double from = 0.0, double to = 1.0) {
        const int n = 8000;
        for (int i = 0; i <= n; ++i) points.push_back(s.Evaluate(from + (to - from) * i / n));
    }
    float Nearest(const Vector3& p) const {
        float best = std::numeric_limits<float>::max();
        for (const Vector3& q : points) best = std::min(best, glm::distance(p, q));
        return best;
    }
    std::vector<Vector3> points;
};

float DistanceAt(const Spline& s, double f, const Vector3& p) { return glm::distance(s.Evaluate(f), p); }

} // namespace

TEST(Spline, StraightPolylineLengthIsItsLength) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        double length;
    };
    const Case cases[] = {
        {"two points", {{0, 0, 0}, {4, 0, 0}}, 4.0},
        {"uneven spacing", {{0, 0, 0}, {0.5f, 0, 0}, {4, 0, 0}}, 4.0},
        // Uniform Catmull-Rom overshoots the short middle piece and doubles back here.
        {"short piece between long ones", {{0, 0, 0}, {1, 0, 0}, {1.1f, 0, 0}, {2.1f, 0, 0}}, 2.1},
        {"diagonal in 3D", {{0, 0, 0}, {1, 2, 2}, {3, 6, 6}}, 9.0},
    };
    for (const auto& c : cases) {
        const Spline s = Make(c.points);
        EXPECT_NEAR(s.Length(), c.length, 1e-5) << c.what;
        EXPECT_NEAR(s.Length(0.25, 0.75), c.length * 0.5, 1e-5) << c.what;
        EXPECT_NEAR(s.Length(0.75, 0.25), c.length * 0.5, 1e-5) << c.what;
        EXPECT_NEAR(s.Length(-1.0, 2.0), c.length, 1e-5) << c.what;
    }
}

TEST(Spline, FractionsAreSharesOfArcLength) {
    // The control points are unevenly spaced, so the curve parameter is not arc length.
    const Spline line = Make({{0, 0, 0}, {0.5f, 0, 0}, {4, 0, 0}});
    for (double f : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0}) {
        const Vector3 p = line.Evaluate(f);
        EXPECT_NEAR(p.x, 4.0 * f, 1e-5) << f;
        EXPECT_NEAR(p.y, 0.0, 1e-6) << f;
    }

    // On a curve, equal steps of fraction cover equal distances.
    const Spline curve = Make({{0, 0, 0}, {3, 0, 1}, {4, 2, 5}, {0, 1, 9}, {-2, 0, 10}});
    const int n = 2000;
    const double step = curve.Length() / n;
    double walked = 0.0;
    for (int i = 0; i < n; ++i) {
        const double chord = glm::distance(curve.Evaluate(double(i) / n), curve.Evaluate(double(i + 1) / n));
        EXPECT_NEAR(chord, step, step * 1e-3) << i;
        walked += chord;
    }
    EXPECT_NEAR(walked, curve.Length(), curve.Length() * 1e-5);
}

TEST(Spline, PassesThroughEveryControlPoint) {
    for (bool closed : {false, true}) {
        const std::vector<Vector3> pts{{0, 0, 0}, {4, 1, 0}, {5, 0, 4}, {1, 2, 6}, {-3, 0, 3}};
        const Spline s = Make(pts, closed);
        for (size_t i = 0; i < pts.size(); ++i) {
            const double f = s.Project(pts[i]);
            EXPECT_LT(DistanceAt(s, f, pts[i]), 1e-4f) << "closed " << closed << " point " << i;
        }
        EXPECT_LT(glm::distance(s.Evaluate(0.0), pts.front()), 1e-5f);
        EXPECT_LT(glm::distance(s.Evaluate(1.0), closed ? pts.front() : pts.back()), 1e-4f);
    }
}

TEST(Spline, ClosedPathJoinsSmoothlyAndCountsTheClosingPiece) {
    const std::vector<Vector3> square{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    const Spline open = Make(square);
    const Spline closed = Make(square, true);
    EXPECT_GT(closed.Length(), open.Length() + 3.9);
    // A closing point that repeats the first adds nothing.
    std::vector<Vector3> repeated = square;
    repeated.push_back(square.front());
    EXPECT_NEAR(Make(repeated, true).Length(), closed.Length(), 1e-9);

    const Vector3 before = closed.Tangent(1.0 - 1e-7), after = closed.Tangent(1e-7);
    EXPECT_GT(glm::dot(before, after), 0.9999f);
    // Fractions wrap round a closed path.
    EXPECT_LT(glm::distance(closed.Evaluate(1.25), closed.Evaluate(0.25)), 1e-5f);
    EXPECT_LT(glm::distance(closed.Evaluate(-0.25), closed.Evaluate(0.75)), 1e-5f);
}

TEST(Spline, TangentIsTheUnitDirectionOfTravel) {
    const Spline s = Make({{0, 0, 0}, {3, 0, 1}, {4, 2, 5}, {0, 1, 9}});
    for (double f : {0.0, 0.13, 0.5, 0.77, 1.0}) {
        const Vector3 t = s.Tangent(f);
        EXPECT_NEAR(glm::length(t), 1.0f, 1e-5f) << f;
        const double h = 1e-4;
        const double a = std::max(0.0, f - h), b = std::min(1.0, f + h);
        const Vector3 chord = glm::normalize(s.Evaluate(b) - s.Evaluate(a));
        EXPECT_GT(glm::dot(t, chord), 0.9999f) << f;
    }
    EXPECT_NEAR(Make({{0, 0, 0}, {0, 0, -2}}).Tangent(0.5).z, -1.0f, 1e-6f);
}

TEST(Spline, ProjectFindsTheGlobalNearestOnAnSCurve) {
    const Spline s = Make(SCurve());
    const DenseSamples dense(s);
    for (float x = -2.f; x <= 12.f; x += 0.7f) {
        for (float z = -2.f; z <= 8.f; z += 0.25f) {
            for (float y : {0.f, 1.5f}) {
                const Vector3 p{x, y, z};
                const double f = s.Project(p);
                // Compare distances, not fractions: two places may be equally near.
                EXPECT_LE(DistanceAt(s, f, p), dense.Nearest(p) + 1e-4f)
                    << "point " << x << "," << y << "," << z << " gave " << f;
            }
        }
    }
}

TEST(Spline, ProjectReturnsTheFractionOfAPointOnThePath) {
    const Spline s = Make(SCurve());
    for (double f : {0.0, 0.05, 0.3, 0.5, 0.61, 0.95, 1.0})
        EXPECT_NEAR(s.Project(s.Evaluate(f)), f, 1e-6) << f;
}

TEST(Spline, ProjectStaysWithinTheRangeAndClampsAtTheEnds) {
    const Spline line = Make({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(line.Project({-5, 2, 0}), 0.0);
    EXPECT_EQ(line.Project({15, -1, 3}), 1.0);
    EXPECT_EQ(line.Project({1, 0, 0}, 0.3, 0.6), 0.3);
    EXPECT_EQ(line.Project({9, 0, 0}, 0.6, 0.3), 0.6);
    EXPECT_NEAR(line.Project({4.5f, 3, 0}, 0.3, 0.6), 0.45, 1e-7);

    // Restricted to the last leg of the S, the nearest there, not the nearer first leg.
    const Spline s = Make(SCurve());
    const Vector3 p{5, 0, 0.5f};
    const double from = 0.8;
    const double f = s.Project(p, from, 1.0);
    EXPECT_GE(f, from);
    EXPECT_LE(DistanceAt(s, f, p), DenseSamples(s, from, 1.0).Nearest(p) + 1e-4f);
    EXPECT_LT(s.Project(p), 0.3);
}

namespace {

// The points of every path in a shipped level file.
std::vector<std::vector<Vector3>> ShippedPaths(const std::string& level) {
    std::ifstream in(std::string(SKYBEAM_ASSETS_DIR) + "/scenes/" + level + ".json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<std::vector<Vector3>> paths;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object() && j.contains("points") && j.contains("type")) {
            std::vector<Vector3> pts;
            for (const auto& p : j["points"]) pts.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            paths.push_back(std::move(pts));
        }
        if (j.is_structured())
            for (const auto& v : j) walk(v);
    };
    walk(doc);
    return paths;
}

} // namespace

// Project skips what its bounds rule out; it must still give, to the bit, what the search
// over every piece gives: a player's speed is computed from it each frame, and replays and
// seeded runs rely on the same numbers.
TEST(Spline, ProjectGivesExactlyWhatTheExhaustiveSearchGives) {
    struct Case {
        std::string what;
        Spline s;
    };
    std::vector<Case> cases;
    cases.push_back({"S-curve", Make(SCurve())});
    cases.push_back({"closed square", Make({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true)});
    // Back over itself: equally near places on two legs.
    cases.push_back({"doubling back", Make({{0, 0, 0}, {10, 0, 0}, {0, 0, 0.001f}, {10, 0, 0.002f}})});
    cases.push_back({"short piece between long ones", Make({{0, 0, 0}, {1, 0, 0}, {1.1f, 0, 0}, {2.1f, 0, 0}})});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    std::vector<Vector3> wiggle;
    for (int i = 0; i < 60; ++i) wiggle.push_back({i * 3.f + 2.f * unit(rng), 4.f * unit(rng), 6.f * unit(rng)});
    cases.push_back({"random wiggle", Make(wiggle)});
    // Points thrown into a small box: loops, cusps and long bulging pieces whose bounds
    // hold points nearer to other pieces.
    for (int k = 0; k < 20; ++k) {
        std::vector<Vector3> tangle;
        for (int i = 0; i < 6; ++i) tangle.push_back(5.f * Vector3(unit(rng), unit(rng), unit(rng)));
        cases.push_back({"tangle " + std::to_string(k), Make(tangle, k % 2 == 1)});
    }
    for (int level = 1; level <= 8; ++level) {
        const std::string name = "Level_" + std::to_string(level);
        const auto paths = ShippedPaths(name);
        ASSERT_FALSE(paths.empty()) << name;
        for (const auto& pts : paths) cases.push_back({name, Make(pts)});
    }

    for (const Case& c : cases) {
        const Spline& s = c.s;
        // Points near the path (as a follower's are), off it, far away; whole path and ranges.
        for (int i = 0; i < 400; ++i) {
            const double f = (i + 0.5) / 400.0;
            const float off = i % 4 == 0 ? 0.f : i % 4 == 1 ? 0.3f : i % 4 == 2 ? 3.f : 40.f;
            const Vector3 p = s.Evaluate(f) + off * Vector3(unit(rng), unit(rng), unit(rng));
            ASSERT_EQ(s.Project(p), s.ProjectExhaustive(p)) << c.what << " near " << f;
            const double from = 0.5 + 0.5 * unit(rng), to = 0.5 + 0.5 * unit(rng);
            ASSERT_EQ(s.Project(p, from, to), s.ProjectExhaustive(p, from, to))
                << c.what << " near " << f << " in " << from << ".." << to;
        }
        // Anywhere in and round the path's box.
        const Vector3 lo = s.Evaluate(0.0), hi = s.Evaluate(1.0);
        for (int i = 0; i < 400; ++i) {
            const Vector3 p = 0.5f * (lo + hi) + (glm::distance(lo, hi) + 8.f) * Vector3(unit(rng), unit(rng), unit(rng));
            ASSERT_EQ(s.Project(p), s.ProjectExhaustive(p)) << c.what << " at " << p.x << "," << p.y << "," << p.z;
        }
        // Exactly on nodes and span ends, where equal distances and zero bounds meet.
        for (const Vector3& p : s.Points()) ASSERT_EQ(s.Project(p), s.ProjectExhaustive(p)) << c.what;
    }
}

TEST(Spline, MoveTravelsAlongTheArcAndStopsAtTheEnds) {
    const Spline open = Make({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}});
    const Spline closed = Make({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
    const double loop = closed.Length();
    struct Case {
        const Spline* s;
        double from;
        float distance;
        double expected;
    };
    const Case cases[] = {
        {&open, 0.2, 3.f, 0.5},
        {&open, 0.5, -2.f, 0.3},
        {&open, 0.5, 100.f, 1.0},
        {&open, 0.5, -100.f, 0.0},
        {&open, 1.0, 1.f, 1.0},
        {&open, 1.7, 0.f, 1.0},
        {&closed, 0.9, float(0.2 * loop), 0.1},
        {&closed, 0.1, float(-0.3 * loop), 0.8},
        {&closed, 0.5, float(2.25 * loop), 0.75},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.s->Move(c.from, c.distance), c.expected, 1e-6)
            << (c.s == &open ? "open " : "closed ") << c.from << " by " << c.distance;
}

TEST(Spline, DegenerateInputGivesFiniteAnswers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        double length;
    };
    const Case cases[] = {
        {"no points", {}, 0.0},
        {"one point", {{1, 2, 3}}, 0.0},
        {"all the same", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0.0},
        {"repeated point", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 4.0},
        {"not finite", {{0, 0, 0}, {nan, 0, 0}, {4, 0, 0}}, 4.0},
    };
    for (const auto& c : cases) {
        for (bool closed : {false, true}) {
            const Spline s = Make(c.points, closed);
            if (!closed) {
                EXPECT_NEAR(s.Length(), c.length, 1e-6) << c.what;
            }
            for (double f : {0.0, 0.5, 1.0}) {
                const Vector3 p = s.Evaluate(f), t = s.Tangent(f);
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.what;
                EXPECT_NEAR(glm::length(t), 1.0f, 1e-5f) << c.what;
            }
            const double pr = s.Project({1, 1, 1});
            EXPECT_TRUE(pr >= 0.0 && pr <= 1.0) << c.what;
            EXPECT_TRUE(std::isfinite(s.Move(0.5, 1.f))) << c.what;
        }
    }
    EXPECT_EQ(Make({{1, 2, 3}}).Evaluate(0.7), Vector3(1, 2, 3));
    EXPECT_EQ(Make({}).Evaluate(0.7), Vector3(0, 0, 0));
    const Spline line = Make({{0, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(line.Project({nan, 0, 0}, 0.2, 0.9), 0.2);
    EXPECT_EQ(line.Evaluate(std::nan("")), line.Evaluate(0.0));
}

TEST(Spline, FaultsNameTheFieldAndPlace) {
    Spline s;
    s.SetClosed(true);
    s.SetPoints({{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}, {3, 0, 0}});
    s.triggerGroups.push_back({"Stops", true, {{0.5, "ok", {}}, {1.5, "late", {}}}});
    const auto faults = s.Faults();
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("points[1]"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("closed"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("triggerGroups[0] \"Stops\" triggers[1] \"late\""), std::string::npos) << faults[2];
    EXPECT_NE(faults[2].find("1.5"), std::string::npos) << faults[2];

    EXPECT_NE(Make({{1, 1, 1}}).Faults().at(0).find("at least 2"), std::string::npos);
    EXPECT_TRUE(Make({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, true).Faults().empty());
}

namespace {

// A loader-like visitor that writes the points it is given and leaves the rest.
struct PointWriter {
    std::vector<Vector3> points;

    void operator()(const char*, std::vector<Vector3>& field) { field = points; }
    template <class T>
    void operator()(const char*, T&) {}
};

} // namespace

TEST(Spline, PointsWrittenThroughFieldsRebuildTheCurve) {
    Spline s = Make({{0, 0, 0}, {1, 0, 0}});
    PointWriter writer;
    writer.points = {{0, 0, 0}, {0, 0, 7}};
    s.Fields(writer);
    EXPECT_NEAR(s.Length(), 7.0, 1e-6);
    EXPECT_NEAR(s.Evaluate(0.5).z, 3.5f, 1e-5f);
}

// A follower standing still asks the same projection each frame, and is answered from
// the last one; every change of shape must be projected afresh.
TEST(Spline, RepeatedProjectionsFollowChangesOfShapeAndRange) {
    Spline s = Make({{0, 0, 0}, {10, 0, 0}});
    const Vector3 p(3, 1, 0);
    struct Step {
        std::string what;
        std::function<void(Spline&)> change;
        double from, to;
    };
    PointWriter writer;
    writer.points = {{0, 0, 0}, {0, 0, 7}, {4, 0, 7}};
    const std::vector<Step> steps = {
        {"first", [](Spline&) {}, 0.0, 1.0},
        {"again", [](Spline&) {}, 0.0, 1.0},
        {"narrower range", [](Spline&) {}, 0.5, 1.0},
        {"reversed range", [](Spline&) {}, 1.0, 0.5},
        {"new points", [](Spline& x) { x.SetPoints({{10, 0, 0}, {0, 0, 0}, {0, 0, 5}}); }, 0.0, 1.0},
        {"closed", [](Spline& x) { x.SetClosed(true); }, 0.0, 1.0},
        {"points through fields", [&](Spline& x) { x.Fields(writer); }, 0.0, 1.0},
    };
    for (const Step& step : steps) {
        step.change(s);
        EXPECT_EQ(s.Project(p, step.from, step.to), s.ProjectExhaustive(p, step.from, step.to)) << step.what;
    }
}
