#include "ostrel-engine/execution_error.hpp"

#include <fmt/format.h>

namespace ostrel::engine {

std::string_view input_kind_text(InputKind kind) { return kind == InputKind::Text ? "글자" : "주소"; }

std::string_view input_kind_english_text(InputKind kind) {
    return kind == InputKind::Text ? "text" : "an address";
}

const PlatformError* ExecutionError::platform() const {
    if (const auto* p = std::get_if<execution_error::Platform>(&value)) return &p->error;
    return nullptr;
}

std::string ExecutionError::display() const {
    using namespace execution_error;
    return std::visit(
        [](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, NotStarted>)
                return "앞선 준비를 끝내지 못해 공부 모드를 켜지 않았습니다";
            else if constexpr (std::is_same_v<T, NotRunnable>)
                return "실행할 PDF와 연결된 앱을 확인하세요";
            else if constexpr (std::is_same_v<T, DocumentRequired>)
                return "이 버튼은 PDF를 넣어야 실행됩니다. 내 버튼 관리에서 넣으세요";
            else if constexpr (std::is_same_v<T, InputRequired>)
                return fmt::format("이 버튼은 브라우저에서 보낸 {}이(가) 있어야 실행됩니다",
                                   input_kind_text(e.kind));
            else if constexpr (std::is_same_v<T, InputNotAccepted>)
                return "이 버튼이 받는 재료가 아닙니다";
            else if constexpr (std::is_same_v<T, Platform>)
                return e.error.display();
            else if constexpr (std::is_same_v<T, WindowsPartlyArranged>)
                return fmt::format("'{}' 창 {}개를 찾지 못해 {}개만 옮겼습니다", e.name, e.missing, e.moved);
            else if constexpr (std::is_same_v<T, TabSetMissing>)
                return fmt::format("'{}' 탭 모음이 이 PC에 더 이상 없습니다", e.name);
            else if constexpr (std::is_same_v<T, InvalidWebAddress>)
                return "이 웹 주소는 열 수 없습니다";
            else if constexpr (std::is_same_v<T, BrowserNotConnected>)
                return "브라우저 연결을 확인하세요";
            else if constexpr (std::is_same_v<T, BrowserNoResponse>)
                return "브라우저에서 응답하지 않았습니다. 다시 실행하세요";
            else
                return "탭을 보관하지 못했습니다. 탭은 닫지 않았습니다";
        },
        value);
}

std::string ExecutionError::display_english() const {
    using namespace execution_error;
    return std::visit(
        [](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, NotStarted>)
                return "Study mode was not started because preparation did not finish.";
            else if constexpr (std::is_same_v<T, NotRunnable>)
                return "Check the PDF and its associated app.";
            else if constexpr (std::is_same_v<T, DocumentRequired>)
                return "This button requires a PDF. Add one in the button editor.";
            else if constexpr (std::is_same_v<T, InputRequired>)
                return fmt::format("This button needs {} sent from the browser.",
                                   input_kind_english_text(e.kind));
            else if constexpr (std::is_same_v<T, InputNotAccepted>)
                return "This input is not supported by the button.";
            else if constexpr (std::is_same_v<T, Platform>)
                return e.error.display_english();
            else if constexpr (std::is_same_v<T, WindowsPartlyArranged>)
                return fmt::format("Moved {} windows for ‘{}’; {} could not be found.", e.moved, e.name,
                                   e.missing);
            else if constexpr (std::is_same_v<T, TabSetMissing>)
                return fmt::format("The tab set ‘{}’ is no longer on this PC.", e.name);
            else if constexpr (std::is_same_v<T, InvalidWebAddress>)
                return "This web address cannot be opened.";
            else if constexpr (std::is_same_v<T, BrowserNotConnected>)
                return "Check the browser connection.";
            else if constexpr (std::is_same_v<T, BrowserNoResponse>)
                return "The browser did not respond. Try again.";
            else
                return "Could not save the tabs. They were left open.";
        },
        value);
}

}  // namespace ostrel::engine
