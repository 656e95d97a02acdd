/*
 * Plays Core Audio out of the shared SimModel. SimAudio makes an enumerator or a policy object;
 * the enumerator leads to devices and collections, and a device to its volume control and property
 * store. These objects keep no endpoint state, only ids, and look the endpoint up again inside
 * desktop_.access, so a scripted change or another object's write shows on the next call. Each
 * Core Audio call first asks m.meet for a scripted fault, and one that is due ends the call before
 * endpoint state is read or changed. The scripting methods skip both the faults and the journal.
 */
#include "ostrel-platform-windows/sim/sim_audio.hpp"

#include <fmt/format.h>

#include <cmath>

#include "ostrel-platform-windows/sim/live_object.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {
namespace {

// The answer when an id given to the enumerator or the policy object names no endpoint, or when a
// role has no default.
constexpr win::Hresult kNotFound = static_cast<win::Hresult>(0x80070490u);
constexpr win::Hresult kInvalidArg = static_cast<win::Hresult>(0x80070057u);
// The answer of an object already handed out whose id the model no longer finds. Looking up an
// unknown id through the enumerator gives kNotFound instead.
constexpr win::Hresult kDeviceInvalidated = static_cast<win::Hresult>(0x88890004u);
constexpr win::Hresult kTypeMismatch = static_cast<win::Hresult>(0x80028CA0u);

// Returns a reference because CountedObject adds to and takes from the counter through it. The
// classes below share this one counter, so it tells how many objects are alive but not of which
// kind.
std::int64_t& audio_objects(SimModel& m) { return m.audio.live_objects; }
using LiveObject = CountedObject<audio_objects>;

// A fault on a call that hands back an object: code 0 is a success without one.
template <class T>
ObjectResult<T> faulted_object(const Fault& fault) {
    // The expected then holds a value, but that value is a null pointer, so a caller has to test
    // the pointer as well as the result.
    if (fault.code == 0) return std::unique_ptr<T>();
    return std::unexpected(static_cast<win::Hresult>(fault.code));
}

// Spells a role for the journal line of SetDefaultEndpoint.
std::string role_name(win::Role role) {
    switch (role) {
        case win::Role::Console:
            return "eConsole";
        case win::Role::Multimedia:
            return "eMultimedia";
        case win::Role::Communications:
            return "eCommunications";
    }
    // Reached only by a value outside the three roles, which is written as its number: 7 gives
    // "7".
    return fmt::format("{}", static_cast<std::uint32_t>(role));
}

// The friendly name of one endpoint, read from the model at each call. LiveObject is a private
// base, here and in the classes below, so the counting stays out of the interface callers see.
class SimPropertyStore final : public win::PropertyStore, LiveObject {
public:
    SimPropertyStore(const SimDesktop& desktop, std::u16string id)
        : LiveObject(desktop), id_(std::move(id)) {}

    std::expected<win::PropVariant, win::Hresult> get_value(const win::PropertyKeyId& key) const override {
        return desktop_.access([&](SimModel& m) -> std::expected<win::PropVariant, win::Hresult> {
            if (auto fault = m.meet(call::kPropertyStoreGetValue, std::nullopt, id_))
                return std::unexpected(static_cast<win::Hresult>(fault->code));
            const SimEndpoint* endpoint = m.audio.find(id_);
            if (!endpoint) return std::unexpected(kDeviceInvalidated);
            // A property the store does not hold comes back empty, not as a failure.
            if (key != win::kPkeyDeviceFriendlyName || !endpoint->friendly_name) return win::PropVariant{};
            return win::PropVariant{.type = win::vt::kLpwstr, .text = *endpoint->friendly_name};
        });
    }

private:
    std::u16string id_;
};

// Volume and mute of one endpoint. The values live in the model, so two of these objects made for
// the same id see each other's writes.
class SimEndpointVolume final : public win::AudioEndpointVolume, LiveObject {
public:
    SimEndpointVolume(const SimDesktop& desktop, std::u16string id)
        : LiveObject(desktop), id_(std::move(id)) {}

