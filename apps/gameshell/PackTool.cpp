#include "PackTool.h"

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/assets/AssetPack.h"
#include "engine/assets/SourceTree.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/JsonText.h"
#include "shell/ScriptCipher.h"

namespace fs = std::filesystem;

namespace gs {

namespace {
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) throw PackError(p.string() + ": cannot read");
    // Read at the size the file has: one buffer, no copy.
    std::string out(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    if (!in || in.gcount() != static_cast<std::streamsize>(out.size()) || in.peek() != std::char_traits<char>::eof())
        throw PackError(p.string() + ": cannot read");
    return out;
}

std::string Rel(const fs::path& p, const fs::path& base) { return p.lexically_relative(base).generic_string(); }

// A link would pack whatever it points at, inside the tree or not: the pack
// step takes plain files and directories only.
void RefuseLink(const fs::directory_entry& e) {
    if (e.is_symlink()) throw PackError(e.path().string() + ": a symbolic link; only plain files and directories are packed");
}

// The file at p if there is one (never through a link).
bool PlainFile(const fs::path& p) {
    fs::directory_entry e(p);
    if (!e.exists() && !e.is_symlink()) return false;
    RefuseLink(e);
    return e.is_regular_file();
}

// The directory at p if there is one (never through a link).
bool PlainDirectory(const fs::path& p) {
    fs::directory_entry e(p);
    if (!e.exists() && !e.is_symlink()) return false;
    RefuseLink(e);
    return e.is_directory();
}

// Files below dir, sorted by relative path so that output never depends on
// the directory's listing order.
std::vector<fs::path> SortedFiles(const fs::path& dir, bool recursive) {
    std::vector<fs::path> out;
    if (!PlainDirectory(dir)) return out;
    auto take = [&](const fs::directory_entry& e) {
        RefuseLink(e);
        if (e.is_regular_file()) out.push_back(e.path());
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir)) take(e);
    } else {
        for (const auto& e : fs::directory_iterator(dir)) take(e);
    }
    std::sort(out.begin(), out.end());
    return out;
}

nlohmann::json ParseJson(const fs::path& file) {
    std::string why;
    auto doc = gs::ParseJson(ReadAll(file), &why);
    if (!doc) throw PackError(file.string() + ": invalid JSON: " + why);
    return std::move(*doc);
}

// The pack paths written so far and the source each came from. Pack paths are
// lower case, so two sources differing only by case would make one pack, and a
// pack path may not be another's directory.
class PackPaths {
public:
    PackPaths() { mClaimed["resources"] = "the manifest"; }

    void Claim(const std::string& packPath, const fs::path& source) {
        auto clash = [&](const std::string& other) {
            if (other == packPath)
                throw PackError(source.string() + " and " + mClaimed[other] + " both make the pack '" + other + "'");
            throw PackError("the pack '" + packPath + "' of " + source.string() + " and the pack '" + other + "' of " +
                            mClaimed[other] + " cannot nest: a pack is one file");
        };
        if (mClaimed.count(packPath)) clash(packPath);
        for (auto slash = packPath.find('/'); slash != std::string::npos; slash = packPath.find('/', slash + 1))
            if (mClaimed.count(packPath.substr(0, slash))) clash(packPath.substr(0, slash));
        if (auto below = mClaimed.lower_bound(packPath + "/"); below != mClaimed.end() && below->first.rfind(packPath + "/", 0) == 0)
            clash(below->first);
        mClaimed[packPath] = source.string();
    }

private:
    std::map<std::string, std::string> mClaimed;
};

