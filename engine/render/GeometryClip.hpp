#pragma once
// Triangle meshes made safe for SDL_RenderGeometry. SDL 2.26's software
// renderer (headless screenshots, windows without an accelerated renderer)
// reads outside its buffers for triangles that reach far beyond the target
// and for textured triangles that are large for their texture (32-bit
// products of a texel coordinate and the triangle's fixed-point area
// overflow). So every mesh is cut to the
// target first: a triangle that crosses the clip rectangle is clipped
// against its four edges (Sutherland-Hodgman) and the polygon left is fanned
// back into triangles, with positions, colours and texture coordinates
// interpolated along the cut edges; triangles wholly inside pass as they
// are. On software renderers every triangle is then given corners of its
// own (SDL guesses rectangles from shared corners, and guesses wrong for
// other shapes) and large textured triangles are halved until each fits.

#include <SDL.h>

#include <span>
#include <vector>

namespace engine {

/// Whether the renderer is SDL's software renderer.
bool IsSoftwareRenderer(SDL_Renderer* renderer);

/// An axis-aligned rectangle in SDL render coordinates (y down).
struct GeometryClipRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

/// Clips an indexed triangle list (indices in threes; empty indices means
/// the vertices taken in threes) to `clip`. The result replaces `outVertices`
/// and `outIndices`. Triangles with an index out of range or a coordinate
/// that is not finite are dropped. Returns false when nothing is left.
bool ClipTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices, const GeometryClipRect& clip,
                   std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices);

/// The rectangle a renderer draws into now, in its render coordinates: the
/// viewport (after the render scale), cut to the clip rectangle when one is
/// set, grown by `margin` pixels on every side.
GeometryClipRect RenderTargetRect(SDL_Renderer* renderer, float margin = 1.0f);

/// SDL_RenderGeometry, except that on software renderers each triangle gets
/// corners of its own and textured triangles too large for their texture's
/// coordinates are halved across their longest side until they fit. Indices
/// as for ClipTriangles. Returns 1 when no triangle was valid.
int SubmitGeometry(SDL_Renderer* renderer, SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                   std::span<const int> indices);

/// SubmitGeometry of the mesh clipped to the renderer's target rectangle.
/// Returns 0 when drawn, 1 when nothing of it was inside the target, and
/// SDL's negative result (with SDL's error) when SDL failed.
int RenderGeometryClipped(SDL_Renderer* renderer, SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                          std::span<const int> indices);

}  // namespace engine

namespace engine {

/// Draws a sprite: a quad showing a whole texture, its vertices' texture
/// coordinates at (0, 1), (0, 0), (1, 0), (1, 1) in that order, coloured by
/// the tint of vertex 0; `pixels` are the texture's pixels. A quad cut by the
/// target needs more than clipping on a software renderer: it rounds each
/// corner's texture coordinates to whole texels, which would shift a
/// magnified image by up to a texel. There a sprite magnified past two
/// pixels per texel is drawn as flat-coloured runs of its visible texels
/// (nearest sampling, as that renderer samples anyway). Otherwise, and on
/// other renderers, as RenderGeometryClipped; same results. `texture` may
/// be null when SpriteDrawnAsRuns says runs, `pixels` when it says not.
int RenderSpriteClipped(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Surface* pixels,
                        std::span<const SDL_Vertex, 4> vertices);
/// Whether RenderSpriteClipped draws a sprite whose pixels are this size as
/// texel runs (then it needs the pixels and no texture; otherwise the
/// texture and no pixels).
bool SpriteDrawnAsRuns(SDL_Renderer* renderer, int rasterW, int rasterH, std::span<const SDL_Vertex, 4> vertices);

}  // namespace engine
