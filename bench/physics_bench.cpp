// One physics step of 1,000 boxes falling onto a ground box, through the engine
// (scene objects with Rigidbody and BoxCollider) and through bare Bullet, in the
// same run. Both scenes start alike and are stepped alternately, so both meet the
// same work (falling, landing, piling up, settling) under the same conditions.
//
// Counters: engine_ms and bare_ms per step, ratio = engine / bare (ratio_late over
// the last third of the run, while the piles settle), and divergence,
// the largest distance between a box's place in the two scenes at the end (0 when
// the engine runs exactly the same simulation); awake_at_end and awake_engine_at_end
// count boxes still moving when the run ends; outside_bullet_ms is the CPU time of the
// engine's step (or frame) spent outside Bullet's own step: what the ratio has left to
// measure once both run the same simulation, without the noise of Bullet's share.
//
// Arg 0 measures the physics system's step; arg 1 a whole headless frame of exactly
// one physics step (FixedUpdate calls, Update, LateUpdate and the rest of the frame).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/world/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr int kBoxes = 1000;
constexpr int kSteps = 300;  // six seconds
constexpr float kStep = 0.02f;

// Ten layers of a 10 × 10 grid of unit boxes, a little apart, above the ground.
Vector3 BoxPosition(int i) {
    const int x = i % 10, z = (i / 10) % 10, y = i / 100;
    return {(static_cast<float>(x) - 4.5f) * 1.3f, 1.f + static_cast<float>(y) * 1.2f,
            (static_cast<float>(z) - 4.5f) * 1.3f};
}

struct EngineScene {
    std::unique_ptr<engine::World> world;
    engine::PhysicsWorld* physics = nullptr;
    std::vector<engine::SceneObject*> boxes;
    float angularDrag = 0.f;

    EngineScene() {
        engine::WorldOptions options;
        options.echoLog = false;
        world = std::make_unique<engine::World>(options);
        physics = world->GetSystem<engine::PhysicsWorld>();
        engine::SceneObject* ground = engine::SceneObject::Create("Ground");
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({60.f, 1.f, 60.f});
        for (int i = 0; i < kBoxes; ++i) {
            engine::SceneObject* box = engine::SceneObject::Create("Box");
            box->transform().SetPosition(BoxPosition(i));
            box->AddComponent<engine::BoxCollider>();
            angularDrag = box->AddComponent<engine::Rigidbody>()->angularDrag();
            boxes.push_back(box);
        }
        physics->SyncTopology();
    }
    void Step(bool wholeFrame) {
        if (wholeFrame)
            world->RunFrame(kStep);
        else
            physics->FixedStep(kStep);
    }
};

// The same scene as a plain Bullet program writes it, with the body settings the
// engine gives its bodies by default (sleep speeds, angular drag).
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(30.f, 0.5f, 30.f)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BareScene(float angularDrag) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // The engine refreshes only the bounds of awake bodies; so does a careful plain
        // program, and the ratio should measure the engine, not that setting.
        world.setForceUpdateAllAabbs(false);
        Add(groundShape, 0.f, btVector3(0.f, -0.5f, 0.f));
        const float angularDamping = 1.f - std::exp(-angularDrag);
        for (int i = 0; i < kBoxes; ++i) {
            const Vector3 p = BoxPosition(i);
            btRigidBody* body = Add(boxShape, 1.f, btVector3(p.x, p.y, p.z));
            body->setSleepingThresholds(engine::PhysicsWorld::kSleepLinearSpeed, engine::PhysicsWorld::kSleepAngularSpeed);
            body->setDamping(0.f, angularDamping);
        }
    }
    ~BareScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    btRigidBody* Add(btCollisionShape& shape, float mass, const btVector3& at) {
        btVector3 inertia(0.f, 0.f, 0.f);
        if (mass > 0.f) shape.calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), &shape, inertia)));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    void Step() { world.stepSimulation(kStep, 0, kStep); }
    Vector3 BoxPositionNow(int i) const {
        btTransform t;
        states[static_cast<size_t>(i) + 1]->getWorldTransform(t);
        return {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()};
    }
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_PhysicsStepVsBareBullet(benchmark::State& state) {
    const bool wholeFrame = state.range(0) == 1;
    double engineTotal = 0.0, bareTotal = 0.0;
    double engineLate = 0.0, bareLate = 0.0;  // the last third of each run
    double engineCpu = 0.0, engineBullet = 0.0;  // engine side, CPU seconds: all, inside Bullet's step
    long steps = 0;
    float divergence = 0.f;
    int awake = 0, awakeEngine = 0;
    for (auto _ : state) {
        EngineScene e;
        BareScene b(e.angularDrag);
        double engineRun = 0.0;
        for (int i = 0; i < kSteps; ++i) {
            // Alternate which goes first, so neither always finds the caches the other left.
            const bool engineFirst = i % 2 == 0;
            const Clock::time_point t0 = Clock::now();
            const double c0 = ThreadCpuSeconds();
            if (engineFirst) e.Step(wholeFrame); else b.Step();
            const Clock::time_point t1 = Clock::now();
            const double c1 = ThreadCpuSeconds();
            if (engineFirst) b.Step(); else e.Step(wholeFrame);
            const Clock::time_point t2 = Clock::now();
            const double c2 = ThreadCpuSeconds();
            engineCpu += engineFirst ? c1 - c0 : c2 - c1;
            const double engineTime = Seconds(engineFirst ? t1 - t0 : t2 - t1);
            const double bareTime = Seconds(engineFirst ? t2 - t1 : t1 - t0);
            engineRun += engineTime;
            bareTotal += bareTime;
            if (i >= 2 * kSteps / 3) {
                engineLate += engineTime;
                bareLate += bareTime;
            }
        }
        engineTotal += engineRun;
        engineBullet += e.physics->bulletCpuSeconds();
        steps += kSteps;
        awake = 0;
        for (const auto& body : b.bodies) awake += body->isActive() && body->getInvMass() > 0.f ? 1 : 0;
        awakeEngine = 0;
        for (engine::SceneObject* box : e.boxes) awakeEngine += box->GetComponent<engine::Rigidbody>()->IsSleeping() ? 0 : 1;
        for (int i = 0; i < kBoxes; ++i)
            divergence = std::max(divergence, glm::length(e.boxes[static_cast<size_t>(i)]->transform().position() -
                                                          b.BoxPositionNow(i)));
        state.SetIterationTime(engineRun);
    }
    state.counters["engine_ms"] = 1e3 * engineTotal / static_cast<double>(steps);
    state.counters["bare_ms"] = 1e3 * bareTotal / static_cast<double>(steps);
    state.counters["outside_bullet_ms"] = 1e3 * (engineCpu - engineBullet) / static_cast<double>(steps);
    state.counters["ratio"] = engineTotal / bareTotal;
    state.counters["ratio_late"] = engineLate / bareLate;
    state.counters["divergence"] = divergence;
    state.counters["awake_at_end"] = awake;
    state.counters["awake_engine_at_end"] = awakeEngine;
}

BENCHMARK(BM_PhysicsStepVsBareBullet)
    ->ArgName("frame")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
