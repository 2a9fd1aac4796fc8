/*
 * Exposes the update records and UpdateManager to Lua. Version, Pack and Patcher are plain records
 * that a script can create empty and work with field by field. UpdateManager is bound through
 * methods alone and has no factory here, so this binding gives scripts no way to construct one.
 */
#include <string>

#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"
#include "update/UpdateManager.h"
#include "update/Wraps.h"

namespace gs {

void RegisterUpdateManager(lua_State* L) {
    // The factory takes no arguments and returns by value, so each call starts from a new
    // default-constructed Version; Pack and Patcher below follow the same pattern.
    lua::ClassBuilder<Version>(L, "Version")
        .Factory([] { return Version(); })
        .Field("PatcherUrl", &Version::PatcherUrl)
        .Field("VersionCode", &Version::VersionCode)
        .Field("VersionString", &Version::VersionString);
    lua::ClassBuilder<Pack>(L, "Pack")
        .Factory([] { return Pack(); })
        .Field("Type", &Pack::Type)
        .Field("Name", &Pack::Name)
        .Field("VersionCode", &Pack::VersionCode)
        .Field("VersionString", &Pack::VersionString)
        .Field("Md5", &Pack::Md5)
        .Field("Path", &Pack::Path)
        .Field("Client", &Pack::Client);
    lua::ClassBuilder<Patcher>(L, "Patcher")
        .Factory([] { return Patcher(); })
        .Field("PackUrl", &Patcher::PackUrl)
        .Field("PackList", &Patcher::PackList);

    using U = UpdateManager;
    lua::ClassBuilder<U>(L, "UpdateManager")
        .Method("Start", &U::Start)
        .Method("TryUpdate", &U::TryUpdate)
        .Method("GetStatus", &U::GetStatus)
        .Method("GetCurrentVersionString", &U::GetCurrentVersionString)
        .Method("GetNewstVersionString", &U::GetNewstVersionString)
        .Method("GetCurrentDownloadLength", &U::GetCurrentDownloadLength)
        .Method("GetTotalDownloadLength", &U::GetTotalDownloadLength)
        .Method("GetUnzipProg", &U::GetUnzipProg);
    // The enum is nested in UpdateManager in C++, but the Lua name is not derived from that: the
    // dotted string has to be kept in step by hand if either name changes.
    lua::EnumBuilder<U::Status>(L, "UpdateManager.Status")
        .Value("Ready", U::Status::Ready)
        .Value("ParseLocalVersion", U::Status::ParseLocalVersion)
        .Value("DownloadPatcher", U::Status::DownloadPatcher)
        .Value("ParsePatcher", U::Status::ParsePatcher)
        .Value("DownloadPack", U::Status::DownloadPack)
        .Value("UnzipPack", U::Status::UnzipPack)
        .Value("MergePack", U::Status::MergePack)
        .Value("Finished", U::Status::Finished);
}

}  // namespace gs
