// SPDX-License-Identifier: MIT
#pragma once

#include "skin/piece_text.h"

#include <QClipboard>
#include <QMetaObject>

namespace kestrival::skin {

// Puts a text on the clipboard or the primary selection; a long one as its
// pieces, joined into one string only once a reader asks for it, so that
// copying millions of characters copies none of them.
void offerText(const PieceText& text, QClipboard::Mode mode);
// The text on the clipboard or the primary selection: the pieces as they
// are where an edit of this program offered them.
PieceText clipboardText(QClipboard::Mode mode);

// Whether the line edit offered a primary selection while it handled an
// event: what it offers is its window's part, which the whole selection
// then replaces.
class PrimaryWatch
{
public:
    PrimaryWatch();
    ~PrimaryWatch();
    PrimaryWatch(const PrimaryWatch&) = delete;
    PrimaryWatch& operator=(const PrimaryWatch&) = delete;

    bool offered() const { return m_offered; }

private:
    bool m_offered = false;
    QMetaObject::Connection m_connection;
};

} // namespace kestrival::skin
