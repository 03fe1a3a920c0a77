# The browser build: Emscripten to WebAssembly and WebGL 2. The libraries are the ones
# scripts/setup-web.sh builds from Debian's sources into build/web-deps/prefix (Bullet,
# SDL2, pugixml) or links there from Debian's header-only packages (GLM, nlohmann-json,
# fmt, stb); Emscripten's downloadable ports are not used.
set(SKYBEAM_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for the browser")
set(SKYBEAM_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page and the game's files go")
if(NOT EXISTS "${SKYBEAM_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${SKYBEAM_WEB_DEPS}: run `bash scripts/setup.sh web`")
endif()

# Standard names for what this Emscripten's libc++ still calls experimental.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Exceptions: the game's own code throws none and reads its JSON without them, so it is
# built without any (a landing pad in every function with a destructor keeps the
# browser's optimising compiler from doing much with it). The few files that catch one
# from the standard library are found here and keep WebAssembly's exceptions, as does
# the link, for the standard library's throwing side.
add_link_options(-fwasm-exceptions)
add_compile_options(-fno-exceptions)
file(GLOB_RECURSE skybeam_web_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/engine/*.cpp"
  "${CMAKE_SOURCE_DIR}/toolkit/*.cpp" "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/app/*.cpp")
foreach(f IN LISTS skybeam_web_sources)
  file(STRINGS "${f}" catches REGEX "catch *\\(")
  if(catches)
    set_source_files_properties("${f}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS "-fexceptions;-fwasm-exceptions")
  endif()
endforeach()

set(BULLET_INCLUDE_DIRS "${SKYBEAM_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${SKYBEAM_WEB_DEPS}/lib/libBulletDynamics.a" "${SKYBEAM_WEB_DEPS}/lib/libBulletCollision.a"
  "${SKYBEAM_WEB_DEPS}/lib/libLinearMath.a")

function(skybeam_web_lib target)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SKYBEAM_WEB_DEPS}/include" ${ARGN})
endfunction()
skybeam_web_lib(SDL2::SDL2 INTERFACE_LINK_LIBRARIES "${SKYBEAM_WEB_DEPS}/lib/libSDL2.a")
skybeam_web_lib(pugixml::pugixml INTERFACE_LINK_LIBRARIES "${SKYBEAM_WEB_DEPS}/lib/libpugixml.a")
skybeam_web_lib(glm::glm)
skybeam_web_lib(nlohmann_json::nlohmann_json)
skybeam_web_lib(fmt::fmt INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
set(SKYBEAM_STB_INCLUDE "${SKYBEAM_WEB_DEPS}/include/stb")
set(SKYBEAM_GL_LIBRARY "")  # WebGL comes with Emscripten
# The game reads its data from the files packed beside the page.
set(SKYBEAM_ASSETS_DIR "/assets")

# skybeam_web_page(target): the game as skybeam.js + .wasm + .data, and the page (the
# target `<target>_page`), in SKYBEAM_WEB_OUT.
function(skybeam_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/engine/platform/web")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SKYBEAM_WEB_OUT}" SUFFIX ".js")
  # The browser's frame loop leaves main() by a JavaScript throw and keeps main's locals
  # for the frames to come. With WebAssembly exceptions every landing pad on the way
  # would catch that throw and destroy them, so main.cpp is built without any.
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "(^|/)main\\.cpp$")
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS -fno-exceptions)
  # Every draw reads buffers (no client-side arrays), so WebGL 2 is used as it is,
  # without FULL_ES3's emulation layer.
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # What SDL's and our JavaScript call; Emscripten's SDL port would have pulled these in.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.txt
    # SHELL: keeps CMake from merging the repeated option names.
    "SHELL:--pre-js ${web}/storage.pre.js" "SHELL:--js-library ${web}/storage.lib.js"
    "SHELL:--js-library ${web}/browser.lib.js"
    --preload-file "${CMAKE_SOURCE_DIR}/assets@/assets")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${web}/storage.pre.js" "${web}/storage.lib.js" "${web}/browser.lib.js")
  # The packed data follows the assets folder.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
  # The page, stamped with this build (cmake/WebPackage.cmake), after every link and
  # every change of the page's own files.
  file(GLOB page CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.html" "${CMAKE_SOURCE_DIR}/web/*.js"
    "${CMAKE_SOURCE_DIR}/web/*.webmanifest" "${CMAKE_SOURCE_DIR}/web/icons/*.png")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_page.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_SOURCE_DIR}/web -DOUT=${SKYBEAM_WEB_OUT}
            -P "${CMAKE_SOURCE_DIR}/cmake/WebPackage.cmake"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${target} ${page} "${CMAKE_SOURCE_DIR}/cmake/WebPackage.cmake"
    COMMENT "Packing the page around ${target}")
  add_custom_target(${target}_page ALL DEPENDS "${stamp}")
endfunction()
