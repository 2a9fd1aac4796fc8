# Build settings: the one place where the shell's hosts, ids, keys and limits
# get their defaults. Each becomes a cache variable (override with -D) and an
# entry of the generated table that gs::BuildSettings serves; `gameshell run
# --set NAME=VALUE` overrides an entry for one run.

set(GS_SETTING_NAMES "")
macro(gs_setting var name default doc)
  set(${var} "${default}" CACHE STRING "${doc}")
  list(APPEND GS_SETTING_NAMES "${name}")
  string(REPLACE "\\" "\\\\" _v "${${var}}")
  string(REPLACE "\"" "\\\"" _v "${_v}")
  string(APPEND GS_SETTING_ROWS "    {\"${name}\", \"${_v}\", \"${doc}\"},\n")
endmacro()

set(GS_SETTING_ROWS "")
gs_setting(GS_TARGET_PROFILE       target.profile        "editor"   "platform profile: android, ios, windows or editor")
gs_setting(GS_DEVELOPMENT_BUILD    build.development     "true"     "development build (profiler switch on)")
gs_setting(GS_LOW_DEVICE           device.low            "false"    "the device counts as low-end")
gs_setting(GS_CRASH_ID_ANDROID     crash.id.android      "gs-crash-android" "crash reporter application id on android")
gs_setting(GS_CRASH_ID_IOS         crash.id.ios          "gs-crash-ios"     "crash reporter application id on ios")
gs_setting(GS_CRASH_ID_OTHER       crash.id.other        "gs-crash-desktop" "crash reporter application id elsewhere")
gs_setting(GS_APP_ID_ANDROID       platform.appid.android "10001"   "platform application id on android")
gs_setting(GS_APP_ID_IOS           platform.appid.ios     "10002"   "platform application id on ios")
gs_setting(GS_APP_ID_OTHER         platform.appid.other   "10000"   "platform application id elsewhere")
gs_setting(GS_PLATFORM_SCHEME      platform.scheme       "http://"  "scheme of the composed platform addresses")
gs_setting(GS_PASSPORT_HOST        platform.passport.host "127.0.0.1:8081" "passport (login) host")
gs_setting(GS_INIT_SERVICE         platform.init.address "127.0.0.1:8081" "platform init service address")
gs_setting(GS_CS_HOST              cs.host               "127.0.0.1" "customer-service host")
gs_setting(GS_CS_PORT              cs.port               "8082"     "customer-service port")
gs_setting(GS_SCRIPT_KEY           script.key            "Tb9r5+Hn" "script cipher key (8 characters, DES)")
gs_setting(GS_SCRIPT_IV            script.iv             "1234567890abcdef" "script cipher initialisation vector (16 hex digits)")
gs_setting(GS_PATCH_PUBLIC_KEY     update.patch.publickey "" "Ed25519 public key of signed patch lists (64 hex digits; empty: unsigned)")
gs_setting(GS_NET_MAX_FRAME        net.max.frame         "16777216" "largest record frame accepted from a server, in bytes")
gs_setting(GS_NET_THREADS          net.threads           "2"        "socket threads")

configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettingsTable.h.in
               ${PROJECT_BINARY_DIR}/generated/shell/BuildSettingsTable.h @ONLY)
