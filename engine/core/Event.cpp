/*
 * Keeps a list of the existing StaticReset objects and runs their functions in registration order.
 */
#include "engine/core/Event.h"

#include <algorithm>

namespace engine {

namespace {
// Built on first use, so statics in other files can register during start-up.
std::vector<StaticReset*>& Registry() {
    static std::vector<StaticReset*> list;
    return list;
}
} // namespace

StaticReset::StaticReset(std::function<void()> fn) : fn_(std::move(fn)) { Registry().push_back(this); }

StaticReset::~StaticReset() { std::erase(Registry(), this); }

void StaticReset::RunAll() {
    const auto copy = Registry();
    for (StaticReset* r : copy) r->fn_();
}

} // namespace engine
