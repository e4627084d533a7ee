/*
 * Cuts meshes and sprites to the renderer's target rectangle and hands what is left to SDL in a
 * form its software renderer can draw. RenderGeometryClipped clips a mesh when a vertex lies
 * outside and passes it to SubmitGeometry, which goes straight to SDL on other renderers and
 * rebuilds the triangles for the software one. RenderSpriteClipped chooses between a rectangle
 * copy, untextured quads for runs of equal texels, and the clipped mesh. Several functions build
 * their output in function-local static buffers, so calls must not overlap.
 */
#include "engine/render/GeometryClip.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// A vertex with its colour in floats, so cut points keep their fractions
// until they are written back.
struct ClipVertex {
    float x, y, r, g, b, a, u, v;
};

ClipVertex ToClip(const SDL_Vertex& s) {
    return {s.position.x,
            s.position.y,
            static_cast<float>(s.color.r),
            static_cast<float>(s.color.g),
            static_cast<float>(s.color.b),
            static_cast<float>(s.color.a),
            s.tex_coord.x,
            s.tex_coord.y};
}

// Rounds to the nearest value before narrowing: 127.6 becomes 128, where a bare cast would give
// 127.
Uint8 ToByte(float c) { return static_cast<Uint8>(std::clamp(std::lround(c), 0L, 255L)); }

SDL_Vertex ToSdl(const ClipVertex& c) {
    SDL_Vertex s;
    s.position = {c.x, c.y};
    s.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    s.tex_coord = {c.u, c.v};
    return s;
}

ClipVertex Lerp(const ClipVertex& p, const ClipVertex& q, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(p.x, q.x), mix(p.y, q.y), mix(p.r, q.r), mix(p.g, q.g),
            mix(p.b, q.b), mix(p.a, q.a), mix(p.u, q.u), mix(p.v, q.v)};
}

// The edges count as inside. A NaN coordinate fails every comparison, so such a vertex is never
// inside and its mesh takes the clipping path, which drops the triangle.
bool Inside(const SDL_Vertex& v, const GeometryClipRect& c) {
    return v.position.x >= c.left && v.position.x <= c.right && v.position.y >= c.top && v.position.y <= c.bottom;
}

bool Finite(const SDL_Vertex& v) { return std::isfinite(v.position.x) && std::isfinite(v.position.y); }

// Up to 3 + 4 corners survive clipping a triangle against four edges.
using Polygon = std::array<ClipVertex, 8>;

// Keeps the part of `in` where distance(vertex) >= 0.
template <typename Distance>
int ClipAgainst(const Polygon& in, int count, Polygon& out, Distance distance) {
    // Walks the sides p-q of the closed polygon, keeping p when it is inside and adding a cut
    // point where a side crosses the edge. `in` and `out` must be different arrays, because `out`
    // is written while `in` is still being read.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& p = in[static_cast<std::size_t>(i)];
        const ClipVertex& q = in[static_cast<std::size_t>((i + 1) % count)];
        float dp = distance(p), dq = distance(q);
        if (dp >= 0) out[static_cast<std::size_t>(n++)] = p;
        // With dp = 3 and dq = -1 the cut lies at t = 3 / 4 of the way to q. The two lie on
        // different sides here, so the divisor cannot be zero. A p exactly on the edge with q
        // outside gives t = 0 and repeats p, which only adds a triangle without area to the fan.
        if ((dp >= 0) != (dq >= 0)) out[static_cast<std::size_t>(n++)] = Lerp(p, q, dp / (dp - dq));
    }
    return n;
}

}  // namespace

