/*
 * Holds the bridge in use and carries native messages to the scene. Sending only queues a closure;
 * the receiver is looked up when that closure runs on the main thread.
 */
#include "platform/NativeBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "platform/PlatformBehaviour.h"
#include "shell/LogManager.h"

namespace gs {

namespace {
// A function-local static is built on first use, so it does not depend on the order of static
// initialisation.
std::unique_ptr<NativeBridge>& Slot() {
    static std::unique_ptr<NativeBridge> bridge;
    return bridge;
}
}  // namespace

NativeBridge& NativeBridge::Current() {
    if (!Slot()) Slot() = MakeDesktopNativeBridge();
    return *Slot();
}

// The old bridge is destroyed here, so a reference taken earlier from Current() must not be kept.
void NativeBridge::Install(std::unique_ptr<NativeBridge> bridge) { Slot() = std::move(bridge); }

void NativeBridge::SendMessage(std::string object, std::string method, std::optional<std::string> arg) {
    // The closure owns its strings, as the sender's may be gone when it runs. The delivery result
    // is dropped, so a failure shows only in the log.
    MainThreadQueue::Main().Post([object = std::move(object), method = std::move(method), arg = std::move(arg)] {
        DeliverMessage(object, method, arg);
    });
}

bool NativeBridge::DeliverMessage(std::string_view object, std::string_view method,
                                  const std::optional<std::string>& arg) {
    GameObject* go = World::Main().Find(object);
    PlatformBehaviour* receiver = go ? go->GetComponent<PlatformBehaviour>() : nullptr;
    if (!receiver) {
        LogManager::GetInstance().LogError("native message " + std::string(method) + ": no object \"" +
                                           std::string(object) + "\" with a PlatformBehaviour");
        return false;
    }
    if (!receiver->ReceiveMessage(method, arg)) {
        LogManager::GetInstance().LogError("native message " + std::string(method) +
                                           ": PlatformBehaviour has no such callback");
        return false;
    }
    return true;
}

}  // namespace gs
