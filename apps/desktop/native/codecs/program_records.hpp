#pragma once
// Facts about the program itself: the reply of `about`.
#include <string>

#include "ostrel-core/json/record.hpp"

namespace ostrel::desktop {

struct About {
    std::string version;       // "1.3.2"
    std::string library_path;  // the library file's path as text
    friend bool operator==(const About&, const About&) = default;
};

}  // namespace ostrel::desktop

namespace ostrel::core::json {

inline constexpr auto kAboutJson =
    record<desktop::About>("struct About", field<&desktop::About::version>("version"),
                           field<&desktop::About::library_path>("library_path"));
template <>
struct JsonCodec<desktop::About> : RecordCodec<kAboutJson> {};

}  // namespace ostrel::core::json
