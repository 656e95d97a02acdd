#pragma once
// A skill's scheduled program starts and closes as `get_reservations` answers them: storage's rows,
// one ReservationView each, {"skill_id","operation","due_at","state","message"}; `due_at` in Unix
// seconds, `message` null when there is none.
#include "ostrel-core/json/record.hpp"
#include "ostrel-storage/reservations.hpp"

namespace ostrel::core::json {

inline constexpr auto kReservationViewJson = record<storage::ProgramReservation>(
    "struct ReservationView", field<&storage::ProgramReservation::skill_id>("skill_id"),
    field<&storage::ProgramReservation::operation>("operation"),
    field<&storage::ProgramReservation::due_at>("due_at"),
    field<&storage::ProgramReservation::state>("state"),
    optional_field<&storage::ProgramReservation::message>("message"));
template <>
struct JsonCodec<storage::ProgramReservation> : RecordCodec<kReservationViewJson> {};

}  // namespace ostrel::core::json
