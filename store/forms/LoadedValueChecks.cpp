/*
 * Finds line edits whose text is a number that is infinite, not a number or outside given limits,
 * and describes them for the user. One search walks every line edit below a root widget, the other
 * walks a list of limits and skips text that does not read as a finite number. Both build their
 * faults through faultOf, which derives the page from the tab widgets above the field and the
 * label from the form. A Fault keeps a plain pointer to its field, so it must not be used after
 * the form is gone.
 */
#include "store/forms/LoadedValueChecks.h"

#include <cmath>
#include <vector>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QRegExp>
#include <QTabWidget>

namespace {

// The tab widget pages above `w`, outermost first.
std::vector<std::pair<QTabWidget*, QWidget*>> tabPath(QWidget* w)
{
    std::vector<std::pair<QTabWidget*, QWidget*>> path;
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the grandparent
    // of a page, not its parent. The indexOf test passes only real pages. The walk goes upward,
    // hence the insert at the front.
    for (QWidget* child = w; child != nullptr && child->parentWidget() != nullptr; child = child->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget()))
            if (tabs->indexOf(child) >= 0)
                path.insert(path.begin(), {tabs, child});
    return path;
}

// A label's text as a name in a sentence: without the colon that ends most labels (the
// line puts its own after the name) or the shortcut's '&'.
QString labelName(const QLabel* label)
{
    // "&Speed : " is trimmed, loses the '&' and then the colon, which leaves "Speed " and is why
    // the text is trimmed again at the end.
    QString text = label->text().trimmed().remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// Tries the form layouts first, then a label that has the field as its buddy, and falls back to
// the object name, so a field with neither is still named.
QString labelOf(QLineEdit* field, QWidget* root)
{
    for (QFormLayout* form : root->findChildren<QFormLayout*>())
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(field)))
            return labelName(label);
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->buddy() == field)
            return labelName(label);
    return field->objectName();
}

LoadedValueChecks::Fault faultOf(QLineEdit* field, QWidget* root)
{
    LoadedValueChecks::Fault fault;
    fault.field = field;
    QStringList pages;
    for (const auto& step : tabPath(field))
        pages << step.first->tabText(step.first->indexOf(step.second)).remove(QLatin1Char('&'));
    fault.page = pages.join(QStringLiteral(" / "));
    fault.label = labelOf(field, root);
    fault.text = field->text();
    return fault;
}

}  // namespace

std::vector<LoadedValueChecks::Fault> LoadedValueChecks::outOfRangeFields(QWidget* root,
                                                                          const std::vector<RangeField>& limits)
{
    std::vector<Fault> faults;
    if (root == nullptr)
        return faults;
    for (const RangeField& limit : limits) {
        // A limit for a field of another form is passed over, so one list of limits can serve
        // several roots.
        if (limit.field == nullptr || !root->isAncestorOf(limit.field))
            continue;
        const QString text = limit.field->text().trimmed();
        double value = 0.0;
        // no number at all, or none finite, is another fault's
        if (!readFiniteNumber(text, value))
            continue;
        // For such a field a negative number means "not set": -1 passes here, while 0 and above
        // must still be within the range.
        if (limit.unsetUntilTyped && value < 0.0)
            continue;
        if (limit.holds(value))
            continue;
        Fault fault = faultOf(limit.field, root);
        fault.text = text;
        fault.range = limit;
        faults.push_back(fault);
    }
    return faults;
}

std::vector<LoadedValueChecks::Fault> LoadedValueChecks::nonFiniteFields(QWidget* root)
{
    std::vector<Fault> faults;
    if (root == nullptr)
        return faults;
    for (QLineEdit* field : root->findChildren<QLineEdit*>()) {
        bool number = false;
        const double value = field->text().trimmed().toDouble(&number);
        // "1e999" reads as a number and becomes infinite
        const bool overflow = !number && field->text().trimmed().contains(QRegExp(QStringLiteral("^[-+]?[0-9.]+[eE][-+]?[0-9]+$")));
        // "inf" and "nan" parse but are not finite, so they are reported, as is "1e999" through
        // the pattern when parsing refuses it. "250" is finite, and "auto" or an empty field is no
        // number, so these pass.
        if ((number && std::isfinite(value)) || (!number && !overflow))
            continue;
        faults.push_back(faultOf(field, root));
    }
    return faults;
}

QStringList LoadedValueChecks::describe(const std::vector<Fault>& faults)
{
    QStringList lines;
    for (const Fault& f : faults) {
        const QString name = (f.page.isEmpty() ? QString() : f.page + QStringLiteral(", ")) + f.label;
        // A fault from the range search carries its limits and gets the range wording; one without
        // them is shown as name and text. The unit is translated here, when the line is made.
        lines << (f.range ? outOfRangeText(name, f.text, f.range->min, f.range->max, QObject::tr(f.range->unit),
                                           f.range->aboveMin)
                          : name + QStringLiteral(": ") + f.text);
    }
    return lines;
}

void LoadedValueChecks::bringForward(const Fault& fault)
{
    if (fault.field == nullptr)
        return;
    // Every level has to be switched, since a page brought forward inside a hidden outer page
    // would still not be seen.
    for (const auto& step : tabPath(fault.field))
        step.first->setCurrentWidget(step.second);
}
