// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>

class QAccessibleInterface;

namespace kestrival::toolkit {

// Everything an error box shows besides the error icon and one OK button,
// which every one has.
struct ErrorBox
{
    QString caption;
    // The message as it is, whatever its length: what Ctrl+C copies.
    QString text;
    // Where the text quotes what the user typed, [quoteStart, quoteStart +
    // quoteLength); -1 where it quotes nothing.
    qsizetype quoteStart = -1;
    qsizetype quoteLength = 0;
};

// Shows a box, modal, owned by owner (or by no window when owner is null),
// and returns when the user has closed it.
using ErrorPresenter = std::function<void(const ErrorBox& box, QWidget* owner)>;

// The presenter of a real program: a QMessageBox that fits inside the
// screen's available area whatever its text, showing less of the text
// where all of it would not fit.
void showMessageBox(const ErrorBox& box, QWidget* owner);

// The accessible view of a message box, whose value is the message where
// showMessageBox() shows it, or null for any other object. The toolkit
// installs it with its other views.
QAccessibleInterface* accessibleErrorBox(QObject* object);

// The longest quoted text a box shows in full; longer ones are cut with an
// ellipsis, since laying out millions of characters would stall the box.
inline constexpr qsizetype kMaxQuotedInBox = 1000;

// The text as a box shows it. The quoted text is cut after maxShown code
// units with an ellipsis ("…"), and set apart between U+2068 FIRST STRONG
// ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so that no character in it
// (a right-to-left override, say) can reorder the sentence around it. A
// text that quotes nothing is cut in the same way, and not set apart. A
// surrogate pair is never split.
QString shownText(const ErrorBox& box, qsizetype maxShown = kMaxQuotedInBox);

// The default error display's box for an error: the error's message with the
// full stop rule applied, and the given caption.
ErrorBox describeError(const std::exception& error, const QString& caption);

} // namespace kestrival::toolkit
