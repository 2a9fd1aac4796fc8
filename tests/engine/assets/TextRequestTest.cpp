// Reading a file address as text, completing in a later frame.
#include <gtest/gtest.h>

#include "engine/assets/TextRequest.h"
#include "engine/EngineTestUtil.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

// Starts a read with Get, sees it still pending, ticks the world once and then expects it done,
// with either the text or an error, on files in the fixture's own temporary directory.
class TextRequestTest : public EngineTest {
protected:
    TempDir dir;
};

TEST_F(TextRequestTest, ReadsPathsAndFileAddressesInALaterFrame) {
    // The explicit length of 12 (four letters, a newline, a NUL, six letters) keeps the bytes
    // after the NUL, which a plain literal would drop.
    WriteFile(dir.path() / "a b.txt", std::string("line\n\0binary", 12));
    WriteFile(dir.path() / "empty.txt", "");
    const std::string file = (dir.path() / "a b.txt").string();
    const struct {
        std::string address;
        std::string text;
    } cases[] = {
        {file, std::string("line\n\0binary", 12)},
        {"file://" + file, std::string("line\n\0binary", 12)},
        {(dir.path() / "empty.txt").string(), ""},
    };
    for (const auto& c : cases) {
        auto req = TextRequest::Get(c.address);
        EXPECT_FALSE(req->IsDone()) << c.address;
        W().Tick();
        ASSERT_TRUE(req->IsDone()) << c.address;
        EXPECT_EQ(req->error(), "") << c.address;
        EXPECT_EQ(req->text(), c.text) << c.address;
    }
    EXPECT_EQ(TextRequest::PathOf("file:///a/b"), "/a/b");
    EXPECT_EQ(TextRequest::PathOf("/a/b"), "/a/b");
}

TEST_F(TextRequestTest, UnreadableAddressesReportAnError) {
    for (const std::string& address :
         {(dir.path() / "missing.txt").string(), "file://" + (dir.path() / "missing.txt").string(), dir.str()}) {
        auto req = TextRequest::Get(address);
        W().Tick();
        ASSERT_TRUE(req->IsDone()) << address;
        EXPECT_NE(req->error().find(address), std::string::npos) << address << ": " << req->error();
        EXPECT_EQ(req->text(), "");
    }
}

}  // namespace
}  // namespace gs::test
