// The bed dialog as a user drives it: opened from the plate's context menu, sizes typed
// into its fields, OK clicked. Afterwards every field shows the value the bed took.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/OgreBed.h"

namespace {

class BedFieldsInForceTest : public ProjectWindowTest {
protected:
    BedFieldsInForceTest() : ProjectWindowTest("bedfieldsinforce") {}

    BedParametersDialog* openDialog()
    {
        popup::withMenu([&] { emit viewer->ogreWidget->customContextMenuRequested(QPoint(10, 10)); },
                        [](QMenu*) {}, "Bed Parameters");
        BedParametersDialog* dialog = viewer->bedParametersDialog;
        EXPECT_TRUE(dialog != nullptr && dialog->isVisible());
        return dialog;
    }

    static void typeInto(QLineEdit* field, const QString& text)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
};

TEST_F(BedFieldsInForceTest, EveryFieldShowsTheBedItBuilt)
{
    struct Case {
        const char* what;
        const char* x;
        const char* y;
        const char* gridX;
        double volumeX, volumeY, gridTaken; // what the bed took, mm
        const char* shownX;
        const char* shownY;
        const char* shownGridX;
    };
    const Case cases[] = {
        {"in range", "220", "180", "5", 220, 180, 5, "220", "180", "5"},
        // beyond 1000 m the bed falls back to 6 m: the field shows the 6 m
        {"a huge width", "1e17", "180", "5", 6000, 180, 5, "6000", "180", "5"},
        {"a huge depth", "220", "2000000", "5", 220, 6000, 5, "220", "6000", "5"},
        // a grid finer than 1 mm is drawn every 10 mm
        {"a fine grid", "220", "180", "0.25", 220, 180, 10, "220", "180", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BedParametersDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        typeInto(dialog->ui.maxX, c.x);
        typeInto(dialog->ui.maxY, c.y);
        typeInto(dialog->ui.gridX, c.gridX);
        QTest::mouseClick(dialog->ui.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(viewer->bed.volumeX, c.volumeX);
        EXPECT_EQ(viewer->bed.volumeY, c.volumeY);
        EXPECT_EQ(viewer->bed.gridX, c.gridTaken);
        EXPECT_EQ(dialog->ui.maxX->text().toStdString(), c.shownX);
        EXPECT_EQ(dialog->ui.maxY->text().toStdString(), c.shownY);
        EXPECT_EQ(dialog->ui.gridX->text().toStdString(), c.shownGridX);
        // the outline handed to the slicers is the bed that is drawn
        const ClipperLib::Paths outline = dialog->getBedPolygons();
        ASSERT_EQ(outline.size(), 1u);
        ClipperLib::cInt right = 0, top = 0;
        for (const ClipperLib::IntPoint& p : outline[0]) {
            right = std::max(right, p.X);
            top = std::max(top, p.Y);
        }
        EXPECT_EQ(right, ClipperLib::cInt(c.volumeX * 500));
        EXPECT_EQ(top, ClipperLib::cInt(c.volumeY * 500));
    }
}

}  // namespace
