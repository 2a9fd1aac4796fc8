// A game that ships no update dialogs updates with the shell's own: the
// error dialog with its message and Retry, the progress dialog with the
// version texts; a game's own template still wins.
#include "UpdateFixture.h"

namespace gs {
namespace {

class BuiltinDialogsTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        fs::remove_all(Assets() / "builtin");
    }
    static std::string Label(const Handle<GameObject>& ref) {
        GameObject* go = ref.Get();
        return go ? go->GetComponent<Text>()->text : "<no label>";
    }
};

TEST_F(BuiltinDialogsTest, AnUpdateFailsAndIsRetriedWithTheShellsOwnDialogs) {
    Package(1, "1.1");
    Boot();
    ASSERT_TRUE(Settle());  // no patch list on the server yet
    EXPECT_EQ(ErrText(), "Download patcher.txt fail");
    EXPECT_EQ(console.find("no template"), std::string::npos) << console;

    MakePack("p2.zip", "all", 2, {{"a.txt", "A"}});
    Press("Retry");
    std::string local, remote;
    ASSERT_TRUE(RunUntil([&] {
        if (auto dlgs = All<UpdateDlg>(); !dlgs.empty()) {
            local = Label(dlgs[0]->mLocalVerObj);
            remote = Label(dlgs[0]->mRemoteVerObj);
        }
        return Started() || ErrorShown();
    }));
    ASSERT_TRUE(Started()) << ErrText();
    EXPECT_EQ(remote, "1.2");
    EXPECT_FALSE(local.empty());
    EXPECT_EQ(test::ReadFile(Res() / "a.txt"), "A");
    EXPECT_EQ(console.find("[ERROR]:[UpdateManager]"), std::string::npos) << console;
}

TEST_F(BuiltinDialogsTest, AGamesOwnTemplateWins) {
    test::WriteFile(Assets() / "builtin/Prefabs/UpdateErrDlg.json",
                    R"({"name": "GameErrDlg", "components": [{"type": "UpdateErrDlg", "fields": {"info": {"ref": "Info"}}}],
                        "children": [{"name": "Info", "components": [{"type": "Text"}]}]})");
    Boot();
    ASSERT_TRUE(Settle());  // no version file in the package
    ASSERT_NE(ErrDlg(), nullptr);
    EXPECT_EQ(ErrDlg()->gameObject()->GetName(), "GameErrDlg");
}

}  // namespace
}  // namespace gs
