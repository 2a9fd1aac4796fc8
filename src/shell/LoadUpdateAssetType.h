#pragma once
#include <cstdint>

namespace gs {

// Which copy of an update file LoadUpdateAsset reads: the package's, the
// writable one, or the writable one falling back to the package's.
enum class LoadUpdateAssetType : std::int32_t { OnlyInner = 0, OnlyOutter = 1, AllAsset = 2 };

}  // namespace gs
