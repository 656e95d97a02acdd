// Packing keys into a reserved frame: the shared cases the pages' packer reads too, the frame spans,
// and keys stored far down the grid.
#include "pad/packing.hpp"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "pad/layout_model.hpp"
#include "test_paths.hpp"

namespace ostrel::desktop::pad {
namespace {

// ---- testdata/pad/packing_cases.json ----

struct CaseItem {
    PadTileSize size = PadTileSize::Size1x1;
    std::optional<std::uint8_t> column;
    std::optional<std::uint32_t> row;
};
struct PackingCase {
    std::string name;
    std::uint8_t columns = 0;
    std::vector<CaseItem> items;
    // The expected outcome: the row count, and one cell per item in the order of `items`.
    std::uint32_t rows = 0;
    std::vector<PadPosition> cells;
};
struct PackingCases {
    std::vector<std::string> about;
    std::vector<PackingCase> cases;
};

}  // namespace
}  // namespace ostrel::desktop::pad

namespace ostrel::core::json {
using desktop::pad::CaseItem;
using desktop::pad::PackingCase;
using desktop::pad::PackingCases;
// The codecs stand in the namespace of the JsonCodec template, which is why the pad namespace
// closes and opens again around them. They come before read_cases, whose call needs them.
inline constexpr auto kCaseItemJson = record<CaseItem>("struct CaseItem", field<&CaseItem::size>("size"),
                                                       defaulted_optional_field<&CaseItem::column>("column"),
                                                       defaulted_optional_field<&CaseItem::row>("row"));
template <>
struct JsonCodec<CaseItem> : RecordCodec<kCaseItemJson> {};
inline constexpr auto kPackingCaseJson =
    record<PackingCase>("struct PackingCase", field<&PackingCase::name>("name"),
                        field<&PackingCase::columns>("columns"), field<&PackingCase::items>("items"),
                        field<&PackingCase::rows>("rows"), field<&PackingCase::cells>("cells"));
template <>
struct JsonCodec<PackingCase> : RecordCodec<kPackingCaseJson> {};
inline constexpr auto kPackingCasesJson = record<PackingCases>(
    "struct PackingCases", field<&PackingCases::about>("about"), field<&PackingCases::cases>("cases"));
template <>
struct JsonCodec<PackingCases> : RecordCodec<kPackingCasesJson> {};
}  // namespace ostrel::core::json

