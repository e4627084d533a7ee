/*
 * Keeps a sprite beside its reference and compares file paths, so a failed load is remembered too
 * and not retried.
 */
#include "engine/render/SpriteBinding.hpp"

#include <utility>

namespace engine {

const std::shared_ptr<Sprite>& SpriteBinding::Resolve(const SpriteRef& ref) const {
    if (ref.filePath() != _loadedFile) {
        _loadedFile = ref.filePath();
        _sprite = ref ? Sprite::Load(ref) : nullptr;
    }
    return _sprite;
}

void SpriteBinding::Bind(SpriteRef& ref, std::shared_ptr<Sprite> sprite) {
    if (sprite && !sprite->filePath().empty())
        ref = SpriteRef(sprite->assetPath(), sprite->filePath());
    else
        ref = SpriteRef();
    // Equal paths make the next Resolve keep this sprite, even one made in code, where both are
    // empty.
    _loadedFile = ref.filePath();
    _sprite = std::move(sprite);
}

}  // namespace engine
