/*
 * Checks that a reply settles once and with the right JSON, that a call's arguments are read as a
 * value tree, and that keyboard accelerators get one canonical spelling. The reply tests give
 * CommandReply a sink that writes into local variables; settling calls the sink directly, so the
 * result can be checked on the next line.
 */
#include "shell/command.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/json/value.hpp"
#include "shell/accelerator.hpp"

namespace ostrel::desktop::shell {
namespace {

struct Outcome {
    int count = 0;
    bool ok = false;
    std::string json;
};

// The sink holds a reference to `out`, so `out` must outlive every copy of the reply; the tests
// declare it first.
CommandReply recording(Outcome& out) {
    return CommandReply([&out](bool ok, std::string json) {
        ++out.count;
        out.ok = ok;
        out.json = std::move(json);
    });
}

TEST(CommandReply, SettledOnceWithTheFormsOfAReply) {
    struct Case {
        std::function<void(CommandReply&)> settle;
        bool ok;
        std::string json;
    };
    // resolve_json() passes its text on untouched, so "b" stays before "a" in the second case.
    // Without a code, reject_ui_error() leaves the key out rather than writing null.
    const Case cases[] = {
        {[](CommandReply& r) { r.resolve_null(); }, true, "null"},
        {[](CommandReply& r) { r.resolve_json(R"({"b":1,"a":2})"); }, true, R"({"b":1,"a":2})"},
        {[](CommandReply& r) { r.reject_text("Command x not found"); }, false, R"("Command x not found")"},
        {[](CommandReply& r) { r.reject_ui_error("작업을 끝내지 못했습니다", false); }, false,
         R"({"message":"작업을 끝내지 못했습니다","repairable":false})"},
        {[](CommandReply& r) { r.reject_ui_error("busy now", true, "busy"); }, false,
         R"({"code":"busy","message":"busy now","repairable":true})"},
    };
    for (const auto& c : cases) {
        Outcome out;
        auto reply = recording(out);
        auto copy = reply;
        c.settle(reply);
        copy.resolve_json("1");  // a second settlement, through a copy, is dropped
        EXPECT_EQ(out.count, 1);
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.json, c.json);
        EXPECT_TRUE(copy.settled());
    }
}

TEST(CommandReply, ARejectionsTextKeyReachesASinkThatTakesIt) {
    std::vector<RejectionText> texts;
    std::vector<std::string> jsons;
    // Each use makes a fresh reply that dies at the end of its statement. Those settled by then
    // add nothing more; the one left unsettled in the block adds the fifth entry from its
    // destructor.
    const auto keyed = [&] {
        return CommandReply([&](bool, std::string json, RejectionText text) {
            jsons.push_back(std::move(json));
            texts.push_back(std::move(text));
        });
    };
    keyed().reject_ui_error("이름은 80자까지 쓸 수 있습니다", false, {},
                            RejectionText{"validation.name_too_long", R"({"limit":"80"})"});
    keyed().reject(core::json::Value::of_string("x"), RejectionText{"codecs.busy"});
    keyed().reject_text("Command x not found");
    keyed().resolve_null();
    { auto dropped = keyed(); }
    EXPECT_EQ(jsons, (std::vector<std::string>{
                         R"({"message":"이름은 80자까지 쓸 수 있습니다","repairable":false})", R"("x")",
                         R"("Command x not found")", "null", R"("the command ended without an answer")"}));
    // `codecs.busy` was given without values and keeps the default "{}". The plain text, the null
    // result and the dropped reply bring an empty key.
    EXPECT_EQ(texts,
              (std::vector<RejectionText>{
                  {"validation.name_too_long", R"({"limit":"80"})"}, {"codecs.busy", "{}"}, {}, {}, {}}));
    // A sink of the outcome alone gets the same JSON.
    Outcome out;
    recording(out).reject_ui_error("busy now", true, "busy", RejectionText{"codecs.busy"});
    EXPECT_EQ(out.json, R"({"code":"busy","message":"busy now","repairable":true})");
}

TEST(CommandReply, AnUnsettledReplyRejectsWhenItsLastCopyGoes) {
    Outcome out;
    {
        auto reply = recording(out);
        // Locals go in reverse order: `copy` first, which leaves the state alive, then `reply`,
        // which frees it and so runs the sink before the checks.
        auto copy = reply;
    }
    EXPECT_EQ(out.count, 1);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.json, R"("the command ended without an answer")");
}

TEST(CommandCall, ArgumentsAsAValueTree) {
    CommandCall call{"x", JsonArguments{R"({"b":1,"a":[true]})"}, "main", {}};
    auto args = call.parse_arguments();
    ASSERT_TRUE(args);
    EXPECT_TRUE(args->find("a"));
    EXPECT_FALSE(call.has_bytes());
    CommandCall bytes{"x", BytesArguments{"\x01"}, "main", {}};
    EXPECT_TRUE(bytes.has_bytes());
    EXPECT_EQ(bytes.parse_arguments().value(), core::json::Value::empty_object());
    // A lone brace is unfinished JSON, and the error is returned instead of falling back to an
    // empty object.
    CommandCall broken{"x", JsonArguments{"{"}, "main", {}};
    EXPECT_FALSE(broken.parse_arguments());
    // The name is taken as it came, so its trailing space and the one before "not" stand side by
    // side.
    EXPECT_EQ(command_not_found_text("get_Skill "), "Command get_Skill  not found");
}

TEST(Accelerator, CanonicalForms) {
    struct Case {
        std::string_view text;
        std::optional<std::string> canonical;
    };
    // The cases pin that letter case and blanks around the parts are ignored, that modifiers come
    // out in a fixed order (shift+alt+space gives Alt+Shift+Space), and that Control, KeyK and
    // Digit1 fold into Ctrl, K and 1 while Numpad1 stays a key of its own. Refused are a lone or
    // repeated modifier, a second key, a modifier after the key, an empty part and an unknown key
    // name.
    const Case cases[] = {
        {"Alt+Shift+Space", "Alt+Shift+Space"},
        {"shift+alt+space", "Alt+Shift+Space"},
        {" Ctrl + Alt + k ", "Ctrl+Alt+K"},
        {"Control+F5", "Ctrl+F5"},
        {"Super+D", "Super+D"},
        // The Windows key is "Super" here; the start methods rewrite the pages' "Win" before asking.
        {"Win+D", std::nullopt},
        {"ctrl+KeyK", "Ctrl+K"},
        {"Ctrl+Digit1", "Ctrl+1"},
        {"Shift+Numpad1", "Shift+Numpad1"},
        {"ctrl+/", "Ctrl+Slash"},
        {"alt+arrowup", "Alt+ArrowUp"},
        {"F24", "F24"},
        {"F25", std::nullopt},
        {"F05", std::nullopt},
        {"Ctrl+Foo", std::nullopt},
        {"K+Ctrl", std::nullopt},
        {"Alt+Space", "Alt+Space"},
        {"Space", "Space"},
        {"Alt", std::nullopt},
        {"Alt+Alt+K", std::nullopt},
        {"Alt+K+L", std::nullopt},
        {"Alt++", std::nullopt},
        {"", std::nullopt},
        {"Alt+", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(canonical_accelerator(c.text), c.canonical) << c.text;
}

}  // namespace
}  // namespace ostrel::desktop::shell
