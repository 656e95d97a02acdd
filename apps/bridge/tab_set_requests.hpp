#pragma once
// The requests the bridge serves without a browser client: ping and the tab sets.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/native_io.hpp"
#include "bridge/reply.hpp"
#include "bridge/request.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/tab_sets.hpp"

namespace ostrel::bridge {

inline constexpr std::size_t kMaxTabSetTabs = 200;
inline constexpr std::size_t kMaxTabSetUrlBytes = 2'048;
inline constexpr std::size_t kMaxTabSetTitleChars = 300;
inline constexpr std::size_t kMaxTabSetNameChars = 80;
inline constexpr std::string_view kDefaultTabSetName = "저장한 탭";

using core::clean_text;

// Drops tabs whose address is over 2,048 bytes or not a supported web address; keeps the others in
// order with their titles cleaned to 300 characters.
std::vector<storage::TabSetUrl> clean_incoming_tabs(std::span<const IncomingTab> tabs);

BridgeReply handle_ping();
BridgeReply handle_save_tab_set(storage::Database& db, const SaveTabSetData& data, ByteSink& errors);
BridgeReply handle_list_tab_sets(storage::Database& db, ByteSink& errors);
BridgeReply handle_delete_tab_set(storage::Database& db, const DeleteTabSetData& data, ByteSink& errors);

}  // namespace ostrel::bridge
