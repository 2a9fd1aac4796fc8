#include "update/UpdateManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneDocument.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "shell/BuildSettings.h"
#include "shell/Common.h"
#include "shell/LogManager.h"
#include "update/FileMd5.h"
#include "update/PatchSignature.h"
#include "update/UpdateErrDlg.h"
#include "update/ZipHandler.h"
#include "update/ZipReader.h"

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
    std::optional<std::string> text;
    for (const std::string& path : Common::ResourceReadOrder(fileName, luat, false)) {
        if ((text = ReadText(path))) break;
    }
    MainThreadQueue::Main().Post([done = std::move(done), text = std::move(text)] {
        if (done) done(text);
    });
}

std::string PublicKey() { return BuildSettings::Get("update.patch.publickey"); }

// Room the unpacking leaves on the data directory's file system.
constexpr std::uint64_t kUnpackFreeMargin = 64ull << 20;

// What a pack's entry would replace that belongs to the update or the log,
// or null. "." segments are skipped as the file system skips them.
const char* ReservedEntry(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }
    if (parts.empty()) return nullptr;
    if (parts[0] == "temp") return "the update's downloads";
    if (parts[0] == "unzip") return "the update's unpacking directory";
    if (parts.size() == 1 && parts[0] == "game.log") return "the log";
    if (parts.size() == 1 && parts[0] == "version.new.txt") return "the version file parked by the merge";
    return nullptr;
}

// Throw, as unpacking errors, for a pack that would replace what belongs to
// the update or the log, or unpack to more than the limit or the free space
// allows.
void CheckPackEntries(const std::string& zip, const std::string& path) {
    // The archive's directory says how much it unpacks to, and extraction
    // holds every entry to its declared size: checked here, a pack cannot
    // fill the disk, whatever it is made of.
    const std::vector<ZipReader::Entry> entries = ZipHandler::GetInstance().GetZipDirectory(zip);
    std::uint64_t total = 0;
    for (const auto& e : entries) {
        if (const char* why = ReservedEntry(e.name))
            throw std::runtime_error("the pack's entry \"" + e.name + "\" would replace " + why);
        if (e.isDirectory || e.size <= 0) continue;
        const auto size = static_cast<std::uint64_t>(e.size);
        total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
    }
    const long long limit = BuildSettings::GetInt("update.unpack.limit");
    if (limit >= 0 && total > static_cast<std::uint64_t>(limit))
        throw std::runtime_error("the pack unpacks to " + std::to_string(total) + " bytes, more than " +
                                 std::to_string(limit) + " (update.unpack.limit)");
    const fs::space_info space = fs::space(path);
    const std::uint64_t usable = space.available > kUnpackFreeMargin ? space.available - kUnpackFreeMargin : 0;
    if (total > usable)
        throw std::runtime_error("the pack unpacks to " + std::to_string(total) + " bytes, but only " +
                                 std::to_string(space.available) + " are free");
}

// Throws, as an unpacking error, for a pack whose version file is not its
// list entry's.
void CheckPackVersion(const Pack& pack, const std::string& unzip) {
    // The pack's version file becomes the installed one: one that does not
    // parse would stop every later launch, and one with another code would
    // have the same pack fetched again on every launch.
    const std::string file = Common::PathCombine(unzip, "version.txt");
    std::optional<std::string> text = ReadText(file);
    if (!text) return;  // the merge reports it
    Version v;
    try {
        v = Version::Parse(*text);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("its version.txt: ") + e.what());
    }
    if (v.VersionCode != pack.VersionCode)
        throw std::runtime_error("its version.txt has version code " + std::to_string(v.VersionCode) +
                                 ", the patch list " + std::to_string(pack.VersionCode));
}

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
    if (!mStarted || mBusy || _status.load() == Status::Finished) return;
    mBusy = true;
    RunStep(mRetryStep);
}

void UpdateManager::RunStep(Step step) {
    switch (step) {
        case Step::ReadLocalVersion:
            _status = Status::ParseLocalVersion;
            TryParseLocalVersion();
            break;
        case Step::DownloadPatcher: TryDownloadPatcher(); break;
        case Step::ReadPatcher: TryParsePatcher(); break;
        case Step::DownloadPack: TryDownloadPack(); break;
        case Step::UnpackKeptPack: UnpackKeptPack(); break;
    }
}

// ---- what Retry does ----

