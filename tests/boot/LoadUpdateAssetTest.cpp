/*
 * Checks which copy of an update file the root component reads, the packaged one under assets or
 * the downloaded one under data, for each load type. Each load hands its text to a callback some
 * frames after the request, so the tests step the world before looking at the result.
 */
#include "BootFixture.h"

namespace {

using gs::LoadUpdateAssetType;

class LoadUpdateAssetTest : public BootFixture {
protected:
    // What the callback got after the routine ran out ("<none>" for nothing,
    // "<not called>" if it never ran).
    std::string Load(LoadUpdateAssetType luat) {
        // This start value separates a callback that never ran from one that ran with no text.
        std::string got = "<not called>";
        Root()->LoadUpdateAsset("version.txt", [&](std::optional<std::string> text) { got = text.value_or("<none>"); }, luat);
        // The callback writes to the local above by reference, so the load has to finish within
        // these four frames.
        Frames(4);
        return got;
    }
    void Inner(const std::string& text) { gs::test::WriteFile(mTmp.path() / "assets/resources/version.txt", text); }
    void Outer(const std::string& text) { gs::test::WriteFile(mTmp.path() / "data/resources/version.txt", text); }
};

TEST_F(LoadUpdateAssetTest, FallbacksByType) {
    struct Case {
        bool inner, outer;
        LoadUpdateAssetType luat;
        const char* want;
    };
    const Case cases[] = {
        {true, true, LoadUpdateAssetType::AllAsset, "outer"},
        {true, false, LoadUpdateAssetType::AllAsset, "inner"},
        {false, false, LoadUpdateAssetType::AllAsset, "<none>"},
        {true, false, LoadUpdateAssetType::OnlyOutter, "<none>"},
        {true, true, LoadUpdateAssetType::OnlyOutter, "outer"},
        {true, true, LoadUpdateAssetType::OnlyInner, "inner"},
        {false, true, LoadUpdateAssetType::OnlyInner, "<none>"},
    };
    Boot();
    for (const auto& c : cases) {
        // Both copies are removed first, since a file left by the previous case would change which
        // source is found. Removing an absent file is not an error.
        std::filesystem::remove(mTmp.path() / "assets/resources/version.txt");
        std::filesystem::remove(mTmp.path() / "data/resources/version.txt");
        if (c.inner) Inner("inner");
        if (c.outer) Outer("outer");
        EXPECT_EQ(Load(c.luat), c.want) << c.inner << c.outer << static_cast<int>(c.luat);
    }
}

TEST_F(LoadUpdateAssetTest, TheCallbackRunsInALaterFrame) {
    MainScript("function GameInit() end function GameExit() end");
    Boot();
    Inner("1");
    bool called = false;
    Root()->LoadUpdateAsset("version.txt", [&](std::optional<std::string>) { called = true; },
                            LoadUpdateAssetType::OnlyInner);
    // Still false straight after the request, even though the file already exists.
    EXPECT_FALSE(called);
    Frames(2);
    EXPECT_TRUE(called);
    // A missing callback is skipped.
    int errors = Count("[ERROR]");
    // Compared with the error count taken before, so only lines from this load matter.
    Root()->LoadUpdateAsset("version.txt", nullptr, LoadUpdateAssetType::AllAsset);
    Frames(3);
    EXPECT_EQ(Count("[ERROR]"), errors);
}

}  // namespace
