// The Help menu: About, Credits, the web pages, the update check and the support form.
#include "app/SlicerMain.h"

#include "update/CheckForUpdate.h"

#include "ui_aboutDialog.h"
#include "ui_creditDialog.h"
#include "ui_supportDialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QUrl>

namespace {

// The maker's web site behind the three help links.
const QString kMakerSite = QStringLiteral("https://quintrel3d.example");

void openPage(const QString& path)
{
    // a page the desktop cannot open is ignored
    QDesktopServices::openUrl(QUrl(kMakerSite + path, QUrl::TolerantMode));
}

template <class Form>
void showFormDialog(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose); // nothing refers to it once closed
    Form form;
    form.setupUi(dialog);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

void SlicerMain::HelpAbout()
{
    showFormDialog<Ui::aboutDialog>(this);
}

void SlicerMain::HelpCredits()
{
    showFormDialog<Ui::creditDialog>(this);
}

void SlicerMain::HelpSupport()
{
    // the entries are read by nothing: they go when the dialog closes
    showFormDialog<Ui::supportDialog>(this);
}

void SlicerMain::HelpTutorial()
{
    openPage(QStringLiteral("/slicer.html#doc"));
}

void SlicerMain::HelpWebSite()
{
    openPage(QStringLiteral("/"));
}

void SlicerMain::HelpForum()
{
    openPage(QStringLiteral("/forum/"));
}

void SlicerMain::HelpCheckForUpdate()
{
    if (checkForUpdateDialog == nullptr)
        checkForUpdateDialog = new CheckForUpdate(this);
    checkForUpdateDialog->show();
    checkForUpdateDialog->raise();
    checkForUpdateDialog->activateWindow();
    checkForUpdateDialog->runUpdateCheck();
}
