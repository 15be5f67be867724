#include "dialogs/AdvancedInfillDialog.h"

#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

AdvancedInfillDialog::AdvancedInfillDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), window(new QDialog(parent))
{
    window->setObjectName(QStringLiteral("advancedInfillDialog"));
    window->setWindowTitle(tr("Advanced Infill"));
    auto* layout = new QVBoxLayout(window);
    tableWidget = new QTableWidget(0, 5, window);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setHorizontalHeaderLabels(
        {tr("Type"), tr("Density"), tr("Rotation"), tr("Extrusion Width"), tr("Tool")});
    layout->addWidget(tableWidget);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, window, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
}

AdvancedInfillDialog::~AdvancedInfillDialog()
{
    clearEntries();
    // the window belongs to the parent; without one nothing else would free it
    if (!window->parent())
        delete window;
}

AdvancedInfillModel AdvancedInfillDialog::getModel() const
{
    return advancedModel;
}

void AdvancedInfillDialog::setModel(const AdvancedInfillModel& model)
{
    advancedModel.infillModels = model.infillModels;
    advancedModel.extruderModels = model.extruderModels;
}

void AdvancedInfillDialog::setGUIFromModel()
{
    clearEntries();
    const int count = advancedModel.infillModels.size();
    infillDialogs.assign(count, nullptr);
    extruderDialogs.assign(count, nullptr);
    tableWidget->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        auto* infill = new InfillDialog(window);
        infill->setModel(advancedModel.infillModels.at(i));
        infill->setGUIFromModel();
        infillDialogs[i] = infill;
        auto* extruder = new ExtruderDialog(window);
        // one extruder per infill; a shorter list gives default extruders
        extruder->setModel(i < advancedModel.extruderModels.size() ? advancedModel.extruderModels.at(i)
                                                                    : ExtruderModel());
        extruderDialogs[i] = extruder;
        for (int column = 0; column < tableWidget->columnCount(); ++column)
            tableWidget->setItem(i, column, new QTableWidgetItem);
        tableWidget->setCurrentCell(i, 0);
    }
}

void AdvancedInfillDialog::setModelFromGUI()
{
    advancedModel.infillModels.clear();
    advancedModel.extruderModels.clear();
    for (InfillDialog* d : infillDialogs)
        advancedModel.infillModels.append(d ? d->getModel() : DAOInfillModel());
    for (ExtruderDialog* d : extruderDialogs)
        advancedModel.extruderModels.append(d ? d->getModel() : ExtruderModel());
}

void AdvancedInfillDialog::clearEntries()
{
    for (InfillDialog*& d : infillDialogs) {
        delete d;
        d = nullptr;
    }
    for (ExtruderDialog*& d : extruderDialogs) {
        delete d;
        d = nullptr;
    }
    tableWidget->setRowCount(0);
}

bool AdvancedInfillDialog::checkValues()
{
    if (infillDialogs.empty() || extruderDialogs.empty()) {
        if (!advancedInfillCheckBox) {
            QMessageBox::warning(parentWidget(), tr("AdvancedInfill"),
                                 tr("You did not set any infill, are you sure ?."));
            return false;
        }
        if (advancedInfillCheckBox->checkState() != Qt::Unchecked) {
            QMessageBox::critical(parentWidget(), tr("AdvancedInfill"),
                                  tr("You did not set any infill and the AdvancedInfill checkbox is selected."));
            return true;
        }
    }
    return false;
}
