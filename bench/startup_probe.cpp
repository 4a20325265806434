// SPDX-License-Identifier: MIT
// Kestrival's start-up, exactly as the program runs it, ending at the first
// paint of the window. Usage: kestrival_startup_probe SKIN_FOLDER
#include "bench/first_paint_exit.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include "kestrival_skin_dir.h"

int main(int argc, char* argv[])
{
    const QString skins = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KESTRIVAL_SKIN_DIR);
    kestrival::toolkit::Application application(argc, argv);
    application.initialize();
    application.createForm(kestrival::ui::Form2, nullptr, skins);
    FirstPaintExit exitAfterPaint;
    kestrival::ui::Form2->installEventFilter(&exitAfterPaint);
    return application.run();
}