    std::expected<float, win::Hresult> get_master_volume_level_scalar() const override {
        return read<float>(call::kGetMasterVolume, [](const SimEndpoint& e) { return e.volume; });
    }
    std::expected<bool, win::Hresult> get_mute() const override {
        return read<bool>(call::kGetMute, [](const SimEndpoint& e) { return e.muted; });
    }

    // The unnamed Guid, the caller's event context, is ignored.
    win::Hresult set_master_volume_level_scalar(float level, const win::Guid&) const override {
        return desktop_.access([&](SimModel& m) -> win::Hresult {
            // Written before the fault check, so the journal also shows attempts that then fail.
            m.journal.write(fmt::format("SetMasterVolumeLevelScalar({}, {})", from_utf16(id_), level));
            if (auto fault = m.meet(call::kSetMasterVolume, std::nullopt, id_))
                return static_cast<win::Hresult>(fault->code);
            SimEndpoint* endpoint = m.audio.find(id_);
            if (!endpoint) return kDeviceInvalidated;
            // Written as a negated range test so that NaN is refused too: its comparisons are both
            // false, which a plain test for below 0 or above 1 would let through.
            if (!(level >= 0.0F && level <= 1.0F)) return kInvalidArg;
            if (endpoint->volume_steps == 0) {
                endpoint->volume = level;
            } else {
                // Rounds to the nearest step, halves upwards, so a later read can differ from the
                // level written. With 10 steps, 0.25 becomes 2.5, rounds to 3 and is stored as
                // 0.3. The branch on 0 steps keeps this division from dividing by zero.
                const float steps = static_cast<float>(endpoint->volume_steps);
                endpoint->volume = std::round(level * steps) / steps;
            }
            return win::kSOk;
        });
    }

    win::Hresult set_mute(bool mute, const win::Guid&) const override {
        return desktop_.access([&](SimModel& m) -> win::Hresult {
            m.journal.write(fmt::format("SetMute({}, {})", from_utf16(id_), mute));
            // A fault with code 0 reports success here while the mute stays as it was.
            if (auto fault = m.meet(call::kSetMute, std::nullopt, id_))
                return static_cast<win::Hresult>(fault->code);
            SimEndpoint* endpoint = m.audio.find(id_);
            if (!endpoint) return kDeviceInvalidated;
            endpoint->muted = mute;
            return win::kSOk;
        });
    }

private:
    // The shared path of both getters: fault, lookup, then read_value on the endpoint found. The
    // read happens inside access, so the endpoint pointer never leaves it. T appears only in the
    // return type and has to be named by the caller.
    template <class T, class Read>
    std::expected<T, win::Hresult> read(std::string_view call, Read read_value) const {
        return desktop_.access([&](SimModel& m) -> std::expected<T, win::Hresult> {
            if (auto fault = m.meet(call, std::nullopt, id_))
                return std::unexpected(static_cast<win::Hresult>(fault->code));
            const SimEndpoint* endpoint = m.audio.find(id_);
            if (!endpoint) return std::unexpected(kDeviceInvalidated);
            return read_value(*endpoint);
        });
    }

    std::u16string id_;
};

// A device is just an id with calls on it; making one does not check that the endpoint exists.
class SimMmDevice final : public win::MmDevice, LiveObject {
public:
    SimMmDevice(const SimDesktop& desktop, std::u16string id) : LiveObject(desktop), id_(std::move(id)) {}

