/*
 * Keeps a registry in the simulated desktop's model as two tables: keys by folded path, each with
 * its values by folded name, and open handles with the path and access they were opened with.
 * Opening or creating a key yields a handle, and the value calls resolve that handle again each
 * time, checking its access. The scripting calls reach the keys directly, with no handle, fault or
 * journal entry. Every lookup has to fold its name first, or it misses entries that differ only in
 * case.
 */
#include "ostrel-platform-windows/sim/sim_registry.hpp"

#include <fmt/format.h>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {
namespace {

// Every wanted bit must be present: wanting 0x3 with only 0x1 granted leaves 0x1, which is not
// 0x3, so it is refused.
bool has_access(const OpenKeyEntry& entry, std::uint32_t wanted) { return (entry.access & wanted) == wanted; }

// The key itself and every key above it.
SimRegistryKey& make_key(RegistryState& r, std::u16string_view path) {
    // A path of A\B\C first makes A, then A\B, and the last key after the loop. try_emplace leaves
    // a key that is already there alone, with its values and the spelling it was first made with.
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i] == u'\\') {
            const std::u16string above(path.substr(0, i));
            r.keys.try_emplace(fold_registry_name(above), SimRegistryKey{above, {}});
        }
    return r.keys.try_emplace(fold_registry_name(path), SimRegistryKey{std::u16string(path), {}})
        .first->second;
}

win::RegistryKey open_handle(RegistryState& r, std::u16string folded, std::uint32_t access) {
    // Numbers only go up, so a handle that was closed is not handed out again for another key.
    const win::RegistryKey key = r.next_key++;
    r.open.emplace(key, OpenKeyEntry{std::move(folded), access});
    return key;
}

// The key behind an open handle, when it has the access asked for: else the Win32 error.
std::expected<SimRegistryKey*, win::Win32Error> key_of(RegistryState& r, win::RegistryKey key,
                                                       std::uint32_t access) {
    // The order decides the error: a closed handle is invalid before its access is looked at, and
    // access is refused before the key is looked up. The handle holds a path and not a pointer,
    // which is why a vanished key can be noticed here.
    auto entry = r.open.find(key);
    if (entry == r.open.end()) return std::unexpected(win::kErrorInvalidHandle);
    if (!has_access(entry->second, access)) return std::unexpected(win::kErrorAccessDenied);
    auto it = r.keys.find(entry->second.folded_path);
    if (it == r.keys.end()) return std::unexpected(win::kErrorFileNotFound);  // deleted meanwhile
    return &it->second;
}

std::string path_of(const RegistryState& r, win::RegistryKey key) {
    // Serves the journal, so it answers a question mark where key_of would fail. That lets
    // set_value write its line before it knows whether the handle is good.
    auto entry = r.open.find(key);
    if (entry == r.open.end()) return "?";
    auto it = r.keys.find(entry->second.folded_path);
    return it == r.keys.end() ? "?" : from_utf16(it->second.path);
}

}  // namespace

std::u16string fold_registry_name(std::u16string_view name) {
    // Gives the form under which both key paths and value names are stored. Only A to Z change:
    // Run and RUN both become run, while accented letters keep their case and so still tell two
    // names apart.
    std::u16string folded(name);
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return folded;
}

void SimRegistry::put_value(std::u16string_view path, std::u16string_view name, win::RegistryType type,
                            std::span<const std::uint8_t> data) {
    desktop_.access([&](SimModel& m) {
        SimRegistryKey& key = make_key(m.registry, path);
        // Replaces the whole value, its type and the spelling of its name included: putting RUN
        // over Run leaves one value, now named RUN.
        key.values.insert_or_assign(fold_registry_name(name),
                                    RegistryValue{std::u16string(name), type, {data.begin(), data.end()}});
    });
}

void SimRegistry::put_string(std::u16string_view path, std::u16string_view name, std::u16string_view text) {
    put_value(path, name, win::RegistryType::Sz, win::reg_sz_bytes(text));
}

std::optional<RegistryValue> SimRegistry::value(std::u16string_view path, std::u16string_view name) const {
    return desktop_.access([&](SimModel& m) -> std::optional<RegistryValue> {
        auto key = m.registry.keys.find(fold_registry_name(path));
        if (key == m.registry.keys.end()) return std::nullopt;
        auto it = key->second.values.find(fold_registry_name(name));
        if (it == key->second.values.end()) return std::nullopt;
        return it->second;
    });
}

std::vector<std::u16string> SimRegistry::value_names(std::u16string_view path) const {
    return desktop_.access([&](SimModel& m) {
        std::vector<std::u16string> names;
        auto key = m.registry.keys.find(fold_registry_name(path));
        // A missing key is not created by asking; the list just stays empty.
        if (key != m.registry.keys.end())
            for (const auto& [folded, value] : key->second.values) names.push_back(value.name);
        return names;
    });
}

std::size_t SimRegistry::open_keys() const {
    return desktop_.access([](SimModel& m) { return m.registry.open.size(); });
}

