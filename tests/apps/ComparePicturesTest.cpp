/*
 * Writes small PNGs to a temporary directory and compares them by path, checking the count of
 * differing pixels, the difference picture and the errors thrown for bad input. The fixture
 * encodes raw pixels and hands back the path, so a test can build its input inside the call. The
 * default name of the difference picture is checked without any files.
 */
#include "ComparePictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/PngImage.h"
#include "support/TestSupport.h"

namespace {

using Pixels = std::vector<std::uint8_t>;  // RGBA, bottom row first

class ComparePicturesTest : public ::testing::Test {
protected:
    // rgba must hold w * h * 4 bytes. A failed encode is recorded with EXPECT, since ASSERT cannot
    // be used in a function that returns a value.
    std::string Put(const std::string& name, int w, int h, const Pixels& rgba) {
        std::string path = (mDir.path() / name).string(), bytes, error;
        EXPECT_TRUE(gs::PngImage::Encode(gs::PngImage{w, h, rgba}, bytes, error)) << error;
        gs::test::WriteFile(path, bytes);
        return path;
    }
    // A 3 x 2 grey picture.
    static Pixels Grey() { return Pixels(3 * 2 * 4, 128); }
    std::string Path(const std::string& name) const { return (mDir.path() / name).string(); }

    gs::test::TempDir mDir;
};

TEST_F(ComparePicturesTest, CountsPixelsOffByMoreThanTheTolerance) {
    Pixels b = Grey();
    b[0] += 3;                    // bottom-left red, a little
    // In a picture 3 wide, x 2 in row 1 is pixel 5, and its alpha is byte 5 * 4 + 3 = 23, the last
    // one. It drops from 128 to 28, a difference of 100.
    b[(1 * 3 + 2) * 4 + 3] = 28;  // top-right alpha, a lot
    std::string pa = Put("a.png", 3, 2, Grey()), pb = Put("b.png", 3, 2, b);
    struct Case {
        int tolerance;
        long long differing;
    };
    // A difference equal to the tolerance does not count. The two changed pixels are off by 3 and
    // 100, so both count at 2, one is left at 3, and none at 100.
    for (Case c : {Case{0, 2}, Case{2, 2}, Case{3, 1}, Case{99, 1}, Case{100, 0}, Case{255, 0}}) {
        auto r = gs::ComparePictures(pa, pb, c.tolerance, "");
        EXPECT_EQ(r.differing, c.differing) << "tolerance " << c.tolerance;
        EXPECT_EQ(r.width, 3);
        EXPECT_EQ(r.height, 2);
    }
    EXPECT_EQ(gs::ComparePictures(pa, pa, 0, "").differing, 0);
}

TEST_F(ComparePicturesTest, TheDifferencePictureIsRedWhereThePicturesDifferAndPaleElsewhere) {
    Pixels b = Grey();
    // Rows are stored from the bottom up, so row 1 is the top one and byte 12 is the red of its
    // first pixel.
    b[1 * 3 * 4] = 0;  // top-left
    std::string diff = Path("d.png");
    gs::ComparePictures(Put("a.png", 3, 2, Grey()), Put("b.png", 3, 2, b), 0, diff);

    gs::PngImage d;
    std::string error;
    ASSERT_TRUE(gs::PngImage::Decode(gs::test::ReadFile(diff), d, error)) << error;
    ASSERT_EQ(d.width, 3);
    ASSERT_EQ(d.height, 2);
    // Turns a row counted from the top into the stored order: with a height of 2, yFromTop 0 is
    // row 1.
    auto at = [&](int x, int yFromTop) { return &d.rgba[((d.height - 1 - yFromTop) * d.width + x) * 4]; };
    const std::uint8_t* red = at(0, 0);
    EXPECT_EQ(std::vector<int>(red, red + 4), (std::vector<int>{255, 0, 0, 255}));
    for (auto [x, y] : {std::pair{1, 0}, {2, 0}, {0, 1}, {2, 1}}) {
        const std::uint8_t* p = at(x, y);
        EXPECT_EQ(p[0], p[1]) << x << "," << y;
        EXPECT_EQ(p[1], p[2]) << x << "," << y;
        EXPECT_GT(p[0], 200) << x << "," << y;  // a pale ghost, never red
    }
}

TEST_F(ComparePicturesTest, RefusesWhatCannotBeComparedWithAClearError) {
    std::string grey = Put("a.png", 3, 2, Grey());
    // 2 x 3 has as many pixels as 3 x 2, so comparing byte counts alone would not tell the two
    // apart.
    std::string wide = Put("wide.png", 2, 3, Pixels(2 * 3 * 4, 128));
    gs::test::WriteFile(mDir.path() / "junk.png", "not a picture");
    struct Case {
        std::string a, b;
        int tolerance;
        std::string diff, says;
    };
    // Each case has one thing wrong, and says is a part of the message it must give. The
    // tolerances -1 and 256 lie just outside the accepted range.
    for (const Case& c : {
             Case{grey, Path("missing.png"), 0, "", "cannot read " + Path("missing.png")},
             Case{Path("junk.png"), grey, 0, "", Path("junk.png") + ": not a readable PNG"},
             Case{grey, wide, 0, "", "differ in size: " + grey + " is 3 x 2, " + wide + " is 2 x 3"},
             Case{grey, grey, -1, "", "must be 0 to 255"},
             Case{grey, grey, 256, "", "must be 0 to 255"},
             Case{grey, grey, 0, Path("no/such/dir/d.png"), "cannot write " + Path("no/such/dir/d.png")},
         }) {
        try {
            gs::ComparePictures(c.a, c.b, c.tolerance, c.diff);
            ADD_FAILURE() << "compared: " << c.says;
        } catch (const gs::CompareError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// The suffix goes in before the extension, and a bare file name gains no directory.
TEST(ComparePicturesDefault, TheDifferencePictureGoesBesideA) {
    EXPECT_EQ(gs::DefaultDiffPath("out/lobby.png"), "out/lobby.diff.png");
    EXPECT_EQ(gs::DefaultDiffPath("lobby.png"), "lobby.diff.png");
}

}  // namespace
