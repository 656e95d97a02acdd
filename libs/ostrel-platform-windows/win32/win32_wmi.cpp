/*
 * Carries WMI calls and variant conversions between the portable interface and COM. Control runs
 * down a chain: create_locator gives a locator, connect_server gives services, and those give
 * enumerators and class objects, each wrapper owning one COM reference. Property values pass
 * through from_variant on the way out and to_variant on the way in, while small owning types free
 * BSTRs, VARIANTs and SAFEARRAYs on every return path. Nothing here initialises COM, so the
 * calling thread must have done so before create_locator. Failures travel as the HRESULT that
 * Windows gave.
 */
#include "ostrel-platform-windows/win32/win32_wmi.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <oleauto.h>
#include <propidl.h>
#include <propvarutil.h>
#include <wbemcli.h>

#include <limits>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/win32/com_support.hpp"

namespace ostrel::platform::win32 {
namespace {

// DISP_E_TYPEMISMATCH: a value of a type the interface's Variant cannot carry into Windows.
constexpr win::Hresult kTypeMismatch = static_cast<win::Hresult>(0x80020005u);

std::unexpected<win::Hresult> failed(HRESULT hr) { return std::unexpected(static_cast<win::Hresult>(hr)); }

// A BSTR made from a text, freed when it goes.
class Bstr {
public:
    // The length is passed explicitly because a string view need not end in a NUL and may hold one
    // inside; SysAllocStringLen copies exactly that many units and adds its own terminator.
    explicit Bstr(std::u16string_view text)
        : text_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                  static_cast<UINT>(text.size()))) {}
    // A copy would free the same BSTR twice.
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(text_); }
    BSTR get() const { return text_; }

private:
    BSTR text_;
};

// A VARIANT cleared when it goes.
class OwnedVariant {
public:
    // VariantInit makes the value VT_EMPTY, so the destructor's VariantClear has a valid VARIANT
    // to work on even when the call meant to fill it failed.
    OwnedVariant() { VariantInit(&value_); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
    ~OwnedVariant() { VariantClear(&value_); }
    // For use as an out-parameter while still empty: COM writes over the VARIANT without clearing
    // what it held.
    VARIANT* get() { return &value_; }
    const VARIANT& operator*() const { return value_; }

private:
    VARIANT value_;
};

// A one-dimensional SAFEARRAY destroyed when it goes.
class OwnedSafeArray {
public:
    // Takes ownership, and accepts null so that a failed creation can be tested after wrapping.
    explicit OwnedSafeArray(SAFEARRAY* array) : array_(array) {}
    OwnedSafeArray(const OwnedSafeArray&) = delete;
    OwnedSafeArray& operator=(const OwnedSafeArray&) = delete;
    ~OwnedSafeArray() {
        if (array_) SafeArrayDestroy(array_);
    }
    SAFEARRAY* get() const { return array_; }
    // Hands the array to the caller and leaves null behind, so the destructor then does nothing.
    SAFEARRAY* release() { return std::exchange(array_, nullptr); }

private:
    SAFEARRAY* array_;
};

// Accepts just the integer types of at most 32 bits. element_of and make_safe_array move elements
// through four-byte unions, so letting in a wider type such as VT_I8 or VT_R8 would make the
// SAFEARRAY calls run past them.
bool is_number_type(VARTYPE type) {
    switch (type) {
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_I1:
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_UINT:
            return true;
        default:
            return false;
    }
}

// An element of an integer SAFEARRAY as its bits, widened to 32 (signed types sign-extended).
std::expected<std::uint32_t, HRESULT> element_of(SAFEARRAY* array, VARTYPE type, LONG index) {
    // SafeArrayGetElement writes as many bytes as the array's own element size, so the type passed
    // in must agree with the array and be one that is_number_type accepts.
    union {
        BYTE ui1;
        USHORT ui2;
        ULONG ui4;
        CHAR i1;
        SHORT i2;
        LONG i4;
    } element{};
    const HRESULT hr = SafeArrayGetElement(array, &index, &element);
    if (FAILED(hr)) return std::unexpected(hr);
    switch (type) {
        case VT_UI1:
            return element.ui1;
        case VT_UI2:
            return element.ui2;
        // Going through a signed 32-bit value copies the sign upwards: a VT_I2 of -2 has the bits
        // 0xFFFE and comes out as 0xFFFFFFFE, while the same bits as VT_UI2 come out as
        // 0x0000FFFE.
        case VT_I1:
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(element.i1));
        case VT_I2:
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(element.i2));
        // The 32-bit types, signed or not, already have the width of the result, so their bits are
        // taken as they are.
        default:
            return element.ui4;
    }
}

