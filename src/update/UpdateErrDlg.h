#pragma once
// The error dialog of the hot update: one per reported failure, made from the
// template "Prefabs/UpdateErrDlg". Its buttons call the operations "Retry"
// (close, then resume the update at the step that failed), "Close" and
// "Cancel" (quit the game), bound in the template's onClick lists.
//
// Field: info, the object whose Text shows the message.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gs {

class UpdateErrDlg : public Component {
public:
    static constexpr std::string_view kTypeName = "UpdateErrDlg";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // "Retry", "Close" and "Cancel".
    bool InvokeOperation(std::string_view name) override;

    // Sets the message text.
    void SetError(const std::string& err);
    // Closes the dialog and resumes the update.
    void Retry();
    // Destroys the dialog's object.
    void Close();
    // Quits the application.
    void Cancel();

    Handle<GameObject> info;
};

}  // namespace gs
