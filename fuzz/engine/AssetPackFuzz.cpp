// Any bytes handed to the pack reader: parsed or refused with a message,
// never read out of bounds; every entry of an accepted pack is materialised.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPack.h"
#include "engine/core/Console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        gs::Console::SetSink([](gs::ConsoleChannel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::string error;
    auto pack = gs::AssetPack::Parse(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!pack) return 0;
    for (const auto& item : pack->items()) (void)pack->Data(item).size();
    auto bundle = std::make_shared<gs::AssetBundle>("fuzz", std::move(*pack));
    (void)bundle->LoadAllAssets();
    bundle->Unload(true);
    return 0;
}
