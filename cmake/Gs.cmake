# House rules for everything built here: docs/conventions.md.
# Helpers shared by every directory: one static library per src/ directory,
# one CMake line per test file.

set(GS_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wimplicit-fallthrough)
if(GS_WERROR)
  list(APPEND GS_WARNINGS -Werror)
endif()

# Every function in a section of its own, so that the host program's link can
# put the code a boot runs in one place (apps/gameshell/boot-order.ld): the
# kernel maps the 64 KiB around each page of code touched, and spread over the
# whole binary the boot's code kept all of it resident. Not in the fuzz build
# (its layout does not matter, and clang 14 cannot assemble the frame loop's
# coroutine code with UBSan in sections of their own).
if(NOT GS_BUILD_FUZZ)
  add_compile_options(-ffunction-sections)
endif()

# Precompiled headers: the heavy library headers are compiled once for all the
# libraries (gs_pch_lib) and once for all the tests (gs_pch_test, with gtest),
# not once per source file. A precompiled header serves only translation units
# built with the flags it was built with, hence -pthread everywhere (glib's
# flags bring it to some targets only; everything here is threaded anyway).
# Macros that only some targets define (ASIO_STANDALONE, ...) must stay out of
# these headers. Off: every file builds on its own includes alone. Off by
# default under a compiler cache, which would pass every user of a
# precompiled header to the compiler uncached.
# The release preset turns it off: at -O2, g++ 12 reports its own string
# code's false -Warray-bounds and -Wstringop-overflow findings through a
# precompiled header (it does not through the headers themselves), and the
# release build is not the one CI builds from scratch.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  option(GS_PRECOMPILED_HEADERS "Precompile the heavy library headers" OFF)
else()
  option(GS_PRECOMPILED_HEADERS "Precompile the heavy library headers" ON)
endif()
set(GS_PCH_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring>
    <filesystem> <functional> <limits> <map> <memory> <mutex> <optional>
    <sstream> <stdexcept> <string> <string_view> <tuple> <unordered_map>
    <utility> <vector>
    <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp>
    <nlohmann/json.hpp>)
# gs_pch_holder(NAME LIBS ... HEADERS ...): the object library whose
# precompiled header the users of NAME reuse.
function(gs_pch_holder name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/generated/pch.cpp)
  target_compile_options(${name} PRIVATE ${GS_WARNINGS} -pthread)
  target_link_libraries(${name} PRIVATE glm::glm nlohmann_json::nlohmann_json ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${GS_PCH_HEADERS} ${ARG_HEADERS})
endfunction()
if(GS_PRECOMPILED_HEADERS)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/pch.cpp CONTENT "")
  gs_pch_holder(gs_pch_lib)
endif()
# gs_use_pch(TARGET lib|test)
function(gs_use_pch target kind)
  if(GS_PRECOMPILED_HEADERS)
    target_compile_options(${target} PRIVATE -pthread)
    # Made at the first test: only a build with tests finds GTest.
    if(kind STREQUAL "test" AND NOT TARGET gs_pch_test)
      gs_pch_holder(gs_pch_test LIBS GTest::gmock HEADERS <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${target} REUSE_FROM gs_pch_${kind})
  endif()
endfunction()

# gs_library(NAME SOURCES a.cpp b.cpp DEPS gs_engine ...)
function(gs_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${GS_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  gs_use_pch(${name} lib)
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
  gs_use_pch(${target} test)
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
