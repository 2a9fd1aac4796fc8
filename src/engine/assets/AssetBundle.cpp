/*
 * Opens pack files and turns their items into engine objects on request. LoadFromFile gets a
 * bundle from OpenPack and registers its scenes; LoadAsset and its relatives then go through
 * Materialise, which builds an object once and keeps it in mLoaded. OpenPack also notes each
 * bundle in a list of weak pointers, which FindLoadedAsset searches. The async requests make the
 * same calls from their Step. Unload closes the bundle, after which loads from it return nothing.
 */
#include "engine/assets/AssetBundle.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/SourceTree.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Console.h"
#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace gs {

namespace {
// Read by ReadPackFile and PackFileAt at each open, so a change affects later opens and not
// bundles already made.
bool gLoose = false;

std::map<PackKind, AssetBundle::KindReader>& KindReaders() {
    // Built on first use, so a reader may be registered while other files' statics are still being
    // initialised.
    static std::map<PackKind, AssetBundle::KindReader> readers;
    return readers;
}

// Packs opened and not yet let go of, in the order they were opened.
std::vector<std::weak_ptr<AssetBundle>>& OpenBundles() {
    // Weak pointers, so being listed here does not keep a bundle alive.
    static std::vector<std::weak_ptr<AssetBundle>> open;
    return open;
}

// Whether a pack opened from `opened` (a path ending in the pack's path)
// is the pack `pack`.
bool IsPack(const std::string& opened, const std::string& pack) {
    if (opened.size() < pack.size()) return false;
    auto tail = opened.size() - pack.size();
    // The match must start at a folder boundary. For "data/packs/ui" and "packs/ui" tail is 5 and
    // the character before it is '/', a match; in "mypacks/ui" it is 'y', so that is another pack.
    if (tail > 0 && opened[tail - 1] != '/') return false;
    // Compared without regard to case. The casts matter because tolower is undefined for negative
    // char values.
    for (std::size_t i = 0; i < pack.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(opened[tail + i])) != std::tolower(static_cast<unsigned char>(pack[i])))
            return false;
    return true;
}

// Width and height from a PNG's IHDR chunk; zero when the bytes are not PNG.
std::pair<int, int> PngSize(std::string_view b) {
    // The height ends at byte 23, so 24 bytes are the least that can be read.
    if (b.size() < 24 || b.substr(1, 3) != "PNG") return {0, 0};
    auto be32 = [&](std::size_t at) {
        // Big-endian: the bytes 0, 0, 1, 0 give 256. Without the casts a byte of 128 or more could
        // be negative and spoil the higher bits.
        return static_cast<int>(static_cast<unsigned char>(b[at]) << 24 | static_cast<unsigned char>(b[at + 1]) << 16 |
                                static_cast<unsigned char>(b[at + 2]) << 8 | static_cast<unsigned char>(b[at + 3]));
    };
    return {be32(16), be32(20)};
}

// The pack held by `file`; in loose mode a plain file (not a pack) stands in
// for a pack holding one text object named after it.
std::shared_ptr<AssetBundle> ReadPackFile(const std::string& packPath, const fs::path& file, std::string& error) {
    auto pack = gLoose ? AssetPack::ReadFileOrLoose(file.string(), file.filename().string(), &error)
                       : AssetPack::ReadFile(file.string(), &error);
    // The bundle keeps the path it was asked for, even where the file found differs from it in
    // case.
    return pack ? std::make_shared<AssetBundle>(packPath, std::move(*pack)) : nullptr;
}

// The file standing at a pack path: never a directory or a pipe, which would
// block the frame; in loose mode found whatever its case.
std::optional<fs::path> PackFileAt(const fs::path& p) {
    std::error_code ec;
    // The error_code form does not throw on a file system error; the path then just counts as no
    // regular file.
    if (fs::is_regular_file(p, ec)) return p;
    if (!gLoose) return std::nullopt;
    auto file = SourceTree::FindIgnoringCase(p);
    if (file && !fs::is_regular_file(*file, ec)) file.reset();
    return file;
}

std::shared_ptr<AssetBundle> OpenPack(const std::string& path) {
    // The reason logged when PackFileAt finds nothing, as it reports none itself.
    std::string error = "no such file";
    std::shared_ptr<AssetBundle> bundle;
    // For a covered path the source tree decides alone: it yields either the pack's bytes or a
    // file to read, and a failure there does not fall back to the plain path.
    if (SourceTree::Covers(path)) {
        if (auto found = SourceTree::Find(path, error)) {
            if (found->pack) {
                if (auto pack = AssetPack::Parse(std::move(*found->pack), &error))
                    bundle = std::make_shared<AssetBundle>(path, std::move(*pack));
            } else if (auto file = PackFileAt(found->file)) {
                bundle = ReadPackFile(path, *file, error);
            }
        }
    } else if (auto file = PackFileAt(path)) {
        bundle = ReadPackFile(path, *file, error);
    }
    if (!bundle) Console::Write(ConsoleChannel::Warning, "Unable to open pack " + path + ": " + error);
    if (bundle) {
        auto& open = OpenBundles();
        // Dropping dead entries at each successful open keeps the list from growing as packs come
        // and go.
        std::erase_if(open, [](const std::weak_ptr<AssetBundle>& w) { return w.expired(); });
        open.push_back(bundle);
    }
    return bundle;
}
}  // namespace

