/*
 * Lists a laptop's built-in panels and reads, rounds, changes and awaits their brightness through
 * WMI. Panel ids carry the WMI instance name, which is also what ties together the three classes
 * used: one for levels, one for the change and one for names. Reading, rounding and changing each
 * go through find_panel, which connects, queries the class and picks the instance, so a panel that
 * has gone is noticed at that moment. Polling repeats the read until the level fits. Apart from
 * optional data such as names and level lists, a failure ends the operation as a panel error.
 */
#include "ostrel-platform-windows/brightness.hpp"

#include <fmt/format.h>

#include <optional>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/device_errors.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;

constexpr std::u16string_view kNamespace = u"ROOT\\WMI";
// This class supplies the current level and the list of levels, the next one carries the method
// that changes it, and the third holds the friendly name. Their instances for one panel are
// matched by InstanceName.
constexpr std::u16string_view kBrightnessClass = u"WmiMonitorBrightness";
constexpr std::u16string_view kMethodsClass = u"WmiMonitorBrightnessMethods";
constexpr std::u16string_view kMonitorIdClass = u"WmiMonitorID";
constexpr std::u16string_view kSetBrightness = u"WmiSetBrightness";
// A reading above this is an error, while a listed level above it is merely passed over.
constexpr std::uint32_t kMaxPercent = 100;
// The longest arrays of levels and of name units a panel is trusted with (upper minus lower bound).
constexpr std::int64_t kMaxLevelSpan = 255;
// Both bounds belong to the array, so a span of 128 admits 129 units, and one of 255 admits 256
// levels.
constexpr std::int64_t kMaxNameSpan = 128;

// Returns the bare unexpected value, which converts to a result of whatever type the calling
// function returns.
std::unexpected<engine::PlatformError> fail(std::string detail) {
    return std::unexpected(panel_error(std::move(detail)));
}
std::unexpected<engine::PlatformError> failed(std::string_view call, win::Hresult code) {
    return fail(failed_call(call, code));
}
// Ties object_or to panel_error, so a COM call that should yield an object can be used directly
// inside OSTREL_TRY with the call's name in the error.
template <class T>
engine::PlatformResult<std::unique_ptr<T>> panel_object(
    std::expected<std::unique_ptr<T>, win::Hresult> answer, std::string_view call) {
    return object_or(std::move(answer), call, panel_error);
}

engine::PlatformResult<win::Variant> property(const win::WbemClassObject& object, std::u16string_view name) {
    auto value = object.get(name);
    // The property name goes into the call text, as in IWbemClassObject::Get(CurrentBrightness),
    // so failures of different properties can be told apart.
    if (!value) return failed(fmt::format("IWbemClassObject::Get({})", from_utf16(name)), value.error());
    return std::move(*value);
}

engine::PlatformResult<std::string> text_property(const Systems& systems, const win::WbemClassObject& object,
                                                  std::u16string_view name) {
    OSTREL_TRY(value, property(object, name));
    auto text = systems.wmi.variant_to_bstr(value);
    if (!text) return failed("PropVariantToBSTR", text.error());
    return from_utf16(*text);
}

engine::PlatformResult<std::uint32_t> number_property(const Systems& systems,
                                                      const win::WbemClassObject& object,
                                                      std::u16string_view name) {
    // The value is converted and not checked for one exact type, so callers need not know which
    // integer type WMI delivers the property in.
    OSTREL_TRY(value, property(object, name));
    auto number = systems.wmi.variant_to_uint32(value);
    if (!number) return failed("VariantToUInt32", number.error());
    return *number;
}

// The elements of a one-dimensional array property of the given element type, or none when the
// property is of another type, longer than `max_span` or cannot be read whole.
std::optional<std::vector<std::uint32_t>> array_property(const Systems& systems,
                                                         const win::WbemClassObject& object,
                                                         std::u16string_view name, std::uint16_t element_type,
                                                         std::int64_t max_span) {
    // Errors become an empty answer here, unlike in the two functions above, because the callers
    // treat these arrays as optional.
    auto value = object.get(name);
    // The type must match exactly: the array flag combined with the element type. A caller that
    // accepts two element types has to ask twice.
    if (!value || value->type != (win::vt::kArray | element_type) || !value->array) return std::nullopt;
    auto lower = systems.wmi.safe_array_lower_bound(*value->array);
    auto upper = systems.wmi.safe_array_upper_bound(*value->array);
    if (!lower || !upper) return std::nullopt;
    // Widened to 64 bits before subtracting, since the distance between two 32-bit bounds may not
    // fit in 32 bits. The check comes before the loop so that a huge array is never walked.
    if (std::int64_t{*upper} - std::int64_t{*lower} > max_span) return std::nullopt;
    std::vector<std::uint32_t> elements;
    // The 64-bit counter can step past the largest 32-bit upper bound without overflow. An upper
    // bound just below the lower one means an empty array and yields an empty list, which is not
    // the same as none.
    for (std::int64_t i = *lower; i <= *upper; ++i) {
        auto element = systems.wmi.safe_array_element(*value->array, static_cast<std::int32_t>(i));
        // A list with a gap would be misleading, so one unreadable element discards the whole
        // array.
        if (!element) return std::nullopt;
        elements.push_back(*element);
    }
    return elements;
}

