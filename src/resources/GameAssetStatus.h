#pragma once
#include <cstdint>

namespace gs {

// Where a pack record stands. Init: made, nothing opened. Load: a synchronous
// load has begun. Ready: the pack is open, or an asynchronous load is opening
// it. Decrept: the pack failed to open or was closed; the record is out of
// the registry.
enum class GameAssetStatus : std::int32_t { Init = 0, Load = 1, Ready = 2, Decrept = 3 };

}  // namespace gs
