# Build settings: the one place where the shell's hosts, ids, keys and limits
# get their defaults. Each becomes a cache variable (override with -D) and an
# entry of the generated table that gs::BuildSettings serves; `gameshell run
# --set NAME=VALUE` overrides an entry for one run, checked against the
# setting's type first:
#   text [LEN | MIN..]     any bytes; exactly LEN of them, or at least MIN
#   bool                   true/false (also 1/0, on/off, yes/no)
#   int MIN..MAX           a whole number in the range
#   choice A|B|...         one of the words
#   hex N[|M...]           exactly N (or M ...) hexadecimal digits

# Secrets are never printed (`--list-settings` shows their length only).
set(GS_SECRET_SETTINGS script.key sdk.token)

set(GS_SETTING_NAMES "")
macro(gs_setting var name default type range doc)
  set(${var} "${default}" CACHE STRING "${doc}")
  list(APPEND GS_SETTING_NAMES "${name}")
  string(REPLACE "\\" "\\\\" _v "${${var}}")
  string(REPLACE "\"" "\\\"" _v "${_v}")
  if("${name}" IN_LIST GS_SECRET_SETTINGS)
    set(_secret true)
  else()
    set(_secret false)
  endif()
  string(APPEND GS_SETTING_ROWS "    {\"${name}\", \"${_v}\", \"${type}\", \"${range}\", ${_secret}, \"${doc}\"},\n")
endmacro()

