#include "projects/ProjectDialog.h"

#include <iostream>

#include <QTreeWidget>
#include <QVBoxLayout>

ProjectDialog::ProjectDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName("projectDialog");
    projectTree = new QTreeWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(projectTree);
}

void ProjectDialog::LoadMode() {}

void ProjectDialog::SaveMode() {}

void ProjectDialog::importProject()
{
    std::cout << "importProject" << " : project import is not available in this build" << std::endl;
}

void ProjectDialog::exportProject()
{
    std::cout << "exportProject" << " : project export is not available in this build" << std::endl;
}