bool ClipTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices, const GeometryClipRect& clip,
                   std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices) {
    // All input vertices go to the front of the output, so triangles wholly inside can keep their
    // indices and cut polygons append their corners behind. The input spans must not view the
    // output vectors, which are overwritten here before the input is read again.
    outVertices.assign(vertices.begin(), vertices.end());
    outIndices.clear();
    // One or two entries left over after the last full three are ignored.
    const std::size_t triangles = (indices.empty() ? vertices.size() : indices.size()) / 3;
    auto corner = [&](std::size_t t, int k) -> int {
        std::size_t at = t * 3 + static_cast<std::size_t>(k);
        return indices.empty() ? static_cast<int>(at) : indices[at];
    };
    const int vertexCount = static_cast<int>(vertices.size());
    for (std::size_t t = 0; t < triangles; ++t) {
        int ids[3] = {corner(t, 0), corner(t, 1), corner(t, 2)};
        if (std::any_of(std::begin(ids), std::end(ids), [&](int i) { return i < 0 || i >= vertexCount; })) continue;
        const SDL_Vertex* v[3] = {&vertices[static_cast<std::size_t>(ids[0])],
                                  &vertices[static_cast<std::size_t>(ids[1])],
                                  &vertices[static_cast<std::size_t>(ids[2])]};
        if (!Finite(*v[0]) || !Finite(*v[1]) || !Finite(*v[2])) continue;
        // The rectangle is convex, so three corners inside mean that the whole triangle is.
        if (Inside(*v[0], clip) && Inside(*v[1], clip) && Inside(*v[2], clip)) {
            outIndices.insert(outIndices.end(), std::begin(ids), std::end(ids));
            continue;
        }
        // Wholly beyond one edge: nothing to cut.
        auto allBeyond = [&](auto test) { return test(*v[0]) && test(*v[1]) && test(*v[2]); };
        // This catches most far-off triangles cheaply but not all: one that passes diagonally
        // outside a corner of the rectangle is beyond no single edge. It goes on to the cutting,
        // which then leaves fewer than three points.
        if (allBeyond([&](const SDL_Vertex& p) { return p.position.x < clip.left; }) ||
            allBeyond([&](const SDL_Vertex& p) { return p.position.x > clip.right; }) ||
            allBeyond([&](const SDL_Vertex& p) { return p.position.y < clip.top; }) ||
            allBeyond([&](const SDL_Vertex& p) { return p.position.y > clip.bottom; }))
            continue;

        Polygon a{}, b{};
        a[0] = ToClip(*v[0]), a[1] = ToClip(*v[1]), a[2] = ToClip(*v[2]);
        int n = 3;
        // The passes swap a and b as source and destination, so after the fourth the result is
        // back in a, where the fan below reads it. Adding or removing a pass changes which array
        // holds it.
        n = ClipAgainst(a, n, b, [&](const ClipVertex& p) { return p.x - clip.left; });
        n = ClipAgainst(b, n, a, [&](const ClipVertex& p) { return clip.right - p.x; });
        n = ClipAgainst(a, n, b, [&](const ClipVertex& p) { return p.y - clip.top; });
        n = ClipAgainst(b, n, a, [&](const ClipVertex& p) { return clip.bottom - p.y; });
        if (n < 3) continue;
        // The cut polygon is convex and keeps the triangle's winding: fan it.
        const int first = static_cast<int>(outVertices.size());
        for (int i = 0; i < n; ++i) {
            ClipVertex p = a[static_cast<std::size_t>(i)];
            // Cut points land on the edge up to rounding; keep them on it.
            p.x = std::clamp(p.x, clip.left, clip.right);
            p.y = std::clamp(p.y, clip.top, clip.bottom);
            outVertices.push_back(ToSdl(p));
        }
        // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4, each shifted by first.
        for (int i = 1; i + 1 < n; ++i) outIndices.insert(outIndices.end(), {first, first + i, first + i + 1});
    }
    return !outIndices.empty();
}

// A null renderer or a failed query counts as not software.
bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

GeometryClipRect RenderTargetRect(SDL_Renderer* renderer, float margin) {
    // Only the viewport's size is used: render coordinates and the clip rectangle both start at
    // the viewport's own corner, so the target begins at 0, 0.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &viewport);
    GeometryClipRect r{0, 0, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect c{0, 0, 0, 0};
        SDL_RenderGetClipRect(renderer, &c);
        // A clip rectangle beside the viewport leaves right smaller than left: a width of 100 with
        // a clip from 150 to 170 gives left 150 and right 100. The drawing functions test for this
        // and return before using the rectangle.
        r.left = std::max(r.left, static_cast<float>(c.x));
        r.top = std::max(r.top, static_cast<float>(c.y));
        r.right = std::min(r.right, static_cast<float>(c.x + c.w));
        r.bottom = std::min(r.bottom, static_cast<float>(c.y + c.h));
    }
    // With a margin, the new edges made by cutting lie just outside the visible area instead of on
    // its border.
    r.left -= margin, r.top -= margin, r.right += margin, r.bottom += margin;
    return r;
}

