#include <memory>

#include "ui/Core.h"
#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/QtResources.h"
#include "ui/UnitMain.h"

int main(int argc, char** argv) {
    // The interface-language object outlives the application object.
    kw::PrepareLanguages();
    int result = 0;
    {
        kw::KwApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(true);
        kw::RegisterFallbackFonts();
        kw::TfrmMain window(kw::TfrmMain::IniPathFor(QCoreApplication::applicationFilePath()));
        window.show();
        result = app.exec();
    }
    return result;
}
