#pragma once

// Include only from .cpp files: it brings in nlohmann/json.
#include "engine/io/IoResult.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The one reader for JSON and CBOR that comes from a file or the network (saves,
// settings, restored saves). nlohmann's CBOR reader, its copy and its writer
// recurse once per level, so a crafted file of a hundred thousand nested arrays
// would exhaust the stack; this reader refuses anything nested deeper than a
// record can be, and Dump writes text with an explicit stack instead.
class JsonReader {
public:
    // Far deeper than any record; shallow enough for every recursive step after it.
    static constexpr int kMaxDepth = 256;

    // Never throws. False, with the reason in `error`, for bad input or nesting
    // deeper than `maxDepth`; `out` is then left as it was.
    template <typename Json>
    static bool ParseText(std::string_view text, Json& out, std::string* error = nullptr,
                          int maxDepth = kMaxDepth) {
        return Run<Json>(
            [&](Builder<Json>& b) {
                return Json::sax_parse(text.begin(), text.end(), &b,
                                       nlohmann::json::input_format_t::json, true);
            },
            out, error, maxDepth, "not valid JSON");
    }

    // A record file from the network or the content: a leading byte-order mark
    // dropped, the depth-limited read, and an object at the top.
    template <typename Json>
    static bool ParseObject(std::string_view text, Json& out, std::string* error = nullptr) {
        if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
            static_cast<unsigned char>(text[1]) == 0xBB &&
            static_cast<unsigned char>(text[2]) == 0xBF) {
            text.remove_prefix(3);
        }
        Json value;
        if (!ParseText(text, value, error)) {
            return false;
        }
        if (!value.is_object()) {
            if (error != nullptr) {
                *error = "the file is not an object";
            }
            return false;
        }
        out = std::move(value);
        return true;
    }

    template <typename Json>
    static bool ParseCbor(ByteView bytes, Json& out, std::string* error = nullptr,
                          int maxDepth = kMaxDepth) {
        return Run<Json>(
            [&](Builder<Json>& b) {
                return Json::sax_parse(bytes.begin(), bytes.end(), &b,
                                       nlohmann::json::input_format_t::cbor, true);
            },
            out, error, maxDepth, "not valid CBOR");
    }

    // The same text as value.dump(indent, ' ', false, replace): invalid UTF-8 is
    // replaced, never thrown on; indent < 0 writes one line.
    template <typename Json>
    static std::string Dump(const Json& value, int indent = -1);

private:
    template <typename Json>
    class Builder final : public nlohmann::json_sax<Json> {
    public:
        using Base = nlohmann::json_sax<Json>;
        using typename Base::binary_t;
        using typename Base::number_float_t;
        using typename Base::number_integer_t;
        using typename Base::number_unsigned_t;
        using typename Base::string_t;

        Builder(Json& out, int maxDepth) : dom_(out, false), maxDepth_(maxDepth) {}

        bool null() override { return dom_.null(); }
        bool boolean(bool v) override { return dom_.boolean(v); }
        bool number_integer(number_integer_t v) override { return dom_.number_integer(v); }
        bool number_unsigned(number_unsigned_t v) override { return dom_.number_unsigned(v); }
        bool number_float(number_float_t v, const string_t& s) override {
            return dom_.number_float(v, s);
        }
        bool string(string_t& v) override { return dom_.string(v); }
        bool binary(binary_t& v) override { return dom_.binary(v); }
        bool start_object(std::size_t n) override { return Enter() && dom_.start_object(n); }
        bool key(string_t& v) override { return dom_.key(v); }
        bool end_object() override {
            --depth_;
            return dom_.end_object();
        }
        bool start_array(std::size_t n) override { return Enter() && dom_.start_array(n); }
        bool end_array() override {
            --depth_;
            return dom_.end_array();
        }
        bool parse_error(std::size_t, const std::string& last,
                         const nlohmann::detail::exception& e) override {
            failed_ = true;
            why_ = e.what();
            (void)last;
            return false;
        }

        bool Failed() const { return failed_ || tooDeep_ || dom_.is_errored(); }
        bool TooDeep() const { return tooDeep_; }
        const std::string& Why() const { return why_; }

    private:
        bool Enter() {
            if (++depth_ > maxDepth_) {
                tooDeep_ = true;
                return false;
            }
            return true;
        }

        nlohmann::detail::json_sax_dom_parser<Json> dom_;
        int maxDepth_;
        int depth_ = 0;
        bool failed_ = false;
        bool tooDeep_ = false;
        std::string why_;
    };

    template <typename Json, typename Parse>
    static bool Run(Parse&& parse, Json& out, std::string* error, int maxDepth, const char* what) {
        Json value;
        bool ok = false;
        std::string why;
        bool tooDeep = false;
        try {
            Builder<Json> builder(value, maxDepth);
            ok = parse(builder) && !builder.Failed();
            tooDeep = builder.TooDeep();
            why = builder.Why();
        } catch (const nlohmann::json::exception& e) {
            why = e.what();
        }
        if (!ok) {
            if (error != nullptr) {
                *error = tooDeep
                             ? "nested deeper than " + std::to_string(maxDepth) + " levels"
                             : (why.empty() ? std::string(what) : std::string(what) + ": " + why);
            }
            return false;
        }
        out = std::move(value);
        return true;
    }

    template <typename Json>
    static void DumpLeaf(const Json& v, std::string& out, int indent, int depth);
};

