// An action's outcome as the pages receive it: the browser result under "detail" only when there is
// one, and the same outcome read back from the text and from a parsed value.
#include <gtest/gtest.h>

#include "codecs/run_records.hpp"
#include "ostrel-core/json/document.hpp"

namespace ostrel::desktop {
namespace {

namespace json = core::json;

TEST(RunRecords, AnOutcomeCarriesItsBrowserResultOnlyWhenItHasOne) {
    // An empty status initializer gives the succeeded state, as the expected text below shows.
    engine::ActionOutcome plain{.index = 2, .kind = "copy_text", .status = {}, .detail = {}};
    engine::ActionOutcome browser{.index = 0,
                                  .kind = "browser_utility",
                                  .status = engine::action_status::Partial{"일부"},
                                  .detail = {}};
    // Only two members are set. The others keep their defaults and are still written, as
    // `"skipped_count":0` and `"message":""`.
    core::BrowserCommandResult result;
    result.changed_count = 3;
    result.errors = {"탭 하나를 닫지 못했습니다"};
    browser.detail = result;

    const std::string plain_text = json::write_json_document_as(plain);
    EXPECT_EQ(plain_text, R"({"index":2,"kind":"copy_text","status":{"state":"succeeded"}})");
    const std::string browser_text = json::write_json_document_as(browser);
    EXPECT_EQ(
        browser_text,
        R"({"index":0,"kind":"browser_utility","status":{"state":"partial","reason":"일부"},)"
        R"("detail":{"changed_count":3,"skipped_count":0,"errors":["탭 하나를 닫지 못했습니다"],"message":""}})");

    // Each outcome goes through both readers, once from its text and once from a parsed value.
    // Comparing with the original covers the detail as well, both empty and filled.
    for (const engine::ActionOutcome& outcome : {plain, browser}) {
        const std::string text = json::write_json_document_as(outcome);
        EXPECT_EQ(json::read_json_document_as<engine::ActionOutcome>(text), outcome) << text;
        EXPECT_EQ(json::JsonCodec<engine::ActionOutcome>::from_value(json::to_json_value(outcome)), outcome)
            << text;
    }
    // The writer leaves out an empty detail, but the reader also takes an explicit null and treats
    // it like a missing key.
    auto with_null = json::read_json_document_as<engine::ActionOutcome>(
        R"({"index":1,"kind":"copy_text","status":{"state":"succeeded"},"detail":null})");
    // Must stop the test on a refusal, since the next line reaches into the outcome.
    ASSERT_TRUE(with_null.has_value());
    EXPECT_FALSE(with_null->detail);
}

}  // namespace
}  // namespace ostrel::desktop
