// `gameshell run --audio-out`: a game whose script plays a sound from its
// pack at a known distance from the listener; the file's level and length,
// read back, against the gain the source's settings give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/SoundFiles.h"
#include "RunGame.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

namespace fs = std::filesystem;

fs::path Gameshell() { return GS_GAMESHELL; }

// A tree whose main script puts the listener on a camera at z = -10 and, once
// the clip has loaded, plays it on a linear 3D source 10.25 away (half way
// from its minimum distance 10 to its maximum 10.5: gain 0.5).
void WriteGame(const fs::path& tree) {
    WriteFile(tree / "packs" / "sounds" / "pack.json", "{}");
    WriteFile(tree / "packs" / "sounds" / "Tone.wav", SineFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, 24000));
    WriteRunGame(tree, R"(function GameInit()
    local camera = GameObject("Main Camera")
    camera.transform.position = Vector3(0, 0, -10)
    camera:AddComponent("AudioListener")
    ResourceManager.GetInstance():LoadAsset("sounds", "Tone", function(clip)
        local speaker = GameObject("Speaker")
        speaker.transform.position = Vector3(0, 0, 0.25)
        local source = speaker:AddComponent("AudioSource")
        source.clip = clip
        source.spatialBlend = 1
        source.rolloffMode = AudioRolloffMode.Linear
        source.minDistance = 10
        source.maxDistance = 10.5
        source:Play()
        log:LogDebug(string.format("audio: playing %.3f s", clip.length))
    end)
end
function LuaMainTick(ms) end
function GameExit() end
)");
}

TEST(AudioRunTest, TheMixOfAKnownClipAtAKnownDistance) {
    TempDir dir;
    WriteGame(dir.path() / "game");
    fs::path wav = dir.path() / "mix.wav";
    std::string cmd = Gameshell().string() + " run --source " + (dir.path() / "game").string() + " --data-dir " +
                      (dir.path() / "data").string() + " --frames 60 --fixed-dt 0.02 --audio-out " + wav.string() +
                      " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string log = ReadFile(dir.path() / "data" / "resources" / "game.log");
    ASSERT_NE(log.find("audio: playing 0.500 s"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;

    Wav w = ReadWav(wav);
    ASSERT_EQ(w.rate, 48000);
    ASSERT_EQ(w.channels, 2);
    EXPECT_EQ(w.frames(), 60 * 960);  // 60 frames of 0.02 s
    for (int c = 0; c < 2; ++c) {
        EXPECT_NEAR(Peak(w, c, 0, w.frames()), 0.5 * 0.5, 2e-3) << "channel " << c;
        EXPECT_NEAR(SoundingFrames(w, c), 24000, 48) << "channel " << c;
    }

    // Without the option nothing is written.
    fs::remove(wav);
    std::string plain = Gameshell().string() + " run --source " + (dir.path() / "game").string() + " --data-dir " +
                        (dir.path() / "data").string() + " --frames 5 --fixed-dt 0.02 > /dev/null 2>&1";
    ASSERT_EQ(std::system(plain.c_str()), 0);
    EXPECT_FALSE(fs::exists(wav));

    std::string bad = Gameshell().string() + " run --source " + (dir.path() / "game").string() +
                      " --frames 1 --audio-out " + (dir.path() / "no" / "dir" / "x.wav").string() + " > /dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
}  // namespace gs::test