    std::expected<std::u16string, win::Hresult> get_id() const override {
        return desktop_.access([&](SimModel& m) -> std::expected<std::u16string, win::Hresult> {
            if (auto fault = m.meet(call::kDeviceGetId, std::nullopt, id_))
                return std::unexpected(static_cast<win::Hresult>(fault->code));
            // Answered from the stored id without a lookup, so unlike the state and the data flow
            // it does not depend on the model still finding the endpoint.
            return id_;
        });
    }
    std::expected<std::uint32_t, win::Hresult> get_state() const override {
        return desktop_.access([&](SimModel& m) -> std::expected<std::uint32_t, win::Hresult> {
            if (auto fault = m.meet(call::kDeviceGetState, std::nullopt, id_))
                return std::unexpected(static_cast<win::Hresult>(fault->code));
            const SimEndpoint* endpoint = m.audio.find(id_);
            if (!endpoint) return std::unexpected(kDeviceInvalidated);
            return endpoint->state;
        });
    }
    std::expected<win::DataFlow, win::Hresult> get_data_flow() const override {
        return desktop_.access([&](SimModel& m) -> std::expected<win::DataFlow, win::Hresult> {
            if (auto fault = m.meet(call::kGetDataFlow, std::nullopt, id_))
                return std::unexpected(static_cast<win::Hresult>(fault->code));
            const SimEndpoint* endpoint = m.audio.find(id_);
            if (!endpoint) return std::unexpected(kDeviceInvalidated);
            return endpoint->flow;
        });
    }
    ObjectResult<win::AudioEndpointVolume> activate_endpoint_volume() const override {
        // Only the fault check runs inside access. The new object's constructor enters access
        // itself to count the object, so making it afterwards keeps the two from nesting. The
        // other calls that hand back objects keep the same order.
        const auto fault =
            desktop_.access([&](SimModel& m) { return m.meet(call::kActivate, std::nullopt, id_); });
        if (fault) return faulted_object<win::AudioEndpointVolume>(*fault);
        // The endpoint is not looked up here; a missing one first shows as kDeviceInvalidated from
        // the volume object's own calls.
        return std::make_unique<SimEndpointVolume>(desktop_, id_);
    }
    // The unnamed argument, the access mode, has no effect: the store can only be read in either
    // case.
    ObjectResult<win::PropertyStore> open_property_store(std::uint32_t) const override {
        const auto fault =
            desktop_.access([&](SimModel& m) { return m.meet(call::kOpenPropertyStore, std::nullopt, id_); });
        if (fault) return faulted_object<win::PropertyStore>(*fault);
        return std::make_unique<SimPropertyStore>(desktop_, id_);
    }

private:
    std::u16string id_;
};

// A fixed list of ids. Endpoints added or changing state later do not alter the count or the
// order, though a device taken from it reports its current state.
class SimDeviceCollection final : public win::MmDeviceCollection, LiveObject {
public:
    SimDeviceCollection(const SimDesktop& desktop, std::vector<std::u16string> ids)
        : LiveObject(desktop), ids_(std::move(ids)) {}

    std::expected<std::uint32_t, win::Hresult> get_count() const override {
        const auto fault = desktop_.access([&](SimModel& m) { return m.meet(call::kCollectionGetCount); });
        if (fault) return std::unexpected(static_cast<win::Hresult>(fault->code));
        return static_cast<std::uint32_t>(ids_.size());
    }
    ObjectResult<win::MmDevice> item(std::uint32_t index) const override {
        // The index is the fault's subject, so a test can make a single item fail. The fault is
        // asked for before the range check and wins even for an index past the end.
        const auto fault =
            desktop_.access([&](SimModel& m) { return m.meet(call::kCollectionItem, std::uint64_t{index}); });
        if (fault) return faulted_object<win::MmDevice>(*fault);
        // With three ids, 0 to 2 give a device and 3 is refused.
        if (index >= ids_.size()) return std::unexpected(kInvalidArg);
        return std::make_unique<SimMmDevice>(desktop_, ids_[index]);
    }

private:
    std::vector<std::u16string> ids_;  // the endpoints as they were when the collection was made
};

class SimDeviceEnumerator final : public win::MmDeviceEnumerator, LiveObject {
public:
    explicit SimDeviceEnumerator(const SimDesktop& desktop) : LiveObject(desktop) {}

    ObjectResult<win::MmDevice> get_device(std::u16string_view id) const override {
        // Carries two answers out of access: the error side holds a scripted fault, the value side
        // whether the id was found. Keeping them apart lets a fault with code 0 become a success
        // without a device, while an unknown id stays a failure.
        const auto found = desktop_.access([&](SimModel& m) -> std::expected<bool, Fault> {
            if (auto fault = m.meet(call::kGetDevice, std::nullopt, id)) return std::unexpected(*fault);
            return m.audio.find(id) != nullptr;
        });
        if (!found) return faulted_object<win::MmDevice>(found.error());
        if (!*found) return std::unexpected(kNotFound);
        return std::make_unique<SimMmDevice>(desktop_, std::u16string(id));
    }

