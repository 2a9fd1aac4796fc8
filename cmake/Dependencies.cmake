# Every dependency comes from a Debian package (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(HOGWEED REQUIRED IMPORTED_TARGET hogweed)
find_package(CURL REQUIRED)
# libcrypto: MD5 of downloaded packs (faster than nettle's), and the anchor of
# the cipher benchmark.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(LibArchive REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(ZLIB REQUIRED)
# Text layout and metrics (and later drawing): Pango over Cairo, fonts
# through fontconfig.
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
# Pictures in packs.
find_package(PNG REQUIRED)
# Sound: files decoded and the mix written by libsndfile; the mix rendered by
# OpenAL Soft.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# gs_lazy_library(NAME TARGET): the interface target gs_lazy_NAME, with the
# headers and compile flags of TARGET (a library found above) but not the
# library itself, and GS_SONAME_<NAME> defined to the library's soname, read
# from the file that was found. For the libraries the shell opens at their
# first use (src/engine/core/SharedLibrary.h).
function(gs_lazy_library name target)
  set(candidates "")
  foreach(prop IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO
               IMPORTED_LOCATION_NOCONFIG IMPORTED_LOCATION_DEBUG INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${target} ${prop})
    if(value)
      list(APPEND candidates ${value})
    endif()
  endforeach()
  set(file "")
  foreach(candidate IN LISTS candidates)
    get_filename_component(base "${candidate}" NAME)
    if(base MATCHES "^lib${name}\\.so" AND EXISTS "${candidate}")
      set(file "${candidate}")
      break()
    endif()
  endforeach()
  if(NOT file)
    message(FATAL_ERROR "gs_lazy_library: no shared lib${name} among the files of ${target}: ${candidates}")
  endif()
  if(NOT CMAKE_OBJDUMP)
    find_program(CMAKE_OBJDUMP objdump REQUIRED)
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${file}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed OR NOT dump MATCHES "SONAME +([^ \t\r\n]+)")
    message(FATAL_ERROR "gs_lazy_library: cannot read the soname of ${file}")
  endif()
  set(soname "${CMAKE_MATCH_1}")
  string(TOUPPER "${name}" upper)
  add_library(gs_lazy_${name} INTERFACE)
  foreach(prop INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(value ${target} INTERFACE_${prop})
    if(value)
      set_property(TARGET gs_lazy_${name} APPEND PROPERTY INTERFACE_${prop} ${value})
    endif()
  endforeach()
  target_compile_definitions(gs_lazy_${name} INTERFACE GS_SONAME_${upper}="${soname}")
  target_link_libraries(gs_lazy_${name} INTERFACE ${CMAKE_DL_LIBS})
endfunction()
gs_lazy_library(curl CURL::libcurl)
gs_lazy_library(archive LibArchive::LibArchive)
gs_lazy_library(crypto OpenSSL::Crypto)
gs_lazy_library(sndfile PkgConfig::SNDFILE)
gs_lazy_library(openal PkgConfig::OPENAL)

find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(gs_asio INTERFACE)
target_include_directories(gs_asio INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(gs_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(gs_asio INTERFACE Threads::Threads)

# cpp-httplib serves the loopback HTTP peers of the tests and the demo.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(gs_httplib INTERFACE)
target_link_libraries(gs_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)

if(GS_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(GS_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
