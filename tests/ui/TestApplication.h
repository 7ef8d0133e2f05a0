#pragma once

#include <QCoreApplication>

namespace kw::test {

// The Qt application object of a test that plays a running copy of the program (its event loop answers
// the next start).
struct TestApplication {
    int argc = 1;
    char name[14] = "program_tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

}  // namespace kw::test
