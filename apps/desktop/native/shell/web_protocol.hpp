#pragma once
// The frames of the loopback channel between a page and the shell (the whole contract is written at
// the top of web_shell.cpp):
//     page → shell  {"id":N,"cmd":"NAME","args":{…}}   or   {"id":N,"cmd":"NAME","bytes":"<base64>"}
//     shell → page  {"id":N,"ok":true,"value":V}       or   {"id":N,"ok":false,"error":E}
//                   a rejection whose sentence is of a text row adds ,"key":"…","args":{…}
//     shell → page  {"event":"NAME","payload":P}
//                   a failure's payload whose sentence is of a text row adds ,"key":"…","args":{…}
//     page → shell  {"focused":true}                  the person brought the page's window to the front
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/json/error.hpp"
#include "shell/command.hpp"

namespace ostrel::desktop::shell {

inline constexpr std::size_t kMaxFrameBytes = std::size_t{1} << 20;

struct CommandFrame {
    std::uint64_t id = 0;
    std::string cmd;
    CommandArguments arguments;
};

// One page frame: an object with a positive `id`, a `cmd` text and either `args` (an object) or
// `bytes` (standard base64), nothing else. The error says why a frame is refused.
core::json::JsonResult<CommandFrame> read_command_frame(std::string_view text);

// The page's window has come to the front in the browser (focused, or clicked into): exactly this text.
inline constexpr std::string_view kFocusedFrame = R"({"focused":true})";

// `value_json` / `error_json` are JSON texts, written as they are.
std::string reply_frame(std::uint64_t id, bool ok, std::string_view json, const RejectionText& text = {});
std::string event_frame(std::string_view event, std::string_view payload_json,
                        const RejectionText& text = {});

// Standard base64 (with padding); none for anything else. Decodes at most `limit` bytes.
std::optional<std::string> decode_base64(std::string_view text);
std::string encode_base64(std::string_view bytes);

}  // namespace ostrel::desktop::shell