// A one-dimensional integer array in the interface's shape; none for another kind of array.
std::optional<win::SafeArray> from_safe_array(SAFEARRAY* array, VARTYPE element_type) {
    if (!array || SafeArrayGetDim(array) != 1 || !is_number_type(element_type)) return std::nullopt;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return std::nullopt;
    win::SafeArray out{.lower_bound = lower};
    // SAFEARRAY bounds are inclusive. An empty array has an upper bound one below its lower bound,
    // so the loop is skipped and the result is an array without elements, which differs from no
    // array at all.
    for (LONG index = lower; index <= upper; ++index) {
        auto element = element_of(array, element_type, index);
        // One unreadable element discards the whole array, so a caller never gets a shortened one.
        if (!element) return std::nullopt;
        out.elements.push_back(*element);
    }
    return out;
}

// What WMI answered, in the interface's shape: text, integers (as their bits), booleans (0 or 1) and
// one-dimensional integer arrays; any other value keeps only its type.
win::Variant from_variant(const VARIANT& value) {
    // The type is recorded before any value is read, with the VT_ARRAY bit included, so the caller
    // can tell a value that was not carried over from an empty one.
    win::Variant out{.type = value.vt};
    if ((value.vt & VT_ARRAY) != 0) {
        // The mask strips the array flag to leave the element type: VT_ARRAY | VT_UI1 is 0x2011
        // and becomes 0x11, which is VT_UI1.
        out.array = from_safe_array(value.parray, static_cast<VARTYPE>(value.vt & VT_TYPEMASK));
        return out;
    }
    switch (value.vt) {
        case VT_BSTR:
            // A null BSTR stands for an empty string, so the text keeps its default. SysStringLen
            // reads the stored length, which keeps any NUL inside the text.
            if (value.bstrVal) out.text = utf16(value.bstrVal, SysStringLen(value.bstrVal));
            break;
        case VT_BOOL:
            // VARIANT_TRUE is -1, not 1, so the value is normalised here and turned back in
            // to_variant.
            out.number = value.boolVal != VARIANT_FALSE ? 1 : 0;
            break;
        case VT_UI1:
            out.number = value.bVal;
            break;
        case VT_UI2:
            out.number = value.uiVal;
            break;
        case VT_I1:
            out.number = static_cast<std::uint32_t>(static_cast<std::int32_t>(value.cVal));
            break;
        case VT_I2:
            out.number = static_cast<std::uint32_t>(static_cast<std::int32_t>(value.iVal));
            break;
        case VT_UI4:
        case VT_UINT:
            out.number = value.ulVal;
            break;
        case VT_I4:
        case VT_INT:
            // A VT_I4 of -1 becomes 4294967295; the recorded type tells the caller to read the
            // bits as signed.
            out.number = static_cast<std::uint32_t>(value.lVal);
            break;
        default:
            break;
    }
    return out;
}

// Builds a vector with the same lower bound and passes its ownership to the caller. Null covers a
// count too large for ULONG, a failed allocation and a failed store alike. The element type must
// be one that is_number_type accepts, since SafeArrayPutElement reads that type's size from the
// union.
SAFEARRAY* make_safe_array(VARTYPE element_type, const win::SafeArray& array) {
    if (array.elements.size() > std::numeric_limits<ULONG>::max()) return nullptr;
    OwnedSafeArray made(
        SafeArrayCreateVector(element_type, array.lower_bound, static_cast<ULONG>(array.elements.size())));
    if (!made.get()) return nullptr;
    // Elements are addressed by the array's own bounds, not from zero: with a lower bound of 5,
    // three elements go to 5, 6 and 7.
    LONG index = array.lower_bound;
    for (std::uint32_t element : array.elements) {
        // Every integer type's bits stand at the start of the element, as on the way out.
        union {
            BYTE ui1;
            USHORT ui2;
            ULONG ui4;
        } bits{};
        // Narrow types keep the low bits: 0x1FF stored as VT_UI1 becomes 0xFF.
        if (element_type == VT_UI1 || element_type == VT_I1)
            bits.ui1 = static_cast<BYTE>(element);
        else if (element_type == VT_UI2 || element_type == VT_I2)
            bits.ui2 = static_cast<USHORT>(element);
        else
            bits.ui4 = element;
        if (FAILED(SafeArrayPutElement(made.get(), &index, &bits))) return nullptr;
        ++index;
    }
    return made.release();
}

