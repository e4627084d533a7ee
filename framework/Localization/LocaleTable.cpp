/*
 * Turns the text of a locale table into a key-to-text map, and works out the file name that errors
 * about the table carry. The two functions share no state; callers pass the result of the second
 * as the file argument of the first.
 */
#include "framework/Localization/LocaleTable.hpp"

#include <array>
#include <optional>

#include "engine/assets/Assets.hpp"
#include "engine/assets/JSON.hpp"

namespace Tavelic::Localization {

Locales ReadLocaleTable(std::string_view text, const std::string& file) {
    const engine::JSON doc = engine::ParseJSON(text, file);
    if (!doc.is_object())
        throw engine::AssetError(file, "",
                                 "expected an object of texts, found " + std::string(engine::JSONTypeName(doc)));
    Locales locales;
    const engine::JSONPath root;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // One value of another type rejects the whole table; the texts gathered so far go with the
        // exception.
        if (!it.value().is_string())
            throw engine::AssetError(file, root.Key(it.key()).ToString(),
                                     "expected a text, found " + std::string(engine::JSONTypeName(it.value())));
        locales.emplace(it.key(), it.value().get<std::string>());
    }
    return locales;
}

std::string LocaleTableFile(const std::string& path) {
    static constexpr std::array<std::string_view, 2> TEXT_EXTENSIONS = {".json", ".txt"};
    try {
        std::optional<std::string> found = engine::Assets::ResolvePath(path, TEXT_EXTENSIONS);
        if (found && found->size() >= path.size()) {
            // The last occurrence counts, since a parent folder may repeat the path. "Locales/en"
            // found as "/data/Locales/en.json" gives at = 6, and the rest from 16 on is ".json".
            std::size_t at = found->rfind(path);
            if (at != std::string::npos) return path + found->substr(at + path.size());
        }
    } catch (const engine::AssetError&) {
        // A path that could leave the asset folder names itself.
    }
    return path;
}

}  // namespace Tavelic::Localization
