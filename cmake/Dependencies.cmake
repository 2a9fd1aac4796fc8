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
