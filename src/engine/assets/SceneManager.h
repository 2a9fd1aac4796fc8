#pragma once
// Scenes by name: a scene can be loaded once the pack that holds it is open.
// Loading replaces the current scene: every root not kept across loads is
// destroyed, then the scene's objects are made.
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace gs {

class AssetBundle;

// A scene load keeps the pack that holds the scene open until it is done,
// whoever asked for it.
class SceneLoadRequest : public AsyncOperation {
public:
    explicit SceneLoadRequest(std::string name);
    const std::string& sceneName() const { return mName; }
    // Empty when the scene loaded.
    const std::string& error() const { return mError; }

protected:
    bool Step() override;

private:
    std::string mName;
    std::string mError;
    std::shared_ptr<AssetBundle> mPack;
    int mSteps = 0;
};

class SceneManager {
public:
    // Loads over at least two frames; progress runs from 0 to 1.
    static std::shared_ptr<SceneLoadRequest> LoadSceneAsync(const std::string& name);
    // Loads now. False (and a reported failure, World::ReportFailure) when no
    // open pack has the scene or its document is refused.
    static bool LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();

    static bool HasScene(const std::string& name);
    static void RegisterScene(const std::string& name, const std::shared_ptr<AssetBundle>& bundle);
    static void UnregisterScenes(const AssetBundle* bundle);
};

}  // namespace gs
