// The headless mix read back from its file: each source's level on both
// channels against the gain its settings give at its distance from the
// listener, how long it sounds, the file's length, and sources that come and
// go while it runs.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/EngineTestUtil.h"
#include "engine/render/Camera.h"
#include "engine/audio/SoundFiles.h"

namespace gs::test {
namespace {

// Plays generated tones through AudioSource components while a headless mix writes a WAV file,
// then reads the file back and measures it with Peak and SoundingFrames. World ticks drive the
// mix: each adds kTick frames, so a position in the file corresponds to a moment in the test. A
// test calls Start first, then sets up and plays its sources, ticks, and calls StopMix before it
// reads the file. The mix and the listener volume are shared static state, which TearDown resets.
constexpr int kRate = AudioMix::kRate;
constexpr long long kTick = kRate / 10;  // frames per 0.1 s frame

class AudioMixTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The 0.1 s step has to agree with kTick, or every frame range measured below would be
        // off.
        World::ResetForTests(0.1);
        RegisterAudioComponents();
    }
    void TearDown() override {
        // The mix ends before the base class tears down the engine, and the volume goes back to 1
        // so that a quieter case can't leak into the next test.
        AudioSystem::StopMix();
        AudioListener::SetVolume(1.0f);
        EngineTest::TearDown();
    }
    // Half a second of a 1 kHz sine at half of full scale (the right channel
    // of a stereo clip at a quarter).
    static std::shared_ptr<AudioClip> Tone(int channels) {
        std::vector<std::int16_t> data;
        // One period is 48 frames. Crests of 16384 and 8192 out of 32768 read back as 0.5 and
        // 0.25.
        for (int i = 0; i < kRate / 2; ++i)
            for (int c = 0; c < channels; ++c)
                data.push_back(static_cast<std::int16_t>(std::lround((c ? 8192.0 : 16384.0) * std::sin(2.0 * M_PI * i / 48.0))));
        return std::make_shared<AudioClip>("tone", std::move(data), channels, kRate);
    }
    std::filesystem::path Start() {
        auto path = dir.path() / "mix.wav";
        auto error = AudioSystem::StartMix(path.string());
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_FALSE(error) << *error;
        return path;
    }
    TempDir dir;
};

TEST_F(AudioMixTest, EachSourceSoundsAtTheGainItsSettingsGive) {
    // Expected gains by hand: linear is (max - distance) / (max - min), so (10.5 - 10.25) / 0.5 =
    // 0.5. Logarithmic is min / distance with the distance held between min and max, so 2 / 8 =
    // 0.25, and 1 / 4 at distance 8. Blend mixes 1 with that gain: 0.5 + 0.5 * 0.5 = 0.75. Source
    // volume and listener volume multiply the result.
    struct Case {
        const char* what;
        float volume, blend;
        AudioRolloffMode rolloff;
        float min, max, distance;
        bool mute;
        float listenerVolume;
        double gain;
    } cases[] = {
        {"2D", 0.8f, 0.0f, AudioRolloffMode::Linear, 1, 2, 50, false, 1, 0.8},
        {"3D linear, at the near edge", 1, 1, AudioRolloffMode::Linear, 10, 10.5f, 10, false, 1, 1.0},
        {"3D linear, half way", 1, 1, AudioRolloffMode::Linear, 10, 10.5f, 10.25f, false, 1, 0.5},
        {"3D linear, beyond the far edge", 1, 1, AudioRolloffMode::Linear, 10, 10.5f, 11, false, 1, 0.0},
        {"3D linear, volume 0.5", 0.5f, 1, AudioRolloffMode::Linear, 1, 21, 11, false, 1, 0.25},
        {"3D logarithmic", 1, 1, AudioRolloffMode::Logarithmic, 2, 500, 8, false, 1, 0.25},
        {"3D logarithmic, held at the far edge", 1, 1, AudioRolloffMode::Logarithmic, 1, 4, 8, false, 1, 0.25},
        {"3D logarithmic, inside the near edge", 1, 1, AudioRolloffMode::Logarithmic, 5, 500, 2, false, 1, 1.0},
        {"half 2D, half 3D out of reach", 1, 0.5f, AudioRolloffMode::Linear, 10, 10.5f, 12, false, 1, 0.5},
        {"half 2D, half 3D half way", 1, 0.5f, AudioRolloffMode::Linear, 10, 10.5f, 10.25f, false, 1, 0.75},
        {"muted", 1, 0, AudioRolloffMode::Linear, 1, 2, 0, true, 1, 0.0},
        {"listener at half volume", 1, 0, AudioRolloffMode::Linear, 1, 2, 0, false, 0.5f, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world removes the previous case's speaker and listener, which would otherwise be
        // heard or found as well.
        World::ResetForTests(0.1);
        AudioListener::SetVolume(c.listenerVolume);
        auto path = Start();
        GameObject* cam = W().CreateGameObject("Main Camera");
        cam->transform()->localPosition = {3, 4, -10};
        cam->AddComponent<AudioListener>();
        GameObject* go = W().CreateGameObject("speaker");
        // Only z differs from the listener, so the distance is exactly c.distance. The listener is
        // away from the origin, so measuring from there would give wrong gains.
        go->transform()->localPosition = {3, 4, -10 + c.distance};
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(Tone(1));
        s->SetVolume(c.volume);
        s->SetSpatialBlend(c.blend);
        s->rolloffMode = c.rolloff;
        s->SetMinDistance(c.min);
        s->SetMaxDistance(c.max);
        s->mute = c.mute;
        s->Play();
        // Eight ticks are 0.8 s, which leaves 0.3 s after the half-second clip to check for
        // silence.
        Ticks(8);
        AudioSystem::StopMix();

        Wav w = ReadWav(path);
        ASSERT_EQ(w.rate, kRate);
        ASSERT_EQ(w.channels, 2);
        EXPECT_EQ(w.frames(), 8 * kTick);
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_NEAR(Peak(w, ch, 0, kRate / 2), 0.5 * c.gain, 2e-3) << "channel " << ch;
            // The sine starts and ends near zero, below the measuring floor, so the sounding
            // length may fall short by up to one period of 48 frames.
            EXPECT_NEAR(SoundingFrames(w, ch), c.gain > 0 ? kRate / 2 : 0, 48) << "channel " << ch;
            EXPECT_EQ(Peak(w, ch, kRate / 2 + 48, w.frames()), 0.0) << "channel " << ch;
        }
    }
}

