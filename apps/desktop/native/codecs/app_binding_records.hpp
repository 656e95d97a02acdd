#pragma once
// An app binding as the pages send and read it: an element of the bindings list, and the program an
// editor picked and has not stored yet (`pendingApp` of `try_skill` and `save_skill_setup`).
//
// AppBindingRecord {"binding_id","display_name","kind","target"}: all four always written and all
// four required on reading; other keys are skipped unread. `kind` is "apps_folder" or "path".
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-storage/bindings.hpp"

namespace ostrel::core::json {

template <>
struct JsonCodec<storage::AppBindingKind> : ModelNameCodec<storage::AppBindingKind> {};

inline constexpr auto kAppBindingRecordJson =
    record<storage::AppBindingRecord>(
        "struct AppBindingRecord", field<&storage::AppBindingRecord::binding_id>("binding_id"),
        field<&storage::AppBindingRecord::display_name>("display_name"),
        field<&storage::AppBindingRecord::kind>("kind"), field<&storage::AppBindingRecord::target>("target"))
        .ignoring_unknown_keys();
template <>
struct JsonCodec<storage::AppBindingRecord> : RecordCodec<kAppBindingRecordJson> {};

}  // namespace ostrel::core::json
