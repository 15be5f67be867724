#pragma once

#include <vector>

#include <QStringList>

class QLineEdit;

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

// A field whose number must lie in [min, max] (above `min`, not at it, when `aboveMin`).
// `name` is the field's label as the user reads it, `unit` follows the bounds ("°C", "%",
// "mm"; may be empty).
struct RangeField {
    QLineEdit* field;
    const char* name;  // translated in the QObject context
    double min;
    double max;
    const char* unit = "";
    bool aboveMin = false;
    // A field whose negative or empty text, as the program writes it, means "not set" (a
    // first layer that takes the main value): such a text passes while the user has not
    // typed into the field since; a typed one must lie in the range.
    bool unsetUntilTyped = false;

    // Whether `value` lies in the field's range.
    bool holds(double value) const { return (aboveMin ? value > min : value >= min) && value <= max; }
};

// One line per field whose text is no finite number or lies outside its range, in the order
// given, each starting with `prefix` (may be empty) and the field's name: "First Layer
// Temperature: -5 is not within 0 to 300 °C". Every such field has its text selected, and
// the first one comes forward (the tab pages above it) with the focus; the texts are left
// as typed. Empty when all pass.
QStringList rangeProblems(const QString& prefix, const std::vector<RangeField>& fields);

// The line of one number outside [min, max] (or not above `min`), as rangeProblems words it.
QString outOfRangeText(const QString& name, const QString& shown, double min, double max, const QString& unit,
                       bool aboveMin);

// The fan's two faces: a speed of 0 to 255 (M106 S) and its percentage, 255 being 100 %.
// A speed shows as the whole percentage that gives it back (128 is 50 %), else to a tenth;
// a typed percentage gives the nearest speed, so a shown percentage typed back keeps the
// speed and a typed whole percentage shows again as typed.
QString fanPercentageText(double speed);
// Stored profiles of the older scale hold 256 for full speed (the writer sends S255): it
// passes the checks and shows as 100 %.
inline constexpr double kFanSpeedStoredTop = 256.0;
// The most walls (insets) a form takes: a count is never below zero, and more than this is
// a typing slip rather than a shell.
inline constexpr double kMostInsets = 1000.0;
// The speed of a typed percentage; false (nothing to write) when the text is no number
// within 0 to 100.
bool fanSpeedOfPercentage(const QString& percentage, int& speed);
// The percentage of a typed speed; false when the text is no number within 0 to 255 (or 256).
bool fanPercentageOfSpeed(const QString& speed, QString& percentage);
