/*
 * Draws the meshes of graphics in screen pixels and owns the textures of rendered texts. Draw asks
 * the graphic for its texture, and a text answers by calling back into TextTexture, which stamps
 * the entry with the current frame. Evict measures age from that stamp, while Release and the
 * destructor free textures regardless of age.
 */
#include "engine/ui/graphics/UIRenderer.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/GeometryClip.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/graphics/Graphic.hpp"

namespace engine {

UIRenderer::~UIRenderer() {
    // SDL frees a renderer's textures along with it, so a renderer destroyed earlier must have
    // gone through Release first.
    for (auto& [renderer, entries] : _text)
        for (auto& [key, e] : entries)
            if (e.texture) SDL_DestroyTexture(e.texture);
}

namespace {
std::uint8_t Scale(std::uint8_t channel, float k) {
    // Written as a negation so that NaN also gives 0. Adding 0.5 below rounds to nearest: 255 at
    // 0.5 gives 128.
    if (!(k > 0)) return 0;
    if (k >= 1) return channel;
    return static_cast<std::uint8_t>(static_cast<float>(channel) * k + 0.5f);
}
}  // namespace

bool UIRenderer::Draw(const GraphicEntry& entry, UIDrawContext& context) {
    const Graphic& g = *entry.graphic;
    const VertexHelper& mesh = g.mesh();
    const std::vector<UIVertex>& vs = mesh.vertices();
    const std::vector<int>& is = mesh.indices();
    if (vs.empty() || is.empty()) return false;
    SDL_Texture* texture = g.MainTexture(context);
    if (!texture && !g.drawsWithoutTexture()) return false;

    Color tint = g.tintColor();
    // The entry's alpha fades only the alpha channel; the color channels take the tint alone.
    float kr = Clamp01(tint.r), kg = Clamp01(tint.g), kb = Clamp01(tint.b), ka = Clamp01(tint.a * entry.alpha);
    if (!(ka > 0)) return false;
    const Matrix4x4& m = g.transform().localToWorldMatrix();
    _vertices.resize(vs.size());
    for (std::size_t i = 0; i < vs.size(); ++i) {
        const UIVertex& v = vs[i];
        Vector3 p = m.MultiplyPoint(v.position);
        SDL_Vertex& out = _vertices[i];
        // On a screen 600 high, a point at y = 10 from the bottom lands at 590.
        out.position = {p.x, context.screenHeight - p.y};
        out.color = {Scale(v.color.r, kr), Scale(v.color.g, kg), Scale(v.color.b, kb), Scale(v.color.a, ka)};
        // Meshes count v up from the image's bottom; SDL counts down.
        out.tex_coord = {v.uv0.x, 1.0f - v.uv0.y};
    }
    return RenderGeometryClipped(context.renderer, texture, _vertices, is) == 0;
}

SDL_Texture* UIRenderer::TextTexture(SDL_Renderer* renderer, const std::string& key,
                                     const std::function<SDL_Surface*()>& make) {
    auto& entries = _text[renderer];
    std::uint64_t frame = Time::frameCount();
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsed = frame;
        // May be null for a remembered failure, which Evict clears once it goes unused long
        // enough.
        return it->second.texture;
    }
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = make ? make() : nullptr) {
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // A failure is remembered too, so it is not retried every frame.
    entries[key] = Entry{texture, frame};
    return texture;
}

void UIRenderer::Release(SDL_Renderer* renderer) {
    auto it = _text.find(renderer);
    if (it == _text.end()) return;
    for (auto& [key, e] : it->second)
        if (e.texture) SDL_DestroyTexture(e.texture);
    _text.erase(it);
}

void UIRenderer::Evict(std::uint64_t frame) {
    if (frame <= TEXT_TEXTURE_LIFETIME) return;
    for (auto& [renderer, entries] : _text)
        for (auto it = entries.begin(); it != entries.end();) {
            // An entry last used in frame 100 survives frame 400 and goes in frame 401.
            if (it->second.lastUsed + TEXT_TEXTURE_LIFETIME < frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                // Erasing invalidates the iterator, so the loop goes on from the one returned.
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
}

std::size_t UIRenderer::textTextureCount() const {
    std::size_t n = 0;
    for (auto& [renderer, entries] : _text) n += entries.size();
    return n;
}

}  // namespace engine
