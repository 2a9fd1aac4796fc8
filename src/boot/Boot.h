#pragma once
// What a host does once before the first frame: registers every component
// type scenes may name and the script surface of every subsystem, then makes
// the first scene.
#include <string>
#include <vector>

namespace gs {

// Registers component types and installs the script surface registrar.
void RegisterAll();

// The built-in first scene: "GameManager" (GameBehaviour, ResourceBehaviour),
// "UISystem" (a canvas with the UI camera "Camera" below it) and
// "EventSystem" (EventSystem, StandaloneInputModule, GameEventBehaviour).
const char* BuiltinFirstScene();

// Makes the first scene from `sceneJsonPath` when that file exists (its
// object "EventSystem", if any, gets a GameEventBehaviour, and a
// StandaloneInputModule beside its EventSystem, when it has none), else the
// built-in one. Throws SceneDocumentError (or a JSON error) for a bad file.
void LoadFirstScene(const std::string& sceneJsonPath);

// Gives the running game the new code of changed scripts (paths relative to
// the script directory with the packs' ".txt", see LuaManager::ReloadScripts),
// lets the root component take the main script's functions again, and calls
// the script's OnHotReload with the modules that took new code. Nothing
// before the game logic has started.
void ReloadScripts(const std::vector<std::string>& scriptPaths);

// Stops and joins every worker thread of the shell (socket threads, the
// resolver's, the HTTP workers, the update's pack worker), so that none runs
// while the process tears its statics down. Once the frame loop has ended.
void StopWorkers();

}  // namespace gs
