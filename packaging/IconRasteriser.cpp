// Rasterises the application icon: icon_rasteriser ICON.svg OUT_DIR SIZE...
// writes OUT_DIR/<SIZE>x<SIZE>/haulstead.png for each size.

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// Takes the sizes in argument order, each from parsing to saved PNG, so a bad size late in the
// list ends the run with the earlier icons already written. Exit code 2 means bad arguments, 1 a
// picture that could not be read or written.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_rasteriser ICON.svg OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        std::string_view text = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        // The whole text must be the number: "48px" parses as 48 but leaves end short of the
        // text's end, so it is refused.
        if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::fprintf(stderr, "icon_rasteriser: bad size \"%s\"\n", argv[i]);
            return 2;
        }
        SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
        SDL_Surface* picture = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
        if (in) SDL_RWclose(in);
        if (!picture) {
            std::fprintf(stderr, "icon_rasteriser: cannot read %s: %s\n", argv[1], SDL_GetError());
            return 1;
        }
        std::filesystem::path folder = std::filesystem::path(argv[2]) / (std::string(text) + "x" + std::string(text));
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        std::string out = (folder / "haulstead.png").string();
        // A folder error counts as a failed save, and the surface is freed before either outcome.
        int saved = made ? -1 : IMG_SavePNG(picture, out.c_str());
        SDL_FreeSurface(picture);
        if (saved != 0) {
            std::fprintf(stderr, "icon_rasteriser: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
