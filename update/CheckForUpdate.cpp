#include "update/CheckForUpdate.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

CheckForUpdate::CheckForUpdate(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName("checkUpdateDialog");
    textEdit = new QTextEdit(this);
    textEdit->setReadOnly(true);
    auto* check = new QPushButton(tr("Check"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textEdit);
    layout->addWidget(check);
    connect(check, &QPushButton::clicked, this, &CheckForUpdate::runUpdateCheck);
}

void CheckForUpdate::runUpdateCheck()
{
    textEdit->setPlainText(tr("Launched update check"));
}
