// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>

namespace kestrival::toolkit {

// Everything a message box shows.
struct ErrorBox
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Critical;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows a box, modal, owned by owner (or by no window when owner is null),
// and returns when the user has closed it.
using ErrorPresenter = std::function<void(const ErrorBox& box, QWidget* owner)>;

// The presenter of a real program: a QMessageBox.
void showMessageBox(const ErrorBox& box, QWidget* owner);

// The longest rejected text an error box quotes in full; longer ones are cut
// with an ellipsis, since laying out millions of characters would stall the
// box. The error itself keeps the whole text.
inline constexpr std::size_t kMaxQuotedInBox = 1000;

// The default error display's box for an error: the error's message with the
// full stop rule applied, the given caption, the error icon and one OK button.
ErrorBox describeError(const std::exception& error, const QString& caption);

} // namespace kestrival::toolkit