set(GS_SETTING_ROWS "")
gs_setting(GS_DEFAULT_PROFILE      target.profile        "windows"  choice "android|ios|windows|editor" "platform profile: android, ios, windows or editor")
gs_setting(GS_DEVELOPMENT_BUILD    build.development     "true"     bool "" "development build (profiler switch on)")
gs_setting(GS_LOW_DEVICE           device.low            "false"    bool "" "the device counts as low-end")
gs_setting(GS_DEVICE_MODEL         device.model          "gameshell headless" text "" "device model reported to scripts (SystemInfo.deviceModel)")
gs_setting(GS_DEVICE_ID            device.id             ""         text "" "device id reported to scripts (empty: made once per data directory)")
# The app-id and crash-reporter id tables, four entries each. An android
# build uses ANDROID_BRANCH (app id) and ANDROID_TRUNK (crash reporter), an ios
# build the IOS_ entries of the same roles; desktop profiles use the android ones.
gs_setting(GS_APP_ID_IOS_TRUNK        platform.appid.IOS_TRUNK      "20001" text "" "platform app id, IOS_TRUNK entry")
gs_setting(GS_APP_ID_IOS_BRANCH       platform.appid.IOS_BRANCH     "20002" text "" "platform app id, IOS_BRANCH entry")
gs_setting(GS_APP_ID_ANDROID_TRUNK    platform.appid.ANDROID_TRUNK  "10001" text "" "platform app id, ANDROID_TRUNK entry")
gs_setting(GS_APP_ID_ANDROID_BRANCH   platform.appid.ANDROID_BRANCH "10002" text "" "platform app id, ANDROID_BRANCH entry")
gs_setting(GS_CRASH_ID_IOS_TRUNK      crash.id.IOS_TRUNK            "crash-ios-trunk" text "" "crash reporter id, IOS_TRUNK entry")
gs_setting(GS_CRASH_ID_IOS_BRANCH     crash.id.IOS_BRANCH           "crash-ios-branch" text "" "crash reporter id, IOS_BRANCH entry")
gs_setting(GS_CRASH_ID_ANDROID_TRUNK  crash.id.ANDROID_TRUNK        "crash-android-trunk" text "" "crash reporter id, ANDROID_TRUNK entry")
gs_setting(GS_CRASH_ID_ANDROID_BRANCH crash.id.ANDROID_BRANCH       "crash-android-branch" text "" "crash reporter id, ANDROID_BRANCH entry")
gs_setting(GS_PLATFORM_SCHEME      platform.scheme       "http://"  choice "http://|https://" "scheme of the composed platform addresses")
gs_setting(GS_PASSPORT_HOST        platform.passport.host "127.0.0.1:8081" text "1.." "passport (login) host")
gs_setting(GS_INIT_SERVICE_PATH    platform.init.path    "/passport/vorn/client/profile" text "" "path of the platform init service on the passport host")
gs_setting(GS_CS_HOST              cs.host               "127.0.0.1" text "1.." "customer-service host")
gs_setting(GS_CS_PORT              cs.port               "8082"     int "1..65535" "customer-service port")
gs_setting(GS_PLATFORM_HTTP_TIMEOUT platform.http.timeout "10000" int "1..3600000" "platform requests: longest wait to connect, and longest silence once connected (ms)")
gs_setting(GS_PLATFORM_REPLY_MAX   platform.reply.max    "16777216" int "1..2147483647" "largest platform reply that is read, in bytes (a longer one is dropped; the request still counts by its status)")
# The desktop stand-in of the native SDK answers with these.
gs_setting(GS_SDK_UID              sdk.uid               "100001"   text "" "desktop SDK stand-in: account uid")
gs_setting(GS_SDK_TOKEN            sdk.token             "desktop-sdk-token" text "" "desktop SDK stand-in: login token")
gs_setting(GS_SDK_ACCOUNT_TYPE     sdk.account.type      "guest"    text "" "desktop SDK stand-in: account type")
gs_setting(GS_SDK_ACCOUNT_NICKNAME sdk.account.nickname  "Player"   text "" "desktop SDK stand-in: account nickname")
gs_setting(GS_SDK_CLIENT_VERSION   sdk.client.version    "1.0.0"    text "" "desktop SDK stand-in: the app's version")
gs_setting(GS_SDK_SYSTEM_VERSION   sdk.system.version    "9"        text "" "desktop SDK stand-in: the OS version")
gs_setting(GS_SCRIPT_KEY           script.key            "Tb9r5+Hn" text "8" "script cipher key (8 characters, DES)")
gs_setting(GS_SCRIPT_IV            script.iv             "1234567890abcdef" hex "16" "script cipher initialisation vector (16 hex digits)")
gs_setting(GS_PATCH_PUBLIC_KEY     update.patch.publickey "" hex "0|64" "Ed25519 public key of signed patch lists (64 hex digits; empty: unsigned)")
gs_setting(GS_UPDATE_UNPACK_LIMIT  update.unpack.limit   "2147483648" int "1..9223372036854775807" "most bytes one update pack may unpack to")
gs_setting(GS_NET_MAX_FRAME        net.max.frame         "16777216" int "6..2147483647" "largest record frame accepted from a server, in bytes")
gs_setting(GS_NET_THREADS          net.threads           "2"        int "1..64" "socket threads")
gs_setting(GS_NET_RECEIVE_LIMIT    net.receive.limit     "67108864" int "1..9223372036854775807" "bytes of received records one session may hold before they reach the scripts; reading waits above it")
gs_setting(GS_NET_RUN_BUDGET       net.run.budget        "8"        int "1..1000" "milliseconds a frame may spend delivering received records (at least one a frame)")

# The device's screen in the headless run. The safe area (the part clear of
# notches and rounded corners) is per profile: "x,y,width,height" in pixels
# from the bottom left; empty for the whole screen.
gs_setting(GS_SCREEN_WIDTH         screen.width          "1080"     int "1..16384" "screen width in pixels")
gs_setting(GS_SCREEN_HEIGHT        screen.height         "1920"     int "1..16384" "screen height in pixels")
gs_setting(GS_SCREEN_DPI           screen.dpi            "440"      int "1..2000" "screen density in dots per inch")
foreach(_profile android ios windows editor)
  string(TOUPPER "${_profile}" _upper)
  gs_setting(GS_SAFE_AREA_${_upper} screen.safearea.${_profile} "" text "" "safe area on the ${_profile} profile: x,y,width,height in pixels (empty: the whole screen)")
endforeach()
gs_setting(GS_SORTING_LAYERS       render.sorting.layers "Default"  text "" "sorting layers in drawing order, comma separated (Default is always one)")
gs_setting(GS_TEXT_ENCODING        text.encoding         "UTF-8"    text "1.." "the platform's default text encoding (an iconv name: UTF-8, GB18030, ...)")

configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettingsTable.h.in
               ${PROJECT_BINARY_DIR}/generated/shell/BuildSettingsTable.h @ONLY)
