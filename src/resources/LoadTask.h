/*
 * Carries the data of pending loads between the resource manager and the routines that run them.
 * Object loads each have a task of their own, while scene loads reuse one task whose status shows
 * whether it is free.
 */
#pragma once
// One asynchronous object load, and the one scene load of the manager.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace gs {

class GameObject;

using LoadTaskCallBack = std::function<void(std::shared_ptr<Object> assetObj)>;
using LoadSceneProgressCallBack = std::function<void(bool finished, float progress)>;
using CreateGameObjectCallBack = std::function<void(GameObject* instance)>;

class LoadTask {
public:
    LoadTask(std::string assetPath, std::optional<std::string> assetName, LoadTaskCallBack func)
        : mAssetPath(std::move(assetPath)), mAssetName(std::move(assetName)), mFinishCallBack(std::move(func)) {}

    std::string mAssetPath;
    std::optional<std::string> mAssetName;
    LoadTaskCallBack mFinishCallBack;
};

enum class TaskStatus : std::int32_t { Start = 0, Loading = 1, Finished = 2 };

class LoadSceneTask {
public:
    // Finished also means idle: starting here lets the first LoadScene through and keeps IsBusy
    // false until then.
    TaskStatus mStatus = TaskStatus::Finished;
    std::string mScenePath;
    std::string mSceneName;
    LoadSceneProgressCallBack mProgressCallBack;
};

}  // namespace gs
