# The page around a fresh browser build, as it is deployed: run with cmake -P,
#   -DPAGE=<web/ of the source tree> -DOUT=<the build's output folder>
# It stamps the page and the service worker with the build's version (a hash of the
# game's files) and the game files' sizes (the loading screen's progress is over all of
# them), copies the manifest and the icons, and leaves beside every text and binary file
# its .gz and .br twins for a server that sends them as they are (web/server.mjs).
cmake_minimum_required(VERSION 3.25)
foreach(var PAGE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebPackage.cmake needs -D${var}=...")
  endif()
endforeach()

set(game skybeam.js skybeam.wasm skybeam.data)
set(sizes "")
set(hashes "")
foreach(f IN LISTS game)
  if(NOT EXISTS "${OUT}/${f}")
    message(FATAL_ERROR "${OUT}/${f}: missing; build the game first")
  endif()
  file(SIZE "${OUT}/${f}" n)
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND sizes "\"${f}\": ${n}, ")
  string(APPEND hashes "${h}")
endforeach()
foreach(f index.html sw.js manifest.webmanifest)
  file(SHA256 "${PAGE}/${f}" h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 12 SKYBEAM_VERSION)
string(REGEX REPLACE ", $" "" sizes "${sizes}")
set(SKYBEAM_FILES "{${sizes}}")

configure_file("${PAGE}/index.html" "${OUT}/index.html" @ONLY)
configure_file("${PAGE}/sw.js" "${OUT}/sw.js" @ONLY)
configure_file("${PAGE}/manifest.webmanifest" "${OUT}/manifest.webmanifest" COPYONLY)
file(GLOB icons "${PAGE}/icons/*.png")
file(COPY ${icons} DESTINATION "${OUT}")

find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli REQUIRED)
foreach(f index.html sw.js manifest.webmanifest ${game})
  # -n: no name or time inside, so an unchanged file compresses to the same bytes.
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${OUT}/${f}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${f} failed")
  endif()
  execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${OUT}/${f}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "brotli ${f} failed")
  endif()
endforeach()
file(WRITE "${OUT}/version.txt" "${SKYBEAM_VERSION}\n")
