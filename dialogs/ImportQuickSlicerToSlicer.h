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
    // Writes the chosen profile into every listed range (range 0 by the first-layer rule
    // when `firstLayer`, or when more than one range is listed), then emits closedAndDone.
    void importProfile(bool message, bool firstLayer);
};
