// Fuzz target: loading the player data from arbitrary file contents.
//
// An input is split at the byte 0x1E into up to twelve pieces. Pieces 0-10
// become the .data files of the eleven keys (in load order, the language
// last); a missing piece leaves its file absent. Piece 11, when present, is
// a script of changes, one byte each, applied after the load.
//
// For every input the load must end, the loaded values must obey the rules
// the game relies on (a completed-level count within the campaign, only
// known part types, a usable vehicle), and saving then loading again must
// give the same values.
//
// Built two ways (tests/fuzz/CMakeLists.txt):
// - with clang and HAULSTEAD_FUZZ=ON, for libFuzzer (HAULSTEAD_LIBFUZZER);
// - otherwise as a plain program that runs the inputs it is given (files,
//   or folders of files) and, with --runs N, N mutations of them made by a
//   fixed-seed generator; --seconds S stops the mutations after S seconds.
// A broken rule aborts the process with a message on stderr.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Log.hpp"
#include "framework/DataStorage/DataStorageModule.hpp"
#include "framework/DataStorage/DataStorageModuleSettings.hpp"
#include "framework/DataStorage/Providers/RawDiskDataStorageProvider.hpp"
#include "framework/Helpers/EnumHelper.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace {

using Tavelic::Haulstead::GameData::GameDataStorage;
using Tavelic::Haulstead::Static::BlockType;
using Tavelic::Haulstead::Static::WheelType;

// A piece cannot hold this byte, because the search in RunOne ends a piece at the first one it
// meets. Whatever follows a twelfth separator is ignored.
constexpr char PIECE_SEPARATOR = '\x1e';
// Load passes this to the storage as its level count, CheckRules uses it as the upper bound, and
// ApplyChanges derives its level numbers from it, so the three stay in step.
constexpr int CAMPAIGN_LENGTH = 12;
constexpr const char* START_VEHICLE = "blocks=0_1,1_2;wheels=0_1;block_joints=0_0_1_0;wheel_joints=1_0_0;";
// The position of a key decides which piece of an input becomes its file, and the size of the list
// decides where the script piece sits. Reordering or inserting a key changes what existing corpus
// inputs mean.
const std::vector<std::string> KEYS{
    "game_version",
    "settings_is_music_enabled",
    "settings_is_sounds_enabled",
    "garage_current_vehicle",
    "inventory_soft_currency",
    "inventory_hard_currency",
    "inventory_unlocked_blocks",
    "inventory_unlocked_wheels",
    "campaign_completed_levels_count",
    "tutorial_completed_steps",
    "settings_selected_language",
};

// Aborting makes the failure a crash, which libFuzzer records along with the input. No destructors
// run, so the temporary folder stays on disk afterwards.
[[noreturn]] void Broken(const char* rule) {
    std::fprintf(stderr, "playerdata_fuzz: broken rule: %s\n", rule);
    std::abort();
}
// The rule is worded as what should hold, so the message on stderr names the expectation that
// failed.
void Require(bool holds, const char* rule) {
    if (!holds) Broken(rule);
}

