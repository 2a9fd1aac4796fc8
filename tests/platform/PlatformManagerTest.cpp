// The login chain, the product list and the customer-service posts against
// the platform peer, with a scripted native part.
#include "PlatformFixture.h"
#include "peers/PlatformPeer.h"

namespace {

using gs::peers::PlatformPeer;
using E = PlatformPeer::Endpoint;
using Strings = std::vector<std::string>;

// Runs the real HTTP requests against a local peer whose replies each test can replace, with the
// Lua tables recording what reaches the scripts.
class PlatformManagerTest : public gs::test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        UsePlatformAt(peer.Host());
        RecordingTables();
    }
    // An init reply naming these hosts and login path.
    static PlatformPeer::Reply Hosts(const std::string& passport, const std::string& loginUri,
                                     const std::string& notify) {
        // The arguments are pasted into the JSON unescaped, so they must not contain quotes or
        // backslashes.
        return PlatformPeer::Body(R"({"appGame":"g","appChannel":"c","passporturl":")" + passport +
                                  R"(","loginURI":")" + loginUri + R"(","notifyurl":")" + notify +
                                  R"(","isNeedDownload":"false"})");
    }
    // members is pasted in before the closing brace and so has to start with a comma, as in
    // ,"isNeedDownload":"false". Empty text gives a valid object without further members.
    std::string InitReply(const std::string& members) {
        return R"({"appGame":"g1","appChannel":"c1","passporturl":")" + peer.Host() +
               R"(","loginURI":"/vorn_sdk/login","notifyurl":")" + peer.Host() + "\"" + members + "}";
    }
    // Starts the init request as the SDK login result does, and waits for the
    // chain to end: a Lua call, a fail line, or the login step's success.
    void RunChain(const std::string& token = "sdk-secret-token") {
        // Progress is measured against counts taken before the start, so the chain can be run
        // repeatedly in one test. A chain that ends in none of the three ways fails after
        // PumpUntil's five seconds.
        const size_t calls = Calls().size();
        const int fails = Count("platform fail");
        const int logins = Count("login platform success");
        // Token and flag are set directly, standing in for what OnLoginResult stores before it
        // starts the chain.
        PM().SetSdkToken(token);
        PM().SetSdkLogin(true);
        PM().LoginPlatform();
        ASSERT_TRUE(PumpUntil([&] {
            return Calls().size() > calls || Count("platform fail") > fails || Count("login platform success") > logins;
        })) << mConsole;
    }

    PlatformPeer peer;
};

TEST_F(PlatformManagerTest, LoginChainEndToEnd) {
    RunChain();
    auto init = peer.Requests(E::Init);
    ASSERT_EQ(init.size(), 1u);
    // The values come from the fixture: appId from the ANDROID_BRANCH setting, the versions from
    // the native answers and mac from the lister.
    EXPECT_EQ(init[0].target, "/passport/vorn/client/profile?appId=1&clientVersion=1.0&format=JSON"
                              "&mac=0A0B0C0D0E0F&platform=Android&platformVersion=9");
    EXPECT_EQ(Count(Debug("init platform url: http://" + peer.Host() + init[0].target)), 1) << mConsole;
    EXPECT_EQ(Count(Debug("init platform success")), 1);

    auto login = peer.Requests(E::Login);
    ASSERT_EQ(login.size(), 1u);
    // game and channel were not known before the init reply; they show that its values are used by
    // the second request.
    EXPECT_EQ(login[0].target, "/vorn_sdk/login?ticket=sdk-secret-token&game=g1&channel=c1&clientVersion=1.0"
                               "&format=JSON&mac=0A0B0C0D0E0F&platform=Android&platformVersion=9");
    EXPECT_EQ(Count(Debug("login platform success")), 1);
    // The order is part of the check: the scripts get the server address before they are told of
    // the login.
    EXPECT_EQ(Calls(), (Strings{"SetServerAddress 127.0.0.1:29000", "OnLoginResult pp1 tk1"}));

    EXPECT_EQ(PM().GetAppGame(), "g1");
    EXPECT_EQ(PM().GetAppChannel(), "c1");
    EXPECT_EQ(PM().GetSubGameId(), "7");  // a number in the reply, kept as its text
    EXPECT_EQ(PM().GetPlatformQAUrl(), "http://" + peer.Host());
    // Neither the SDK token (the ticket) nor the platform token is written out.
    EXPECT_EQ(Count("sdk-secret-token"), 0);
    EXPECT_EQ(Count("tk1"), 0);
}

