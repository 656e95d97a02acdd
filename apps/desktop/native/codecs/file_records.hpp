#pragma once
// What inspecting a skill file answers, as the pages read it:
//
// ImportPreview {"skill","permissions","needs_remap","icon_replaced"}; a Permission is its name
// ("launch_apps"), a RemapNeed {"index","phase" ("on" or "off"),"kind" (the action's type name),
// "display_name"}.
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-share/archive.hpp"

namespace ostrel::core::json {

template <>
struct JsonCodec<ActionKind> : ModelNameCodec<ActionKind> {};
template <>
struct JsonCodec<share::Permission> : PlainNameCodec<share::Permission, share::kPermissionNames> {};
template <>
struct JsonCodec<share::RemapPhase> : PlainNameCodec<share::RemapPhase, share::kRemapPhaseNames> {};

inline constexpr auto kRemapNeedJson = record<share::RemapNeed>(
    "struct RemapNeed", field<&share::RemapNeed::index>("index"), field<&share::RemapNeed::phase>("phase"),
    field<&share::RemapNeed::kind>("kind"), field<&share::RemapNeed::display_name>("display_name"));
template <>
struct JsonCodec<share::RemapNeed> : RecordCodec<kRemapNeedJson> {};

inline constexpr auto kImportPreviewJson =
    record<share::ImportPreview>("struct ImportPreview", field<&share::ImportPreview::skill>("skill"),
                                 field<&share::ImportPreview::permissions>("permissions"),
                                 field<&share::ImportPreview::needs_remap>("needs_remap"),
                                 field<&share::ImportPreview::icon_replaced>("icon_replaced"));
template <>
struct JsonCodec<share::ImportPreview> : RecordCodec<kImportPreviewJson> {};

}  // namespace ostrel::core::json
