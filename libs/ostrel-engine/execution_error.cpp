/*
 * Turns an execution error into its Korean or English sentence. Both display methods go through
 * one helper, which picks the template by the variant's index and fills it from the fields of the
 * active alternative; a wrapped platform error words itself.
 */
#include "ostrel-engine/execution_error.hpp"

#include "internal/texts_fill.hpp"

namespace ostrel::engine {
namespace {

// Guards the indexing below against a missing text. It checks the size only, so the texts must
// also be kept in the order of the alternatives.
static_assert(kExecutionErrorTexts.size() == std::variant_size_v<ExecutionError::Variant>,
              "one text per kind");

std::string text_of(const ExecutionError& error, detail::Language language) {
    const std::string_view sentence =
        detail::in_language(kExecutionErrorTexts[error.value.index()], language);
    return std::visit(
        [&](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            // Branch order matters: WindowsPartlyArranged also has a name, so it must come before
            // the general name branch, which would leave its two counts unfilled.
            if constexpr (std::is_same_v<T, execution_error::Platform>)
                return language == detail::Language::Korean ? e.error.display() : e.error.display_english();
            else if constexpr (std::is_same_v<T, execution_error::InputRequired>)
                return detail::fill_text(
                    sentence,
                    fmt::arg("input", detail::in_language(kInputKindTexts[static_cast<std::size_t>(e.kind)],
                                                          language)));
            else if constexpr (std::is_same_v<T, execution_error::WindowsPartlyArranged>)
                return detail::fill_text(sentence, fmt::arg("name", e.name), fmt::arg("moved", e.moved),
                                         fmt::arg("missing", e.missing));
            else if constexpr (requires { e.name; })
                return detail::fill_text(sentence, fmt::arg("name", e.name));
            else
                return detail::fill_text(sentence);
        },
        error.value);
}

}  // namespace

// The pointer refers into this error's own value, so it is valid only while the error lives and
// keeps that value.
const PlatformError* ExecutionError::platform() const {
    if (const auto* p = std::get_if<execution_error::Platform>(&value)) return &p->error;
    return nullptr;
}

std::string ExecutionError::display() const { return text_of(*this, detail::Language::Korean); }

std::string ExecutionError::display_english() const { return text_of(*this, detail::Language::English); }

}  // namespace ostrel::engine
