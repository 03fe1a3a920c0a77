# The layers as libraries. Each library gets an include root of its own that holds only
# its folder's headers (links to them, at the paths the code writes: "engine/core/Object.h"),
# so a file finds the headers of the libraries its library links and no others: an engine
# file that names a game header, or a system that names the World, does not compile. The
# ranks between the layers are checked over every include as well (CheckLayers.cmake),
# which also sees what an include root cannot stop: a relative "../prefs/PlayerPrefs.h"
# and the system folders' backend headers.

# skybeam_include_root(target dir SCOPE [RECURSE]): `target`'s include root with the
# headers of `dir` (and of its subfolders with RECURSE), in SCOPE (PUBLIC, INTERFACE).
function(skybeam_include_root target dir scope)
  cmake_parse_arguments(arg "RECURSE" "" "" ${ARGN})
  set(glob GLOB)
  if(arg_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  # Made afresh each time: a header removed from the folder leaves no link behind.
  file(REMOVE_RECURSE "${root}")
  file(${glob} headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.h")
  foreach(header ${headers})
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${header}")
    get_filename_component(parent "${root}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${header}" "${root}/${rel}" SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY "${root}")
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# skybeam_layer(target dir [RECURSE] [LINKS lib...]): a static library of the sources of
# `dir` (its own folder only, unless RECURSE: a subfolder such as render/gl is a layer of
# its own), exporting its include root, and linking the layers below it that it uses.
# Sources are picked up by glob so that new files need no edit here.
function(skybeam_layer target dir)
  cmake_parse_arguments(arg "RECURSE" "" "LINKS" ${ARGN})
  set(glob GLOB)
  set(recurse "")
  if(arg_RECURSE)
    set(glob GLOB_RECURSE)
    set(recurse RECURSE)
  endif()
  file(${glob} srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT srcs)
    set(srcs "${CMAKE_BINARY_DIR}/empty_${target}.cpp")
    file(WRITE ${srcs} "// no sources yet\n")
  endif()
  add_library(${target} STATIC ${srcs})
  skybeam_include_root(${target} ${dir} PUBLIC ${recurse})
  if(arg_LINKS)
    target_link_libraries(${target} PUBLIC ${arg_LINKS})
  endif()
endfunction()

# skybeam_layer_check(): the rank check of cmake/LayerRanks.cmake over every include of
# the checked folders, run by every build (and before the game program is linked, for
# the builds that build only that). `search` is where the compiler looks for <...>
# headers, so that a backend's header is known by where it resolves.
function(skybeam_layer_check)
  set(search ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES} ${ARGN})
  list(REMOVE_DUPLICATES search)
  string(JOIN "|" search "${search}")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/engine/*.h" "${CMAKE_SOURCE_DIR}/engine/*.cpp"
    "${CMAKE_SOURCE_DIR}/toolkit/*.h" "${CMAKE_SOURCE_DIR}/toolkit/*.cpp"
    "${CMAKE_SOURCE_DIR}/game/*.h" "${CMAKE_SOURCE_DIR}/game/*.cpp"
    "${CMAKE_SOURCE_DIR}/app/*.h" "${CMAKE_SOURCE_DIR}/app/*.cpp")
  set(stamp "${CMAKE_BINARY_DIR}/layers.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DROOT=${CMAKE_SOURCE_DIR}" "-DSEARCH=${search}"
      -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${files} "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake" "${CMAKE_SOURCE_DIR}/cmake/LayerRanks.cmake"
    COMMENT "Checking the layers' includes against their ranks"
    VERBATIM)
  add_custom_target(skybeam_layers ALL DEPENDS "${stamp}")
  # Searched by the check's own test, which runs it on altered copies of files.
  set(SKYBEAM_LAYER_SEARCH "${search}" PARENT_SCOPE)
endfunction()