const UpdateManager::RetryRule& UpdateManager::RetryRuleFor(Failure failure) {
    // One row per failure: the status the update waits in, the step Retry
    // runs, whether that step continues the failed download from its bytes
    // on disk, and whether the failed step's file (the patch list, or the
    // pack in "temp") is kept for it. A download not continued is dropped and
    // a file not kept is deleted, before the dialog opens. Nothing else
    // decides what Retry does.
    static constexpr RetryRule kRules[] = {
        // failure            waits in                   Retry runs              continue  keep file
        {Failure::LocalVersion, Status::ParseLocalVersion, Step::ReadLocalVersion, false, true},
        // A list that failed to come, or came unsigned, is fetched afresh.
        {Failure::PatcherDownload, Status::DownloadPatcher, Step::DownloadPatcher, false, false},
        {Failure::PatcherRead, Status::ParsePatcher, Step::ReadPatcher, false, true},
        {Failure::PackDownload, Status::DownloadPack, Step::DownloadPack, true, true},
        // A pack missing or with the wrong digest is fetched from its first byte.
        {Failure::PackCheck, Status::DownloadPack, Step::DownloadPack, false, false},
        // A new download's length check takes the kept pack without fetching it.
        {Failure::Unpack, Status::UnzipPack, Step::DownloadPack, false, true},
        // Back to the version before the pack; the kept pack is checked,
        // unpacked and merged again, without a download.
        {Failure::Merge, Status::MergePack, Step::UnpackKeptPack, false, true},
    };
    for (const RetryRule& rule : kRules)
        if (rule.failure == failure) return rule;
    return kRules[0];
}

