#pragma once
// Brings the writable resources directory up to date before the game logic
// starts: reads the installed version ("version.txt", the writable copy
// against the package's), downloads the patch list that the package's
// version file names, and applies the newer packs one at a time (download,
// digest, unpack into "unzip", merge into the writable directory, the
// version file last). A newer full pack jumps straight to its version;
// diff packs then apply oldest first. When nothing newer is left it deletes
// "temp" and calls the finish callback once.
//
// Every failure writes a debug line and opens an error dialog; the update
// then waits for its Retry (TryUpdate), which resumes at the step that
// failed. What Retry runs after each failure, and whether it continues the
// failed download or keeps the failed step's file, is one table
// (RetryRuleFor); a failure is reported through Fail, which applies its row.
//
// Main thread, except the digest, unpacking and merging of a pack, which run
// on one worker thread per pack, and the deletion of a pack Retry does not
// keep (before the error dialog opens) and of "temp" at the end (before the
// finish callback), which run on one more; a worker hands its results back
// through the main-thread queue. The values the progress dialog reads
// every frame are atomics (the texts are swapped whole).
//
// A pack is outside input until it is merged: before unpacking, the sizes
// its zip directory declares are held to `update.unpack.limit` and the free
// space, and no entry may replace the log or the update's own files; after
// unpacking, its version file must parse and carry its list entry's code.
// A pack that fails is an unpacking error and nothing of it is merged.
//
// The update survives being killed anywhere: nothing marks a pack as
// installed but the version file, which is moved in last, so a run that
// died part-way finds the old version and applies the same pack again.
//
// When the build setting `update.patch.publickey` is set, the patch list
// must come with "patcher.txt.sig" (a detached Ed25519 signature over its
// exact bytes, see PatchSignature) or it is refused before it is parsed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Handle.h"
#include "shell/LoadUpdateAssetType.h"
#include "shell/Singleton.h"
#include "update/HttpDownload.h"
#include "update/Pack.h"
#include "update/Patcher.h"
#include "update/Version.h"

namespace gs {

class GameObject;
class Object;
class Transform;

class UpdateManager : public Singleton<UpdateManager> {
public:
    // The current step; its value names appear in the log.
    enum class Status : std::int32_t {
        Ready = 0,
        ParseLocalVersion = 1,
        DownloadPatcher = 2,
        ParsePatcher = 3,
        DownloadPack = 4,
        UnzipPack = 5,
        MergePack = 6,
        Finished = 7,
    };
    using UpdateFinish = std::function<void()>;
    using LoadUpdateAssetCallBack = std::function<void(std::optional<std::string>)>;
    // Reads an update file (the package's copy, the writable one, or the
    // writable one falling back to the package's) and calls back later, on
    // the main thread, with its text or with nothing.
    using AssetLoader =
        std::function<void(const std::string& fileName, LoadUpdateAssetCallBack done, LoadUpdateAssetType luat)>;

    UpdateManager();
    // Waits for a worker still running and drops the download in flight; no
    // callback of this instance runs afterwards.
    ~UpdateManager();
    // Waits for the worker, if one runs (at exit: its outcome is never
    // delivered).
    void JoinWorker();

    // What the boot sequence lends: the file reader (default: reads the two
    // directories directly), the UI root the dialogs go under (default:
    // none, the dialogs become roots), the quit (default: the engine's) and
    // the installed application's client version, which packs for one
    // client must equal (default: none, so only packs for "all" apply).
    void SetAssetLoader(AssetLoader loader);
    void SetClientVersion(std::function<std::string()> clientVersion);
    void SetUIRoot(std::function<Transform*()> uiRoot);
    void SetGameExit(std::function<void()> gameExit);

    // Stores the finish callback and runs the first step. Only the first call
    // counts.
    void Start(UpdateFinish updateFinish);
    // Runs the first step, or the step the last failure's retry row names
    // (the error dialog's Retry). Does nothing before Start, while a step is
    // under way, and once finished.
    void TryUpdate();
    // Quits the application (the error dialog's Cancel).
    void GameExit();

    // Read by the progress dialog every frame.
    Status GetStatus() const { return _status.load(); }
    std::string GetCurrentVersionString() const { return *_cvs.load(); }
    std::string GetNewstVersionString() const { return *_nvs.load(); }
    std::int32_t GetCurrentDownloadLength() const { return _cdllength.load(); }
    std::int32_t GetTotalDownloadLength() const { return _tdllength.load(); }
    float GetUnzipProg() const { return _unzipProg.load(); }
    // The installed version code as the update sees it.
    std::int64_t GetCurrentVersionCode() const { return _cv.load(); }

