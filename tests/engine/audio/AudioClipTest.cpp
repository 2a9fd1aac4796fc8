// Clips decoded from sound files: their real length and samples, what is
// refused, and clips taken from packs and made from a source tree.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SourceTree.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/EngineTestUtil.h"
#include "engine/audio/SoundFiles.h"

namespace gs::test {
namespace {

// Writes sine files with SineFile, decodes them with AudioClip::Decode and compares channels,
// rate, frame count and length with what was asked for. Input that can't be used has to give no
// clip and a non-empty error. The last test sends files through a source tree, a pack and a
// bundle, so the folder scan, the pack kind and the decoder are checked as one chain.
TEST(AudioClipTest, DecodesWavAndOggWithTheirRealLength) {
    struct Case {
        const char* what;
        int format, channels, rate, frames;
    } cases[] = {
        {"wav mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, 24000},
        {"wav stereo 22050", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 33075},
        {"wav float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 8000, 100},
        {"ogg vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 44100},
        {"ogg vorbis stereo", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000, 12000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = SineFile(c.format, c.channels, c.rate, c.frames);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        auto clip = AudioClip::Decode("tone", bytes, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->GetName(), "tone");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), c.frames);
        // Frames are counted per channel, so stereo does not double the length: 33075 frames at
        // 22050 Hz last 1.5 s.
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
    }
    // Lossless samples come through as written: the sine's crest at a
    // quarter of the first period (48 samples), on each channel.
    auto clip = AudioClip::Decode("tone", SineFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 96), nullptr);
    ASSERT_TRUE(clip);
    // The crest is at frame 12, and with two interleaved channels that frame fills indices 24 and
    // 25. Half of full scale is 0.5 * 32768 = 16384; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(clip->data()[24], 16384, 1);
    EXPECT_NEAR(clip->data()[25], 16384, 1);
    // Channel takes one side out of the interleaved data, so its index counts frames and the crest
    // is back at 12.
    EXPECT_EQ(clip->Channel(1).size(), 96u);
    EXPECT_NEAR(clip->Channel(1)[12], 16384, 1);
}

TEST(AudioClipTest, RefusesWhatIsNoMonoOrStereoSound) {
    // Thirty bytes end inside the format chunk, which starts at byte 12 and runs to byte 36,
    // before any sample.
    std::string truncated = SineFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, 100).substr(0, 30);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all, just some text"},
        {"header cut short", truncated},
        {"three channels", SineFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 48000, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::Decode("x", c.bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AudioClipTest, ClipsComeFromPacksAndSourceTrees) {
    RegisterAudioComponents();
    TempDir dir;
    std::string wav = SineFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000, 4800);
    WriteFile(dir.path() / "tree" / "Beep.wav", wav);
    // The upper-case extension has to be recognised too. Entry names drop the extension, and Beep
    // is expected before Hum.
    WriteFile(dir.path() / "tree" / "Hum.OGG", SineFile(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 48000, 4800));
    auto entries = SourceTree::PackEntries(dir.path() / "tree");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, PackKind::Audio);
    EXPECT_EQ(entries[0].name, "Beep");
    EXPECT_EQ(entries[1].kind, PackKind::Audio);
    EXPECT_EQ(entries[1].name, "Hum");

    // Writing the pack does not check the sound, so this entry gets in and fails only when it is
    // loaded, with an error that names it.
    entries.push_back({PackKind::Audio, "broken", "RIFF but nothing more"});
    auto path = (dir.path() / "sounds.pack").string();
    AssetPack::WriteFile(path, entries);
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    auto beep = std::dynamic_pointer_cast<AudioClip>(bundle->LoadAsset("Beep"));
    ASSERT_TRUE(beep);
    // 4800 frames at 48000 Hz last 0.1 s.
    EXPECT_FLOAT_EQ(beep->length(), 0.1f);
    EXPECT_TRUE(std::dynamic_pointer_cast<AudioClip>(bundle->LoadAsset("Hum")));

    ConsoleCapture console;
    EXPECT_FALSE(bundle->LoadAsset("broken"));
    ASSERT_EQ(console.errors.size(), 1u);
    EXPECT_NE(console.errors[0].find("'broken'"), std::string::npos) << console.errors[0];
    EXPECT_EQ(PackKindName(PackKind::Audio), "audio");
    EXPECT_EQ(PackKindFromName("audio"), PackKind::Audio);
}

}  // namespace
}  // namespace gs::test
