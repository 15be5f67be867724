// Imports of the main window: the import commands, the recent files and drops, all handed
// to the plate viewer of the current tab.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/SlicerMain.h"
#include "geometry/Log.h"
#include "viewer/OgreViewer.h"

// Calls ProjectNew() when there is no current viewer, then looks again. The result can still be
// null, so each caller tests it.
OgreViewer* SlicerMain::importTargetViewer()
{
    OgreViewer* viewer = currentViewer();
    if (viewer == nullptr) {
        ProjectNew();
        viewer = currentViewer();
    }
    return viewer;
}

void SlicerMain::FileImport()
{
    if (OgreViewer* viewer = importTargetViewer())
        viewer->onImport();
}

void SlicerMain::SlicerImportModel() { FileImport(); }

void SlicerMain::FileImportKeepOrigin()
{
    if (OgreViewer* viewer = importTargetViewer())
        viewer->onImportKeepOrigin();
}

void SlicerMain::FileImportRecent()
{
    // sender() is null when the slot is called directly instead of through a signal, and the cast
    // gives null for a sender that is not a QAction; both cases end here.
    auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr)
        return;
    // The action's text is passed on unchanged as the file name, so a menu entry must show exactly
    // that.
    QStringList files(action->text());
    if (OgreViewer* viewer = importTargetViewer())
        viewer->onImport(&files);
}

void SlicerMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat("text/uri-list"))
        event->acceptProposedAction();
}

void SlicerMain::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Leaving before importTargetViewer() keeps a drop without URLs from creating a project.
    if (urls.isEmpty())
        return;
    QStringList files;
    for (const QUrl& url : urls)
        files.append(url.toLocalFile());
    OgreViewer* viewer = importTargetViewer();
    if (viewer == nullptr) {
        SLOG_WARNING(App) << "dropEvent" << " Issue...";
        return;
    }
    viewer->onImport(&files);
}
