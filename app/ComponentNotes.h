#pragma once
#include <string>
#include <string_view>

namespace app {

// What each component and each of its fields is for, in the words of the components
// reference: by class name ("PikemanManager") and by class and field
// ("PikemanManager.waveNumber"). Empty when there is no note.
std::string_view ComponentNote(std::string_view key);

} // namespace app
