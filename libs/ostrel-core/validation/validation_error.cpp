/*
 * Turns a validation error into its sentence, and prints errors and results for test output.
 * append_display does the work: it collects the numbers of the case, picks the text by the
 * variant's index and fills it in. The other functions that give text go through it.
 */
#include "ostrel-core/validation/validation_error.hpp"

#include <fmt/format.h>

#include <iterator>
#include <ostream>

#include "ostrel-core/texts.hpp"

namespace ostrel::core {
namespace {

// Compares the counts only. The texts must also stand in the order of the variant's cases, because
// they are looked up by index.
static_assert(texts::kValidationErrorTexts.size() == std::variant_size_v<ValidationError::Variant>,
              "one text per kind");

// The numbers a case carries, by the names its sentence fills; a case without one leaves it 0.
struct Numbers {
    std::uint64_t index = 0;
    std::uint64_t len = 0;
    std::uint64_t count = 0;
    std::uint64_t limit = 0;
};

template <class Case>
Numbers numbers_of(const Case& e) {
    // Each field is looked for at compile time, so a new case needs no code here if it uses these
    // names. TooManyActions{51, 50} gives count 51 and limit 50.
    Numbers n;
    if constexpr (requires { e.index; }) n.index = e.index;
    if constexpr (requires { e.len; }) n.len = e.len;
    if constexpr (requires { e.count; }) n.count = e.count;
    if constexpr (requires { e.limit; }) n.limit = e.limit;
    return n;
}

}  // namespace

void ValidationError::append_display(std::string& out) const {
    const Numbers n = std::visit([](const auto& e) { return numbers_of(e); }, value);
    // The text is chosen at run time, so fmt cannot check it while compiling; a placeholder
    // outside these four names would throw. Arguments that a text does not use are ignored.
    fmt::format_to(std::back_inserter(out), fmt::runtime(texts::kValidationErrorTexts[value.index()]),
                   fmt::arg("index", n.index), fmt::arg("len", n.len), fmt::arg("count", n.count),
                   fmt::arg("limit", n.limit));
}

std::string ValidationError::display() const {
    std::string text;
    append_display(text);
    return text;
}

void format_validation_error(const ValidationError& error, std::string& out) { error.append_display(out); }

std::string validation_error_text(const ValidationError& error) { return error.display(); }

void PrintTo(const ValidationError& error, std::ostream* os) {
    *os << "ValidationError #" << error.value.index() << " \"" << error.display() << '"';
}

void PrintTo(const ValidationResult& result, std::ostream* os) {
    if (result)
        *os << "valid";
    else
        PrintTo(result.error(), os);
}

}  // namespace ostrel::core
