// The native part's side: activity calls by name, messages back by name, the
// eight callbacks, and the desktop stand-in's timing.
#include "PlatformFixture.h"
#include "net/AuthcManager.h"
#include "net/LuaProtocolPort.h"
#include "peers/PlatformPeer.h"

namespace {

using gs::NativeArg;
using gs::NativeBridge;
using gs::PlatformBehaviour;
using gs::peers::PlatformPeer;
using E = PlatformPeer::Endpoint;
using Strings = std::vector<std::string>;

// The token is a distinctive text, so that searching the captured console for it shows whether it
// was ever logged.
const std::string kAccount = R"({"uid":"u1","token":"sdk-secret","accountType":"fb","accountNickName":"Ann"})";

// Joins the three ends a callback can touch: the peer that counts requests, the Lua tables that
// record calls, and the PlatformManager state.
class PlatformBehaviourTest : public gs::test::PlatformFixture {
protected:
    // The base goes first because it resets the world and the settings; an object or host set
    // before that would be lost.
    void SetUp() override {
        PlatformFixture::SetUp();
        UsePlatformAt(peer.Host());
        RecordingTables();
        // The scene object the native part addresses.
        behaviour = gs::World::Main().CreateGameObject("GameManager")->AddComponent<PlatformBehaviour>();
    }
    // The script port factory captures this fixture, so it is removed together with the network
    // manager before the base takes the rest down.
    void TearDown() override {
        Authc::AuthcManager::ResetForTests();
        Authc::AuthcManager::SetScriptPortFactory(nullptr);
        PlatformFixture::TearDown();
    }
    // Each login chain starts with one init request, so this counts the chains started.
    size_t Inits() const { return peer.Requests(E::Init).size(); }
    // The network manager, delivering to "LuaProtocolManager" as the game's does.
    void StartNetwork() {
        // The factory is in place before the manager is first asked for, so the manager comes up
        // with a port that delivers to this test's Lua state.
        Authc::AuthcManager::SetScriptPortFactory([this] { return std::make_unique<Authc::LuaProtocolPort>(L); });
        Authc::AuthcManager::GetInstance();
    }

