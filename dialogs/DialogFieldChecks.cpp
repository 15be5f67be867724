#include "dialogs/DialogFieldChecks.h"

#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

#include "app/FieldChecks.h"

namespace dialogfieldchecks {

void connectToSetModified(QObject* receiver, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets) {
        if (qobject_cast<QLineEdit*>(w))
            QObject::connect(w, SIGNAL(textEdited(QString)), receiver, SLOT(setModified()));
        else if (qobject_cast<QCheckBox*>(w))
            QObject::connect(w, SIGNAL(stateChanged(int)), receiver, SLOT(setModified()));
        else if (qobject_cast<QRadioButton*>(w))
            QObject::connect(w, SIGNAL(toggled(bool)), receiver, SLOT(setModified()));
    }
}

namespace {
constexpr int AcceptedTextRole = Qt::UserRole + 1;
}  // namespace

bool refuseNonFiniteCell(QTableWidgetItem* cell, const QString& fallback, const QString& title,
                         const QString& message)
{
    QTableWidget* table = cell->tableWidget();
    const QSignalBlocker block(table);  // neither the memory nor the restore is an edit
    if (!readsNonFinite(cell->text())) {
        cell->setData(AcceptedTextRole, cell->text());
        return false;
    }
    const QVariant accepted = cell->data(AcceptedTextRole);
    cell->setText(accepted.isValid() ? accepted.toString() : fallback);
    if (table == nullptr)
        return true;
    table->setCurrentItem(cell);
    // a box shown while the cell's editor commits would end the edit a second time
    QPointer<QTableWidget> guarded(table);
    const QString text =
        message.isEmpty() ? QObject::tr("A number is expected, please correct  highlighted fields.") : message;
    QTimer::singleShot(0, table, [guarded, title, text] {
        if (guarded)
            QMessageBox::critical(guarded->window(), title, text);
    });
    return true;
}

bool fitsInt32(double value)
{
    const double whole = std::trunc(value);  // false for NaN
    return whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max();
}

bool anyBadNumber(std::initializer_list<NumberField> fields)
{
    beginFieldCheck();
    bool any = false;
    for (const NumberField& f : fields) {
        bool failed = false;
        if (f.kind == NumberKind::Whole)
            checkIntField(f.field, failed);
        else
            checkDoubleField(f.field, failed);
        if (!failed && f.kind == NumberKind::ScaledToInt32
            && !fitsInt32(f.field->text().toDouble() * f.scale)) {
            // a number, but its stored value would not fit: marked as a bad number is
            failed = true;
            f.field->selectAll();
            f.field->setFocus(Qt::OtherFocusReason);
        }
        any = any || failed;
    }
    return any;
}

void FormSnapshot::take(QWidget* form) {
    edited_ = false;
    texts_.clear();
    checks_.clear();
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        texts_.emplace_back(e, e->text());
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (b->isCheckable())
            checks_.emplace_back(b, b->isChecked());
}

void FormSnapshot::restore() const
{
    for (const auto& [edit, text] : texts_)
        if (edit != nullptr) {
            const QSignalBlocker block(edit.data());
            edit->setText(text);
        }
    for (const auto& [button, on] : checks_)
        if (button != nullptr) {
            const QSignalBlocker block(button.data());
            button->setChecked(on);
        }
}

}  // namespace dialogfieldchecks
