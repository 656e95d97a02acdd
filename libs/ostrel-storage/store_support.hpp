#pragma once
// What the store modules share: `fail` turns a failed result of any type into the caller's error,
// OSTREL_STORAGE_TRY returns early from a failed step that gives no value, and `uuid_key` is the one
// form a UUID id takes as a key.
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "ostrel-storage/error.hpp"

namespace ostrel::storage {

template <class T>
std::unexpected<StorageError> fail(StorageResult<T>&& result) {
    return std::unexpected(std::move(result).error());
}

inline std::unexpected<StorageError> invalid_browser_data() {
    return std::unexpected(StorageError::invalid_browser_data());
}

// A UUID id is written and compared as its canonical text (36 lower-case hyphenated characters),
// whichever of the four text forms came in; a text that is no UUID is taken as it is.
std::string uuid_key(std::string_view id);

}  // namespace ostrel::storage

#define OSTREL_STORAGE_TRY(expr)                                                 \
    do {                                                                          \
        if (auto ostrel_try_result_ = (expr); !ostrel_try_result_)               \
            return std::unexpected(std::move(ostrel_try_result_).error());       \
    } while (false)
