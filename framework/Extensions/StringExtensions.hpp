#pragma once
// Text helpers over UTF-8.

#include <string>
#include <string_view>

namespace Tavelic::Extensions {

class StringExtensions {
public:
    StringExtensions() = delete;

    /// The first code point upper-cased, the rest lower-cased. Case is mapped
    /// for ASCII, Latin-1 and Latin Extended-A letters, Greek and Cyrillic, by
    /// fixed rules that do not depend on the process locale; other code points
    /// and bytes that are not valid UTF-8 pass through unchanged. "" gives "".
    static std::string ToFirstUpperChar(std::string_view value);
};

}  // namespace Tavelic::Extensions
