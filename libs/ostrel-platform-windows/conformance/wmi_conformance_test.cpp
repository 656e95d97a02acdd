// WMI's promises: the locator and the ROOT\WMI namespace, queries of the brightness classes and their
// enumeration, the method class and its in-parameters, and the conversions of VARIANTs and safe
// arrays.
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/wmi_world.hpp"

namespace ostrel::platform::conformance {
namespace {

constexpr std::uint32_t kCoinit = win::kCoinitApartmentThreaded | win::kCoinitDisableOle1Dde;
// The query returns before its results are ready, so an error in it may only show at next(), and
// the enumerator can be walked once, forwards.
constexpr std::int32_t kQueryFlags = win::kWbemFlagReturnImmediately | win::kWbemFlagForwardOnly;
constexpr std::int32_t kNextTimeoutMs = 500;
// A bound on collecting, so that an enumeration that never ends cannot hang a case.
constexpr std::size_t kMostInstances = 32;
// Written as unsigned bits and cast, because a failure code has the top bit set and is negative as
// a signed number.
constexpr win::Hresult kWbemInvalidNamespace = static_cast<win::Hresult>(0x8004100Eu);
constexpr win::Hresult kDispBadIndex = static_cast<win::Hresult>(0x8002000Bu);
// An array's type is the array flag joined with the type of its elements.
constexpr std::uint16_t kByteArray = win::vt::kArray | win::vt::kUi1;

// The steps build on each other: SetUp enters COM and makes the locator, connect() gets the
// services from it, and active() runs queries on those services. A case that needs WMI objects
// therefore starts with connect() and checks it for null.
class WmiConformance : public ConformanceTest {
protected:
    void SetUp() override {
        // Any answer from 0 up is a success; 1 (S_FALSE) means that this thread had already
        // entered the apartment.
        ASSERT_GE(systems().com.co_initialize_ex(kCoinit), 0);
        auto locator = systems().wmi.create_locator();
        ASSERT_TRUE(locator.has_value() && *locator) << std::hex << locator.error();
        locator_ = std::move(*locator);
    }

    // Answers null after recording the failure, because GoogleTest's ASSERT macros cannot leave a
    // function that returns a value.
    std::unique_ptr<win::WbemServices> connect() const {
        auto services = locator_->connect_server(u"ROOT\\WMI");
        EXPECT_TRUE(services.has_value() && *services) << std::hex << services.error();
        if (!services || !*services) return nullptr;
        // Done before the services are handed out: WMI acts on the caller's behalf, so the proxy
        // must allow impersonation before the first query.
        EXPECT_EQ((*services)->set_proxy_blanket(win::rpc::kAuthnWinNt, win::rpc::kAuthzNone,
                                                 win::rpc::kAuthnLevelCall, win::rpc::kImpLevelImpersonate,
                                                 win::rpc::kEoacNone),
                  win::kSOk);
        return std::move(*services);
    }

    // The active instances of a class, as the brightness logic collects them.
    std::vector<std::unique_ptr<win::WbemClassObject>> active(const win::WbemServices& services,
                                                              std::u16string_view class_name) const {
        std::vector<std::unique_ptr<win::WbemClassObject>> found;
        const std::u16string query = u"SELECT * FROM " + std::u16string(class_name) + u" WHERE Active = TRUE";
        auto enumerator = services.exec_query(u"WQL", query, kQueryFlags);
        EXPECT_TRUE(enumerator.has_value() && *enumerator) << std::hex << enumerator.error();
        if (!enumerator || !*enumerator) return found;
        // A value that holds no object is the normal end. An error also ends the loop, but is
        // recorded as a failure first, and what was found so far is still answered.
        while (found.size() < kMostInstances) {
            auto next = (*enumerator)->next(kNextTimeoutMs);
            EXPECT_TRUE(next.has_value()) << std::hex << next.error();
            if (!next || !*next) break;
            found.push_back(std::move(*next));
        }
        return found;
    }

    // A failed read or an unexpected type is recorded here; a text that cannot be converted comes
    // back empty, so callers that need one check for that.
    std::u16string text_of(const win::WbemClassObject& object, std::u16string_view property) const {
        auto value = object.get(property);
        EXPECT_TRUE(value.has_value()) << std::hex << value.error();
        if (!value) return {};
        EXPECT_EQ(value->type, win::vt::kBstr);
        return systems().wmi.variant_to_bstr(*value).value_or(u"");
    }

