#pragma once
// The outcome of loading a data file: the value, or one line saying what is wrong.

#include <string>
#include <utility>

#include "platform/core/Assert.h"

namespace Nuvra::Platform {

template <typename T>
class LoadResult {
public:
    static LoadResult Success(T value) {
        LoadResult result;
        result.value_ = std::move(value);
        result.ok_ = true;
        return result;
    }
    static LoadResult Failure(std::string error) {
        LoadResult result;
        result.error_ = std::move(error);
        return result;
    }

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    /// The loaded value; a default-constructed one after a failure.
    const T& Value() const {
        ROLVEX_ASSERT(ok_, "LoadResult::Value() read after a failed load");
        return value_;
    }
    T& Value() {
        ROLVEX_ASSERT(ok_, "LoadResult::Value() read after a failed load");
        return value_;
    }
    /// "<file>: <path>: <what is wrong>"; empty on success.
    const std::string& Error() const { return error_; }

private:
    LoadResult() = default;

    T value_{};
    std::string error_;
    bool ok_ = false;
};

}  // namespace Nuvra::Platform
