// Modified tracking of the detailed slicer's sub-dialogs: an OK that changed what a dialog
// shows marks the profile modified, and a G-code editor's Cancel puts its text back.
#include "dialogs/SliceDialog.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableWidget>
#include <QTextEdit>
#include <QVariant>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "ui_TravelConfiguration.h"
#include "ui_extruderConfiguration.h"

namespace {

const char* const kShownState = "sliceDialogShownState";

// Every value a user can edit in `root`, in child order.
QStringList editableState(QWidget* root)
{
    QStringList state;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString name = w->objectName() + QLatin1Char('=');
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // a spin box's own line edit is read through the spin box
            if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) == nullptr)
                state << name + line->text();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            state << name + QString::number(int(check->checkState()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->isCheckable())
                state << name + QString::number(int(button->isChecked()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            state << name + QString::number(combo->currentIndex()) + QLatin1Char(':') + combo->currentText();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            state << name + spin->text();
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            state << name + text->toPlainText();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            state << name + plain->toPlainText();
        } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            state << name + QString::number(table->rowCount()) + QLatin1Char('x') + QString::number(table->columnCount());
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    state << (table->item(r, c) != nullptr ? table->item(r, c)->text() : QString());
        }
    }
    return state;
}

// Keeps, at each showing of a watched window, what it shows then.
class ShownStateKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* w = qobject_cast<QWidget*>(watched))
                w->setProperty(kShownState, editableState(w));
        }
        return false;
    }
};

}  // namespace

std::function<void()> SliceDialog::shownStateCheck(QWidget* shown)
{
    if (shownStates_ == nullptr)
        shownStates_ = new ShownStateKeeper(this);
    shown->installEventFilter(shownStates_);
    return [this, shown] {
        const QStringList now = editableState(shown);
        const QVariant before = shown->property(kShownState);
        if (!before.isValid() || before.toStringList() != now)
            setModified(true);
        shown->setProperty(kShownState, now);
    };
}

void SliceDialog::watchChangedAccept(QWidget* shown, QDialogButtonBox* box)
{
    if (shown == nullptr || box == nullptr)
        return;
    // after the dialog's own OK handling, which was connected first
    connect(box, &QDialogButtonBox::accepted, this, shownStateCheck(shown));
}

void SliceDialog::watchExtruderDialog(ExtruderDialog* dialog)
{
    if (dialog != nullptr)  // its form is made when first needed
        dialog->watchOk(this, shownStateCheck(dialog));
}

void SliceDialog::watchSubDialogChanges()
{
    for (TravelConfigurationDialog* d : form.travelDialogs) {
        if (d != nullptr)  // its form is made when first needed
            d->watchOk(this, shownStateCheck(d));
    }
    for (ExtruderDialog* d : form.extruderDialogs)
        watchExtruderDialog(d);
    watchExtruderDialog(form.defaultExtruderDialog);
    for (InfillDialog* d : form.infillDialogs) {
        if (d != nullptr)  // its form is made when first needed
            d->watchOk(this, shownStateCheck(d));
    }
    for (AdvancedInfillDialog* d : form.advancedInfillDialogs) {
        if (d != nullptr && d->window != nullptr)
            watchChangedAccept(d->window, d->ui.buttonBox);
    }
    if (shownStates_ == nullptr)
        shownStates_ = new ShownStateKeeper(this);
    for (size_t k = 0; k < form.gcodeEditorDialogs.size(); ++k) {
        QDialog* editor = form.gcodeEditorDialogs[k];
        QTextEdit* text = form.gcodeEditors[k].textEditGCode;
        if (editor == nullptr)
            continue;
        editor->installEventFilter(shownStates_);
        // Cancel puts back the text shown when it opened; an OK that changed it is an edit
        connect(editor, &QDialog::rejected, this, [editor, text] {
            const QVariant before = editor->property(kShownState);
            const QString key = text->objectName() + QLatin1Char('=');
            for (const QString& field : before.toStringList()) {
                if (field.startsWith(key))
                    text->setPlainText(field.mid(key.size()));
            }
        });
        connect(editor, &QDialog::accepted, this, [this, editor] {
            const QStringList now = editableState(editor);
            const QVariant before = editor->property(kShownState);
            if (!before.isValid() || before.toStringList() != now)
                setModified(true);
            editor->setProperty(kShownState, now);
        });
    }
}
