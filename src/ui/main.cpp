#include <memory>

#include "ui/Core.h"
#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/UnitMain.h"

int main(int argc, char** argv) {
    // The interface-language object outlives the application object.
    auto languages = std::make_unique<kw::Language>();
    kw::language = languages.get();
    int result = 0;
    {
        kw::KwApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(true);
        kw::RegisterFallbackFonts();
        kw::TfrmMain window(kw::TfrmMain::IniPathFor(QCoreApplication::applicationFilePath()));
        window.show();
        result = app.exec();
    }
    kw::language = nullptr;
    return result;
}