namespace {

// SDL 2.26's software renderer multiplies a corner's texel coordinate by the
// triangle's area in its fixed-point units (8 per square output pixel) in
// 32 bits; kept under this, with room to spare, nothing overflows.
constexpr double MOST_TEXEL_AREA = double(1 << 30);

}  // namespace

int SubmitGeometry(SDL_Renderer* renderer, SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                   std::span<const int> indices) {
    // A null index pointer makes SDL take the vertices in threes, the same meaning that empty
    // indices have here.
    if (!IsSoftwareRenderer(renderer))
        return SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                                  indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    int textureW = 0, textureH = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureW, &textureH);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    // Triangle areas are in render units; the product of the two scales turns them into output
    // pixels, which the limit counts in.
    const double outputArea = std::abs(static_cast<double>(scaleX) * scaleY);
    auto tooBig = [&](const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
        // Without a texture there is no texel coordinate to multiply, so size does not matter.
        if (!texture) return false;
        double area =
            std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) / 2;
        // The largest texel coordinate at the three corners, plus one: u = 1 on a texture 256
        // texels wide counts as 257.
        double texel = 1;
        for (const ClipVertex* p : {&a, &b, &c})
            texel = std::max({texel, std::abs(double(p->u)) * textureW + 1, std::abs(double(p->v)) * textureH + 1});
        // With texel 257 and scale 1, a right triangle with legs of 1000 pixels gives 8 * 500000 *
        // 257 = 1028000000 and fits under 1073741824. Legs of 1100 give 1243880000, so that one is
        // halved.
        return 8 * area * outputArea * texel > MOST_TEXEL_AREA;
    };

    // Every triangle gets corners of its own: the software renderer takes two
    // triangles sharing two corners for a rectangle when their corners look
    // like one, and it guesses wrong for other shapes. Large textured
    // triangles are halved across their longest side until each fits.
    static std::vector<SDL_Vertex> out;
    static std::vector<int> outIndices;
    out.clear();
    outIndices.clear();
    const std::size_t count = (indices.empty() ? vertices.size() : indices.size()) / 3;
    const int vertexCount = static_cast<int>(vertices.size());
    struct Piece {
        ClipVertex a, b, c;
    };
    // Holds the pieces of the current triangle still to be tested; it is empty again before the
    // next triangle starts.
    std::vector<Piece> stack;
    for (std::size_t t = 0; t < count; ++t) {
        int ids[3];
        for (int k = 0; k < 3; ++k) {
            std::size_t at = t * 3 + static_cast<std::size_t>(k);
            ids[k] = indices.empty() ? static_cast<int>(at) : indices[at];
        }
        // Must come before the corners are read, as vertex() does not check its index.
        if (std::any_of(std::begin(ids), std::end(ids), [&](int i) { return i < 0 || i >= vertexCount; })) continue;
        auto vertex = [&](int i) { return ToClip(vertices[static_cast<std::size_t>(i)]); };
        stack.push_back({vertex(ids[0]), vertex(ids[1]), vertex(ids[2])});
        while (!stack.empty()) {
            Piece p = stack.back();
            stack.pop_back();
            if (!tooBig(p.a, p.b, p.c)) {
                const int first = static_cast<int>(out.size());
                for (const ClipVertex* v : {&p.a, &p.b, &p.c}) out.push_back(ToSdl(*v));
                outIndices.insert(outIndices.end(), {first, first + 1, first + 2});
                continue;
            }
            auto length = [](const ClipVertex& u, const ClipVertex& w) { return std::hypot(w.x - u.x, w.y - u.y); };
            float ab = length(p.a, p.b), bc = length(p.b, p.c), ca = length(p.c, p.a);
            // Rotate so that a-b is the longest side, keeping the winding.
            if (bc >= ab && bc >= ca)
                p = {p.b, p.c, p.a};
            else if (ca >= ab && ca >= bc)
                p = {p.c, p.a, p.b};
            // Both halves use the same m, so they meet without a gap. Each has half the area, and
            // its texel factor cannot exceed the parent's because m lies between two old corners.
            // The tested product therefore at least halves with every split: 1243880000 becomes at
            // most 621940000, which fits.
            ClipVertex m = Lerp(p.a, p.b, 0.5f);
            stack.push_back({p.a, m, p.c});
            stack.push_back({m, p.b, p.c});
        }
    }
    if (outIndices.empty()) return 1;
    return SDL_RenderGeometry(renderer, texture, out.data(), static_cast<int>(out.size()), outIndices.data(),
                              static_cast<int>(outIndices.size()));
}

