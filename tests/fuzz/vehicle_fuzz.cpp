// Fuzz target: the vehicle text reader and the assembly of a vehicle from
// text with the game's own templates (assets/Templates/Vehicle).
//
// For every input:
// - reading the text either succeeds or throws one of the reader's errors;
// - what was read writes out as text that reads back to the same text
//   (when it has a block: a text without blocks is written "blocks=;",
//   which by design does not read);
// - assembling the records either succeeds or throws one of the assembly's
//   errors (then the vehicle is discarded);
// - an assembled vehicle has its Base first, links held on both sides, and
//   survives a level start, a few physics steps, a split and a rigid rebuild.
// A broken rule aborts the process with a message on stderr.
//
// Built two ways (tests/fuzz/CMakeLists.txt):
// - with clang and HAULSTEAD_FUZZ=ON, for libFuzzer (HAULSTEAD_LIBFUZZER);
// - otherwise as a plain program that runs the inputs it is given: files, or
//   folders of files (tests/fuzz/corpus/vehicle).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/EdgeCollider.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "game/Core/VehicleTree/VehicleErrors.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "game/GameComponents.hpp"

namespace {

namespace VT = Tavelic::Haulstead::Core::VehicleTree;
using Tavelic::Haulstead::Core::Vehicles::VehicleController;

/// Beyond this many parts an input only exercises the reader: assembling
/// thousands of blocks says nothing new and makes every run slow.
constexpr std::size_t MAX_ASSEMBLED_PARTS = 80;

/// What the inputs came to, for the plain program's summary.
struct Counts {
    std::size_t unreadable = 0, assembled = 0, refused = 0;
};
Counts counts;

[[noreturn]] void Broken(const std::string& rule, std::string_view input) {
    std::fprintf(stderr, "vehicle_fuzz: %s\ninput: %.*s\n", rule.c_str(), static_cast<int>(input.size()), input.data());
    std::abort();
}

/// HAULSTEAD_ASSETS in the environment, else the repository's asset folder.
std::string AssetsDir() {
    if (const char* env = std::getenv("HAULSTEAD_ASSETS")) return env;
    return HAULSTEAD_ASSETS_DIR;
}

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    Tavelic::Haulstead::RegisterGameComponents();
    engine::Assets::SetRoot(AssetsDir());
}

bool Read(VT::VehicleTreeData& data, std::string_view text) {
    try {
        data.Deserialize(text);
        return true;
    } catch (const VT::FormatError&) {
    } catch (const VT::OverflowError&) {
    } catch (const VT::IndexOutOfRangeError&) {
    }
    return false;
}

void CheckLinks(const VehicleController& v, std::string_view input) {
    if (v.blocks().empty() || v.blocks()[0].Get() != v.baseBlock()) Broken("the Base is not the first block", input);
    for (const auto& block : v.blocks()) {
        if (!block) Broken("an assembled block is missing", input);
        for (const auto& p : block->blockConnectionPoints())
            if (!p->isEmpty() && p->connectedPoint()->connectedPoint() != p.Get())
                Broken("a block link is held on one side only", input);
        for (const auto& m : block->wheelConnectionPoints())
            if (!m->isEmpty() && m->wheel()->connectedPoint() != m.Get())
                Broken("a wheel mount is held on one side only", input);
    }
}

void Assemble(const VT::VehicleTreeData& data, std::string_view input) {
    engine::Runtime runtime;
    runtime.CreateObject("Ground").AddComponent<engine::EdgeCollider>()->SetPoints({{-50, -2}, {50, -2}});
    VehicleController* v =
        engine::Instantiate(engine::TemplateRef<VehicleController>::Load("Templates/Vehicle/Vehicle"));
    bool built = false;
    try {
        v->Initialize(data);
        built = true;
    } catch (const VT::ArgumentOutOfRangeError&) {
    } catch (const VT::NoMatchingElementError&) {
    } catch (const VT::IndexOutOfRangeError&) {
    }
    if (!built) {
        ++counts.refused;
        // A failed assembly leaves nothing to drive.
        if (v->sceneObject().activeSelf()) Broken("a failed assembly left the vehicle active", input);
        runtime.Frame(1.0f / 60.0f);
        return;
    }
    ++counts.assembled;
    CheckLinks(*v, input);
    v->CreateJoints();
    v->SetRigidbodyType(engine::RigidbodyType::Dynamic);
    v->Move(1);
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60.0f);
    v->Apply(1);
    runtime.Frame(1.0f / 60.0f);
    v->Apply(0);
    runtime.Frame(1.0f / 60.0f);
    if (v->blocksChunks().size() != 1) Broken("the rigid rebuild did not make one chunk", input);
    CheckLinks(*v, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Setup();
    engine::LogCapture quiet;  // the assembly logs what it refuses
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);

    VT::VehicleTreeData data;
    if (!Read(data, input)) {
        ++counts.unreadable;
        return 0;
    }

    // The written text of a description without blocks is "blocks=;", which
    // the reader refuses by design (an empty item is no number); every
    // vehicle has its Base, so only that case is exempt.
    const std::string text = data.Serialize();
    VT::VehicleTreeData again;
    if (!Read(again, text)) {
        if (!data.blocks().empty()) Broken("written text does not read back: " + text, input);
    } else if (again.Serialize() != text) {
        Broken("text changes on a round trip: " + text, input);
    }

    if (data.blocks().size() + data.wheels().size() <= MAX_ASSEMBLED_PARTS) Assemble(data, input);
    return 0;
}

#ifndef HAULSTEAD_LIBFUZZER
namespace {

void RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vehicle_fuzz (FILE | FOLDER)...\n");
        return 2;
    }
    std::size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                RunFile(f);
                ++runs;
            }
        } else if (std::filesystem::is_regular_file(path)) {
            RunFile(path);
            ++runs;
        } else {
            std::fprintf(stderr, "vehicle_fuzz: no file or folder \"%s\"\n", argv[i]);
            return 2;
        }
    }
    std::printf(
        "vehicle_fuzz: %zu inputs (%zu unreadable, %zu assembled, %zu refused by the assembly), no rule broken\n", runs,
        counts.unreadable, counts.assembled, counts.refused);
    return 0;
}
#endif
