/*
 * Reads, checks and writes two settings: the pad's frame and the chosen column count. A frame is
 * measured against the keys the pad shows now, so loading one also loads the layout and the
 * offered skills and works out the rows they need. A frame that is too small is grown and written
 * back during the load. Saving goes through that same load first, compares the result with what
 * the caller expected, and only then checks the new frame. The column count is kept apart and
 * takes no part in the frame's size.
 */
#include "pad/frame.hpp"

#include <algorithm>

#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/settings.hpp"
#include "pad/layout_store.hpp"
#include "pad/library.hpp"
#include "pad/texts.hpp"

namespace ostrel::desktop::pad {
namespace {

constexpr std::uint32_t kDefaultFrameRows = 2;
// These limits hold for the chosen column count only; a frame's own columns may go from 1 to
// kMaxLayoutColumns.
constexpr std::uint8_t kMinPadColumns = 2;
constexpr std::uint8_t kMaxPadColumns = 6;

template <class T>
PadResult<T> fail(const TextRow& row) {
    return refuse(row);
}

// Clamps before narrowing, so a huge count cannot wrap round to a small one that would seem to
// fit.
std::uint32_t saturated_rows(std::uint64_t rows) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(rows, UINT32_MAX));
}

// The layout and the keys it shows, in display order.
struct PadKeys {
    PadLayout layout;
    std::vector<std::string> ids;
};

PadResult<PadKeys> load_pad_keys(storage::Database& db, LogSink& log) {
    OSTREL_TRY(layout, load_pad_layout(db, log));
    OSTREL_TRY(ids, pad_item_ids(db, log, layout));
    return PadKeys{std::move(layout), std::move(ids)};
}

// Starts at 1, so a pad without keys still needs one column.
std::uint8_t widest(std::span<const PadFrameItem> items) {
    std::uint8_t width = 1;
    for (const PadFrameItem& item : items) width = std::max(width, item.width);
    return width;
}

PadResult<PadFrame> store_frame(storage::Database& db, LogSink& log, const PadFrame& frame) {
    OSTREL_TRY_MAP_VOID(from_storage(log),
                        storage::write_setting(db, kPadFrameKey, write_pad_frame_json(frame)));
    return frame;
}

bool is_frame_columns(std::uint8_t columns) { return columns >= 1 && columns <= kMaxLayoutColumns; }

}  // namespace

PadResult<std::vector<std::string>> pad_item_ids(storage::Database& db, LogSink& log,
                                                 const PadLayout& layout) {
    OSTREL_TRY(offered, offered_saved_skills(db, log));
    std::vector<std::string> base;
    base.reserve(layout.controls.size() + offered.size());
    for (const std::string& ref : layout.controls) base.push_back(shown_control_item_id(ref));
    for (const storage::SkillSummary& summary : offered)
        base.push_back(std::string(kSkillPrefix) + core::to_string(summary.id));

    // Lets the first loop drop ordered ids that the pad no longer shows, such as a hidden skill or
    // a removed control.
    const IdSet in_base(base.begin(), base.end());
    IdSet taken;
    std::vector<std::string> ids;
    ids.reserve(base.size());
    for (const std::string& id : layout.order)
        if (in_base.contains(id) && taken.insert(id).second) ids.push_back(id);
    // Appends what the order did not name. Going through `taken` again also folds two controls
    // shown under one id into one key.
    for (std::string& id : base)
        if (taken.insert(id).second) ids.push_back(std::move(id));
    return ids;
}

std::uint32_t flow_pad_rows(std::span<const std::string> ids, std::uint8_t columns) {
    // Zero columns count as one, since the modulo and the division below need a divisor.
    const std::uint64_t c = std::max<std::uint8_t>(columns, 1);
    // Counts cells, including those skipped at a row's end. At 4 columns, a key, a slider and a
    // key give 1, then 1 + 3 + 4 = 8, then 9 cells, which round up to 3 rows.
    std::uint64_t cursor = 0;
    for (const std::string& id : ids) {
        const std::uint64_t width = is_slider_item(id) ? c : 1;
        const std::uint64_t in_row = cursor % c;
        // A key that does not fit the rest of the row starts the next one.
        cursor += in_row + width > c ? (c - in_row) + width : width;
    }
    return saturated_rows(std::max<std::uint64_t>((cursor + c - 1) / c, 1));
}