// Memory for the compile check: one arena per thread, taken from in order
// and given back whole when the check's state is closed. Compiling a script
// makes many small blocks it frees all at once at the end; the arena saves
// the allocator that work (a sixth of the check). Blocks are 16-byte aligned;
// a failed allocation answers nullptr, as Lua expects.
class CheckArena {
public:
    ~CheckArena() {
        for (char* b : mBlocks) std::free(b);
    }
    static void* Alloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
        auto* a = static_cast<CheckArena*>(ud);
        if (nsize == 0) return nullptr;  // freed with the arena
        if (ptr && nsize <= osize && ptr != a->mLast) return ptr;  // a shrunk block keeps its room
        if (ptr && ptr == a->mLast && Round(nsize) <= a->mLastSize + a->mLeft) {
            a->mLeft = a->mLeft + a->mLastSize - Round(nsize);  // the newest block grows in place
            a->mLastSize = Round(nsize);
            a->mNext = static_cast<char*>(ptr) + a->mLastSize;
            return ptr;
        }
        void* p = a->Take(nsize);
        if (p && ptr) std::memcpy(p, ptr, std::min(osize, nsize));
        return p;
    }
    // Gives everything back; keeps the first block for the next check.
    void Reset() {
        for (std::size_t i = 1; i < mBlocks.size(); ++i) std::free(mBlocks[i]);
        if (mBlocks.size() > 1) mBlocks.resize(1);
        mNext = mBlocks.empty() ? nullptr : mBlocks[0];
        mLeft = mBlocks.empty() ? 0 : kBlock;
        mLast = nullptr;
        mLastSize = 0;
    }

private:
    static constexpr std::size_t kBlock = std::size_t{4} << 20;
    static std::size_t Round(std::size_t n) { return (n + 15) & ~std::size_t{15}; }
    void* Take(std::size_t n) {
        n = Round(n);
        if (n > mLeft) {
            const std::size_t size = std::max(n, kBlock);
            auto* b = static_cast<char*>(std::malloc(size));
            if (!b) return nullptr;
            mBlocks.push_back(b);
            mNext = b;
            mLeft = size;
        }
        void* p = mNext;
        mNext += n;
        mLeft -= n;
        mLast = p;
        mLastSize = n;
        return p;
    }

    std::vector<char*> mBlocks;
    char* mNext = nullptr;
    std::size_t mLeft = 0;
    void* mLast = nullptr;
    std::size_t mLastSize = 0;
};

void CheckLua(const fs::path& file, const std::string& source) {
    thread_local CheckArena arena;
    lua_State* L = lua_newstate(&CheckArena::Alloc, &arena);
    if (!L) throw PackError("out of memory");
    int rc = luaL_loadbufferx(L, source.data(), source.size(), ("@" + file.string()).c_str(), "t");
    std::string msg = rc == LUA_OK ? "" : lua_tostring(L, -1);
    lua_close(L);
    arena.Reset();
    if (rc != LUA_OK) throw PackError(file.string() + ": " + msg);
}

// One pack to make: its path below resources/ and what it holds.
struct PackJob {
    std::string path;
    std::function<std::vector<PackEntry>()> make;
};

// Makes and writes the packs on up to `threads` threads. Each pack is its own
// file (the paths are claimed once each), so the bytes do not depend on the
// order the jobs run in. A failure is the one the first failing job raised,
// as one thread going in order would report it: jobs after a failure are
// skipped, jobs before it still run.
void RunJobs(const std::vector<PackJob>& jobs, const fs::path& res, unsigned threads) {
    const std::size_t n = jobs.size();
    std::vector<std::exception_ptr> errors(n);
    std::atomic<std::size_t> next{0}, firstError{n};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < n;) {
            if (i > firstError.load()) continue;
            try {
                AssetPack::WriteFile((res / jobs[i].path).string(), jobs[i].make());
            } catch (...) {
                errors[i] = std::current_exception();
                for (std::size_t seen = firstError.load(); i < seen && !firstError.compare_exchange_weak(seen, i);) {
                }
            }
        }
    };
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, n));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads then; the work is the same
        }
    }
    work();
    for (auto& t : pool) t.join();
    if (firstError.load() < n) std::rethrow_exception(errors[firstError.load()]);
}

// Claims a pack path during the walk; a clash is kept to be raised by the
// pack's job, where one thread going in order would have met it.
std::exception_ptr Claim(PackPaths& claimed, const std::string& packPath, const fs::path& source) {
    try {
        claimed.Claim(packPath, source);
        return nullptr;
    } catch (const PackError&) {
        return std::current_exception();
    }
}
}  // namespace

