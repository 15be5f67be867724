#pragma once

class QLineEdit;
class QString;

// The number checks of every parameter dialog. Each check writes its outcome into the
// caller's flag on every call (true: not a number; never accumulated). On failure it selects
// the field's whole text and gives it the focus; nothing else is changed or shown.
// Conversions are Qt's own, in the C locale whatever the user's locale.

// Whether the text is a finite number as checkDoubleField accepts it; `value` gets it then.
bool readFiniteNumber(const QString& text, double& value);

// Opens one run of checks; has no effect.
void beginFieldCheck();

// A finite floating-point number: sign, fraction and exponent allowed, blanks around it
// ignored. "nan", "inf" and values beyond the double range fail.
void checkDoubleField(QLineEdit* field, bool& error);

// A base-10 integer in the signed 32-bit range.
void checkIntField(QLineEdit* field, bool& error);

// Whether Qt's conversion of the text gives a value that is not finite ("nan", "inf", and an
// overflow such as "1e999"). A text that is no number at all reads 0 and is not one.
bool readsNonFinite(const QString& text);

// For a field whose owner reads it unchecked (a text that is no number reads 0): fails, as
// checkDoubleField does, only when the text reads as a number that is not finite.
void checkFiniteIfNumber(QLineEdit* field, bool& error);