    ObjectResult<win::MmDevice> get_default_audio_endpoint(win::DataFlow flow,
                                                           win::Role role) const override {
        const auto id = desktop_.access([&](SimModel& m) -> std::expected<std::u16string, Fault> {
            // Gives each pair of flow and role a number of its own, as roles run from 0 to 2: flow
            // 1 with role 2 gives 5, flow 0 with role 2 gives 2.
            const auto subject =
                std::uint64_t{static_cast<std::uint32_t>(flow)} * 3 + static_cast<std::uint32_t>(role);
            if (auto fault = m.meet(call::kGetDefaultAudioEndpoint, subject)) return std::unexpected(*fault);
            return m.audio.defaults_of(flow)[static_cast<std::size_t>(role)];
        });
        if (!id) return faulted_object<win::MmDevice>(id.error());
        // An empty id stands for "no default". A default that is set is handed out without looking
        // at its endpoint's state.
        if (id->empty()) return std::unexpected(kNotFound);
        return std::make_unique<SimMmDevice>(desktop_, *id);
    }

    ObjectResult<win::MmDeviceCollection> enum_audio_endpoints(win::DataFlow flow,
                                                               std::uint32_t state_mask) const override {
        const auto ids =
            desktop_.access([&](SimModel& m) -> std::expected<std::vector<std::u16string>, Fault> {
                if (auto fault = m.meet(call::kEnumAudioEndpoints)) return std::unexpected(*fault);
                std::vector<std::u16string> out;
                // The mask is tested bit by bit because callers may combine states: a mask of 9
                // keeps endpoints in state 1 or 8 and drops state 2. A mask of 0 matches nothing
                // and yields an empty collection, not a failure.
                for (const SimEndpoint& endpoint : m.audio.endpoints)
                    if (endpoint.flow == flow && (endpoint.state & state_mask) != 0)
                        out.push_back(endpoint.id);
                return out;
            });
        if (!ids) return faulted_object<win::MmDeviceCollection>(ids.error());
        return std::make_unique<SimDeviceCollection>(desktop_, std::move(*ids));
    }
};

// Changes the same defaults that get_default_audio_endpoint reads, so a new default shows on the
// next query.
class SimPolicyConfig final : public win::PolicyConfig, LiveObject {
public:
    explicit SimPolicyConfig(const SimDesktop& desktop) : LiveObject(desktop) {}

    win::Hresult set_default_endpoint(std::u16string_view device_id, win::Role role) const override {
        return desktop_.access([&](SimModel& m) -> win::Hresult {
            m.journal.write(
                fmt::format("SetDefaultEndpoint({}, {})", from_utf16(device_id), role_name(role)));
            // With the role as subject and the id as argument, a test can let one role fail while
            // the others go through.
            if (auto fault = m.meet(call::kSetDefaultEndpoint,
                                    std::uint64_t{static_cast<std::uint32_t>(role)}, device_id))
                return static_cast<win::Hresult>(fault->code);
            const SimEndpoint* endpoint = m.audio.find(device_id);
            if (!endpoint) return kNotFound;
            // Stricter than SimAudio::set_default, which takes an id in whatever state, or one
            // that names no endpoint.
            if (endpoint->state != win::device_state::kActive) return kInvalidArg;
            // The caller names no data flow, so it comes from the endpoint. Only this role's slot
            // changes; the other two roles and the other flow keep their defaults.
            m.audio.defaults_of(endpoint->flow)[static_cast<std::size_t>(role)] = endpoint->id;
            return win::kSOk;
        });
    }
};

}  // namespace

void SimAudio::add_endpoint(SimEndpoint endpoint) const {
    desktop_.access([&](SimModel& m) {
        auto& defaults = m.audio.defaults_of(endpoint.flow);
        // The first role's slot stands for all three: if it is empty, all three are filled, even
        // where another role was set by hand. This has to come before the push_back, which moves
        // the id away.
        if (endpoint.state == win::device_state::kActive && defaults[0].empty()) defaults.fill(endpoint.id);
        m.audio.endpoints.push_back(std::move(endpoint));
    });
}