PadResult<PadFrame> load_pad_frame(storage::Database& db, LogSink& log) {
    OSTREL_TRY_MAP(text, from_storage(log), storage::read_setting(db, kPadFrameKey));
    if (!text) {
        OSTREL_TRY(keys, load_pad_keys(db, log));
        // This default is not stored, so it follows the keys on every read until a frame is saved.
        return PadFrame{kDefaultPadColumns,
                        std::max(kDefaultFrameRows, flow_pad_rows(keys.ids, kDefaultPadColumns)), false};
    }
    auto parsed = parse_pad_frame_json(*text);
    if (!parsed) return fail<PadFrame>(row_of(texts::kTextRows, texts::kFrameUnreadable));
    const PadFrame stored = *parsed;
    if (!is_frame_columns(stored.columns))
        return fail<PadFrame>(row_of(texts::kTextRows, texts::kFrameColumns));
    if (stored.rows < 1 || stored.rows > kMaxLayoutRows)
        return fail<PadFrame>(row_of(texts::kTextRows, texts::kFrameRows));

    OSTREL_TRY(keys, load_pad_keys(db, log));
    if (!stored.reserved) {
        // A flowing frame keeps its columns and grows only in rows.
        const std::uint32_t rows = std::max(stored.rows, flow_pad_rows(keys.ids, stored.columns));
        if (rows == stored.rows) return stored;
        return store_frame(db, log, PadFrame{stored.columns, rows, false});
    }
    const auto items = frame_item_spans(keys.layout, keys.ids);
    const std::uint8_t width = widest(items);
    // The width is settled first, because the rows needed depend on the final column count.
    const std::uint8_t columns = std::max(stored.columns, width);
    const std::uint32_t rows = std::max(stored.rows, reserved_rows(items, columns));
    if (stored.columns >= width && rows == stored.rows) return stored;
    return store_frame(db, log, PadFrame{columns, rows, true});
}

PadResult<PadFrame> save_pad_frame(storage::Database& db, LogSink& log, const PadFrame& frame,
                                   const PadFrame& expected) {
    // Read through the loader: a frame that has grown since the page read it is a conflict too.
    OSTREL_TRY(current, load_pad_frame(db, log));
    // A load that grew the frame has already stored it by now, so the growth stays even when the
    // save is refused.
    if (current != expected) return std::unexpected(pad_frame_conflict_error());
    if (!is_frame_columns(frame.columns))
        return fail<PadFrame>(row_of(texts::kTextRows, texts::kFrameColumns));

    OSTREL_TRY(keys, load_pad_keys(db, log));
    std::uint32_t needed = 0;
    if (frame.reserved) {
        const auto items = frame_item_spans(keys.layout, keys.ids);
        // Loading would widen such a frame; a save refuses it instead.
        if (widest(items) > frame.columns)
            return fail<PadFrame>(row_of(texts::kTextRows, texts::kFrameTooNarrow));
        needed = reserved_rows(items, frame.columns);
    } else {
        needed = flow_pad_rows(keys.ids, frame.columns);
    }
    // Both limits answer with the same sentence, so a frame over kMaxLayoutRows is reported as too
    // short as well.
    if (frame.rows > kMaxLayoutRows || frame.rows < needed)
        return fail<PadFrame>(row_of(texts::kTextRows, texts::kFrameTooShort));
    return store_frame(db, log, frame);
}

PadResult<std::uint8_t> load_pad_columns(storage::Database& db, LogSink& log) {
    OSTREL_TRY_MAP(text, from_storage(log), storage::read_setting(db, kPadColumnsKey));
    if (!text) return kDefaultPadColumns;
    auto columns = parse_pad_columns_json(*text);
    if (!columns) return fail<std::uint8_t>(row_of(texts::kTextRows, texts::kColumnsUnreadable));
    // Text can parse and still be out of range: "1" ends here, while "256" already fails to parse.
    if (*columns < kMinPadColumns || *columns > kMaxPadColumns)
        return fail<std::uint8_t>(row_of(texts::kTextRows, texts::kColumnsRange));
    return *columns;
}

PadResult<std::uint8_t> save_pad_columns(storage::Database& db, LogSink& log, std::uint8_t columns) {
    if (columns < kMinPadColumns || columns > kMaxPadColumns)
        return fail<std::uint8_t>(row_of(texts::kTextRows, texts::kColumnsRange));
    OSTREL_TRY_MAP_VOID(from_storage(log),
                        storage::write_setting(db, kPadColumnsKey, std::to_string(columns)));
    return columns;
}

}  // namespace ostrel::desktop::pad
