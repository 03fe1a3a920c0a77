# The unity build puts a target's sources in batches of SKYBEAM_UNITY_BATCH_SIZE, so a
# name at file scope must be unique within its target: two files that both define it
# build only while they fall into different batches. skybeam_one_batch_tests(dir...)
# adds a test per target of those folders with more than one source that compiles all of
# them as one batch, in both orders (tests/boundary/CheckOneBatch.cmake), with the flags
# of the build's own compile commands.
function(skybeam_one_batch_tests)
  foreach(dir ${ARGN})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(srcs ${t} SOURCES)
      list(FILTER srcs INCLUDE REGEX "\\.cpp$")
      list(LENGTH srcs n)
      if(n LESS 2)
        continue()
      endif()
      add_test(NAME OneBatch.${t}
        COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json -DTARGET=${t}
          -DWORK=${CMAKE_BINARY_DIR}/one-batch -P ${CMAKE_SOURCE_DIR}/tests/boundary/CheckOneBatch.cmake)
    endforeach()
  endforeach()
endfunction()