// The panel's name from its WmiMonitorID instance: the UTF-16 units without their zeros, trimmed.
std::string panel_name(const Systems& systems, std::span<const std::unique_ptr<win::WbemClassObject>> ids,
                       std::string_view instance_name) {
    for (const auto& id : ids) {
        auto name = text_property(systems, *id, u"InstanceName");
        // An instance whose name cannot be read is skipped and the search goes on; it must not
        // cost the panel its name.
        if (!name || *name != instance_name) continue;
        // The name's units come as unsigned 16-bit values, or as 32-bit integers, which is how WMI
        // hands every uint16[] property over.
        auto units = array_property(systems, *id, u"UserFriendlyName", win::vt::kUi2, kMaxNameSpan);
        if (!units) units = array_property(systems, *id, u"UserFriendlyName", win::vt::kI4, kMaxNameSpan);
        // The instance was the right one, so without units there is nothing more to look for and
        // the default name is used.
        if (!units) break;
        std::u16string text;
        // Zeros are dropped wherever they stand, not just at the end: 68, 69, 0, 0 becomes "DE".
        for (std::uint32_t unit : *units)
            if (unit != 0) text += static_cast<char16_t>(unit);
        // Kept in a variable of its own because the trimmed view below points into it.
        const std::string decoded = from_utf16(text);
        const std::string_view trimmed = core::trim_white_space(decoded);
        if (!trimmed.empty()) return std::string(trimmed);
        break;
    }
    return std::string(kDefaultPanelName);
}

// The panel's instance of a class, found afresh.
struct PanelInstance {
    // Kept together with the instance because changing the brightness runs further calls on the
    // same connection.
    std::unique_ptr<win::WbemServices> services;
    std::vector<std::unique_ptr<win::WbemClassObject>> instances;
    // Points at an object owned by the vector above. Moving the struct moves the owning pointers
    // but not the objects, so this stays valid as long as the struct lives.
    const win::WbemClassObject* panel = nullptr;
};

engine::PlatformResult<PanelInstance> find_panel(const Systems& systems, std::u16string_view class_name,
                                                 std::string_view panel_id) {
    PanelInstance found;
    OSTREL_TRY(services, connect_wmi(systems));
    found.services = std::move(services);
    OSTREL_TRY(instances, query_active_wmi_instances(*found.services, class_name));
    found.instances = std::move(instances);
    found.panel = find_panel_instance(systems, found.instances, panel_id);
    // Reached when the id lacks the prefix, as well as when no active instance has its name.
    if (!found.panel) return fail(std::string(panel_detail::kDisconnected));
    return found;
}

}  // namespace

engine::PlatformError panel_error(std::string detail) {
    return pe::Unexpected{std::string(op::kBuiltInBrightness), std::move(detail)};
}

engine::PlatformResult<std::unique_ptr<win::WbemServices>> connect_wmi(const Systems& systems) {
    // COM has to be initialised on the calling thread before the locator can be created.
    com_init_once(systems.com);
    OSTREL_TRY(locator, panel_object(systems.wmi.create_locator(), "CoCreateInstance(WbemLocator)"));
    OSTREL_TRY(services, panel_object(locator->connect_server(kNamespace), "IWbemLocator::ConnectServer"));
    // Sets the security of later calls on this connection: the caller is authenticated for each
    // call and WMI may act under the caller's identity. It must happen before the first query.
    const win::Hresult blanket =
        services->set_proxy_blanket(win::rpc::kAuthnWinNt, win::rpc::kAuthzNone, win::rpc::kAuthnLevelCall,
                                    win::rpc::kImpLevelImpersonate, win::rpc::kEoacNone);
    // Negative codes are failures. Zero and positive codes count as success, so a result such as
    // S_FALSE passes.
    if (blanket < 0) return failed("CoSetProxyBlanket", blanket);
    return services;
}