/// One folder for the whole run, emptied before every input.
class Folder {
public:
    // Prefers the memory-backed /dev/shm where it exists, since each input writes, deletes and
    // reloads many small files.
    Folder() {
        const char* shm = "/dev/shm";
        std::string parent = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path().string();
        std::string pattern = parent + "/haulstead-fuzz-XXXXXX";
        // mkdtemp replaces the X characters inside the string itself, so pattern must be writable
        // and holds the real folder name only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) Broken("a temporary folder can be made");
        _root = pattern;
        // The data lives one level below the unique root, so Reset can delete it whole without
        // giving up the root's name.
        _path = _root + "/data_storage";
    }
    // Uses the error_code overload because an exception must not leave a destructor.
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    const std::string& path() const { return _path; }
    // A failed removal is ignored here, but create_directories throws if the folder cannot be
    // made.
    void Reset() const {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
        std::filesystem::create_directories(_path);
    }
    // Binary mode keeps the input's bytes unchanged. Empty bytes still create a file, which is a
    // different case from an absent one. The stream closes on return, so the data is written out
    // before a Load follows.
    void Write(const std::string& key, std::string_view bytes) const {
        std::ofstream out(_path + "/" + key + ".data", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Looks at the folder's direct entries only, and files with another extension do not count.
    std::size_t DataFiles() const {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            if (entry.path().extension() == ".data") ++count;
        return count;
    }

private:
    std::string _root;
    std::string _path;
};

// Made on first use and shared by every input of the process; its destructor removes it at normal
// exit.
const Folder& TheFolder() {
    static const Folder folder;
    return folder;
}

// Builds a new provider, store and storage on each call, so a reload reuses no object of the load
// before it and has to go through the folder's files.
std::unique_ptr<GameDataStorage> Load() {
    auto provider = std::make_shared<Tavelic::DataStorage::Providers::RawDiskDataStorageProvider>(TheFolder().path());
    auto store = std::make_shared<Tavelic::DataStorage::DataStorageModule>(
        Tavelic::DataStorage::DataStorageModuleSettings(provider));
    GameDataStorage::Settings settings;
    settings.campaignLevelsCount = CAMPAIGN_LENGTH;
    settings.fallbackVehicleData = START_VEHICLE;
    settings.gameVersion = "1.2.0";
    auto storage = std::make_unique<GameDataStorage>(store, std::move(settings));
    storage->Initialize();
    // Callers read values straight after this returns, so a load still in progress would make
    // their checks meaningless.
    Require(storage->isInitialized(), "the disk load ends inside Initialize");
    return storage;
}

// Each element is looked up among the enum's members and then among the elements before it. For
// {2, 5, 2} the search at index 2 stops at index 0 instead of reaching its own position, so the
// result is false. An empty list passes.
template <typename T>
bool KnownAndUnique(const std::vector<T>& types) {
    const auto& members = Tavelic::EnumMembers<T>::values;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (std::find(members.begin(), members.end(), types[i]) == members.end()) return false;
        if (std::find(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(i), types[i]) !=
            types.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
    }
    return true;
}

// Only exceptions derived from std::exception count as unreadable text; anything else passes
// through and ends the run.
bool VehicleReads(const std::string& text) {
    try {
        Tavelic::Haulstead::Core::VehicleTree::VehicleTreeData data;
        data.Deserialize(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Holds for any storage at rest, so RunOne calls it after loading and again after the script.
// Having no current vehicle is allowed, but one that is present must parse.
void CheckRules(const GameDataStorage& s) {
    Require(s.completedLevelsCount() >= 0 && s.completedLevelsCount() <= CAMPAIGN_LENGTH,
            "the completed-level count lies within the campaign");
    Require(KnownAndUnique(s.unlockedBlocks()), "unlocked blocks are known types, each once");
    Require(KnownAndUnique(s.unlockedWheels()), "unlocked wheels are known types, each once");
    Require(!s.currentVehicle() || VehicleReads(*s.currentVehicle()), "the current vehicle reads");
    for (const std::string& step : s.completedTutorialSteps())
        Require(!step.empty() && step.find(';') == std::string::npos, "tutorial steps are whole items");
}

/// A stored text that starts with a byte-order mark loses it when read, so
/// such values cannot come back unchanged; everything else must.
bool Representable(const std::optional<std::string>& text) { return !text || !text->starts_with("\xEF\xBB\xBF"); }

// The first argument is the storage that was saved, the second the one loaded from its files. An
// absent vehicle and an empty one compare as equal.
void RequireSameValues(const GameDataStorage& a, const GameDataStorage& b) {
    Require(a.isMusicEnabled() == b.isMusicEnabled(), "music survives a save");
    Require(a.isSoundsEnabled() == b.isSoundsEnabled(), "sounds survive a save");
    if (Representable(a.currentVehicle()))
        Require(a.currentVehicle().value_or("") == b.currentVehicle().value_or(""), "the vehicle survives a save");
    Require(a.softCurrency() == b.softCurrency(), "soft currency survives a save");
    Require(a.hardCurrency() == b.hardCurrency(), "hard currency survives a save");
    Require(a.unlockedBlocks() == b.unlockedBlocks(), "blocks survive a save");
    Require(a.unlockedWheels() == b.unlockedWheels(), "wheels survive a save");
    Require(a.completedLevelsCount() == b.completedLevelsCount(), "the level count survives a save");
    // Steps are tested in joined form because a byte-order mark matters only at the start of the
    // whole stored text, not at the start of a later step.
    std::optional<std::string> steps = GameDataStorage::JoinList(a.completedTutorialSteps());
    if (Representable(steps))
        Require(a.completedTutorialSteps() == b.completedTutorialSteps(), "tutorial steps survive a save");
}

/// Marks every group without changing a value.
void MarkEverything(GameDataStorage& s) {
    // Each of the two calls passes the opposite of the current value, so both are real changes,
    // such as true to false and back to true.
    s.SetMusicEnabled(!s.isMusicEnabled());
    s.SetMusicEnabled(!s.isMusicEnabled());
    // The vehicle is copied first, then switched between absent and present, then restored. An
    // absent one passes through empty text, a present one through nullopt.
    std::optional<std::string> vehicle = s.currentVehicle();
    s.SetCurrentVehicle(vehicle ? std::nullopt : std::optional<std::string>(""));
    s.SetCurrentVehicle(vehicle);
    s.AddSoftCurrency(0);
    // The count must be read before the reset, which would otherwise lose the value to restore.
    int count = s.completedLevelsCount();
    s.ResetLevel();
    s.CompleteLevel(count);
    // A copy, because the reset empties the list that the loop afterwards replays in its old
    // order.
    std::vector<std::string> steps = s.completedTutorialSteps();
    s.ResetTutorialSteps();
    for (const std::string& step : steps) s.CompleteTutorialStep(step);
}

// The low three bits of a byte choose the change and the upper five give its value, 0 to 31. Byte
// 28 has low bits 4 and value 3, so it calls CompleteLevel(3). Every byte is therefore a valid
// change.
void ApplyChanges(GameDataStorage& s, std::string_view script) {
    // Reading bytes as unsigned keeps those above 127 from giving a negative value after the
    // shift.
    for (unsigned char op : script) {
        int value = op >> 3;
        switch (op & 7u) {
            case 0:
                // Odd values add the largest int, to press on the upper limit; even ones add a
                // negative amount, so 4 gives -4000.
                s.AddSoftCurrency(value % 2 ? INT32_MAX : -value * 1000);
                break;
            case 1:
                // Ranges from -8 to 23, so subtracting a negative amount is tried too.
                s.SubtractSoftCurrency(value - 8);
                break;
            case 2:
                // Gives 1 to 12. Values 0 and 12 both give 1, so a script can unlock the same
                // block twice, which the uniqueness rule then checks.
                s.UnlockBlock(static_cast<BlockType>(value % 12 + 1));
                break;
            case 3:
                s.UnlockWheel(static_cast<WheelType>(value % 2 + 1));
                break;
            case 4:
                // Gives 0 to 12, both ends included, so the full campaign length can be reached.
                s.CompleteLevel(value % (CAMPAIGN_LENGTH + 1));
                break;
            case 5:
                s.CompleteTutorialStep("step" + std::to_string(value));
                break;
            case 6:
                s.SetSoundsEnabled(value % 2 == 0);
                break;
            case 7:
                // Odd values add the most negative int, even ones a small amount from 0 to 30.
                s.AddHardCurrency(value % 2 ? INT32_MIN : value);
                break;
        }
    }
}

// Takes one input through load, save, reload, optional script and deletion, checking the rules at
// each stage. The folder is emptied first, so no file of the previous input can affect this one.
void RunOne(const std::uint8_t* data, std::size_t size) {
    const Folder& folder = TheFolder();
    folder.Reset();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> pieces;
    // The limit is one more than the keys, leaving room for the script. An empty input still gives
    // one empty piece, so the first key's file exists but is empty.
    while (pieces.size() < KEYS.size() + 1) {
        std::size_t end = input.find(PIECE_SEPARATOR);
        pieces.push_back(input.substr(0, end));
        // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
        // last piece would be added again until the limit.
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    // The second bound keeps the script piece from being written as a file.
    for (std::size_t i = 0; i < pieces.size() && i < KEYS.size(); ++i) folder.Write(KEYS[i], pieces[i]);

    auto loaded = Load();
    CheckRules(*loaded);

    MarkEverything(*loaded);
    loaded->Save();
    Require(!loaded->isDirty(), "a save to a writable folder clears every mark");
    auto reloaded = Load();
    Require(!reloaded->isFirstLaunch(), "saved data is no first launch");
    CheckRules(*reloaded);
    RequireSameValues(*loaded, *reloaded);

    // The script runs on the reloaded storage, so its changes start from values that have already
    // been through a save. The rules are checked before the second save, and the third load
    // confirms that the changes were stored.
    if (pieces.size() > KEYS.size()) {
        ApplyChanges(*reloaded, pieces[KEYS.size()]);
        CheckRules(*reloaded);
        reloaded->Save();
        auto again = Load();
        RequireSameValues(*reloaded, *again);
    }

    reloaded->DeleteAll();
    Require(folder.DataFiles() == 0, "DeleteAll leaves no value file");
    Require(Load()->isFirstLaunch(), "after DeleteAll the next launch is a first launch");
}

void Quiet() {
    // The initializer of a static local runs once, so later inputs skip the call.
    static const bool once = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)once;
}

}  // namespace

// libFuzzer finds this function by its unmangled name, hence the C linkage; the plain program's
// main calls it as well. Exceptions are not caught here, so one that escapes also ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Quiet();
    RunOne(data, size);
    return 0;
}

#ifndef HAULSTEAD_LIBFUZZER

namespace {

// Folder entries are sorted because directory order is unspecified, and main picks the input to
// mutate by index. Subfolders are not entered.
std::vector<std::string> ReadInputs(const std::vector<std::string>& paths) {
    std::vector<std::string> inputs;
    auto readFile = [&](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const std::string& path : paths) {
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files) readFile(file);
        } else {
            readFile(path);
        }
    }
    return inputs;
}

/// Small edits of the kind that break parsers: flipped, inserted, removed
/// and duplicated bytes, and the separators and digits the values use.
std::string Mutate(std::string input, std::mt19937& random) {
    static constexpr std::string_view INTERESTING = "\x1e;=_,-0123456789.\xEF\xBB\xBF \t\nTrueFalse";
    // Returns an index from 0 to n - 1. n must be at least 1, since 0 - 1 wraps to a huge bound;
    // the callers check for leftover bytes first.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size, which lets the insertions append at the end. The edits
        // that need an existing byte test for that case.
        std::size_t at = input.empty() ? 0 : pick(input.size() + 1);
        switch (pick(5)) {
            case 0:
                // Flips a single bit: '0' with bit 0 flipped becomes '1'.
                if (!input.empty() && at < input.size()) input[at] = static_cast<char>(input[at] ^ (1 << pick(8)));
                break;
            case 1:
                input.insert(at, 1, INTERESTING[pick(INTERESTING.size())]);
                break;
            case 2:
                // The length is capped by what remains: at position 7 of 10 bytes, one to three
                // bytes go.
                if (at < input.size()) input.erase(at, 1 + pick(std::min<std::size_t>(8, input.size() - at)));
                break;
            case 3:
                // substr makes a separate copy, so the insertion does not read from the string it
                // is changing.
                if (at < input.size())
                    input.insert(at, input.substr(at, 1 + pick(std::min<std::size_t>(16, input.size() - at))));
                break;
            case 4:
                // The generator yields 0 to 4294967295; subtracting 2147483648 covers exactly the
                // 32-bit signed range, both limits included.
                input.insert(at, std::to_string(static_cast<std::int64_t>(random()) - (1ll << 31)));
                break;
        }
    }
    return input;
}

// Returns the exit code, so main can print the help and stop in one statement.
int Usage() {
    std::fprintf(stderr,
                 "usage: playerdata_fuzz [--runs N] [--seconds S] [--seed N] (FILE | FOLDER)...\n"
                 "Runs every input once, then N mutations of them (default 0).\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 0;
    double seconds = 0;
    unsigned seed = 1;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Advances i past the option's value, so the loop does not take it for a path. Null means
        // the option was the last argument.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--runs" || arg == "--seconds" || arg == "--seed") {
            const char* value = next();
            if (!value) return Usage();
            if (arg == "--runs") runs = std::atol(value);
            if (arg == "--seconds") seconds = std::atof(value);
            if (arg == "--seed") seed = static_cast<unsigned>(std::atol(value));
        } else if (arg.starts_with("-")) {
            return Usage();
        } else {
            paths.emplace_back(arg);
        }
    }
    std::vector<std::string> inputs = ReadInputs(paths);
    // One empty input keeps the modulo below from dividing by zero and gives the mutations
    // something to grow from.
    if (inputs.empty()) inputs.emplace_back();

    for (const std::string& input : inputs)
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());

    // One generator serves all mutations, so each depends on those before it. Repeating a failure
    // needs the same seed, the same inputs in the same order and the same standard library, whose
    // distributions may differ from another's.
    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; done < runs; ++done) {
        // The time is checked between inputs only, so a run may exceed the limit by one input.
        // Zero means no limit.
        if (seconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            break;
        // Takes the inputs in turn: with three of them, mutation 4 edits input 1. The originals
        // stay unchanged because Mutate works on a copy.
        std::string input = Mutate(inputs[static_cast<std::size_t>(done) % inputs.size()], random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    // Reached only when no rule broke. The mutation count is the number actually run, which is
    // below N if time ran out.
    std::printf("playerdata_fuzz: %zu inputs and %ld mutations passed\n", inputs.size(), done);
    return 0;
}

#endif
