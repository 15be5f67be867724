/*
 * Builds the widgets of the dialog and names them, so that the dialog class can reach them through
 * its public pointers. setupUi creates the layout, table and buttons, sets their texts through
 * retranslateUi and connects the buttons to the dialog.
 */
#pragma once

// The post-processing dialog's form: its command table over OK and Cancel.
#include <QDialog>
#include <QDialogButtonBox>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

class Ui_gcodePProcessDialog
{
public:
    // The pointers are null until setupUi has run. The dialog owns the objects as their parent, so
    // nothing is deleted here.
    QVBoxLayout* verticalLayout = nullptr;
    QTableWidget* tableWidget = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("gcodePProcessDialog"));
        dialog->resize(541, 339);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        tableWidget = new QTableWidget(0, 4, dialog);
        tableWidget->setObjectName(QStringLiteral("tableWidget"));
        // With this policy a right click emits customContextMenuRequested, the signal a dialog
        // connects its own menu to.
        tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
        verticalLayout->addWidget(tableWidget);
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
        verticalLayout->addWidget(buttonBox);
        retranslateUi(dialog);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QDialog::tr("GCode Post Processing"));
        // Needs the table and its four columns to exist; the labels follow the column order.
        tableWidget->setHorizontalHeaderLabels(
            {QDialog::tr("Enabled"), QDialog::tr("Name"), QDialog::tr("Description"), QDialog::tr("CmdLine")});
    }
};
