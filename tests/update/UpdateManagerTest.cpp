/*
 * Runs the updater from start-up to a finished or failed update and checks what it leaves behind:
 * the files in the resource directory, the version, the status, the dialog text and the requests
 * the server saw. A test normally sets the package's version, builds packs and a patch list under
 * the served directory, boots, and then lets frames run until the update has started the game or
 * shown an error dialog. Faults, build settings and edited lists have to be in place before the
 * step that reads them. The parameterised suites send a table of cases through one body, while the
 * two parser tests call the parsers directly with no fixture.
 */
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <regex>

#include "UpdateFixture.h"
#include "peers/NginxPeer.h"
#include "update/FileMd5.h"
#include "update/PatchSignature.h"
#include "update/Patcher.h"
#include "update/Version.h"

namespace gs {
namespace {

using peers::HttpPeer;

// The standard fixes the output sequence of mt19937, so the same size and seed give the same bytes
// everywhere, and a test can compute the expected content again instead of keeping it. Bytes like
// these hardly compress, so a pack holding them stays about as large as its content.
std::string Bytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

class UpdateManagerTest : public UpdateFixture {};

// ---- choosing and applying packs ----

struct FlowCase {
    // Becomes the suffix of the test's name, so GoogleTest accepts only letters, digits and
    // underscores here, and it must be unique within the suite.
    const char* name;
    // type, version code, client; the pack is named p<code>.zip
    std::vector<std::tuple<std::string, long long, std::string>> packs;
    // Pack files in the order the server must see their GETs. It can't be empty, as the test reads
    // its last element to know what shared.txt should hold.
    std::vector<std::string> fetched;
    // Version string the dialog must show for the newest pack that applies, not for the pack being
    // fetched at the moment.
    const char* newest;
    // Version code that version.txt must hold once the update is over.
    long long end;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// FlowCase. Without it a failing case would be printed as a dump of raw bytes.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class PackSelection : public UpdateFixture, public ::testing::WithParamInterface<FlowCase> {};

// Starts from installed version 2 and lets the case's packs compete. The order in which they were
// applied is read from the GETs and from a file that each pack overwrites.
TEST_P(PackSelection, AppliesTheChosenPacksInOrder) {
    const FlowCase& c = GetParam();
    Package(2, "1.2");
    for (const auto& [type, code, client] : c.packs) {
        std::string name = "p" + std::to_string(code) + ".zip";
        // Each pack writes its own name into shared.txt, so the file tells which one came last:
        // after p5, p6 and p7 in that order it holds "p7.zip".
        MakePack(name, type, code, {{"from" + std::to_string(code) + ".txt", name}, {"shared.txt", name}}, client);
    }
    Boot();
    std::vector<std::string> newest;
    // The predicate also samples: each time it is evaluated it records the version text on show,
    // so a wrong value that is corrected later still fails the test. It stops on an error dialog
    // too, so that a failed update is reported with its text by the next assertion.
    ASSERT_TRUE(RunUntil([&] {
        for (UpdateDlg* d : All<UpdateDlg>()) {
            GameObject* go = d->mRemoteVerObj.Get();
            // Shown from the dialog's first frame on.
            if (go && !go->GetComponent<Text>()->text.empty()) newest.push_back(go->GetComponent<Text>()->text);
        }
        return Started() || ErrorShown();
    })) << console;
    ASSERT_TRUE(Started()) << ErrText();
    EXPECT_EQ(PackGets(), c.fetched);
    // Without this, the loop below would pass when no text had ever been recorded.
    ASSERT_FALSE(newest.empty());
    for (const auto& text : newest) EXPECT_EQ(text, c.newest) << "the dialog shows the newest version from the start";
    EXPECT_EQ(Version::Parse(test::ReadFile(Res() / "version.txt")).VersionCode, c.end);
    EXPECT_FALSE(fs::exists(Res() / "temp"));
    EXPECT_FALSE(fs::exists(Res() / "unzip"));
    // The last pack applied wrote shared.txt last.
    EXPECT_EQ(test::ReadFile(Res() / "shared.txt"), c.fetched.back());
    // The dialog removes itself once the update has finished.
    Frames(2);
    EXPECT_TRUE(All<UpdateDlg>().empty());
}

// In the first case the installed code is 2 and the full pack 5 makes diff 3 pointless, so 3 is
// never fetched; diffs 6 and 7 follow. The second lists 4 before 3 to show that the order comes
// from the version code and not from the list. In the third, pack 9 is for another client, so it
// is neither fetched nor counted as the newest: the dialog shows 1.3.
INSTANTIATE_TEST_SUITE_P(
    Flows, PackSelection,
    ::testing::Values(
        FlowCase{"FullJumpsAheadThenDiffsOldestFirst",
                 {{"all", 5, "all"}, {"diff", 3, "all"}, {"diff", 6, "all"}, {"diff", 7, "all"}},
                 {"p5.zip", "p6.zip", "p7.zip"},
                 "1.7",
                 7},
        FlowCase{"DiffsInVersionOrder", {{"diff", 4, "all"}, {"diff", 3, "all"}}, {"p3.zip", "p4.zip"}, "1.4", 4},
        FlowCase{"AnotherClientsPackIsIgnored", {{"all", 9, "9.9.9"}, {"diff", 3, "1.0.0"}}, {"p3.zip"}, "1.3", 3}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UpdateManagerTest, AFullPackReplacesEveryFileAndADiffOnlyAddsAndReplaces) {
    Package(2, "1.2");
    test::WriteFile(Res() / "old/stale.txt", "from an older install");
    // The writable version is not older than the package's, so the clean-up made for a newer
    // package does not run. Only the full pack can then account for the loss of old/stale.txt.
    Writable(2, "1.2");
    MakePack("p5.zip", "all", 5, {{"a/one.txt", "one"}, {"keep.txt", "v5"}});
    MakePack("p6.zip", "diff", 6, {{"a/two.txt", "two"}});
    Boot();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Started()) << ErrText();
    // The whole tree is compared, so a stale file or a leftover in temp/ or unzip/ fails the test
    // as surely as a missing one. The files of p5 must outlive the diff p6, while version.txt
    // comes from p6.
    std::map<std::string, std::string> want{{"a/one.txt", "one"}, {"a/two.txt", "two"}, {"keep.txt", "v5"}};
    want["version.txt"] = VersionXml(6, "1.6", PatcherUrl());
    EXPECT_EQ(Tree(Res()), want);
    EXPECT_EQ(UpdateManager::GetInstance().GetCurrentVersionString(), "1.6");
}

// The pack's code equals the installed one, 3, so this pins the comparison as strict: even a full
// pack of the same version is not fetched again.
TEST_F(UpdateManagerTest, NothingNewerFinishesAtOnceWithoutADialog) {
    Package(3, "1.3");
    MakePack("p3.zip", "all", 3, {{"x.txt", "x"}});
    Boot();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Started()) << ErrText();
    EXPECT_TRUE(PackGets().empty());
    EXPECT_TRUE(All<UpdateDlg>().empty());
    EXPECT_FALSE(fs::exists(Res() / "temp"));
    EXPECT_EQ(UpdateManager::GetInstance().GetStatus(), UpdateManager::Status::Finished);
}

// Only the spelling of the digest in the list changes; the pack keeps its bytes. The update gets
// through only if hex digits are compared without regard to case.
TEST_F(UpdateManagerTest, UpperCaseDigestMatches) {
    Package(2, "1.2");
    MakePack("p3.zip", "diff", 3, {{"x.txt", "x"}});
    std::string list = test::ReadFile(www.path() / "patcher.txt");
    std::smatch m;
    // The match results refer into list, so list must stay alive and unchanged until the last use
    // of m.
    ASSERT_TRUE(std::regex_search(list, m, std::regex("md5=\"([0-9a-f]{32})\"")));
    std::string upper = m[1];
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char first.
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The old digest serves as the search pattern. That works unescaped because hex digits have no
    // special meaning in a regular expression.
    test::WriteFile(www.path() / "patcher.txt", std::regex_replace(list, std::regex(m[1].str()), upper));
    Boot();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Started()) << ErrText();
    EXPECT_EQ(test::ReadFile(Res() / "x.txt"), "x");
}

// ---- versions on disk ----

TEST_F(UpdateManagerTest, ANewerPackageCleansTheWritableFilesButTempUnzipAndLog) {
    // Package 4 against writable 2 makes the writable files outdated, which is what sets off the
    // clean-up.
    Package(4, "1.4");
    Writable(2, "1.2");
    test::WriteFile(Res() / "old/pack.bin", "old");
    test::WriteFile(Res() / "loose.txt", "old");
    test::WriteFile(Res() / "temp/kept.bin", "t");
    test::WriteFile(Res() / "unzip/kept.bin", "u");
    // No patch list on the server: the update stops right after the clean-up.
    Boot();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ErrText(), "Download patcher.txt fail");
    // The writable version.txt is gone as well, so the current version code 4 can only come from
    // the package. Tree does not report game.log, which is why the log gets a check of its own.
    EXPECT_EQ(Tree(Res()), (std::map<std::string, std::string>{{"temp/kept.bin", "t"}, {"unzip/kept.bin", "u"}}));
    EXPECT_TRUE(fs::exists(Res() / "game.log"));
    EXPECT_EQ(UpdateManager::GetInstance().GetCurrentVersionCode(), 4);
}

