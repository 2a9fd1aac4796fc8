/*
 * Checks the names a game's scripts can reach, in two ways. The first test boots a game and runs a
 * Lua script from the source tree against the live objects, then looks at what that script left in
 * the console, in a C++ field and in a Lua function. The second walks a table of class and member
 * names and looks each one up in the Lua state, without calling anything it finds. PushPath finds
 * the class table and Resolves looks for the member in it; both work on the Lua stack, so each
 * must leave it balanced for the next row.
 */
#include <fstream>
#include <sstream>

#include "BootFixture.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/LuaCall.h"

namespace {

// Adds nothing to the fixture. The two tests use it differently: one needs a booted scene with a
// package, the other only the registrations made in SetUp and a Lua state.
class ScriptSurfaceTest : public BootFixture {};

TEST_F(ScriptSurfaceTest, BootSurfaceScript) {
    // Defining both functions, even empty, keeps the error lines about a missing GameInit or
    // GameExit out of the console that is searched below.
    MainScript("function GameInit() end function GameExit() end");
    // A pack named hello in the data directory, holding one text entry. Its text is the second
    // half of the string expected at the end.
    gs::AssetPack::WriteFile((mTmp.path() / "assets/resources/data/hello").string(),
                             {{gs::PackKind::Text, "hello.txt", "hello world"}});
    // A plain file beside the packs, not an entry in one. Its text, 42, is the first half of the
    // string expected at the end.
    gs::test::WriteFile(mTmp.path() / "assets/resources/version.txt", "42");
    Boot();
    // The game logic starts in the first frame, not in Boot, so one frame has to pass before the
    // script runs against a started game.
    Frames(1);

    // Read straight from the source tree and not through the package. If the file could not be
    // opened, the chunk would be empty and run without error, but the line count below would then
    // be 0 and fail the test.
    std::ifstream in(gs::test::SourceDir() / "tests/lua/scripts/boot_surface.lua");
    std::stringstream src;
    src << in.rdbuf();
    // The game's own state, so the chunk sees the same globals and objects as the main script, and
    // what it defines is still there after the frames below.
    lua_State* L = gs::LuaManager::GetInstance().Env();
    // The last argument names the chunk, so that an error message can say which script it came
    // from.
    auto results = gs::lua::RunChunk(L, src.str(), "boot_surface.lua");
    // Stops the test here if the script raised, because the checks below read what the script
    // should have left behind.
    ASSERT_TRUE(results) << mConsole;
    // The two counts belong together: one message must be written exactly once, the other must not
    // reach the console at all.
    EXPECT_EQ(Count("surface: debug line"), 1);
    EXPECT_EQ(Count("surface: silenced"), 0);
    // Shows that a write from Lua reaches the C++ field. The default cannot be 0.5: the clean-up
    // test, stepping 0.4 s at a time, sees its first run at 1.2 s, whereas an interval of 0.5
    // would have run at 0.8 s.
    EXPECT_FLOAT_EQ(Root()->mGCInterval, 0.5f);

    // Loads requested by the script deliver their results in later frames, so time has to pass
    // before the results are asked for.
    Frames(6);
    // surfaceLoaded is a global function left by the script; it is called only now, after the
    // loads have had their frames. A failed call yields no value, which the next line turns into
    // an empty string and so into a mismatch.
    auto seen = gs::lua::CallReturn<std::string>(L, gs::lua::LuaRef::Global(L, "surfaceLoaded"));
    // The text of version.txt, a space, and the text of the pack's entry: both kinds of load must
    // have arrived, and in the right places.
    EXPECT_EQ(seen.value_or(""), "42 hello world") << mConsole;
}

// Every shell class and member a script may reach by name: methods and
// statics on the class table, properties and fields among its getters or
// setters, enum values on the enum table.
struct Surface {
    // A path from the global table, with dots between nested tables: "Net.Proto" is the field
    // Proto of the global Net. A type reachable under two names has a row for each, as
    // MarshalException does with and without its Authc prefix.
    const char* cls;
    // Only presence is checked, not the kind of member or its value. An empty list still requires
    // the class table itself to exist, as for EternalObject.
    std::vector<const char*> members;
};
// The strings are looked up letter for letter, so unusual spellings such as EnableDiplayInfo or
// Decrept are the names that must resolve, and respelling one here would test a different name.
// The check goes one way: a listed name that is gone fails, while a bound name that has no entry
// goes unnoticed. A member added to a binding therefore needs an entry here to be covered.
const Surface kShellSurface[] = {
    // Singletons and logging
    {"LogManager", {"GetInstance", "GetInstanceNotCreate", "SetLogLevel", "LogDebug", "LogError"}},
    {"LogLevel", {"Debug", "Error"}},
    // Boot sequence and main loop
    {"GameBehaviour", {"LoadUpdateAsset", "GameLogicStart", "InitDevResolution", "mBGMVolume", "mSoundVolume",
                       "mGCInterval"}},
    {"LoadUpdateAssetType", {"OnlyInner", "OnlyOutter", "AllAsset"}},
    {"GameManager", {"GetInstance", "GetInstanceNotCreate", "GetGameBehaviour", "GetGameObject", "GetUiCamera",
                     "GetUISystem", "GetUICanvas", "GetDevWidthSize", "GetDevHeightSize", "EnableDiplayInfo",
                     "GameExit"}},
    {"FpsDisplay", {"fpsMeasuringDelta", "timePassed", "m_FrameCount", "m_FPS"}},
    {"EternalObject", {}},
    // Paths and file helpers
    {"Common", {"PathCombine", "PathFormat", "GetAssetsInnerPath", "GetAssetsOutterPath", "GetMD5",
                "CreateDirRecursive", "OverWriteMove"}},
    // Lua environment, script-bound components
    {"LuaManager", {"GetInstance", "GetInstanceNotCreate", "Env", "InitLuaMain", "CheckBreakPoint", "mLuaMain"}},
    {"LuaDebugTool", {"convertLuaValueInfos", "getUserDataInfo", "getInsType", "SearchDataInfo", "getListValues",
                      "getDictionaryValues"}},
    {"LuaBehaviour", {"GetLuaModule", "SetAssetCompleteName", "GetAssetCompleteName", "OnButtonClick", "OnEvent",
                      "OnClick", "OnSelect", "OnPointerDown", "OnDrag", "OnBeginDrag", "OnEndDrag", "OnPointerUp",
                      "OnPointerExit", "OnLongPressBegin", "OnLongPressEnd", "mLuaScriptAsset", "mLuaScript",
                      "mInjections"}},
    {"Injection", {"name", "value"}},
    {"LuaEvent", {"callBack", "data"}},
    {"LuaLongPressEvent", {"go", "longPressBeginEvents", "longPressEndEvents", "touchDownTimeStamp", "longPressed",
                           "OnTouchDown", "OnTouchUp"}},
    // Octets buffer and marshalling stream
    {"Authc.Octets", {"Insert", "Resize", "Clear", "Erase", "Pos", "Length", "Buffer", "Capacity"}},
    {"Authc.OctetsStream",
     {"Octets", "UncompactUInt32", "CompactUInt32", "MarshalByte", "UnmarshalByte", "UnmarshalByteArray",
      "MarshalInt32", "UnmarshalInt32", "MarshalUInt32", "UnmarshalUInt32", "MarshalShort", "UnmarshalShort",
      "MarshalUInt16", "UnmarshalUInt16", "MarshalOctets", "UnmarshalOctets", "MarshalChar", "UnmarshalChar",
      "MarshalString", "UnmarshalString", "MarshalFloat", "UnmarshalFloat", "MarshalInt64", "UnmarshalInt64",
      "MarshalUInt64", "UnmarshalUInt64", "Length", "Position"}},
    {"Authc.MarshalException", {"Message"}},
    {"MarshalException", {"Message"}},
    // Protocol records and script message
    {"Authc.Protocol", {"Type", "Data"}},
    {"Net.Proto", {"Cmd", "Data", "getNewList", "getNewDictionary"}},
    // Security transforms
    {"Authc.Security", {"SetParameter", "GetParameter", "Update", "Final"}},
    {"Authc.NullSecurity", {"SetParameter", "GetParameter", "Update", "Final"}},
    {"Authc.ARCFourSecurity", {"SetParameter", "Update"}},
    {"Authc.DecomARC4Scurity", {"SetParameter", "Update"}},
    {"Authc.MD5HashSecurity", {"Update", "Final"}},
    {"Authc.HMACMD5HashSecurity", {"SetParameter", "Update", "Final"}},
    {"Authc.MPPCDecompress", {"Update", "MPPC_HIST_LEN", "CTRL_OFF_EOB"}},
    // Session, client and network manager
    {"Authc.Session", {"BufferSize", "SetupKeepAlive", "Sleep", "Connect", "Close", "Receive", "Send",
                       "ColosedByClient", "Connected", "ConnectedDelegate", "ReceiveDelegate", "OnCloseDelegate",
                       "ExpectionDelegate", "InSecurity", "OutSecurity", "keepAliveTime"}},
    {"EErrors", {"Socket", "SocketData", "DNS"}},
    {"Authc.AuthcClient", {"OnConnectedDelegate", "ReceiveDelegate", "ExceptionDelegate", "OnCloseDelegate",
                           "CreateSession", "Close", "CloseAll", "Send"}},
    {"AuthcClient", {"CreateSession", "Close", "CloseAll", "Send"}},
    {"AuthcManager", {"GetInstance", "GetInstanceNotCreate", "Connect", "Close", "Send", "Run", "ClearMessageQueue",
                      "DispatchProtocol", "ExceptionProcess", "SetOutSecurity", "SetInSecurity", "StringToOctets",
                      "OctetsToString"}},
    {"AuthcSessionType", {"Logic", "Battle"}},
    {"ProtocolPackage", {"ast", "protocol"}},
    {"AuthcException", {"code", "message"}},
    {"DisconnectNotice", {"code", "failType"}},
    // Game assets, load tasks, script loading
    {"GameAsset", {"GetAsset", "AddAsset", "ContainsAsset", "RemoveAsset", "assetPath", "status", "assetBundle",
                   "depends", "refUseCnt"}},
    {"GameAssetStatus", {"Init", "Load", "Ready", "Decrept"}},
    {"ResourceManager",
     {"GetInstance", "GetInstanceNotCreate", "RegistLuaDisconnectHandle", "LoadAsset", "LoadScene", "AddLoadTask",
      "RemoveLoadTask", "IsBusy", "LoadTaskFinishCallBack", "UnloadAsset", "CreateGameObject", "DestroyGameObject",
      "GetManifest", "LoadManifest", "CleanAllForGc", "GetGameAsset", "AddGameAsset", "RemoveGameAsset",
      "LuaAssetCustomLoader", "LoadLuaScript", "LoadAssetSyncAtPath", "LoadAssetSyncInBundle",
      "PrepareGameAsset"}},
    {"LoadTask", {"assetPath", "assetName", "finishCallBackFunc"}},
    {"LoadSceneTask", {"mStatus", "mScenePath", "mSceneName", "mProgressCallBack"}},
    {"TaskStatus", {"Start", "Loading", "Finished"}},
    {"ResourceBehaviour", {"StartLoadTask", "StartLoadSceneTask", "ExecuteLoadTask", "LoadGameAsset",
                           "ExecuteLoadSceneTask"}},
    {"GameUtils", {"IsNull", "DecryptBytes", "DecryptText", "HasEscapeTouchDown", "HasMultipleTouchDown",
                   "HasTouchDown", "GetTouchPos", "WorldPos2UiPos", "UiWorldPos2UiPos", "WorldPos2ScreenPos",
                   "ScreenPos2WorldPos", "ScreenPos2UiPos", "LocalPosToWorldPos", "Raycast", "IsClickedGameObject",
                   "IsClickOnUI", "IsWorldPosOnLive2DModel", "SetTipsPosition", "SetTipsPosition3D",
                   "String2RichText", "SetMaterialShaderFloat", "SetMaterialShaderColor", "RefreshOrderInLayer",
                   "GetAllTextComponentsOnUI", "SetUIGray", "SetParticleSystemMat", "SetHighFrameMode"}},
    // Gestures and the back-key stack
    {"GameEventType", {"TouchDown", "TouchUp", "Click", "DoubleClick", "Move", "Zoom", "LongPressBegin",
                       "LongPressEnd"}},
    {"GameEventArgs", {"position", "zoom"}},
    {"GameEventManager", {"GetInstance", "GetInstanceNotCreate", "SetEventEnable", "IsEventEnable",
                          "GetGameEventBehaviour", "Subscriber", "UnSubscriber", "RegistEscapeEvent",
                          "UnRegistEscapeEvent", "ClearEscapeEvent", "enableEvent"}},
    {"GameEventBehaviour", {"GetGameEventMap", "AddGameEvent", "RemoveGameEvent", "AddEscapeEvent",
                            "RemoveEscapeEvent", "ClearEscapeEvent", "_escapeEventStack", "_touchStatus",
                            "_touchPosition", "_touchOnUi", "_touchDownTimeStamp", "_touchUpTimeStamp",
                            "_multiTouchPositionOne", "_multiTouchPositionTwo"}},
    {"GameEventBehaviour.TouchStatus", {"TouchUp", "TouchDown", "MultiTouchDown"}},
    {"GameEventBehaviour.GameEvent", {"self", "gameEventType", "callBack", "blockByUi"}},
    {"EscapeEvent", {"bAvalible", "self", "callBack"}},
    // UI widgets
    {"UIWrapContent", {"GetNeedCeilCount", "SetMaxCount", "ResetPosition", "SetLuaTable", "m_ItemHeigh",
                       "m_ItemWidth", "m_MaxCount", "m_OneRowCount", "m_CurrentRaw", "m_OnItemSowEvent"}},
    {"UIChatList", {"ResetPosition", "SetItemShowEvent", "SetMaxCount", "GetNeedCeilCount", "AddItemHead",
                    "AddItemTop", "GetCurrentIndex", "mMinItemHeight", "mTemplate", "mOnItemShowEvent"}},
    {"CustomtLoopScrollRect", {"Init", "OnBeginDrag", "OnDrag", "OnEndDrag", "PageUp", "PageDown", "SetLuaTable",
                               "m_CellWidth", "m_Scale", "m_Angle", "m_MoveSpeed", "m_AutoScrollTime", "m_Smooth",
                               "m_OnCenterItemChangeEvent", "m_OnItemChangeEvent"}},
    {"UIDragItem", {"CenterOffsetX", "RealIndex", "Position", "SetPosion", "SetScale", "SetAngleZ"}},
    {"UIDragView", {"SetScrollView", "m_Scroll"}},
    {"PageView", {"SetLuaTable", "pageTo", "OnDrag", "OnBeginDrag", "OnEndDrag", "SetPageViewState", "smooting",
                  "sensitivity", "width", "OnPageChanged"}},
    {"CustomMask", {"SetHeightLightField", "SetHeightLightTarget", "IsRaycastLocationValid", "IsEnableRayCast",
                    "OnUpdate", "m_MaskWidth", "m_MaskHeight", "m_HeightLightRect", "m_AnimRect",
                    "m_IsEnableRayCast", "m_IsPlayAnim", "m_Speed"}},
    {"TutorialUIHeightLight", {"GetId", "m_Id"}},
    {"Progressbar", {"m_Header"}},
    {"CheckInputLength", {"Check", "OnValueChange", "m_Input", "m_CharLimit", "m_SplitType"}},
    {"SplitType", {"ASCII", "GB", "Unicode", "UTF8"}},
    {"CustomMatImage", {"GetModifiedMaterial", "GetCustomMaterial"}},
    {"CustomScrollRect", {}},
    {"ReorderBaseUI", {"RefreshSortOrder"}},
    {"UISystemBehaviour", {}},
    {"UICameraBehaviour", {}},
    {"UIButtonEffectBehaviour", {"AddEvent", "ButtonPressEvent", "ButtonUpEvent", "m_TweenScale"}},
    {"CubismUIAspector", {}},
    {"CommonSelector", {"name", "value"}},
    // Visual effects
    {"TweenLoopType", {"None", "Loop", "PingPong"}},
    {"TweenAlphaBehaviour", {"PlayForward", "PlayRevert", "Stop", "SetAutoPlay", "SetAlphaFrom", "SetAlphaTo",
                             "SetIsUI", "GetTweenName", "SetDuration", "SetDelay", "RegisterTweenFinishEvent",
                             "UnRegisterTweenFinishEvent", "TweenFinishEvent"}},
    {"TweenColorBehaviour", {"PlayForward", "PlayRevert", "Stop", "TweenFinishEvent"}},
    {"TweenPositionBehaviour", {"PlayForward", "PlayRevert", "Stop", "SetFromPosition", "SetToPosition",
                                "SetDuration", "SetDelayTime", "GetTweenName", "RegisterTweenFinishEvent",
                                "UnRegisterTweenFinishEvent", "TweenFinishEvent"}},
    {"TweenRotationBehaviour", {"PlayForward", "PlayRevert", "Stop", "SetDuration", "SetDelayTime", "GetTweenName",
                                "TweenFinishEvent"}},
    {"TweenScaleBehaviour", {"PlayForward", "PlayRevert", "Stop", "SetFromScale", "SetToScale", "SetDuration",
                             "GetDuration", "SetDelayTime", "GetDelayTime", "GetLength", "GetTweenName",
                             "RegisterTweenFinishEvent", "UnRegisterTweenFinishEvent", "TweenFinishEvent"}},
    {"TweenShakePositionBehaviour", {"PlayForward", "Stop", "TweenFinishEvent"}},
    {"UIRotationBehaviour", {"PlayTween", "Stop", "m_Speed"}},
    {"FadeColorBehaviour", {"SetFadeProg", "SetFaded", "SkipFade", "SetColor", "GetMaterial", "_hueOffset",
                            "_saturationOffset", "_valueOffset"}},
    {"PostEffect", {"FadeIn", "DirectIn", "FadeOut", "DirectOut", "IsKeepAlive", "SetKeepAlive", "fadeInTime",
                    "fadeOutTime", "fadeStart", "brightness", "saturation", "contrast"}},
    {"OVRScreenFadeBehaviour", {"FadeIn", "FadeOut", "fadeInTime", "fadeOutTime", "fadeStart"}},
    {"Live2dFadeBehaviour", {"SetFaded", "SetColor"}},
    {"ParticleMovementBehaviour", {"SetFinishCallBack", "dist", "startFlyTime", "speed"}},
    {"ParticleRotationBehaviour", {"RandomRatoteOnce", "IsPlaying", "ParticleSystemLength", "m_minAngle",
                                   "m_maxAngle"}},
    {"ParticleAndAnimPlayBehaviour", {"Pause", "Play", "m_DelayTime"}},
    {"MainCameraBehaviour", {"Resize", "ResizeBack", "Revert", "ResetAll", "GetOrthographicSize"}},
    // Scene behaviours
    {"AudioController", {"is3DBgSound", "reduceValue", "mLuaSoundManager", "mPlaySound"}},
    {"ButtonSound", {"Play", "m_SoundType", "button", "toggle", "uiSystem", "mLuaSoundManager", "mPlaySound"}},
    {"SoundType", {"Click"}},
    {"MutipleAudio", {"Play", "audioClip", "volume"}},
    {"LinkPuzzleBehaviour", {"EndPosition", "StartPosition", "ColCount", "RowCount", "SpaceTime"}},
    {"WalkByPathBehaviour", {"DoIdleAction", "DoPlotTalkAction", "DoInterAction", "ShowTopIcon", "CreateTalkBubble",
                             "m_CurrentState", "m_Paths", "m_Slot", "m_Speed", "m_HideTime", "m_FadeTime",
                             "m_SendItemTime", "m_IdleAction", "m_InterAction", "talkPanel", "topIcon"}},
    {"WalkByPathBehaviour.State", {"Stand", "InterAct", "SendItem", "PlotTalk", "FadeOut", "Walk", "FadeIn", "Hide"}},
    {"PathInfo", {"m_AnimName", "m_Position"}},
    {"ActionInfo", {"m_AnimName", "m_ActionTime"}},
    // Hot update
    {"HttpDownload", {"Start", "Continue", "mCurStat", "mTotalLength", "mCurLength", "mOnResult", "mOnProgress",
                      "IsFileExist", "GetFileSize", "CreateDirRecursive"}},
    {"DownloadStatus", {"None", "GetLength", "Processing", "Finished", "Failed"}},
    {"ZipHandler", {"GetInstance", "IsKeepPath", "ProcessItems", "UnpackAll", "AddOneAndReport",
                    "GetZipFileCount"}},
    {"ProcessItem", {"NeedHandleCount", "HadHandleCount", "HandledFiles"}},
    {"UpdateManager", {"Start", "TryUpdate", "GetStatus", "GetCurrentVersionString", "GetNewstVersionString",
                       "GetCurrentDownloadLength", "GetTotalDownloadLength", "GetUnzipProg"}},
    {"UpdateManager.Status", {"Ready", "ParseLocalVersion", "DownloadPatcher", "ParsePatcher", "DownloadPack",
                              "UnzipPack", "MergePack", "Finished"}},
    {"Version", {"PatcherUrl", "VersionCode", "VersionString"}},
    {"Pack", {"Type", "Name", "VersionCode", "VersionString", "Md5", "Path", "Client"}},
    {"Patcher", {"PackUrl", "PackList"}},
    {"UpdateDlg", {"GetDownloadPackStr", "GetUnzipStr", "mLocalVerObj", "mRemoteVerObj", "mUpdateStatus",
                   "mProgress"}},
    {"UpdateErrDlg", {"SetError", "Retry", "Close", "Cancel", "info"}},
    // Platform services and native callbacks
    {"PlatformType", {"Editor", "Windows", "Ios", "Android"}},
    {"PlatformManager",
     {"GetInstance", "GetInstanceNotCreate", "SetSdkLogin", "IsSdkLogin", "SetSdkUid", "GetSdkUid", "SetSdkToken",
      "GetSdkToken", "SetDeviceToken", "GetDeviceToken", "SetAccountType", "GetAccountType", "SetAccountNickName",
      "GetAccountNickName", "SetSubGameId", "GetSubGameId", "GetAppId", "GetCrashReporterId", "GetAppGame",
      "GetAppChannel", "GetPlatformInitUrl", "GetPlatformLoginUrl", "GetPlatformPriceUrl", "GetPlatformQAUrl",
      "GetPlatformType", "IsAndroid", "IsIos", "IsWindows", "IsEditor", "IsLowDevice", "GetSystemName",
      "GetClientVersion", "GetSystemVersion", "GetMacAddress", "SdkLogin", "BindAccount", "EnterGame",
      "UpdatePkgFromAppStore", "Purchase", "LoginPlatform", "DoLoginPlatform", "DoQuestProductListFromPlatform",
      "DoSendQuestion", "DoGetAllMyQuestions", "DoGetQuestionReceive", "DoSendQustionRespone"}},
    {"PlatformBehaviour", {"OnLoginResult", "OnLogoutResult", "OnBindAccountResult", "OnPurchaseResult",
                           "OnDisconnectResult", "OnClickAgreementRefuse", "OnRetrieveToken", "OnExitGame"}},
};

// Pushes the value at a dotted global path (nil when a part is missing).
void PushPath(lua_State* L, std::string_view path) {
    // The walk starts from the table of globals and keeps exactly one value above the caller's
    // stack throughout: each round pushes a field and then removes the table it came from.
    lua_pushglobaltable(L);
    // Ends either when the path is used up, with the result on top, or when the value reached is
    // not a table and cannot be searched further. The table check has to come before the field
    // access, because indexing nil would raise a Lua error outside any protected call.
    while (!path.empty() && lua_istable(L, -1)) {
        // For "Authc.Session" the dot is at 5, so this round takes "Authc" and leaves "Session";
        // the next round finds no dot and takes all that remains.
        auto dot = path.find('.');
        // The part is copied into a std::string because lua_getfield needs a terminated C string,
        // which a piece of a string_view is not. With no dot the length is npos, and substr then
        // takes the whole rest.
        lua_getfield(L, -1, std::string(path.substr(0, dot)).c_str());
        // The field is now at -1 and its parent at -2. Dropping the parent puts the stack back to
        // one value, ready for the next round.
        lua_remove(L, -2);
        // Continues after the dot, or with an empty path once the last part has been taken, which
        // ends the loop.
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    // Something is left of the path only if the walk stopped early at a value that is not a table.
    // With Net missing, "Net.Proto" stops with nil on top and "Proto" still to go. If just the
    // last part is missing, the path is empty and the nil already on top is the answer.
    if (!path.empty()) {
        // The value found halfway might be a number or a string, so it is replaced by nil; the
        // caller must not take it for the value at the full path.
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

// Looks in up to three places: the table itself, then its getters, then its setters. cls has to be
// an absolute stack index, since the pushes in here would shift the meaning of a negative one. The
// stack is as high on return as it was on entry, whichever way the function leaves.
bool Resolves(lua_State* L, int cls, const char* member) {
    // Finds methods, statics and enum values. lua_getfield follows an __index metamethod, so a
    // name that the table only resolves through its metatable is found as well.
    lua_getfield(L, cls, member);
    // Only nil means absent; a static whose value is false still counts as found.
    bool found = !lua_isnil(L, -1);
    // Popped before the result is acted on, so that the early return leaves nothing behind.
    lua_pop(L, 1);
    if (found) return true;
    gs::lua::TypeInfo* info = gs::lua::ClassTypeAt(L, cls);
    // A table without type information has no getters or setters to search, so the direct lookup
    // above was the only chance.
    if (!info) return false;
    // Properties and fields do not appear as plain entries of the class table. Being in either
    // part is enough, so a property that can only be read resolves through the first and one that
    // can only be written through the second.
    for (const char* part : {"__getters", "__setters"}) {
        gs::lua::detail::PushClassPart(L, *info, part);
        lua_getfield(L, -1, member);
        // The accessor is only looked up, not called, so no object of the class is needed.
        found = !lua_isnil(L, -1);
        // Two values go: the accessor or nil, and the class part below it. Popping just one would
        // leave a table on the stack for each part searched.
        lua_pop(L, 2);
        if (found) return true;
    }
    // The name was in none of the three places; the caller adds the class and member to the
    // failure message.
    return false;
}

// Boots no scene and writes no main script. The names therefore have to be there as soon as the
// Lua state exists, before any game code has run.
TEST_F(ScriptSurfaceTest, EveryShellClassAndMemberResolvesByName) {
    lua_State* L = gs::LuaManager::GetInstance().Env();
    for (const auto& c : kShellSurface) {
        // Leaves exactly one value on the stack, the class table or something else, and each way
        // through the loop body has to pop it.
        PushPath(L, c.cls);
        if (!lua_istable(L, -1)) {
            // Recorded without ending the test, so a single run lists all unreachable classes. The
            // members of such a class are skipped, as there is no table to look them up in.
            ADD_FAILURE() << c.cls << " is not reachable";
            // A failed lookup leaves a value as well, so this path has to pop it too before moving
            // on.
            lua_pop(L, 1);
            continue;
        }
        // Taken as an absolute index, which stays right while Resolves pushes values above the
        // class table.
        int cls = lua_gettop(L);
        // EXPECT lets the loop go on after a miss, so all missing members of a class are reported
        // together, each as class, dot, member.
        for (const char* m : c.members) EXPECT_TRUE(Resolves(L, cls, m)) << c.cls << "." << m;
        // Lua guarantees a C caller only 20 free stack slots, and the table has far more rows than
        // that, so leaving one value behind per row would overrun the stack.
        lua_pop(L, 1);
    }
}

}  // namespace
