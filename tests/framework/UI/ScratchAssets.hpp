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
#include "engine/io/TempDir.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/Graphic.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "engine/ui/layout/CanvasScaler.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace Tavelic::UI::Testing {

/// The toolkit classes our templates name. The engine's own registration
/// does not cover them yet; registering twice is harmless.
inline void RegisterUIComponentsForTests() {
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
    ScratchAssets() : _previousRoot(engine::Assets::root()) { engine::Assets::SetRoot(_folder.path()); }
    ~ScratchAssets() { engine::Assets::SetRoot(_previousRoot); }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    /// Writes root/relativePath, creating folders.
    void Write(const std::string& relativePath, const std::string& text) const { _folder.Write(relativePath, text); }
    const std::string& root() const { return _folder.path(); }

private:
    engine::testing::TempDir _folder{"haulstead-ui"};
    std::string _previousRoot;
};

}  // namespace Tavelic::UI::Testing