TEST_F(PlatformManagerTest, TheInitReplyGivesTheLoginAddress) {
    // "/p" is none of the peer's known paths, so the login request shows up under E::Other and is
    // answered with an error.
    peer.SetReply(E::Init, PlatformPeer::Body(R"({"appGame":"g","appChannel":"c","passporturl":")" + peer.Host() +
                                              R"(","loginURI":"/p","notifyurl":"n:1","isNeedDownload":"no"})"));
    RunChain("t");
    EXPECT_EQ(PM().GetPlatformLoginUrl(), "http://" + peer.Host() + "/p");
    // The price list follows the passport host, while the question address follows the notify
    // host.
    EXPECT_EQ(PM().GetPlatformPriceUrl(), "http://" + peer.Host() + "/paycenter/google/buildPanel");
    EXPECT_EQ(PM().GetPlatformQAUrl(), "http://n:1");
    auto other = peer.Requests(E::Other);
    ASSERT_EQ(other.size(), 1u);
    // rfind with position 0 matches only at the very start, so this is a prefix test; the version
    // parameters after it are covered by the end-to-end test.
    EXPECT_EQ(other[0].target.rfind("/p?ticket=t&game=g&channel=c&", 0), 0u) << other[0].target;
    EXPECT_EQ(Count(Error("login platform fail")), 1);  // the peer has no /p
}

// The member has to be the JSON string "true". The boolean true and the number 1 do not count, nor
// does the string inside a list.
TEST_F(PlatformManagerTest, OnlyTheTextTrueAsksForADownload) {
    struct Case {
        const char* member;
        bool download;
    };
    // Without the member, or with one that is no plain value, the login goes on.
    const Case cases[] = {{R"("true")", true}, {R"("false")", false}, {"true", false}, {"1", false},
                          {nullptr, false},    {"null", false},      {"[\"true\"]", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member ? c.member : "absent");
        peer.SetReply(E::Init, PlatformPeer::Body(InitReply(c.member ? std::string(",\"isNeedDownload\":") + c.member
                                                                     : std::string())));
        // The peer keeps its requests over all cases, so each case looks at the increase.
        size_t logins = peer.Requests(E::Login).size();
        // Empties the list before RunChain takes its count, so Calls() below holds this case's
        // calls alone.
        ASSERT_TRUE(Run("calls = {}"));
        RunChain();
        if (c.download) {
            EXPECT_EQ(Calls(), Strings{"OnNeedDownLoad"});
            // The download call ends the wait in RunChain, so a login request sent after it would
            // only be noticed with more time.
            PumpFor(std::chrono::milliseconds(100));
            EXPECT_EQ(peer.Requests(E::Login).size(), logins);
        } else {
            EXPECT_EQ(peer.Requests(E::Login).size(), logins + 1);
            EXPECT_EQ(Calls(), (Strings{"SetServerAddress 127.0.0.1:29000", "OnLoginResult pp1 tk1"}));
        }
    }
}

