#pragma once

#include <exception>
#include <string>
#include <utility>

#include "support/Error.h"
#include "support/StringHelpers.h"

namespace kw {

// Hands an error that a handler raised to the application-wide handler.
void ReportHandlerError(const std::u16string& message);

// Runs a handler; an error it raises goes to the application-wide handler right here, so that it never
// unwinds through Qt's own code (the application object's notify is the net for everything else).
template <class Body>
void Guard(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const Exception& e) {
        ReportHandlerError(e.Message());
    } catch (const std::exception& e) {
        ReportHandlerError(FromUtf8(e.what()));
    }
}

// A member function as a guarded slot.
template <class Object, class... Args>
auto Guarded(Object* object, void (Object::*handler)(Args...)) {
    return [object, handler](Args... args) { Guard([&] { (object->*handler)(args...); }); };
}

}  // namespace kw
