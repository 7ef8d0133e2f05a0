// Prints one password of each method: a quick look at the engine without the window.
#include <cstdio>
#include <exception>

#include "engine/PasswordGenerator.h"
#include "support/Text.h"

int main() {
    try {
        // Built inside the try, so a std::exception from the constructor or from a later call
        // reaches the handler below and gives exit code 1.
        kw::PasswordGenerator generator;
        // printf takes bytes, so the UTF-16 password is converted to UTF-8 first; the temporary
        // string lives until the call ends, which keeps its c_str() valid.
        const auto show = [](const char* method, const std::u16string& password) {
            std::printf("%-28s %s\n", method, kw::ToUtf8(password).c_str());
        };
        show("simple (16, aAd$):", generator.GenerateSimple(16, true, true, true, true, kw::DefaultExcludedSymbols));
        show("pattern A[3]d[4]:", generator.GenerateByPattern(u"A[3]d[4]", u"", false));
        show("pattern {aAd$}[12], shuffled:", generator.GenerateByPattern(u"{aAd$}[12]", u"", true));
        show("pronounceable (10):", generator.GeneratePronounceable(10, kw::Lower, false, false));
        show("pronounceable MiXeD (10):", generator.GeneratePronounceable(10, kw::Mixed, false, false));
        show("pronounceable, single subst.:", generator.GeneratePronounceable(10, kw::Lower, true, false));
        show("pronounceable, multi subst.:", generator.GeneratePronounceable(10, kw::Lower, true, true));
        return 0;
    } catch (const std::exception& e) {
        // The message goes to stderr; passwords shown before the failure have already been written
        // to stdout.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
