// SPDX-License-Identifier: MIT
#include "toolkit/application.h"
#include "ui/Unit2.h"

int main(int argc, char* argv[])
{
    kestrival::toolkit::Application application(argc, argv);
    application.initialize();
    application.setMainFormOnTaskBar(true);
    application.createForm(kestrival::ui::Form2);
    return application.run();
}