void AssetBundle::SetKindReader(PackKind kind, KindReader reader) { KindReaders()[kind] = std::move(reader); }

void AssetBundle::SetLooseFilesAllowed(bool allowed) { gLoose = allowed; }
bool AssetBundle::LooseFilesAllowed() { return gLoose; }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    auto bundle = OpenPack(path);
    if (bundle) {
        // Undone by UnregisterScenes in Unload.
        for (const auto& scene : bundle->GetAllScenePaths()) SceneManager::RegisterScene(scene, bundle);
    }
    return bundle;
}

// Opens nothing itself; the request's Step calls LoadFromFile.
std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto req = std::make_shared<AssetBundleCreateRequest>(path);
    World::Main().Track(req);
    return req;
}

// The base class is built first, so the file name is taken from path before path is moved into
// mPath.
AssetBundle::AssetBundle(std::string path, AssetPack pack)
    : Object(fs::path(path).filename().string()), mPath(std::move(path)), mPack(std::move(pack)) {
    // One empty slot per item, at the same index as in the pack; Materialise relies on this.
    mLoaded.resize(mPack.items().size());
}

AssetBundle::~AssetBundle() = default;

// Needs an open bundle and an index within the pack, since Unload empties mLoaded. Repeated calls
// return the same object. A failure leaves the slot null, so the next request tries and logs
// again.
std::shared_ptr<Object> AssetBundle::Materialise(std::size_t index) {
    if (mLoaded[index]) return mLoaded[index];
    const auto& item = mPack.items()[index];
    std::string data;
    try {
        data = mPack.Data(item);
    } catch (const PackReadError& e) {
        Console::LogError("pack " + mPath + ": " + e.what());
        return nullptr;
    }
    std::shared_ptr<Object> obj;
    // Reads data by reference, so a case must either parse it or move it away, not both.
    auto parseJson = [&]() -> std::optional<nlohmann::json> {
        std::string why;
        auto j = ParseJson(data, &why);
        if (!j) Console::LogError("pack " + mPath + ": object '" + item.name + "' is not valid JSON: " + why);
        return j;
    };
    switch (item.kind) {
        case PackKind::Text: obj = std::make_shared<TextAsset>(item.name, std::move(data)); break;
        case PackKind::Template:
            if (auto j = parseJson()) obj = std::make_shared<Prefab>(item.name, std::move(*j));
            break;
        case PackKind::Scene:
            if (auto j = parseJson()) obj = std::make_shared<SceneAsset>(item.name, std::move(*j));
            break;
        case PackKind::Texture: {
            // The size has to be read before the next line moves the bytes into the texture.
            auto [w, h] = PngSize(data);
            obj = std::make_shared<Texture2D>(item.name, std::move(data), w, h);
            break;
        }
        case PackKind::Sprite:
            if (auto j = parseJson()) obj = MakeSprite(item.name, *j);
            break;
        case PackKind::Manifest:
            if (auto j = parseJson()) {
                std::map<std::string, std::vector<std::string>> direct;
                // Without a "packs" object the manifest is still made, with no entries.
                if (auto packs = j->find("packs"); packs != j->end() && packs->is_object()) {
                    for (const auto& [k, v] : packs->items()) {
                        // Indexing creates the entry even if the value is no array, so such a pack
                        // is listed with no dependencies.
                        auto& deps = direct[k];
                        if (v.is_array())
                            for (const auto& d : v)
                                if (d.is_string()) deps.push_back(d.get<std::string>());
                    }
                }
                obj = std::make_shared<AssetBundleManifest>(std::move(direct));
            }
            break;
        case PackKind::Audio: {
            auto reader = KindReaders().find(item.kind);
            // Preset for the case of no registered reader; a reader that is found gets the string
            // to put its own reason in.
            std::string why = "no reader for " + std::string(PackKindName(item.kind)) + " objects";
            if (reader != KindReaders().end()) obj = reader->second(item.name, std::move(data), &why);
            if (!obj) Console::LogError("pack " + mPath + ": object '" + item.name + "': " + why);
            break;
        }
    }
    mLoaded[index] = obj;
    return obj;
}

