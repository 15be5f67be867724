#pragma once

// How the section setters read form widgets into configuration fields. Numbers are read with
// a decimal point whatever the locale, blanks around them ignored; a text that is not a
// number reads 0. Integer results are truncated toward zero and clamped to their type.
#include <cstdint>

#include "slicing/SaturatingCast.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace sectionreaders {

// A decimal number (QString::toDouble; "nan" and "inf" read as Qt reads them).
double decimal(const QLineEdit* edit);
// A base-10 whole number; a decimal text reads 0.
int32_t whole(const QLineEdit* edit);
// On unless unchecked (a partly checked box counts as on).
bool on(const QCheckBox* box);
// A radio button or unit switch: on when checked.
bool checked(const QAbstractButton* button);
// The current index, -1 without a current item.
int index(const QComboBox* combo);

// A count: the decimal number truncated toward zero.
template <typename T>
T count(const QLineEdit* edit) {
    return saturatingCast<T>(decimal(edit));
}

// Millimetres to micrometres, truncated toward zero.
template <typename T>
T micrometres(const QLineEdit* edit) {
    return saturatingCast<T>(decimal(edit) * 1000.0);
}

// Millimetres to micrometres into a double field.
inline double micrometresReal(const QLineEdit* edit) { return decimal(edit) * 1000.0; }

}  // namespace sectionreaders
