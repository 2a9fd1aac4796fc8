// The audio helpers against a sound manager script that writes down what it
// is asked: registration as a plain or a 3D background sound (and the
// source's fall-off for the latter), removal, clicks and toggles, overlapping
// one-shots; and their script surface.
#include "SceneFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "scene/AudioController.h"
#include "scene/ButtonSound.h"
#include "scene/MutipleAudio.h"

namespace gs::test {
namespace {

// Calls as "Function name", each checked to be a method call on the table.
constexpr const char* kSoundManager = R"(
calls = {}
local function note(what) return function(self, go)
    assert(self == SoundManager, "called as a method of the table")
    calls[#calls + 1] = what .. " " .. go.name
end end
SoundManager = {PlaySound = note("PlaySound"), Play3DBgSound = note("Play3DBgSound"),
                RemoveFromList = note("RemoveFromList")}
function Calls() return table.concat(calls, "; ") end
)";

// Lets C++ read back what the script-side sound manager wrote down. Calls works only after
// kSoundManager has been run in L, and otherwise returns a text that matches no expected list.
class AudioHelpersTest : public SceneFixture {
protected:
    std::string Calls() {
        lua::LuaRef fn = lua::LuaRef::Global(L, "Calls");
        auto r = lua::CallReturn<std::string>(L, fn);
        return r.value_or("(no Calls)");
    }
};

TEST_F(AudioHelpersTest, A3DBackgroundSoundFadesOverReduceValueBeyondTheCameraDepth) {
    ASSERT_TRUE(Run(kSoundManager)) << FirstError();
    Scene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"localPosition": [0, 0, -10]},
       "components": [{"type": "Camera"}, {"type": "AudioListener"}]},
      {"name": "Waterfall", "transform": {"localPosition": [3, 1, 0]},
       "components": [{"type": "AudioSource"}, {"type": "AudioController", "fields": {"is3DBgSound": true}}]},
      {"name": "Bell", "components": [{"type": "AudioSource"}, {"type": "AudioController"}]}]})");
    // The controllers register when the first frame runs, not when the scene is built, and in the
    // order of the objects in the document.
    Ticks(1);
    EXPECT_EQ(Calls(), "Play3DBgSound Waterfall; PlaySound Bell");
    auto* s = World::Main().Find("Waterfall")->GetComponent<AudioSource>();
    EXPECT_EQ(s->spatialBlend(), 1.0f);
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
    // The camera lies 10 units from Waterfall along z, and that depth is the near distance. The
    // straight line would be about 10.49, from offsets 3, 1 and 10, so the sideways offset is not
    // counted.
    EXPECT_FLOAT_EQ(s->minDistance(), 10.0f);
    // The near distance of 10 plus the default reduceValue of 0.5.
    EXPECT_FLOAT_EQ(s->maxDistance(), 10.5f);
    auto* plain = World::Main().Find("Bell")->GetComponent<AudioSource>();
    EXPECT_EQ(plain->spatialBlend(), 0.0f);

    // The plain one goes quietly; the 3D one is taken off the list.
    World::Main().DestroyImmediate(World::Main().Find("Bell"));
    // Only a sound registered as 3D asks to be taken off the list when destroyed, which is why
    // Bell adds no call above.
    World::Main().DestroyImmediate(World::Main().Find("Waterfall"));
    EXPECT_EQ(Calls(), "Play3DBgSound Waterfall; PlaySound Bell; RemoveFromList Waterfall");
    EXPECT_TRUE(errors.empty()) << FirstError();
}

// Whatever a script has put in place of the manager, the helpers must stay quiet and raise no
// script error. Each case runs all of them: a 3D and a plain registration, a click and a removal.
TEST_F(AudioHelpersTest, AMissingSoundManagerOrFunctionSilencesThem) {
    struct Case {
        const char* what;
        const char* script;
    } cases[] = {
        {"no table", "SoundManager = nil"},
        {"not a table", "SoundManager = 3"},
        {"no functions", "SoundManager = {}"},
        {"fields that are no functions", "SoundManager = {PlaySound = 1, Play3DBgSound = 'x', RemoveFromList = {}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new world and game manager, so no component from the case before can
        // take part.
        World::ResetForTests(0.1);
        // A button sound plays through this object. Without it the click would be silent for want
        // of a root, and the case would say nothing about the sound manager.
        World::Main().CreateGameObject("UISystem", nullptr, true);
        GameManager::ResetForTests();
        GameManager::GetInstance();
        ASSERT_TRUE(Run(c.script));
        GameObject* a = World::Main().CreateGameObject("a");
        a->AddComponent<AudioSource>();
        a->AddComponent<AudioController>()->is3DBgSound = true;
        World::Main().CreateGameObject("b")->AddComponent<AudioController>();
        GameObject* b = World::Main().CreateGameObject("button", nullptr, true);
        auto* button = b->AddComponent<Button>();
        // Built by hand so that the button is already set when the component joins its object,
        // much as it is when a scene document fills in the field.
        auto bs = std::make_shared<ButtonSound>();
        bs->button = button;
        b->AddComponent(bs);
        Ticks(1);
        button->Press();
        // The controller on a is a 3D one, so destroying it goes through the removal call too.
        World::Main().DestroyImmediate(a);
    }
    // Checked once for all cases, since errors gathers over the whole loop.
    EXPECT_TRUE(errors.empty()) << FirstError();
}

TEST_F(AudioHelpersTest, ClicksAndTogglesSwitchedOnPlayThroughTheUIRoot) {
    ASSERT_TRUE(Run(kSoundManager)) << FirstError();
    Scene(R"({"objects": [{"name": "Panel", "rect": true, "children": [
      {"name": "Ok", "rect": true, "components": [{"type": "Button"},
        {"type": "ButtonSound", "fields": {"button": {"ref": "Panel/Ok"}}}]},
      {"name": "Music", "rect": true, "components": [{"type": "Toggle", "fields": {"isOn": true}},
        {"type": "ButtonSound", "fields": {"toggle": {"ref": "Panel/Music"}}}]}]}]})");
    // Both controls come from the document, where ButtonSound finds its button or toggle through a
    // reference path.
    auto* ok = World::Main().Find("Ok")->GetComponent<Button>();
    auto* music = World::Main().Find("Music")->GetComponent<Toggle>();
    ok->Press();
    // The object handed to PlaySound is the UI root, not the control that was pressed.
    EXPECT_EQ(Calls(), "PlaySound UISystem");
    music->SetIsOn(false);  // off: no sound
    EXPECT_EQ(Calls(), "PlaySound UISystem");
    // Switching on is what plays, so the off and on pair adds a single call.
    music->SetIsOn(true);
    EXPECT_EQ(Calls(), "PlaySound UISystem; PlaySound UISystem");

    // Gone components hear nothing; a button sound without the UI root says nothing.
    World::Main().DestroyImmediate(World::Main().Find("Ok")->GetComponent<ButtonSound>());
    ok->Press();
    // The toggle's sound component is still alive here. Only the root it plays through is gone, so
    // switching on again must add no call and raise no error.
    World::Main().DestroyImmediate(uiRoot);
    music->SetIsOn(false);
    music->SetIsOn(true);
    EXPECT_EQ(Calls(), "PlaySound UISystem; PlaySound UISystem");
    EXPECT_TRUE(errors.empty()) << FirstError();

    // The reference names an object that exists but has no Button, so the whole document is
    // refused rather than leaving the field empty.
    EXPECT_THROW(Scene(R"({"objects": [{"name": "X", "components": [
        {"type": "ButtonSound", "fields": {"button": {"ref": "X"}}}]}]})"),
                 SceneDocumentError);
}

