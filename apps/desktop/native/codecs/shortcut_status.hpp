#pragma once
// A skill whose start shortcut is not registered, and why: the elements of the replies of
// `get_shortcut_status` and `retry_failed_shortcuts`, {"id":…,"message":…}.
#include <string>

#include "ostrel-core/json/record.hpp"

namespace ostrel::desktop {

struct ShortcutStatus {
    std::string id;       // the skill's id
    std::string message;  // as the person reads it
    friend bool operator==(const ShortcutStatus&, const ShortcutStatus&) = default;
};

}  // namespace ostrel::desktop

namespace ostrel::core::json {

inline constexpr auto kShortcutStatusJson =
    record<desktop::ShortcutStatus>("struct ShortcutStatus", field<&desktop::ShortcutStatus::id>("id"),
                                    field<&desktop::ShortcutStatus::message>("message"));
template <>
struct JsonCodec<desktop::ShortcutStatus> : RecordCodec<kShortcutStatusJson> {};

}  // namespace ostrel::core::json
