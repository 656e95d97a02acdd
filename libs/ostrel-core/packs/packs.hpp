#pragma once
// The registry of the three built-in packs. Nothing is read at start-up: each pack is read from its
// stored text the first time a request needs it, by whichever thread comes first, once per run, and
// kept for the rest of the program's life. A stored text that does not read is a defect of the build,
// never a run-time condition: the program ends with the reader's error.
#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "ostrel-core/packs/pack.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core {

// browser-basics, windows-basics, device-basics: the order the library lists them in (not the order
// of the stored texts). Reads every pack not read yet.
std::vector<std::reference_wrapper<const Pack>> basic_packs();

// Reads the browser pack alone if needed.
const Pack& browser_basics_pack();

// An independent copy of the template skill whose id is `id`, searching `basic_packs` in its order.
std::optional<Skill> find_builtin_skill(const Uuid& id);

// The template whose id is exactly `template_id` (same bytes: case matters); none when there is none.
// The reference lives for the rest of the program.
const BuiltinSkillTemplate* find_template(std::string_view template_id);

// The same registry over any three pack texts; the functions above use one over the stored texts.
class PackRegistry {
public:
    struct Texts {
        std::string_view device;
        std::string_view browser;
        std::string_view windows;
    };
    explicit PackRegistry(Texts texts);

    std::vector<std::reference_wrapper<const Pack>> basic_packs();
    const Pack& browser_basics_pack();
    std::optional<Skill> find_builtin_skill(const Uuid& id);
    const BuiltinSkillTemplate* find_template(std::string_view template_id);

    // How many texts have been read so far.
    std::size_t reads() const { return reads_.load(); }

private:
    // A slot is empty until its one read; a read slot is final and is looked at without a lock.
    struct Slot {
        std::string_view text;
        std::once_flag once;
        std::optional<Pack> pack;
    };
    enum SlotIndex : std::size_t { kBrowser, kWindows, kDevice };  // in listing order

    const Pack& pack(SlotIndex index);

    std::array<Slot, 3> slots_;
    std::atomic<std::size_t> reads_{0};
};

}  // namespace ostrel::core
