/*
 * Makes HttpDownload and its DownloadStatus enum usable from Lua. A script builds a download from
 * three strings, works with it through the bound fields, and calls Start or Continue on it. The
 * three static functions need no download object.
 */
#include <memory>
#include <string>

#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"
#include "update/HttpDownload.h"
#include "update/Wraps.h"

namespace gs {

void RegisterHttpDownload(lua_State* L) {
    // The strings are what scripts spell. Renaming a C++ enumerator leaves them as they are, while
    // changing a string breaks the scripts that use it.
    lua::EnumBuilder<DownloadStatus>(L, "DownloadStatus")
        .Value("None", DownloadStatus::None)
        .Value("GetLength", DownloadStatus::GetLength)
        .Value("Processing", DownloadStatus::Processing)
        .Value("Finished", DownloadStatus::Finished)
        .Value("Failed", DownloadStatus::Failed);
    // Shared, so that a download a script started lives while it runs.
    lua::ClassBuilder<HttpDownload>(L, "HttpDownload")
        .Factory([](std::string url, std::string dest, std::string key) {
            // The strings arrive by value, so they are moved on to the constructor instead of
            // being copied again.
            return std::make_shared<HttpDownload>(std::move(url), std::move(dest), std::move(key));
        })
        .Method("Start", &HttpDownload::Start)
        .Method("Continue", &HttpDownload::Continue)
        .Field("mCurStat", &HttpDownload::mCurStat)
        .Field("mTotalLength", &HttpDownload::mTotalLength)
        .Field("mCurLength", &HttpDownload::mCurLength)
        .Field("mOnResult", &HttpDownload::mOnResult)
        .Field("mOnProgress", &HttpDownload::mOnProgress)
        .Static("IsFileExist", &HttpDownload::IsFileExist)
        .Static("GetFileSize", &HttpDownload::GetFileSize)
        .Static("CreateDirRecursive", &HttpDownload::CreateDirRecursive);
}

}  // namespace gs