engine::PlatformResult<std::vector<std::unique_ptr<win::WbemClassObject>>> query_active_wmi_instances(
    const win::WbemServices& services, std::u16string_view class_name) {
    // For the name class this gives SELECT * FROM WmiMonitorID WHERE Active = TRUE, which leaves
    // out monitors that are not in use.
    const std::u16string query = u"SELECT * FROM " + std::u16string(class_name) + u" WHERE Active = TRUE";
    // With these flags the query returns before its results are ready and they can be walked once,
    // forwards. Errors of the query may therefore first appear in the loop below.
    OSTREL_TRY(enumerator,
               panel_object(services.exec_query(u"WQL", query,
                                                win::kWbemFlagReturnImmediately | win::kWbemFlagForwardOnly),
                            "IWbemServices::ExecQuery"));
    std::vector<std::unique_ptr<win::WbemClassObject>> instances;
    // The cap also bounds the waiting: 32 objects at up to 500 ms each is 16 seconds at worst.
    while (instances.size() < kMaxWmiInstances) {
        auto next = enumerator->next(kWmiNextTimeoutMs);
        // A failure part way discards the instances already collected, in contrast to a timeout,
        // which keeps them.
        if (!next) return failed("IEnumWbemClassObject::Next", next.error());
        // No object: the enumeration is finished, or WMI did not answer in time; either ends it.
        if (!*next) break;
        instances.push_back(std::move(*next));
    }
    return instances;
}

const win::WbemClassObject* find_panel_instance(
    const Systems& systems, std::span<const std::unique_ptr<win::WbemClassObject>> instances,
    std::string_view panel_id) {
    // An id of another kind of device can never match, so no instance is asked for its name.
    if (!panel_id.starts_with(kPanelIdPrefix)) return nullptr;
    // The id "wmi:PANEL_0" looks for the instance "PANEL_0".
    const std::string_view wanted = panel_id.substr(kPanelIdPrefix.size());
    for (const auto& instance : instances) {
        auto name = text_property(systems, *instance, u"InstanceName");
        // The names must be equal to the letter. The pointer returned is borrowed from the
        // caller's instances and must not outlive them.
        if (name && *name == wanted) return instance.get();
    }
    return nullptr;
}

engine::PlatformResult<std::vector<engine::DeviceInfo>> list_brightness_panels(const Systems& systems) {
    OSTREL_TRY(services, connect_wmi(systems));
    // Names are a nicety: panels are listed without them when WMI cannot tell them.
    auto ids = query_active_wmi_instances(*services, kMonitorIdClass);
    // A named empty list, so that the choice between it and the real one below yields a reference.
    // The vectors own their objects through unique_ptr and could not be copied.
    const std::vector<std::unique_ptr<win::WbemClassObject>> no_ids;
    // Unlike the names, this query is essential, and its failure is the answer.
    OSTREL_TRY(panels, query_active_wmi_instances(*services, kBrightnessClass));
    std::vector<engine::DeviceInfo> out;
    for (const auto& panel : panels) {
        auto instance_name = text_property(systems, *panel, u"InstanceName");
        // Without an instance name no id can be formed, and the panel could not be found again
        // later.
        if (!instance_name) continue;
        out.push_back(engine::DeviceInfo{.id = std::string(kPanelIdPrefix) + *instance_name,
                                         .name = panel_name(systems, ids ? *ids : no_ids, *instance_name),
                                         .kind = "brightness",
                                         .supported = true});
    }
    return out;
}

engine::PlatformResult<std::uint8_t> read_panel_brightness(const Systems& systems,
                                                           std::string_view panel_id) {
    OSTREL_TRY(found, find_panel(systems, kBrightnessClass, panel_id));
    OSTREL_TRY(current, number_property(systems, *found.panel, u"CurrentBrightness"));
    // Checked before narrowing to 8 bits; a reading of 300 would otherwise turn into a plausible
    // 44.
    if (current > kMaxPercent) return fail(std::string(panel_detail::kInvalid));
    return static_cast<std::uint8_t>(current);
}

