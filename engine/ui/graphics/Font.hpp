#pragma once
// TrueType fonts through SDL2_ttf, opened per pixel size on first use and
// kept for the run. Texts are UTF-8. The default font is DejaVu Sans (with
// Cyrillic and accented Latin), from the system's font folder.
//
// Line breaking (Wrap) is done here rather than by SDL_ttf, so that layout
// code knows the lines without rendering: paragraphs split at '\n', lines
// break between words, and a word wider than the line is split between
// characters (never inside a UTF-8 sequence; at least one per line).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1 };

class Font {
public:
    static constexpr const char* DEFAULT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DEFAULT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// Sizes are clamped to this range (pixels).
    static constexpr int MIN_SIZE = 1;
    static constexpr int MAX_SIZE = 512;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The shared font of a file; nullptr when it cannot be opened (logged
    /// once per file).
    static std::shared_ptr<Font> Load(const std::string& path);
    /// DejaVu Sans or DejaVu Sans Bold.
    static std::shared_ptr<Font> Default(FontStyle style = FontStyle::Normal);

    const std::string& path() const { return _path; }
    /// The font at a pixel size, or nullptr.
    TTF_Font* AtSize(int size);

    /// Distance between baselines of two lines, in pixels.
    int LineSkip(int size);
    /// Width of one line of text, in pixels.
    int Width(std::string_view text, int size);
    /// The lines of a text broken to fit maxWidth pixels; maxWidth <= 0 (or
    /// not finite) breaks only at '\n'.
    std::vector<std::string> Wrap(std::string_view text, int size, float maxWidth);

private:
    explicit Font(std::string path) : _path(std::move(path)) {}
    static int ClampSize(int size);

    std::string _path;
    std::map<int, TTF_Font*> _sizes;
    bool _failed = false;
};

}  // namespace engine
