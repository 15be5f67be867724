/*
 * Turns the text of line edits into numbers, marks fields that fail, and converts between fan
 * speeds and percentages. readFiniteNumber is the common test behind checkDoubleField,
 * rangeProblems and both typed fan conversions, so they agree on what a number is. The
 * single-field checks report through a flag, while rangeProblems gathers a line per failing field.
 * No state is kept between calls.
 */
#include "app/FieldChecks.h"

#include <cmath>

#include <QLineEdit>
#include <QObject>
#include <QStackedWidget>
#include <QTabWidget>

namespace {
void markFailed(QLineEdit* field)
{
    field->selectAll();
    field->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void beginFieldCheck() {}

bool readFiniteNumber(const QString& text, double& value)
{
    bool ok = false;
    const double read = text.toDouble(&ok);
    // Qt reads "nan" and "inf" as numbers; no field means them.
    if (!ok || !std::isfinite(read))
        return false;
    // Written on success only; after a failure the caller's value is unchanged.
    value = read;
    return true;
}

void checkDoubleField(QLineEdit* field, bool& error)
{
    double value = 0.0;
    error = !readFiniteNumber(field->text(), value);
    if (error)
        markFailed(field);
}

bool readsNonFinite(const QString& text)
{
    // an overflow ("1e999") fails the conversion yet gives infinity
    return !std::isfinite(text.toDouble());
}

void checkFiniteIfNumber(QLineEdit* field, bool& error)
{
    error = readsNonFinite(field->text());
    if (error)
        markFailed(field);
}

void checkIntField(QLineEdit* field, bool& error)
{
    error = true;
    bool ok = false;
    // The result is dropped, as only the conversion's success counts: "2.5" and 2147483648 both
    // fail.
    field->text().toInt(&ok, 10);
    if (ok) {
        error = false;
        return;
    }
    markFailed(field);
}

QString outOfRangeText(const QString& name, const QString& shown, double min, double max, const QString& unit,
                       bool aboveMin)
{
    const QString low = QString::number(min, 'g', 6), high = QString::number(max, 'g', 6);
    const QString bounds = aboveMin ? QObject::tr("above %1 and at most %2").arg(low, high)
                                    : QObject::tr("within %1 to %2").arg(low, high);
    // The several-argument arg() replaces all markers in one pass, so a percent sign in the name
    // or text is not taken for a marker.
    return QObject::tr("%1: %2 is not %3%4").arg(name, shown, bounds, unit.isEmpty() ? QString() : " " + unit);
}

namespace {
// The pages of the tab widgets above `w` brought forward, so that the field can be seen.
void revealField(QWidget* w)
{
    // A tab widget keeps its pages in an inner stacked widget, so a child whose parent is such a
    // stack is a page. The walk goes on to the top, which also opens the outer tabs of nested
    // ones.
    for (QWidget* child = w; child != nullptr && child->parentWidget() != nullptr; child = child->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
}
}  // namespace

QStringList rangeProblems(const QString& prefix, const std::vector<RangeField>& fields)
{
    QStringList problems;
    QLineEdit* first = nullptr;
    const auto failed = [&](QLineEdit* field) {
        markFailed(field);
        if (first == nullptr)
            first = field;
    };
    for (const RangeField& f : fields) {
        if (f.field == nullptr)
            continue;
        const QString name = prefix + QObject::tr(f.name);
        const QString text = f.field->text().trimmed();
        double value = 0.0;
        const bool number = readFiniteNumber(text, value);
        // isModified() is false after setText and true once the user edits. A "-1" written by the
        // program is skipped here, while a typed "-1" goes on to the range test. Untouched text
        // that is neither empty nor a number is still reported.
        if (f.unsetUntilTyped && !f.field->isModified() && (text.isEmpty() || (number && value < 0.0)))
            continue;
        if (!number) {
            problems << QObject::tr("%1: \"%2\" is not a number").arg(name, f.field->text());
            failed(f.field);
            continue;
        }
        if (f.holds(value))
            continue;
        problems << outOfRangeText(name, text, f.min, f.max, QObject::tr(f.unit), f.aboveMin);
        failed(f.field);
    }
    // Each failure above moved the focus to its own field, so it has to return to the first one
    // after the loop. Its tab page is opened beforehand.
    if (first != nullptr) {
        revealField(first);
        first->setFocus(Qt::OtherFocusReason);
    }
    return problems;
}

QString fanPercentageText(double speed)
{
    if (speed > 255.0 && speed <= kFanSpeedStoredTop)
        return QStringLiteral("100");
    // the whole percentage when it gives this speed back (128 is 50 %), else to a tenth
    const double whole = std::round(speed * 100.0 / 255.0);
    // Converts back to see whether the whole percentage is exact enough. For 128, 50 gives 127.5,
    // rounded to 128, so "50" is shown. For 127, 50 also gives 128, so the line below shows
    // "49.8".
    if (double(std::lround(whole * 255.0 / 100.0)) == speed)
        return QString::number(whole, 'g', 6);
    return QString::number(std::round(speed * 1000.0 / 255.0) / 10.0, 'g', 6);
}

bool fanSpeedOfPercentage(const QString& percentage, int& speed)
{
    double p = 0.0;
    if (!readFiniteNumber(percentage, p) || p < 0.0 || p > 100.0)
        return false;
    // times 255 before the division: 50 % is 127.5 exactly and goes up to 128
    speed = int(std::lround(p * 255.0 / 100.0));
    return true;
}

bool fanPercentageOfSpeed(const QString& speed, QString& percentage)
{
    double s = 0.0;
    if (!readFiniteNumber(speed, s) || s < 0.0 || s > kFanSpeedStoredTop)
        return false;
    percentage = fanPercentageText(s);
    return true;
}
