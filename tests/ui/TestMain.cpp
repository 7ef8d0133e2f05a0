// Window tests need the program's own application object (its error handler) and the language object.
#include <gtest/gtest.h>

#include <memory>

#include "ui/Core.h"
#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/QtResources.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    kw::PrepareLanguages();
    int result = 0;
    {
        kw::KwApplication app(argc, argv);
        kw::RegisterFallbackFonts();
        result = RUN_ALL_TESTS();
    }
    return result;
}
