// SPDX-License-Identifier: MIT
#include "skin/edit_clipboard.h"

#include <QGuiApplication>
#include <QMimeData>

#include <optional>

namespace kestrival::skin {

namespace {

// What the edit puts on a clipboard where it is long: its pieces, joined
// into one string only once a reader asks for the text, so that copying
// millions of characters copies none of them, and the edit's own paste
// takes the pieces as they are.
class PiecesMimeData final : public QMimeData
{
public:
    explicit PiecesMimeData(PieceText text)
        : m_text(std::move(text))
    { }

    const PieceText& pieces() const { return m_text; }

    QStringList formats() const override { return {textFormat()}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == textFormat(); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override
    {
        if (mimeType != textFormat())
            return {};
        if (!m_joined)
            m_joined = m_text.toString();
        return *m_joined;
    }

private:
    static QString textFormat() { return QStringLiteral("text/plain"); }

    PieceText m_text;
    mutable std::optional<QString> m_joined;
};

} // namespace

void offerText(const PieceText& text, QClipboard::Mode mode)
{
    if (text.size() < PieceText::shortPiece())
        QGuiApplication::clipboard()->setText(text.toString(), mode);
    else
        QGuiApplication::clipboard()->setMimeData(new PiecesMimeData(text), mode);
}

PieceText clipboardText(QClipboard::Mode mode)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (const auto* own = dynamic_cast<const PiecesMimeData*>(data))
        return own->pieces();
    return QGuiApplication::clipboard()->text(mode);
}

PrimaryWatch::PrimaryWatch()
{
    const auto offered = [this] { m_offered = true; };
    m_connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::selectionChanged, offered);
}

PrimaryWatch::~PrimaryWatch() { QObject::disconnect(m_connection); }

} // namespace kestrival::skin
