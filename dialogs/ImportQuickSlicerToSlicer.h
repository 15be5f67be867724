#pragma once

#include <vector>

#include <QObject>
#include <QPointer>

class OgreViewer;
class QPushButton;
class QuickSliceDialog;
class SliceDialog;

// Writes a quick profile, picked in a read-only quick slicer dialog on the plate viewer, into
// chosen layer ranges of a detailed slicer dialog. The caller sets `rows` and `sliceDialog`
// and listens to closedAndDone, after which it destroys the importer (and with it the quick
// dialog). GUI thread only.
class ImportQuickSlicerToSlicer : public QObject {
    Q_OBJECT
public:
    // Builds and shows the read-only quick dialog on `viewer` (null allowed).
    explicit ImportQuickSlicerToSlicer(OgreViewer* viewer);
    ~ImportQuickSlicerToSlicer() override;

    std::vector<int> rows;                 // ranges of sliceDialog->globalEntry to write
    QPointer<SliceDialog> sliceDialog;     // not owned; null until the caller sets it
    QPointer<QuickSliceDialog> quickDialog;  // owned; a child of the viewer, which may go first
    QPointer<QPushButton> firstLayerButton;  // "Import Only First Layer", on the quick window

signals:
    void closedAndDone(ImportQuickSlicerToSlicer* importer);

public slots:
    void accept();
    void acceptImportOnlyFirstLayer();
    void reject();
    // Writes the chosen profile into every listed range (all as first layers with
    // `firstLayer`; range 0 as one whenever more than one range is listed), marks the dialog
    // modified when a range was written, tells the user with `message` when a range was written, hides the
    // quick dialog and emits closedAndDone. Ranges that are not allocated are skipped.
    void importProfile(bool message, bool firstLayer);
};
