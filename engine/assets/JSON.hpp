#pragma once
// JSON plumbing shared by the asset loaders and the field codecs: the JSON
// type (members keep their written order, so errors name the first bad member
// of a file and written text follows declaration order), the error type, and
// JSON pointers built while walking a document.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

using JSON = nlohmann::ordered_json;

/// A malformed asset, or a value that does not fit its field. The message
/// reads "<file>: <JSON pointer>: <detail>", leaving out empty parts.
class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string pointer, std::string detail);

    /// The asset file, relative to the asset folder ("" for JSON text).
    const std::string& file() const { return _file; }
    /// JSON pointer of the bad value ("" for the whole document).
    const std::string& pointer() const { return _pointer; }
    const std::string& detail() const { return _detail; }

private:
    std::string _file;
    std::string _pointer;
    std::string _detail;
};

/// A position in a JSON document, built on the stack while walking it:
/// each step refers to its parent, so nothing is formatted unless an error
/// needs the text. A step must not outlive its parent.
class JSONPath {
public:
    /// The document root, or a position given as text ("/objects/3").
    explicit JSONPath(std::string_view prefix = {}) : _prefix(prefix) {}

    JSONPath Key(std::string_view key) const {
        JSONPath p;
        p._parent = this;
        p._key = key;
        p._step = Step::Key;
        return p;
    }
    JSONPath Index(std::size_t index) const {
        JSONPath p;
        p._parent = this;
        p._index = index;
        p._step = Step::Index;
        return p;
    }
    /// The JSON pointer ("" for the root; keys escaped as ~0 and ~1).
    std::string ToString() const;

private:
    enum class Step { Root, Key, Index };
    const JSONPath* _parent = nullptr;
    std::string_view _prefix;
    std::string_view _key;
    std::size_t _index = 0;
    Step _step = Step::Root;
};

/// "a string", "an array", ... for messages.
std::string_view JSONTypeName(const JSON& value);

inline constexpr std::size_t MAX_JSON_DEPTH = 256;

/// Parses a whole document. Syntax errors, duplicate member names and
/// nesting deeper than MAX_JSON_DEPTH are AssetErrors naming the file (with
/// line and column, or the member's pointer).
JSON ParseJSON(std::string_view text, const std::string& file);

/// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string DumpJSON(const JSON& value);

}  // namespace engine