// The interface's value as a Windows VARIANT (PROPVARIANT shares the layout of every type used here).
template <class Target>
HRESULT to_variant(const win::Variant& value, Target& out) {
    // The type is written to the target last, once the payload is in place. A failed conversion
    // therefore leaves an initialised target as VT_EMPTY with nothing to free, which is why the
    // PROPVARIANT callers may return on failure without clearing it.
    const VARTYPE type = value.type;
    if ((type & VT_ARRAY) != 0) {
        const auto element_type = static_cast<VARTYPE>(type & VT_TYPEMASK);
        // An array type without an array also ends here, as when from_variant met an array it
        // could not carry and the value is put back.
        if (!value.array || !is_number_type(element_type)) return kTypeMismatch;
        out.parray = make_safe_array(element_type, *value.array);
        if (!out.parray) return E_OUTOFMEMORY;
        out.vt = type;
        return S_OK;
    }
    switch (type) {
        case VT_EMPTY:
        case VT_NULL:
            break;
        case VT_BSTR:
            // The target owns this BSTR from here on; clearing the VARIANT or PROPVARIANT frees
            // it.
            out.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(value.text.data()),
                                            static_cast<UINT>(value.text.size()));
            if (!out.bstrVal) return E_OUTOFMEMORY;
            break;
        case VT_BOOL:
            out.boolVal = value.number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        // Signed and unsigned types share a member because only the bits matter: 0xFFFFFFFE stored
        // as VT_I2 keeps 0xFFFE, which reads back as -2.
        case VT_UI1:
        case VT_I1:
            out.bVal = static_cast<BYTE>(value.number);
            break;
        case VT_UI2:
        case VT_I2:
            out.uiVal = static_cast<USHORT>(value.number);
            break;
        case VT_UI4:
        case VT_I4:
        case VT_UINT:
        case VT_INT:
            out.ulVal = value.number;
            break;
        default:
            return kTypeMismatch;
    }
    out.vt = type;
    return S_OK;
}

// Holds a class definition or an instance, which WMI gives the same COM interface. To call a
// method with parameters, take its in-parameters from the class object, spawn an instance of them,
// fill that with put and hand it to exec_method.
class Win32WbemObject final : public win::WbemClassObject {
public:
    explicit Win32WbemObject(ComPtr<IWbemClassObject> object) : object_(std::move(object)) {}

    // Lends the pointer without adding a reference, so it is good only while this object lives.
    IWbemClassObject* get_raw() const { return object_.Get(); }

    std::expected<win::Variant, win::Hresult> get(std::u16string_view name) const override {
        OwnedVariant value;
        const HRESULT hr = object_->Get(wide(name).c_str(), 0, value.get(), nullptr, nullptr);
        if (FAILED(hr)) return failed(hr);
        return from_variant(*value);
    }

    win::Hresult put(std::u16string_view name, const win::Variant& value) override {
        OwnedVariant converted;
        const HRESULT made = to_variant(value, *converted.get());
        if (FAILED(made)) return made;
        // The closing 0 names no CIM type, which suits a property the class already defines. The
        // converted value stays owned here and is cleared on return, BSTR or array included.
        return object_->Put(wide(name).c_str(), 0, converted.get(), 0);
    }

    ObjectResult<win::WbemClassObject> get_method_in_parameters(std::u16string_view method) const override {
        ComPtr<IWbemClassObject> in;
        // Only the in-signature is asked for; the null declines the out-parameters.
        const HRESULT hr = object_->GetMethod(wide(method).c_str(), 0, in.GetAddressOf(), nullptr);
        return wrap<win::WbemClassObject, Win32WbemObject>(hr, std::move(in));
    }

    ObjectResult<win::WbemClassObject> spawn_instance() const override {
        ComPtr<IWbemClassObject> instance;
        const HRESULT hr = object_->SpawnInstance(0, instance.GetAddressOf());
        return wrap<win::WbemClassObject, Win32WbemObject>(hr, std::move(instance));
    }

private:
    ComPtr<IWbemClassObject> object_;
};

