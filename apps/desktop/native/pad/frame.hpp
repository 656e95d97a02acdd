#pragma once
// The floating pad's frame (`pad_frame_v1`) and the chosen column count (`pad_columns_v1`).
//
// A frame is flowing (keys in order, a slider taking a whole row) or reserved (keys packed, see
// packing.hpp). Reading the frame grows it to fit the pad's keys and stores the grown frame, so the
// stored frame never stays smaller than what it holds; it shrinks only by a save, which compares the
// frame the page expected (`pad_frame_conflict`). As in the layout store, the caller holds the
// `storage` lock for the whole operation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/log_sink.hpp"
#include "ostrel-storage/database.hpp"
#include "pad/layout_model.hpp"
#include "pad/packing.hpp"

namespace ostrel::desktop::pad {

inline constexpr std::string_view kPadFrameKey = "pad_frame_v1";
inline constexpr std::string_view kPadColumnsKey = "pad_columns_v1";
inline constexpr std::uint8_t kDefaultPadColumns = 4;

// The pad's keys in display order: its controls ("output" shown as "volume"), then the saved skills
// the library offers, earliest first; those the layout orders come first in its order.
PadResult<std::vector<std::string>> pad_item_ids(storage::Database& db, LogSink& log,
                                                 const PadLayout& layout);

// The rows of the pad's keys flowed in order at `columns`, a slider starting a row of its own.
std::uint32_t flow_pad_rows(std::span<const std::string> ids, std::uint8_t columns);

PadResult<PadFrame> load_pad_frame(storage::Database& db, LogSink& log);
PadResult<PadFrame> save_pad_frame(storage::Database& db, LogSink& log, const PadFrame& frame,
                                   const PadFrame& expected);

PadResult<std::uint8_t> load_pad_columns(storage::Database& db, LogSink& log);
PadResult<std::uint8_t> save_pad_columns(storage::Database& db, LogSink& log, std::uint8_t columns);

}  // namespace ostrel::desktop::pad
