/*
 * Parses JSON text, prints it compactly, and builds the pointers and messages that AssetErrors
 * carry. ParseJson runs the library's parser with a callback that mirrors the open containers on a
 * stack, which lets it refuse repeated member names and excessive depth while the text is still
 * being read. Code that walks the finished document describes its position with JsonPath instead,
 * and that chain becomes text only when ToString is called.
 */
#include "engine/assets/Json.hpp"

#include <set>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Empty parts vanish together with their separator: no file, pointer "/a" and detail "bad" give
// "/a: bad".
std::string ComposeMessage(const std::string& file, const std::string& pointer, const std::string& detail) {
    std::string out;
    if (!file.empty()) out += file + ": ";
    if (!pointer.empty()) out += pointer + ": ";
    out += detail;
    return out;
}

// Both characters have a meaning in JSON pointers: '/' separates steps and '~' starts an escape.
// Without this a key "x/y" would read as two steps; it is written "x~1y".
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

}  // namespace

// ComposeMessage has to read the strings before they are moved from, which holds because a base
// class is initialized ahead of the members.
AssetError::AssetError(std::string file, std::string pointer, std::string detail)
    : std::runtime_error(ComposeMessage(file, pointer, detail)),
      _file(std::move(file)),
      _pointer(std::move(pointer)),
      _detail(std::move(detail)) {}

std::string JsonPath::ToString() const {
    std::vector<const JsonPath*> steps;
    const JsonPath* root = this;
    // The loop ends at the step marked Root, and only that one's prefix is used. The steps were
    // gathered innermost first, hence the reverse iteration below.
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

// The library's three number kinds share one name, since the difference means nothing to someone
// reading the message. Binary and discarded values fall to the default.
std::string_view JsonTypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

Json ParseJson(std::string_view text, const std::string& file) {
    // The parser keeps the last of two equal member names without a word;
    // a callback watches for them so that a pasted duplicate is an error.
    struct Frame {
        explicit Frame(bool isObject) : object(isObject) {}
        bool object;
        std::size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };
    // One entry for each container that is open, outermost first; empty before the document starts
    // and after its outermost container closes.
    std::vector<Frame> frames;
    auto pointerOf = [&](std::string_view last) {
        std::string out;
        // Writing i + 1 < size() rather than i < size() - 1 avoids unsigned wraparound on an empty
        // stack.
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
        // Objects are located by key, so only arrays count. The stack is empty when the document's
        // outermost value ends.
        if (!frames.empty() && !frames.back().object) ++frames.back().index;
    };
    Json::parser_callback_t watch = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // Copying and printing values recurse: keep documents shallow enough.
                if (frames.size() >= MAX_JSON_DEPTH)
                    throw AssetError(file, "", "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
                // The depth test runs before this push, so exactly MAX_JSON_DEPTH nested
                // containers are accepted and the next one throws.
                frames.emplace_back(event == Json::parse_event_t::object_start);
                break;
            case Json::parse_event_t::key: {
                Frame& f = frames.back();
                f.key = parsed.get<std::string>();
                // The set belongs to a single object, so the same name may appear again in a
                // nested or neighbouring object.
                if (!f.keys.insert(f.key).second)
                    throw AssetError(file, pointerOf(f.key), "the member \"" + f.key + "\" is given twice");
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                // Popping comes before counting: the finished container is itself an element of
                // the one around it.
                frames.pop_back();
                elementDone();
                break;
            case Json::parse_event_t::value:
                elementDone();
                break;
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), watch);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        throw AssetError(file, "", "invalid JSON: " + what);
    }
}

std::string DumpJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace engine