    // "Ready", "ParseLocalVersion", ... "Finished".
    static const char* StatusName(Status status);

    // Patch lists larger than this are refused from the length reply.
    static constexpr std::int32_t kMaxPatcherBytes = 16 * 1024 * 1024;

private:
    // Tests set the state the progress dialog shows.
    friend struct UpdateManagerTestAccess;

    // What can go wrong; each has one row in RetryRuleFor's table.
    enum class Failure { LocalVersion, PatcherDownload, PatcherRead, PackDownload, PackCheck, Unpack, Merge };
    // The steps Retry can run.
    enum class Step { ReadLocalVersion, DownloadPatcher, ReadPatcher, DownloadPack, UnpackKeptPack };
    struct RetryRule {
        Failure failure;
        Status waitsIn;
        Step retry;
        bool continueDownload;
        bool keepFile;
    };
    static const RetryRule& RetryRuleFor(Failure failure);
    // Reports a failure: sets up what Retry does by its row, then opens the
    // error dialog.
    void Fail(Failure failure, const std::string& err);
    void RunStep(Step step);

    void TryParseLocalVersion();
    Version ParserVersion(const std::string& text);
    void TryDownloadPatcher();
    void TryDownloadSignature();
    void RemovePatcherFiles();
    void TryParsePatcher();
    void ParseWithSignature(const std::string& text, const std::optional<std::string>& signature);
    void ParseNewstVersionString();
    void OpenUpdateDlg();
    void TryDownloadPack();
    std::optional<Pack> GetNextPack() const;
    void CheckDownload(const Pack& pack);
    // Worker: the digest, then TryUnzip's unpacking and the merge.
    void PackWorker(Pack pack, std::string path);
    void AsyncUnzip(const Pack& pack, const std::string& path);
    void MoveUnzip(const std::string& packType);
    void CleanRes();
    // Worker: deletes "temp" and "unzip", then CallFinish on the main thread.
    void UpdateEnd();
    void CallFinish(const std::string& cleanError);
    void UpdateException(const std::string& err);
    // Retry after a failed merge: back to the version before the pack, then
    // the kept pack is checked, unpacked and merged again.
    void UnpackKeptPack();

    void LogStatus();
    std::string ClientVersion() const { return mClientVersion ? mClientVersion() : std::string(); }
    void Load(const std::string& fileName, LoadUpdateAssetType luat, LoadUpdateAssetCallBack done);
    // Runs `fn` on the main thread later, unless this instance is gone.
    void PostToMain(std::function<void()> fn);
    // Runs `work` on the worker thread, once the last worker, which has
    // posted its outcome, has ended.
    void StartWorker(std::function<void()> work);
    GameObject* InstantiateDialog(const char* templatePath);
    std::string ResFile(std::string_view rel) const;

    std::atomic<Status> _status{Status::Ready};
    std::shared_ptr<Version> _localVersion;
    std::shared_ptr<Patcher> _patcher;
    std::unique_ptr<HttpDownload> _dl;
    std::atomic<std::int64_t> _cv{0};
    std::atomic<std::shared_ptr<const std::string>> _cvs;
    std::atomic<std::shared_ptr<const std::string>> _nvs;
    std::atomic<std::int32_t> _cdllength{0};
    std::atomic<std::int32_t> _tdllength{0};
    std::atomic<float> _unzipProg{0.0f};
    std::string _dlname;
    UpdateFinish _updateFinish;
    const std::string _resPath;

    AssetLoader mLoader;
    std::function<Transform*()> mUIRoot;
    std::function<void()> mGameExit;
    std::function<std::string()> mClientVersion;
    bool mStarted = false;
    // A step is under way: Retry waits for its outcome.
    bool mBusy = false;
    // What Retry (or the first TryUpdate) runs.
    Step mRetryStep = Step::ReadLocalVersion;
    // The pack being checked, unpacked or merged, and the installed version
    // before it (a failed merge is retried from there).
    std::optional<Pack> mPackInWork;
    std::int64_t mPrevCv = 0;
    std::shared_ptr<const std::string> mPrevCvs;
    Handle<GameObject> mUpdateDlg;
    std::thread mWorker;
    // Expires with this instance: queued work and late file callbacks check it.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

}  // namespace gs