TEST_F(PlatformManagerTest, AFailedInitReplyChangesNothing) {
    // Shorter than the three seconds of the last case, so that reply fails by timeout even though
    // its body is valid.
    gs::BuildSettings::Set("platform.http.timeout", "300");
    // A complete, usable reply. Wrapping it in a list or delaying it shows that the shape or the
    // timing alone is enough to fail.
    const std::string full = InitReply(R"(,"isNeedDownload":"false")");
    // Groups of failures: error statuses, bodies that are no object or lack usable members, host
    // and path texts that would change how the next URL is read, and a reply that comes too late.
    // The bad notify host counts as much as a bad passport host.
    const PlatformPeer::Reply cases[] = {
        PlatformPeer::Status(500),
        PlatformPeer::Status(404),
        PlatformPeer::Body("not json"),
        PlatformPeer::Body("[" + full + "]"),
        PlatformPeer::Body(""),
        PlatformPeer::Body(R"({"appGame":"g","isNeedDownload":"false"})"),   // most members missing
        PlatformPeer::Body(R"({"appGame":{"x":1},"appChannel":"c","passporturl":"h","loginURI":"/p",)"
                           R"("notifyurl":"n","isNeedDownload":"false"})"),
        // Hosts and paths that would move the next request elsewhere.
        Hosts("evil.example/x?", "/p", "n"),
        Hosts("u@h", "/p", "n"),
        Hosts("http://h", "/p", "n"),
        Hosts("h:80#x", "/p", "n"),
        Hosts("h:x", "/p", "n"),
        Hosts(":80", "/p", "n"),
        Hosts("h/a b", "/p", "n"),
        Hosts("h", "/p?ticket=x#", "n"),
        Hosts("h", "p", "n"),
        Hosts("h", "/p", "u@n/feedback"),
        PlatformPeer::Slow(std::chrono::seconds(3), full),
    };
    // All cases share one manager without Fresh(), so a value kept from any bad reply would also
    // show in the cases after it.
    for (const auto& reply : cases) {
        SCOPED_TRACE(reply.body + " " + std::to_string(reply.status));
        peer.SetReply(E::Init, reply);
        int fails = Count(Error("init platform fail"));
        RunChain();
        EXPECT_EQ(Count(Error("init platform fail")), fails + 1);
        // Zero over the whole loop, not relative to the round: no case may get as far as success.
        EXPECT_EQ(Count("init platform success"), 0);
        EXPECT_EQ(PM().GetAppGame(), "");
        // These are the values from before any reply: channel "windows", and addresses built from
        // the passport and cs settings. A reply is taken whole or not at all.
        EXPECT_EQ(PM().GetAppChannel(), "windows");
        EXPECT_EQ(PM().GetPlatformLoginUrl(), "http://" + peer.Host() + "/vorn_sdk/login");
        EXPECT_EQ(PM().GetPlatformQAUrl(), "http://127.0.0.1:" + std::to_string(peer.Port()));
        EXPECT_TRUE(Calls().empty());
    }
    // The chain stops at the failed init step, so the peer has never seen a login request.
    EXPECT_TRUE(peer.Requests(E::Login).empty());
}

// A host may carry a port and a path prefix that the next requests keep.
TEST_F(PlatformManagerTest, TheInitReplysHostsMayCarryAPath) {
    // The prefix "/gate" goes between host and login path. The second host is a bracketed IPv6
    // address, whose inner colons must not be taken for the port separator.
    peer.SetReply(E::Init, Hosts(peer.Host() + "/gate", "/vorn_sdk/login", "[::1]:8/cs"));
    RunChain("t");
    EXPECT_EQ(PM().GetPlatformLoginUrl(), "http://" + peer.Host() + "/gate/vorn_sdk/login");
    EXPECT_EQ(PM().GetPlatformQAUrl(), "http://[::1]:8/cs");
    // With the prefix the path is no longer the peer's login path, so the request is found under
    // E::Other.
    auto other = peer.Requests(E::Other);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].target.rfind("/gate/vorn_sdk/login?ticket=t&", 0), 0u) << other[0].target;
}

TEST_F(PlatformManagerTest, AFailedLoginReplyCallsNoScript) {
    // Each body has the init step succeed and then breaks the login reply at a different depth,
    // from the text itself down to a sub-game without its name.
    const char* cases[] = {
        "not json",
        R"([])",
        R"({"data":{"passport":"p","regions":[{"subgames":[{"subgame":"s","ip":"a"}]}]}})",  // no token
        R"({"data":{"passport":"p","token":"t","regions":[]}})",
        R"({"data":{"passport":"p","token":"t","regions":[{"subgames":{}}]}})",
        R"({"data":{"passport":"p","token":"t","regions":[{"subgames":[{"ip":"a"}]}]}})",  // no subgame
        R"({"data":"x"})",
        R"({"code":1})",
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        peer.SetReply(E::Login, PlatformPeer::Body(body));
        int fails = Count(Error("login platform fail"));
        RunChain();
        EXPECT_EQ(Count(Error("login platform fail")), fails + 1);
        EXPECT_TRUE(Calls().empty());
        // The sub-game id must stay empty as well, so nothing is stored from a reply that turns
        // out to be incomplete.
        EXPECT_EQ(PM().GetSubGameId(), "");
    }
    peer.SetReply(E::Login, PlatformPeer::Status(500));
    RunChain();
    EXPECT_TRUE(Calls().empty());
    // The eight bodies above and the status 500 make nine failures.
    EXPECT_EQ(Count(Error("login platform fail")), 9);
}

