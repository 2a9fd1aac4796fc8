/*
 * Shows the update's progress by polling the update manager every frame instead of being called
 * back. ApplyFields fills the object handles from the template, then Update picks the texts and
 * the bar's fill for the current status, using the static formatters for sizes and percentages. A
 * handle that yields no object or component only skips its own part of the display.
 */
#include "update/UpdateDlg.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/SceneDocument.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "update/UpdateManager.h"

namespace gs {

namespace {
void ReadRef(const nlohmann::json& f, const char* name, const ObjectResolver& refs, Handle<GameObject>& out) {
    if (!f.is_object()) return;
    // A missing name or an unresolved reference leaves the handle as it was.
    if (auto it = f.find(name); it != f.end())
        if (GameObject* go = refs.Resolve(*it)) out = go;
}

std::string Size(int n) {
    // Whole kilobytes are cut before the megabyte step: 1536000 bytes give 1500, then 1500 / 1024
    // = 1.4648, shown as "1.46M".
    const int k = n / 1024;
    if (n < 1048576) return UpdateDlg::FormatNumber(k) + "K";
    return UpdateDlg::FormatNumber(k * 0.0009765625) + "M";
}
}  // namespace

void UpdateDlg::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadRef(f, "mLocalVerObj", refs, mLocalVerObj);
    ReadRef(f, "mRemoteVerObj", refs, mRemoteVerObj);
    ReadRef(f, "mUpdateStatus", refs, mUpdateStatus);
    ReadRef(f, "mProgress", refs, mProgress);
}

std::string UpdateDlg::FormatNumber(double value) {
    // nearbyint rounds halves to even under the default rounding mode; the
    // sizes are multiples of 1/1024, so their halves are exact.
    double hundredths = std::nearbyint(value * 100.0);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
    std::string out = text;
    // Trimming stops at the dot, so zeros before it survive: "10.00" becomes "10." and then "10".
    if (auto dot = out.find('.'); dot != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    // A tiny negative such as -0.001 rounds to negative zero, which prints with its sign.
    if (out == "-0") out = "0";
    return out;
}

std::string UpdateDlg::GetDownloadPackStr(int curLength, int totalLength) {
    return "Downloading... " + Size(curLength) + "/" + Size(totalLength);
}

std::string UpdateDlg::GetUnzipStr(float unzipProg) {
    return "Decompress... " + FormatNumber(static_cast<double>(unzipProg) * 100.0) + "%";
}

Text* UpdateDlg::LabelOf(const Handle<GameObject>& obj) {
    GameObject* go = obj.Get();
    return go ? go->GetComponent<Text>() : nullptr;
}

void UpdateDlg::SetFill(float amount) const {
    GameObject* go = mProgress.Get();
    if (Image* bar = go ? go->GetComponent<Image>() : nullptr) bar->SetFillAmount(amount);
}

void UpdateDlg::Update() {
    UpdateManager& um = UpdateManager::GetInstance();
    // Read once, because the manager's worker thread can change the status during this frame.
    const UpdateManager::Status status = um.GetStatus();
    Text* line = LabelOf(mUpdateStatus);
    // Cleared first, so every path below that sets no text shows an empty line.
    if (line) line->text.clear();
    if (status == UpdateManager::Status::Finished) {
        World::Main().Destroy(gameObject());
        return;
    }
    if (Text* local = LabelOf(mLocalVerObj)) local->text = um.GetCurrentVersionString();
    if (Text* remote = LabelOf(mRemoteVerObj)) remote->text = um.GetNewstVersionString();
    if (status == UpdateManager::Status::MergePack) {
        if (line) line->text = "Data merge...";
        return;
    }
    if (status == UpdateManager::Status::UnzipPack) {
        float p = um.GetUnzipProg();
        SetFill(p);
        if (line) line->text = GetUnzipStr(p);
        return;
    }
    // Earlier steps have no measurable progress and leave the bar as it is.
    if (status != UpdateManager::Status::DownloadPack) return;
    const int cur = um.GetCurrentDownloadLength();
    const int total = um.GetTotalDownloadLength();
    // The manager zeroes both lengths before it starts a new pack, so the bar empties here, and
    // the division below never sees a zero total.
    if (total == 0) {
        SetFill(0.0f);
        return;
    }
    if (total < cur) {
        SetFill(1.0f);
        return;
    }
    SetFill(static_cast<float>(cur) / static_cast<float>(total));
    if (line) line->text = GetDownloadPackStr(cur, total);
}

}  // namespace gs