namespace ostrel::desktop::pad {
namespace {

// A document that cannot be read as cases adds a failure with the error's text and yields an empty
// set, so the caller still gets a value and has to check the count itself.
PackingCases read_cases() {
    std::ifstream file(std::string(OSTREL_TESTDATA_DIR) + "/pad/packing_cases.json");
    std::stringstream text;
    text << file.rdbuf();
    auto cases = core::json::read_json_document_as<PackingCases>(text.str());
    if (!cases) ADD_FAILURE() << cases.error().display();
    return cases ? std::move(*cases) : PackingCases{};
}

// A case's items in cell spans, which are the sizes' own.
std::vector<PadFrameItem> items_of(const PackingCase& c) {
    std::vector<PadFrameItem> items;
    for (const CaseItem& item : c.items) {
        const CellSpan span = tile_span(item.size);
        // The column alone decides whether an item is anchored; a case with a row but no column
        // would be placed as a free key. A column without a row means row 0.
        PadFrameItem frame_item{item.column.has_value(), item.row.value_or(0), item.column.value_or(0),
                                span.width, span.height};
        items.push_back(frame_item);
    }
    return items;
}

TEST(PadPacking, TheSharedCases) {
    const PackingCases cases = read_cases();
    // Stops here when the cases are missing or few, since the loop below would pass without
    // checking anything.
    ASSERT_GE(cases.cases.size(), 10u);
    for (const PackingCase& c : cases.cases) {
        const auto items = items_of(c);
        const PadPacking packing = pack_pad_frame_items(items, c.columns);
        EXPECT_EQ(packing.rows, c.rows) << c.name;
        EXPECT_EQ(packing.cells, c.cells) << c.name;
        // reserved_rows packs the items afresh, so it has to reach the same count by itself.
        EXPECT_EQ(reserved_rows(items, c.columns), c.rows) << c.name;
    }
}

// Every arrangement is complete and without overlap, and stays inside its rows.
TEST(PadPacking, NoTwoKeysShareACell) {
    // No item is anchored and 40 is within the limit of 80, so this list takes the dense path,
    // where the search may replace the greedy result.
    std::vector<PadFrameItem> items;
    const std::uint8_t widths[] = {1, 2, 1, 3, 2, 1, 4, 1, 2};
    for (std::size_t i = 0; i < 40; ++i) {
        const std::uint8_t width = widths[i % std::size(widths)];
        // A key of width 2 is two rows high only at odd i. The nine widths repeat with an odd
        // period, so each entry meets odd and even i in turn: the second entry gives 2×2 at i = 1
        // and 2×1 at i = 10.
        items.push_back({false, 0, 0, width, static_cast<std::uint8_t>(width == 2 && i % 2 ? 2 : 1)});
    }
    // The widest item is 4, so none is narrowed at these counts. With fewer columns the packer
    // would cut the width, and the cells worked out from the item's own width would no longer
    // match.
    for (std::uint8_t columns : {4, 5, 6}) {
        const PadPacking packing = pack_pad_frame_items(items, columns);
        CellSet cells;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto covered = covered_cells(packing.cells[i], {items[i].width, items[i].height});
            for (const GridCell& cell : covered) {
                // The insertion reports false for a cell that is already in the set, which is how
                // an overlap shows.
                EXPECT_TRUE(cells.insert(cell).second) << "cell taken twice, item " << i;
                EXPECT_LT(cell.column, columns);
                EXPECT_LT(cell.row, packing.rows);
            }
        }
    }
}

TEST(PadPacking, FrameSpansDependOnSizeAndSlider) {
    struct Case {
        std::string_view id;
        std::optional<PadTileSize> size;
        std::uint8_t width;
        std::uint8_t height;
    };
    const std::string instance = "volume:0f8fad5b-d9cb-469f-a165-70867728950e";
    const Case cases[] = {
        {"control:volume", std::nullopt, 4, 1},
        {"control:volume", PadTileSize::Size1x1, 4, 1},
        {"control:volume", PadTileSize::Size2x1, 3, 1},
        {"control:brightness", PadTileSize::Size3x1, 3, 1},
        {"control:brightness", PadTileSize::Size2x2, 2, 2},
        {"control:brightness", PadTileSize::Size4x1, 4, 1},
        {"control:output", std::nullopt, 1, 1},  // not a slider
        {"control:mute", PadTileSize::Size2x1, 2, 1},
        {"skill:0f8fad5b-d9cb-469f-a165-70867728950e", PadTileSize::Size3x1, 1, 1},
        {"skill:0f8fad5b-d9cb-469f-a165-70867728950e", PadTileSize::Size4x1, 1, 1},
        {"skill:0f8fad5b-d9cb-469f-a165-70867728950e", PadTileSize::Size2x2, 2, 2},
    };
    for (const Case& c : cases) {
        PadSizes sizes;
        // A case without a size leaves the map empty, so the lookup misses and the default span is
        // tested.
        if (c.size) sizes.emplace(c.id, *c.size);
        const PadFrameItem item = frame_span(c.id, sizes);
        EXPECT_EQ(std::pair(item.width, item.height), std::pair(c.width, c.height)) << c.id;
    }
    // An id with a further part after the slider's name must still count as a slider: at this size
    // an ordinary key would be 2 wide, so 3 tells them apart.
    PadSizes sizes{{"control:" + instance, PadTileSize::Size2x1}};
    EXPECT_EQ(frame_span("control:" + instance, sizes).width, 3);
}

TEST(PadPacking, TakesItsCellsFromTheLayoutsPositions) {
    PadLayout layout;
    layout.sizes = {{"control:volume", PadTileSize::Size2x1}};
    // A position is written column first, but a frame item lists its row first, so {3, 7} here
    // comes back as 7, 3 below. The slider has no position and keeps row 0, column 0, unanchored.
    layout.positions = {{"skill:0f8fad5b-d9cb-469f-a165-70867728950e", {3, 7}}};
    const std::string ids[] = {"control:volume", "skill:0f8fad5b-d9cb-469f-a165-70867728950e"};
    EXPECT_EQ(frame_item_spans(layout, ids),
              (std::vector<PadFrameItem>{{false, 0, 0, 3, 1}, {true, 7, 3, 1, 1}}));
}

// A key stored far down costs no rows above it, and its far edge is counted, not wrapped.
TEST(PadPacking, AKeyNearTheLastRowIsCountedNotWrapped) {
    // The first key covers rows 2^32 − 2 and 2^32 − 1, so its far edge is 2^32, one more than 32
    // bits can hold. The second has no stored cell and takes row 0, column 0, because the rows
    // above the first key are empty.
    const PadFrameItem items[] = {{true, UINT32_MAX - 1, 0, 2, 2}, {false, 0, 0, 1, 1}};
    const PadPacking packing = pack_pad_frame_items(items, 4);
    EXPECT_EQ(packing.rows, std::uint64_t{UINT32_MAX} + 1);
    EXPECT_EQ(packing.cells[1], (PadPosition{0, 0}));
    // The same 2^32 rows, held at the largest 32-bit value.
    EXPECT_EQ(reserved_rows(items, 4), UINT32_MAX);
}

}  // namespace
}  // namespace ostrel::desktop::pad
