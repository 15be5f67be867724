#pragma once
// A shown main window whose plate holds `count` imported 10 mm cubes, with the plate's
// detailed slicer dialog and its model items in tree order.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "dialogs/SliceDialog.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "viewer/OgreViewer.h"

class SliceDialogPlateTest : public CubeWindowTest {
protected:
    explicit SliceDialogPlateTest(const std::string& envName, bool schemaDatabase = false)
        : CubeWindowTest(envName, schemaDatabase) {}

    // The window closes after the answerer is gone: no question about a modified profile.
    void TearDown() override
    {
        if (dialog != nullptr) {
            dialog->form.modified = false;
            std::fill(dialog->globalEntry.modified.begin(), dialog->globalEntry.modified.end(), false);
        }
    }

    void importCubes(int count)
    {
        for (int i = 0; i < count; ++i) {
            QStringList files(QString::fromStdString(cube));
            viewer->onImport(&files);
        }
        dialog = viewer->sliceDialog;
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(modelItems().size(), size_t(count));
    }

    QTreeWidget* tree() const { return dialog->form.ui.cfgTreeMeshes; }

    // The model items (type 2) of cfgTreeMeshes in tree order.
    std::vector<QTreeWidgetItem*> modelItems() const
    {
        std::vector<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(tree()); *it != nullptr; ++it)
            if ((*it)->type() == 2)
                items.push_back(*it);
        return items;
    }

    SliceMeshEntry* setOf(QTreeWidgetItem* item) const
    {
        const auto found = dialog->meshEntries.find(item);
        return found != dialog->meshEntries.end() ? found->second : nullptr;
    }

    // globalEntry gets `count` allocated ranges with the given bounds and heights (mm).
    struct Range {
        double from;
        double to;
        double height;
    };
    void setGlobalRanges(const std::vector<Range>& ranges)
    {
        SliceMeshEntry& g = dialog->globalEntry;
        const int have = int(g.rangeForms.size());
        const int want = int(ranges.size());
        if (want > have)
            dialog->insertLayerRanges(&g, have, want - have);
        else if (want < have)
            dialog->eraseLayerRanges(&g, want, have - want);
        for (size_t i = 0; i < ranges.size(); ++i) {
            g.slicerConfs[i].sliceFrom = ranges[i].from;
            g.slicerConfs[i].sliceTo = ranges[i].to;
            g.slicerConfs[i].sliceInc = ranges[i].height;
        }
    }

    SliceDialog* dialog = nullptr;
    ModalAnswerer answerer;
};