// SetServerAddress is still defined here, yet it is not called either: the two calls go out
// together or not at all. The reply itself is still taken, as the sub-game id shows.
TEST_F(PlatformManagerTest, ALoginManagerWithoutOnLoginResultGetsNeitherCall) {
    ASSERT_TRUE(Run("LoginManager.OnLoginResult = nil"));
    RunChain();
    ASSERT_TRUE(PumpUntil([&] { return Count("login platform success") == 1; }));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(PM().GetSubGameId(), "7");
}

TEST_F(PlatformManagerTest, ProductListUrlAndReply) {
    gs::BuildSettings::Set("platform.appid.ANDROID_BRANCH", "i");
    // The app id reaches the manager at creation, so the changed setting needs a new one.
    Fresh();
    native->results["androidGetClientVersion"] = "v";
    // Asking for a download stops the chain after init, so game, channel and passport host are set
    // while no login reply touches the sub-game id.
    peer.SetReply(E::Init, PlatformPeer::Body(R"({"appGame":"g","appChannel":"c","passporturl":")" + peer.Host() +
                                              R"(","loginURI":"/l","notifyurl":"n","isNeedDownload":"true"})"));
    RunChain();
    ASSERT_TRUE(Run("calls = {}"));
    // Set by hand because the login step, which would give the sub-game id, did not run.
    PM().SetSdkUid("u");
    PM().SetSubGameId("s");

    PM().DoQuestProductListFromPlatform("a", "r", "5");
    ASSERT_TRUE(PumpUntil([&] { return !Calls().empty(); }));
    auto seen = peer.Requests(E::PriceList);
    ASSERT_EQ(seen.size(), 1u);
    // Written out in full because the order of the parameters is checked too. vipLevel and locale
    // are not passed in by the caller.
    const std::string target = "/paycenter/google/buildPanel?account=a&uid=u&subgame=s&roleId=r&level=5"
                               "&vipLevel=0&appId=i&game=g&channel=c&locale=en_US&clientVersion=v";
    EXPECT_EQ(seen[0].target, target);
    EXPECT_EQ(Count(Debug("payment url is :http://" + peer.Host() + target)), 1) << mConsole;
    ASSERT_EQ(Calls().size(), 1u);
    // The recording shows only 'table', so the contents are checked in Lua, with numbers and
    // booleans keeping their types.
    ASSERT_TRUE(Run(R"(
        local shop, reply = last.self, last.args[1]
        assert(shop == ShopManager)
        assert(reply.currency == 'USD' and reply.note == nil)
        assert(#reply.products == 2 and reply.products[1].id == 'gem60' and reply.products[1].hot == true)
        assert(reply.products[2].price == 4.99)
    )")) << mConsole;

    // A value holding query syntax stays one value.
    PM().DoQuestProductListFromPlatform("a&uid=evil#x", "r r", "5=");
    ASSERT_TRUE(PumpUntil([&] { return peer.Requests(E::PriceList).size() == 2; }));
    EXPECT_EQ(peer.Requests(E::PriceList)[1].target.rfind(
                  "/paycenter/google/buildPanel?account=a%26uid%3Devil%23x&uid=u&subgame=s&roleId=r%20r&level=5%3D&", 0),
              0u);
}

TEST_F(PlatformManagerTest, ProductListRepliesThatAreNotObjectsReachInitEmpty) {
    struct Case {
        PlatformPeer::Reply reply;
        // Whether ShopManager.Init is called. With a good status an unusable body still leads to a
        // call, with nil; an error status leads to none.
        bool called;
    };
    const Case cases[] = {{PlatformPeer::Body("[]"), true},
                          {PlatformPeer::Body("not json"), true},
                          {PlatformPeer::Body(""), true},
                          {PlatformPeer::Status(500), false},
                          {PlatformPeer::Status(404), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body + " " + std::to_string(c.reply.status));
        peer.SetReply(E::PriceList, c.reply);
        ASSERT_TRUE(Run("calls = {} last = nil"));
        size_t before = peer.Requests(E::PriceList).size();
        // Only the length of this copy is used, as the place from which new output is searched.
        std::string console = mConsole;
        PM().DoQuestProductListFromPlatform("a", "r", "1");
        // The peer counts the request before the client has handled the reply, so the pump after
        // it gives the reply time to arrive. In the cases without a call there is nothing else to
        // wait for.
        ASSERT_TRUE(PumpUntil([&] { return peer.Requests(E::PriceList).size() == before + 1; }));
        PumpFor(std::chrono::milliseconds(100));
        if (c.called) {
            EXPECT_EQ(Calls(), Strings{"Init nil"});
            EXPECT_TRUE(Run("assert(last.self == ShopManager and last.args[1] == nil)"));
        } else {
            EXPECT_TRUE(Calls().empty());
            EXPECT_EQ(mConsole.find("[ERROR]", console.size()), std::string::npos);
        }
    }
}

// Whether a request succeeded is its status; a body over the cap is dropped
// unread: the post still succeeded, the list reaches Init empty, and the init
// reply, which must be read, is unusable.
TEST_F(PlatformManagerTest, LongRepliesCountByTheirStatus) {
    // 2u << 20 is 2097152 padding characters, so the body is slightly more than 2 MiB.
    auto padded = [](std::size_t n) { return R"({"code":0,"pad":")" + std::string(n, 'x') + R"("})"; };
    peer.SetReply(E::PostPublish, PlatformPeer::Body(padded(2u << 20)));
    peer.SetReply(E::PriceList, PlatformPeer::Body(padded(2u << 20)));
    // Sends one post and one list request. The wait ends at the first script call with both
    // requests seen, and the pump after it leaves time for the second call, or shows that there is
    // none.
    auto both = [&] {
        ASSERT_TRUE(Run("calls = {}"));
        PM().DoSendQuestion("p", "r", "n", "1", "s", "c");
        PM().DoQuestProductListFromPlatform("a", "r", "1");
        ASSERT_TRUE(PumpUntil([&] { return peer.Requests(E::PostPublish).size() == peer.Requests(E::PriceList).size() &&
                                           Calls().size() >= 1; }));
        PumpFor(std::chrono::milliseconds(200));
    };
    both();
    Strings calls = Calls();
    // The two requests run independently, so their replies may come in either order.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Strings{"Init table", "OnHandlerSendOver table"})) << "2 MiB is under the cap";

    // No Fresh() here: the cap applies to the existing manager's next requests.
    gs::BuildSettings::Set("platform.reply.max", "1000");
    both();
    // The dropped body leaves the post with nothing to hand to OnHandlerSendOver, so only the list
    // makes a call. No FAIL is logged, because the status was good.
    EXPECT_EQ(Calls(), Strings{"Init nil"});
    EXPECT_EQ(Count(Error("FAIL")), 0);

    // 2000 padding characters exceed the cap of 1000, so an otherwise valid init reply fails and
    // the chain ends before the login.
    peer.SetReply(E::Init, PlatformPeer::Body(InitReply(R"(,"pad":")" + std::string(2000, 'x') + "\"")));
    RunChain();
    EXPECT_EQ(Count(Error("init platform fail")), 1);
    EXPECT_TRUE(peer.Requests(E::Login).empty());
}