PackReport BuildPackage(const std::string& srcDir, const std::string& outDir, unsigned threads) {
    fs::path src(srcDir);
    fs::path out(outDir);
    if (!fs::is_directory(src)) throw PackError(srcDir + ": not a directory");
    fs::path res = out / "resources";
    fs::create_directories(res);
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());

    // The walk decides every pack and its name; reading, checking,
    // enciphering and writing the packs are jobs run on the cores, scripts
    // first, then asset packs, as one thread would go.
    PackReport report;
    std::map<std::string, std::vector<std::string>> manifest;
    PackPaths claimed;

    // Scripts: one pack each under encrypts/, holding one enciphered text.
    // The key is read here, once, when there is a script: the settings are
    // not for the jobs' threads.
    std::optional<std::pair<std::string, std::string>> cipherKey;
    std::vector<PackJob> jobs;
    fs::path scripts = src / "scripts";
    for (const auto& file : SortedFiles(scripts, true)) {
        auto txt = SourceTree::ScriptPathOf(Rel(file, scripts));
        if (!txt) continue;
        std::string packPath = AsciiLower("encrypts/" + *txt);
        std::exception_ptr clash = Claim(claimed, packPath, file);
        std::string objectName = fs::path(*txt).filename().string();
        if (!cipherKey && !clash) {
            try {
                cipherKey.emplace(ScriptCipher::SettingKey(), ScriptCipher::SettingIv());
            } catch (const CipherError& e) {
                clash = std::make_exception_ptr(PackError(std::string("script cipher: ") + e.what()));
            }
        }
        jobs.push_back({packPath, [file, objectName, clash, &cipherKey]() -> std::vector<PackEntry> {
            std::string source = ReadAll(file);
            CheckLua(file, source);
            if (clash) std::rethrow_exception(clash);
            return {{PackKind::Text, objectName, ScriptCipher::Encrypt(source, cipherKey->first, cipherKey->second)}};
        }});
        report.packs.push_back(packPath);
        manifest[packPath] = {};
    }
    RunJobs(jobs, res, threads);

    // Asset packs: every directory below packs/ that holds a pack.json.
    fs::path packs = src / "packs";
    if (PlainDirectory(packs)) {
        std::vector<fs::path> dirs;
        try {
            dirs = SourceTree::PackDirectories(packs);
        } catch (const SourceTreeError& e) {
            throw PackError(e.what());
        }
        std::vector<std::vector<std::string>> depends(dirs.size());  // filled by the jobs
        jobs.clear();
        for (std::size_t k = 0; k < dirs.size(); ++k) {
            std::string packPath = AsciiLower(Rel(dirs[k], packs));
            std::exception_ptr clash = Claim(claimed, packPath, dirs[k] / "pack.json");
            jobs.push_back({packPath, [dir = dirs[k], clash, deps = &depends[k]] {
                if (clash) std::rethrow_exception(clash);
                try {
                    *deps = SourceTree::PackDepends(dir);
                    return SourceTree::PackEntries(dir);
                } catch (const SourceTreeError& e) {
                    throw PackError(e.what());
                }
            }});
            report.packs.push_back(packPath);
        }
        RunJobs(jobs, res, threads);
        for (std::size_t k = 0; k < dirs.size(); ++k) manifest[jobs[k].path] = std::move(depends[k]);
    }

    for (const auto& [path, deps] : manifest)
        for (const auto& d : deps)
            if (!manifest.count(d)) throw PackError("pack " + path + " depends on unknown pack " + d);

    nlohmann::json m;
    m["packs"] = nlohmann::json::object();
    for (const auto& [path, deps] : manifest) m["packs"][path] = deps;
    AssetPack::WriteFile((res / "resources").string(), {{PackKind::Manifest, "AssetBundleManifest", m.dump()}});

    if (PlainFile(src / "version.txt")) fs::copy_file(src / "version.txt", res / "version.txt", fs::copy_options::overwrite_existing);
    if (PlainFile(src / "first-scene.json")) {
        ParseJson(src / "first-scene.json");
        fs::copy_file(src / "first-scene.json", out / "first-scene.json", fs::copy_options::overwrite_existing);
    }
    // Built-in resources: copied as they are, read by the built-in loader.
    fs::path builtin = src / "builtin";
    for (const auto& file : SortedFiles(builtin, true)) {
        fs::path target = out / "builtin" / file.lexically_relative(builtin);
        fs::create_directories(target.parent_path());
        if (file.string().ends_with(".json")) ParseJson(file);
        fs::copy_file(file, target, fs::copy_options::overwrite_existing);
    }
    std::sort(report.packs.begin(), report.packs.end());
    return report;
}

}  // namespace gs
