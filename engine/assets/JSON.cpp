/*
 * Parses asset text into a JSON document, prints documents back, and reports bad input as
 * AssetErrors that say where the problem is. Positions come from two sources: during parsing, a
 * stack of open containers kept by a callback; afterwards, the JSONPath chain built by whoever
 * walks the document. Both escape member names the same way, so the pointers read alike.
 * Exceptions of the JSON library are translated at the end of ParseJSON, where the stack still
 * shows how far parsing got.
 */
#include "engine/assets/JSON.hpp"

#include <set>
#include <utility>
#include <vector>

namespace engine {

namespace {

std::string ComposeMessage(const std::string& file, const std::string& pointer, const std::string& detail) {
    std::string out;
    if (!file.empty()) out += file + ": ";
    if (!pointer.empty()) out += pointer + ": ";
    out += detail;
    return out;
}

// Works one character at a time, so a '~' it has just written is not escaped again: "a/b~c"
// becomes "a~1b~0c".
void AppendEscaped(std::string& out, std::string_view key) {
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

/// The library's message without its "[json.exception.parse_error.101] " tag.
std::string WithoutTag(std::string what) {
    // The tag is cut only when the text starts with it; the 2 skips the bracket and the space.
    // Other messages pass through unchanged.
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        what = what.substr(close + 2);
    return what;
}

}  // namespace

// The base class is initialized before the members, so the message is composed while the three
// strings are still intact; only then are they moved.
AssetError::AssetError(std::string file, std::string pointer, std::string detail)
    : std::runtime_error(ComposeMessage(file, pointer, detail)),
      _file(std::move(file)),
      _pointer(std::move(pointer)),
      _detail(std::move(detail)) {}

std::string JSONPath::ToString() const {
    std::vector<const JSONPath*> steps;
    const JSONPath* root = this;
    // Steps know only their parent, so they are collected from the last to the root and printed in
    // reverse. A root with prefix "/objects/3", then key "a/b", then index 2 gives
    // "/objects/3/a~1b/2".
    for (; root->_step != Step::Root; root = root->_parent) steps.push_back(root);
    std::string out(root->_prefix);
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        out += '/';
        if ((*it)->_step == Step::Key)
            AppendEscaped(out, (*it)->_key);
        else
            out += std::to_string((*it)->_index);
    }
    return out;
}

std::string_view JSONTypeName(const JSON& value) {
    switch (value.type()) {
        case JSON::value_t::null:
            return "null";
        case JSON::value_t::boolean:
            return "a boolean";
        case JSON::value_t::number_integer:
        case JSON::value_t::number_unsigned:
        case JSON::value_t::number_float:
            return "a number";
        case JSON::value_t::string:
            return "a string";
        case JSON::value_t::array:
            return "an array";
        case JSON::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

JSON ParseJSON(std::string_view text, const std::string& file) {
    // The parser keeps the last of two equal member names without a word;
    // a callback watches for them so that a pasted duplicate is an error.
    struct Frame {
        explicit Frame(bool isObject) : object(isObject) {}
        // For an array, index is the position of the element being read; for an object, key is the
        // latest member name and keys holds those seen so far.
        bool object;
        std::size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };
    std::vector<Frame> frames;
    // Leaves out the innermost frame, because the caller passes that step as last. A second "a" in
    // {"objects": [{"a": 1, "a": 2}]} gives "/objects/0/a".
    auto pointerOf = [&](std::string_view last) {
        std::string out;
        for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
            out += '/';
            if (frames[i].object)
                AppendEscaped(out, frames[i].key);
            else
                out += std::to_string(frames[i].index);
        }
        out += '/';
        AppendEscaped(out, last);
        return out;
    };
    auto elementDone = [&] {
        if (!frames.empty() && !frames.back().object) ++frames.back().index;
    };
    JSON::parser_callback_t watch = [&](int /*depth*/, JSON::parse_event_t event, JSON& parsed) {
        switch (event) {
            case JSON::parse_event_t::object_start:
            case JSON::parse_event_t::array_start:
                // Copying and printing values recurse: keep documents shallow enough.
                if (frames.size() >= MAX_JSON_DEPTH)
                    throw AssetError(file, "", "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
                frames.emplace_back(event == JSON::parse_event_t::object_start);
                break;
            case JSON::parse_event_t::key: {
                Frame& f = frames.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second)
                    throw AssetError(file, pointerOf(f.key), "the member \"" + f.key + "\" is given twice");
                break;
            }
            case JSON::parse_event_t::object_end:
            case JSON::parse_event_t::array_end:
                // The closed container must be popped first, so that the count goes up in its
                // parent: in [[1], 2] closing the inner array moves the outer index to 1.
                frames.pop_back();
                elementDone();
                break;
            case JSON::parse_event_t::value:
                elementDone();
                break;
        }
        // Returning false would make the parser drop the value.
        return true;
    };
    // The position of the value being read: where a number that does not fit lands.
    auto currentPointer = [&] {
        // Unlike pointerOf, this includes the innermost frame. An overflow is raised before its
        // value event, so in {"a": [1, 1e999]} the index is already 1 and the result is "/a/1".
        std::string out;
        for (const Frame& f : frames) {
            out += '/';
            if (f.object)
                AppendEscaped(out, f.key);
            else
                out += std::to_string(f.index);
        }
        return out;
    };
    try {
        return JSON::parse(text.begin(), text.end(), watch);
    } catch (const JSON::parse_error& e) {
        // The pointer stays empty because the library's text already gives line and column.
        throw AssetError(file, "", "invalid JSON: " + WithoutTag(e.what()));
    } catch (const JSON::out_of_range& e) {
        // "number overflow parsing '1e999'": no type of field holds it.
        std::string what = WithoutTag(e.what());
        std::size_t open = what.find('\'');
        std::size_t close = what.rfind('\'');
        // With fewer than two quotes close is not greater than open, and the general message below
        // is used.
        if (e.id == 406 && open != std::string::npos && close > open) {
            std::string number = what.substr(open + 1, close - open - 1);
            if (number.size() > 40) number = number.substr(0, 40) + "...";
            throw AssetError(file, currentPointer(), "the number " + number + " is out of range");
        }
        throw AssetError(file, currentPointer(), "invalid JSON: " + what);
    } catch (const JSON::exception& e) {
        throw AssetError(file, currentPointer(), "invalid JSON: " + WithoutTag(e.what()));
    }
}

std::string DumpJSON(const JSON& value) { return value.dump(-1, ' ', false, JSON::error_handler_t::replace); }

}  // namespace engine
