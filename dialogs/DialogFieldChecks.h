#pragma once

// Edit signals and number checks shared by the settings dialogs whose form widgets are the
// settings (brim, skirt, raft, travel).
#include <initializer_list>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QObject;
class QTableWidgetItem;
class QWidget;

namespace dialogfieldchecks {

// Connects each widget's user-edit signal to the receiver's slot setModified(), in the
// order given: a line edit by textEdited(QString), a check box by stateChanged(int), a radio
// button by toggled(bool). Other widgets are left alone.
void connectToSetModified(QObject* receiver, std::initializer_list<QWidget*> widgets);

enum class NumberKind {
    Decimal,        // checkDoubleField
    Whole,          // checkIntField
    ScaledToInt32,  // a decimal whose value times `scale`, truncated, fits a signed 32-bit integer
};

struct NumberField {
    QLineEdit* field;
    NumberKind kind;
    double scale = 1.0;  // ScaledToInt32 only: 1000 for millimetres to micrometres
};

// One run of field checks over every field, in the order given: a failing field has its
// text selected and takes the focus, so the last failing one ends with it. True when a
// field failed. Shows nothing.
bool anyBadNumber(std::initializer_list<NumberField> fields);

// A cell a user has just edited, for a table whose cells are read unchecked (a text that is
// no number reads 0). When its text reads as nan or inf the cell gets back the text it held
// when last accepted (`fallback` when none is known) with the table's signals blocked,
// becomes the current cell, and one critical box under `title` says the field checks'
// message once the edit has closed (`message` instead when given); true then. Otherwise the
// text counts as accepted.
bool refuseNonFiniteCell(QTableWidgetItem* cell, const QString& fallback, const QString& title,
                         const QString& message = QString());

// Whether `value` truncated toward zero lies in the signed 32-bit range (NaN does not).
bool fitsInt32(double value);

// The texts and check states of a dialog's fields at one moment, to be put back: a
// settings dialog's Cancel discards the edits made since it was shown.
class FormSnapshot {
public:
    // Every line edit and check box or radio button of `form`, its children's included.
    void take(QWidget* form);
    // The values taken, written back with the widgets' signals blocked (no edit signal, no
    // modified mark); widgets gone since are skipped.
    void restore() const;
    // A user's edit since take(): OK hands it on to the owner (takeEdit() true once), Cancel
    // drops it, so a cancelled dialog leaves the owner's modified mark as it was.
    void noteEdit() { edited_ = true; }
    bool takeEdit() { return std::exchange(edited_, false); }

private:
    bool edited_ = false;
    std::vector<std::pair<QPointer<QLineEdit>, QString>> texts_;
    std::vector<std::pair<QPointer<QAbstractButton>, bool>> checks_;
};

}  // namespace dialogfieldchecks
