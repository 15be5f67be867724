// The form copies of the infill and extruder dialogs go through the stored models.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCopy.h"
#include "dialogs/InfillDialog.h"
#include "support/GuiTestEnv.h"
#include "tests/store/InfillFixtures.h"
#include "ui_extruderConfiguration.h"

TEST(FormCopy, AnInfillCopyTakesTheStoredModelShowsItAndTellsTheOwner)
{
    ensureGuiApp();
    InfillDialog source;
    source.setModel(storetest::infillOfKind(5));
    source.ui.HexRotation->setText("77");  // shown, not stored: not copied
    InfillDialog destination;
    QComboBox kinds;
    for (int i = 0; i <= 8; ++i)
        kinds.addItem(QString::number(i));
    QLineEdit density;
    destination.kindComboBox = &kinds;
    destination.setOptionalLineEdit(&density);

    copyInfillDialog(&source, &destination);
    EXPECT_EQ(destination.getModel().base.kind, 5);
    EXPECT_DOUBLE_EQ(destination.getModel().hexRadius, storetest::infillOfKind(5).hexRadius);
    EXPECT_EQ(destination.ui.stackedWidget->currentIndex(), InfillDialog::pageOfKind(5));
    EXPECT_EQ(destination.ui.HexRotation->text(), "45");
    EXPECT_EQ(kinds.currentIndex(), 5);
    EXPECT_EQ(density.text(), destination.ui.HexDensity->text());
}

TEST(FormCopy, AnExtruderCopyTakesTheStoredModelAndShowsIt)
{
    ensureGuiApp();
    ExtruderDialog source;
    ExtruderModel m = source.getModel();
    m.tool = "T3";
    m.temperature = 231;
    source.setModel(m);
    source.form()->tool->setText("shown only");
    ExtruderDialog destination;
    copyExtruderDialog(&source, &destination);
    EXPECT_EQ(destination.getModel().tool, "T3");
    EXPECT_DOUBLE_EQ(destination.getModel().temperature, 231);
    EXPECT_EQ(destination.form()->tool->text(), "T3");
}
