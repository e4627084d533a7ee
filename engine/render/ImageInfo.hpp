#pragma once
// What a sprite needs to know about an image file without decoding its
// pixels: the natural size and, for SVG, the sprite settings written on the
// root element. Headless runs lay sprites out from this alone.
//
// SVG root attributes read here:
//   width, height            natural size (px, pt, pc, mm, cm, in at 96 dpi);
//                            viewBox is used when they are missing or relative
//   data-pixels-per-unit     image pixels per world unit (default 100)
//   data-pivot               "x y", normalised, (0 0) the bottom-left corner

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine::detail {

enum class ImageKind { Svg, Png, Other };

struct ImageInfo {
    ImageKind kind = ImageKind::Other;
    float width = 0;
    float height = 0;
    std::optional<float> pixelsPerUnit;
    std::optional<Vector2> pivot;
};

/// Parses the head of a file. nullopt with a reason for a file that is not
/// a readable SVG or PNG; ImageKind::Other (size 0) for other formats, whose
/// size only the decoder knows.
std::optional<ImageInfo> ReadImageInfo(const std::string& filePath, std::string& error);

/// The same for SVG text already in memory.
std::optional<ImageInfo> ParseSvgInfo(std::string_view text, std::string& error);

}  // namespace engine::detail
