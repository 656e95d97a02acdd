#pragma once
// The codec each declared model type's JSON form is built from, given per type beside its field tables
// (the *_tables.hpp headers) with the type's name: its codec file defines the type's codec from it,
// and the pages' contract describes the type from it under that name.
#include <string_view>

namespace ostrel::core::json {

template <class T>
struct ModelForm;

}  // namespace ostrel::core::json
