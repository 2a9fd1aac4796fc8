#include "update/UpdateManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SceneDocument.h"
#include "shell/BuildSettings.h"
#include "shell/Common.h"
#include "shell/LogManager.h"
#include "update/FileMd5.h"
#include "update/PatchSignature.h"
#include "update/UpdateErrDlg.h"
#include "update/ZipHandler.h"

namespace fs = std::filesystem;

namespace gs {

namespace {

LogManager& Log() { return LogManager::GetInstance(); }

std::shared_ptr<const std::string> Text(std::string s) { return std::make_shared<const std::string>(std::move(s)); }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::optional<std::string> ReadText(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

// Reads the two directories directly when no engine reader was lent; the
// answer still comes later, as the engine's would.
void ReadDirectly(const std::string& fileName, UpdateManager::LoadUpdateAssetCallBack done, LoadUpdateAssetType luat) {
    std::string outer = Common::PathCombine(Common::GetAssetsOutterPath(true, false), fileName);
    std::string inner = Common::PathCombine(Common::GetAssetsInnerPath(true, false), fileName);
    std::optional<std::string> text = ReadText(luat == LoadUpdateAssetType::OnlyInner ? inner : outer);
    if (!text && luat == LoadUpdateAssetType::AllAsset) text = ReadText(inner);
    MainThreadQueue::Main().Post([done = std::move(done), text = std::move(text)] {
        if (done) done(text);
    });
}

std::string PublicKey() { return BuildSettings::Get("update.patch.publickey"); }

}  // namespace

UpdateManager::UpdateManager()
    : _cvs(Text("")), _nvs(Text("")), _resPath(Common::GetAssetsOutterPath(true, false)), mPrevCvs(Text("")) {}

UpdateManager::~UpdateManager() {
    JoinWorker();
    mAlive.reset();
    _dl.reset();
}

void UpdateManager::JoinWorker() {
    if (mWorker.joinable()) mWorker.join();
}

void UpdateManager::SetAssetLoader(AssetLoader loader) { mLoader = std::move(loader); }
void UpdateManager::SetUIRoot(std::function<Transform*()> uiRoot) { mUIRoot = std::move(uiRoot); }
void UpdateManager::SetGameExit(std::function<void()> gameExit) { mGameExit = std::move(gameExit); }
void UpdateManager::SetClientVersion(std::function<std::string()> clientVersion) {
    mClientVersion = std::move(clientVersion);
}

const char* UpdateManager::StatusName(Status status) {
    switch (status) {
        case Status::Ready: return "Ready";
        case Status::ParseLocalVersion: return "ParseLocalVersion";
        case Status::DownloadPatcher: return "DownloadPatcher";
        case Status::ParsePatcher: return "ParsePatcher";
        case Status::DownloadPack: return "DownloadPack";
        case Status::UnzipPack: return "UnzipPack";
        case Status::MergePack: return "MergePack";
        case Status::Finished: return "Finished";
    }
    return "Unknown";
}

void UpdateManager::Start(UpdateFinish updateFinish) {
    if (mStarted) return;
    mStarted = true;
    _updateFinish = std::move(updateFinish);
    TryUpdate();
}

void UpdateManager::GameExit() {
    if (mGameExit) {
        mGameExit();
    } else {
        Application::Quit(0);
    }
}

void UpdateManager::TryUpdate() {
    if (!mStarted || mBusy) return;
    mBusy = true;
    switch (_status.load()) {
        case Status::Ready:
            _status = Status::ParseLocalVersion;
            TryParseLocalVersion();
            break;
        case Status::ParseLocalVersion: TryParseLocalVersion(); break;
        case Status::DownloadPatcher: TryDownloadPatcher(); break;
        case Status::ParsePatcher: TryParsePatcher(); break;
        case Status::DownloadPack:
        case Status::UnzipPack: TryDownloadPack(); break;
        case Status::MergePack: RetryMerge(); break;
        case Status::Finished: mBusy = false; break;
    }
}

void UpdateManager::LogStatus() { Log().LogDebug(std::string("[UpdateManager]: ") + StatusName(_status.load())); }

std::string UpdateManager::ResFile(std::string_view rel) const { return Common::PathCombine(_resPath, rel); }

void UpdateManager::Load(const std::string& fileName, LoadUpdateAssetType luat, LoadUpdateAssetCallBack done) {
    std::weak_ptr<int> alive = mAlive;
    auto guarded = [alive, done = std::move(done)](std::optional<std::string> text) {
        if (alive.lock()) done(std::move(text));
    };
    if (mLoader) {
        mLoader(fileName, std::move(guarded), luat);
    } else {
        ReadDirectly(fileName, std::move(guarded), luat);
    }
}

void UpdateManager::PostToMain(std::function<void()> fn) {
    std::weak_ptr<int> alive = mAlive;
    MainThreadQueue::Main().Post([alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

// ---- the local version ----

Version UpdateManager::ParserVersion(const std::string& text) {
    auto v = std::make_shared<Version>(Version::Parse(text));
    _localVersion = v;
    return *v;
}

void UpdateManager::TryParseLocalVersion() {
    LogStatus();
    auto installed = [this](const Version& v) {
        _cv = v.VersionCode;
        _cvs = Text(v.VersionString);
        _nvs = Text(v.VersionString);
        _status = Status::DownloadPatcher;
        TryDownloadPatcher();
    };
    Load("version.txt", LoadUpdateAssetType::OnlyOutter, [this, installed](std::optional<std::string> outerText) {
        std::optional<Version> outer;
        if (outerText) {
            try {
                outer = ParserVersion(*outerText);
            } catch (const std::exception& e) {
                UpdateException(std::string("Parse writable version.txt fail: ") + e.what());
                return;
            }
        }
        Load("version.txt", LoadUpdateAssetType::OnlyInner, [this, installed, outer](std::optional<std::string> innerText) {
            if (!innerText) {
                UpdateException("Cannot find local version.txt");
                return;
            }
            Version inner;
            try {
                inner = ParserVersion(*innerText);
            } catch (const std::exception& e) {
                UpdateException(std::string("Parse package version.txt fail: ") + e.what());
                return;
            }
            if (outer && outer->VersionCode >= inner.VersionCode) {
                installed(*outer);
                return;
            }
            if (outer) {
                // The package is newer than the writable files: they belong to
                // an older install and go.
                try {
                    CleanRes();
                } catch (const std::exception& e) {
                    UpdateException(std::string("Clean old resources fail: ") + e.what());
                    return;
                }
            }
            installed(inner);
        });
    });
}

// ---- the patch list ----

void UpdateManager::TryDownloadPatcher() {
    LogStatus();
    // A list kept from an interrupted run may be stale even at the right
    // length; the list is small, so it is always fetched afresh.
    std::error_code ec;
    fs::remove(ResFile("temp/patcher.txt"), ec);
    fs::remove(ResFile("temp/patcher.txt.sig"), ec);
    _dl = std::make_unique<HttpDownload>(_localVersion ? _localVersion->PatcherUrl : std::string(), "temp/patcher.txt",
                                         "patcher");
    _dl->mOnResult = [this](bool success, const std::string&) {
        _dl.reset();
        if (!success) {
            UpdateException("Download patcher.txt fail");
            return;
        }
        if (!PublicKey().empty()) {
            TryDownloadSignature();
            return;
        }
        _status = Status::ParsePatcher;
        TryParsePatcher();
    };
    _dl->Start();
}

void UpdateManager::TryDownloadSignature() {
    _dl = std::make_unique<HttpDownload>(_localVersion->PatcherUrl + ".sig", "temp/patcher.txt.sig", "patcher.sig");
    _dl->mOnResult = [this](bool success, const std::string&) {
        _dl.reset();
        if (!success) {
            UpdateException("Download patcher.txt.sig fail");
            return;
        }
        _status = Status::ParsePatcher;
        TryParsePatcher();
    };
    _dl->Start();
}

void UpdateManager::TryParsePatcher() {
    LogStatus();
    std::error_code ec;
    auto size = fs::file_size(ResFile("temp/patcher.txt"), ec);
    if (!ec && size > static_cast<std::uintmax_t>(kMaxPatcherBytes)) {
        UpdateException("Parse patcher.txt fail: the list is larger than " + std::to_string(kMaxPatcherBytes) +
                        " bytes");
        return;
    }
    Load("temp/patcher.txt", LoadUpdateAssetType::AllAsset, [this](std::optional<std::string> text) {
        if (!text) {
            UpdateException("Cannot find patcher.txt");
            return;
        }
        if (PublicKey().empty()) {
            ParseWithSignature(*text, std::nullopt);
            return;
        }
        Load("temp/patcher.txt.sig", LoadUpdateAssetType::AllAsset,
             [this, list = std::move(*text)](std::optional<std::string> sig) {
                 ParseWithSignature(list, sig.value_or(std::string()));
             });
    });
}

void UpdateManager::ParseWithSignature(const std::string& text, const std::optional<std::string>& signature) {
    if (signature && !PatchSignature::Verify(PublicKey(), text, *signature)) {
        // Nothing of an unsigned or forged list is used; Retry fetches both
        // files again.
        std::error_code ec;
        fs::remove(ResFile("temp/patcher.txt"), ec);
        fs::remove(ResFile("temp/patcher.txt.sig"), ec);
        _status = Status::DownloadPatcher;
        UpdateException("patcher.txt is not signed by the publisher, please retry");
        return;
    }
    try {
        _patcher = std::make_shared<Patcher>(Patcher::Parse(text));
    } catch (const std::exception& e) {
        UpdateException(std::string("Parse patcher.txt fail: ") + e.what());
        return;
    }
    ParseNewstVersionString();
    _status = Status::DownloadPack;
    TryDownloadPack();
}

void UpdateManager::ParseNewstVersionString() {
    std::int64_t best = _cv.load();
    std::string text = *_cvs.load();
    const std::string client = ClientVersion();
    for (const Pack& p : _patcher->PackList) {
        if (!p.AppliesTo(client)) continue;
        if (p.VersionCode > best) {
            best = p.VersionCode;
            text = p.VersionString;
        }
    }
    _nvs = Text(text);
    if (best > _cv.load()) OpenUpdateDlg();
}

GameObject* UpdateManager::InstantiateDialog(const char* templatePath) {
    auto prefab = Resources::Load(templatePath);
    if (!prefab) {
        Log().LogError(std::string("[UpdateManager]: no template ") + templatePath);
        return nullptr;
    }
    try {
        return SceneDocument::InstantiateTemplate(prefab->document(), mUIRoot ? mUIRoot() : nullptr);
    } catch (const std::exception& e) {
        Log().LogError(std::string("[UpdateManager]: template ") + templatePath + ": " + e.what());
        return nullptr;
    }
}

void UpdateManager::OpenUpdateDlg() {
    if (auto open = mUpdateDlg.lock(); open && !open->IsDestroyed()) return;
    if (GameObject* dlg = InstantiateDialog("Prefabs/UpdateDlg")) mUpdateDlg = dlg->weak_from_this();
}

// ---- packs ----

std::optional<Pack> UpdateManager::GetNextPack() const {
    if (!_patcher || _patcher->PackList.empty()) return std::nullopt;
    const std::string client = ClientVersion();
    const std::int64_t cv = _cv.load();
    const Pack* full = nullptr;
    const Pack* diff = nullptr;
    for (const Pack& p : _patcher->PackList) {
        if (!p.AppliesTo(client) || p.VersionCode <= cv) continue;
        if (p.Type == "all" && (!full || p.VersionCode > full->VersionCode)) full = &p;
        if (p.Type == "diff" && (!diff || p.VersionCode < diff->VersionCode)) diff = &p;
    }
    if (full) return *full;
    if (diff) return *diff;
    return std::nullopt;
}

void UpdateManager::TryDownloadPack() {
    LogStatus();
    if (_dl) {
        _dl->Continue();
        return;
    }
    std::optional<Pack> pack = GetNextPack();
    if (!pack) {
        _status = Status::Finished;
        UpdateEnd();
        LogStatus();
        return;
    }
    _dl = std::make_unique<HttpDownload>(_patcher->PackUrl + "/" + pack->Path + "/" + pack->Name, "temp/" + pack->Name,
                                         pack->Name);
    _dl->mOnProgress = [this](int cur, int total, const std::string& key) {
        _cdllength = cur;
        _tdllength = total;
        _dlname = key;
    };
    _dl->mOnResult = [this, p = *pack](bool success, const std::string&) {
        if (!success) {
            UpdateException("Download" + p.Name + "fail");
            return;
        }
        _dl.reset();
        CheckDownload(p);
    };
    _cdllength = 0;
    _tdllength = 0;
    _dlname = pack->Name;
    _dl->Start();
}

void UpdateManager::CheckDownload(const Pack& pack) {
    std::string file = ResFile("temp/" + pack.Name);
    if (!HttpDownload::IsFileExist(file)) {
        UpdateException("Check resource not found, please retry");
        return;
    }
    mPackInWork = pack;
    mPrevCv = _cv.load();
    mPrevCvs = _cvs.load();
    if (mWorker.joinable()) mWorker.join();  // the last one has posted its outcome and is ending
    mWorker = std::thread([this, pack, path = _resPath] { PackWorker(pack, path); });
}

void UpdateManager::PackWorker(Pack pack, std::string path) {
    // The digest of a large pack takes too long for a frame: it is taken here.
    const std::string file = Common::PathCombine(path, "temp/" + pack.Name);
    std::optional<std::string> md5 = FileMd5::Compute(file);
    if (!md5 || *md5 != Lower(pack.Md5)) {
        const bool unreadable = !md5;
        PostToMain([this, file, unreadable] {
            UpdateException(unreadable ? "Get resource md5 fail, please retry" : "Check resource md5 error, please retry");
            std::error_code ec;
            fs::remove(file, ec);
        });
        return;
    }
    _status = Status::UnzipPack;
    LogStatus();
    AsyncUnzip(pack, path);
}

void UpdateManager::AsyncUnzip(const Pack& pack, const std::string& path) {
    try {
        const std::string unzip = Common::PathCombine(path, "unzip");
        // Files left by another pack's interrupted unpacking are no part of
        // this one: the directory starts empty.
        fs::remove_all(unzip);
        _unzipProg = 0.0f;
        ZipHandler::GetInstance().UnpackAll(Common::PathCombine(path, "temp/" + pack.Name), unzip,
                                            [this](double p) { _unzipProg = static_cast<float>(p / 100.0); });
    } catch (const std::exception& e) {
        PostToMain([this, what = std::string(e.what()), name = pack.Name] {
            UpdateException("Unzip " + name + " fail: " + what);
        });
        return;
    }
    _cv = pack.VersionCode;
    _status = Status::MergePack;
    _cvs = Text(pack.VersionString);
    try {
        MoveUnzip(pack.Type);
    } catch (const std::exception& e) {
        PostToMain([this, what = std::string(e.what())] { UpdateException("Merge resource fail: " + what); });
    }
}

void UpdateManager::MoveUnzip(const std::string& packType) {
    const std::string unzip = Common::PathCombine(_resPath, "unzip");
    if (!fs::is_directory(unzip)) {
        PostToMain([this] { UpdateException("Can not find unzip dir"); });
        return;
    }
    const std::string src = Common::PathCombine(unzip, "version.txt");
    if (!fs::is_regular_file(src)) {
        PostToMain([this] { UpdateException("Can not find version.txt file"); });
        return;
    }
    if (packType == "all") CleanRes();
    const std::string parked = Common::PathCombine(_resPath, "version.new.txt");
    Common::OverWriteMove(src, parked);
    Common::OverWriteMove(unzip, _resPath);
    Common::OverWriteMove(parked, Common::PathCombine(_resPath, "version.txt"));
    _status = Status::DownloadPack;
    PostToMain([this] {
        mPackInWork.reset();
        TryDownloadPack();
    });
}

void UpdateManager::RetryMerge() {
    // The worker had already taken the pack's version; the files on disk are
    // still the previous version's (the version file moves in last), so the
    // update steps back to it and unpacks and merges the kept pack again.
    _cv = mPrevCv;
    _cvs = mPrevCvs;
    _status = Status::UnzipPack;
    if (mPackInWork) {
        CheckDownload(*mPackInWork);
    } else {
        TryDownloadPack();
    }
}

void UpdateManager::CleanRes() {
    std::error_code ec;
    if (!fs::is_directory(_resPath, ec)) return;
    std::vector<fs::path> doomed;
    for (const auto& entry : fs::directory_iterator(_resPath)) {
        const std::string name = entry.path().filename().string();
        const bool dir = entry.is_directory() && !entry.is_symlink();
        if (dir && (name == "temp" || name == "unzip")) continue;
        if (!dir && name == "game.log") continue;
        doomed.push_back(entry.path());
    }
    for (const auto& p : doomed) fs::remove_all(p);
}

void UpdateManager::CleanTmpDir() { fs::remove_all(ResFile("temp")); }

void UpdateManager::UpdateEnd() {
    try {
        CleanTmpDir();
        // Nothing is being unpacked any more: a leftover is stale.
        fs::remove_all(ResFile("unzip"));
    } catch (const std::exception& e) {
        Log().LogError(std::string("[UpdateManager]: cannot delete temporary files: ") + e.what());
    }
    mBusy = false;
    if (auto finish = std::move(_updateFinish)) {
        _updateFinish = nullptr;
        finish();
    }
}

void UpdateManager::UpdateException(const std::string& err) {
    Log().LogDebug(err);
    mBusy = false;
    GameObject* dlg = InstantiateDialog("Prefabs/UpdateErrDlg");
    UpdateErrDlg* errDlg = dlg ? dlg->GetComponentInChildren<UpdateErrDlg>(true) : nullptr;
    if (!errDlg) {
        Log().LogError("[UpdateManager]: the error dialog has no UpdateErrDlg; the update cannot be retried");
        return;
    }
    errDlg->SetError(err);
}

}  // namespace gs
