// Build settings: a value from outside is checked against its setting's type
// and range, and the refusal says what the setting accepts.
#include <gtest/gtest.h>

#include "shell/BuildSettings.h"

namespace {

// Check returns an empty optional for an accepted value and a reason otherwise, so EXPECT_FALSE
// here means accepted. New settings are covered automatically because the loop walks the whole
// table.
TEST(BuildSettingsTest, EveryDefaultSuitsItsOwnType) {
    for (const auto& e : gs::BuildSettings::All()) {
        EXPECT_FALSE(gs::BuildSettings::Check(e.name, e.defaultValue)) << e.name << " = '" << e.defaultValue << "'";
        EXPECT_FALSE(e.type.empty()) << e.name;
    }
}

TEST(BuildSettingsTest, ValuesAreCheckedAgainstTypeAndRange) {
    struct Case {
        const char* name;
        std::string value;
        bool ok;
    };
    // Rows sit on both sides of each limit: 1 and 64 pass for net.threads while 0 fails, and 65535
    // passes for a port while 65536 fails. Numbers must be used up completely, so 2x fails.
    // Choices are case-sensitive, hex digits are not. Empty text is judged per setting: fine for
    // device.id, refused for cs.host.
    const Case cases[] = {
        {"net.threads", "1", true},
        {"net.threads", "64", true},
        {"net.threads", "0", false},
        {"net.threads", "-1", false},
        {"net.threads", "100000", false},
        {"net.threads", "2x", false},
        {"net.threads", "", false},
        {"platform.http.timeout", "abc", false},
        {"platform.http.timeout", "99999999999999999999", false},  // beyond a long long
        {"cs.port", "65535", true},
        {"cs.port", "65536", false},
        {"target.profile", "ios", true},
        {"target.profile", "bogus", false},
        {"target.profile", "Android", false},
        {"device.low", "yes", true},
        {"device.low", "maybe", false},
        {"script.key", "12345678", true},
        {"script.key", "1234567", false},
        {"script.iv", "00112233AABBccdd", true},
        {"script.iv", "0011223344556677ff", false},
        {"script.iv", "001122334455667g", false},
        {"update.patch.publickey", "", true},
        {"update.patch.publickey", std::string(64, 'a'), true},
        {"update.patch.publickey", "abcd", false},
        {"cs.host", "", false},
        {"device.id", "", true},
        {"platform.scheme", "https://", true},
        {"platform.scheme", "ftp://", false},
    };
    for (const auto& c : cases) {
        auto why = gs::BuildSettings::Check(c.name, c.value);
        // A missing reason means accepted, hence the negation. The reason is added to the failure
        // output only when there is one, because an empty optional must not be dereferenced.
        EXPECT_EQ(!why, c.ok) << c.name << " = '" << c.value << "'" << (why ? ": " + *why : "");
    }
}

// Looks for fragments instead of the full sentence, so the wording around them can change. The
// rejected value itself has to be quoted too.
TEST(BuildSettingsTest, ARefusalNamesTheSettingItsTypeAndRange) {
    auto why = gs::BuildSettings::Check("net.threads", "100000");
    ASSERT_TRUE(why);
    for (const char* part : {"net.threads", "int 1..64", "from 1 to 64", "100000"})
        EXPECT_NE(why->find(part), std::string::npos) << part << " in: " << *why;

    why = gs::BuildSettings::Check("target.profile", "bogus");
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("one of android, ios, windows, editor"), std::string::npos) << *why;

    // A name that is not in the table is refused with a reason of its own, not silently accepted.
    why = gs::BuildSettings::Check("no.such", "1");
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("unknown setting 'no.such'"), std::string::npos) << *why;
}

}  // namespace