// Writable 3 beats package 2, so p3.zip is not newer than what is installed. Were the package's
// version taken instead, the pack would be fetched and PackGets() would not be empty.
TEST_F(UpdateManagerTest, AnEqualOrNewerWritableVersionIsTheInstalledOne) {
    Package(2, "1.2");
    Writable(3, "1.3");
    test::WriteFile(Res() / "mine.txt", "kept");
    MakePack("p3.zip", "diff", 3, {{"x.txt", "x"}});
    Boot();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Started()) << ErrText();
    EXPECT_TRUE(PackGets().empty());
    EXPECT_EQ(test::ReadFile(Res() / "mine.txt"), "kept");
}

// Goes through two failures of the same step before a good file lets it pass. Package() is left
// out at first, so there is no version file to find.
TEST_F(UpdateManagerTest, MissingOrBrokenVersionFilesAreReportedAndRetried) {
    Boot();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ErrText(), "Cannot find local version.txt");
    test::WriteFile(Assets() / "resources/version.txt", "<root><versioncode>x</versioncode></root>");
    Press("Retry");
    // Waits for the new text and not just for a dialog, so the first error can't be mistaken for
    // the second.
    ASSERT_TRUE(RunUntil([&] { return ErrText().find("Parse") != std::string::npos; }));
    EXPECT_EQ(All<UpdateErrDlg>().size(), 1u) << "Retry closes its dialog";
    Package(2, "1.2");
    // Code 2 equals the installed version, so the pack itself is not needed; the call is there to
    // put a patch list on the server, without which the update would stop again.
    MakePack("p2.zip", "all", 2, {});
    Press("Retry");
    ASSERT_TRUE(RunUntil([&] { return Started(); })) << ErrText();
}

