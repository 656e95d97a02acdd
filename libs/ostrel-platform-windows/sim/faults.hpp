#pragma once
// Scripted failures. A test names a call by its Windows function ("SetWindowPos") and says how it
// fails: with which code or text, for which window or argument only, after how many calls that pass,
// and how many times. The family that answers the call asks the table on every call.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::platform::sim {

struct Fault {
    // What the call answers instead: a Win32 error, an HRESULT, a shell result or a count, as the
    // call reports failures. Calls that fail with a text use `text`.
    std::int64_t code = 0;
    std::string text{};
    // Only calls about this window, monitor, process id or handle.
    std::optional<std::uint64_t> subject{};
    // Only calls whose text argument is exactly this.
    std::optional<std::u16string> argument{};
    // Matching calls that pass before the first one fails.
    std::uint32_t skip = 0;
    // How many matching calls fail; none: every one from then on.
    std::optional<std::uint32_t> times{};
};

class FaultTable {
public:
    void add(std::string_view call, Fault fault);
    void clear() { faults_.clear(); }
    // The fault this call meets, if any; a call that meets one uses it up.
    std::optional<Fault> take(std::string_view call, std::optional<std::uint64_t> subject = std::nullopt,
                              std::optional<std::u16string_view> argument = std::nullopt);

private:
    std::map<std::string, std::vector<Fault>, std::less<>> faults_;
};

}  // namespace ostrel::platform::sim
