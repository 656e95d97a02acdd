/*
 * Drives one JsonWriter through nested begin and end calls until its text is long enough, then
 * moves the finished string out. Values depend only on the loop indexes, so the same arguments
 * describe the same objects on each call.
 */
#pragma once
// A skills document of about `bytes` for the JSON benchmarks: an array of skill-like objects with texts
// with and without escapes, Korean text, nested objects and integers, compact or pretty.
#include <cstddef>
#include <string>

#include "ostrel-core/json/writer.hpp"

namespace {

std::string skills_document(std::size_t bytes, ostrel::core::json::JsonWriter::Layout layout =
                                                   ostrel::core::json::JsonWriter::Layout::Compact) {
    ostrel::core::json::JsonWriter w(layout);
    w.begin_array();
    // The length is checked only between objects, so the last one is written whole and the result
    // can run past `bytes`; 0 gives an empty array.
    for (int i = 0; w.text().size() < bytes; ++i) {
        w.begin_object();
        w.key("schema_version").integer(6);
        // Adding 10000 keeps five digits up to i = 89999, so the last group stays at 12: i = 7
        // ends in 000000010007.
        w.key("id").string("b10d0000-0000-4000-8000-0000000" + std::to_string(10000 + i));
        w.key("name").string("음소거 / 해제 " + std::to_string(i));
        w.key("icon")
            .begin_object()
            .key("kind")
            .string("builtin")
            .key("value")
            .string("volume-x")
            .end_object();
        w.key("actions").begin_array();
        for (int a = 0; a < 3; ++a) {
            w.begin_object();
            w.key("type").string("notify");
            w.key("params").begin_object();
            // The quotes here and the line break below are what needs escaping in JSON.
            w.key("title").string("Break \"" + std::to_string(a) + "\"");
            w.key("message").string("Stand up\nand stretch, then sit down again");
            w.end_object();
            w.end_object();
        }
        w.begin_object().key("type").string("arrange_window").key("params").begin_object();
        w.key("target")
            .begin_object()
            .key("binding_id")
            .string("app-" + std::to_string(i))
            .key("display_name")
            .string("Player")
            .end_object();
        w.key("preset").string("left_half").key("monitor").integer(i % 3).key("x").integer(-1920);
        w.end_object().end_object();
        w.end_array();
        w.end_object();
    }
    w.end_array();
    return std::move(w).take();
}

}  // namespace