    WmiWorld world{backend};
    std::unique_ptr<win::WbemLocator> locator_;
};

TEST_F(WmiConformance, TheMonitorNamespaceConnectsAndAnUnknownOneIsRefused) {
    EXPECT_NE(connect(), nullptr);
    auto unknown = locator_->connect_server(u"ROOT\\NoSuchNamespace");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error(), kWbemInvalidNamespace);
}

TEST_F(WmiConformance, BrightnessQueriesEnumerateToTheirEnd) {
    auto services = connect();
    ASSERT_NE(services, nullptr);
    for (std::u16string_view class_name :
         {u"WmiMonitorBrightness", u"WmiMonitorBrightnessMethods", u"WmiMonitorID"}) {
        const auto instances = active(*services, class_name);
        // Staying under the bound shows that the enumeration ended by itself and was not cut off.
        EXPECT_LT(instances.size(), kMostInstances);
        for (const auto& instance : instances) EXPECT_FALSE(text_of(*instance, u"InstanceName").empty());
        // A real machine may have no panel or several, so an exact count is asked of the
        // simulation alone.
        if (backend.is_simulated()) {
            EXPECT_EQ(instances.size(), 1u) << std::string(class_name.begin(), class_name.end());
        }
    }
}

TEST_F(WmiConformance, APanelTellsItsBrightnessLevelsAndName) {
    OSTREL_WINE_CANNOT("Wine's ROOT\\WMI has no brightness instances (its queries answer 0 rows)");
    auto services = connect();
    ASSERT_NE(services, nullptr);
    const auto panels = active(*services, u"WmiMonitorBrightness");
    if (panels.empty()) GTEST_SKIP() << "this machine has no built-in panel";
    for (const auto& panel : panels) {
        const auto current = panel->get(u"CurrentBrightness");
        ASSERT_TRUE(current.has_value());
        const auto percent = systems().wmi.variant_to_uint32(*current);
        ASSERT_TRUE(percent.has_value());
        EXPECT_LE(*percent, 100u);
        const auto levels = panel->get(u"Level");
        ASSERT_TRUE(levels.has_value());
        // The levels come as a byte array, but the elements are held in wider integers, so the
        // loop below checks that each one still fits a byte.
        EXPECT_EQ(levels->type, kByteArray);
        ASSERT_TRUE(levels->array.has_value());
        for (std::uint32_t level : levels->array->elements) EXPECT_LE(level, 0xFFu);
    }
    for (const auto& id : active(*services, u"WmiMonitorID")) {
        const auto name = id->get(u"UserFriendlyName");
        ASSERT_TRUE(name.has_value());
        // Only the array flag is checked; the element type is left open.
        EXPECT_NE(name->type & win::vt::kArray, 0) << "a friendly name is an array of code units";
    }
}

TEST_F(WmiConformance, TheSetMethodTakesTimeoutAndBrightnessAndAnswersItsResult) {
    OSTREL_WINE_CANNOT("Wine's ROOT\\WMI has no WmiMonitorBrightnessMethods class (WBEM_E_NOT_FOUND)");
    auto services = connect();
    ASSERT_NE(services, nullptr);
    // A method call is built from the class: its definition gives the class of the in-parameters,
    // an instance of that is spawned and filled, and exec_method then runs it on one object.
    auto methods = services->get_object(u"WmiMonitorBrightnessMethods");
    ASSERT_TRUE(methods.has_value() && *methods) << std::hex << methods.error();
    auto in_class = (*methods)->get_method_in_parameters(u"WmiSetBrightness");
    ASSERT_TRUE(in_class.has_value() && *in_class) << std::hex << in_class.error();
    auto in = (*in_class)->spawn_instance();
    ASSERT_TRUE(in.has_value() && *in);
    // Timeout goes in as text and Brightness further down as a number; put has to take both.
    EXPECT_EQ((*in)->put(u"Timeout", win::Variant{.type = win::vt::kBstr, .text = u"0"}), win::kSOk);

    const auto instances = active(*services, u"WmiMonitorBrightnessMethods");
    const auto panels = active(*services, u"WmiMonitorBrightness");
    // Skipped only here, so a machine without a panel still has the method's definition and its
    // parameters checked.
    if (instances.empty() || panels.empty()) GTEST_SKIP() << "this machine has no built-in panel";
    // Set to what the panel shows already, so the case leaves it as it was.
    const auto current = panels.front()->get(u"CurrentBrightness");
    ASSERT_TRUE(current.has_value());
    const auto percent = systems().wmi.variant_to_uint32(*current);
    ASSERT_TRUE(percent.has_value());
    EXPECT_EQ((*in)->put(u"Brightness", win::Variant{.type = win::vt::kUi4, .number = *percent}), win::kSOk);
    // The method runs on an instance, which WMI finds by the object path in its __PATH property.
    const std::u16string path = text_of(*instances.front(), u"__PATH");
    auto out = services->exec_method(path, u"WmiSetBrightness", in->get());
    ASSERT_TRUE(out.has_value() && *out) << std::hex << out.error();
    const auto result = (*out)->get(u"ReturnValue");
    ASSERT_TRUE(result.has_value());
    // The call and the method report apart: exec_method can succeed while the method itself
    // refuses, so its own return value must be 0 too.
    EXPECT_EQ(systems().wmi.variant_to_uint32(*result), 0u);
}

TEST_F(WmiConformance, VariantsConvertToTextAndNumbers) {
    const win::WmiSystem& wmi = systems().wmi;
    // The backslashes and the letter outside ASCII have to come through unchanged.
    EXPECT_EQ(wmi.variant_to_bstr(win::Variant{.type = win::vt::kBstr, .text = u"DISPLAY\\A\\\u00e9_0"}),
              u"DISPLAY\\A\\\u00e9_0");
    // A string variant without text converts to empty text and is not an error.
    EXPECT_EQ(wmi.variant_to_bstr(win::Variant{.type = win::vt::kBstr}), u"");

    struct Case {
        win::Variant value;
        std::optional<std::uint32_t> number;  // none: refused
    };
    // 255 and 65535 are the largest values of one and two bytes. 4000000000 is above 2147483647,
    // so it would be lost on the way through a signed number. The last row holds the bits of -1
    // under a signed type; it must be refused and not come out as 4294967295.
    const Case cases[] = {
        {{.type = win::vt::kUi1, .number = 255}, 255},
        {{.type = win::vt::kUi2, .number = 65535}, 65535},
        {{.type = win::vt::kUi4, .number = 4000000000u}, 4000000000u},
        {{.type = win::vt::kI4, .number = 100}, 100},
        {{.type = win::vt::kI4, .number = static_cast<std::uint32_t>(-1)}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto number = wmi.variant_to_uint32(c.value);
        if (c.number) {
            EXPECT_EQ(number, *c.number) << c.value.type << " " << c.value.number;
        } else {
            ASSERT_FALSE(number.has_value()) << c.value.type << " " << c.value.number;
            // A refusal has to carry a failure code, and those are negative.
            EXPECT_LT(number.error(), 0);
        }
    }

    // Placed after the other conversions so that those are checked under Wine as well.
    OSTREL_WINE_CANNOT("Wine's PropVariantToStringAlloc turns no number into text (E_FAIL)");
    EXPECT_EQ(wmi.variant_to_bstr(win::Variant{.type = win::vt::kUi4, .number = 42}), u"42");
}

TEST_F(WmiConformance, SafeArraysAnswerTheirBoundsAndElements) {
    const win::WmiSystem& wmi = systems().wmi;
    const win::SafeArray levels{.lower_bound = 2, .elements = {5, 6, 7}};
    // Indexes count from the lower bound, not from zero: three elements from 2 end at 2 + 3 - 1 =
    // 4, so index 2 is the first element, 5, and index 4 the last, 7.
    EXPECT_EQ(wmi.safe_array_lower_bound(levels), 2);
    EXPECT_EQ(wmi.safe_array_upper_bound(levels), 4);
    EXPECT_EQ(wmi.safe_array_element(levels, 2), 5u);
    EXPECT_EQ(wmi.safe_array_element(levels, 4), 7u);
    // The nearest index outside on each side; 1 would be a valid position if indexes were counted
    // from zero.
    for (std::int32_t outside : {1, 5}) {
        const auto element = wmi.safe_array_element(levels, outside);
        ASSERT_FALSE(element.has_value()) << outside;
        EXPECT_EQ(element.error(), kDispBadIndex);
    }
    // An empty array's upper bound lies one below its lower bound.
    EXPECT_EQ(wmi.safe_array_upper_bound(win::SafeArray{}), -1);
}

}  // namespace
}  // namespace ostrel::platform::conformance