std::uint8_t snap_to_levels(std::span<const std::uint32_t> levels, std::uint8_t percent) {
    std::optional<std::uint32_t> best;
    std::uint32_t best_distance = 0;
    for (std::uint32_t level : levels) {
        if (level > kMaxPercent) continue;
        // The values are unsigned, so the smaller is subtracted from the larger to avoid wrapping
        // round.
        const std::uint32_t distance = level > percent ? level - percent : percent - level;
        // The strict comparison lets the first of two equally near levels win. With levels 20 and
        // 40 and a request of 30, both are 10 away and 20 is kept.
        if (!best || distance < best_distance) {
            best = level;
            best_distance = distance;
        }
    }
    return best ? static_cast<std::uint8_t>(*best) : percent;
}

engine::PlatformResult<std::uint8_t> snap_panel_level(const Systems& systems, std::string_view panel_id,
                                                      std::uint8_t percent) {
    // A panel that cannot be found is an error here, while an unreadable level list is not.
    OSTREL_TRY(found, find_panel(systems, kBrightnessClass, panel_id));
    // A panel whose levels cannot be read lists none; the request then stands as it is.
    const auto levels = array_property(systems, *found.panel, u"Level", win::vt::kUi1, kMaxLevelSpan);
    return snap_to_levels(levels ? *levels : std::vector<std::uint32_t>{}, percent);
}

engine::PlatformResult<void> set_panel_brightness(const Systems& systems, std::string_view panel_id,
                                                  std::uint8_t percent) {
    // The change is made on the panel's instance of the methods class, which is a different object
    // from the one that reports the level.
    OSTREL_TRY(found, find_panel(systems, kMethodsClass, panel_id));
    // The path names this one instance, so the method runs on the chosen panel and not on another.
    OSTREL_TRY(path, text_property(systems, *found.panel, u"__PATH"));
    // The method's parameters are described by the class definition and not by its instances, so
    // the class is fetched separately.
    auto methods = found.services->get_object(kMethodsClass);
    if (!methods) return failed("IWbemServices::GetObject", methods.error());
    if (!*methods) return fail(std::string(panel_detail::kClassMissing));
    auto in_class = (*methods)->get_method_in_parameters(kSetBrightness);
    if (!in_class) return failed("IWbemClassObject::GetMethod", in_class.error());
    if (!*in_class) return fail(std::string(panel_detail::kMethodMissing));
    // The description is only a template; a fresh instance of it carries the actual arguments.
    OSTREL_TRY(in, panel_object((*in_class)->spawn_instance(), "IWbemClassObject::SpawnInstance"));
    // The timeout is handed over as the text "0" and the brightness below as a 32-bit number. Each
    // is checked as it is set, so the method does not run with an argument missing.
    if (const win::Hresult put = in->put(u"Timeout", win::Variant{.type = win::vt::kBstr, .text = u"0"});
        put < 0)
        return failed("IWbemClassObject::Put(Timeout)", put);
    if (const win::Hresult put =
            in->put(u"Brightness", win::Variant{.type = win::vt::kUi4, .number = percent});
        put < 0)
        return failed("IWbemClassObject::Put(Brightness)", put);
    // Success here says that the call was carried out. Whether the method accepted the level is
    // told by ReturnValue in its result, where anything but 0 is a refusal.
    auto out = found.services->exec_method(to_utf16(path), kSetBrightness, in.get());
    if (!out) return failed("IWbemServices::ExecMethod", out.error());
    if (!*out) return fail(std::string(panel_detail::kResultMissing));
    OSTREL_TRY(answer, number_property(systems, **out, u"ReturnValue"));
    if (answer != 0) return fail(std::string(panel_detail::kRejected));
    // The request has been accepted, but the panel has not been read back. That is left to
    // poll_panel_brightness.
    return {};
}

engine::PlatformResult<bool> poll_panel_brightness(const Systems& systems, std::string_view panel_id,
                                                   std::uint8_t expected) {
    for (int read = 1;; ++read) {
        // There is no wait before the first read, so four reads include three waits, 240 ms in
        // all. Each read also connects and queries anew, which comes on top.
        if (read > 1) systems.sleeper.sleep_for(kPanelPollInterval);
        auto current = read_panel_brightness(systems, panel_id);
        // The 8-bit values are subtracted as int and cannot wrap. For an expected 70, readings of
        // 69, 70 and 71 are accepted. A failed read counts as not there yet.
        if (current && (*current > expected ? *current - expected : expected - *current) <= 1) return true;
        // Only the last read decides the outcome: an earlier error is forgotten if this read
        // succeeds with another level, and the answer is then false.
        if (read == kPanelPollReads) {
            if (!current) return std::unexpected(current.error());
            return false;
        }
    }
}

}  // namespace ostrel::platform
