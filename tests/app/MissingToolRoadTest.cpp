// A feature put on T1, with its tool-change code, on the seed's one-extruder printer: each
// slicer window refuses the job in one box that says the printer lacks the tool, and no
// other box about tool changes or layer ranges comes with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/LogCapture.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/DialogTestTools.h"
#include "ui_MainWindow.h"
#include "ui_adaptiveSlicer.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

const char* const kLacks = "prints with T1, a tool the printer lacks: it has one extruder (T0)";

class MissingToolRoadTest : public SeedCubeRoadTest {
protected:
    // The extruder dialog its button opens (the button's tabs clicked forward), T1 typed as
    // its tool and as its tool-change code, OK.
    void putOnT1(QPushButton* opener, ExtruderDialog* dialog)
    {
        ASSERT_NE(dialog, nullptr);
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(opener));
        click(opener);
        ASSERT_TRUE(dialog->isVisible());
        Ui_extruderConfiguration* f = dialog->form();
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(f->tool));
        ASSERT_TRUE(dialogtesttools::typeThenLeave(f->tool, "T1", f->toolChange));
        f->toolChange->setFocus();
        QTest::keyClick(f->toolChange, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->toolChange, "T1");
        click(f->buttonBox->button(QDialogButtonBox::Ok));
        ASSERT_FALSE(dialog->isVisible());
        ASSERT_EQ(f->tool->text(), "T1");
    }

    void expectOneRefusal(QAction* save)
    {
        ASSERT_EQ(answerer.boxes.size(), 1u) << (answerer.boxes.size() > 1 ? answerer.boxes[1].text.toStdString() : "");
        const QString text = answerer.boxes[0].text;
        EXPECT_TRUE(text.startsWith("This job cannot be printed:\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(kLacks)) << text.toStdString();
        answerer.boxes.clear();
        EXPECT_EQ(window.statusBar()->currentMessage(), "Not sliced: the job cannot be printed");
        EXPECT_FALSE(save->isEnabled());
    }
};

}  // namespace

TEST_F(MissingToolRoadTest, AToolThePrinterLacksIsRefusedInOneBoxInEveryWindow)
{
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    ASSERT_NE(quick, nullptr);
    Ui_quickSlice* f = quick->globalEntry.ui;
    ASSERT_NO_FATAL_FAILURE(
        putOnT1(f->SupportBedPillarsInfillExtruderConfiguration, quick->globalEntry.supportBedPillarsExtruderDialog));
    answerer.boxes.clear();
    click(f->pushButtonSlice);
    ASSERT_NO_FATAL_FAILURE(expectOneRefusal(window.ui->actionQuickSliceSaveGCode));
    EXPECT_EQ(quick->quickSlicer, nullptr);
    quick->setModified(false);
    quick->window->hide();

    struct Case {
        const char* name;
        std::function<SliceDialog*()> open;
    };
    const Case cases[] = {{"detailed",
                           [this] {
                               LogCapture quiet;
                               window.ui->actionSlicerSlice->trigger();
                               return viewer->sliceDialog.get();
                           }},
                          {"adaptive", [this] { return handOverFromTheAdaptiveWindow(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceDialog* detailed = c.open();
        ASSERT_NE(detailed, nullptr);
        ASSERT_TRUE(detailed->form.window->isVisible());
        ASSERT_NO_FATAL_FAILURE(putOnT1(detailed->form.ui.SupportBedPillarsInfillExtruderConfiguration,
                                        detailed->form.extruderDialogs[8]));
        answerer.boxes.clear();
        click(detailed->form.ui.pushButtonSlice);
        ASSERT_NO_FATAL_FAILURE(expectOneRefusal(window.ui->actionSliceSaveGCode));
        EXPECT_EQ(detailed->slicer, nullptr);
        detailed->setModified(false);
        detailed->form.window->hide();
    }
}
