#pragma once
// What a host does once before the first frame: registers every component
// type scenes may name and the script surface of every subsystem, then makes
// the first scene.
#include <string>

namespace gs {

// Registers component types and installs the script surface registrar.
void RegisterAll();

// The built-in first scene: "GameManager" (GameBehaviour, ResourceBehaviour),
// "UISystem" (a canvas with the UI camera "Camera" below it) and
// "EventSystem" (EventSystem, GameEventBehaviour).
const char* BuiltinFirstScene();

// Makes the first scene from `sceneJsonPath` when that file exists (its
// object "EventSystem", if any, gets a GameEventBehaviour when it has none),
// else the built-in one. Throws SceneDocumentError (or a JSON error) for a bad file.
void LoadFirstScene(const std::string& sceneJsonPath);

// Stops and joins every worker thread of the shell (socket threads, the
// resolver's, the HTTP workers, the update's pack worker), so that none runs
// while the process tears its statics down. Once the frame loop has ended.
void StopWorkers();

}  // namespace gs