// ---- failures and Retry ----

class RetryFlow;

// A fault that stops the update of p3.zip once, what the dialog says and
// where the update waits, how the fault is mended before Retry, every request
// Retry makes until the update ends, and whether the pack (whole or partial)
// stays in temp/ while the dialog waits.
struct RetryCase {
    const char* name;
    // Runs after the pack and the patch list exist and before Boot, so it can measure or overwrite
    // them.
    std::function<void(RetryFlow&)> fault;
    // Compared as a prefix: the dialog may add details after it.
    const char* error;
    UpdateManager::Status waitsIn;
    // May be null when the fault wears off by itself, as the peer's faults limited to one use do.
    std::function<void(RetryFlow&)> mend;
    // Compared in full and in order, so an extra request fails the case too. Empty means that
    // Retry must finish from what is on disk.
    std::vector<std::string> requests;
    bool packKept;
};

// Also keeps GoogleTest from trying to print the std::function members as bytes.
void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

// RetryCase takes functions of RetryFlow&, and RetryFlow inherits from a template over RetryCase;
// the forward declaration above breaks that circle. The public accessors are for the fault and
// mend functions, which are not members of the fixture.
class RetryFlow : public UpdateFixture, public ::testing::WithParamInterface<RetryCase> {
public:
    HttpPeer& Peer() { return *peer; }
    fs::path Www() const { return www.path(); }
    fs::path ResDir() const { return Res(); }
    // "METHOD path" and the range, when asked for, of every request since the last clear.
    std::vector<std::string> Seen() const {
        std::vector<std::string> out;
        for (const auto& r : peer->Requests())
            out.push_back(r.method + " " + r.path + (r.Range().empty() ? "" : " " + r.Range()));
        return out;
    }
    // 3 MiB that hardly compress: the pack stays well above the 1 MiB at which the download case
    // cuts it, and its unpacked size is far over the limit of 1000 set by the unpacking case.
    const std::string big = Bytes(3u << 20, 1);
};

// Fails the update once, checks where it waits, mends the cause and presses Retry. The requests
// that follow show which step Retry went back to, and the final tree shows that nothing was lost
// on the way.
TEST_P(RetryFlow, RetryResumesAsItsFailureSays) {
    const RetryCase& c = GetParam();
    Package(2, "1.2");
    MakePack("p3.zip", "diff", 3, {{"a/b.txt", "new"}, {"big.bin", big}});
    c.fault(*this);
    Boot();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(ErrorShown()) << "the update ran through";
    EXPECT_EQ(ErrText().rfind(c.error, 0), 0u) << ErrText();
    EXPECT_EQ(UpdateManager::GetInstance().GetStatus(), c.waitsIn);
    EXPECT_EQ(fs::exists(Res() / "temp/p3.zip"), c.packKept);
    EXPECT_FALSE(fs::exists(Res() / "version.txt")) << "nothing is installed while the dialog waits";

    if (c.mend) c.mend(*this);
    // Forgets the requests of the failed run, so that Seen() returns only those caused by Retry.
    peer->ClearRequests();
    Press("Retry");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Started()) << ErrText();
    EXPECT_EQ(Seen(), c.requests);
    std::map<std::string, std::string> want{{"a/b.txt", "new"}, {"big.bin", big}};
    want["version.txt"] = VersionXml(3, "1.3", PatcherUrl());
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing megabytes of binary
    // data, as EXPECT_EQ would.
    EXPECT_TRUE(Tree(Res()) == want);
}

