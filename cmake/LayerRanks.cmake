# The ranks of the layers, read by CheckLayers.cmake.
#
# A file belongs to the unit of the longest folder in this table that holds it. It may
# include files of its own unit and of units of lower rank, nothing else: two units of
# one rank know nothing of each other. A unit with ONLY may be included, besides by
# itself, by the units named after ONLY and by no other (the backends). FREE units are
# never checked themselves (tests, benchmarks and tools reach whatever they test),
# but nothing checked may include them.
#
# Third-party backends are units too (skybeam_package): a header is a package's when the
# path the include resolves to passes through one of the package's folders.
#
# The game's folders, one row each between the toolkit's rank and game's. The row `game`
# keeps the files of any folder that has no row of its own, and ranks them above every
# game folder that has one. The library's links (CMakeLists.txt) need no change: game
# stays one library. The check's test (tests/boundary/mutations) expects "of game" in two
# of its reports, which a folder row still gives ("of game/flow").

skybeam_rank(engine/core            100)
skybeam_rank(engine/data            200)
# The systems. One that builds on another ranks above it: render on input, haptics on
# audio, fracture on physics, tween on render.
skybeam_rank(engine/input           300)
skybeam_rank(engine/audio           300)
skybeam_rank(engine/physics         300)
skybeam_rank(engine/physics2d       300)
skybeam_rank(engine/prefs           300)
skybeam_rank(engine/report          300)
skybeam_rank(engine/spline          300)
skybeam_rank(engine/anim            300)
skybeam_rank(engine/render          310)
skybeam_rank(engine/haptics         310)
skybeam_rank(engine/fracture        310)
skybeam_rank(engine/tween           320)
skybeam_rank(engine/world           400)
# The backends: the GL renderer is the platform's, the platform the program's.
skybeam_rank(engine/render/gl       450 ONLY engine/platform)
skybeam_rank(engine/platform        500 ONLY app)
skybeam_rank(toolkit                600)
# The game. Below every subsystem, what they share: the state, the game's events, the
# parameters, the service base and the shortcuts (core); the island items and the island
# they join (items); the hover objects (hover); the services they call, which know none of
# them (services). Then the subsystems, each above those it drives: the player drives the
# camera, the islands the player and the enemies; the player and the enemies know nothing
# of each other, nor the HUD and the built-in player. The flow is on top.
skybeam_rank(game/core              705)
skybeam_rank(game/items             710)
skybeam_rank(game/hover             720)
skybeam_rank(game/services          730)
skybeam_rank(game/camera            740)
skybeam_rank(game/player            750)
skybeam_rank(game/enemies           750)
skybeam_rank(game/islands           760)
skybeam_rank(game/hud               770)
skybeam_rank(game/autoplay          770)
skybeam_rank(game/flow              790)
skybeam_rank(game                   800)
skybeam_rank(app                    900)
skybeam_rank(tests                 1000 FREE)
skybeam_rank(bench                 1000 FREE)
skybeam_rank(fuzz                  1000 FREE)
skybeam_rank(tools                 1000 FREE)

skybeam_package(bullet FOLDERS bullet BulletCollision BulletDynamics LinearMath ONLY engine/physics)
skybeam_package(SDL2   FOLDERS SDL2 ONLY engine/platform)
skybeam_package(GL     FOLDERS epoxy GL GLES2 GLES3 EGL KHR ONLY engine/render/gl)
skybeam_package(stb    FOLDERS stb ONLY engine/platform)
