#pragma once
// The state's platform object as a command reaches it, and a platform result as a command answers it.
#include <string_view>
#include <utility>

#include "commands/context.hpp"
#include "commands/reply.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::desktop::commands {

// The platform object the state holds; the operation's own not-supported failure where a build has
// none.
inline Answer<const engine::PlatformOps*> platform_of(CommandContext& context, std::string_view operation) {
    if (const auto* platform = context.state().platform.get()) return platform;
    return std::unexpected(
        ui_error_from_platform_error(engine::platform_error::NotSupported{std::string(operation)}));
}

// A platform result with its error as the person's sentence.
template <class T>
Answer<T> platform_answer(engine::PlatformResult<T> result) {
    if constexpr (std::is_void_v<T>) {
        OSTREL_TRY_MAP_VOID(ui_error_from_platform_error, std::move(result));
        return {};
    } else {
        OSTREL_TRY_MAP(value, ui_error_from_platform_error, std::move(result));
        return std::move(value);
    }
}

}  // namespace ostrel::desktop::commands
