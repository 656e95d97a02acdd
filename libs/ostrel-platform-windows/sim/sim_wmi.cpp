/*
 * Answers the WMI calls of a brightness client from the panels held in the desktop's shared
 * SimModel. Control runs down a chain of owned objects: create_locator gives a locator,
 * connect_server the services, exec_query an enumerator, and next one object per row. To set a
 * level, a client takes the methods class from get_object, its in-parameters from
 * get_method_in_parameters, puts Brightness there and passes the object to exec_method with a
 * row's __PATH. Model state is reached through desktop_.access, where m.meet first lets a scripted
 * fault replace the answer. Rows are copies, so only exec_method changes a panel.
 */
#include "ostrel-platform-windows/sim/sim_wmi.hpp"

#include <fmt/format.h>

#include <map>

#include "ostrel-platform-windows/sim/live_object.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {
namespace {

// The top bit marks an HRESULT as a failure, so as signed values these are negative. That keeps
// them out of the "0 or above" branch when exec_query and exec_method send them through
// faulted_object.
constexpr win::Hresult kWbemNotFound = static_cast<win::Hresult>(0x80041002u);
constexpr win::Hresult kWbemInvalidParameter = static_cast<win::Hresult>(0x80041008u);
constexpr win::Hresult kWbemInvalidClass = static_cast<win::Hresult>(0x80041010u);
constexpr win::Hresult kWbemInvalidNamespace = static_cast<win::Hresult>(0x8004100Eu);
constexpr win::Hresult kWbemInvalidQuery = static_cast<win::Hresult>(0x80041017u);
constexpr win::Hresult kWbemInvalidQueryType = static_cast<win::Hresult>(0x80041018u);
constexpr win::Hresult kWbemInvalidMethod = static_cast<win::Hresult>(0x8004102Eu);
constexpr win::Hresult kTypeMismatch = static_cast<win::Hresult>(0x80020005u);
constexpr win::Hresult kBadIndex = static_cast<win::Hresult>(0x8002000Bu);
constexpr win::Hresult kArithmeticOverflow = static_cast<win::Hresult>(0x80070216u);

constexpr std::u16string_view kNamespace = u"ROOT\\WMI";
constexpr std::u16string_view kBrightnessClass = u"WmiMonitorBrightness";
constexpr std::u16string_view kMethodsClass = u"WmiMonitorBrightnessMethods";
constexpr std::u16string_view kMonitorIdClass = u"WmiMonitorID";
constexpr std::u16string_view kSetBrightness = u"WmiSetBrightness";
constexpr std::u16string_view kQueryStart = u"SELECT * FROM ";
constexpr std::u16string_view kQueryEnd = u" WHERE Active = TRUE";

// Template argument for CountedObject: it tells the shared base which counter in the model belongs
// to the WMI objects, the one SimWmi::live_objects reads.
std::int64_t& wmi_objects(SimModel& m) { return m.panels.live_objects; }
using LiveObject = CountedObject<wmi_objects>;

using Properties = std::map<std::u16string, win::Variant, std::less<>>;

// A fault on a call that hands back an object: a code of 0 or above is a success without one.
template <class T>
ObjectResult<T> faulted_object(const Fault& fault) {
    if (fault.code >= 0) return std::unique_ptr<T>();
    return std::unexpected(static_cast<win::Hresult>(fault.code));
}

win::Variant text(std::u16string value) {
    return win::Variant{.type = win::vt::kBstr, .text = std::move(value)};
}
win::Variant yes() { return win::Variant{.type = win::vt::kBool, .number = 1}; }
template <class Units>
win::Variant array_of(std::uint16_t element_type, const Units& units) {
    // lower_bound keeps its default here. Readers have to ask safe_array_lower_bound rather than
    // assume where the indexes start.
    win::SafeArray array;
    for (auto unit : units) array.elements.push_back(unit);
    // The array flag is combined with the element type, so a reader can tell a byte array from a
    // 16-bit one by the type alone.
    return win::Variant{.type = static_cast<std::uint16_t>(win::vt::kArray | element_type),
                        .array = std::move(array)};
}

// The object path WMI gives an instance of the methods class, backslashes doubled inside the quotes.
std::u16string methods_path(std::u16string_view instance_name) {
    // An instance name DISPLAY\ABC_0 ends up as InstanceName="DISPLAY\\ABC_0". exec_method
    // rebuilds this string for each active panel and compares it whole, so a change in the
    // escaping changes both the __PATH handed out and the paths accepted.
    std::u16string escaped;
    for (char16_t c : instance_name) {
        if (c == u'\\' || c == u'"') escaped += u'\\';
        escaped += c;
    }
    return u"\\\\.\\ROOT\\WMI:WmiMonitorBrightnessMethods.InstanceName=\"" + escaped + u"\"";
}

// The level a panel lands on: the one it supports nearest the request, the lower one of two as near.
std::uint32_t landing_level(const SimPanel& panel, std::uint32_t request) {
    // With levels 0, 25, 50, 75, 100 a request of 60 lands on 50 (10 away against 15), and 250
    // lands on 100. With 40 and 60 a request of 50 is a tie and gives 40. The list may be in any
    // order; an empty one returns the request itself.
    std::optional<std::uint32_t> landing;
    for (std::uint32_t level : panel.levels) {
        // The larger value has to come first: these are unsigned, and 50 - 60 would wrap to a huge
        // distance.
        const auto distance = [&](std::uint32_t l) { return l > request ? l - request : request - l; };
        if (!landing || distance(level) < distance(*landing) ||
            (distance(level) == distance(*landing) && level < *landing))
            landing = level;
    }
    return landing.value_or(request);
}

// One class plays class object, instance and parameter block. Each object owns its property map,
// so a put changes neither the panel nor the row it was copied from.
class SimWbemObject final : public win::WbemClassObject, LiveObject {
public:
    // Only MethodsClass is ever tested, in get_method_in_parameters; the other kinds behave alike.
    enum class Kind { Instance, MethodsClass, InParameters, OutParameters };
    SimWbemObject(const SimDesktop& desktop, Kind kind, Properties properties)
        : LiveObject(desktop), kind_(kind), properties_(std::move(properties)) {}

