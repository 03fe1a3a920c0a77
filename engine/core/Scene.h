#pragma once
#include <string>

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A loaded scene as the game sees it: its name and a handle.
struct Scene {
    std::string name;
    int handle = -1;
    bool IsValid() const { return handle > 0; }
};

} // namespace engine
