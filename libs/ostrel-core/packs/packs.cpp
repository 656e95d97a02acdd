/*
 * Parses each pack text on first use and serves packs, skills and templates from the parsed
 * result. The free functions at the end forward to one registry over the stored texts. Every
 * access goes through PackRegistry::pack, whose flag per slot lets threads share a single parse.
 * References and pointers handed out point into the slots, so they last as long as their registry.
 */
#include "ostrel-core/packs/packs.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ostrel-core/model_json/pack.hpp"
#include "ostrel-core/packs/pack_texts.hpp"

namespace ostrel::core {
namespace {

// Must not return or throw: an exception leaving std::call_once would leave the flag unset, and
// the next caller would parse the text again.
[[noreturn]] void shipped_pack_unreadable(const json::JsonReadError& error) {
    const std::string message = "shipped packs are validated by the registry tests: " + error.display();
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

// The braces fill Texts in its field order, device, browser, windows. All three are string views,
// so a swap would still compile.
PackRegistry& stored_packs() {
    static PackRegistry registry(
        {device_basics_pack_text(), browser_basics_pack_text(), windows_basics_pack_text()});
    return registry;
}

}  // namespace

PackRegistry::PackRegistry(Texts texts) {
    slots_[kBrowser].text = texts.browser;
    slots_[kWindows].text = texts.windows;
    slots_[kDevice].text = texts.device;
}

const Pack& PackRegistry::pack(SlotIndex index) {
    Slot& slot = slots_[index];
    // Concurrent first users wait here until one of them has read the text; later calls pass without
    // a lock. A failed read never returns, so no half-filled slot is ever handed out.
    std::call_once(slot.once, [&] {
        auto read = parse_pack_json(slot.text);
        reads_.fetch_add(1);
        if (!read) shipped_pack_unreadable(read.error());
        slot.pack = std::move(*read);
    });
    return *slot.pack;
}

std::vector<std::reference_wrapper<const Pack>> PackRegistry::basic_packs() {
    return {std::cref(pack(kBrowser)), std::cref(pack(kWindows)), std::cref(pack(kDevice))};
}

const Pack& PackRegistry::browser_basics_pack() { return pack(kBrowser); }

// Parses all three packs before searching, even when the id is in the first.
std::optional<Skill> PackRegistry::find_builtin_skill(const Uuid& id) {
    for (const Pack& pack : basic_packs())
        for (const BuiltinSkillTemplate& entry : pack.skills)
            if (entry.skill.id == id) return entry.skill;
    return std::nullopt;
}

const BuiltinSkillTemplate* PackRegistry::find_template(std::string_view template_id) {
    for (const Pack& pack : basic_packs())
        for (const BuiltinSkillTemplate& entry : pack.skills)
            if (entry.template_id == template_id) return &entry;
    return nullptr;
}

std::vector<std::reference_wrapper<const Pack>> basic_packs() { return stored_packs().basic_packs(); }
const Pack& browser_basics_pack() { return stored_packs().browser_basics_pack(); }
std::optional<Skill> find_builtin_skill(const Uuid& id) { return stored_packs().find_builtin_skill(id); }
const BuiltinSkillTemplate* find_template(std::string_view template_id) {
    return stored_packs().find_template(template_id);
}

}  // namespace ostrel::core
