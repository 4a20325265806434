// SPDX-License-Identifier: MIT
#include "toolkit/error_display.h"

#include "toolkit/error_text.h"
#include "toolkit/number_conversion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>

namespace kestrival::toolkit {

void showMessageBox(const ErrorBox& box, QWidget* owner)
{
    QMessageBox messageBox(box.icon, box.caption, box.text, box.buttons, owner);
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