template <typename Json>
void JsonReader::DumpLeaf(const Json& v, std::string& out, int indent, int depth) {
    if (!v.is_binary()) {
        // Scalars do not recurse: the library's own text for them.
        out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    const auto& bin = v.get_binary();
    std::string bytes;
    for (size_t i = 0; i < bin.size(); ++i) {
        if (i > 0) {
            bytes += indent >= 0 ? ", " : ",";
        }
        bytes += std::to_string(static_cast<unsigned>(bin[i]));
    }
    std::string subtype = bin.has_subtype() ? std::to_string(bin.subtype()) : "null";
    if (indent < 0) {
        out += "{\"bytes\":[" + bytes + "],\"subtype\":" + subtype + "}";
        return;
    }
    std::string inner(static_cast<size_t>((depth + 1) * indent), ' ');
    out += "{\n" + inner + "\"bytes\": [" + bytes + "],\n" + inner + "\"subtype\": " + subtype +
           "\n" + std::string(static_cast<size_t>(depth * indent), ' ') + "}";
}

template <typename Json>
std::string JsonReader::Dump(const Json& value, int indent) {
    struct Frame {
        const Json* node;
        typename Json::const_iterator next;
        bool first;
    };
    std::string out;
    const bool pretty = indent >= 0;
    auto pad = [&](size_t depth) {
        out.append(depth * static_cast<size_t>(pretty ? indent : 0), ' ');
    };
    auto keyText = [](const std::string& key) {
        return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    std::vector<Frame> stack;
    // Writes `v`: a leaf at once, a non-empty container by pushing a frame.
    auto open = [&](const Json& v) {
        if (v.is_object() || v.is_array()) {
            const char* empty = v.is_object() ? "{}" : "[]";
            if (v.empty()) {
                out += empty;
                return;
            }
            out += v.is_object() ? '{' : '[';
            stack.push_back({&v, v.cbegin(), true});
            return;
        }
        DumpLeaf(v, out, indent, static_cast<int>(stack.size()));
    };
    open(value);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const size_t depth = stack.size();
        if (top.next == top.node->cend()) {
            if (pretty) {
                out += '\n';
                pad(depth - 1);
            }
            out += top.node->is_object() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (!top.first) {
            out += ',';
        }
        top.first = false;
        if (pretty) {
            out += '\n';
            pad(depth);
        }
        auto it = top.next;
        ++top.next;
        if (top.node->is_object()) {
            out += keyText(it.key());
            out += pretty ? ": " : ":";
        }
        // `top` may move when open() pushes; nothing reads it after this.
        open(*it);
    }
    return out;
}

}  // namespace engine