void UpdateManager::Fail(Failure failure, const std::string& err) {
    const RetryRule& rule = RetryRuleFor(failure);
    _status = rule.waitsIn;
    mRetryStep = rule.retry;
    if (!rule.continueDownload) _dl.reset();
    if (!rule.keepFile) {
        // The failed step's file: the patch list while it is fetched or read,
        // the pack after.
        if (rule.waitsIn == Status::DownloadPatcher || rule.waitsIn == Status::ParsePatcher) {
            RemovePatcherFiles();
        } else if (mPackInWork) {
            // A pack of some hundred MiB takes longer than a frame to delete:
            // the worker deletes it, and the dialog opens once it is gone.
            StartWorker([this, file = ResFile("temp/" + mPackInWork->Name), err] {
                std::error_code ec;
                fs::remove(file, ec);
                PostToMain([this, err] { UpdateException(err); });
            });
            return;
        }
    }
    UpdateException(err);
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
                // Only a broken pack or disk leaves one; stopping here would
                // stop every launch. As if absent, the update runs again and
                // its pack replaces the file.
                Log().LogError(std::string("Parse writable version.txt fail, the package's version is used: ") +
                               e.what());
            }
        }
        Load("version.txt", LoadUpdateAssetType::OnlyInner, [this, installed, outer](std::optional<std::string> innerText) {
            if (!innerText) {
                Fail(Failure::LocalVersion, "Cannot find local version.txt");
                return;
            }
            Version inner;
            try {
                inner = ParserVersion(*innerText);
            } catch (const std::exception& e) {
                Fail(Failure::LocalVersion, std::string("Parse package version.txt fail: ") + e.what());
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
                    Fail(Failure::LocalVersion, std::string("Clean old resources fail: ") + e.what());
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
    RemovePatcherFiles();
    _dl = std::make_unique<HttpDownload>(_localVersion ? _localVersion->PatcherUrl : std::string(), "temp/patcher.txt",
                                         "patcher");
    _dl->mLengthLimit = kMaxPatcherBytes;
    _dl->mOnResult = [this](bool success, const std::string&) {
        _dl.reset();
        if (!success) {
            Fail(Failure::PatcherDownload, "Download patcher.txt fail");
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

void UpdateManager::RemovePatcherFiles() {
    std::error_code ec;
    fs::remove(ResFile("temp/patcher.txt"), ec);
    fs::remove(ResFile("temp/patcher.txt.sig"), ec);
}

void UpdateManager::TryDownloadSignature() {
    _dl = std::make_unique<HttpDownload>(_localVersion->PatcherUrl + ".sig", "temp/patcher.txt.sig", "patcher.sig");
    _dl->mOnResult = [this](bool success, const std::string&) {
        _dl.reset();
        if (!success) {
            // A list without its signature is refused like a forged one.
            Fail(Failure::PatcherDownload, "Download patcher.txt.sig fail");
            return;
        }
        _status = Status::ParsePatcher;
        TryParsePatcher();
    };
    _dl->Start();
}

void UpdateManager::TryParsePatcher() {
    LogStatus();
    Load("temp/patcher.txt", LoadUpdateAssetType::AllAsset, [this](std::optional<std::string> text) {
        if (!text) {
            Fail(Failure::PatcherRead, "Cannot find patcher.txt");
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
        // Nothing of an unsigned or forged list is used.
        Fail(Failure::PatcherDownload, "patcher.txt is not signed by the publisher, please retry");
        return;
    }
    try {
        _patcher = std::make_shared<Patcher>(Patcher::Parse(text));
    } catch (const std::exception& e) {
        Fail(Failure::PatcherRead, std::string("Parse patcher.txt fail: ") + e.what());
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
    if (mUpdateDlg.Get()) return;
    if (GameObject* dlg = InstantiateDialog("Prefabs/UpdateDlg")) mUpdateDlg = dlg;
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
            Fail(Failure::PackDownload, "Download" + p.Name + "fail");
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
    mPackInWork = pack;
    std::string file = ResFile("temp/" + pack.Name);
    if (!HttpDownload::IsFileExist(file)) {
        Fail(Failure::PackCheck, "Check resource not found, please retry");
        return;
    }
    mPrevCv = _cv.load();
    mPrevCvs = _cvs.load();
    StartWorker([this, pack, path = _resPath] { PackWorker(pack, path); });
}

void UpdateManager::StartWorker(std::function<void()> work) {
    if (mWorker.joinable()) mWorker.join();  // the last one has posted its outcome and is ending
    mWorker = std::thread(std::move(work));
}

void UpdateManager::PackWorker(Pack pack, std::string path) {
    // The digest of a large pack takes too long for a frame: it is taken here.
    const std::string file = Common::PathCombine(path, "temp/" + pack.Name);
    std::optional<std::string> md5 = FileMd5::Compute(file);
    if (!md5 || *md5 != Lower(pack.Md5)) {
        const bool unreadable = !md5;
        PostToMain([this, unreadable] {
            Fail(Failure::PackCheck,
                 unreadable ? "Get resource md5 fail, please retry" : "Check resource md5 error, please retry");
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
        const std::string zip = Common::PathCombine(path, "temp/" + pack.Name);
        CheckPackEntries(zip, path);
        ZipHandler::GetInstance().UnpackAll(zip, unzip,
                                            [this](double p) { _unzipProg = static_cast<float>(p / 100.0); });
        CheckPackVersion(pack, unzip);
    } catch (const std::exception& e) {
        PostToMain([this, what = std::string(e.what()), name = pack.Name] {
            Fail(Failure::Unpack, "Unzip " + name + " fail: " + what);
        });
        return;
    }
    _cv = pack.VersionCode;
    _status = Status::MergePack;
    _cvs = Text(pack.VersionString);
    try {
        MoveUnzip(pack.Type);
    } catch (const std::exception& e) {
        PostToMain([this, what = std::string(e.what())] { Fail(Failure::Merge, "Merge resource fail: " + what); });
    }
}

void UpdateManager::MoveUnzip(const std::string& packType) {
    const std::string unzip = Common::PathCombine(_resPath, "unzip");
    if (!fs::is_directory(unzip)) {
        PostToMain([this] { Fail(Failure::Merge, "Can not find unzip dir"); });
        return;
    }
    const std::string src = Common::PathCombine(unzip, "version.txt");
    if (!fs::is_regular_file(src)) {
        PostToMain([this] { Fail(Failure::Merge, "Can not find version.txt file"); });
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

void UpdateManager::UnpackKeptPack() {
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

void UpdateManager::UpdateEnd() {
    // Deleting a downloaded pack of some hundred MiB takes the kernel longer
    // than a frame: the temporary files go on the worker, and the game
    // starts, back on the main thread, once they are gone.
    StartWorker([this, temp = ResFile("temp"), unzip = ResFile("unzip")] {
        std::string err;
        try {
            fs::remove_all(temp);
            // Nothing is being unpacked any more: a leftover is stale.
            fs::remove_all(unzip);
        } catch (const std::exception& e) {
            err = e.what();
        }
        PostToMain([this, err = std::move(err)] { CallFinish(err); });
    });
}

void UpdateManager::CallFinish(const std::string& cleanError) {
    if (!cleanError.empty())
        Log().LogError("[UpdateManager]: cannot delete temporary files: " + cleanError);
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
