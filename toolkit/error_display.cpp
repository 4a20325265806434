// SPDX-License-Identifier: MIT
#include "toolkit/error_display.h"

#include "toolkit/error_text.h"
#include "toolkit/number_conversion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>

namespace kestrival::toolkit {

namespace {

// The text as the box lays it out: a place to break the line (a zero-width
// space) in every 40 characters of a run without blanks, so that a long
// rejected text wraps within the screen instead of widening the box past
// it. Copying the box gives the text as it was.
QString breakableText(const QString& text)
{
    constexpr qsizetype kLongestRun = 40;
    QString out;
    out.reserve(text.size() + text.size() / kLongestRun);
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        out += c;
        run = c.isSpace() ? 0 : run + 1;
        // Never between the halves of a surrogate pair.
        if (run >= kLongestRun && !c.isHighSurrogate()) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

} // namespace

void showMessageBox(const ErrorBox& box, QWidget* owner)
{
    QMessageBox messageBox(box.icon, box.caption, breakableText(box.text), box.buttons, owner);
    messageBox.setObjectName(QStringLiteral("errorBox"));
    messageBox.setTextFormat(Qt::PlainText);
    // Ctrl+C copies the caption and the text, as message boxes on Windows
    // do, so that an error can be pasted into a report on any platform.
    QShortcut copy(QKeySequence::Copy, &messageBox);
    QObject::connect(&copy, &QShortcut::activated, &messageBox, [&box] {
        const QString rule = QStringLiteral("---------------------------\n");
        QGuiApplication::clipboard()->setText(rule + box.caption + QLatin1Char('\n') + rule + box.text
                                              + QLatin1Char('\n') + rule);
    });
    messageBox.exec();
}

ErrorBox describeError(const std::exception& error, const QString& caption)
{
    std::u16string message;
    if (const auto* conversion = dynamic_cast<const EConvertError*>(&error))
        message = conversion->abridgedMessage(kMaxQuotedInBox);
    else
        message = QString::fromUtf8(error.what()).toStdU16String();
    ErrorBox box;
    box.caption = caption;
    box.text = QString::fromStdU16String(withFullStop(std::move(message)));
    return box;
}

} // namespace kestrival::toolkit
