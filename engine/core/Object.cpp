#include "engine/core/Object.h"

#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
// Ids count from 1 in each world, in the order its objects are made.
struct ObjectIds {
    uint64_t next = 1;
};
} // namespace

Object::Object() : control_(std::make_shared<ControlBlock>()), id_(Local<ObjectIds>().next++) {
    control_->object = this;
}

Object::~Object() { control_->object = nullptr; }

} // namespace engine
