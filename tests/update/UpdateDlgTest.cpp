/*
 * Checks the two update dialogs without running an update: the text the progress dialog writes for
 * sizes and percentages, how it follows the update manager's state, and what the error dialog's
 * buttons do. Dialogs are built from the example game's templates, so the names of children and
 * button operations in those templates are tested too. State is written into the manager
 * singleton, a world tick lets the dialog read it, and the labels and the bar are then compared.
 */
#include "update/UpdateDlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "boot/Boot.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneDocument.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestSupport.h"
#include "update/UpdateErrDlg.h"
#include "update/UpdateManager.h"

namespace gs {

// Writes the manager's members directly, so that a test can show any state without a server or a
// pack. The versions are fixed at 1.2 and 1.7, which the dialog test expects in its two version
// labels.
struct UpdateManagerTestAccess {
    static void Show(UpdateManager::Status status, int cur, int total, float unzip) {
        UpdateManager& um = UpdateManager::GetInstance();
        um._status = status;
        um._cdllength = cur;
        um._tdllength = total;
        um._unzipProg = unzip;
        um._cvs = std::make_shared<const std::string>("1.2");
        um._nvs = std::make_shared<const std::string>("1.7");
    }
};

namespace {

namespace fs = std::filesystem;

TEST(UpdateDlgText, SizesAndPercentagesAsTheDialogWritesThem) {
    struct Case {
        int cur, total;
        const char* line;
    };
    // Below 1048576 bytes a size is in whole K, cut and not rounded: 1048575 gives 1023K and 1023
    // gives 0K. From there on it is in M, rounded to at most two decimals: 1536000 / 1048576 =
    // 1.4648 gives 1.46M, and the largest int, 2047.999 M, gives 2048M.
    for (const Case& c : {Case{500000, 1536000, "Downloading... 488K/1.46M"},
                          Case{1048575, 1048576, "Downloading... 1023K/1M"},
                          Case{0, 1023, "Downloading... 0K/0K"},
                          // 1152 K is 1.125 M: the half goes to the even neighbour.
                          Case{1152 * 1024, 1160 * 1024, "Downloading... 1.12M/1.13M"},
                          Case{1048576 + 1023, 2147483647, "Downloading... 1M/2048M"}})
        EXPECT_EQ(UpdateDlg::GetDownloadPackStr(c.cur, c.total), c.line);
    EXPECT_EQ(UpdateDlg::GetUnzipStr(0.5f), "Decompress... 50%");
    EXPECT_EQ(UpdateDlg::GetUnzipStr(0.3333f), "Decompress... 33.33%");
    EXPECT_EQ(UpdateDlg::GetUnzipStr(1.0f), "Decompress... 100%");
    EXPECT_EQ(UpdateDlg::GetUnzipStr(0.0f), "Decompress... 0%");
    EXPECT_EQ(UpdateDlg::FormatNumber(2.5), "2.5");
    // 0.375 is exact in binary and lies halfway between 0.37 and 0.38; the even last digit wins,
    // so here it goes up, where 1.125 above goes down to 1.12.
    EXPECT_EQ(UpdateDlg::FormatNumber(0.375), "0.38");
}

class UpdateDialogs : public ::testing::Test {
protected:
    // The directories are set and the templates copied before any test loads a prefab.
    // RegisterAll() has to run before a template is instantiated, since templates name their
    // components by type.
    void SetUp() override {
        World::ResetForTests(1.0 / 60.0);
        Application::ClearQuitRequest();
        Application::SetAssetsDir((tmp.path() / "assets").string());
        Application::SetPersistentDataDir((tmp.path() / "data").string());
        UpdateManager::ResetForTests();
        RegisterAll();
        fs::create_directories(tmp.path() / "assets/builtin/Prefabs");
        for (const char* name : {"UpdateDlg.json", "UpdateErrDlg.json"})
            fs::copy_file(test::SourceDir() / "examples/hello/builtin/Prefabs" / name,
                          tmp.path() / "assets/builtin/Prefabs" / name);
        mOldSink = Console::SetSink([this](ConsoleChannel, std::string_view text) { console += text; });
    }
    // The sink captures this fixture, so the old one must be back before the fixture goes. It is
    // put back last, so that anything the resets print still lands in `console`.
    void TearDown() override {
        World::ResetForTests();
        UpdateManager::ResetForTests();
        Console::SetSink(mOldSink);
    }
    // Gives null when the template cannot be loaded. The pointer does not own the object: once a
    // tick has destroyed it, it dangles.
    GameObject* Make(const char* path) {
        auto prefab = Resources::Load(path);
        if (!prefab) return nullptr;
        return SceneDocument::InstantiateTemplate(prefab->document());
    }
    // Nothing is checked for null on the way, so `path` must name an existing child with a Text
    // component.
    static std::string Label(GameObject* dlg, const char* path) {
        return dlg->transform()->Find(path)->gameObject()->GetComponent<Text>()->text;
    }

