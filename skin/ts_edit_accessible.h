// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

namespace kestrival::skin {

// What assistive technology sees of a TsEdit: a line edit with the whole
// text, its cursor and its selection, which it reads and writes as it would
// a QLineEdit's. Installed once, by the first edit.
void installAccessibleEdit();

// Sends an event of assistive technology's as it stands, past the
// translation of the events of a TsEdit's line edit, which installAccessibleEdit()
// puts in the way of every event.
void sendAccessibleEvent(QAccessibleEvent* event);

// The text units an assistive technology asks for around an offset: the one
// at it, the one before it, the one after it.
enum class TextUnit { At, Before, After };

// The unit's text and its bounds, by Qt's rule for a text interface, over a
// text of the given size that part() gives [from, to) of.
QString textUnitOverAll(const std::function<QString(qsizetype, qsizetype)>& part, qsizetype size, TextUnit unit,
                        int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset);
// The same answer, where the boundary is one of characters, words or
// sentences, read from a part of the text around the offset: the part
// starts and ends within runs of ASCII letters and digits, which no rule
// looks across, and grows until the unit lies within it.
QString textUnitAround(const std::function<QString(qsizetype, qsizetype)>& part, qsizetype size, TextUnit unit,
                       int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset);

} // namespace kestrival::skin
