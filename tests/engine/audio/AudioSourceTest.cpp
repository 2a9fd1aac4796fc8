// Sources by the frame clock: play, time, the end of a clip and looping,
// stop and disable, the settings' ranges, sources and listeners from
// documents and added and removed at run time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/EngineTestUtil.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/SoundFiles.h"

namespace gs::test {
namespace {

// Checks AudioSource state against the frame clock, with no mix running: the world steps 0.1 s a
// tick, and play time moves with those ticks. The shared clip is made from a frame count, a
// channel count and a rate instead of samples, since only its length matters here. Later tests
// cover which sources AudioSystem lists, how settings are limited, and how sources and listeners
// are built from scene documents, where a clip is looked up in an open pack.
class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        World::ResetForTests(0.1);
        RegisterAudioComponents();
    }
    // Half a second at 1 kHz.
    std::shared_ptr<AudioClip> clip = std::make_shared<AudioClip>("half", 500, 1, 1000);
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthByTheFrameClock) {
    auto* s = W().CreateGameObject("speaker")->AddComponent<AudioSource>();
    s->SetClip(clip);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    Ticks(3);
    EXPECT_NEAR(s->time(), 0.3f, 1e-5);
    Ticks(1);
    EXPECT_TRUE(s->isPlaying());
    Ticks(1);  // 0.5 s: the end
    EXPECT_FALSE(s->isPlaying());
    // Reaching the end rewinds as well as stops, so time reads 0 and not the clip's length.
    EXPECT_EQ(s->time(), 0.0f);

    s->loop = true;
    s->Play();
    // One tick takes 0.45 to 0.55, past the 0.5 s end. A looping source carries the excess over
    // and goes on from 0.05 instead of restarting at 0.
    s->SetTime(0.45f);
    Ticks(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.05f, 1e-5);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // The time is held to the clip's length, even on a stopped source.
    s->SetTime(9.0f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
}

TEST_F(AudioSourceTest, PlaysOnlyWhenItCanBeHeard) {
    GameObject* go = W().CreateGameObject("speaker");
    auto* s = go->AddComponent<AudioSource>();
    // Playing without a clip does nothing, unlike playing while disabled further down, which logs
    // an error.
    s->Play();  // no clip
    EXPECT_FALSE(s->isPlaying());

    s->SetClip(clip);
    s->Play();
    s->SetClip(std::make_shared<AudioClip>("other", 10, 1, 1000));  // a new clip stops it
    EXPECT_FALSE(s->isPlaying());

    // No tick runs in this test, so the 10 ms clip can't finish by itself and only the
    // deactivation can stop it.
    s->Play();
    go->SetActive(false);  // disabling stops
    EXPECT_FALSE(s->isPlaying());
    // AudioSystem lists enabled sources only: disabling takes this one off the list, enabling puts
    // it back, and destroying it removes it for good.
    EXPECT_TRUE(AudioSystem::Sources().empty());
    ConsoleCapture console;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(console.errors.size(), 1u);

    go->SetActive(true);
    EXPECT_EQ(AudioSystem::Sources(), std::vector<AudioSource*>{s});
    W().DestroyImmediate(s);
    EXPECT_TRUE(AudioSystem::Sources().empty());
}

TEST_F(AudioSourceTest, SettingsStayInTheirRanges) {
    auto* s = W().CreateGameObject("speaker")->AddComponent<AudioSource>();
    EXPECT_EQ(s->volume(), 1.0f);
    EXPECT_EQ(s->spatialBlend(), 0.0f);
    EXPECT_EQ(s->minDistance(), 1.0f);
    EXPECT_EQ(s->maxDistance(), 500.0f);
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Logarithmic);
    // Volume and blend are held to 0 to 1, while distances are limited only from below, so 7
    // becomes 1 for the first two and stays 7 for the others. NaN ends up as 0 in all four.
    struct Case {
        float given, volume, blend, distance;
    } cases[] = {
        {0.25f, 0.25f, 0.25f, 0.25f},
        {-1.0f, 0.0f, 0.0f, 0.0f},
        {7.0f, 1.0f, 1.0f, 7.0f},
        {NAN, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        s->SetVolume(c.given);
        s->SetSpatialBlend(c.given);
        s->SetMinDistance(c.given);
        s->SetMaxDistance(c.given);
        EXPECT_EQ(s->volume(), c.volume);
        EXPECT_EQ(s->spatialBlend(), c.blend);
        EXPECT_EQ(s->minDistance(), c.distance);
        EXPECT_EQ(s->maxDistance(), c.distance);
    }
    // The listener's volume is static and outlives this test; being capped at 1, it leaves later
    // tests at full volume.
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, SourcesAndListenersFromDocuments) {
    TempDir dir;
    // The pack's file name has no extension, and the document below refers to it by that same
    // name. 800 frames at 8000 Hz give the 0.1 s checked later.
    AssetPack::WriteFile((dir.path() / "sounds").string(),
                         {{PackKind::Audio, "Bell", SineFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800)}});
    auto pack = AssetBundle::LoadFromFile((dir.path() / "sounds").string());
    ASSERT_TRUE(pack);
    SceneDocument::InstantiateScene(nlohmann::json::parse(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "AudioListener"}]},
      {"name": "Bell", "components": [{"type": "AudioSource", "fields": {
          "clip": {"asset": "Bell", "pack": "sounds"}, "volume": 0.5, "loop": true, "playOnAwake": false, "mute": true, "spatialBlend": 1,
          "rolloffMode": 1, "minDistance": 10, "maxDistance": 10.5}}]}]})"));
    auto* s = W().Find("Bell")->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->clip());
    EXPECT_FLOAT_EQ(s->clip()->length(), 0.1f);
    EXPECT_FALSE(s->isPlaying());  // not on awake
    EXPECT_EQ(s->volume(), 0.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_FALSE(s->playOnAwake);
    EXPECT_TRUE(s->mute);
    EXPECT_EQ(s->spatialBlend(), 1.0f);
    // The document gives the roll-off as a number, and 1 stands for Linear.
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_EQ(s->minDistance(), 10.0f);
    EXPECT_EQ(s->maxDistance(), 10.5f);
    ASSERT_TRUE(AudioSystem::Listener());
    EXPECT_EQ(AudioSystem::Listener()->gameObject()->GetName(), "Main Camera");

    // A source that plays on awake; a clip that is no sound and a roll-off
    // of no kind are refused.
    SceneDocument::InstantiateScene(nlohmann::json::parse(R"({"objects": [{"name": "Chime", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "Bell"}}}]}]})"));
    // The document leaves out playOnAwake, so this rests on its default being true. The clip
    // reference names no pack and is found because the bundle is still open.
    EXPECT_TRUE(W().Find("Chime")->GetComponent<AudioSource>()->isPlaying());
    // Mode 2 matches no roll-off, and "ref" points at a scene object where the clip field needs an
    // asset.
    for (const char* fields : {R"({"rolloffMode": 2})", R"({"clip": {"ref": "Chime"}})"}) {
        SCOPED_TRACE(fields);
        auto doc = nlohmann::json::parse(R"({"objects": [{"name": "B", "components": [{"type": "AudioSource"}]}]})");
        // Only the fields change between the cases; the rest of the document stays the same.
        doc["objects"][0]["components"][0]["fields"] = nlohmann::json::parse(fields);
        EXPECT_THROW(SceneDocument::InstantiateScene(doc), SceneDocumentError);
    }
}

}  // namespace
}  // namespace gs::test
