// Bad bytes must never crash the skill file reader or make it hold more than its limits, and what it
// accepts must be a valid skill without calls whose permissions and remap needs follow from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-share/archive.hpp"

namespace {

class FixedUuids final : public ostrel::core::UuidSource {
public:
    ostrel::core::Uuid new_v4() override {
        ostrel::core::Uuid id;
        id.bytes[6] = 0x40;
        id.bytes[8] = 0x80;
        id.bytes[15] = 1;
        return id;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrel;
    FixedUuids uuids;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto preview = share::inspect_skill_archive(bytes, uuids);
    if (!preview) {
        (void)share::format_skill_file_error(preview.error());
        return 0;
    }
    if (!core::validate_skill(preview->skill) || share::has_skill_calls(preview->skill)) std::abort();
    if (preview->skill.icon.kind != core::IconKind::Builtin) std::abort();
    if (preview->permissions != share::skill_permissions(preview->skill)) std::abort();
    return 0;
}
