// SPDX-License-Identifier: MIT
#include "toolkit/application.h"
#include "ui/Unit2.h"

int main(int argc, char* argv[])
{
    // The program takes no arguments, and the toolkit gets none of the
    // user's: Qt's own options (-qwindowtitle, -reverse, -platform ...) are
    // not honoured. Its environment variables (QT_QPA_PLATFORM and the
    // like) still are.
    int toolkitArgc = argc > 0 ? 1 : 0;
    kestrival::toolkit::Application application(toolkitArgc, argv);
    application.initialize();
    // The main form has its own task-bar button, as every top-level window
    // has.
    application.createForm(kestrival::ui::Form2);
    return application.run();
}
