// SPDX-License-Identifier: MIT
#include "toolkit/error_display.h"

#include "numbers/error_text.h"
#include "numbers/number_conversion.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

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

// A message box that fits inside its screen's available area: where its text
// would make it larger, it shows less of the quoted text, or of the text.
class FittingMessageBox : public QMessageBox
{
public:
    FittingMessageBox(const ErrorBox& box, QWidget* owner)
        : QMessageBox(QMessageBox::Critical, box.caption, QString(), QMessageBox::Ok, owner)
        , m_box(box)
    {
        setObjectName(QStringLiteral("errorBox"));
        setTextFormat(Qt::PlainText);
        showQuoting(kMaxQuotedInBox);
    }

    // The message itself, whatever of it shows: the marks that isolate the
    // quote and break long runs are for the eye, and what assistive
    // technology reads is this (the label's name, the box's value in its
    // own view).
    const QString& message() const { return m_box.text; }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box takes its size from its text as it comes up.
        QMessageBox::showEvent(event);
        const qsizetype whole = m_box.quoteStart >= 0 ? m_box.quoteLength : m_box.text.size();
        if (!fits() && whole > 0) {
            // The longest part of the text that fits.
            qsizetype fitting = 0;
            qsizetype tooLong = std::min(whole, kMaxQuotedInBox);
            while (tooLong - fitting > 1) {
                const qsizetype middle = fitting + (tooLong - fitting) / 2;
                showQuoting(middle);
                (fits() ? fitting : tooLong) = middle;
            }
            showQuoting(fitting);
        }
        placeInside(available());
    }

private:
    // Shows the text with at most maxShown code units of its quote, the
    // label named by the message itself.
    void showQuoting(qsizetype maxShown)
    {
        const QString shown = breakableText(shownText(m_box, maxShown));
        setText(shown);
        for (QLabel* label : findChildren<QLabel*>()) {
            if (label->text() == shown)
                label->setAccessibleName(m_box.text);
        }
    }

    QRect available() const
    {
        const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
        return on ? on->availableGeometry() : QRect(QPoint(0, 0), size());
    }

    // The window system frames the box only once it is up: what its frame
    // adds is allowed for generously with the style's title bar and frame
    // widths, since the system's own title bar may be higher.
    QSize frameAllowance() const
    {
        const int border = 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
        return {border, border + 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this)};
    }

    bool fits() const
    {
        const QSize framed = size() + frameAllowance();
        return framed.width() <= available().width() && framed.height() <= available().height();
    }

    void placeInside(const QRect& area)
    {
        const QSize framed = size() + frameAllowance();
        const QPoint at(std::clamp(x(), area.left(), std::max(area.left(), area.right() + 1 - framed.width())),
                        std::clamp(y(), area.top(), std::max(area.top(), area.bottom() + 1 - framed.height())));
        if (at != pos())
            move(at);
    }

    ErrorBox m_box;
};

// What assistive technology reads of an error box: an alert whose value is
// the message, where Qt's view of a message box gives the text it shows.
// Qt asks for the view while the QMessageBox part of a box is being built,
// before it is a FittingMessageBox, and keeps what it got: so every message
// box gets this view, which tells an error box by its type when it is read.
class AccessibleErrorBox : public QAccessibleWidget
{
public:
    explicit AccessibleErrorBox(QMessageBox* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Value)
            return QAccessibleWidget::text(kind);
        if (const auto* box = dynamic_cast<const FittingMessageBox*>(widget()))
            return box->message();
        return static_cast<const QMessageBox*>(widget())->text();
    }
};

} // namespace

QAccessibleInterface* accessibleErrorBox(QObject* object)
{
    if (auto* box = qobject_cast<QMessageBox*>(object))
        return new AccessibleErrorBox(box);
    return nullptr;
}

QString shownText(const ErrorBox& box, qsizetype maxShown)
{
    const bool quotes = box.quoteStart >= 0;
    const qsizetype start = quotes ? std::min(box.quoteStart, box.text.size()) : 0;
    const qsizetype length = quotes ? std::min(box.quoteLength, box.text.size() - start) : box.text.size();
    qsizetype kept = std::clamp<qsizetype>(maxShown, 0, length);
    if (kept < length && kept > 0 && box.text[start + kept - 1].isHighSurrogate())
        --kept;
    const QStringView text = box.text;
    QString shown;
    shown.reserve(box.text.size() - length + kept + 3);
    shown += text.first(start);
    if (quotes)
        shown += QChar(0x2068);
    shown += text.sliced(start, kept);
    if (kept < length)
        shown += QChar(0x2026);
    if (quotes)
        shown += QChar(0x2069);
    shown += text.sliced(start + length);
    return shown;
}

void showMessageBox(const ErrorBox& box, QWidget* owner)
{
    FittingMessageBox messageBox(box, owner);
    // Ctrl+C copies the caption and the whole text, as message boxes on
    // Windows do, so that an error can be pasted into a report on any
    // platform.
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
    ErrorBox box;
    box.caption = caption;
    if (const auto* conversion = dynamic_cast<const numbers::EConvertError*>(&error)) {
        box.text = QString::fromStdU16String(numbers::withFullStop(conversion->message()));
        box.quoteStart = qsizetype(conversion->quoteStart());
        box.quoteLength = qsizetype(conversion->quoteLength());
    } else {
        box.text = QString::fromStdU16String(numbers::withFullStop(QString::fromUtf8(error.what()).toStdU16String()));
    }
    return box;
}

} // namespace kestrival::toolkit
