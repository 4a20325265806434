// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace kestrival::tests {

// The tops of a text edit's lines, wrapped ones included, in its document,
// as its layout places them.
inline QList<qreal> lineTops(const QTextEdit* edit)
{
    QList<qreal> tops;
    const QTextDocument* document = edit->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qreal top = document->documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            tops.append(top + block.layout()->lineAt(i).y());
    }
    return tops;
}

} // namespace kestrival::tests
