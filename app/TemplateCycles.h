#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Templates that make copies of themselves, by any path of templates that spawn one
// another (a field naming a template: PropSpawn.propPrb) or include one another: one
// fault line for each such template, naming its file, the object and field where the path
// leaves it, and the path itself. A path of includes alone is left to the loader, which
// already refuses it. Loads every template of the assets once, in a world of its own.
std::vector<std::string> TemplateCycles(const std::filesystem::path& assetsDir);

} // namespace app
