// Entry point of the application tests: the program's own Application object in the user-interface mode, headless
// and in a fixed locale, so that the classes built over it run in-process as they do in the program.
#include "TestApplication.h"

#include "app/Application.h"
#include "rendering/EmbeddedFonts.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace
{

Application* g_application = nullptr;

} // namespace

Application* testApplication()
{
    return g_application;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    // Only the program path: the user-interface mode, whatever GoogleTest options were given.
    Application application(argc, argv, {QString::fromLocal8Bit(argv[0])});
    std::setlocale(LC_ALL, "C");
    Rendering::registerEmbeddedFonts();
    g_application = &application;
    const int result = RUN_ALL_TESTS();
    g_application = nullptr;
    return result;
}
