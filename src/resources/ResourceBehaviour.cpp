#include "resources/ResourceBehaviour.h"

#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneManager.h"
#include "resources/ResourceManager.h"

namespace gs {

namespace {
// The uses an object load has added to pack records, given back if the load
// is stopped before it has ended.
struct UseGuard {
    std::shared_ptr<LoadTask> task;
    std::vector<std::shared_ptr<GameAsset>> uses;
    bool ended = false;           // the load ran to its end
    bool usesHandedOver = false;  // its callback has run
    UseGuard() = default;
    UseGuard(const UseGuard&) = delete;
    UseGuard& operator=(const UseGuard&) = delete;
    ~UseGuard() {
        if (ended) return;
        auto* rm = ResourceManager::GetInstanceNotCreate();
        if (!rm) return;
        rm->DropLoadTask(task);
        if (usesHandedOver) return;
        for (auto it = uses.rbegin(); it != uses.rend(); ++it) rm->ReleaseUse(*it);
    }
};
}  // namespace

void ResourceBehaviour::StartLoadTask(const std::shared_ptr<LoadTask>& task) { StartCoroutine(ExecuteLoadTask(task)); }

void ResourceBehaviour::StartLoadSceneTask(LoadSceneTask& task) {
    if (task.mStatus == TaskStatus::Start) StartCoroutine(ExecuteLoadSceneTask(task));
}

Routine ResourceBehaviour::ExecuteLoadTask(std::shared_ptr<LoadTask> task) {
    ResourceManager& rm = ResourceManager::GetInstance();
    UseGuard guard;
    guard.task = task;
    const std::string path = task->mAssetPath;
    auto depends = rm.DependenciesOf(path);
    auto record = rm.PrepareGameAsset(path, depends);
    guard.uses.push_back(record);

    while (!record->mAssetBundle) {
        if (record->mStatus == GameAssetStatus::Init) {
            record->mStatus = GameAssetStatus::Ready;  // to other loads: being opened
            if (depends) {
                for (const auto& d : *depends) {
                    auto dep = rm.PrepareGameAsset(d, std::nullopt);
                    guard.uses.push_back(dep);
                    for (;;) {
                        if (dep->mAssetBundle) break;
                        if (dep->mStatus == GameAssetStatus::Init) {
                            dep->mStatus = GameAssetStatus::Ready;
                            Routine open = LoadGameAsset(d, std::nullopt, nullptr);
                            co_await open;
                            break;
                        }
                        if (dep->mStatus == GameAssetStatus::Decrept) break;
                        co_await NextFrame{};
                    }
                }
            }
            break;
        }
        if (record->mStatus == GameAssetStatus::Decrept) {
            guard.ended = true;
            if (task->mFinishCallBack) task->mFinishCallBack(nullptr);
            rm.RemoveLoadTask(task);
            co_return;
        }
        co_await NextFrame{};  // another load is opening this pack
    }
    // Once the callback has run, the load's use is the caller's. (The child
    // routine cannot outlive this frame: both end with the same owner.)
    Routine load = LoadGameAsset(path, task->mAssetName, [task, &guard](std::shared_ptr<Object> obj) {
        guard.usesHandedOver = true;
        if (task->mFinishCallBack) task->mFinishCallBack(std::move(obj));
    });
    co_await load;
    guard.ended = true;
    rm.RemoveLoadTask(task);
}

Routine ResourceBehaviour::LoadGameAsset(std::string assetPath, std::optional<std::string> assetName,
                                         LoadTaskCallBack callback) {
    ResourceManager& rm = ResourceManager::GetInstance();
    auto record = rm.GetGameAsset(assetPath);
    if (!record) co_return;  // given up meanwhile
    if (!record->mAssetBundle) {
        auto request = AssetBundle::LoadFromFileAsync(ResourceManager::PackFilePath(assetPath));
        co_await *request;
        if (record->mAssetBundle) {
            // A synchronous load opened it meanwhile; keep that handle.
            if (request->assetBundle()) request->assetBundle()->Unload(true);
        } else if (!request->assetBundle()) {
            rm.RemoveGameAsset(record);
            ResourceManager::LogMissing(assetPath, assetName);
            if (assetName && callback) callback(nullptr);
            co_return;
        } else {
            record->mAssetBundle = request->assetBundle();
            record->mStatus = GameAssetStatus::Ready;
        }
    }
    if (!assetName) co_return;
    if (!record->ContainsAsset(*assetName)) {
        if (assetPath.ends_with(".png")) {
            auto request = record->mAssetBundle->LoadAllAssetsAsync();
            co_await *request;
            for (const auto& obj : request->allAssets()) {
                if (obj->GetName() == *assetName) {
                    record->AddAsset(*assetName, obj);
                    break;
                }
            }
        } else {
            auto request = record->mAssetBundle->LoadAssetAsync(*assetName);
            co_await *request;
            if (request->asset()) record->AddAsset(*assetName, request->asset());
        }
    }
    auto object = record->GetAsset(*assetName);
    if (!object) ResourceManager::LogMissing(assetPath, assetName);
    if (callback) callback(object);
}

Routine ResourceBehaviour::ExecuteLoadSceneTask(LoadSceneTask& task) {
    // However the routine ends (done, failed, or stopped with its runner),
    // the scene task is over; a stopped one calls nothing more.
    struct Ending {
        LoadSceneTask& task;
        ~Ending() {
            if (auto* rm = ResourceManager::GetInstanceNotCreate(); rm && &rm->GetLoadSceneTask() == &task)
                task.mStatus = TaskStatus::Finished;
        }
    } ending{task};
    task.mStatus = TaskStatus::Loading;
    auto request = AssetBundle::LoadFromFileAsync(ResourceManager::PackFilePath(task.mScenePath));
    co_await *request;
    auto bundle = request->assetBundle();
    if (!bundle) co_return;
    auto load = SceneManager::LoadSceneAsync(task.mSceneName);
    for (;;) {
        if (load->IsDone()) {
            // A scene that did not load (its document refused) ends like a
            // pack that did not open; the engine has reported why.
            if (load->error().empty() && task.mProgressCallBack) task.mProgressCallBack(true, 1.0f);
            bundle->Unload(true);
            co_return;
        }
        if (task.mProgressCallBack) task.mProgressCallBack(false, load->Progress());
        co_await NextFrame{};
    }
}

}  // namespace gs
