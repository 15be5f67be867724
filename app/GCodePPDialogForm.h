#pragma once

// Stand-in for the post-processing dialog's generated form: its command table.
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

class Ui_gcodePProcessDialog
{
public:
    QTableWidget* tableWidget = nullptr;

    void setupUi(QWidget* w)
    {
        w->setObjectName(QStringLiteral("gcodePProcessDialog"));
        w->setWindowTitle(QStringLiteral("GCode Post Processing"));
        tableWidget = new QTableWidget(0, 4, w);
        tableWidget->setObjectName(QStringLiteral("tableWidget"));
        tableWidget->setHorizontalHeaderLabels({"Enabled", "Name", "Description", "CmdLine"});
    }
};