TEST_F(PlatformManagerTest, CustomerServiceBodies) {
    // No init has run in this test, so the bodies below carry this sub-game id next to an empty
    // game.
    PM().SetSubGameId("7");
    // Only the id is sent; the title does not appear in the expected body.
    PM().DoGetQuestionReceive("42", "any title");
    PM().DoSendQuestion("p", "r", "n", "3", "say \"h\xc3\xa9\"", "line1\nline2");
    PM().DoGetAllMyQuestions("p", "r", "n");
    PM().DoSendQustionRespone("p", "r", "n", "3", "42", "thanks");
    ASSERT_TRUE(PumpUntil([&] { return Calls().size() == 4; })) << mConsole;

    struct Expect {
        E endpoint;
        const char* body;
    };
    const Expect expected[] = {
        {E::ReplyList, R"({"id":"42","locale":"en_US"})"},
        {E::PostPublish, R"({"publisher":{"passport":"p","game":"","subgame":"7","roleId":"r","roleName":"n"},)"
                         R"("post":{"subject":"say \"h\u00e9\"","type":"1"},"content":"line1\nline2",)"
                         R"("roleLevel":"3","roleVIP":"0","locale":"en_US"})"},
        {E::PostList, R"({"passport":"p","game":"","subgame":"7","roleId":"r","roleName":"n","locale":"en_US"})"},
        {E::ReplyPublish, R"({"publisher":{"passport":"p","game":"","subgame":"7","roleId":"r","roleName":"n"},)"
                          R"("post":{"id":"42"},"content":"thanks","roleLevel":"3","roleVIP":"0","locale":"en_US"})"},
    };
    for (const auto& e : expected) {
        auto seen = peer.Requests(e.endpoint);
        ASSERT_EQ(seen.size(), 1u) << PlatformPeer::PathOf(e.endpoint);
        EXPECT_EQ(seen[0].method, "POST");
        EXPECT_EQ(seen[0].contentType, "text/plain");
        EXPECT_EQ(seen[0].body, e.body);
    }
    Strings calls = Calls();
    // Four requests are under way at once, so the order of the calls is not fixed.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Strings{"OnGetQuestions table", "OnHandlerSendOver table", "OnHandlerSendOver table",
                              "ShowQuestionContent table"}));
    // Whichever call came last, it went to GmManager with a reply whose code is 0, so the check
    // does not depend on the order.
    EXPECT_TRUE(Run("assert(last.self == GmManager and last.args[1].code == 0)"));
}

