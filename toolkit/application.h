// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/error_display.h"

#include <QApplication>
#include <QIcon>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace kestrival::toolkit {

// The title of an executable: its file name without the folder, cut at the
// first ".", every character after the first in lower case.
// "C:\Games\RadaRudi.Final.EXE" gives "Radarudi".
QString applicationTitle(QStringView executablePath);

// The application object: owns the program's forms, knows its title and
// icon, and shows the errors that event handlers raise.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The running application object, or null when there is none or it is
    // not an Application (a plain QApplication in a test, say).
    static Application* instance() { return qobject_cast<Application*>(QCoreApplication::instance()); }

    // The identity that names the desktop entry, the metainfo and the icon.
    static constexpr char kApplicationId[] = "org.kestrival.Kestrival";

    // Sets up the title, the icon (the resource ":/kestrival-16.png", where
    // the program carries it), the desktop identity, the window font's
    // family and what assistive technology sees of the forms.
    void initialize();

    // Creates a form owned by the application; the first one is the main form.
    template<typename Form, typename... Arguments>
    void createForm(Form*& reference, Arguments&&... arguments)
    {
        auto form = std::make_unique<Form>(std::forward<Arguments>(arguments)...);
        reference = form.get();
        m_forms.push_back(std::move(form));
    }
    QWidget* mainForm() const { return m_forms.empty() ? nullptr : m_forms.front().get(); }

    // Shows the main form (maximised or minimised where the system's start-up
    // show command asks for it) and runs the message loop until it closes.
    int run();

    // The default error display: a modal box owned by the active window, with
    // the title as caption. Afterwards the message loop goes on.
    void showException(const std::exception& error);
    void setErrorPresenter(ErrorPresenter presenter) { m_presenter = std::move(presenter); }
    const ErrorPresenter& errorPresenter() const { return m_presenter; }

private:
    QString m_title;
    std::vector<std::unique_ptr<QWidget>> m_forms;
    ErrorPresenter m_presenter = showMessageBox;
};

// Shows an error as the default error display does: through the running
// Application, or, where the application object is a plain QApplication,
// in a message box owned by the active window with the executable's title.
void showException(const std::exception& error) noexcept;

// Runs an event handler. What it throws goes to the application's error
// display instead of unwinding through Qt's event dispatch.
template<typename Handler>
void runHandler(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showException(std::runtime_error("Unknown error"));
    }
}

} // namespace kestrival::toolkit
