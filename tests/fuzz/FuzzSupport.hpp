#pragma once
// Shared parts of the outside-input fuzz targets (asset_fuzz, locale_fuzz,
// inputscript_fuzz, preference_fuzz): the abort on a broken rule, a scratch
// folder, and the plain corpus runner used when libFuzzer is not linked.
//
// The plain runner (any compiler, registered with ctest) runs every file it
// is given, folders of files included, then --runs N fixed-seed mutations of
// them (flipped, inserted, removed and repeated bytes, long numbers), so a
// build without libFuzzer still shakes each reader a little.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size);

namespace fuzz {

/// The target's name, for messages (set by each target).
extern const char* const TARGET;

[[noreturn]] inline void Broken(std::string_view rule, std::string_view input) {
    constexpr std::size_t SHOWN = 2000;
    std::fprintf(stderr, "%s: broken rule: %.*s\ninput (%zu bytes): %.*s\n", TARGET, static_cast<int>(rule.size()),
                 rule.data(), input.size(), static_cast<int>(std::min(input.size(), SHOWN)), input.data());
    std::abort();
}

/// HAULSTEAD_FUZZ_VERBOSE=1 in the environment: print the errors each input
/// gives (the log stays quiet otherwise, for speed).
inline bool Verbose() {
    static const bool verbose = std::getenv("HAULSTEAD_FUZZ_VERBOSE") != nullptr;
    return verbose;
}

/// The log goes to the captures only (printing every refused input would
/// cost more than reading it), unless verbose.
inline const bool QUIET_LOG = (engine::Log::SetConsoleEnabled(Verbose()), true);

/// A folder of its own (in /dev/shm when there is one), removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* shm = "/dev/shm";
        std::string parent = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path().string();
        std::string pattern = parent + "/haulstead-" + TARGET + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) Broken("a temporary folder can be made", {});
        _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return _path; }
    std::string Write(const std::string& relative, std::string_view bytes) const {
        std::filesystem::path p = std::filesystem::path(_path) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

private:
    std::string _path;
};

/// Whether every byte is printable ASCII (messages quote outside text escaped).
inline bool IsPrintable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

/// The text without one leading UTF-8 byte-order mark, as the file readers see it.
inline std::string_view WithoutBom(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

#ifndef HAULSTEAD_LIBFUZZER
namespace detail {

inline std::string Mutate(std::string input, std::mt19937& random) {
    static constexpr char BYTES[] = "{}[]\":,0123456789.-+eE \t\n#\\\x00\xff\xEF\xBB\xBF";
    static constexpr std::string_view INTERESTING(BYTES, sizeof BYTES - 1);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        std::size_t at = input.empty() ? 0 : pick(input.size() + 1);
        switch (pick(6)) {
            case 0:
                if (at < input.size()) input[at] = static_cast<char>(input[at] ^ (1 << pick(8)));
                break;
            case 1:
                input.insert(at, 1, INTERESTING[pick(INTERESTING.size())]);
                break;
            case 2:
                if (at < input.size()) input.erase(at, 1 + pick(std::min<std::size_t>(16, input.size() - at)));
                break;
            case 3:
                if (at < input.size())
                    input.insert(at, input.substr(at, 1 + pick(std::min<std::size_t>(32, input.size() - at))));
                break;
            case 4: {
                static constexpr std::string_view NUMBERS[] = {"1e999", "-1",  "1e20", "4294967296",          "-0",
                                                               "1.5",   "nan", "inf",  "18446744073709551616"};
                input.insert(at, NUMBERS[pick(std::size(NUMBERS))]);
                break;
            }
            case 5:
                input.resize(at);
                break;
        }
    }
    return input;
}

inline void ReadInputs(const std::filesystem::path& path, std::vector<std::string>& inputs) {
    auto readFile = [&](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        inputs.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    if (std::filesystem::is_directory(path)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) readFile(f);
    } else {
        readFile(path);
    }
}

}  // namespace detail

/// main() of the plain program.
inline int RunCorpus(int argc, char** argv) {
    long runs = 0;
    double seconds = 0;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if ((arg == "--runs" || arg == "--seconds") && i + 1 < argc) {
            if (arg == "--runs")
                runs = std::atol(argv[++i]);
            else
                seconds = std::atof(argv[++i]);
            continue;
        }
        if (!std::filesystem::exists(argv[i])) {
            std::fprintf(stderr, "%s: no file or folder \"%s\"\n", TARGET, argv[i]);
            return 2;
        }
        detail::ReadInputs(argv[i], inputs);
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s [--runs N] [--seconds S] (FILE | FOLDER)...\n", TARGET);
        return 2;
    }
    for (const std::string& input : inputs)
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    std::mt19937 random(20261226);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; done < runs; ++done) {
        if (seconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            break;
        std::string input = detail::Mutate(inputs[static_cast<std::size_t>(done) % inputs.size()], random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::printf("%s: %zu corpus inputs and %ld mutations, no rule broken\n", TARGET, inputs.size(), done);
    return 0;
}
#endif

}  // namespace fuzz

#ifndef HAULSTEAD_LIBFUZZER
#define HAULSTEAD_FUZZ_MAIN \
    int main(int argc, char** argv) { return fuzz::RunCorpus(argc, argv); }
#else
#define HAULSTEAD_FUZZ_MAIN
#endif
