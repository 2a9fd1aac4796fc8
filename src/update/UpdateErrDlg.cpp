/*
 * Shows one failure message and turns the dialog's button operations into calls on the update
 * manager. InvokeOperation maps names to methods, and Retry closes this dialog before resuming.
 */
#include "update/UpdateErrDlg.h"

#include "engine/assets/SceneDocument.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "update/UpdateManager.h"

namespace gs {

void UpdateErrDlg::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    if (auto it = f.find("info"); it != f.end())
        if (GameObject* go = refs.Resolve(*it)) info = go;
}

bool UpdateErrDlg::InvokeOperation(std::string_view name) {
    if (name == "Retry") {
        Retry();
    } else if (name == "Close") {
        Close();
    } else if (name == "Cancel") {
        Cancel();
    } else {
        // Names are matched exactly, and false tells the caller that nothing ran.
        return false;
    }
    return true;
}

void UpdateErrDlg::SetError(const std::string& err) {
    GameObject* go = info.Get();
    // Without a target object the message is dropped, but the operations still work.
    if (!go) return;
    if (Text* label = go->GetComponent<Text>()) label->text = err;
}

void UpdateErrDlg::Retry() {
    // Closed first, since a step that fails again opens a new dialog.
    Close();
    UpdateManager::GetInstance().TryUpdate();
}

void UpdateErrDlg::Close() {
    // The check keeps a repeated Close from destroying the object twice.
    if (GameObject* go = gameObject(); go && !go->IsDestroyed()) World::Main().Destroy(go);
}

void UpdateErrDlg::Cancel() { UpdateManager::GetInstance().GameExit(); }

}  // namespace gs