TEST_F(AudioMixTest, WithoutAListenerTheMainCameraHears) {
    auto path = Start();
    GameObject* cam = W().CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->localPosition = {0, 0, -10};
    auto* s = W().CreateGameObject("speaker")->AddComponent<AudioSource>();
    s->SetClip(Tone(1));
    s->SetSpatialBlend(1);
    s->rolloffMode = AudioRolloffMode::Linear;
    s->SetMinDistance(10);
    s->SetMaxDistance(10.5f);
    // The camera is at z = -10, so the distance is 10.25 and the gain 0.5, giving a peak of 0.5 *
    // 0.5 = 0.25. Measured from the origin the source would be inside the near edge and peak at
    // 0.5.
    s->transform()->localPosition = {0, 0, 0.25f};
    s->Play();
    Ticks(6);
    AudioSystem::StopMix();
    EXPECT_NEAR(Peak(ReadWav(path), 0, 0, kRate / 2), 0.25, 2e-3);
}

TEST_F(AudioMixTest, StereoClipsKeepTheirChannels) {
    auto path = Start();
    auto* s = W().CreateGameObject("speaker")->AddComponent<AudioSource>();
    s->SetClip(Tone(2));
    s->Play();
    Ticks(6);
    AudioSystem::StopMix();
    Wav w = ReadWav(path);
    EXPECT_NEAR(Peak(w, 0, 0, w.frames()), 0.5, 2e-3);
    EXPECT_NEAR(Peak(w, 1, 0, w.frames()), 0.25, 2e-3);
}

TEST_F(AudioMixTest, FollowsSourcesThatComeAndGo) {
    auto path = Start();
    GameObject* go = W().CreateGameObject("speaker");
    auto* first = go->AddComponent<AudioSource>();
    first->SetClip(Tone(1));
    // Looping means the first source would not end by itself; the silence that follows comes from
    // destroying it.
    first->loop = true;
    first->Play();
    Ticks(2);  // 0.2 s of the first, then it goes
    W().DestroyImmediate(first);
    Ticks(2);  // 0.2 s of silence, then a second source, at half volume
    auto* second = go->AddComponent<AudioSource>();
    second->SetClip(Tone(1));
    second->SetVolume(0.5f);
    second->Play();
    Ticks(3);
    // Left alone, the half-second clip would fill exactly the last two ticks, so silence there
    // shows that Stop reached the mix.
    second->Stop();  // after 0.3 s
    Ticks(2);
    AudioSystem::StopMix();

    Wav w = ReadWav(path);
    ASSERT_EQ(w.frames(), 9 * kTick);
    EXPECT_NEAR(Peak(w, 0, 0, 2 * kTick), 0.5, 2e-3);
    EXPECT_EQ(Peak(w, 0, 2 * kTick, 4 * kTick), 0.0);
    EXPECT_NEAR(Peak(w, 0, 4 * kTick, 7 * kTick), 0.25, 2e-3);
    EXPECT_EQ(Peak(w, 0, 7 * kTick, 9 * kTick), 0.0);
}

TEST_F(AudioMixTest, NothingIsMixedWithoutAMix) {
    EXPECT_FALSE(AudioSystem::Mix());
    // The parent directories don't exist, so the file can't be created. The error names the path,
    // and no mix is left active afterwards.
    auto error = AudioSystem::StartMix((dir.path() / "no" / "such" / "dir" / "mix.wav").string());
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("mix.wav"), std::string::npos) << *error;
    EXPECT_FALSE(AudioSystem::Mix());
}

}  // namespace
}  // namespace gs::test