// An unknown id is ignored. The defaults do not follow: an endpoint that stops being active stays
// the default until a test or SetDefaultEndpoint changes it.
void SimAudio::set_state(std::u16string_view id, std::uint32_t state) const {
    desktop_.access([&](SimModel& m) {
        if (SimEndpoint* endpoint = m.audio.find(id)) endpoint->state = state;
    });
}

// Stores the id unchecked, so a test can also set up a default that names no endpoint. An empty id
// takes the default away, and asking for it then gives kNotFound.
void SimAudio::set_default(win::DataFlow flow, win::Role role, std::u16string id) const {
    desktop_.access(
        [&](SimModel& m) { m.audio.defaults_of(flow)[static_cast<std::size_t>(role)] = std::move(id); });
}

void SimAudio::set_defaults(win::DataFlow flow, const std::u16string& id) const {
    desktop_.access([&](SimModel& m) { m.audio.defaults_of(flow).fill(id); });
}

// Hands back a copy, which stays as it was when the model changes later.
std::optional<SimEndpoint> SimAudio::endpoint(std::u16string_view id) const {
    return desktop_.access([&](SimModel& m) -> std::optional<SimEndpoint> {
        if (const SimEndpoint* endpoint = m.audio.find(id)) return *endpoint;
        return std::nullopt;
    });
}

std::vector<SimEndpoint> SimAudio::endpoints() const {
    return desktop_.access([](SimModel& m) { return m.audio.endpoints; });
}

std::array<std::u16string, 3> SimAudio::defaults(win::DataFlow flow) const {
    return desktop_.access([&](SimModel& m) { return m.audio.defaults_of(flow); });
}

// Goes up as each enumerator, collection, device, volume, property store or policy object is made
// and down as it is destroyed; a test compares it to find one that was kept.
std::int64_t SimAudio::live_objects() const {
    return desktop_.access([](SimModel& m) { return m.audio.live_objects; });
}

std::expected<std::unique_ptr<win::MmDeviceEnumerator>, win::Hresult> SimAudio::create_device_enumerator()
    const {
    const auto fault = desktop_.access([](SimModel& m) { return m.meet(call::kCreateDeviceEnumerator); });
    if (fault) return faulted_object<win::MmDeviceEnumerator>(*fault);
    return std::make_unique<SimDeviceEnumerator>(desktop_);
}

std::expected<std::unique_ptr<win::PolicyConfig>, win::Hresult> SimAudio::create_policy_config() const {
    const auto fault = desktop_.access([](SimModel& m) { return m.meet(call::kCreatePolicyConfig); });
    if (fault) return faulted_object<win::PolicyConfig>(*fault);
    return std::make_unique<SimPolicyConfig>(desktop_);
}

std::expected<std::u16string, win::Hresult> SimAudio::prop_variant_to_string_alloc(
    const win::PropVariant& value) const {
    const auto fault = desktop_.access([](SimModel& m) { return m.meet(call::kPropVariantToStringAlloc); });
    if (fault) return std::unexpected(static_cast<win::Hresult>(fault->code));
    // Matches the empty variant that get_value gives for a missing name: the caller gets an empty
    // string as a success and has to tell "no name" from that.
    if (value.type == win::vt::kEmpty) return std::u16string();
    if (value.type == win::vt::kLpwstr || value.type == win::vt::kBstr) return value.text;
    return std::unexpected(kTypeMismatch);
}

win::Hresult SimAudio::prop_variant_clear(win::PropVariant& value) const {
    const auto fault = desktop_.access([](SimModel& m) { return m.meet(call::kPropVariantClear); });
    // On a fault the variant keeps its contents, even when the code is 0 and the call reports
    // success.
    if (fault) return static_cast<win::Hresult>(fault->code);
    value = win::PropVariant{};
    return win::kSOk;
}

}  // namespace ostrel::platform::sim
