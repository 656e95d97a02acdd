#pragma once
// The codecs of the model's records and unions are declared here and defined in the .cpp files of
// this folder from their field tables. Declaring them as plain classes lets the mutually recursive
// types (an action holds a flow, whose steps hold actions) name each other's codecs, and keeps the
// generic readers instantiated once, in one translation unit per concept.
#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"

// Inside namespace ostrel::core::json.
#define OSTREL_DECLARE_JSON_CODEC(Type)                                \
    template <>                                                        \
    struct JsonCodec<Type> {                                           \
        using value_type = Type;                                       \
        static JsonResult<Type> from_text(TextReader& reader);         \
        static JsonResult<Type> from_content(BufferedValue&& content); \
        static JsonResult<Type> from_value(Value&& value);             \
    }

// The three readers of a declared codec, forwarded to a generic codec built from a table.
#define OSTREL_DEFINE_JSON_CODEC(Type, ...)                                   \
    JsonResult<Type> JsonCodec<Type>::from_text(TextReader& reader) {         \
        return __VA_ARGS__::from_text(reader);                                \
    }                                                                         \
    JsonResult<Type> JsonCodec<Type>::from_content(BufferedValue&& content) { \
        return __VA_ARGS__::from_content(std::move(content));                 \
    }                                                                         \
    JsonResult<Type> JsonCodec<Type>::from_value(Value&& value) {             \
        return __VA_ARGS__::from_value(std::move(value));                     \
    }