int RenderGeometryClipped(SDL_Renderer* renderer, SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                          std::span<const int> indices) {
    GeometryClipRect clip = RenderTargetRect(renderer);
    if (clip.right <= clip.left || clip.bottom <= clip.top) return 1;
    // With every vertex inside no triangle can cross an edge, so the copying and cutting are
    // skipped.
    bool allInside =
        std::all_of(vertices.begin(), vertices.end(), [&](const SDL_Vertex& v) { return Inside(v, clip); });
    if (allInside) return SubmitGeometry(renderer, texture, vertices, indices);
    // Drawing happens on the main thread only; the buffers are reused.
    static std::vector<SDL_Vertex> clippedVertices;
    static std::vector<int> clippedIndices;
    // SubmitGeometry fills static buffers of its own, so it can read these while it builds its
    // output.
    if (!ClipTriangles(vertices, indices, clip, clippedVertices, clippedIndices)) return 1;
    return SubmitGeometry(renderer, texture, clippedVertices, clippedIndices);
}

}  // namespace engine

namespace engine {

namespace {

// Below this many pixels per texel a texel of rounding is too small to see.
constexpr float MAGNIFIED = 2.0f;
// More visible texels than this are drawn by plain clipping.
constexpr long MOST_TEXEL_RUNS = 1L << 18;

// Multiplies two channels as fractions of 255, rounding to nearest: 255 and 128 give (32640 + 127)
// / 255 = 128, so white leaves the other value as it is. The operands are promoted to int, so the
// product does not wrap.
Uint8 Modulate(Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); }

}  // namespace

