/*
 * Pins the agreement between a case, its kind, its variant index and its sentence, then checks
 * that the same sentence reaches the extension through error_reply and encode_reply.
 */
#include "bridge/bridge_error.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <variant>

#include "bridge/reply.hpp"

namespace ostrel::bridge {
namespace {

namespace be = bridge_error;

TEST(BridgeError, EachKindIsItsVariantIndexAndShowsItsSentence) {
    struct Case {
        BridgeError error;
        BridgeErrorKind kind;
        std::string text;
    };
    const Case cases[] = {
        {be::MissingDatabase{}, BridgeErrorKind::MissingDatabase, "KESTOVAN을 먼저 한 번 실행해 주세요"},
        {be::OpenFailed{}, BridgeErrorKind::OpenFailed, "KESTOVAN 저장소를 열지 못했습니다"},
        {be::Malformed{}, BridgeErrorKind::Malformed, "알 수 없는 요청입니다"},
        {be::TooLarge{}, BridgeErrorKind::TooLarge, "보낸 내용이 너무 큽니다"},
        {be::ReplyTooLarge{}, BridgeErrorKind::ReplyTooLarge, "받을 탭 정보가 너무 큽니다"},
        {be::BrowserFailure{}, BridgeErrorKind::BrowserFailure,
         "브라우저 작업을 안전하게 처리하지 못했습니다. 탭을 닫기 전이라면 그대로 두었습니다"},
        {be::TooManyTabs{200}, BridgeErrorKind::TooManyTabs, "탭이 너무 많습니다 (최대 200개)"},
        {be::NoTabsToSave{}, BridgeErrorKind::NoTabsToSave, "저장할 수 있는 탭이 없습니다"},
        {be::SaveFailed{}, BridgeErrorKind::SaveFailed, "저장하지 못했습니다"},
        {be::ListFailed{}, BridgeErrorKind::ListFailed, "목록을 읽지 못했습니다"},
        {be::DeleteFailed{}, BridgeErrorKind::DeleteFailed, "지우지 못했습니다"},
    };
    // A case added to the variant without a row here stops the build; only the count is compared,
    // so a repeated row would pass.
    static_assert(std::size(cases) == std::variant_size_v<BridgeError::Variant>);
    for (const auto& c : cases) {
        // The kind is named by hand in each row, so an enumerator whose place differs from its
        // alternative's in the variant fails here.
        EXPECT_EQ(c.error.kind(), c.kind) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(c.error.kind()), c.error.value.index()) << c.text;
        EXPECT_EQ(c.error.display(), c.text);
    }
}

TEST(BridgeError, TheErrorReplyCarriesTheSentence) {
    // A limit other than 200 shows that the number comes from the error and is not part of the
    // sentence.
    EXPECT_EQ(error_reply(be::TooManyTabs{7}), BridgeReply(reply::Error{"탭이 너무 많습니다 (최대 7개)"}));
    EXPECT_EQ(encode_reply(error_reply(be::Malformed{})),
              R"({"kind":"error","message":"알 수 없는 요청입니다"})");
}

}  // namespace
}  // namespace ostrel::bridge