// The request lists tell how far back Retry goes. After a failed unpack one HEAD is enough: the
// kept pack has the right length, so no GET follows. After a failed merge even that is left out
// and the kept pack is unpacked again. A failed patch list restarts at the list and then goes on
// to the pack, which had not been fetched yet.
INSTANTIATE_TEST_SUITE_P(
    Failures, RetryFlow,
    ::testing::Values(
        RetryCase{"ACutDownloadContinuesFromItsBytesOnDisk",
                  [](RetryFlow& flow) {
                      // 1u << 20 is 1048576, so bytes 0 to 1048575 reach the disk and Retry asks
                      // for "bytes=1048576-". The filters leave the patch list and HEAD requests
                      // alone, and Times(1) lets the second GET through.
                      flow.Peer().SetFault(HttpPeer::CloseAfter(1u << 20).OnlyFor("GET").OnlyUnder("/packs/").Times(1));
                  },
                  "Downloadp3.zipfail", UpdateManager::Status::DownloadPack, nullptr,
                  {"GET /packs/p3.zip bytes=1048576-"}, true},
        RetryCase{"AWrongDigestFetchesThePackFromItsFirstByte",
                  [](RetryFlow& flow) {
                      // The body stops short of its real length, yet the reply looks whole.
                      const auto size = fs::file_size(flow.Www() / "packs/p3.zip");
                      // The GET announces 1000 bytes fewer than the file has, so the transfer
                      // seems complete and only the digest gives it away. Continuing such a file
                      // would be no use, hence the pack is dropped and Retry starts at byte 0.
                      flow.Peer().SetFault(
                          HttpPeer::WrongContentLength(size - 1000).OnlyFor("GET").OnlyUnder("/packs/").Times(1));
                  },
                  "Check resource md5 error, please retry", UpdateManager::Status::DownloadPack, nullptr,
                  {"HEAD /packs/p3.zip", "GET /packs/p3.zip bytes=0-"}, false},
        RetryCase{"AFailedUnpackTakesTheKeptPackByItsLength",
                  [](RetryFlow&) { BuildSettings::Set("update.unpack.limit", "1000"); },
                  "Unzip p3.zip fail", UpdateManager::Status::UnzipPack,
                  [](RetryFlow&) { BuildSettings::Set("update.unpack.limit", "2147483648"); },
                  {"HEAD /packs/p3.zip"}, true},
        RetryCase{"AFailedMergeUnpacksTheKeptPackAgain",
                  // A file stands where the pack needs a directory.
                  [](RetryFlow& flow) { test::WriteFile(flow.ResDir() / "a", "in the way"); },
                  "Merge resource fail", UpdateManager::Status::MergePack,
                  [](RetryFlow& flow) { fs::remove(flow.ResDir() / "a"); }, {}, true},
        RetryCase{"AFailedPatchListIsFetchedAgain",
                  [](RetryFlow& flow) { flow.Peer().SetFault(HttpPeer::Status(500).OnlyUnder("/patcher.txt").Times(1)); },
                  "Download patcher.txt fail", UpdateManager::Status::DownloadPatcher, nullptr,
                  {"HEAD /patcher.txt", "GET /patcher.txt bytes=0-", "HEAD /packs/p3.zip",
                   "GET /packs/p3.zip bytes=0-"},
                  false},
        RetryCase{"ABadPatchListIsReadAgainFromTheSameFile",
                  [](RetryFlow& flow) {
                      // The good list must be copied before the next line overwrites it, as mend
                      // takes it from good.txt.
                      test::WriteFile(flow.Www() / "good.txt", test::ReadFile(flow.Www() / "patcher.txt"));
                      test::WriteFile(flow.Www() / "patcher.txt", "<packs url='x'><pack");
                  },
                  "Parse patcher.txt fail", UpdateManager::Status::ParsePatcher,
                  // Only the copy in temp/ is mended: Retry asks the server for no list.
                  [](RetryFlow& flow) {
                      // The server goes on serving the broken list. If Retry fetched it again,
                      // parsing would fail a second time and the case with it.
                      test::WriteFile(flow.ResDir() / "temp/patcher.txt", test::ReadFile(flow.Www() / "good.txt"));
                  },
                  {"HEAD /packs/p3.zip", "GET /packs/p3.zip bytes=0-"}, false}),
    [](const auto& p) { return std::string(p.param.name); });

