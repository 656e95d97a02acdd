#pragma once
// The English side of the built-in packs' texts. The Korean stays in the stored pack documents, whose
// bytes are program data; the English is kept here, keyed by the pack's id and the template's id, and
// the pages get both languages of every text from the two together (the build writes their table).
#include <optional>
#include <span>
#include <string_view>

namespace ostrel::core {

struct PackEnglish {
    std::string_view pack_id;
    std::string_view name;
};

struct TemplateEnglish {
    std::string_view template_id;
    std::string_view name;         // of the template's skill
    std::string_view description;  // of the template
};

// One row per built-in pack and one per template, in the packs' listing order.
std::span<const PackEnglish> pack_english_names();
std::span<const TemplateEnglish> template_english_texts();

std::optional<std::string_view> pack_english_name(std::string_view pack_id);
const TemplateEnglish* template_english(std::string_view template_id);

}  // namespace ostrel::core
