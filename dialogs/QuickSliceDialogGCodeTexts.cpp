// The quick slicer's four G-code text editors and the post-processor table's menu.
#include "dialogs/QuickSliceDialog.h"

#include <string>

#include <QDialog>
#include <QMenu>
#include <QTableWidget>
#include <QTextEdit>

#include "app/GCodePPRunner.h"
#include "slicing/infill/InfillFactory.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"

namespace {

// The record's text and the hidden editor of one row.
struct GCodeTextRow {
    std::string* recordText;  // null without a record
    Ui_gCodeSimpleEditor* hidden;
};

GCodeTextRow textRow(InfillFactory* record, QuickSliceMeshEntry& entry, QuickSliceDialog::GCodeText which)
{
    switch (which) {
    case QuickSliceDialog::GCodeText::Start:
        return {record != nullptr ? &record->gcodePrefix : nullptr, entry.startGCodeEditor};
    case QuickSliceDialog::GCodeText::End:
        return {record != nullptr ? &record->gcodeSuffix : nullptr, entry.endGCodeEditor};
    case QuickSliceDialog::GCodeText::LayerStart:
        return {record != nullptr ? &record->layerStartGCode : nullptr, entry.startLayerGCodeEditor};
    default:
        return {record != nullptr ? &record->layerEndGCode : nullptr, entry.endLayerGCodeEditor};
    }
}

}  // namespace

void QuickSliceDialog::onQuickSliceEditStartGCode() { editGCodeText(GCodeText::Start); }
void QuickSliceDialog::onQuickSliceEditEndGCode() { editGCodeText(GCodeText::End); }
void QuickSliceDialog::onQuickSliceEditStartLayerGCode() { editGCodeText(GCodeText::LayerStart); }
void QuickSliceDialog::onQuickSliceEditEndLayerGCode() { editGCodeText(GCodeText::LayerEnd); }

// The hidden editor keeps the text while there is no record (an empty or cleared plate), so
// an edit made then is not lost and the next record starts from it.
void QuickSliceDialog::editGCodeText(GCodeText which)
{
    const GCodeTextRow row = textRow(infillFactory, globalEntry, which);
    QDialog editor(window);
    editor.setModal(true);
    Ui_gCodeSimpleEditor form;
    form.setupUi(&editor);
    if (row.recordText != nullptr)
        form.textEditGCode->setPlainText(QString::fromUtf8(row.recordText->c_str(), int(row.recordText->size())));
    else if (row.hidden != nullptr)
        form.textEditGCode->setPlainText(row.hidden->textEditGCode->toPlainText());
    if (editor.exec() != QDialog::Accepted)
        return;
    const QString text = form.textEditGCode->toPlainText();
    if (row.recordText != nullptr) {
        const QByteArray utf8 = text.toUtf8();
        row.recordText->assign(utf8.constData(), size_t(utf8.size()));
    }
    if (row.hidden != nullptr)
        row.hidden->textEditGCode->setPlainText(text);
    setModified(true);
}

void QuickSliceDialog::takeGCodeTextsFromEditors(InfillFactory* record)
{
    for (GCodeText which : {GCodeText::Start, GCodeText::End, GCodeText::LayerStart, GCodeText::LayerEnd}) {
        const GCodeTextRow row = textRow(record, globalEntry, which);
        if (row.recordText == nullptr || row.hidden == nullptr)
            continue;
        const QByteArray utf8 = row.hidden->textEditGCode->toPlainText().toUtf8();
        row.recordText->assign(utf8.constData(), size_t(utf8.size()));
    }
}

void QuickSliceDialog::gcodePPRContextMenu(QPoint pos)
{
    if (gcodePPRunner == nullptr || gcodePPRunner->tableWidget == nullptr)
        return;
    QMenu menu(window);
    menu.addAction(tr("Show Details"));
    menu.exec(gcodePPRunner->tableWidget->mapToGlobal(pos));  // the entry does nothing yet
}