class Win32WbemEnumerator final : public win::WbemEnumerator {
public:
    explicit Win32WbemEnumerator(ComPtr<IEnumWbemClassObject> enumerator)
        : enumerator_(std::move(enumerator)) {}

    // Fetches one object per call and has three outcomes: an error, a null pointer when nothing
    // was handed back, or an object. The timeout goes to WMI unchanged, so WBEM_INFINITE (-1)
    // waits without limit.
    ObjectResult<win::WbemClassObject> next(std::int32_t timeout_ms) override {
        ComPtr<IWbemClassObject> object;
        ULONG returned = 0;
        const HRESULT hr = enumerator_->Next(timeout_ms, 1, object.GetAddressOf(), &returned);
        if (FAILED(hr)) return failed(hr);
        // WBEM_S_FALSE at the end and WBEM_S_TIMEDOUT hand back nothing.
        if (returned == 0) return std::unique_ptr<win::WbemClassObject>();
        return wrap<win::WbemClassObject, Win32WbemObject>(hr, std::move(object));
    }

private:
    ComPtr<IEnumWbemClassObject> enumerator_;
};

class Win32WbemServices final : public win::WbemServices {
public:
    explicit Win32WbemServices(ComPtr<IWbemServices> services) : services_(std::move(services)) {}

    win::Hresult set_proxy_blanket(std::uint32_t authn, std::uint32_t authz, std::uint32_t authn_level,
                                   std::uint32_t imp_level, std::uint32_t capabilities) override {
        // The settings belong to this one proxy, the same pointer that the later calls go through,
        // so they must be made before the queries that need them. An enumerator is a proxy of its
        // own and does not take them over. The two nulls leave the server principal name and the
        // client identity at their defaults.
        return CoSetProxyBlanket(services_.Get(), authn, authz, nullptr, authn_level, imp_level, nullptr,
                                 capabilities);
    }

    ObjectResult<win::WbemEnumerator> exec_query(std::u16string_view language, std::u16string_view query,
                                                 std::int32_t flags) const override {
        const Bstr language_text(language);
        const Bstr query_text(query);
        ComPtr<IEnumWbemClassObject> enumerator;
        // With WBEM_FLAG_RETURN_IMMEDIATELY among the flags, success means only that the query was
        // started; its errors can then first show up in next().
        const HRESULT hr = services_->ExecQuery(language_text.get(), query_text.get(), flags, nullptr,
                                                enumerator.GetAddressOf());
        return wrap<win::WbemEnumerator, Win32WbemEnumerator>(hr, std::move(enumerator));
    }

    ObjectResult<win::WbemClassObject> get_object(std::u16string_view path) const override {
        const Bstr path_text(path);
        ComPtr<IWbemClassObject> object;
        // Flags of 0 and no call-result object make this a synchronous call that returns with the
        // object in hand.
        const HRESULT hr = services_->GetObject(path_text.get(), 0, nullptr, object.GetAddressOf(), nullptr);
        return wrap<win::WbemClassObject, Win32WbemObject>(hr, std::move(object));
    }

    ObjectResult<win::WbemClassObject> exec_method(std::u16string_view object_path,
                                                   std::u16string_view method,
                                                   const win::WbemClassObject* in) const override {
        // In-parameters come from this backend's own objects; another kind of object is none at all.
        const auto* parameters = dynamic_cast<const Win32WbemObject*>(in);
        const Bstr path_text(object_path);
        const Bstr method_text(method);
        ComPtr<IWbemClassObject> out;
        // The cast of a null pointer gives null, so a method without in-parameters takes the same
        // path. The raw pointer is borrowed from the caller's object, which outlives this
        // synchronous call.
        const HRESULT hr =
            services_->ExecMethod(path_text.get(), method_text.get(), 0, nullptr,
                                  parameters ? parameters->get_raw() : nullptr, out.GetAddressOf(), nullptr);
        return wrap<win::WbemClassObject, Win32WbemObject>(hr, std::move(out));
    }

private:
    ComPtr<IWbemServices> services_;
};

class Win32WbemLocator final : public win::WbemLocator {
public:
    explicit Win32WbemLocator(ComPtr<IWbemLocator> locator) : locator_(std::move(locator)) {}

