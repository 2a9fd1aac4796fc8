# House rules for everything built here: docs/conventions.md.
# Helpers shared by every directory: one static library per src/ directory,
# one CMake line per test file.

set(GS_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wimplicit-fallthrough)
if(GS_WERROR)
  list(APPEND GS_WARNINGS -Werror)
endif()

# gs_library(NAME SOURCES a.cpp b.cpp DEPS gs_engine ...)
function(gs_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${GS_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# gs_test(path/FooTest.cpp LIBS gs_net ...): one executable per file,
# registered with ctest through gtest discovery.
function(gs_test file)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(stem ${file} NAME_WE)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  get_filename_component(reldir ${rel} DIRECTORY)
  string(REPLACE "/" "_" prefix "${reldir}")
  set(target test_${prefix}_${stem})
  add_executable(${target} ${file})
  target_compile_options(${target} PRIVATE ${GS_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} gs_testsupport GTest::gmock GTest::gtest_main)
  set_property(GLOBAL APPEND PROPERTY GS_TEST_TARGETS ${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GS_SOURCE_DIR=${PROJECT_SOURCE_DIR};GS_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# gs_bench(file LIBS ...)
function(gs_bench file)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(stem ${file} NAME_WE)
  add_executable(bench_${stem} ${file})
  target_compile_options(bench_${stem} PRIVATE ${GS_WARNINGS})
  target_include_directories(bench_${stem} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
  target_link_libraries(bench_${stem} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