// Builds a sprite from its JSON, loading the texture it names from this same pack. Bad input is
// logged and gives null. A texture that is not found or fails to load leaves tex null, and the
// sprite is still made.
std::shared_ptr<Object> AssetBundle::MakeSprite(const std::string& name, const nlohmann::json& j) {
    auto bad = [&](const std::string& why) {
        Console::LogError("pack " + mPath + ": sprite '" + name + "' " + why);
        return nullptr;
    };
    auto texField = j.is_object() ? j.find("texture") : j.end();
    if (!j.is_object() || (texField != j.end() && !texField->is_string()))
        return bad("must be {\"texture\": name, \"rect\": [x, y, w, h], ...}");
    std::shared_ptr<Texture2D> tex;
    std::string texName = texField != j.end() ? texField->get<std::string>() : "";
    for (std::size_t i = 0; i < mPack.items().size(); ++i) {
        const auto& other = mPack.items()[i];
        if (other.kind == PackKind::Texture && other.name == texName) {
            // The cast holds because Materialise makes a Texture2D for each texture item. Going
            // through it also lets sprites that name the same texture share one object.
            tex = std::static_pointer_cast<Texture2D>(Materialise(i));
            break;
        }
    }
    // The rect starts as the whole texture, {0, 0, 64, 32} for one of 64 by 32, before the fields
    // are read.
    glm::vec4 rect{0.0f, 0.0f, tex ? static_cast<float>(tex->width()) : 0.0f, tex ? static_cast<float>(tex->height()) : 0.0f};
    glm::vec4 border{0.0f};
    glm::vec2 pivot{0.5f};
    float ppu = 100.0f;
    try {
        ReadField(j, "rect", rect);
        ReadField(j, "border", border);
        ReadField(j, "pivot", pivot);
        ReadField(j, "pixelsPerUnit", ppu);
    } catch (const SceneDocumentError& e) {
        return bad(e.what());
    }
    // z and w are the rect's width and height; x and y may be negative.
    if (rect.z < 0.0f || rect.w < 0.0f || glm::any(glm::lessThan(border, glm::vec4(0.0f))))
        return bad("has a negative size or border");
    // Written as a negated test so that NaN is refused as well as zero and negatives.
    if (!(ppu > 0.0f)) return bad("needs a positive pixelsPerUnit");
    return std::make_shared<Sprite>(name, std::move(tex), rect, border, ppu, pivot);
}

// Searches in the order the packs were opened, and the first object found wins. An empty pack name
// searches all open packs. The object need not exist yet, as LoadAsset builds it.
std::shared_ptr<Object> AssetBundle::FindLoadedAsset(const std::string& pack, const std::string& name) {
    // A copy: loading an object never opens a pack, but stay safe.
    auto open = OpenBundles();
    for (const auto& w : open) {
        auto bundle = w.lock();
        // An unloaded bundle can still be held by someone, so a successful lock does not prove it
        // is open.
        if (!bundle || !bundle->isOpen() || (!pack.empty() && !IsPack(bundle->path(), pack))) continue;
        if (auto obj = bundle->LoadAsset(name)) return obj;
    }
    return nullptr;
}

// With duplicate names the item earliest in the pack is taken; if that one fails to load, later
// ones are not tried.
std::shared_ptr<Object> AssetBundle::LoadAsset(const std::string& name) {
    if (!mOpen) return nullptr;
    const auto& items = mPack.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return Materialise(i);
    return nullptr;
}

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAllAssets() {
    std::vector<std::shared_ptr<Object>> out;
    if (!mOpen) return out;
    // Items that fail are left out, so positions in the result need not match those in the pack.
    for (std::size_t i = 0; i < mPack.items().size(); ++i)
        if (auto obj = Materialise(i)) out.push_back(std::move(obj));
    return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& name) {
    // shared_from_this needs the bundle to be owned by a shared_ptr, as those from OpenPack are.
    auto req = std::make_shared<AssetBundleRequest>(std::static_pointer_cast<AssetBundle>(shared_from_this()), name, false);
    World::Main().Track(req);
    return req;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync() {
    // The name is not used here, since Step does not look at it when all assets are asked for.
    auto req = std::make_shared<AssetBundleRequest>(std::static_pointer_cast<AssetBundle>(shared_from_this()), "", true);
    World::Main().Track(req);
    return req;
}

// Names come in pack order with duplicates kept, and no object is loaded for it.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (const auto& item : mPack.items()) out.push_back(item.name);
    return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    for (const auto& item : mPack.items())
        if (item.kind == PackKind::Scene) out.push_back(item.name);
    return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!mOpen) return;
    // Closed before anything is torn down, so a load attempted during the steps below returns null
    // instead of reaching the emptied mLoaded. A second Unload ends at the test above.
    mOpen = false;
    SceneManager::UnregisterScenes(this);
    if (unloadAllLoadedObjects) {
        // Slots never loaded, or whose load failed, are null. Without the flag the objects are
        // just released, and those held elsewhere live on.
        for (auto& obj : mLoaded)
            if (obj) obj->MarkDestroyed();
    }
    mLoaded.clear();
    mPack = AssetPack();
    MarkDestroyed();
}

// Finishes in a single step; if the pack cannot be opened, mBundle is null.
bool AssetBundleCreateRequest::Step() {
    mBundle = AssetBundle::LoadFromFile(mPath);
    return true;
}

bool AssetBundleRequest::Step() {
    auto bundle = mBundle.lock();
    // The request holds the bundle weakly, so it may be gone or unloaded by now. The request then
    // still completes, without loading anything.
    if (!bundle || !bundle->isOpen()) return true;
    if (mAll) {
        mAllAssets = bundle->LoadAllAssets();
    } else {
        mAsset = bundle->LoadAsset(mName);
    }
    return true;
}

}  // namespace gs
