#pragma once
// The fan fields of the slicer forms: a speed of 0 to 255 beside its percentage, each
// following the other when the user edits it.

class QLineEdit;

namespace fanfields {

// The percentage of the speed's number; a text that is no speed leaves it as it is.
void speedToPercentage(const QLineEdit* speed, QLineEdit* percentage);
// The speed of a percentage the user typed (since the field was last written): a focus
// that merely leaves the field, or a text that is no percentage, changes nothing.
void percentageToSpeed(QLineEdit* percentage, QLineEdit* speed);

}  // namespace fanfields
