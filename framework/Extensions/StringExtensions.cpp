/*
 * Rewrites UTF-8 text with a capital first character and small letters after it. ToFirstUpperChar
 * walks the bytes: DecodeOne reads a code point, ToUpper or ToLower maps it through fixed ranges,
 * and AppendUtf8 encodes it again if it changed. Bytes that do not decode are copied one at a
 * time. One code point always maps to one code point, though its length in bytes may differ.
 */
#include "framework/Extensions/StringExtensions.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Tavelic::Extensions {

namespace {

// Simple (one-to-one) case mappings of the scripts the game's texts use.
// Letters without a one-to-one partner (ß, ŉ, ΐ, ...) keep their case.

char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // Latin-1 Supplement
    if (c == 0xB5) return 0x39C;                               // micro sign -> Greek capital mu
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ except ÷
    if (c == 0xFF) return 0x178;                               // ÿ -> Ÿ
    // Latin Extended-A
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return U'I';             // dotless i
        if (c == 0x17F) return U'S';             // long s
        // Without this test U+0149, being odd, would pass for a small letter below and turn into
        // U+0148, an unrelated letter.
        if (c == 0x138 || c == 0x149) return c;  // kra, n preceded by apostrophe
        // Capital and small letter sit side by side in this block, usually with the capital on the
        // even code: U+0101 gives U+0100. In these two ranges the capital is odd, so U+013A gives
        // U+0139.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x178) return c;
        const bool isLower = oddUpper ? (c % 2 == 0) : (c % 2 == 1);
        return isLower ? c - 1 : c;
    }
    // Greek
    if (c >= 0x370 && c <= 0x3FF) {
        if (c == 0x371 || c == 0x373 || c == 0x377) return c - 1;
        if (c >= 0x37B && c <= 0x37D) return c + 0x82;  // ͻͼͽ -> ϽϾϿ
        if (c == 0x3F3) return 0x37F;
        if (c == 0x3AC) return 0x386;
        if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
        if (c == 0x3CC) return 0x38C;
        if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
        // Has to be singled out: subtracting 0x20 as in the range below would give U+03A2, which
        // is unassigned.
        if (c == 0x3C2) return 0x3A3;  // final sigma
        if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 0x20;
        if (c == 0x3D7) return 0x3CF;
        // Symbol variants map to the ordinary capital, so the way back differs: U+03D0 gives
        // U+0392, which ToLower turns into U+03B2.
        if (c == 0x3D0) return 0x392;
        if (c == 0x3D1) return 0x398;
        if (c == 0x3D5) return 0x3A6;
        if (c == 0x3D6) return 0x3A0;
        if (c >= 0x3D8 && c <= 0x3EF) return (c % 2 == 1) ? c - 1 : c;
        if (c == 0x3F0) return 0x39A;
        if (c == 0x3F1) return 0x3A1;
        if (c == 0x3F2) return 0x3F9;
        if (c == 0x3F5) return 0x395;
        if (c == 0x3F8 || c == 0x3FB) return c - 1;
        return c;
    }
    // Cyrillic
    if (c >= 0x400 && c <= 0x4FF) {
        if (c >= 0x430 && c <= 0x44F) return c - 0x20;
        if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ, ё among them
        if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF))
            return (c % 2 == 1) ? c - 1 : c;
        if (c == 0x4CF) return 0x4C0;
        // The capital is the odd code here, so U+04C2 gives U+04C1. The pair U+04C0 and U+04CF
        // encloses this range and needs its own test.
        if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 0) ? c - 1 : c;
        return c;
    }
    return c;
}

// Mirrors ToUpper range by range with the offsets and parity tests reversed. Keep the two in step
// when adding a range.
char32_t ToLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c < 0x80) return c;
    // Latin-1 Supplement
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À..Þ except ×
    // Latin Extended-A
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return U'i';  // capital I with dot
        if (c == 0x178) return 0xFF;  // Ÿ -> ÿ
        // U+0138 is even and would otherwise be taken for a capital and become U+0139.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isUpper = oddUpper ? (c % 2 == 1) : (c % 2 == 0);
        return isUpper ? c + 1 : c;
    }
    // Greek
    if (c >= 0x370 && c <= 0x3FF) {
        if (c == 0x370 || c == 0x372 || c == 0x376) return c + 1;
        if (c >= 0x3FD && c <= 0x3FF) return c - 0x82;
        if (c == 0x37F) return 0x3F3;
        if (c == 0x386) return 0x3AC;
        if (c >= 0x388 && c <= 0x38A) return c + 0x25;
        if (c == 0x38C) return 0x3CC;
        if (c == 0x38E || c == 0x38F) return c + 0x3F;
        if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 0x20;
        if (c == 0x3CF) return 0x3D7;
        if (c >= 0x3D8 && c <= 0x3EF) return (c % 2 == 0) ? c + 1 : c;
        if (c == 0x3F4) return 0x3B8;
        if (c == 0x3F9) return 0x3F2;
        if (c == 0x3F7 || c == 0x3FA) return c + 1;
        return c;
    }
    // Cyrillic
    if (c >= 0x400 && c <= 0x4FF) {
        if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ, Ё among them
        if (c >= 0x410 && c <= 0x42F) return c + 0x20;
        if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF))
            return (c % 2 == 0) ? c + 1 : c;
        if (c == 0x4C0) return 0x4CF;
        if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 1) ? c + 1 : c;
        return c;
    }
    return c;
}

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// One well-formed UTF-8 sequence at the start of text, or nothing: overlong
// forms, surrogates, values past U+10FFFF and cut-off sequences do not count.
std::optional<Decoded> DecodeOne(std::string_view text) {
    // Plain char may be signed; without the cast a byte such as 0xC3 could turn negative and pass
    // the ASCII test.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Reads byte 0 unchecked, so text must not be empty; the loop condition in ToFirstUpperChar
    // ensures that.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return Decoded{lead, 1};

    std::size_t length = 0;
    char32_t cp = 0;
    // Smallest code point that needs this many bytes. C0 80 decodes to 0, which is below 0x80 and
    // so refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which reads up to byte length - 1.
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03, shifts to 0xC0 and gains
        // 0x29, giving U+00E9.
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Decoded{cp, length};
}

// The inverse of DecodeOne, without its checks. U+0416 takes the two-byte branch and gives D0 96.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string StringExtensions::ToFirstUpperChar(std::string_view value) {
    std::string result;
    // An estimate only, since mapping can change the length: U+0130 takes two bytes, its small
    // letter 'i' one.
    result.reserve(value.size());
    bool first = true;
    std::size_t i = 0;
    while (i < value.size()) {
        const auto decoded = DecodeOne(value.substr(i));
        if (!decoded) {
            // A stray byte still counts as the first character.
            result += value[i];
            // Moves on by a single byte so that a valid character right after a broken sequence is
            // still found: in E2 82 41 the first two bytes are copied and 41 is decoded as 'A'.
            ++i;
        } else {
            const char32_t mapped = first ? ToUpper(decoded->codePoint) : ToLower(decoded->codePoint);
            if (mapped == decoded->codePoint)
                result.append(value.substr(i, decoded->length));
            else
                AppendUtf8(result, mapped);
            i += decoded->length;
        }
        // Cleared after any first character, letter or not, so "1ABC" gives "1abc".
        first = false;
    }
    return result;
}

}  // namespace Tavelic::Extensions