TEST_F(AudioHelpersTest, EachPlayIsASourceOfItsOwnRemovedAfterTheClip) {
    GameObject* go = World::Main().CreateGameObject("Coins");
    auto* m = go->AddComponent<MutipleAudio>();
    // 500 samples in one channel at 1000 per second last half a second, which sets how long each
    // source lives.
    m->audioClip = std::make_shared<AudioClip>("coin", 500, 1, 1000);  // 0.5 s
    m->volume = 0.5f;
    for (int i = 0; i < 3; ++i) m->Play();
    // Three plays without a frame between them give three sources, so overlapping sounds do not
    // cut each other off.
    auto sources = go->GetComponentsInChildren<AudioSource>();
    ASSERT_EQ(sources.size(), 3u);
    for (auto* s : sources) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(s->clip(), m->audioClip);
        EXPECT_EQ(s->volume(), 0.5f);
    }
    // The clip is still running after four ticks, so no source may have been removed early.
    Ticks(4);
    EXPECT_EQ(go->GetComponentsInChildren<AudioSource>().size(), 3u);
    Ticks(2);  // the clip's length after the first frame
    EXPECT_TRUE(go->GetComponentsInChildren<AudioSource>().empty());

    // A source taken away early is left alone; without a clip a play is gone at once.
    AudioSource* early = m->Play();
    // Destroys the source before its clip has run out, so the helper must cope with the source it
    // would have removed being gone already.
    World::Main().DestroyImmediate(early);
    m->audioClip = nullptr;
    // With no clip there is no length to wait for, so two ticks are enough to remove this source.
    m->Play();
    Ticks(2);
    EXPECT_TRUE(go->GetComponentsInChildren<AudioSource>().empty());
}

TEST_F(AudioHelpersTest, TheirScriptSurface) {
    ASSERT_TRUE(Run(kSoundManager)) << FirstError();
    auto clip = std::make_shared<AudioClip>("coin", 500, 1, 1000);
    // Pushed as the base type, as a loaded asset would be. The script must still be able to assign
    // it to audioClip.
    lua::Push(L, std::shared_ptr<Object>(clip));
    lua_setglobal(L, "coin");
    // A failed assert makes Run return false and its message reaches FirstError. No frame passes
    // while the script runs, so the AudioController it adds has not registered yet and Calls holds
    // only the button's sound. Ticking before that check would add the controller's call.
    ASSERT_TRUE(Run(R"(
local go = GameObject("Coins")
local m = go:AddComponent("MutipleAudio")
assert(m.volume == 1 and m.audioClip == nil, "defaults")
m.audioClip = coin
m.volume = 0.25
m:Play()
m:Play()
local sources = go:GetComponents("AudioSource")
assert(#sources == 2 and sources[1].isPlaying and sources[2].volume == 0.25, "two sources playing")

local c = go:AddComponent("AudioController")
assert(c.is3DBgSound == false and c.reduceValue == 0.5, "AudioController defaults")
c.is3DBgSound = true
c.reduceValue = 2

local b = GameObject("Ok"):AddComponent("ButtonSound")
assert(b.m_SoundType == SoundType.Click and SoundType.Click == 0, "SoundType")
assert(b.uiSystem.name == "UISystem", "the UI root")
assert(b.mLuaSoundManager == SoundManager and b.mPlaySound == SoundManager.PlaySound, "the manager's table and function")
b:Play()
assert(Calls() == "PlaySound UISystem", Calls())
b.button = b.gameObject:AddComponent("Button")
assert(b.button ~= nil and b.toggle == nil, "references")
)")) << FirstError();
    EXPECT_TRUE(errors.empty()) << FirstError();
}

}  // namespace
}  // namespace gs::test