// With no version file the first step fails, which is the quickest way to an error dialog. Close
// must leave the status where it was, so that a later TryUpdate() repeats the same step; the file
// is still missing, so the dialog comes back and Cancel can be tried.
TEST_F(UpdateManagerTest, CloseKeepsTheUpdateWaitingAndCancelQuits) {
    Boot();
    ASSERT_TRUE(Settle());
    Press("Close");
    Frames(2);
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(UpdateManager::GetInstance().GetStatus(), UpdateManager::Status::ParseLocalVersion);
    EXPECT_FALSE(Started());
    // Retry from the code path a new dialog would offer still works.
    UpdateManager::GetInstance().TryUpdate();
    ASSERT_TRUE(RunUntil([&] { return ErrorShown(); }));
    // Checked before Cancel is pressed, so the quit request can't stem from Close or from the
    // repeated step.
    EXPECT_FALSE(Application::IsQuitRequested());
    Press("Cancel");
    EXPECT_TRUE(Application::IsQuitRequested());
}

// TryUpdate() is called directly, so the first dialog stays open. One more run of the failing step
// makes two dialogs; if both calls ran it there would be three.
TEST_F(UpdateManagerTest, TwoRetriesAtOnceRunTheStepOnce) {
    Boot();
    ASSERT_TRUE(Settle());
    UpdateManager::GetInstance().TryUpdate();
    UpdateManager::GetInstance().TryUpdate();
    ASSERT_TRUE(RunUntil([&] { return All<UpdateErrDlg>().size() >= 2; }));
    // Gives a third dialog time to appear, as the wait above ends as soon as there are two.
    Frames(10);
    EXPECT_EQ(All<UpdateErrDlg>().size(), 2u);
}

// ---- packs refused before they are merged ----

// Replaces the pack that www/patcher.txt lists (the only one) by a zip of
// `entries` as they stand, and lists its digest.
void ReplacePack(const fs::path& www, const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
    const fs::path zip = www / "packs" / name;
    // The zip is written with libarchive directly, so that entry names such as "./game.log" or
    // "temp/p3.zip" go in unchanged. The ASSERT macros return from the function they stand in,
    // which is why this helper returns void.
    archive* w = archive_write_new();
    archive_write_set_format_zip(w);
    ASSERT_EQ(archive_write_open_filename(w, zip.c_str()), ARCHIVE_OK);
    for (const auto& [path, bytes] : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, path.c_str());
        archive_entry_set_perm(e, 0644);
        archive_entry_set_filetype(e, AE_IFREG);
        // The size belongs to the entry's header, so it has to be set before the header is written
        // and must match the data that follows.
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        ASSERT_EQ(archive_write_header(w, e), ARCHIVE_OK);
        archive_write_data(w, bytes.data(), bytes.size());
        archive_entry_free(e);
    }
    // Closing writes the zip's central directory. The digest below must be taken after that, or it
    // would not match the file the server hands out.
    archive_write_close(w);
    archive_write_free(w);
    const std::string list = test::ReadFile(www / "patcher.txt");
    // The digest has to be right, or the update would stop at the digest check and never reach the
    // unpacking under test. The pattern replaces every digest in the list, so it suits only a list
    // of one pack.
    test::WriteFile(www / "patcher.txt",
                    std::regex_replace(list, std::regex("md5=\"[0-9a-f]{32}\""),
                                       "md5=\"" + *FileMd5::Compute(zip.string()) + "\""));
}

struct RefusedCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    // Part of the dialog text that names the reason, so that a case can't pass because the pack
    // was refused for something else.
    const char* why;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedPack : public UpdateFixture, public ::testing::WithParamInterface<RefusedCase> {};

// Each is an unpacking error: its dialog, nothing merged, the version kept,
// and Retry refuses the kept pack again.
TEST_P(RefusedPack, MergesNothingAndKeepsTheVersion) {
    const RefusedCase& c = GetParam();
    // Set for every case, but only zeros.bin goes over it: 2000000 zero bytes make a tiny zip, so
    // the limit has to act on the unpacked size and not on the pack's length.
    BuildSettings::Set("update.unpack.limit", "1000000");
    Package(2, "1.2");
    // Creates the list entry with version code 3; ReplacePack then swaps the zip and the digest
    // beneath it.
    MakePack("p3.zip", "diff", 3, {});
    ReplacePack(www.path(), "p3.zip", c.entries);
    Boot();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(ErrorShown());
    EXPECT_NE(ErrText().find("Unzip p3.zip fail"), std::string::npos) << ErrText();
    EXPECT_NE(ErrText().find(c.why), std::string::npos) << ErrText();
    auto& um = UpdateManager::GetInstance();
    EXPECT_EQ(um.GetStatus(), UpdateManager::Status::UnzipPack);
    EXPECT_EQ(um.GetCurrentVersionCode(), 2);
    EXPECT_EQ(um.GetCurrentVersionString(), "1.2");
    // The kept pack and half-unpacked files may remain in temp/ and unzip/. Any other path would
    // mean that something was merged.
    for (const auto& [rel, bytes] : Tree(Res()))
        EXPECT_TRUE(rel.rfind("temp/", 0) == 0 || rel.rfind("unzip/", 0) == 0) << rel << " merged";
    // Tree does not report the log, so the log's content is searched for the text that the
    // "./game.log" entry carries.
    EXPECT_EQ(test::ReadFile(Res() / "game.log").find("from the pack"), std::string::npos);

    Press("Retry");
    ASSERT_TRUE(RunUntil([&] { return ErrorShown() || Started(); }));
    EXPECT_FALSE(Started());
    EXPECT_NE(ErrText().find(c.why), std::string::npos) << ErrText();
}

