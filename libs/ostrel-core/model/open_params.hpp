#pragma once
// The parameters of the actions that open something (an app, a web address, a document, a file or
// folder, a tab set, a link) and the small records they share.
#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "ostrel-core/model/names.hpp"

namespace ostrel::core {

// A reference to an app binding kept by storage.
struct AppRef {
    std::string binding_id;
    std::string display_name;  // the app's name as the person sees it
    bool operator==(const AppRef&) const = default;
};

enum class LocalPathKind { File, Folder };
inline constexpr auto kLocalPathKindNames = std::to_array<std::string_view>({"file", "folder"});
OSTREL_NAME_TABLE(LocalPathKind, kLocalPathKindNames);

// A file or folder on this PC.
struct LocalPath {
    std::string path;  // absolute local path
    LocalPathKind kind = LocalPathKind::File;
    bool operator==(const LocalPath&) const = default;
};

// Where the document of `open_document` comes from: the run's input, or a fixed PDF file.
namespace document_source {
struct Input {
    bool operator==(const Input&) const = default;
};
struct Fixed {
    std::string path;
    bool operator==(const Fixed&) const = default;
};
}  // namespace document_source
using DocumentSource = std::variant<document_source::Input, document_source::Fixed>;
inline constexpr auto kDocumentSourceNames = std::to_array<std::string_view>({"input", "fixed"});
OSTREL_UNION_NAME_TABLE(DocumentSource, "mode", kDocumentSourceNames);

// Where the web address of `open_link` comes from: the run's input, or a fixed address.
namespace link_source {
struct Input {
    bool operator==(const Input&) const = default;
};
struct Fixed {
    std::string url;
    bool operator==(const Fixed&) const = default;
};
}  // namespace link_source
using LinkSource = std::variant<link_source::Input, link_source::Fixed>;
inline constexpr auto kLinkSourceNames = std::to_array<std::string_view>({"input", "fixed"});
OSTREL_UNION_NAME_TABLE(LinkSource, "mode", kLinkSourceNames);

struct OpenAppParams {
    AppRef app;
    bool operator==(const OpenAppParams&) const = default;
};

struct OpenWebParams {
    std::string url;
    bool operator==(const OpenWebParams&) const = default;
};

struct OpenDocumentParams {
    DocumentSource source;
    bool operator==(const OpenDocumentParams&) const = default;
};

struct OpenFileOrFolderParams {
    LocalPath target;
    bool operator==(const OpenFileOrFolderParams&) const = default;
};

struct OpenTabSetParams {
    std::string tab_set_id;    // identifier of a saved tab set
    std::string display_name;  // its name as shown
    bool operator==(const OpenTabSetParams&) const = default;
};

struct OpenLinkParams {
    LinkSource source;
    bool operator==(const OpenLinkParams&) const = default;
};

}  // namespace ostrel::core
