/*
 * Fills one Lua state with the engine's and the game's bindings, in a single fixed sequence. Each
 * call hands the same state to a subsystem's own registration function, so this code knows the
 * order and nothing of the classes' contents. Engine types come first, then the script and
 * resource services, the boot classes, UI and effects, and last the network, platform and update
 * parts.
 */
#include "boot/ScriptSurface.h"

#include "boot/Wraps.h"
#include "effects/Wraps.h"
#include "input/Wraps.h"
#include "net/wrap_Net.h"
#include "platform/Wraps.h"
#include "resources/Wraps.h"
#include "scene/Wraps.h"
#include "scripting/Wraps.h"
#include "shell/Wraps.h"
#include "ui/Wraps.h"
#include "update/Wraps.h"

namespace gs {

void RegisterScriptSurface(lua_State* L) {
    // Engine basics first: the classes below derive from them.
    RegisterEngineValues(L);
    RegisterEngineCore(L);
    RegisterEngineRender(L);
    RegisterEngineAnimation(L);
    RegisterEngineServices(L);
    RegisterEngineRoutine(L);
    RegisterSystem(L);
    RegisterEngineUI(L);
    RegisterEngineUIKit(L);
    RegisterEngineAudio(L);
    RegisterLuaBehaviour(L);
    RegisterLogManager(L);
    RegisterCommon(L);
    RegisterResourceManager(L);
    RegisterResourceBehaviour(L);
    RegisterLuaManager(L);
    RegisterLuaDebugTool(L);
    // Also registers the LoadUpdateAssetType enumeration, FpsDisplay and EternalObject, so these
    // have no line of their own. Its classes name Component and Object as bases, so it stays below
    // the engine calls.
    RegisterGameBehaviour(L);
    RegisterGameManager(L);
    RegisterGameUtils(L);
    RegisterUIWrapContent(L);
    RegisterUIChatList(L);
    RegisterCustomtLoopScrollRect(L);
    RegisterPageView(L);
    RegisterCustomMask(L);
    RegisterCheckInputLength(L);
    RegisterSmallUIComponents(L);
    RegisterAudioHelpers(L);
    RegisterLinkPuzzleBehaviour(L);
    RegisterWalkByPathBehaviour(L);
    RegisterTweenBehaviours(L);
    RegisterScreenFades(L);
    RegisterObjectFades(L);
    RegisterParticleBehaviours(L);
    RegisterMainCameraBehaviour(L);
    RegisterUIButtonEffectBehaviour(L);
    RegisterGameEventManager(L);
    RegisterGameEventBehaviour(L);
    RegisterNet(L);
    RegisterPlatform(L);
    RegisterHttpDownload(L);
    RegisterZipHandler(L);
    RegisterUpdateManager(L);
    RegisterUpdateDlg(L);
    RegisterUpdateErrDlg(L);
}

}  // namespace gs
