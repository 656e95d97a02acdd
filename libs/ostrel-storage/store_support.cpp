#include "ostrel-storage/store_support.hpp"

#include "ostrel-core/support/uuid.hpp"

namespace ostrel::storage {

std::string uuid_key(std::string_view id) {
    if (auto uuid = core::parse_uuid(id)) return core::to_string(*uuid);
    return std::string(id);
}

}  // namespace ostrel::storage