    ObjectResult<win::WbemServices> connect_server(std::u16string_view name_space) const override {
        const Bstr name(name_space);
        ComPtr<IWbemServices> services;
        // Null user and password connect as the current security context, and the other nulls
        // leave locale, authority and context at their defaults.
        const HRESULT hr = locator_->ConnectServer(name.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                                   services.GetAddressOf());
        return wrap<win::WbemServices, Win32WbemServices>(hr, std::move(services));
    }

private:
    ComPtr<IWbemLocator> locator_;
};

// The array in Windows' shape, of 32-bit elements: the bounds and elements read back as they went in.
std::expected<OwnedSafeArray, win::Hresult> windows_array(const win::SafeArray& array) {
    // win::SafeArray stores its elements as 32-bit values, so VT_UI4 holds each one without loss.
    SAFEARRAY* made = make_safe_array(VT_UI4, array);
    if (!made) return failed(E_OUTOFMEMORY);
    // Built in place because OwnedSafeArray can be neither copied nor moved.
    return std::expected<OwnedSafeArray, win::Hresult>(std::in_place, made);
}

}  // namespace

ObjectResult<win::WbemLocator> Win32WmiSystem::create_locator() const {
    ComPtr<IWbemLocator> locator;
    const HRESULT hr = CoCreateInstance(__uuidof(WbemLocator), nullptr, CLSCTX_INPROC_SERVER,
                                        IID_PPV_ARGS(locator.GetAddressOf()));
    return wrap<win::WbemLocator, Win32WbemLocator>(hr, std::move(locator));
}

std::expected<std::u16string, win::Hresult> Win32WmiSystem::variant_to_bstr(const win::Variant& value) const {
    // PropVariantToBSTR is the text PropVariantToStringAlloc gives, as a BSTR. The latter is taken:
    // Wine exports the former without implementing it, and a call there ends the process.
    PROPVARIANT source;
    PropVariantInit(&source);
    HRESULT hr = to_variant(value, source);
    // Nothing to clear yet: a failed to_variant leaves the source empty.
    if (FAILED(hr)) return failed(hr);
    PWSTR text = nullptr;
    hr = PropVariantToStringAlloc(source, &text);
    // Cleared before the result is looked at, so success and failure both free the BSTR or array
    // in the source.
    PropVariantClear(&source);
    if (FAILED(hr)) return failed(hr);
    // The text comes from the COM task allocator, not the BSTR one, so it must not go to
    // SysFreeString.
    return take_co_task_text(text);
}

std::expected<std::uint32_t, win::Hresult> Win32WmiSystem::variant_to_uint32(
    const win::Variant& value) const {
    // VariantToUInt32 is PropVariantToUInt32 over the same value; the latter is taken, as Wine exports
    // the former without implementing it.
    PROPVARIANT source;
    PropVariantInit(&source);
    HRESULT hr = to_variant(value, source);
    if (FAILED(hr)) return failed(hr);
    ULONG number = 0;
    hr = PropVariantToUInt32(source, &number);
    PropVariantClear(&source);
    if (FAILED(hr)) return failed(hr);
    return number;
}

std::expected<std::int32_t, win::Hresult> Win32WmiSystem::safe_array_lower_bound(
    const win::SafeArray& array) const {
    OSTREL_TRY(made, windows_array(array));
    LONG bound = 0;
    // SAFEARRAY dimensions count from 1, so 1 is the only dimension of this vector.
    const HRESULT hr = SafeArrayGetLBound(made.get(), 1, &bound);
    if (FAILED(hr)) return failed(hr);
    return bound;
}

std::expected<std::int32_t, win::Hresult> Win32WmiSystem::safe_array_upper_bound(
    const win::SafeArray& array) const {
    OSTREL_TRY(made, windows_array(array));
    LONG bound = 0;
    // The upper bound is inclusive: a lower bound of 5 with three elements gives 7, and an empty
    // array with a lower bound of 0 gives -1.
    const HRESULT hr = SafeArrayGetUBound(made.get(), 1, &bound);
    if (FAILED(hr)) return failed(hr);
    return bound;
}

std::expected<std::uint32_t, win::Hresult> Win32WmiSystem::safe_array_element(const win::SafeArray& array,
                                                                              std::int32_t index) const {
    OSTREL_TRY(made, windows_array(array));
    // The index is in the array's own bounds, not an offset: with a lower bound of 5, index 5 is
    // the first element and index 0 fails with the HRESULT of SafeArrayGetElement.
    OSTREL_TRY(element, element_of(made.get(), VT_UI4, index));
    return element;
}

}  // namespace ostrel::platform::win32