    test::TempDir tmp;
    std::string console;
    Console::Sink mOldSink;
};

TEST_F(UpdateDialogs, TheProgressDialogShowsTheManagersState) {
    using S = UpdateManager::Status;
    struct Case {
        S status;
        int cur, total;
        float unzip;
        float fill;  // -1: unchanged from the frame before
        const char* line;
    };
    GameObject* dlg = Make("Prefabs/UpdateDlg");
    ASSERT_NE(dlg, nullptr);
    Image* bar = dlg->transform()->Find("Panel/Bar/Fill")->gameObject()->GetComponent<Image>();
    // The order of the rows matters: the merge row expects the bar to keep the 0.5 of the unzip
    // row before it. A total of 0 gives an empty bar and no text, and 2000 of 1000 gives a full
    // bar and no text. The last row shows that the lengths are ignored while the patch list is
    // parsed.
    for (const Case& c : {Case{S::DownloadPack, 0, 0, 0, 0.0f, ""},
                          Case{S::DownloadPack, 500000, 1536000, 0, 500000.0f / 1536000.0f, "Downloading... 488K/1.46M"},
                          Case{S::DownloadPack, 2000, 1000, 0, 1.0f, ""},
                          Case{S::UnzipPack, 0, 0, 0.5f, 0.5f, "Decompress... 50%"},
                          Case{S::MergePack, 0, 0, 0.9f, -1, "Data merge..."},
                          Case{S::ParsePatcher, 10, 20, 0, -1, ""}}) {
        float before = bar->GetFillAmount();
        UpdateManagerTestAccess::Show(c.status, c.cur, c.total, c.unzip);
        World::Main().Tick();
        EXPECT_EQ(Label(dlg, "Panel/Status"), c.line) << UpdateManager::StatusName(c.status);
        EXPECT_FLOAT_EQ(bar->GetFillAmount(), c.fill < 0 ? before : c.fill) << UpdateManager::StatusName(c.status);
        EXPECT_EQ(Label(dlg, "Panel/LocalVersion"), "1.2");
        EXPECT_EQ(Label(dlg, "Panel/RemoteVersion"), "1.7");
    }
    // Taken before the tick, because `dlg` may not be touched once the dialog has removed itself.
    std::weak_ptr<gs::Object> alive = dlg->weak_from_this();
    UpdateManagerTestAccess::Show(S::Finished, 0, 0, 0);
    World::Main().Tick();
    EXPECT_TRUE(alive.expired());  // the dialog removed itself
}

TEST_F(UpdateDialogs, TheErrorDialogsButtonsCallItsOperations) {
    GameObject* dlg = Make("Prefabs/UpdateErrDlg");
    ASSERT_NE(dlg, nullptr);
    auto* err = dlg->GetComponent<UpdateErrDlg>();
    err->SetError("Download patcher.txt fail");
    EXPECT_EQ(Label(dlg, "Panel/Info"), "Download patcher.txt fail");
    dlg->transform()->Find("Panel/Cancel")->gameObject()->GetComponent<Button>()->Press();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_FALSE(dlg->IsDestroyed());
    std::weak_ptr<gs::Object> alive = dlg->weak_from_this();
    dlg->transform()->Find("Panel/Close")->gameObject()->GetComponent<Button>()->Press();
    // Close only marks the dialog; the object goes away during the tick, so the weak pointer is
    // checked after it.
    World::Main().Tick();
    EXPECT_TRUE(alive.expired());  // Close removed it
}

TEST_F(UpdateDialogs, OperationCallsInTemplates) {
    // Builds a template with one object, B, that carries an UpdateErrDlg and a Button. Only the
    // button's onClick value changes between the cases.
    auto button = [](const nlohmann::json& onClick) {
        return nlohmann::json{{"name", "B"},
                              {"components", {{{"type", "UpdateErrDlg"}}, {{"type", "Button"}, {"fields", {{"onClick", onClick}}}}}}};
    };
    // An operation no component has: the click says so and nothing happens.
    GameObject* b = SceneDocument::InstantiateTemplate(button({{{"target", {{"ref", ""}}}, {"method", "Nope"}}}));
    b->GetComponent<Button>()->Press();
    EXPECT_NE(console.find("operation 'Nope': no component of 'B' has it"), std::string::npos) << console;
    // In order: a call without a target, one without a method, one whose target names no object,
    // and a plain string in place of a call. These are refused while the template is built, unlike
    // the unknown operation above, which shows only at the click.
    for (const auto& bad : {nlohmann::json{{{"method", "Close"}}}, nlohmann::json{{{"target", {{"ref", ""}}}}},
                            nlohmann::json{{{"target", {{"ref", "Missing"}}}, {"method", "Close"}}},
                            nlohmann::json("Close")})
        EXPECT_THROW(SceneDocument::InstantiateTemplate(button(bad)), SceneDocumentError) << bad.dump();
    // Built-in templates: only plain relative paths, and a missing one is said.
    EXPECT_EQ(Resources::Load("../Prefabs/UpdateDlg"), nullptr);
    EXPECT_EQ(Resources::Load("/etc/passwd"), nullptr);
    EXPECT_EQ(Resources::Load("Prefabs/Missing"), nullptr);
    EXPECT_NE(console.find("Prefabs/Missing"), std::string::npos);
}

}  // namespace
}  // namespace gs
