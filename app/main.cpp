#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = app::CommandLine::Parse(args, &error);
    if (!cl) {
        std::fprintf(stderr, "skybeam: %s\n%s", error.c_str(), app::CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(app::CommandLine::Usage(), stdout);
        return 0;
    }

    const std::filesystem::path dataDir = cl->dataDir.empty() ? engine::PlayerPrefs::DefaultDataDir()
                                                              : std::filesystem::path(cl->dataDir);
    engine::WorldOptions options;
    options.headless = cl->headless;
    options.seed = cl->seed;
    options.dataDir = dataDir;
    if (!cl->assetsDir.empty()) options.assetsDir = cl->assetsDir;
    engine::World world(options);
    if (!world.LoadSceneNow(cl->scene)) return 1;

    const long frames = cl->frames.value_or(-1);
    for (long f = 0; frames < 0 || f < frames; ++f) world.RunFrame();
    world.Shutdown();
    return 0;
}