    PlatformPeer peer;
    PlatformBehaviour* behaviour = nullptr;
};

// While IsSdkLogin holds, a further login result is dropped whole: u2 leaves no log line, no call
// and no changed field.
TEST_F(PlatformBehaviourTest, AnSdkLoginIsTakenOncePerLogin) {
    behaviour->OnLoginResult(kAccount);
    behaviour->OnLoginResult(R"({"uid":"u2","token":"t2","accountType":"x","accountNickName":"y"})");
    EXPECT_EQ(Calls(), Strings{"UpdateLoadingDlg reqServerInfo"});
    EXPECT_EQ(Count(Debug("login sdk success")), 1);
    EXPECT_TRUE(PM().IsSdkLogin());
    EXPECT_EQ(PM().GetSdkUid(), "u1");
    EXPECT_EQ(PM().GetSdkToken(), "sdk-secret");
    EXPECT_EQ(PM().GetAccountType(), "fb");
    EXPECT_EQ(PM().GetAccountNickName(), "Ann");
    // The three calls are the loading dialog, then SetServerAddress and OnLoginResult from the end
    // of the chain.
    ASSERT_TRUE(PumpUntil([&] { return Calls().size() == 3; })) << mConsole;
    EXPECT_EQ(Inits(), 1u);
    EXPECT_EQ(Count("sdk-secret"), 0);

    // Logging out opens the door for the next login, which starts a new chain.
    behaviour->OnLogoutResult(std::nullopt);
    EXPECT_EQ(Count(Debug("logout sdk success")), 1);
    EXPECT_FALSE(PM().IsSdkLogin());
    // The number 7 is read as the text "7", and the absent members overwrite the previous
    // account's token and nickname instead of leaving them in place.
    behaviour->OnLoginResult(R"({"uid":7})");  // members left out read as empty text
    EXPECT_EQ(PM().GetSdkUid(), "7");
    EXPECT_EQ(PM().GetSdkToken(), "");
    EXPECT_EQ(PM().GetAccountNickName(), "");
    ASSERT_TRUE(PumpUntil([&] { return Inits() == 2; }));

    // So does a new native login request.
    PM().SdkLogin(true);
    // Asking for a login clears the flag, which is what lets the next result through without a
    // logout before it.
    EXPECT_FALSE(PM().IsSdkLogin());
    behaviour->OnLoginResult(kAccount);
    ASSERT_TRUE(PumpUntil([&] { return Inits() == 3; }));
}

// Covers no argument at all, empty text, JSON that is no object and text that is no JSON. Each one
// must log the callback's own error and leave the manager as it was.
TEST_F(PlatformBehaviourTest, ArgumentsThatAreNotObjectsChangeNothing) {
    PM().SetAccountType("kept");
    const std::optional<std::string> bad[] = {std::nullopt, "", "null", "[]", "[{}]", "42", "not json", "{"};
    for (const auto& arg : bad) {
        SCOPED_TRACE(arg.value_or("(none)"));
        // The console is never cleared between rounds, so each round compares with the counts
        // taken just before it.
        int before[3] = {Count(Error("login sdk result data null")), Count(Error("bind account result data null")),
                         Count(Error("purchase result data null"))};
        behaviour->OnLoginResult(arg);
        behaviour->OnBindAccountResult(arg);
        behaviour->OnPurchaseResult(arg);
        EXPECT_EQ(Count(Error("login sdk result data null")), before[0] + 1);
        EXPECT_EQ(Count(Error("bind account result data null")), before[1] + 1);
        EXPECT_EQ(Count(Error("purchase result data null")), before[2] + 1);
        EXPECT_FALSE(PM().IsSdkLogin());
        EXPECT_EQ(PM().GetAccountType(), "kept");
    }
    EXPECT_TRUE(Calls().empty());
    // A request started by mistake would reach the peer from another thread, so it gets a little
    // time to show up before the count is checked.
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(Inits(), 0u);
}

TEST_F(PlatformBehaviourTest, BindPurchaseTokenAndQuit) {
    behaviour->OnBindAccountResult(R"({"accountType":"google","accountNickName":"Bo","extra":[1]})");
    EXPECT_EQ(Count(Debug("bind account success")), 1);
    EXPECT_EQ(PM().GetAccountType(), "google");
    EXPECT_EQ(PM().GetAccountNickName(), "Bo");
    EXPECT_EQ(Calls(), Strings{"OnAccountBindSuccess"});

    // A purchase result reaches no script, whatever it holds.
    behaviour->OnPurchaseResult(R"({"orderId":"1"})");
    behaviour->OnPurchaseResult("junk");
    // Two results came in but one success line is expected: only the object counts, and "junk"
    // takes the error path. Calls stays at 1 from the bind above.
    EXPECT_EQ(Count(Debug("purchase success")), 1);
    EXPECT_EQ(Calls().size(), 1u);

    // Before the native part delivers a token there is no value at all, which differs from an
    // empty one.
    EXPECT_FALSE(PM().GetDeviceToken());
    behaviour->OnRetrieveToken("push-secret");
    EXPECT_EQ(PM().GetDeviceToken(), "push-secret");
    EXPECT_EQ(Count(Debug("retrieve token")), 1);
    EXPECT_EQ(Count("push-secret"), 0);

    EXPECT_FALSE(gs::Application::IsQuitRequested());
    behaviour->OnClickAgreementRefuse("x");
    EXPECT_EQ(Count(Debug("agreement refuse")), 1);
    EXPECT_TRUE(gs::Application::IsQuitRequested());
    // The flag stays set until cleared, so without this the next check would pass even if
    // OnExitGame did nothing.
    gs::Application::ClearQuitRequest();
    behaviour->OnExitGame();
    EXPECT_TRUE(gs::Application::IsQuitRequested());
}

// There is no Tick or pump between the callback and the checks, so the script call has to happen
// inside OnDisconnectResult itself.
TEST_F(PlatformBehaviourTest, DisconnectionReachesTheScriptsAtOnce) {
    StartNetwork();
    behaviour->OnDisconnectResult("ignored");
    EXPECT_EQ(Count(Debug("login failed, retry")), 1);
    EXPECT_EQ(Calls(), Strings{"OnDisconnet table"});
    EXPECT_TRUE(Run("assert(last.self == LuaProtocolManager and last.args[1].failType == 'Str_player_offline_error')"));
}

TEST_F(PlatformBehaviourTest, MissingScriptTablesAreNamedAndSkipped) {
    // Two kinds of gap: LoginManager is no table at all, while LuaProtocolManager exists but lacks
    // its functions. They are reported with different messages.
    ASSERT_TRUE(Run("LoginManager = nil LuaProtocolManager = { }"));
    behaviour->OnBindAccountResult(R"({"accountType":"a","accountNickName":"b"})");
    EXPECT_EQ(Count(Error("no global table \"LoginManager\"; OnAccountBindSuccess skipped")), 1) << mConsole;
    // Nobody hears the offline notice before the network manager runs; once
    // it does, its port has named what the table lacks.
    behaviour->OnDisconnectResult(std::nullopt);
    EXPECT_EQ(Count(Error("the network manager is not running; the offline notice is skipped")), 1) << mConsole;
    StartNetwork();
    behaviour->OnDisconnectResult(std::nullopt);
    EXPECT_EQ(Count("\"LuaProtocolManager\" has no OnConnected, OnDisconnet"), 1) << mConsole;
    // The SDK login goes on without the loading dialog.
    behaviour->OnLoginResult(kAccount);
    EXPECT_TRUE(PM().IsSdkLogin());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PlatformBehaviourTest, ActivityCallsByName) {
    PM().SetSubGameId("s9");
    PM().SdkLogin(false);
    PM().BindAccount();
    PM().EnterGame();
    PM().UpdatePkgFromAppStore();
    PM().Purchase("gem60", "Gems", "0.99", "role1", "12");
    // The version is asked for twice to show that every query goes to the native part; the method
    // list below holds androidGetClientVersion two times.
    EXPECT_EQ(PM().GetClientVersion(), "1.0");
    EXPECT_EQ(PM().GetClientVersion(), "1.0");
    EXPECT_EQ(PM().GetSystemVersion(), "9");

    Strings methods;
    for (const auto& c : native->calls) methods.push_back(c.method);
    EXPECT_EQ(methods, (Strings{"androidNativeLogin", "androidNativeBindAccount", "androidOnEnterGame",
                                "androidUpdatePkgFromGooglePlay", "androidPurchase", "androidGetClientVersion",
                                "androidGetClientVersion", "androidGetSystemVersion"}));
    EXPECT_EQ(native->calls[0].args, (std::vector<NativeArg>{false}));
    // Five arguments become seven: the manager puts its own sub-game id "s9" between price and
    // role, and adds a closing "0".
    EXPECT_EQ(native->calls[4].args,
              (std::vector<NativeArg>{std::string("gem60"), std::string("Gems"), std::string("0.99"),
                                      std::string("s9"), std::string("role1"), std::string("12"), std::string("0")}));
    EXPECT_TRUE(native->calls[1].args.empty());
}

// SendMessage only queues. Nothing has changed before the Tick, and one Tick then delivers all
// four; the two that find no target are logged and do not hold up the others.
TEST_F(PlatformBehaviourTest, MessagesArriveByNameOnTheNextFrame) {
    NativeBridge::SendMessage("GameManager", "OnRetrieveToken", "t1");
    NativeBridge::SendMessage("GameManager", "OnBindAccountResult", R"({"accountType":"a"})");
    NativeBridge::SendMessage("GameManager", "OnNoSuchThing", "x");
    NativeBridge::SendMessage("Nobody", "OnExitGame", std::nullopt);
    EXPECT_FALSE(PM().GetDeviceToken());
    gs::World::Main().Tick();
    EXPECT_EQ(PM().GetDeviceToken(), "t1");
    EXPECT_EQ(PM().GetAccountType(), "a");
    EXPECT_EQ(Count(Error("native message OnNoSuchThing: PlatformBehaviour has no such callback")), 1) << mConsole;
    EXPECT_EQ(Count(Error("native message OnExitGame: no object \"Nobody\" with a PlatformBehaviour")), 1);
    // The exit message was addressed to "Nobody", so it must not fall through to the behaviour on
    // "GameManager".
    EXPECT_FALSE(gs::Application::IsQuitRequested());
}

TEST_F(PlatformBehaviourTest, TheDesktopStandInAnswersAFrameLater) {
    // Replaces the scripted part from the fixture, so from here on the answers come from the
    // settings below instead of FakeNativeState.
    NativeBridge::Install(nullptr);  // the desktop stand-in
    gs::BuildSettings::Set("sdk.uid", "u77");
    // The quotes here and the non-ASCII nickname below check that such text reaches the manager
    // unchanged.
    gs::BuildSettings::Set("sdk.token", "tok \"77\"");
    gs::BuildSettings::Set("sdk.account.nickname", "N\xc3\xa9");
    gs::BuildSettings::Set("sdk.client.version", "2.5");
    EXPECT_EQ(PM().GetClientVersion(), "2.5");
    EXPECT_EQ(PM().GetSystemVersion(), "9");

    PM().SdkLogin(false);
    // The answer must not arrive inside SdkLogin itself; the caller sees the flag still down until
    // the next Tick.
    EXPECT_FALSE(PM().IsSdkLogin());
    gs::World::Main().Tick();
    EXPECT_TRUE(PM().IsSdkLogin());
    EXPECT_EQ(PM().GetSdkUid(), "u77");
    EXPECT_EQ(PM().GetSdkToken(), "tok \"77\"");
    EXPECT_EQ(PM().GetAccountType(), "guest");
    EXPECT_EQ(PM().GetAccountNickName(), "N\xc3\xa9");
    ASSERT_TRUE(PumpUntil([&] { return Inits() == 1; }));
    EXPECT_NE(peer.Requests(E::Init)[0].target.find("clientVersion=2.5&"), std::string::npos);

    PM().Purchase("gem60", "Gems", "0.99", "r", "1");
    PM().BindAccount();
    // Purchase and bind answer on the same schedule as the login: nothing yet, then both in a
    // single Tick.
    EXPECT_EQ(Count("purchase success"), 0);
    gs::World::Main().Tick();
    EXPECT_EQ(Count(Debug("purchase success")), 1);
    EXPECT_EQ(Count(Debug("bind account success")), 1);
}

TEST_F(PlatformBehaviourTest, MacAddressIsFoundOnce) {
    // The fixture lists an empty address first and then six bytes, so the empty one is skipped;
    // each byte becomes two upper-case digits without separators, 0x0A giving "0A".
    EXPECT_EQ(PM().GetMacAddress(), "0A0B0C0D0E0F");
    int walks = 0;
    gs::NetworkInterfaces::SetListerForTests([&walks] {
        ++walks;
        return std::vector<gs::NetworkInterfaces::HardwareAddress>{{}, {}};
    });
    // The manager remembers the address it found, so only a new one asks the new lister.
    Fresh();
    EXPECT_EQ(PM().GetMacAddress(), "unknown");
    EXPECT_EQ(PM().GetMacAddress(), "unknown");
    // Finding nothing is remembered as well: two queries, one walk.
    EXPECT_EQ(walks, 1);
    // The real walk gives upper-case hex digits or "unknown".
    gs::NetworkInterfaces::SetListerForTests(nullptr);
    Fresh();
    const std::string mac = PM().GetMacAddress();
    EXPECT_TRUE(mac == "unknown" || mac.find_first_not_of("0123456789ABCDEF") == std::string::npos) << mac;
}

}  // namespace
