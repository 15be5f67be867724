#pragma once
// The plate's mesh tree as a user works it in road tests.

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "support/GuiTestEnv.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/TreeItemKind.h"

// The last instance's row clicked in the viewer's mesh tree, so that the transform dock acts
// on it; a fatal failure when no instance gets selected.
inline void pickLastInstance(OgreViewer* viewer)
{
    QTreeWidget* tree = viewer->ui->treeWidget;
    QTreeWidgetItem* instance = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        if ((*it)->type() == TreeItemMeshInstance)
            instance = *it;
    ASSERT_NE(instance, nullptr);
    tree->expandAll();
    tree->scrollToItem(instance);
    ASSERT_TRUE(showActive(tree->window()));
    // a click on a picked row would put it back (the tree picks several rows by clicks)
    if (!instance->isSelected())
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(instance).center());
    ASSERT_NE(viewer->selectedNode, nullptr);
}

// The `index`th instance's row (in tree order) clicked in the viewer's mesh tree, the other
// picked rows clicked away first, so that the transform dock acts on that instance alone; a
// fatal failure when it is not the one selected.
inline void pickInstance(OgreViewer* viewer, int index) {
    QTreeWidget* tree = viewer->ui->treeWidget;
    QTreeWidgetItem* instance = nullptr;
    int seen = 0;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        if ((*it)->type() == TreeItemMeshInstance && seen++ == index) instance = *it;
    ASSERT_NE(instance, nullptr);
    tree->expandAll();
    tree->scrollToItem(instance);
    ASSERT_TRUE(showActive(tree->window()));
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        if (*it != instance && (*it)->type() == TreeItemMeshInstance && (*it)->isSelected())
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(*it).center());
    if (!instance->isSelected())
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(instance).center());
    ASSERT_NE(viewer->selectedNode, nullptr);
    ASSERT_EQ(viewer->selectedNode, viewer->treeItemObjects.at(instance)->getParentSceneNode());
}
