#pragma once
// The plain-name enumerations of the skill model, read as their written names: a string, or an
// object whose one key is the name (its value null; from a buffered value also an empty object).
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/model/browser_capture.hpp"
#include "ostrel-core/model/device_params.hpp"
#include "ostrel-core/model/flow_parts.hpp"
#include "ostrel-core/model/open_params.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/model/window_text_params.hpp"

namespace ostrel::core::json {

// The codec of an enumeration whose names the model's NameTable gives.
template <class E>
using ModelNameCodec = PlainNameCodec<E, NameTable<E>::names>;

template <>
struct JsonCodec<IconKind> : ModelNameCodec<IconKind> {};
template <>
struct JsonCodec<SkillKind> : ModelNameCodec<SkillKind> {};
template <>
struct JsonCodec<LocalPathKind> : ModelNameCodec<LocalPathKind> {};
template <>
struct JsonCodec<TargetKind> : ModelNameCodec<TargetKind> {};
template <>
struct JsonCodec<AudioDirection> : ModelNameCodec<AudioDirection> {};
template <>
struct JsonCodec<Modifier> : ModelNameCodec<Modifier> {};
template <>
struct JsonCodec<WindowPreset> : ModelNameCodec<WindowPreset> {};
template <>
struct JsonCodec<FailurePolicy> : ModelNameCodec<FailurePolicy> {};
template <>
struct JsonCodec<SettingsDestination> : ModelNameCodec<SettingsDestination> {};
template <>
struct JsonCodec<TabOperation> : ModelNameCodec<TabOperation> {};
template <>
struct JsonCodec<CopyLinkScope> : ModelNameCodec<CopyLinkScope> {};
template <>
struct JsonCodec<CopyLinkFormat> : ModelNameCodec<CopyLinkFormat> {};

}  // namespace ostrel::core::json
