// SPDX-License-Identifier: MIT
#include "toolkit/error_display.h"

#include "toolkit/error_text.h"
#include "toolkit/number_conversion.h"

namespace kestrival::toolkit {

void showMessageBox(const ErrorBox& box, QWidget* owner)
{
    QMessageBox messageBox(box.icon, box.caption, box.text, box.buttons, owner);
    messageBox.setObjectName(QStringLiteral("errorBox"));
    messageBox.setTextFormat(Qt::PlainText);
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
