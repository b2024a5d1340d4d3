#include "engine/io/RecordJson.h"

namespace engine {

namespace {

// Builds the value like from_cbor, but refuses nesting deeper than any record
// has: the CBOR reader recurses per level, so a crafted file could exhaust the stack.
class DepthLimitedBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    static constexpr int kMaxDepth = 256;

    explicit DepthLimitedBuilder(nlohmann::json& out) : dom_(out, false) {}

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
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        failed_ = true;
        return false;
    }

    bool Failed() const { return failed_ || dom_.is_errored(); }

private:
    bool Enter() {
        if (++depth_ > kMaxDepth) {
            failed_ = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<nlohmann::json> dom_;
    int depth_ = 0;
    bool failed_ = false;
};

}  // namespace

Bytes RecordJson::ToPayload(const nlohmann::json& value) {
    return nlohmann::json::to_cbor(value);
}

RecordJson::ReadResult RecordJson::FromPayload(RecordFile::ReadResult file) {
    ReadResult r;
    r.status = file.status;
    r.formatVersion = file.formatVersion;
    r.message = std::move(file.message);
    if (file.status != RecordFile::Status::Ok) {
        return r;
    }
    // A payload that passed its checksum can still be bad CBOR (a bug, a crafted
    // file). The reader throws on some errors even when told not to.
    nlohmann::json value;
    bool ok = false;
    std::string why = "payload is not valid CBOR";
    try {
        DepthLimitedBuilder builder(value);
        ok = nlohmann::json::sax_parse(file.payload, &builder, nlohmann::json::input_format_t::cbor,
                                       true) &&
             !builder.Failed();
    } catch (const nlohmann::json::exception& e) {
        why += std::string(": ") + e.what();
    }
    if (!ok) {
        r.status = RecordFile::Status::Corrupt;
        r.message = std::move(why);
        return r;
    }
    r.value = std::move(value);
    return r;
}

IoResult RecordJson::Write(const std::filesystem::path& path, const RecordFile::Magic& magic,
                           std::uint32_t formatVersion, const nlohmann::json& value) {
    return RecordFile::Write(path, magic, formatVersion, ToPayload(value));
}

RecordJson::ReadResult RecordJson::Read(const std::filesystem::path& path,
                                        const RecordFile::Magic& magic) {
    return FromPayload(RecordFile::Read(path, magic));
}

RecordJson::ReadResult RecordJson::Decode(const RecordFile::Magic& magic, ByteView file) {
    return FromPayload(RecordFile::Decode(magic, file));
}

}  // namespace engine
