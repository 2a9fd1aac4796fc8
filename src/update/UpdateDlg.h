#pragma once
// The progress dialog of the hot update. The update manager makes it from
// the template "Prefabs/UpdateDlg" once something newer exists; every frame
// it shows the installed and the newest version texts, a progress bar and a
// status line from the manager's state, and it removes itself in the first
// frame in which the update has finished.
//
// Fields (references set in its template): mLocalVerObj, mRemoteVerObj,
// mUpdateStatus (objects carrying a Text) and mProgress (an object carrying
// an Image, its fill amount the bar).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gs {

class Image;
class Text;

class UpdateDlg : public Component {
public:
    static constexpr std::string_view kTypeName = "UpdateDlg";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void Update() override;

    // "Downloading... " + size(cur) + "/" + size(total): under 1 MiB whole
    // kilobytes with "K", else the whole kilobytes / 1024 with "M"; two
    // decimals at most, halves to even ("488K/1.46M").
    static std::string GetDownloadPackStr(int curLength, int totalLength);
    // "Decompress... " + the percentage, two decimals at most ("50%").
    static std::string GetUnzipStr(float unzipProg);
    // `value` rounded to two decimals, halves to even, without trailing
    // zeros: 1.5 -> "1.5", 2.0 -> "2", 0.125 -> "0.12".
    static std::string FormatNumber(double value);

    Handle<GameObject> mLocalVerObj;
    Handle<GameObject> mRemoteVerObj;
    Handle<GameObject> mUpdateStatus;
    Handle<GameObject> mProgress;

private:
    static Text* LabelOf(const Handle<GameObject>& obj);
    void SetFill(float amount) const;
};

}  // namespace gs
