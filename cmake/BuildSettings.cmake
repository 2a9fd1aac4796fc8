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
gs_setting(GS_DEVICE_MODEL         device.model          "gameshell headless" "device model reported to scripts (SystemInfo.deviceModel)")
gs_setting(GS_DEVICE_ID            device.id             ""         "device id reported to scripts (empty: made once per data directory)")
# The app-id and crash-reporter id tables, four entries each. An android
# build uses ANDROID_BRANCH (app id) and ANDROID_TRUNK (crash reporter), an ios
# build the IOS_ entries of the same roles; desktop profiles use the android ones.
gs_setting(GS_APP_ID_IOS_TRUNK        platform.appid.IOS_TRUNK      "20001" "platform app id, IOS_TRUNK entry")
gs_setting(GS_APP_ID_IOS_BRANCH       platform.appid.IOS_BRANCH     "20002" "platform app id, IOS_BRANCH entry")
gs_setting(GS_APP_ID_ANDROID_TRUNK    platform.appid.ANDROID_TRUNK  "10001" "platform app id, ANDROID_TRUNK entry")
gs_setting(GS_APP_ID_ANDROID_BRANCH   platform.appid.ANDROID_BRANCH "10002" "platform app id, ANDROID_BRANCH entry")
gs_setting(GS_CRASH_ID_IOS_TRUNK      crash.id.IOS_TRUNK            "crash-ios-trunk" "crash reporter id, IOS_TRUNK entry")
gs_setting(GS_CRASH_ID_IOS_BRANCH     crash.id.IOS_BRANCH           "crash-ios-branch" "crash reporter id, IOS_BRANCH entry")
gs_setting(GS_CRASH_ID_ANDROID_TRUNK  crash.id.ANDROID_TRUNK        "crash-android-trunk" "crash reporter id, ANDROID_TRUNK entry")
gs_setting(GS_CRASH_ID_ANDROID_BRANCH crash.id.ANDROID_BRANCH       "crash-android-branch" "crash reporter id, ANDROID_BRANCH entry")
gs_setting(GS_PLATFORM_SCHEME      platform.scheme       "http://"  "scheme of the composed platform addresses")
gs_setting(GS_PASSPORT_HOST        platform.passport.host "127.0.0.1:8081" "passport (login) host")
gs_setting(GS_INIT_SERVICE_PATH    platform.init.path    "/passport/vorn/client/profile" "path of the platform init service on the passport host")
gs_setting(GS_CS_HOST              cs.host               "127.0.0.1" "customer-service host")
gs_setting(GS_CS_PORT              cs.port               "8082"     "customer-service port")
gs_setting(GS_PLATFORM_HTTP_TIMEOUT platform.http.timeout "10000" "platform requests: longest wait to connect, and longest silence once connected (ms)")
# The desktop stand-in of the native SDK answers with these.
gs_setting(GS_SDK_UID              sdk.uid               "100001"   "desktop SDK stand-in: account uid")
gs_setting(GS_SDK_TOKEN            sdk.token             "desktop-sdk-token" "desktop SDK stand-in: login token")
gs_setting(GS_SDK_ACCOUNT_TYPE     sdk.account.type      "guest"    "desktop SDK stand-in: account type")
gs_setting(GS_SDK_ACCOUNT_NICKNAME sdk.account.nickname  "Player"   "desktop SDK stand-in: account nickname")
gs_setting(GS_SDK_CLIENT_VERSION   sdk.client.version    "1.0.0"    "desktop SDK stand-in: the app's version")
gs_setting(GS_SDK_SYSTEM_VERSION   sdk.system.version    "9"        "desktop SDK stand-in: the OS version")
gs_setting(GS_SCRIPT_KEY           script.key            "Tb9r5+Hn" "script cipher key (8 characters, DES)")
gs_setting(GS_SCRIPT_IV            script.iv             "1234567890abcdef" "script cipher initialisation vector (16 hex digits)")
gs_setting(GS_PATCH_PUBLIC_KEY     update.patch.publickey "" "Ed25519 public key of signed patch lists (64 hex digits; empty: unsigned)")
gs_setting(GS_UPDATE_UNPACK_LIMIT  update.unpack.limit   "2147483648" "most bytes one update pack may unpack to")
gs_setting(GS_NET_MAX_FRAME        net.max.frame         "16777216" "largest record frame accepted from a server, in bytes")
gs_setting(GS_NET_THREADS          net.threads           "2"        "socket threads")

configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettingsTable.h.in
               ${PROJECT_BINARY_DIR}/generated/shell/BuildSettingsTable.h @ONLY)
