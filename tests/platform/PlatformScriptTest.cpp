// A script drives the platform services by name through the desktop SDK
// stand-in, against the platform peer, frame by frame.
#include "PlatformFixture.h"
#include "peers/PlatformPeer.h"
#include "platform/Wraps.h"

namespace {

using gs::peers::PlatformPeer;

class PlatformScriptTest : public gs::test::PlatformFixture {};

// Drives one scripted session from login through the price list to customer service, then checks
// both what the native side was told and what the peer was asked.
TEST_F(PlatformScriptTest, LoginShopAndCustomerServiceFromAScript) {
    PlatformPeer peer;
    gs::BuildSettings::Set("target.profile", "windows");
    gs::BuildSettings::Set("sdk.uid", "script-uid");
    gs::BuildSettings::Set("sdk.client.version", "3.1");
    UsePlatformAt(peer.Host());
    gs::NativeBridge::Install(nullptr);  // the desktop stand-in
    gs::World::Main().CreateGameObject("GameManager")->AddComponent<gs::PlatformBehaviour>();
    gs::RegisterPlatform(L);

    // The sink captures a local string by reference, so it is valid only while this test body
    // runs.
    std::string errors;
    gs::lua::SetErrorSink(L, [&errors](const std::string& e) { errors += e + "\n"; });
    ASSERT_TRUE(Run(gs::test::ReadFile(gs::test::SourceDir() / "tests/lua/scripts/platform_login.lua"))) << errors;
    ASSERT_TRUE(Run("start()")) << errors;
    // The predicate ticks the world itself, so each poll is also a frame. It stops on the script's
    // done flag or on the first error, so a failing script ends the wait at once, and the console
    // text is printed if neither comes.
    ASSERT_TRUE(PumpUntil([&] {
        gs::World::Main().Tick();
        // Until the script sets done to a boolean, value_or(false) counts it as not finished.
        return gs::lua::LuaRef::Global(L, "done").As<bool>().value_or(false) || !errors.empty();
    })) << mConsole;
    EXPECT_TRUE(errors.empty()) << errors;
    EXPECT_EQ(Calls(), (std::vector<std::string>{"UpdateLoadingDlg reqServerInfo", "SetServerAddress 127.0.0.1:29000",
                                                 "OnLoginResult pp1", "Init gem60", "ShowQuestionContent refunded"}));
    // rfind with position 0 can match only at the start, so a result of 0 means the target begins
    // with this text. What follows level=5& is left unchecked, and at(0) throws if no price list
    // was requested.
    EXPECT_EQ(peer.Requests(PlatformPeer::Endpoint::PriceList).at(0).target.rfind(
                  "/paycenter/google/buildPanel?account=pp1&uid=script-uid&subgame=7&roleId=role1&level=5&", 0),
              0u);
}

TEST_F(PlatformScriptTest, BadArgumentsFromAScriptAreErrors) {
    gs::RegisterPlatform(L);
    std::string errors;
    gs::lua::SetErrorSink(L, [&errors](const std::string& e) { errors += e + "\n"; });
    // A string stands where the binding wants another type. Run must report failure and the error
    // must name the method, so a script writer can find the bad call.
    EXPECT_FALSE(Run("PlatformManager.GetInstance():SdkLogin('yes')"));
    EXPECT_FALSE(Run("PlatformManager.GetInstance():Purchase('a', 'b')"));
    EXPECT_NE(errors.find("PlatformManager.SdkLogin"), std::string::npos) << errors;
    EXPECT_NE(errors.find("PlatformManager.Purchase"), std::string::npos) << errors;
    // The arguments are refused before anything reaches the native side, so nothing is recorded
    // there.
    EXPECT_TRUE(native->calls.empty());
}

}  // namespace
