#pragma once
// The sprite a component shows, kept beside the authored reference it comes
// from. Loaders and cloning write the reference straight into the component,
// so the sprite follows it lazily: it is loaded again whenever the reference
// names another file.

#include <memory>
#include <string>

#include "engine/assets/References.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class SpriteBinding {
public:
    /// The sprite for ref; null when ref is empty or its file cannot be read.
    const std::shared_ptr<Sprite>& Resolve(const SpriteRef& ref) const;
    /// Points ref at the sprite's file (empty for a sprite made in code) and
    /// keeps the sprite itself.
    void Bind(SpriteRef& ref, std::shared_ptr<Sprite> sprite);

private:
    mutable std::shared_ptr<Sprite> _sprite;
    mutable std::string _loadedFile;  // the file _sprite came from
};

}  // namespace engine
