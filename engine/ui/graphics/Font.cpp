/*
 * Opens fonts through SDL_ttf, measures text with them and breaks it into lines. Load shares one
 * Font per path, and each Font opens its sizes on demand through AtSize, which LineSkip and Width
 * use in turn. Wrap relies on Width alone to decide what fits. Failures are remembered and logged
 * sparingly, and callers get null or a fallback measure instead of an exception.
 */
#include "engine/ui/graphics/Font.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// TTF_Init returns 0 on success. A failed start is logged once but tried again on the next call.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    static bool logged = false;
    if (!logged) Log::Error(std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
    logged = true;
    return false;
}

std::map<std::string, std::weak_ptr<Font>>& LoadedFonts() {
    static std::map<std::string, std::weak_ptr<Font>> fonts;
    return fonts;
}

/// Bytes of the UTF-8 sequence that starts with this byte (1 for stray bytes).
std::size_t SequenceLength(unsigned char lead) {
    // The leading bits give the length: 0xD0 shifted right by 5 is 6, so 2 bytes; 0xE2 shifted by
    // 4 is 0xE, so 3; 0xF0 shifted by 3 is 0x1E, so 4. A continuation byte such as 0x80 matches
    // none and counts as 1, so a scan still advances.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

Font::~Font() {
    // SDL_ttf may already be shut down at exit; then the fonts are gone with it.
    if (TTF_WasInit())
        for (auto& [size, font] : _sizes)
            if (font) TTF_CloseFont(font);
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto& fonts = LoadedFonts();
    if (auto it = fonts.find(path); it != fonts.end())
        if (auto f = it->second.lock()) return f;
    static std::set<std::string> failed;
    // A path gets in here only when opening the file failed, not when SDL_ttf could not start, so
    // a later successful start can still load it.
    if (failed.count(path)) return nullptr;
    if (!EnsureTtf()) return nullptr;
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (!probe) {
        failed.insert(path);
        Log::Error("Font: cannot open \"" + path + "\": " + TTF_GetError());
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(path));
    // The probe that proved the file readable is kept as size 16, so that size is not opened twice
    // and the destructor closes it.
    font->_sizes[16] = probe;
    // Fonts live for the run: keep one reference so they are not reopened.
    static std::vector<std::shared_ptr<Font>> keep;
    keep.push_back(font);
    fonts[path] = font;
    return font;
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
    return Load(style == FontStyle::Bold ? DEFAULT_BOLD : DEFAULT_REGULAR);
}

int Font::ClampSize(int size) { return std::clamp(size, MIN_SIZE, MAX_SIZE); }

TTF_Font* Font::AtSize(int size) {
    size = ClampSize(size);
    if (auto it = _sizes.find(size); it != _sizes.end()) return it->second;
    if (!EnsureTtf()) return nullptr;
    TTF_Font* f = TTF_OpenFont(_path.c_str(), size);
    if (!f && !_failed) {
        _failed = true;
        Log::Error("Font: cannot open \"" + _path + "\" at size " + std::to_string(size) + ": " + TTF_GetError());
    }
    // A null result is stored as well, so a size that failed is not reopened on each call; users
    // of _sizes must therefore expect null entries.
    _sizes[size] = f;
    return f;
}

int Font::LineSkip(int size) {
    TTF_Font* f = AtSize(size);
    return f ? TTF_FontLineSkip(f) : ClampSize(size);
}

int Font::Width(std::string_view text, int size) {
    if (text.empty()) return 0;
    TTF_Font* f = AtSize(size);
    if (!f) return 0;
    // SDL_ttf needs a null-terminated string, which a string_view does not promise.
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The result has at least one line, even for empty text, and "a\n" gives "a" and an empty line.
// When no font can be opened Width returns 0, so everything fits and only '\n' breaks lines.
std::vector<std::string> Font::Wrap(std::string_view text, int size, float maxWidth) {
    std::vector<std::string> lines;
    bool wrap = std::isfinite(maxWidth) && maxWidth > 0;
    auto fits = [&](std::string_view s) { return static_cast<float>(Width(s, size)) <= maxWidth; };

    // Splits a word that is too wide on its own between characters; the
    // last piece is returned to continue the line.
    auto breakWord = [&](std::string_view word) -> std::string {
        std::string piece;
        std::size_t i = 0;
        while (i < word.size()) {
            // The minimum keeps a sequence cut off at the end of the word from reaching past it.
            std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
            std::string next = piece + std::string(word.substr(i, n));
            // An empty piece accepts its first character even if that is too wide, which
            // guarantees progress. With letters 10 wide and maxWidth 35, "abcdefgh" adds the lines
            // "abc" and "def" and returns "gh".
            if (!piece.empty() && !fits(next)) {
                lines.push_back(piece);
                piece = std::string(word.substr(i, n));
            } else {
                piece = std::move(next);
            }
            i += n;
        }
        return piece;
    };

    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (!wrap) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            bool lineStarted = false;
            std::size_t p = 0;
            // p may equal the size: an empty paragraph or a trailing space then yields one last
            // empty word, so blank lines and spaces that fit are kept.
            while (p <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', p);
                std::string_view word =
                    paragraph.substr(p, space == std::string_view::npos ? std::string_view::npos : space - p);
                // A flag rather than line.empty(), because a leading space makes the first word
                // empty and must still be followed by a space when the next word is joined.
                if (!lineStarted) {
                    line = fits(word) ? std::string(word) : breakWord(word);
                    lineStarted = true;
                } else {
                    std::string candidate = line + " " + std::string(word);
                    if (fits(candidate)) {
                        line = std::move(candidate);
                    } else {
                        lines.push_back(line);
                        line = fits(word) ? std::string(word) : breakWord(word);
                    }
                }
                if (space == std::string_view::npos) break;
                p = space + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace engine
