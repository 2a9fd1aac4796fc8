// The scene behaviours in a game run headless (`gameshell run --source
// --audio-out`): a scene from a pack with a 3D background sound, a button
// and toggle with their click sound, a coin sound played three times over,
// the link line and a walker with its talk bubble from a template. The
// script logs what it sees; the mix is read back for the levels and lengths
// the sources' settings give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SoundFiles.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

namespace fs = std::filesystem;

// The script's lines, in order, without their "scene: " prefix.
std::vector<std::string> SceneLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find("[DEBUG]:scene: "); at != std::string::npos) lines.push_back(line.substr(at + 15));
    return lines;
}

// Stretches of channel `c` above the floor, split where it stays quiet for
// longer than `gap` frames: (first frame, frame count, peak).
struct Stretch {
    long long first, frames;
    double peak;
};
std::vector<Stretch> Runs(const Wav& w, int c, long long gap = 480, double floor = 1e-3) {
    std::vector<Stretch> runs;
    long long last = -gap - 1;
    for (long long i = 0; i < w.frames(); ++i) {
        double v = std::fabs(static_cast<double>(w.samples[static_cast<std::size_t>(i * w.channels + c)]));
        if (v <= floor) continue;
        if (i - last > gap) runs.push_back({i, 0, 0.0});
        runs.back().frames = i - runs.back().first + 1;
        runs.back().peak = std::max(runs.back().peak, v);
        last = i;
    }
    return runs;
}

TEST(SceneRunTest, TheBehavioursOfAParkScene) {
    TempDir dir;
    fs::path game = dir.path() / "game";
    fs::copy(GS_SCENE_GAME, game, fs::copy_options::recursive);
    // Half a second of a 1 kHz tone at half of full scale.
    WriteFile(game / "packs" / "sounds" / "Tone.wav", SineFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, 24000));
    fs::path wav = dir.path() / "mix.wav";
    std::string cmd = std::string(GS_GAMESHELL) + " run --source " + game.string() + " --data-dir " +
                      (dir.path() / "data").string() + " --frames 1000 --fixed-dt 0.02 --audio-out " + wav.string() +
                      " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string log = ReadFile(dir.path() / "data" / "resources" / "game.log");
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    std::vector<std::string> lines = SceneLines(log);
    auto count = [&](const std::string& s) { return std::count(lines.begin(), lines.end(), s); };

    // The button's click and the toggle switched on; switched off, nothing.
    EXPECT_EQ(count("click UISystem"), 2) << log;
    // Ten in front of the camera: full volume to 10, silent from 10.5.
    EXPECT_EQ(count("3d Speaker 10.00 10.50 1.0 true"), 1) << log;
    EXPECT_EQ(count("bubble hello true Slot"), 1) << log;
    EXPECT_EQ(count("coins 3"), 1) << log;
    EXPECT_EQ(count("coins gone after 0.5"), 1) << log;
    EXPECT_EQ(count("handover false"), 1) << log;
    // Every 0.1 s at 50 frames a second: five frames, or six where the
    // frame times summed fall a hair short.
    EXPECT_TRUE(count("link 2 points, end 3, 7 frames, last cell false, every 5 frames") +
                    count("link 2 points, end 3, 7 frames, last cell false, every 5 6 frames") ==
                1)
        << log;
    EXPECT_EQ(count("removed Speaker"), 1) << log;

    // From the idle pose on, each state and how long it lasted (to a frame):
    // the pose, the hand-over, the rest of the leg at 5 a second, the fade
    // out, the hiding, the fade in.
    double idleAt = -1;
    std::vector<std::pair<std::string, double>> states;
    for (const auto& l : lines) {
        std::istringstream in(l);
        std::string word, name;
        double value = 0;
        in >> word;
        if (word == "idle") in >> name >> idleAt;
        if (word == "state" && in >> name >> value) states.emplace_back(name, value);
    }
    ASSERT_GT(idleAt, 0.0) << log;
    std::vector<std::pair<std::string, double>> want = {{"Stand", 3.0}, {"SendItem", 3.0}, {"Walk", (1.0 - idleAt) / 5},
                                                        {"FadeOut", 1.0}, {"Hide", 5.0},   {"FadeIn", 1.0}};
    ASSERT_GE(states.size(), want.size() + 1) << log;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(states[i + 1].first, want[i].first) << log;
        EXPECT_NEAR(states[i + 1].second, want[i].second, 0.021) << want[i].first;
    }

    // The background sound at 10.25 (gain 0.5), then the three coins at
    // once (0.1 each, in phase): each the clip's length.
    Wav w = ReadWav(wav);
    ASSERT_EQ(w.rate, 48000);
    ASSERT_EQ(w.channels, 2);
    for (int c = 0; c < 2; ++c) {
        std::vector<Stretch> runs = Runs(w, c);
        ASSERT_EQ(runs.size(), 2u) << "channel " << c;
        EXPECT_NEAR(runs[0].peak, 0.5 * 0.5, 2e-3);
        EXPECT_NEAR(runs[0].frames, 24000, 48);
        EXPECT_NEAR(runs[1].peak, 3 * 0.1 * 0.5, 2e-3);
        EXPECT_NEAR(runs[1].frames, 24000, 48);
    }
}

}  // namespace
}  // namespace gs::test
