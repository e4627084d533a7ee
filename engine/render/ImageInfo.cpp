/*
 * Finds an image's kind, size and optional sprite settings from the start of its file, without
 * decoding pixels. ReadImageInfo knows a PNG by its signature and reads the size from the header;
 * failing that, a name ending in .svg sends the beginning of the text to ParseSvgInfo, which cuts
 * out the root start tag and reads its attributes. The number helpers consume a view from the
 * front, so they must be called in the order the values are written. Failures return nullopt and
 * set error, while a file of another kind yields a default ImageInfo.
 */
#include "engine/render/ImageInfo.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace engine::detail {

namespace {

constexpr float SVG_DPI = 96.0f;  // what the rasteriser assumes

// substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

/// Reads a leading number; the rest is left in s.
std::optional<float> TakeNumber(std::string_view& s) {
    s = Trim(s);
    // from_chars takes a minus sign but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{}) return std::nullopt;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return v;
}

/// A length in pixels; nullopt for relative units (%, em) or junk.
std::optional<float> ParseLength(std::string_view text) {
    std::string_view s = text;
    auto v = TakeNumber(s);
    if (!v) return std::nullopt;
    std::string_view unit = Trim(s);
    if (unit.empty() || unit == "px") return *v;
    // An inch has 72 points, so 12pt becomes 12 * 96 / 72 = 16 pixels.
    if (unit == "pt") return *v * SVG_DPI / 72.0f;
    if (unit == "pc") return *v * SVG_DPI / 6.0f;
    if (unit == "mm") return *v * SVG_DPI / 25.4f;
    if (unit == "cm") return *v * SVG_DPI / 2.54f;
    if (unit == "in") return *v * SVG_DPI;
    return std::nullopt;
}

/// Skips one separator of a list: spaces and at most one comma.
void SkipSeparator(std::string_view& s) {
    s = Trim(s);
    if (!s.empty() && s.front() == ',') s.remove_prefix(1);
}

/// The value of an attribute in the text of a start tag, or nullopt.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // White space must stand before the name, so a search for width does not stop at
        // stroke-width.
        bool boundary = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        std::size_t p = pos + name.size();
        // Moves on before the checks, so each `continue` resumes the search behind this hit
        // instead of finding it again.
        pos = p;
        if (!boundary) continue;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        char quote = tag[p++];
        std::size_t end = tag.find(quote, p);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(p, end - p);
    }
    return std::nullopt;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

}  // namespace

std::optional<ImageInfo> ParseSvgInfo(std::string_view text, std::string& error) {
    // Find the root element: skip the declaration, comments and doctype.
    std::size_t pos = 0;
    std::string_view tag;
    while (true) {
        pos = text.find('<', pos);
        if (pos == std::string_view::npos) {
            error = "no <svg> element";
            return std::nullopt;
        }
        std::string_view rest = text.substr(pos);
        if (StartsWith(rest, "<!--")) {
            std::size_t end = text.find("-->", pos + 4);
            if (end == std::string_view::npos) break;
            // Jumps over the whole comment, so an <svg> written inside one is not taken for the
            // root.
            pos = end + 3;
            continue;
        }
        if (StartsWith(rest, "<?") || StartsWith(rest, "<!")) {
            // Steps past this bracket only; the search then stops at the next one, which also
            // walks through declarations nested in a doctype.
            ++pos;
            continue;
        }
        // The character after the name is checked too, so that a longer name beginning with svg is
        // not accepted.
        if (StartsWith(rest, "<svg") && rest.size() > 4 &&
            (std::isspace(static_cast<unsigned char>(rest[4])) || rest[4] == '>' || rest[4] == '/')) {
            std::size_t end = rest.find('>');
            if (end == std::string_view::npos) break;
            tag = rest.substr(0, end);
            break;
        }
        error = "the root element is not <svg>";
        return std::nullopt;
    }
    // An unclosed comment ends up here as well as an unclosed root tag; a tag that was found is
    // never empty, since it begins with <svg.
    if (tag.empty()) {
        error = "the <svg> element is not closed";
        return std::nullopt;
    }

    ImageInfo info;
    info.kind = ImageKind::Svg;
    std::optional<float> w, h;
    if (auto a = Attribute(tag, "width")) w = ParseLength(*a);
    if (auto a = Attribute(tag, "height")) h = ParseLength(*a);
    // Each missing side is filled in on its own: a width of 50px with the viewBox 0 0 200 100 and
    // no height gives 50 by 100.
    if (!w || !h) {
        if (auto vb = Attribute(tag, "viewBox")) {
            std::string_view s = *vb;
            float v[4];
            bool ok = true;
            for (float& item : v) {
                auto n = TakeNumber(s);
                if (!n) {
                    ok = false;
                    break;
                }
                item = *n;
                SkipSeparator(s);
            }
            if (ok) {
                if (!w) w = v[2];
                if (!h) h = v[3];
            }
        }
    }
    // The negated comparisons also refuse NaN, which from_chars can return.
    if (!w || !h || !(*w > 0) || !(*h > 0)) {
        error = "the <svg> element has no usable width and height (nor viewBox)";
        return std::nullopt;
    }
    info.width = *w;
    info.height = *h;

    if (auto a = Attribute(tag, "data-pixels-per-unit")) {
        std::string_view s = *a;
        auto v = TakeNumber(s);
        // Optional settings: a malformed value, or text after the number, leaves the default in
        // place and is not an error.
        if (v && *v > 0 && Trim(s).empty()) info.pixelsPerUnit = *v;
    }
    if (auto a = Attribute(tag, "data-pivot")) {
        std::string_view s = *a;
        auto x = TakeNumber(s);
        SkipSeparator(s);
        auto y = TakeNumber(s);
        if (x && y && Trim(s).empty()) info.pivot = Vector2{*x, *y};
    }
    return info;
}

std::optional<ImageInfo> ReadImageInfo(const std::string& filePath, std::string& error) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    std::streamsize got = in.gcount();
    static constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got >= 8 && std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), head)) {
        // After the 8 signature bytes come the chunk's length (4) and its type at offset 12, then
        // the width at 16 and the height at 20, hence the 24 bytes read.
        if (got < 24 || std::string_view(reinterpret_cast<char*>(head + 12), 4) != "IHDR") {
            error = "a truncated PNG header";
            return std::nullopt;
        }
        ImageInfo info;
        info.kind = ImageKind::Png;
        std::uint32_t w = BigEndian32(head + 16), h = BigEndian32(head + 20);
        // A float holds every whole number up to 2^24 exactly, so sizes within this limit survive
        // the casts below.
        if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) {
            error = "a PNG with an impossible size";
            return std::nullopt;
        }
        info.width = static_cast<float>(w);
        info.height = static_cast<float>(h);
        return info;
    }
    bool svgName = filePath.size() >= 4 && filePath.compare(filePath.size() - 4, 4, ".svg") == 0;
    if (!svgName) return ImageInfo{};
    // A file shorter than 24 bytes has left the stream in a failed state, in which the seek and
    // the second read would do nothing.
    in.clear();
    in.seekg(0);
    // The root tag sits near the top; a few kilobytes is plenty.
    std::string text(16 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ParseSvgInfo(text, error);
}

}  // namespace engine::detail
