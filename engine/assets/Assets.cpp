/*
 * Turns extension-less asset paths into files and cached assets, and fills scenes from them. A
 * load looks in the cache of its kind first; on a miss, RequireFile checks the path and finds the
 * file under the root or a search root, and the content is read, parsed where the kind needs it,
 * and cached. Templates, scenes and configuration assets enter their cache before their field
 * values are checked, under a LoadGuard that takes them out again on failure. The caches, folders
 * and lookup results live in one State without locking, and its generation counter moves when
 * prepared values may be out of date.
 */
#include "engine/assets/Assets.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/assets/HierarchyBuild.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/io/Files.hpp"

namespace engine {

namespace detail {
struct ConfigAccess {
    static void SetPath(ConfigAsset& asset, const std::string& path) { asset._assetPath = path; }
    // A throwing OnLoaded is logged and goes no further, so the hook cannot make a load fail: by
    // then the asset is cached and its fields are read.
    static void Loaded(ConfigAsset& asset) {
        try {
            asset.OnLoaded();
        } catch (...) {
            detail::LogHandlerException((asset.className() + ".OnLoaded").c_str());
        }
    }
};
}  // namespace detail

namespace {

constexpr std::array<std::string_view, 11> KNOWN_EXTENSIONS = {
    ".scene.json", ".template.json", ".asset.json", ".json", ".txt", ".svg", ".png", ".ogg", ".wav", ".mp3", ".ttf"};
constexpr std::array<std::string_view, 1> SCENE_EXTENSIONS = {".scene.json"};
constexpr std::array<std::string_view, 1> TEMPLATE_EXTENSIONS = {".template.json"};
constexpr std::array<std::string_view, 1> CONFIG_EXTENSIONS = {".asset.json"};
constexpr std::array<std::string_view, 2> SPRITE_EXTENSIONS = {".svg", ".png"};
constexpr std::array<std::string_view, 2> TEXT_EXTENSIONS = {".json", ".txt"};

// The spans point at the constant arrays above, so they stay valid for the whole run. RequireFile
// takes front() of the result for its message, so no list may be empty.
std::span<const std::string_view> ExtensionsOf(detail::ResourceKind kind) {
    switch (kind) {
        case detail::ResourceKind::Scene:
            return SCENE_EXTENSIONS;
        case detail::ResourceKind::Template:
            return TEMPLATE_EXTENSIONS;
        case detail::ResourceKind::Config:
            return CONFIG_EXTENSIONS;
        case detail::ResourceKind::Sprite:
            return SPRITE_EXTENSIONS;
        case detail::ResourceKind::Text:
            return TEXT_EXTENSIONS;
        case detail::ResourceKind::Any:
            break;
    }
    return KNOWN_EXTENSIONS;
}

enum class CacheKind { Template, Scene, Config, Text };

struct State {
    std::string root{Assets::DEFAULT_ROOT};
    std::vector<std::string> searchRoots;  // tried after root, in order
    // Keyed by kind (one character) and path.
    std::unordered_map<std::string, std::optional<std::string>> resolved;
    // The four asset maps are keyed by the extension-less path exactly as the caller wrote it.
    std::unordered_map<std::string, std::shared_ptr<const TemplateAsset>> templates;
    std::unordered_map<std::string, std::shared_ptr<const detail::HierarchyRecord>> scenes;
    std::unordered_map<std::string, std::shared_ptr<ConfigAsset>> configs;
    std::unordered_map<std::string, std::shared_ptr<const TextAsset>> texts;
    // Entries added by the loads in progress; undone when the outermost fails.
    std::vector<std::pair<CacheKind, std::string>> added;
    std::uint64_t generation = 1;  // see detail::PreparedGeneration

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // Runs while the maps are still filled; the members are destroyed only after this body.
    ~State() { DropAllPrepared(); }
    void DropAllPrepared() const {
        for (const auto& [path, asset] : templates) detail::DropPrepared(asset->records());
        for (const auto& [path, records] : scenes) detail::DropPrepared(*records);
    }
    /// Values prepared against the caches must be read again.
    void Invalidate() { ++generation; }
};

State& S() {
    // Freed at exit, before the object registry (which is constant-initialised).
    static State state;
    return state;
}

/// Why a path may not be used, or "" when it is fine.
std::string PathProblem(std::string_view path) {
    if (path.empty()) return "an asset path is empty";
    if (path.find('\0') != std::string_view::npos) return "an asset path contains a NUL character";
    if (path.find('\\') != std::string_view::npos) return "asset paths use '/', not '\\'";
    if (path.front() == '/') return "asset paths are relative to the asset folder, not absolute";
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size, and sees an empty part. For "a/b" the last part ends at 3, start becomes 4 and the
    // loop stops.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return "the asset path \"" + std::string(path) + "\" leaves the asset folder or has an empty part";
        start = end + 1;
    }
    return {};
}

std::optional<std::string> LookupIn(const std::string& folder, std::string_view path,
                                    std::span<const std::string_view> extensions) {
    // The extension is appended, never substituted, so a dot in the path stays part of the name:
    // "v1.2" is tried as "v1.2.json".
    std::string base = Path::Combine(folder, path);
    for (std::string_view ext : extensions) {
        std::string candidate = base + std::string(ext);
        std::error_code ec;
        // With the error code overload, a file that cannot be examined counts as absent instead of
        // throwing, and a folder that happens to bear the name is passed over.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// The folder outranks the extension: a .txt under the root is chosen before a .json of the same
// path in a search root.
std::optional<std::string> Lookup(std::string_view path, std::span<const std::string_view> extensions) {
    if (auto found = LookupIn(S().root, path, extensions)) return found;
    for (const std::string& folder : S().searchRoots)
        if (auto found = LookupIn(folder, path, extensions)) return found;
    return std::nullopt;
}

/// Records a cache entry made by a load, and undoes every entry made since
/// the load began if it fails: a file that refers to a broken one must not
/// stay cached half-checked.
class LoadGuard {
public:
    // Remembers where this load's entries begin. If template A adds entry 0 and then sets off a
    // load of B, B's guard starts at 1: a failing B removes only its own entry, while a failing A
    // removes both, even though B had committed.
    LoadGuard() : _start(S().added.size()) { ++Depth(); }
    ~LoadGuard() {
        auto& added = S().added;
        if (!_committed) {
            for (std::size_t i = _start; i < added.size(); ++i) Erase(added[i]);
            added.resize(_start);
        }
        // The list is emptied only when the outermost guard ends. Clearing it after a nested
        // commit would leave the outer load unable to undo that entry.
        if (--Depth() == 0) added.clear();
    }
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;
    void Added(CacheKind kind, const std::string& key) { S().added.emplace_back(kind, key); }
    void Commit() { _committed = true; }

private:
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
    static void Erase(const std::pair<CacheKind, std::string>& entry) {
        State& s = S();
        // Values prepared by other files may rest on the entry about to go.
        s.Invalidate();
        switch (entry.first) {
            case CacheKind::Template:
                if (auto it = s.templates.find(entry.second); it != s.templates.end()) {
                    // Must come before the erase, which may release the last owner of these
                    // records.
                    detail::DropPrepared(it->second->records());
                    s.templates.erase(it);
                }
                break;
            case CacheKind::Scene:
                if (auto it = s.scenes.find(entry.second); it != s.scenes.end()) {
                    detail::DropPrepared(*it->second);
                    s.scenes.erase(it);
                }
                break;
            case CacheKind::Config:
                s.configs.erase(entry.second);
                break;
            case CacheKind::Text:
                s.texts.erase(entry.second);
                break;
        }
    }
    std::size_t _start;
    bool _committed = false;
};

/// The file of a path, or an AssetError naming what was looked for.
std::pair<std::string, std::string> RequireFile(std::string_view path, detail::ResourceKind kind, const char* what) {
    // Two failures are told apart here: error is filled only for a refused path, while an empty
    // result with no error means that no file was found.
    std::string error;
    std::optional<std::string> file = detail::ResolveResource(path, kind, &error);
    if (!error.empty()) throw AssetError(std::string(path), "", error);
    if (!file)
        throw AssetError(std::string(path) + std::string(ExtensionsOf(kind).front()), "",
                         std::string("no such ") + what + " in the asset folder");
    // Messages name the file relative to its asset folder (the root or a
    // search root): the path plus the extension that was found.
    std::size_t at = file->rfind(path);
    std::string relative = at == std::string::npos ? *file : std::string(path) + file->substr(at + path.size());
    return {*file, relative};
}

std::string ReadWhole(const std::string& file, const std::string& relative) {
    ReadResult r = File::TryReadAllText(file);
    if (!r.ok()) throw AssetError(relative, "", "cannot be read: " + r.error);
    // The content is a member of r, so without the move it would be copied.
    return std::move(r.content);
}

std::shared_ptr<const detail::HierarchyRecord> LoadSceneRecords(std::string_view path) {
    State& s = S();
    std::string key(path);
    if (auto it = s.scenes.find(key); it != s.scenes.end()) return it->second;
    auto [file, relative] = RequireFile(path, detail::ResourceKind::Scene, "scene");
    // Parsing and the structure check come before the cache entry, so an error in either leaves
    // nothing to undo.
    JSON doc = ParseJSON(ReadWhole(file, relative), relative);
    auto records = std::make_shared<detail::HierarchyRecord>();
    records->file = relative;
    detail::ParseHierarchyStructure(doc, false, *records);
    LoadGuard guard;
    s.scenes.emplace(key, records);
    guard.Added(CacheKind::Scene, key);
    // Loads set off by this check open their own guards inside this one, so if it throws, their
    // entries are undone as well.
    detail::CheckHierarchyFields(*records);
    guard.Commit();
    return records;
}

}  // namespace

namespace detail {

// Moves when a failed load removes entries, when a new search root is added, and when the search
// roots or caches are cleared. A load that succeeds leaves it alone, as earlier values still hold.
std::uint64_t PreparedGeneration() { return S().generation; }

std::optional<std::string> ResolveResource(std::string_view path, ResourceKind kind, std::string* error) {
    State& s = S();
    std::string key;
    key.reserve(path.size() + 1);
    // The kind goes in front of the path because each kind tries other extensions: the same path
    // may be found as a text and missing as a sprite.
    key += static_cast<char>('0' + static_cast<int>(kind));
    key += path;
    if (auto it = s.resolved.find(key); it != s.resolved.end()) return it->second;
    if (std::string problem = PathProblem(path); !problem.empty()) {
        if (error) *error = problem;
        return std::nullopt;
    }
    std::optional<std::string> file = Lookup(path, ExtensionsOf(kind));
    // Misses are remembered too, so a file created after a failed lookup is not seen until the
    // lookups are cleared. Refused paths return earlier and are not stored, so they report their
    // problem on each call.
    s.resolved.emplace(std::move(key), file);
    return file;
}

std::shared_ptr<const TemplateAsset> LoadTemplateAsset(std::string_view path) {
    State& s = S();
    std::string key(path);
    if (auto it = s.templates.find(key); it != s.templates.end()) return it->second;
    auto [file, relative] = RequireFile(path, ResourceKind::Template, "template");
    JSON doc = ParseJSON(ReadWhole(file, relative), relative);
    HierarchyRecord records;
    records.file = relative;
    ParseHierarchyStructure(doc, true, records);
    auto asset = std::make_shared<const TemplateAsset>(key, std::move(records));
    // Cached before its values are checked, so that it may refer to itself.
    LoadGuard guard;
    s.templates.emplace(key, asset);
    guard.Added(CacheKind::Template, key);
    // Checks the asset's own records, since the local ones were moved from. A template that leads
    // back to this one during the check finds the cached entry instead of loading without end.
    CheckHierarchyFields(asset->records());
    guard.Commit();
    return asset;
}

std::shared_ptr<ConfigAsset> LoadConfigAsset(std::string_view path) {
    State& s = S();
    std::string key(path);
    if (auto it = s.configs.find(key); it != s.configs.end()) return it->second;
    auto [file, relative] = RequireFile(path, ResourceKind::Config, "configuration asset");
    JSON doc = ParseJSON(ReadWhole(file, relative), relative);

    ReadContext ctx(relative);
    JSONPath root;
    if (!doc.is_object()) ctx.Fail(root, "expected an object {\"type\", \"fields\"}, found " + Describe(doc));
    ctx.RejectUnknownMembers(doc, {"type", "fields"}, root, "a configuration asset");
    auto typeIt = doc.find("type");
    // The code below uses typeIt and type with no further test, so it relies on Fail not
    // returning.
    if (typeIt == doc.end()) ctx.Fail(root, "a configuration asset needs a \"type\"");
    JSONPath typeAt = root.Key("type");
    if (!typeIt->is_string()) ctx.Fail(typeAt, "expected a class name, found " + Describe(*typeIt));
    const RegisteredType* type = ConfigRegistry::Find(typeIt->get_ref<const std::string&>());
    if (!type) ctx.Fail(typeAt, "unknown configuration asset type \"" + typeIt->get<std::string>() + "\"");

    std::shared_ptr<ConfigAsset> asset = type->createConfig();
    ConfigAccess::SetPath(*asset, key);
    LoadGuard guard;
    // Cached before its fields are read, so a reference back to this path gets the same object,
    // possibly with some fields still at their defaults.
    s.configs.emplace(key, asset);
    guard.Added(CacheKind::Config, key);
    if (auto fields = doc.find("fields"); fields != doc.end())
        type->fields->ReadObject(type->fromConfig(asset.get()), *fields, ctx, root.Key("fields"));
    guard.Commit();
    // Runs after the commit, with the fields complete. If this load is nested in one that fails
    // later, the asset is still dropped, and the next request makes a new object and calls
    // OnLoaded again.
    ConfigAccess::Loaded(*asset);
    return asset;
}

std::shared_ptr<const TextAsset> LoadTextAsset(std::string_view path) {
    State& s = S();
    std::string key(path);
    if (auto it = s.texts.find(key); it != s.texts.end()) return it->second;
    auto [file, relative] = RequireFile(path, ResourceKind::Text, "text");
    auto asset = std::make_shared<const TextAsset>(key, ReadWhole(file, relative));
    // Needs no guard: the entry is made last, and a text has no field values to check. It
    // therefore stays cached even when a surrounding load fails.
    s.texts.emplace(key, asset);
    return asset;
}

void ThrowWrongRoot(const TemplateAsset& asset, const std::string& className) {
    throw AssetError(asset.file(), "", "the root has no " + className + " component");
}

void ThrowWrongConfig(const ConfigAsset& asset, const std::string& className) {
    throw AssetError(asset.assetPath(), "", "is a " + asset.className() + ", not a " + className);
}

}  // namespace detail

// Only finds the file, without reading it here: a missing sprite throws at this point, but the
// image content is not examined.
SpriteRef SpriteRef::Load(std::string_view path) {
    auto [file, relative] = RequireFile(path, detail::ResourceKind::Sprite, "sprite");
    return SpriteRef(std::string(path), file);
}

ResourceRef ResourceRef::Load(std::string_view path) {
    auto [file, relative] = RequireFile(path, detail::ResourceKind::Any, "resource");
    return ResourceRef(std::string(path), file);
}

void Assets::SetRoot(std::string folder) {
    // Stored lookups hold file names under the old root, so they have to go along with the assets
    // read from there.
    Clear();
    S().root = std::move(folder);
}

const std::string& Assets::root() { return S().root; }

void Assets::AddSearchRoot(std::string folder) {
    auto& roots = S().searchRoots;
    // Folders are compared as plain text, and a repeated one returns without dropping any lookups.
    if (std::find(roots.begin(), roots.end(), folder) != roots.end()) return;
    roots.push_back(std::move(folder));
    // Loaded assets may stay, because the new folder is searched last and cannot displace a file
    // found earlier.
    S().resolved.clear();  // a path missing before may resolve now
    S().Invalidate();
}

// Assets already loaded from these folders stay cached until Clear; only later lookups stop
// finding them.
void Assets::ClearSearchRoots() {
    S().searchRoots.clear();
    S().resolved.clear();
    S().Invalidate();
}

std::span<const std::string_view> Assets::knownExtensions() { return KNOWN_EXTENSIONS; }

// Looks at the disk on each call and bypasses the stored lookups, so unlike ResolveResource it
// notices files that appear or vanish during the run.
std::optional<std::string> Assets::ResolvePath(std::string_view extensionlessPath,
                                               std::span<const std::string_view> extensions) {
    if (std::string problem = PathProblem(extensionlessPath); !problem.empty())
        throw AssetError(std::string(extensionlessPath), "", problem);
    return Lookup(extensionlessPath, extensions);
}

// Reads the file anew each time; LoadText is the cached way.
std::optional<std::string> Assets::ReadText(std::string_view extensionlessPath) {
    std::optional<std::string> file = ResolvePath(extensionlessPath, TEXT_EXTENSIONS);
    if (!file) return std::nullopt;
    return File::ReadAllText(*file);
}

bool Assets::HasTemplate(std::string_view path) { return ResolvePath(path, TEMPLATE_EXTENSIONS).has_value(); }

void Assets::InstallSceneLoader(Runtime& runtime) {
    // The runtime expects a result and a message, so exceptions from BuildScene are turned into
    // false and their text here.
    runtime.SetSceneLoader([](std::string_view name, Scene& scene, std::string& error) {
        try {
            BuildScene(name, scene);
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    });
}

void Assets::BuildScene(std::string_view name, Scene& scene) {
    std::string path = "Scenes/" + std::string(name);
    // The shared pointer keeps the records alive through the build even if their cache entry is
    // removed meanwhile. The name passes the path check as part of the whole path, so "../Menu" is
    // refused for its ".." part.
    std::shared_ptr<const detail::HierarchyRecord> records = LoadSceneRecords(path);
    Runtime& runtime = Runtime::Get();
    // Objects without a parent land in the active scene.
    if (&runtime.activeScene() != &scene)
        throw AssetError(records->file, "", "the scene being loaded is not the active scene, so it cannot be filled");
    detail::BuiltHierarchy built;
    detail::BuildHierarchy(*records, nullptr, nullptr, nullptr, built);
}

std::shared_ptr<AsyncOperation> Assets::LoadSceneAsync(std::string key) {
    return Runtime::Get().LoadScene(std::move(key), LoadSceneMode::Additive);
}

void Assets::Clear() {
    State& s = S();
    // Has to come first, as it walks the maps that are emptied below.
    s.DropAllPrepared();
    s.Invalidate();
    s.resolved.clear();
    s.templates.clear();
    s.scenes.clear();
    s.configs.clear();
    s.texts.clear();
}

}  // namespace engine
