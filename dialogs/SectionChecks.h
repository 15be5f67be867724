#pragma once

// Value checks of the support and slice-range widgets of a slicer form. Each appends its
// messages, unchanged and without separators, to a text its caller owns and shows. "A number"
// is a finite one: "nan" and "inf" fail like any other text that is not a number.
class QCheckBox;
class QLineEdit;
class QString;

// Warnings about support switches that contradict each other.
void checkSupportSwitches(const QCheckBox* generateSupports, const QCheckBox* generateBedSupports,
                          const QCheckBox* generateObjectSupports, const QCheckBox* userFiltering,
                          const QCheckBox* userGeneration, QString& warnings);

// The overhang angle, truncated toward zero, must lie in 0..90.
void checkOverhangAngle(const QLineEdit* overhangsAngle, QString& errors);

// checkSupportSwitches, then checkOverhangAngle.
void checkSupportGeneral(const QCheckBox* generateSupports, const QCheckBox* generateBedSupports,
                         const QCheckBox* generateObjectSupports, const QCheckBox* userFiltering,
                         const QCheckBox* userGeneration, const QLineEdit* overhangsAngle,
                         QString& warnings, QString& errors);

// Each given field (null: absent) must be a number of at least 0.
void checkSupportLayerValues(const QLineEdit* airGap, const QLineEdit* thickness,
                             const QLineEdit* offsetDistance, const QLineEdit* clearance,
                             const QLineEdit* enlargeSmallSurfaceTo, QString& errors);

// The limits of a switched-on range must be numbers of at least 0, and from below to; the
// order test follows the `sliceFromBox` alone.
void checkSliceRange(const QCheckBox* sliceFromBox, const QCheckBox* sliceToBox,
                     const QLineEdit* sliceFrom, const QLineEdit* sliceTo, QString& errors);