    // Lets exec_method read the in-parameters directly. Going through get would enter
    // desktop_.access a second time from inside it and could meet a fault scripted for Get.
    const Properties& properties() const { return properties_; }

    std::expected<win::Variant, win::Hresult> get(std::u16string_view name) const override {
        const auto fault =
            desktop_.access([&](SimModel& m) { return m.meet(call::kWbemGet, std::nullopt, name); });
        if (fault) return std::unexpected(static_cast<win::Hresult>(fault->code));
        auto it = properties_.find(name);
        // A property that exists but holds a null variant is a success; only a name missing from
        // the map is an error.
        if (it == properties_.end()) return std::unexpected(kWbemNotFound);
        return it->second;
    }

    win::Hresult put(std::u16string_view name, const win::Variant& value) override {
        const auto fault =
            desktop_.access([&](SimModel& m) { return m.meet(call::kWbemPut, std::nullopt, name); });
        if (fault) return static_cast<win::Hresult>(fault->code);
        auto it = properties_.find(name);
        // Properties can be overwritten but not added. The variant's type is not checked here: a
        // Brightness of the wrong type is accepted and turned down later by exec_method.
        if (it == properties_.end()) return kWbemNotFound;
        it->second = value;
        return win::kSOk;
    }

    ObjectResult<win::WbemClassObject> get_method_in_parameters(std::u16string_view method) const override {
        const auto fault =
            desktop_.access([&](SimModel& m) { return m.meet(call::kGetMethod, std::nullopt, method); });
        if (fault) return faulted_object<win::WbemClassObject>(*fault);
        if (kind_ != Kind::MethodsClass || method != kSetBrightness) return std::unexpected(kWbemNotFound);
        // Both parameters start as null, so exec_method rejects the block until Brightness has
        // been put. Timeout can be put as well, but exec_method does not read it.
        return std::make_unique<SimWbemObject>(
            desktop_, Kind::InParameters,
            Properties{{u"Timeout", win::Variant{.type = win::vt::kNull}},
                       {u"Brightness", win::Variant{.type = win::vt::kNull}}});
    }

    ObjectResult<win::WbemClassObject> spawn_instance() const override {
        const auto fault = desktop_.access([&](SimModel& m) { return m.meet(call::kSpawnInstance); });
        if (fault) return faulted_object<win::WbemClassObject>(*fault);
        // The copy carries the current values, including earlier puts, and from then on the two
        // objects are independent.
        return std::make_unique<SimWbemObject>(desktop_, kind_, properties_);
    }

private:
    Kind kind_;
    Properties properties_;
};

// Owns the rows taken when the query ran, so panels added or changed later do not show up in an
// enumeration already under way.
class SimWbemEnumerator final : public win::WbemEnumerator, LiveObject {
public:
    SimWbemEnumerator(const SimDesktop& desktop, std::vector<Properties> rows)
        : LiveObject(desktop), rows_(std::move(rows)) {}