TEST_F(PlatformManagerTest, CustomerServiceFailures) {
    struct Op {
        E endpoint;
        std::function<void()> call;
        // True for the two operations that publish something. Only these log FAIL on an error
        // status; the two that fetch lists stay silent.
        bool posts;
    };
    const Op ops[] = {
        {E::PostPublish, [&] { PM().DoSendQuestion("p", "r", "n", "1", "s", "c"); }, true},
        {E::ReplyPublish, [&] { PM().DoSendQustionRespone("p", "r", "n", "1", "9", "c"); }, true},
        {E::PostList, [&] { PM().DoGetAllMyQuestions("p", "r", "n"); }, false},
        {E::ReplyList, [&] { PM().DoGetQuestionReceive("9", "t"); }, false},
    };
    // The first two fail by status. The last two have a good status but no object in the body, so
    // they are no failure, yet give the scripts nothing.
    const PlatformPeer::Reply replies[] = {PlatformPeer::Status(500), PlatformPeer::Status(404),
                                           PlatformPeer::Body("[{\"code\":0}]"), PlatformPeer::Body("oops")};
    for (const auto& op : ops) {
        for (const auto& reply : replies) {
            SCOPED_TRACE(std::string(PlatformPeer::PathOf(op.endpoint)) + " " + reply.body);
            peer.SetReply(op.endpoint, reply);
            size_t before = peer.Requests(op.endpoint).size();
            int fails = Count(Error("FAIL"));
            op.call();
            ASSERT_TRUE(PumpUntil([&] { return peer.Requests(op.endpoint).size() == before + 1; }));
            // The request has reached the peer but its reply may still be on the way; the log line
            // and the missing call are checked after this time.
            PumpFor(std::chrono::milliseconds(100));
            EXPECT_EQ(Count(Error("FAIL")), fails + (op.posts && reply.status != 200 ? 1 : 0));
            EXPECT_TRUE(Calls().empty());
        }
    }
    // Nothing listens: a transport failure counts like an error status.
    gs::BuildSettings::Set("cs.port", "1");
    // The port is taken up when the manager is created, so without this the post would still go to
    // the running peer.
    Fresh();
    PM().DoSendQuestion("p", "r", "n", "1", "s", "c");
    // Two publishing operations with two error statuses each gave four lines; this one makes five.
    ASSERT_TRUE(PumpUntil([&] { return Count(Error("FAIL")) == 5; }));
}

}  // namespace
