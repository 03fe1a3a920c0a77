#include "engine/core/Object.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : control_(std::make_shared<ControlBlock>()), id_(g_nextId++) { control_->object = this; }

Object::~Object() { control_->object = nullptr; }

} // namespace engine