// Parses and has the code of the list entry, 3, so the cases that use it can be refused only for
// their other entry.
const std::string kGoodVersion = "<root><patcherurl/><versioncode>3</versioncode><versionstring>1.3</versionstring></root>";

// The first two cases fail on version.txt itself: cut-off XML, and code 2 where the list says 3.
// The rest pair a good version file with one entry that is too large or aims at a path the updater
// keeps for itself. "./game.log" shows that such a path is recognised even when it isn't written
// in its shortest form.
INSTANTIATE_TEST_SUITE_P(
    Packs, RefusedPack,
    ::testing::Values(
        RefusedCase{"VersionFileNotXml", {{"version.txt", "<root><versioncode>3"}, {"x.txt", "x"}}, "version.txt"},
        RefusedCase{"VersionLowerThanItsListEntry",
                    {{"version.txt", "<root><patcherurl/><versioncode>2</versioncode><versionstring>1.2</versionstring></root>"},
                     {"x.txt", "x"}},
                    "version code 2, the patch list 3"},
        RefusedCase{"UnpacksBeyondTheLimit",
                    {{"version.txt", kGoodVersion}, {"zeros.bin", std::string(2000000, '\0')}},
                    "more than 1000000 (update.unpack.limit)"},
        RefusedCase{"ReplacesTheLog", {{"version.txt", kGoodVersion}, {"./game.log", "from the pack"}}, "the log"},
        RefusedCase{"ReachesIntoTemp", {{"version.txt", kGoodVersion}, {"temp/p3.zip", "x"}}, "downloads"},
        RefusedCase{"ReachesIntoUnzip", {{"version.txt", kGoodVersion}, {"unzip/x.txt", "x"}}, "unpacking directory"},
        RefusedCase{"ReplacesTheParkedVersionFile",
                    {{"version.txt", kGoodVersion}, {"version.new.txt", "x"}},
                    "parked"}),
    [](const auto& p) { return std::string(p.param.name); });

// A writable version file that does not parse (a disk fault, an older
// shell's broken pack) counts as absent: the package's version is the
// installed one and the update repairs the tree.
TEST_F(UpdateManagerTest, AWritableVersionFileThatDoesNotParseCountsAsAbsent) {
    Package(2, "1.2");
    // Cut off in the middle of an element. Had the 3 been taken from it, p3.zip would not count as
    // newer and x.txt would never arrive.
    test::WriteFile(Res() / "version.txt", "<root><versioncode>3");
    MakePack("p3.zip", "diff", 3, {{"x.txt", "x"}});
    Boot();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Started()) << ErrText();
    EXPECT_EQ(Version::Parse(test::ReadFile(Res() / "version.txt")).VersionCode, 3);
    EXPECT_EQ(test::ReadFile(Res() / "x.txt"), "x");
    const std::string log = test::ReadFile(Res() / "game.log");
    const std::string line = "[ERROR]:Parse writable version.txt fail";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // The second search starts one character after the first hit, so it finds only a further
    // occurrence.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "one error line";
}

TEST_F(UpdateManagerTest, APatchListOverTheCapIsRefusedFromItsLength) {
    Package(2, "1.2");
    // Sparse: the length is what matters.
    test::WriteFile(www.path() / "patcher.txt", "");
    // One byte over the cap is the smallest length that must be refused.
    fs::resize_file(www.path() / "patcher.txt", UpdateManager::kMaxPatcherBytes + 1);
    Boot();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ErrText(), "Download patcher.txt fail");
    EXPECT_EQ(UpdateManager::GetInstance().GetStatus(), UpdateManager::Status::DownloadPatcher);
    // Without a GET the length can only have come from the reply to HEAD, so the list is turned
    // down before its body is asked for.
    EXPECT_TRUE(peer->Requests("GET").empty());
    EXPECT_FALSE(fs::exists(Res() / "temp/patcher.txt"));
}

// ---- patch lists ----

