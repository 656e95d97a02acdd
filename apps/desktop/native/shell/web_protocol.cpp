#include "shell/web_protocol.hpp"

#include <array>
#include <utility>
#include <vector>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::desktop::shell {

namespace json = core::json;

namespace {

// A JSON value kept as the text it was written in, so the handler reads its arguments itself (a
// record reader that refuses a repeated key needs the text, not a tree).
struct RawJson {
    std::string text;
    bool operator==(const RawJson&) const = default;
};

// Skips one value, checking its syntax, with a stack of its own instead of the call stack, so any
// depth a frame can hold is skipped without running out of stack. The depth the arguments may have is
// the command's to check when it reads them, and its refusal goes back on that call.
json::JsonResult<void> skip_value_flat(json::TextReader& reader) {
    std::string scratch;
    std::vector<bool> in_object;  // the open containers, innermost last
    while (true) {
        // At the start of a value.
        const json::Peek next = reader.peek();
        if (next == json::Peek::Array) {
            OSTREL_TRY_VOID(reader.begin_array());
            in_object.push_back(false);
        } else if (next == json::Peek::Object) {
            OSTREL_TRY_VOID(reader.begin_object());
            in_object.push_back(true);
        } else {
            OSTREL_TRY_VOID(reader.read_unexpected(scratch));
        }
        // To the start of the next value, closing the containers that end on the way.
        while (true) {
            if (in_object.empty()) return {};
            if (in_object.back()) {
                OSTREL_TRY(key, reader.next_key(scratch));
                if (key) {
                    OSTREL_TRY_VOID(reader.read_colon());
                    break;
                }
                OSTREL_TRY_VOID(reader.end_object());
            } else {
                OSTREL_TRY(more, reader.next_element());
                if (more) break;
                OSTREL_TRY_VOID(reader.end_array());
            }
            in_object.pop_back();
        }
    }
}

struct RawJsonCodec {
    using value_type = RawJson;
    static json::JsonResult<RawJson> from_text(json::TextReader& reader) {
        if (reader.peek() != json::Peek::Object)
            return std::unexpected(reader.invalid_type_here("an object"));
        reader.skip_white_space();
        const std::size_t start = reader.offset();
        OSTREL_TRY_VOID(skip_value_flat(reader));
        return RawJson{std::string(reader.text().substr(start, reader.offset() - start))};
    }
    // Frames are read from their text only.
    static json::JsonResult<RawJson> from_content(json::BufferedValue&&) {
        return json::read_error("arguments are read from the frame's text");
    }
    static json::JsonResult<RawJson> from_value(json::Value&& value) {
        return RawJson{json::to_compact_json(value)};
    }
};

struct WireFrame {
    std::uint64_t id = 0;
    std::string cmd;
    std::optional<RawJson> args;
    std::optional<std::string> bytes;
};

inline constexpr auto kWireFrameJson = json::record<WireFrame>(
    "struct CommandFrame", json::field<&WireFrame::id>("id"), json::field<&WireFrame::cmd>("cmd"),
    json::defaulted_optional_field<&WireFrame::args, RawJsonCodec>("args"),
    json::defaulted_optional_field<&WireFrame::bytes>("bytes"));

}  // namespace
}  // namespace ostrel::desktop::shell

namespace ostrel::core::json {
template <>
struct JsonCodec<desktop::shell::WireFrame> : RecordCodec<desktop::shell::kWireFrameJson> {};
}  // namespace ostrel::core::json

namespace ostrel::desktop::shell {

json::JsonResult<CommandFrame> read_command_frame(std::string_view text) {
    if (text.size() > kMaxFrameBytes) return json::read_error("frame too large");
    // Every level costs at least one byte, so a budget of the frame's size never runs out: the frame's
    // own object takes nothing from the depth its arguments may use.
    json::TextReader reader(text, static_cast<int>(kMaxFrameBytes) + 1);
    OSTREL_TRY(wire, json::JsonCodec<WireFrame>::from_text(reader));
    OSTREL_TRY_VOID(reader.end_document());
    if (wire.id == 0) return json::read_error("a call's id must be positive");
    if (wire.args.has_value() == wire.bytes.has_value())
        return json::read_error("a call carries either `args` or `bytes`");
    CommandFrame frame{wire.id, std::move(wire.cmd), JsonArguments{}};
    if (wire.args) {
        frame.arguments = JsonArguments{std::move(wire.args->text)};
    } else {
        auto bytes = decode_base64(*wire.bytes);
        if (!bytes) return json::read_error("`bytes` is not base64");
        frame.arguments = BytesArguments{std::move(*bytes)};
    }
    return frame;
}

std::string reply_frame(std::uint64_t id, bool ok, std::string_view json_text, const RejectionText& text) {
    json::JsonWriter w;
    w.begin_object().key("id").integer(id).key("ok").boolean(ok).key(ok ? "value" : "error").raw(json_text);
    if (!ok && !text.key.empty()) w.key("key").string(text.key).key("args").raw(text.args_json);
    w.end_object();
    return std::move(w).take();
}

std::string event_frame(std::string_view event, std::string_view payload_json, const RejectionText& text) {
    json::JsonWriter w;
    w.begin_object().key("event").string(event).key("payload").raw(payload_json);
    if (!text.key.empty()) w.key("key").string(text.key).key("args").raw(text.args_json);
    w.end_object();
    return std::move(w).take();
}

namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> kDecode = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}();
}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=' && last && j >= 2) {
                ++pad;
                group <<= 6;
                continue;
            }
            const auto v = kDecode[static_cast<unsigned char>(c)];
            if (v < 0 || pad) return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        out += static_cast<char>((group >> 16) & 0xFF);
        if (pad < 2) out += static_cast<char>((group >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(group & 0xFF);
    }
    return out;
}

std::string encode_base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return out;
}

}  // namespace ostrel::desktop::shell
