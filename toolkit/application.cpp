// SPDX-License-Identifier: MIT
#include "toolkit/application.h"

#include "toolkit/fonts.h"
#include "toolkit/form.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#endif

// The program icon's resource collection, linked in from this library.
static void registerIconResource() { Q_INIT_RESOURCE(kestrival_icon); }

namespace kestrival::toolkit {

QString applicationTitle(QStringView executablePath)
{
    qsizetype start = executablePath.size();
    while (start > 0 && executablePath[start - 1] != u'/' && executablePath[start - 1] != u'\\')
        --start;
    QStringView name = executablePath.mid(start);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name = name.left(dot);
    if (name.isEmpty())
        return {};
    return name.left(1).toString() + name.mid(1).toString().toLower();
}

namespace {

// The title of the running executable.
QString executableTitle() { return applicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()); }

// The owner of an error box: the modal window that is up, else the active
// window, else the main form.
QWidget* errorBoxOwner(QWidget* mainForm)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return mainForm;
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

Application::~Application()
{
    // The forms go before the QApplication they live in.
    m_forms.clear();
}

void Application::initialize()
{
    m_title = executableTitle();
    setDesktopFileName(QString::fromLatin1(kApplicationId));
    registerIconResource();
    // Read as PNG by name: left to guess, the reader loads every image
    // format plug-in to ask whether the file is theirs.
    QImageReader icon(QStringLiteral(":/kestrival-16.png"), "png");
    icon.setAutoDetectImageFormat(false);
    if (const QImage image = icon.read(); !image.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(image)));
    ensureFontFamily(windowFontDesign());
    installAccessibleViews();
}

int Application::run()
{
    QWidget* form = mainForm();
    if (!form)
        return 0;
#ifdef _WIN32
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const bool given = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
    if (given && startup.wShowWindow == SW_SHOWMAXIMIZED)
        form->showMaximized();
    else if (given && startup.wShowWindow == SW_SHOWMINNOACTIVE)
        form->showMinimized();
    else
        form->show();
#else
    form->show();
#endif
    return exec();
}

void Application::showException(const std::exception& error)
{
    m_presenter(describeError(error, m_title), errorBoxOwner(mainForm()));
}

void showException(const std::exception& error) noexcept
{
    try {
        if (Application* application = Application::instance()) {
            application->showException(error);
        } else {
            showMessageBox(describeError(error, executableTitle()), errorBoxOwner(nullptr));
        }
    } catch (...) { // NOLINT(bugprone-empty-catch)
        // Nothing is left to show it with; the message loop goes on.
    }
}

} // namespace kestrival::toolkit
