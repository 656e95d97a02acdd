/*
 * Builds a toast's XML and shows it through the Windows Runtime. The path runs one way: the
 * strings become HStrings, the XML is loaded into a document, a factory makes a notification from
 * that document, and a notifier made for the application id shows it. Each step needs the result
 * of the one before, so the first failing code ends the call and is returned as a Refused error
 * with its text.
 */
#include "ostrel-platform-windows/win32/win32_toasts.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <wrl/client.h>

#include "ostrel-platform-windows/win32/declare/toast_notifications.hpp"
#include "ostrel-platform-windows/win32/declare/winrt_runtime.hpp"
#include "ostrel-platform-windows/win32/hresult_text.hpp"

namespace ostrel::platform::win32 {
namespace {

using declare::HString;
using Microsoft::WRL::ComPtr;

// Works in a single pass over the input, so the ampersands it writes are never escaped again. Text
// that already holds an entity is taken literally: &lt; in the input becomes &amp;lt; and is
// displayed as typed.
void append_escaped(std::u16string& out, std::u16string_view text) {
    for (char16_t c : text) {
        switch (c) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            case u'\'':
                out += u"&apos;";
                break;
            default:
                out += c;
        }
    }
}

std::unexpected<win::FacilityError> failed(HRESULT hr) {
    return std::unexpected(win::FacilityError(win::facility_error::Refused{hresult_text(hr)}));
}

}  // namespace

// Only the title and text come from outside, so only they are escaped; the rest is fixed markup.
// An empty title or text still gets its own element.
std::u16string toast_xml(const win::Toast& toast) {
    std::u16string xml = u"<toast duration=\"";
    xml += toast.duration == win::ToastDuration::Long ? u"long" : u"short";
    xml += u"\"><visual><binding template=\"ToastGeneric\"><text>";
    append_escaped(xml, toast.title);
    xml += u"</text><text>";
    append_escaped(xml, toast.text);
    xml += u"</text></binding></visual></toast>";
    return xml;
}

win::FacilityResult<void> Win32Toasts::show(const win::Toast& toast) const {
    const declare::WinRtRuntime& runtime = declare::winrt_runtime();
    // Checked before any runtime call, so a system without the runtime functions gets an ordinary
    // error result.
    if (!runtime.available()) return failed(declare::kClassNotRegistered);

    const std::u16string text = toast_xml(toast);
    HString manager_class, toast_class, document_class, xml, app_id;
    const std::pair<HString*, std::u16string_view> strings[] = {
        {&manager_class, declare::kToastNotificationManagerClass},
        {&toast_class, declare::kToastNotificationClass},
        {&document_class, declare::kXmlDocumentClass},
        {&xml, text},
        {&app_id, toast.app_user_model_id},
    };
    // Stops at the first string that cannot be made, before any runtime object exists.
    for (const auto& [string, value] : strings)
        if (const HRESULT hr = string->assign(value); FAILED(hr)) return failed(hr);

    ComPtr<IInspectable> instance;
    HRESULT hr = runtime.activate_instance(document_class.get(), &instance);
    if (FAILED(hr)) return failed(hr);
    // Two interfaces of the same document object: the XML is loaded through one and the
    // notification is created from the other, so it sees the loaded content.
    ComPtr<declare::IXmlDocumentIO> document_io;
    ComPtr<declare::IXmlDocument> document;
    if (FAILED(hr = instance->QueryInterface(declare::kIidXmlDocumentIO, &document_io))) return failed(hr);
    if (FAILED(hr = instance->QueryInterface(declare::kIidXmlDocument, &document))) return failed(hr);
    if (FAILED(hr = document_io->LoadXml(xml.get()))) return failed(hr);

    ComPtr<declare::IToastNotificationFactory> factory;
    hr = runtime.get_activation_factory(toast_class.get(), declare::kIidToastNotificationFactory, &factory);
    if (FAILED(hr)) return failed(hr);
    ComPtr<declare::IToastNotification> notification;
    if (FAILED(hr = factory->CreateToastNotification(document.Get(), &notification))) return failed(hr);

    ComPtr<declare::IToastNotificationManagerStatics> manager;
    hr = runtime.get_activation_factory(manager_class.get(), declare::kIidToastNotificationManagerStatics,
                                        &manager);
    if (FAILED(hr)) return failed(hr);
    ComPtr<declare::IToastNotifier> notifier;
    // The notifier is bound to the application id, which is how Windows knows whose toast this is.
    if (FAILED(hr = manager->CreateToastNotifierWithId(app_id.get(), &notifier))) return failed(hr);
    if (FAILED(hr = notifier->Show(notification.Get()))) return failed(hr);
    return {};
}

}  // namespace ostrel::platform::win32
