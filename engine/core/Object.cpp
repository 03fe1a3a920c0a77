/*
 * Gives each object a fresh id and a control block pointing back at it, cleared on destruction so
 * handles read empty.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;
uint64_t g_living = 0;
} // namespace

Object::Object() : control_(std::make_shared<ControlBlock>()), id_(g_nextId++) {
    control_->object = this;
    ++g_living;
}

Object::~Object() {
    control_->object = nullptr;
    --g_living;
}

void Object::ResetIds() {
    if (g_living == 0) g_nextId = 1;
}

} // namespace engine
