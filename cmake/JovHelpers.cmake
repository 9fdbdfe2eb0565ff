# jov_library(NAME SOURCES... [DEPS libs...])
# A static library of one folder; its headers are included as "folder/x.h".
function(jov_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# jov_test(NAME SOURCES... [DEPS libs...] [TIMEOUT s] [WAITS_ON_LINES])
# A GoogleTest executable registered with CTest, one CTest entry per case.
# Tests run from the build's bin/ so the companion files are at hand.
# Each case counts as two of CTest's processors (scripts/test runs twice as
# many as there are cores); cases that spend their time waiting on simulated
# serial lines (WAITS_ON_LINES) count as one, so they fill the idle cores.
function(jov_test name)
  cmake_parse_arguments(ARG "WAITS_ON_LINES" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    JOV_BIN_DIR="${JOV_BIN_DIR}" JOV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(processors 2)
  if(ARG_WAITS_ON_LINES)
    set(processors 1)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${JOV_BIN_DIR}
    DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT} PROCESSORS ${processors})
endfunction()

# jov_copy_files(TARGET DESTINATION FILES...)
# A target, built always, that copies the files into DESTINATION whenever
# they change.
function(jov_copy_files target destination)
  set(copied)
  foreach(f ${ARGN})
    get_filename_component(n ${f} NAME)
    add_custom_command(OUTPUT ${destination}/${n}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${destination}/${n}
      DEPENDS ${f})
    list(APPEND copied ${destination}/${n})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${copied})
endfunction()