std::expected<win::RegistryKey, win::Win32Error> SimRegistry::open_key(std::u16string_view path,
                                                                       std::uint32_t access) const {
    return desktop_.access([&](SimModel& m) -> std::expected<win::RegistryKey, win::Win32Error> {
        m.journal.count(call::kRegOpenKey);
        // The fault comes before the lookup, so a scripted error is answered even for a key that
        // does not exist.
        if (auto fault = m.faults.take(call::kRegOpenKey, std::nullopt, path))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        std::u16string folded = fold_registry_name(path);
        if (!m.registry.keys.contains(folded)) return std::unexpected(win::kErrorFileNotFound);
        // The access asked for is only recorded here; it is the later value calls that are refused
        // when it does not cover them.
        return open_handle(m.registry, std::move(folded), access);
    });
}

std::expected<win::RegistryKey, win::Win32Error> SimRegistry::create_key(std::u16string_view path,
                                                                         std::uint32_t access) const {
    return desktop_.access([&](SimModel& m) -> std::expected<win::RegistryKey, win::Win32Error> {
        m.journal.count(call::kRegCreateKey);
        if (auto fault = m.faults.take(call::kRegCreateKey, std::nullopt, path))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        // Only a key that is really new is journaled, so this test has to run before make_key puts
        // the key in place. Parents made along the way get no line of their own.
        if (!m.registry.keys.contains(fold_registry_name(path)))
            m.journal.write(fmt::format("RegCreateKeyExW({})", from_utf16(path)));
        make_key(m.registry, path);
        return open_handle(m.registry, fold_registry_name(path), access);
    });
}

void SimRegistry::close_key(win::RegistryKey key) const {
    // An unknown handle is ignored, and the call is not counted in the journal.
    desktop_.access([&](SimModel& m) { m.registry.open.erase(key); });
}

std::expected<win::RegistryValueInfo, win::Win32Error> SimRegistry::query_value_info(
    win::RegistryKey key, std::u16string_view name) const {
    // The empty span has a null data pointer, which query_value takes as a request for type and
    // size only. The call is therefore counted and faulted under the same name as a read.
    return query_value(key, name, {});
}

std::expected<win::RegistryValueInfo, win::Win32Error> SimRegistry::query_value(
    win::RegistryKey key, std::u16string_view name, std::span<std::uint8_t> buffer) const {
    return desktop_.access([&](SimModel& m) -> std::expected<win::RegistryValueInfo, win::Win32Error> {
        m.journal.count(call::kRegQueryValue);
        if (auto fault = m.faults.take(call::kRegQueryValue, std::nullopt, name))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        OSTREL_TRY(found, key_of(m.registry, key, win::key_access::kQueryValue));
        auto it = found->values.find(fold_registry_name(name));
        if (it == found->values.end()) return std::unexpected(win::kErrorFileNotFound);
        const RegistryValue& value = it->second;
        const win::RegistryValueInfo info{value.type, static_cast<std::uint32_t>(value.data.size())};
        if (buffer.data() == nullptr) return info;  // the size asked for alone
        // A buffer that is too small gets nothing copied and no size back: 4 bytes for a 6-byte
        // value fail, and query_value_info tells the 6. A non-null buffer of size zero also ends
        // here unless the value is empty.
        if (buffer.size() < value.data.size()) return std::unexpected(win::kErrorMoreData);
        std::copy(value.data.begin(), value.data.end(), buffer.begin());
        return info;
    });
}

win::Win32Error SimRegistry::set_value(win::RegistryKey key, std::u16string_view name, win::RegistryType type,
                                       std::span<const std::uint8_t> data) const {
    return desktop_.access([&](SimModel& m) -> win::Win32Error {
        m.journal.count(call::kRegSetValue);
        // Written before the fault and the access check, so the journal shows attempts as well as
        // successes; delete_value journals only what it removed.
        m.journal.write(fmt::format("RegSetValueExW({}, {})", path_of(m.registry, key), from_utf16(name)));
        if (auto fault = m.faults.take(call::kRegSetValue, std::nullopt, name))
            return static_cast<win::Win32Error>(fault->code);
        auto found = key_of(m.registry, key, win::key_access::kSetValue);
        if (!found) return found.error();
        (*found)->values.insert_or_assign(
            fold_registry_name(name), RegistryValue{std::u16string(name), type, {data.begin(), data.end()}});
        return win::kErrorSuccess;
    });
}

win::Win32Error SimRegistry::delete_value(win::RegistryKey key, std::u16string_view name) const {
    return desktop_.access([&](SimModel& m) -> win::Win32Error {
        m.journal.count(call::kRegDeleteValue);
        if (auto fault = m.faults.take(call::kRegDeleteValue, std::nullopt, name))
            return static_cast<win::Win32Error>(fault->code);
        // Deleting asks for the same access as setting, as on Windows.
        auto found = key_of(m.registry, key, win::key_access::kSetValue);
        if (!found) return found.error();
        // The erase count tells whether the value was there, so deleting it a second time answers
        // file not found and leaves no journal line.
        if ((*found)->values.erase(fold_registry_name(name)) == 0) return win::kErrorFileNotFound;
        m.journal.write(fmt::format("RegDeleteValueW({}, {})", from_utf16((*found)->path), from_utf16(name)));
        return win::kErrorSuccess;
    });
}

}  // namespace ostrel::platform::sim
