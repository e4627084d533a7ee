#pragma once
// A throw-away asset folder: files are written into it and the engine's
// asset root points at it while the object lives.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace Tavelic::UI::Testing {

/// The toolkit classes our templates name. The engine's own registration
/// does not cover them yet; registering twice is harmless.
inline void RegisterUiComponentsForTests() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<engine::RectTransform>();
    ComponentRegistry::Register<engine::Canvas>();
    ComponentRegistry::Register<engine::CanvasScaler>();
    ComponentRegistry::Register<engine::Image>();
    ComponentRegistry::Register<engine::Text>();
    ComponentRegistry::Register<engine::Button>();
}

class ScratchAssets {
public:
    ScratchAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "haulstead-ui-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _root = pattern;
        _previousRoot = engine::Assets::root();
        engine::Assets::SetRoot(_root);
    }
    ~ScratchAssets() {
        engine::Assets::SetRoot(_previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    /// Writes root/relativePath, creating folders.
    void Write(const std::string& relativePath, const std::string& text) const {
        std::filesystem::path p = std::filesystem::path(_root) / relativePath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    const std::string& root() const { return _root; }

private:
    std::string _root;
    std::string _previousRoot;
};

}  // namespace Tavelic::UI::Testing