TEST(PatcherParse, RefusesNamesAndPathsThatLeaveTheUpdatesDirectories) {
    auto list = [](const std::string& attrs) {
        return "<packs url=\"http://h/p\"><pack " + attrs + "/></packs>";
    };
    // Everything a pack needs except name and path, so each string in the loop below is refused
    // for one of those two.
    const std::string good = "type=\"all\" versioncode=\"5\" versionstring=\"1.5\" md5=\"00\" client=\"all\" ";
    // The control: it proves that the shared attributes parse and that a path with subdirectories
    // is allowed.
    EXPECT_NO_THROW(Patcher::Parse(list(good + "name=\"p.zip\" path=\"v5/x\"")));
    // "v/../../up" starts inside but climbs out: "v/.." is back at the start and the next ".."
    // leaves it. The last string has no path at all, which is refused although an empty path is
    // accepted further down.
    for (const char* bad : {"name=\"../p.zip\" path=\"v\"", "name=\"/abs.zip\" path=\"v\"", "name=\"a/b.zip\" path=\"v\"",
                            "name=\"a\\b.zip\" path=\"v\"", "name=\"..\" path=\"v\"", "name=\"\" path=\"v\"",
                            "name=\"p.zip\" path=\"../up\"", "name=\"p.zip\" path=\"v/../../up\"",
                            "name=\"p.zip\" path=\"/abs\"", "name=\"p.zip\""})
        EXPECT_THROW(Patcher::Parse(list(good + bad)), std::runtime_error) << bad;
    // Here only "5x" is at fault, digits with something after them; the list parsed below shows
    // that an empty versionstring and md5 are accepted.
    EXPECT_THROW(Patcher::Parse(list("type=\"all\" name=\"p\" path=\"v\" versioncode=\"5x\" versionstring=\"\" md5=\"\" client=\"all\"")),
                 std::runtime_error);
    EXPECT_THROW(Patcher::Parse("<packs><pack/></packs>"), std::runtime_error);
    EXPECT_THROW(Patcher::Parse("<packs url='x'><pack"), std::runtime_error);
    EXPECT_THROW(Patcher::Parse("<other url='x'/>"), std::runtime_error);
    // What the parser lets through: blanks around the version code are dropped but kept in the
    // version string, and an unknown type or a negative code is no error at this stage.
    auto p = Patcher::Parse("<packs url='u'><pack type='diff' name='a.zip' path='' versioncode=' 7 ' versionstring=' s '"
                            " md5='M' client='c'/><pack type='x' name='b' path='.' versioncode='-1'"
                            " versionstring='' md5='' client='all'/></packs>");
    ASSERT_EQ(p.PackList.size(), 2u);
    EXPECT_EQ(p.PackList[0].VersionCode, 7);
    EXPECT_EQ(p.PackList[0].VersionString, " s ");
    EXPECT_EQ(p.PackList[1].VersionCode, -1);
}

TEST(VersionParse, ReadsTheThreeElementsAsTheyStand) {
    auto v = Version::Parse("<root><patcherurl> http://h/p </patcherurl><versioncode>\n 9223372036854775807 \n"
                            "</versioncode><versionstring>1.0 </versionstring></root>");
    EXPECT_EQ(v.PatcherUrl, " http://h/p ");
    // This is 2^63 - 1, the largest signed 64-bit value, read despite the line breaks around it.
    // One more, in the list of bad inputs below, must throw and not wrap around.
    EXPECT_EQ(v.VersionCode, 9223372036854775807LL);
    EXPECT_EQ(v.VersionString, "1.0 ");
    // In order: an element missing, a code out of range, a fraction, an empty code, a wrong root
    // element, and text that isn't XML. An empty versionstring element is accepted by the parser,
    // so those cases fail on their code alone.
    for (const char* bad : {"<root><patcherurl/><versioncode>1</versioncode></root>",
                            "<root><patcherurl/><versioncode>9223372036854775808</versioncode><versionstring/></root>",
                            "<root><patcherurl/><versioncode>1.5</versioncode><versionstring/></root>",
                            "<root><patcherurl/><versioncode></versioncode><versionstring/></root>",
                            "<other/>", "not xml"})
        EXPECT_THROW(Version::Parse(bad), std::runtime_error) << bad;
}

// Takes a name that Patcher::Parse refuses through the whole update, to show that it stops at the
// list and sends no request for a pack.
TEST_F(UpdateManagerTest, ABadPatchListIsReportedAndRetriedFromTheSameFile) {
    Package(2, "1.2");
    test::WriteFile(www.path() / "patcher.txt",
                    "<packs url='" + peer->Url("packs") + "'><pack type='all' name='../../evil.zip' path='.'"
                    " versioncode='5' versionstring='5' md5='0' client='all'/></packs>");
    Boot();
    ASSERT_TRUE(Settle());
    EXPECT_NE(ErrText().find("Parse patcher.txt fail"), std::string::npos) << ErrText();
    EXPECT_EQ(UpdateManager::GetInstance().GetStatus(), UpdateManager::Status::ParsePatcher);
    EXPECT_TRUE(PackGets().empty());
    // Joined to temp/, the name would climb two levels up, so the check looks outside the
    // updater's own directories.
    EXPECT_FALSE(fs::exists(tmp.path() / "data/evil.zip"));
}

// ---- signed patch lists ----

