#pragma once
// Stage of an HttpDownload, for display only: the outcome of a download is
// told by its result callback.
#include <cstdint>

namespace gs {

enum class DownloadStatus : std::int32_t {
    None = 0,
    GetLength = 1,
    Processing = 2,
    Finished = 3,
    Failed = 4,
};

}  // namespace gs
