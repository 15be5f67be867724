#pragma once

#include <vector>

#include <QObject>
#include <QPointer>

class OgreViewer;
class QPushButton;
class QuickSliceDialog;
class SliceDialog;

// Writes a quick profile, picked and loaded in a read-only quick slicer dialog on the plate
// viewer, into chosen layer ranges of a detailed slicer dialog. The caller sets `rows` and
// `sliceDialog` and listens to closedAndDone, inside which it may destroy the importer (and
// with it the quick dialog): nothing of the importer runs after that signal. GUI thread only.
class ImportQuickSlicerToSlicer : public QObject {
    Q_OBJECT
public:
    // Builds and shows the read-only quick dialog on `viewer` (null allowed), also when the
    // plate holds no mesh.
    explicit ImportQuickSlicerToSlicer(OgreViewer* viewer);
    ~ImportQuickSlicerToSlicer() override;

    QPointer<QuickSliceDialog> quickDialog;  // owned; a child of the viewer, which may go first
    QPointer<QPushButton> firstLayerButton;  // "Import Only First Layer", on the quick window
    QPointer<SliceDialog> sliceDialog;       // not owned; null until the caller sets it
    // the layer-table row of every selected cell, in selection order (rows may repeat)
    std::vector<int> rows;

signals:
    void closedAndDone(ImportQuickSlicerToSlicer* importer);

public slots:
    void accept();
    // Hides the quick window and emits closedAndDone; also what closing the window does.
    void reject();
    // Writes the loaded quick profile into every listed range: as a first layer with
    // `firstLayer`, and range 0 as one whenever more than one cell is listed. With no profile
    // loaded it refuses with a box and changes nothing (the window stays). A successful
    // import marks the detailed dialog modified, tells the user with `showConfirmation` when
    // a range was written, hides the quick window and emits closedAndDone last. Ranges that
    // are not allocated are skipped. Without `sliceDialog` it does nothing.
    void importProfile(bool showConfirmation, bool firstLayer);
    void importFirstLayerProfile(bool showConfirmation);
    void acceptImportOnlyFirstLayer();
};
