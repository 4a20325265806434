// SPDX-License-Identifier: MIT
#pragma once

namespace kestrival::skin {

// What assistive technology sees of a TsEdit: a line edit with the whole
// text, its cursor and its selection, which it reads and writes as it would
// a QLineEdit's. Installed once, by the first edit.
void installAccessibleEdit();

} // namespace kestrival::skin