namespace {

/// The texel grid of a sprite on the screen and the texels of it that
/// reach into the target, when it is to be drawn as texel runs.
struct TexelRuns {
    SDL_FPoint origin{}, across{}, down{};  // texel (x, y) starts at origin + x * across + y * down
    // Half-open ranges: x1 and y1 are one past the last texel.
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Farther than this off the target a rectangle is left to the clipper
// (the software renderer keeps copy rectangles in ints).
constexpr float MOST_COPY_REACH = float(1 << 20);

/// The upright, unmirrored rectangle a sprite quad covers, when it is one.
std::optional<SDL_FRect> UprightRect(std::span<const SDL_Vertex, 4> v) {
    constexpr float EPS = 1e-3f;
    const SDL_FPoint bl = v[0].position, tl = v[1].position, tr = v[2].position, br = v[3].position;
    // The corners come as bottom left, top left, top right, bottom right with y pointing down. The
    // tolerance absorbs rounding from earlier transforms, and the strict comparisons refuse
    // mirrored quads and quads without width or height.
    if (std::abs(bl.x - tl.x) > EPS || std::abs(br.x - tr.x) > EPS || std::abs(tl.y - tr.y) > EPS ||
        std::abs(bl.y - br.y) > EPS || !(tr.x > tl.x) || !(bl.y > tl.y))
        return std::nullopt;
    // These two opposite corners carry all four edges of the rectangle, so the others need no
    // test.
    for (SDL_FPoint p : {bl, tr})
        if (!(std::abs(p.x) < MOST_COPY_REACH) || !(std::abs(p.y) < MOST_COPY_REACH)) return std::nullopt;
    return SDL_FRect{tl.x, tl.y, tr.x - tl.x, bl.y - tl.y};
}

std::optional<TexelRuns> PlanRuns(SDL_Renderer* renderer, int rasterW, int rasterH,
                                  std::span<const SDL_Vertex, 4> vertices, const GeometryClipRect& clip) {
    // No value means that the sprite is to be drawn another way; a plan that is empty() means
    // texel runs were chosen but no texel reaches the target. Callers must keep the two apart.
    bool inside = std::all_of(vertices.begin(), vertices.end(), [&](const SDL_Vertex& v) { return Inside(v, clip); });
    if (inside || rasterW <= 0 || rasterH <= 0 || !IsSoftwareRenderer(renderer)) return std::nullopt;
    // Upright sprites are copied as rectangles (see RenderSpriteClipped).
    if (UprightRect(vertices)) return std::nullopt;
    TexelRuns runs;
    const float w = static_cast<float>(rasterW), h = static_cast<float>(rasterH);
    runs.origin = vertices[1].position;
    const SDL_FPoint origin = runs.origin;
    // Three corners define the grid, with vertex 3 taken to complete the parallelogram. For a
    // raster 16 texels wide whose top edge runs from (0, 0) to (80, 60), across is (5, 3.75), a
    // step of 6.25 pixels per texel.
    runs.across = {(vertices[2].position.x - origin.x) / w, (vertices[2].position.y - origin.y) / w};
    runs.down = {(vertices[0].position.x - origin.x) / h, (vertices[0].position.y - origin.y) / h};
    const SDL_FPoint across = runs.across, down = runs.down;
    // The longer of the two steps decides, so a sprite stretched in one direction only still
    // counts as magnified.
    const float texel = std::max(std::hypot(across.x, across.y), std::hypot(down.x, down.y));
    // The signed area of one texel on the screen. Near zero the grid has collapsed to a line and
    // the division below would be meaningless.
    const float det = across.x * down.y - across.y * down.x;
    if (!std::isfinite(texel) || !std::isfinite(det) || texel < MAGNIFIED || std::abs(det) < 1e-12f)
        return std::nullopt;

    // The whole texels that reach into the target.
    float minX = w, maxX = 0, minY = h, maxY = 0;
    for (SDL_FPoint c : {SDL_FPoint{clip.left, clip.top}, SDL_FPoint{clip.right, clip.top},
                         SDL_FPoint{clip.right, clip.bottom}, SDL_FPoint{clip.left, clip.bottom}}) {
        // Solves corner = origin + tx * across + ty * down by Cramer's rule. With origin (0, 0),
        // across (0, 4) and down (-4, 0), det is 16 and the corner (-8, 20) gives tx = 80 / 16 = 5
        // and ty = 32 / 16 = 2.
        float dx = c.x - origin.x, dy = c.y - origin.y;
        float tx = (dx * down.y - dy * down.x) / det, ty = (across.x * dy - across.y * dx) / det;
        minX = std::min(minX, tx), maxX = std::max(maxX, tx);
        minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    // Rounds outwards and stays within the raster: 2.3 to 5.1 becomes 2 up to but not including 6.
    // For a rotated sprite this box also holds texels outside the target; the clipper cuts those
    // later.
    runs.x0 = static_cast<int>(std::clamp(std::floor(minX), 0.0f, w));
    runs.x1 = static_cast<int>(std::clamp(std::ceil(maxX), 0.0f, w));
    runs.y0 = static_cast<int>(std::clamp(std::floor(minY), 0.0f, h));
    runs.y1 = static_cast<int>(std::clamp(std::ceil(maxY), 0.0f, h));
    // Counts texels, the worst case in which no two neighbours are equal. A visible block of 512
    // by 512 is exactly the limit and still passes.
    if (!runs.empty() && static_cast<long>(runs.x1 - runs.x0) * (runs.y1 - runs.y0) > MOST_TEXEL_RUNS)
        return std::nullopt;
    return runs;
}

}  // namespace

// Uses the same plan as RenderSpriteClipped, so the answer holds only while the viewport, clip
// rectangle and scale stay as they are and the size matches the surface passed later. A plan
// without visible texels also answers true.
bool SpriteDrawnAsRuns(SDL_Renderer* renderer, int rasterW, int rasterH, std::span<const SDL_Vertex, 4> vertices) {
    const GeometryClipRect clip = RenderTargetRect(renderer);
    if (clip.right <= clip.left || clip.bottom <= clip.top) return false;
    return PlanRuns(renderer, rasterW, rasterH, vertices, clip).has_value();
}

int RenderSpriteClipped(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Surface* pixels,
                        std::span<const SDL_Vertex, 4> vertices) {
    static constexpr int INDICES[6] = {0, 1, 2, 0, 2, 3};
    const GeometryClipRect clip = RenderTargetRect(renderer);
    if (clip.right <= clip.left || clip.bottom <= clip.top) return 1;
    // The software renderer draws a quad as two triangles whose shared
    // diagonal it leaves as a faint seam; an upright sprite is one
    // rectangle to it, copied whole and cut by the renderer itself.
    if (texture && IsSoftwareRenderer(renderer)) {
        if (std::optional<SDL_FRect> rect = UprightRect(vertices)) {
            const SDL_Color tint = vertices[0].color;
            SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(texture, tint.a);
            int result = SDL_RenderCopyF(renderer, texture, nullptr, &*rect);
            // Modulation is state of the texture, so it is set back to neutral; otherwise later
            // copies of the texture would be tinted too. Values set before this call are not
            // restored.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            return result;
        }
    }
    std::optional<TexelRuns> plan;
    if (pixels) plan = PlanRuns(renderer, pixels->w, pixels->h, vertices, clip);
    if (!plan) return texture ? RenderGeometryClipped(renderer, texture, vertices, INDICES) : 1;
    if (plan->empty()) return 1;
    const SDL_FPoint origin = plan->origin, across = plan->across, down = plan->down;
    const int x0 = plan->x0, x1 = plan->x1, y0 = plan->y0, y1 = plan->y1;
    // Turns texel grid corners into screen points. Neighbouring runs in a row compute their common
    // corners from the same numbers, so no gap opens between them.
    auto at = [&](float tx, float ty) {
        return SDL_FPoint{origin.x + across.x * tx + down.x * ty, origin.y + across.y * tx + down.y * ty};
    };
    const SDL_Color tint = vertices[0].color;

    // Flat-coloured runs of equal texels, row by row.
    SDL_Surface* rgba =
        pixels->format->BytesPerPixel == 4 ? pixels : SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return -1;
    static std::vector<SDL_Vertex> runs;
    static std::vector<int> runIndices;
    runs.clear();
    runIndices.clear();
    const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    for (int y = y0; y < y1; ++y) {
        // Rows are pitch bytes apart, which can be more than four bytes per texel, so the step is
        // made in bytes before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * rgba->pitch);
        for (int x = x0; x < x1;) {
            // Raw values are compared, so only one texel per run is decoded: A A B B B starting at
            // 0 gives the runs 0 to 2 and 2 to 5.
            const Uint32 value = row[x];
            int end = x + 1;
            while (end < x1 && row[end] == value) ++end;
            SDL_Color c;
            SDL_GetRGBA(value, rgba->format, &c.r, &c.g, &c.b, &c.a);
            c = {Modulate(c.r, tint.r), Modulate(c.g, tint.g), Modulate(c.b, tint.b), Modulate(c.a, tint.a)};
            if (c.a > 0) {
                const int first = static_cast<int>(runs.size());
                const float fx = static_cast<float>(x), fe = static_cast<float>(end), fy = static_cast<float>(y);
                // The same corner order as the sprite's quad, so INDICES fits here as well.
                for (SDL_FPoint corner : {at(fx, fy + 1), at(fx, fy), at(fe, fy), at(fe, fy + 1)})
                    runs.push_back(SDL_Vertex{corner, c, {0, 0}});
                for (int i : INDICES) runIndices.push_back(first + i);
            }
            x = end;
        }
    }
    if (locked) SDL_UnlockSurface(rgba);
    // Only a converted copy belongs to this function; `pixels` stays with the caller.
    if (rgba != pixels) SDL_FreeSurface(rgba);
    if (runIndices.empty()) return 1;
    // Runs carry no texture, so SubmitGeometry does not halve them, and their parts outside the
    // target are clipped here.
    return RenderGeometryClipped(renderer, nullptr, runs, runIndices);
}

}  // namespace engine
