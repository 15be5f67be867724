/*
 * Checks support and slice-range input of a slicer form and reports problems as text.
 * Contradictory switches go to a warnings string, unusable numbers to an errors string; both are
 * only appended to, so several checks can share one string and the caller can tell success by its
 * being unchanged. Widgets are read, not modified, and each check reports on its own without
 * stopping the others.
 */
#include "dialogs/SectionChecks.h"

#include <cmath>

#include <QCheckBox>
#include <QLineEdit>
#include <QString>

#include "app/FieldChecks.h"
#include "dialogs/SectionReaders.h"

using sectionreaders::on;

namespace {

// The parse comes first, so `value` is compared only when the text was a number; "abc" and "-1"
// fail, "0" passes.
bool nonNegativeNumber(const QLineEdit* field) {
    double value = 0.0;
    return readFiniteNumber(field->text(), value) && value >= 0.0;
}

}  // namespace

void checkSupportSwitches(const QCheckBox* generateSupports, const QCheckBox* generateBedSupports,
                          const QCheckBox* generateObjectSupports, const QCheckBox* userFiltering,
                          const QCheckBox* userGeneration, QString& warnings) {
    const bool generate = on(generateSupports);
    const bool bed = on(generateBedSupports);
    const bool object = on(generateObjectSupports);
    const bool userGenerate = on(userGeneration);
    // The sub-switches have no effect to show while the main switch is off, so a single one left
    // on is enough for the warning.
    if (!generate && (bed || object || on(userFiltering) || userGenerate))
        warnings +=
            "Generate supports is disabled, while at least one generation option for supports is "
            "enabled\n";
    if (generate && !bed && !object)
        warnings +=
            "Generate supports is enabled however generation is disabled for both bed and object "
            "supports\n";
    // Tested apart from the main switch, so it can join either warning above. With only user
    // generation on, the first and this one appear; with the main switch on as well, the second
    // and this one. The first two exclude each other.
    if (userGenerate && !bed && !object)
        warnings +=
            "Generation of supports based on user selection is enabled, while both bed and object "
            "supports are disabled";
}

// Because the fraction is cut before comparing, 90.7 passes as 90 and -0.5 passes as zero, while
// 91 and -1 fail.
void checkOverhangAngle(const QLineEdit* overhangsAngle, QString& errors) {
    double angle = 0.0;
    // Truncated as a double: a huge angle is out of range, not an overflow.
    const bool inRange = readFiniteNumber(overhangsAngle->text(), angle) &&
                         std::trunc(angle) >= 0.0 && std::trunc(angle) <= 90.0;
    if (!inRange) errors += "Supports Overhang Angle should be a number in the range [0;90]";
}

void checkSupportGeneral(const QCheckBox* generateSupports, const QCheckBox* generateBedSupports,
                         const QCheckBox* generateObjectSupports, const QCheckBox* userFiltering,
                         const QCheckBox* userGeneration, const QLineEdit* overhangsAngle,
                         QString& warnings, QString& errors) {
    checkSupportSwitches(generateSupports, generateBedSupports, generateObjectSupports,
                         userFiltering, userGeneration, warnings);
    checkOverhangAngle(overhangsAngle, errors);
}

void checkSupportLayerValues(const QLineEdit* airGap, const QLineEdit* thickness,
                             const QLineEdit* offsetDistance, const QLineEdit* clearance,
                             const QLineEdit* enlargeSmallSurfaceTo, QString& errors) {
    // Pairs each field with its message, so a new field needs one more row and no new code.
    const struct {
        const QLineEdit* field;
        const char* message;
    } fields[] = {
        {airGap, "AirGap should be greater than 0"},
        {thickness, "Thickness should be greater than 0"},
        {offsetDistance, "OffsetDistance should be greater than 0"},
        {clearance, "Clearance should be greater than 0"},
        {enlargeSmallSurfaceTo, "EnlargeSmallSurfaceTo should be greater than 0"},
    };
    // A null field is skipped, which lets a form without that widget use the same check. Messages
    // follow the order of the table.
    for (const auto& f : fields)
        if (f.field != nullptr && !nonNegativeNumber(f.field)) errors += f.message;
}

void checkSliceRange(const QCheckBox* sliceFromBox, const QCheckBox* sliceToBox,
                     const QLineEdit* sliceFrom, const QLineEdit* sliceTo, QString& errors) {
    const bool fromOn = on(sliceFromBox);
    if (fromOn && !nonNegativeNumber(sliceFrom)) errors += "Slice From should be a number >= 0.0";
    if (on(sliceToBox) && !nonNegativeNumber(sliceTo))
        errors += "Slice To should be a number >= 0.0";
    double from = 0.0;
    double to = 0.0;
    // Parsed again only for the order test. If either text is not a number the test is skipped,
    // since there is nothing to compare.
    const bool numbers =
        readFiniteNumber(sliceFrom->text(), from) && readFiniteNumber(sliceTo->text(), to);
    // Equal limits fail too: 5 to 5 is refused, 2 to 10 passes.
    if (fromOn && numbers && !(to > from)) errors += "Slice From should be less than Slice To";
}
