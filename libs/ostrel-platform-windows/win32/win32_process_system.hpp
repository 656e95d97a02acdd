#pragma once
// Process queries of Windows itself: kernel32's process functions, each call the one the interface
// names. Process handles travel as the HANDLE's bits.
#include "ostrel-platform-windows/win/process_system.hpp"

namespace ostrel::platform::win32 {

class Win32ProcessSystem final : public win::ProcessSystem {
public:
    std::uint32_t current_process_id() const override;
    std::expected<std::u16string, win::Win32Error> own_module_file_name() const override;
    std::optional<win::ProcessHandle> open_process(std::uint32_t pid) const override;
    std::expected<std::u16string, win::Win32Error> query_full_process_image_name(
        win::ProcessHandle process, std::uint32_t capacity) const override;
    win::Win32Error application_user_model_id(win::ProcessHandle process, std::uint32_t& length,
                                              std::span<char16_t> buffer) const override;
    bool close_handle(win::ProcessHandle process) const override;
};

}  // namespace ostrel::platform::win32