class SignedUpdateTest : public UpdateFixture {
protected:
    // The base SetUp comes first, as the key file goes into its temporary directory. Setting the
    // public key before Boot is what makes the updater ask for a signature.
    void SetUp() override {
        UpdateFixture::SetUp();
        // The later calls to PatchSignature::Sign repeat this seed; if they differed, their
        // signatures would not match the public key set here.
        const std::string seed(64, '7');
        signKeyFile = (tmp.path() / "sign.key").string();
        test::WriteFile(signKeyFile, seed + "\n");
        BuildSettings::Set("update.patch.publickey", *PatchSignature::PublicKeyOf(seed));
        Package(2, "1.2");
    }
};

TEST_F(SignedUpdateTest, ASignedListIsApplied) {
    MakePack("p3.zip", "diff", 3, {{"x.txt", "x"}});
    Boot();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Started()) << ErrText();
    EXPECT_EQ(test::ReadFile(Res() / "x.txt"), "x");
}

// Three rounds on one waiting update: no signature, a signature made with the right key over other
// bytes, and the right one. After each refusal the list must be gone from temp/, so that Retry
// fetches the list and its signature together.
TEST_F(SignedUpdateTest, AnUnsignedOrForgedListIsRefusedBeforeItIsRead) {
    // With no key file MakePack leaves the list unsigned, so the request for patcher.txt.sig
    // fails.
    signKeyFile.clear();
    MakePack("p3.zip", "diff", 3, {{"x.txt", "x"}});
    Boot();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ErrText(), "Download patcher.txt.sig fail");
    EXPECT_FALSE(fs::exists(Res() / "temp/patcher.txt")) << "a list without its signature is not kept";

    // A signature of other bytes.
    test::WriteFile(www.path() / "patcher.txt.sig", *PatchSignature::Sign(std::string(64, '7'), "something else"));
    Press("Retry");
    // Asks for an open dialog first, so the moment between the old one closing and the new one
    // opening does not count as a changed text.
    ASSERT_TRUE(RunUntil([&] { return ErrDlg() && ErrText() != "Download patcher.txt.sig fail"; }));
    EXPECT_EQ(ErrText(), "patcher.txt is not signed by the publisher, please retry");
    EXPECT_TRUE(PackGets().empty());
    EXPECT_FALSE(fs::exists(Res() / "temp/patcher.txt"));

    // Signed by the publisher after all: Retry fetches both again.
    test::WriteFile(www.path() / "patcher.txt.sig",
                    *PatchSignature::Sign(std::string(64, '7'), test::ReadFile(www.path() / "patcher.txt")));
    Press("Retry");
    ASSERT_TRUE(RunUntil([&] { return Started(); })) << ErrText();
}

// ---- against nginx ----

TEST_F(UpdateManagerTest, FullFlowAgainstNginx) {
    if (peers::NginxPeer::FindBinary().empty()) GTEST_SKIP() << "nginx is not installed";
    peers::NginxPeer nginx(www.path(), test::SourceDir() / "tests/peers/nginx/nginx.conf.in");
    // Written directly so that the installed version points to the patch list on nginx and not to
    // the one on the test's own peer.
    test::WriteFile(Assets() / "resources/version.txt", VersionXml(1, "1.1", nginx.Url("patcher.txt")));
    // Packs listed with nginx's address.
    peer.reset();
    // Version 4 is a full pack and 5 a diff. Both carry big.bin, made with the version code as its
    // seed, so the content on disk tells which pack wrote it last.
    for (long long code : {4, 5}) {
        fs::path src = tmp.path() / ("n" + std::to_string(code));
        test::WriteFile(src / "version.txt", VersionXml(code, "1." + std::to_string(code), nginx.Url("patcher.txt")));
        test::WriteFile(src / "big.bin", Bytes(2u << 20, static_cast<unsigned>(code)));
        MakeUpdateOptions o;
        o.dir = src.string();
        o.versionCode = code;
        o.versionString = "1." + std::to_string(code);
        o.type = code == 4 ? "all" : "diff";
        o.client = "all";
        o.out = (www.path() / "packs" / ("n" + std::to_string(code) + ".zip")).string();
        // Both rounds name the same patcher.txt, the one the package's address leads to.
        o.patcher = (www.path() / "patcher.txt").string();
        o.url = nginx.Url("packs");
        MakeUpdate(o);
    }
    Boot();
    ASSERT_TRUE(RunUntil([&] { return Started() || ErrorShown(); }, 60s));
    ASSERT_TRUE(Started()) << ErrText();
    EXPECT_EQ(Version::Parse(test::ReadFile(Res() / "version.txt")).VersionCode, 5);
    // Builds the expected 2 MiB again from seed 5, the diff's code; the bytes of pack 4 would not
    // match.
    EXPECT_TRUE(test::ReadFile(Res() / "big.bin") == Bytes(2u << 20, 5));
    EXPECT_FALSE(fs::exists(Res() / "temp"));
}

}  // namespace
}  // namespace gs