    ObjectResult<win::WbemClassObject> next(std::int32_t) override {
        // The fault is met before next_ moves, so a scripted time-out loses no row: the following
        // call returns the one that was due. The time-out argument itself is ignored and nothing
        // waits.
        const auto fault = desktop_.access([&](SimModel& m) { return m.meet(call::kEnumWbemNext); });
        if (fault) return faulted_object<win::WbemClassObject>(*fault);
        // Must precede the indexing below. next_ stays at the end, so further calls keep returning
        // a null object.
        if (next_ == rows_.size()) return std::unique_ptr<win::WbemClassObject>();  // WBEM_S_FALSE
        return std::make_unique<SimWbemObject>(desktop_, SimWbemObject::Kind::Instance, rows_[next_++]);
    }

private:
    std::vector<Properties> rows_;
    std::size_t next_ = 0;
};

// The instances of a class as they are now, active ones only.
std::expected<std::vector<Properties>, win::Hresult> instances_of(SimModel& m, std::u16string_view class_name,
                                                                  std::chrono::steady_clock::time_point now) {
    // Comes first so that a pending level whose time has passed is already in panel.brightness
    // when the rows are built.
    m.panels.settle(now);
    std::vector<Properties> rows;
    for (const SimPanel& panel : m.panels.panels) {
        // This carries out the query's WHERE Active = TRUE, which is why Active can be a constant
        // in the row.
        if (!panel.active) continue;
        Properties row{{u"InstanceName", text(panel.instance_name)}, {u"Active", yes()}};
        if (class_name == kBrightnessClass) {
            row.emplace(u"CurrentBrightness",
                        win::Variant{.type = win::vt::kUi1, .number = panel.brightness});
            // A scripted level_value replaces the array built from the panel's levels, so a panel
            // can report a Level of another type or shape. landing_level still goes by
            // panel.levels.
            row.emplace(u"Level", panel.level_value.value_or(array_of(win::vt::kUi1, panel.levels)));
        } else if (class_name == kMethodsClass) {
            row.emplace(u"__PATH", text(methods_path(panel.instance_name)));
        } else if (class_name == kMonitorIdClass) {
            // Without a friendly name the panel has no WmiMonitorID row at all, though it still
            // appears in the other two classes. A name that is set but empty gives a row with an
            // empty array.
            if (!panel.friendly_name) continue;
            row.emplace(u"UserFriendlyName", array_of(panel.friendly_name_element, *panel.friendly_name));
        } else {
            return std::unexpected(kWbemInvalidClass);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

class SimWbemServices final : public win::WbemServices, LiveObject {
public:
    explicit SimWbemServices(const SimDesktop& desktop) : LiveObject(desktop) {}

    win::Hresult set_proxy_blanket(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                   std::uint32_t) override {
        // The security settings are ignored and nothing records the call, so queries work whether
        // or not it was made.
        const auto fault = desktop_.access([&](SimModel& m) { return m.meet(call::kSetProxyBlanket); });
        return fault ? static_cast<win::Hresult>(fault->code) : win::kSOk;
    }

    ObjectResult<win::WbemEnumerator> exec_query(std::u16string_view language, std::u16string_view query,
                                                 std::int32_t) const override {
        if (language != u"WQL") return std::unexpected(kWbemInvalidQueryType);
        // The size test also catches the two parts sharing a space: "SELECT * FROM WHERE Active =
        // TRUE" has 33 characters, starts with the 14 of kQueryStart and ends with the 20 of
        // kQueryEnd. The length below would be 33 - 14 - 20 and wrap. At exactly 34 the class name
        // would be empty.
        if (!query.starts_with(kQueryStart) || !query.ends_with(kQueryEnd) ||
            query.size() <= kQueryStart.size() + kQueryEnd.size())
            return std::unexpected(kWbemInvalidQuery);
        const std::u16string_view class_name =
            query.substr(kQueryStart.size(), query.size() - kQueryStart.size() - kQueryEnd.size());
        // Fault, settling and copying share one access, so the rows show a single state of the
        // model. Queries rejected above never reach meet.
        const auto rows = desktop_.access([&](SimModel& m) -> std::expected<std::vector<Properties>, Fault> {
            if (auto fault = m.meet(call::kExecQuery, std::nullopt, class_name))
                return std::unexpected(*fault);
            auto found = instances_of(m, class_name, desktop_.clock().now());
            // Wrapped as a Fault so that scripted failures and an unknown class leave by the same
            // route.
            if (!found) return std::unexpected(Fault{.code = found.error()});
            return std::move(*found);
        });
        if (!rows) return faulted_object<win::WbemEnumerator>(rows.error());
        return std::make_unique<SimWbemEnumerator>(desktop_, std::move(*rows));
    }

    ObjectResult<win::WbemClassObject> get_object(std::u16string_view path) const override {
        const auto fault =
            desktop_.access([&](SimModel& m) { return m.meet(call::kWbemGetObject, std::nullopt, path); });
        if (fault) return faulted_object<win::WbemClassObject>(*fault);
        // Only the bare class name is accepted, not an instance path. The class object has no
        // properties; it serves to obtain the in-parameters.
        if (path != kMethodsClass) return std::unexpected(kWbemNotFound);
        return std::make_unique<SimWbemObject>(desktop_, SimWbemObject::Kind::MethodsClass, Properties{});
    }

    ObjectResult<win::WbemClassObject> exec_method(std::u16string_view object_path,
                                                   std::u16string_view method,
                                                   const win::WbemClassObject* in) const override {
        // Null for a null pointer as well as for another implementation of the interface. Both are
        // reported as an invalid parameter, but only after the path and the method name have been
        // checked.
        const auto* parameters = dynamic_cast<const SimWbemObject*>(in);
        // The value is the method's own ReturnValue; the error is a failure of the call. A caller
        // has to check both.
        const auto answer = desktop_.access([&](SimModel& m) -> std::expected<std::uint32_t, Fault> {
            if (auto fault = m.meet(call::kExecMethod, std::nullopt, object_path))
                return std::unexpected(*fault);
            SimPanel* panel = nullptr;
            for (SimPanel& p : m.panels.panels)
                if (p.active && methods_path(p.instance_name) == object_path) panel = &p;
            // An inactive panel counts as not found, even if its path came from an earlier query.
            if (!panel) return std::unexpected(Fault{.code = kWbemNotFound});
            if (method != kSetBrightness) return std::unexpected(Fault{.code = kWbemInvalidMethod});
            if (!parameters) return std::unexpected(Fault{.code = kWbemInvalidParameter});
            auto brightness = parameters->properties().find(u"Brightness");
            // Only a 32-bit unsigned variant passes; nothing is converted, so a byte-sized or
            // still null Brightness fails here.
            if (brightness == parameters->properties().end() || brightness->second.type != win::vt::kUi4)
                return std::unexpected(Fault{.code = kWbemInvalidParameter});
            const std::uint32_t request = brightness->second.number;
            // Written before set_result is looked at, so refused requests are journaled too, with
            // the level asked for rather than the one landed on.
            m.journal.write(
                fmt::format("WmiSetBrightness({}, {})", from_utf16(panel->instance_name), request));
            // The panel refuses: the call still succeeds and hands back an object with this
            // ReturnValue, while the pending level stays as it was.
            if (panel->set_result != 0) return panel->set_result;
            panel->pending = landing_level(*panel, request);
            // Measured from this request. A new request replaces a level still pending and
            // restarts the wait; the settle below handles a level that is due at once.
            panel->pending_at = desktop_.clock().now() + panel->settle;
            m.panels.settle(desktop_.clock().now());
            return 0u;
        });
        if (!answer) return faulted_object<win::WbemClassObject>(answer.error());
        return std::make_unique<SimWbemObject>(
            desktop_, SimWbemObject::Kind::OutParameters,
            Properties{{u"ReturnValue", win::Variant{.type = win::vt::kUi4, .number = *answer}}});
    }
};

class SimWbemLocator final : public win::WbemLocator, LiveObject {
public:
    explicit SimWbemLocator(const SimDesktop& desktop) : LiveObject(desktop) {}

    ObjectResult<win::WbemServices> connect_server(std::u16string_view name_space) const override {
        const auto fault = desktop_.access([&](SimModel& m) { return m.meet(call::kConnectServer); });
        if (fault) return faulted_object<win::WbemServices>(*fault);
        if (name_space != kNamespace) return std::unexpected(kWbemInvalidNamespace);
        return std::make_unique<SimWbemServices>(desktop_);
    }
};

}  // namespace

void SimWmi::add_panel(SimPanel panel) const {
    // The order of adding is the order of the query rows and of panels().
    desktop_.access([&](SimModel& m) { m.panels.panels.push_back(std::move(panel)); });
}

std::optional<SimPanel> SimWmi::panel(std::u16string_view instance_name) const {
    return desktop_.access([&](SimModel& m) -> std::optional<SimPanel> {
        // Settling first makes this agree with what a query at the same moment would report. The
        // result is a copy, so editing it does not change the desktop.
        m.panels.settle(desktop_.clock().now());
        if (const SimPanel* panel = m.panels.find(instance_name)) return *panel;
        return std::nullopt;
    });
}

std::vector<SimPanel> SimWmi::panels() const {
    return desktop_.access([&](SimModel& m) {
        m.panels.settle(desktop_.clock().now());
        // Returned by value, so the caller's list stays usable after access ends. Inactive panels
        // are included, unlike in query results.
        return m.panels.panels;
    });
}

std::int64_t SimWmi::live_objects() const {
    return desktop_.access([](SimModel& m) { return m.panels.live_objects; });
}

std::expected<std::unique_ptr<win::WbemLocator>, win::Hresult> SimWmi::create_locator() const {
    const auto fault = desktop_.access([](SimModel& m) { return m.meet(call::kCreateWbemLocator); });
    if (fault) return faulted_object<win::WbemLocator>(*fault);
    return std::make_unique<SimWbemLocator>(desktop_);
}

std::expected<std::u16string, win::Hresult> SimWmi::variant_to_bstr(const win::Variant& value) const {
    const auto fault = desktop_.access([](SimModel& m) { return m.meet(call::kVariantToBstr); });
    if (fault) return std::unexpected(static_cast<win::Hresult>(fault->code));
    switch (value.type) {
        // Empty converts to an empty string, whereas null, booleans and arrays fall to the default
        // and are a type mismatch.
        case win::vt::kEmpty:
            return std::u16string();
        case win::vt::kBstr:
            return value.text;
        case win::vt::kUi1:
        case win::vt::kUi2:
        case win::vt::kUi4:
            return to_utf16(std::to_string(value.number));
        case win::vt::kI4:
            // number is unsigned and holds the bits of a signed value here: 4294967295 has to come
            // out as "-1".
            return to_utf16(std::to_string(static_cast<std::int32_t>(value.number)));
        default:
            return std::unexpected(kTypeMismatch);
    }
}

std::expected<std::uint32_t, win::Hresult> SimWmi::variant_to_uint32(const win::Variant& value) const {
    const auto fault = desktop_.access([](SimModel& m) { return m.meet(call::kVariantToUInt32); });
    if (fault) return std::unexpected(static_cast<win::Hresult>(fault->code));
    switch (value.type) {
        case win::vt::kUi1:
        case win::vt::kUi2:
        case win::vt::kUi4:
            return value.number;
        case win::vt::kI4:
            // The same bits read as signed: 4294967295 means -1, which has no unsigned
            // counterpart, so it is an overflow rather than a large number.
            if (static_cast<std::int32_t>(value.number) < 0) return std::unexpected(kArithmeticOverflow);
            return value.number;
        default:
            return std::unexpected(kTypeMismatch);
    }
}

std::expected<std::int32_t, win::Hresult> SimWmi::safe_array_lower_bound(const win::SafeArray& array) const {
    const auto fault = desktop_.access([](SimModel& m) { return m.meet(call::kSafeArrayGetLBound); });
    if (fault) return std::unexpected(static_cast<win::Hresult>(fault->code));
    return array.lower_bound;
}

std::expected<std::int32_t, win::Hresult> SimWmi::safe_array_upper_bound(const win::SafeArray& array) const {
    const auto fault = desktop_.access([](SimModel& m) { return m.meet(call::kSafeArrayGetUBound); });
    if (fault) return std::unexpected(static_cast<win::Hresult>(fault->code));
    // The bound is inclusive: three elements from 0 give 2, and an empty array from 0 gives -1, so
    // a loop from lower to upper bound runs zero times. The sum is done in 64 signed bits to keep
    // the unsigned size from turning it unsigned.
    return static_cast<std::int32_t>(array.lower_bound + static_cast<std::int64_t>(array.elements.size()) -
                                     1);
}

std::expected<std::uint32_t, win::Hresult> SimWmi::safe_array_element(const win::SafeArray& array,
                                                                      std::int32_t index) const {
    // The index is the fault's subject, so a script can make a single element fail. A negative
    // index becomes a very large subject.
    const auto fault = desktop_.access(
        [&](SimModel& m) { return m.meet(call::kSafeArrayGetElement, static_cast<std::uint64_t>(index)); });
    if (fault) return std::unexpected(static_cast<win::Hresult>(fault->code));
    // Indexes count from lower_bound: with a bound of 1, index 3 is the element at position 2 and
    // index 0 gives -1, a bad index. Widening first keeps extreme indexes from overflowing.
    const std::int64_t at = std::int64_t{index} - array.lower_bound;
    if (at < 0 || at >= static_cast<std::int64_t>(array.elements.size())) return std::unexpected(kBadIndex);
    return array.elements[static_cast<std::size_t>(at)];
}

}  // namespace ostrel::platform::sim
