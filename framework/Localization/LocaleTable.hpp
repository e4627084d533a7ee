#pragma once
// The reader of locale tables: one JSON object per language mapping each key
// to its text ({"common_play_level_button": "Play {0}", ...}).

#include <string>
#include <string_view>

#include "framework/Localization/ILocalizationProvider.hpp"

namespace Tavelic::Localization {

/// Reads a table. Anything else than an object of texts (a syntax error, a
/// number too large, a key given twice, a value that is not a string) is an
/// engine::AssetError naming the file and the JSON pointer of the bad value.
Locales ReadLocaleTable(std::string_view text, const std::string& file);

/// The file of a packaged table path as messages name it ("Locales/en" ->
/// "Locales/en.json"); the path itself when no file is found.
std::string LocaleTableFile(const std::string& path);

}  // namespace Tavelic::Localization
