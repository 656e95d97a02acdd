/*
 * Keeps the pad's layout, its positions and the bar's selection as JSON texts in the settings
 * store, and merges what a page sends with what the page cannot see. A load reads a text, parses
 * it and validates the record; an older form is also upgraded and has its order completed. A pad
 * save starts from such a load, builds the new record in memory and ends in store_pad_layout, so a
 * refusal on the way leaves the stored rows untouched. The steps inside a save depend on their
 * order: removed controls are worked out before the lists are moved, and sizes are restored before
 * cells.
 */
#include "pad/layout_store.hpp"

#include <algorithm>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/quick_deck.hpp"
#include "ostrel-storage/settings.hpp"
#include "pad/library.hpp"
#include "pad/texts.hpp"

namespace ostrel::desktop::pad {
namespace {

// T names the success type of the result that the refusal is converted to, so a caller spells out
// its own return type.
template <class T>
PadResult<T> fail(const TextRow& row) {
    return refuse(row);
}

// Keeps two outcomes apart: an absent key is a success holding nullopt, on which the loaders fall
// back to an older key or a default, while a failed read is an error that ends the operation.
PadResult<std::optional<std::string>> read(storage::Database& db, LogSink& log, std::string_view key) {
    OSTREL_TRY_MAP(value, from_storage(log), storage::read_setting(db, key));
    return std::move(value);
}

PadResult<std::vector<storage::SkillSummary>> saved_skills_by_creation(storage::Database& db, LogSink& log) {
    OSTREL_TRY_MAP(summaries, from_storage(log), storage::load_skill_summaries(db));
    sort_skill_summaries_by_created(summaries);
    return std::move(summaries);
}

// The order, the sizes and the positions name a skill with this prefix; the bar's selection holds
// the bare id text.
std::string skill_item_id(const core::Uuid& id) { return std::string(kSkillPrefix) + core::to_string(id); }

// Appends ids to a list, each once.
class OrderAppender {
public:
    // Keeps a reference, so the list must outlive the appender, and nothing else may add to it
    // meanwhile or present_ no longer matches it.
    explicit OrderAppender(std::vector<std::string>& order)
        : order_(order), present_(order.begin(), order.end()) {}
    // The set takes its copy first, so id is still whole when it is moved into the list. An id
    // already present keeps its earlier place.
    void append(std::string id) {
        if (present_.insert(id).second) order_.push_back(std::move(id));
    }

private:
    std::vector<std::string>& order_;
    IdSet present_;
};

// Every control as stored, then the quick deck's saved skills in deck order, then every saved skill,
// earliest created first: whichever the order does not hold yet.
PadResult<void> complete_order(storage::Database& db, LogSink& log, PadLayout& layout) {
    // Both reads come before the first append, so a failed one leaves the layout as it was.
    OSTREL_TRY(saved, saved_skills_by_creation(db, log));
    OSTREL_TRY_MAP(deck, from_storage(log), storage::load_quick_deck(db));

    OrderAppender order(layout.order);
    for (const std::string& ref : layout.controls) order.append(control_item_id(ref));
    for (const storage::QuickDeckBinding& binding : deck) {
        // The deck can still name a skill that is gone; without this test its id would enter the
        // order with no skill behind it.
        const bool is_saved = std::ranges::any_of(
            saved, [&](const storage::SkillSummary& summary) { return summary.id == binding.skill_id; });
        if (is_saved) order.append(skill_item_id(binding.skill_id));
    }
    // With an empty order, deck 2, 1 and saved skills 1, 2 and 3, the deck gives 2, 1 and this
    // loop adds just 3.
    for (const storage::SkillSummary& summary : saved) order.append(skill_item_id(summary.id));
    return {};
}

// The layout under pad_layout_v3 with the positions stored for it, if any.
PadResult<PadLayout> load_current_layout(storage::Database& db, LogSink& log, std::string_view text) {
    auto parsed = parse_pad_layout_json(text);
    if (!parsed) return fail<PadLayout>(row_of(texts::kTextRows, texts::kLayoutUnreadable));
    PadLayout layout = std::move(*parsed);
    // Positions come from their own key only, guarded by the fingerprint.
    layout.positions.clear();
    // Refuses a text that parses but breaks the rules before the positions are read.
    OSTREL_TRY_VOID(validate_pad_layout(layout));

    OSTREL_TRY(positions_text, read(db, log, kPadPositionsKey));
    if (!positions_text) return layout;
    auto stored = parse_pad_positions_json(*positions_text);
    if (!stored) return fail<PadLayout>(row_of(texts::kTextRows, texts::kPositionsUnreadable));
    // Positions saved for another placement would put keys on cells they were never given.
    if (stored->fingerprint != placement_fingerprint(layout)) return layout;
    layout.positions = std::move(stored->positions);
    // The positions were not there at the first check, so the layout is checked again with them.
    // Bad cells under a matching fingerprint refuse the whole load instead of being dropped.
    OSTREL_TRY_VOID(validate_pad_layout(layout));
    return layout;
}

// The layout of an older key or the default one, not yet completed.
PadResult<PadLayout> load_older_layout(storage::Database& db, LogSink& log) {
    // The newer of the two forms wins: while it is present, v1 is not even read. The caller
    // validates whatever comes back.
    OSTREL_TRY(v2, read(db, log, kPadLayoutV2Key));
    if (v2) {
        auto parsed = parse_pad_layout_json(*v2);
        if (!parsed) return fail<PadLayout>(row_of(texts::kTextRows, texts::kLayoutUnreadable));
        return upgrade_v2_pad_layout(std::move(*parsed));
    }
    OSTREL_TRY(v1, read(db, log, kPadLayoutV1Key));
    if (v1) {
        auto parsed = parse_legacy_pad_layout_json(*v1);
        if (!parsed) return fail<PadLayout>(row_of(texts::kTextRows, texts::kLayoutUnreadable));
        return migrate_v1_pad_layout(std::move(*parsed));
    }
    return default_pad_layout();
}

}  // namespace

PadResult<PadLayout> load_pad_layout(storage::Database& db, LogSink& log) {
    OSTREL_TRY(current, read(db, log, kPadLayoutKey));
    // A present v3 text settles the matter: if it is unreadable the load fails and does not fall
    // back to an older key. Its order is not completed either.
    if (current) return load_current_layout(db, log, *current);

    OSTREL_TRY(layout, load_older_layout(db, log));
    // Checked before completion, so a broken older layout is refused without reading the skills,
    // and again afterwards because completion changes the order.
    OSTREL_TRY_VOID(validate_pad_layout(layout));
    OSTREL_TRY_VOID(complete_order(db, log, layout));
    OSTREL_TRY_VOID(validate_pad_layout(layout));
    return layout;
}

PadResult<PadLayout> save_pad_placement(storage::Database& db, LogSink& log, PadPlacement next,
                                        const PadPlacement& expected) {
    OSTREL_TRY(loaded, load_pad_layout(db, log));
    const PadLayout& current = loaded;
    // Lists compare entry by entry, the maps by their entries; the look is not compared.
    if (placement_of(current) != expected) return std::unexpected(pad_layout_conflict_error());

    // The controls this save takes off the pad leave the bar with it.
    IdSet removed;
    // Collects the item ids of controls that current has and next lacks. It has to run before
    // next.controls is moved into the new layout.
    add_pad_control_ids(current.controls, next.controls, removed);
    std::optional<std::vector<std::string>> bar_ids;
    // The bar is read just when a control leaves. Otherwise, or when there is no selection,
    // bar_ids stays empty and the bar's row is not written.
    if (!removed.empty()) {
        OSTREL_TRY(selection, load_quickbar_layout(db, log));
        if (selection) {
            bar_ids = std::move(selection->ids);
            std::erase_if(*bar_ids, [&](const std::string& id) { return removed.contains(id); });
        }
    }

    PadLayout layout{
        next.version, std::move(next.controls), std::move(next.order), std::move(next.sizes), next.columns,
        current.look, std::move(next.positions)};
    // Walks the controls that were on the pad, not the decorations, so a decoration for a control
    // that was not on it survives.
    if (layout.look)
        for (const std::string& ref : current.controls)
            if (std::ranges::find(layout.controls, ref) == layout.controls.end())
                layout.look->controls.erase(ref);

    OSTREL_TRY(hidden_ids, hidden_saved_skill_ids(db, log));
    IdSet hidden;
    for (const std::string& id : hidden_ids) hidden.insert(std::string(kSkillPrefix) + id);

    // Hidden skills back at their index in the order, or at the end when the order is shorter now.
    IdSet in_order(layout.order.begin(), layout.order.end());
    // Going up through the old order makes the indexes fit: with old a, h1, h2, b and new b, a, h1
    // goes in at 1 and h2 at 2, giving b, h1, h2, a.
    for (std::size_t i = 0; i < current.order.size(); ++i) {
        const std::string& id = current.order[i];
        if (!hidden.contains(id) || in_order.contains(id)) continue;
        layout.order.insert(
            layout.order.begin() + static_cast<std::ptrdiff_t>(std::min(i, layout.order.size())), id);
        in_order.insert(id);
        // try_emplace lets a size the page sent for this id win over the stored one.
        if (const auto size = current.sizes.find(id); size != current.sizes.end())
            layout.sizes.try_emplace(id, size->second);
    }
    // And on their cells, unless a key the page placed covers one of them now.
    CellSet occupied;
    // The spans depend on layout.sizes, so the hidden skills' sizes must already be back, or a
    // large key would be tested as a smaller one.
    add_covered_pad_cells(layout.positions, layout.sizes, occupied);
    for (const auto& [id, at] : current.positions) {
        if (!hidden.contains(id) || layout.positions.contains(id) || !in_order.contains(id)) continue;
        const auto cells = covered_cells(at, cell_span(id, layout.sizes));
        if (std::ranges::any_of(cells, [&](const GridCell& cell) { return occupied.contains(cell); }))
            continue;
        // Claims the cells at once, so the next hidden skill is also tested against this one.
        occupied.insert(cells.begin(), cells.end());
        layout.positions.emplace(id, at);
    }

    OSTREL_TRY_VOID(store_pad_layout(db, log, layout, bar_ids));
    return layout;
}

PadResult<PadLayout> set_pad_control_decoration(storage::Database& db, LogSink& log, std::string_view control,
                                                PadDecoration decoration, bool add) {
    // Both arguments are checked before anything is read from the library.
    if (!parse_pad_control_ref(control) || !pad_decoration_is_valid(decoration))
        return fail<PadLayout>(row_of(texts::kTextRows, texts::kAppearanceInvalid));
    OSTREL_TRY(layout, load_pad_layout(db, log));

    if (add) {
        if (std::ranges::find(layout.controls, control) != layout.controls.end())
            return fail<PadLayout>(row_of(texts::kTextRows, texts::kControlAlreadyAdded));
        // The saved skills first, so the new control comes after every key the pad shows.
        OSTREL_TRY(saved, saved_skills_by_creation(db, log));
        OrderAppender order(layout.order);
        for (const storage::SkillSummary& summary : saved) order.append(skill_item_id(summary.id));
        layout.controls.emplace_back(control);
        // An id the order already holds stays where it is: a second one would make the layout
        // unsavable.
        order.append(control_item_id(control));
    }
    // A layout without a look gets one here. The decoration below then replaces the control's
    // earlier one as a whole, with no merging of fields.
    if (!layout.look) layout.look.emplace();
    layout.look->controls.insert_or_assign(std::string(control), std::move(decoration));

    OSTREL_TRY_VOID(store_pad_layout(db, log, layout, std::nullopt));
    return layout;
}

PadResult<std::optional<QuickbarLayout>> load_quickbar_layout(storage::Database& db, LogSink& log) {
    OSTREL_TRY(text, read(db, log, kQuickbarLayoutKey));
    if (!text) return std::optional<QuickbarLayout>();
    auto selection = parse_quickbar_layout_json(*text);
    if (!selection)
        return fail<std::optional<QuickbarLayout>>(row_of(texts::kTextRows, texts::kQuickbarUnreadable));
    // An absent row and the stored text null both come back as no selection; the rules apply to an
    // actual selection.
    if (*selection && !quickbar_selection_is_valid(**selection))
        return fail<std::optional<QuickbarLayout>>(
            row_of(texts::kTextRows, texts::kQuickbarSelectionInvalid));
    return std::move(*selection);
}

PadResult<std::optional<QuickbarLayout>> save_quickbar_layout(storage::Database& db, LogSink& log,
                                                              std::optional<QuickbarLayout> selection) {
    OSTREL_TRY(hidden, hidden_saved_skill_ids(db, log));
    // Read even when the new selection is none, so a stored text that does not load refuses the
    // save.
    OSTREL_TRY(stored, load_quickbar_layout(db, log));

    if (selection && stored) {
        std::vector<std::string>& ids = selection->ids;
        const std::vector<std::string>& before = stored->ids;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Anything else missing from the new selection was taken off by the page and stays
            // off.
            if (!hidden.contains(before[i]) || std::ranges::find(ids, before[i]) != ids.end()) continue;
            ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(std::min(i, ids.size())), before[i]);
        }
    }
    if (selection) {
        OSTREL_TRY(offered, offered_saved_skills(db, log));
        IdSet eligible;
        collect_skill_id_texts(std::move(offered), eligible);
        IdSet seen;
        for (const std::string& id : selection->ids) {
            // The check runs after the merge, so hidden skills need their own clause: they were
            // just put back and would otherwise refuse the save.
            const bool allowed = eligible.contains(id) || is_quickbar_control_id(id) || hidden.contains(id);
            if (!seen.insert(id).second || !allowed)
                return fail<std::optional<QuickbarLayout>>(
                    row_of(texts::kTextRows, texts::kQuickbarIdsInvalid));
        }
    }

    OSTREL_TRY_MAP_VOID(from_storage(log), storage::write_setting(db, kQuickbarLayoutKey,
                                                                  write_quickbar_layout_json(selection)));
    return selection;
}

PadResult<void> store_pad_layout(storage::Database& db, LogSink& log, const PadLayout& layout,
                                 const std::optional<std::vector<std::string>>& bar_ids) {
    OSTREL_TRY_VOID(validate_pad_layout(layout));
    // Works on a copy because the fingerprint and the positions row below still need the caller's
    // full layout.
    PadLayout without_positions = layout;
    without_positions.positions.clear();
    std::vector<storage::SettingPair> pairs;
    pairs.push_back({std::string(kPadLayoutKey), write_pad_layout_json(without_positions)});
    // Written even when there are no positions, so that older cells do not remain in the row.
    pairs.push_back({std::string(kPadPositionsKey), write_pad_positions_json(PadPositions{
                                                        placement_fingerprint(layout), layout.positions})});
    // An absent bar_ids leaves the bar's row alone, while an empty list is written as a selection
    // with no keys.
    if (bar_ids)
        pairs.push_back(
            {std::string(kQuickbarLayoutKey), write_quickbar_layout_json(QuickbarLayout{*bar_ids})});
    OSTREL_TRY_MAP_VOID(from_storage(log), storage::write_settings(db, pairs));
    return {};
}

}  // namespace ostrel::desktop::pad
