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

    static Application* instance() { return static_cast<Application*>(QCoreApplication::instance()); }

    // The identity that names the desktop entry, the metainfo and the icon.
    static constexpr char kApplicationId[] = "org.kestrival.Kestrival";

    // Sets up the title, the icon (the resource ":/kestrival-16.png", where
    // the program carries it) and the desktop identity.
    void initialize();

    // The main form owns the task-bar button. Qt gives every top-level window
    // its own button, so this is a setting that is kept, not enforced.
    void setMainFormOnTaskBar(bool on) { m_mainFormOnTaskBar = on; }
    bool mainFormOnTaskBar() const { return m_mainFormOnTaskBar; }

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

    QString title() const { return m_title; }

    // The default error display: a modal box owned by the active window, with
    // the title as caption. Afterwards the message loop goes on.
    void showException(const std::exception& error);
    void setErrorPresenter(ErrorPresenter presenter) { m_presenter = std::move(presenter); }
    const ErrorPresenter& errorPresenter() const { return m_presenter; }

private:
    QString m_title;
    bool m_mainFormOnTaskBar = false;
    std::vector<std::unique_ptr<QWidget>> m_forms;
    ErrorPresenter m_presenter = showMessageBox;
};

// Runs an event handler. What it throws goes to the application's error
// display instead of unwinding through Qt's event dispatch.
template<typename Handler>
void runHandler(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        Application::instance()->showException(error);
    } catch (...) {
        Application::instance()->showException(std::runtime_error("Unknown error"));
    }
}

} // namespace kestrival::toolkit
