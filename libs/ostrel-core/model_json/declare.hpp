#pragma once
// The codecs of the model's records and unions are declared here and defined in the .cpp files of
// this folder from their field tables. Declaring them as plain classes lets the mutually recursive
// types (an action holds a flow, whose steps hold actions) name each other's codecs, and keeps the
// generic readers and writers instantiated once, in one translation unit per concept.
#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/value_builder.hpp"
#include "ostrel-core/json/writer.hpp"

// Inside namespace ostrel::core::json.
#define OSTREL_DECLARE_JSON_CODEC(Type)                                              \
    template <>                                                                      \
    struct JsonCodec<Type> {                                                         \
        using value_type = Type;                                                     \
        [[nodiscard]] static JsonResult<Type> from_text(TextReader& reader);         \
        [[nodiscard]] static JsonResult<Type> from_content(BufferedValue&& content); \
        [[nodiscard]] static JsonResult<Type> from_value(Value&& value);             \
        static void write(JsonWriter& out, const Type& value);                       \
        static void write(ValueBuilder& out, const Type& value);                     \
    }

// The readers and writers of a declared codec, forwarded to a generic codec built from a table.
#define OSTREL_DEFINE_JSON_CODEC(Type, ...)                                                             \
    JsonResult<Type> JsonCodec<Type>::from_text(TextReader& reader) {                                   \
        return __VA_ARGS__::from_text(reader);                                                          \
    }                                                                                                   \
    JsonResult<Type> JsonCodec<Type>::from_content(BufferedValue&& content) {                           \
        return __VA_ARGS__::from_content(std::move(content));                                           \
    }                                                                                                   \
    JsonResult<Type> JsonCodec<Type>::from_value(Value&& value) {                                       \
        return __VA_ARGS__::from_value(std::move(value));                                               \
    }                                                                                                   \
    void JsonCodec<Type>::write(JsonWriter& out, const Type& value) { __VA_ARGS__::write(out, value); } \
    void JsonCodec<Type>::write(ValueBuilder& out, const Type& value) { __VA_ARGS__::write(out, value); }
