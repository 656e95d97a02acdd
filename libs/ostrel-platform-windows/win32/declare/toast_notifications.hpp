#pragma once
// The toast-notification classes of Windows.UI.Notifications and the XML document they take, as far
// as showing a toast needs them; Debian's MinGW-w64 headers have none of them. Interface ids and
// method order as the Windows Runtime's public metadata gives them.
#include <windows.h>
// After windows.h, which it needs.
#include <inspectable.h>

#include <string_view>

namespace ostrel::platform::win32::declare {

inline constexpr std::u16string_view kToastNotificationManagerClass =
    u"Windows.UI.Notifications.ToastNotificationManager";
inline constexpr std::u16string_view kToastNotificationClass = u"Windows.UI.Notifications.ToastNotification";
inline constexpr std::u16string_view kXmlDocumentClass = u"Windows.Data.Xml.Dom.XmlDocument";

// Windows.Data.Xml.Dom.IXmlDocument: only passed on, so no method is named.
inline constexpr GUID kIidXmlDocument = {
    0xF7F3A506, 0x1E87, 0x42D6, {0xBC, 0xFB, 0xB8, 0xC8, 0x09, 0xFA, 0x54, 0x94}};
struct IXmlDocument : IInspectable {};

// Windows.Data.Xml.Dom.IXmlDocumentIO.
inline constexpr GUID kIidXmlDocumentIO = {
    0x6CD0E74E, 0xEE65, 0x4489, {0x9E, 0xBF, 0xCA, 0x43, 0xE8, 0x7B, 0xA6, 0x37}};
struct IXmlDocumentIO : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
};

// Windows.UI.Notifications.IToastNotification: only passed on.
struct IToastNotification : IInspectable {};

// Windows.UI.Notifications.IToastNotificationFactory.
inline constexpr GUID kIidToastNotificationFactory = {
    0x04124B20, 0x82C6, 0x4229, {0xB1, 0x09, 0xFD, 0x9E, 0xD4, 0x66, 0x2B, 0x53}};
struct IToastNotificationFactory : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IXmlDocument* content,
                                                              IToastNotification** notification) = 0;
};

// Windows.UI.Notifications.IToastNotifier: Show comes first.
struct IToastNotifier : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE Show(IToastNotification* notification) = 0;
};

// Windows.UI.Notifications.IToastNotificationManagerStatics.
inline constexpr GUID kIidToastNotificationManagerStatics = {
    0x50AC103F, 0xD235, 0x4598, {0xBB, 0xEF, 0x98, 0xFE, 0x4D, 0x1A, 0x3A, 0xD4}};
struct IToastNotificationManagerStatics : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifier** notifier) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING application_id,
                                                                IToastNotifier** notifier) = 0;
};

}  // namespace ostrel::platform::win32::declare
