#pragma once

// One way for every test to say "this raises the program's exception with exactly this message".

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "support/Error.h"
#include "support/StringHelpers.h"

namespace kw::test {

// Success when `action` raises kw::Exception with exactly `message`; otherwise a failure that shows what
// was raised instead. Use as EXPECT_TRUE(RaisesError(...)) << context.
inline ::testing::AssertionResult RaisesError(const std::function<void()>& action,
                                              std::u16string_view message) {
    try {
        action();
    } catch (const Exception& e) {
        if (e.Message() == message) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "raised \"" << ToUtf8(e.Message()) << "\", expected \"" << ToUtf8(message) << "\"";
    }
    return ::testing::AssertionFailure() << "nothing raised, expected \"" << ToUtf8(message) << "\"";
}

// The message of a failed internal check at a fixed file and line.
inline std::u16string AssertMessage(std::string_view file, int line) {
    return u"ERROR: assert failed at file: " + FromUtf8(file) + u" (" + ToU16(line) + u")";
}

}  // namespace kw::test
