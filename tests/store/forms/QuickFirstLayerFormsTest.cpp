// First layer and print mode between the quick slicer form and the file.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QWidget>

#include "store/DAOLog.h"
#include "store/DAOPrinterMode.h"
#include "store/DAOQuickSlicer.h"
#include "ui_quickSlice.h"
#include "tests/store/StoreFixtures.h"
#include "tests/store/forms/FormFixtures.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

void fillFirstLayer(Ui_quickSlice& f, bool millimetresPerSecond, Qt::CheckState detailed)
{
    f.FirstLayerIncrement->setText("0.3");
    f.FirstLayerExtruderFlow->setText("95");
    f.FirstLayerPlaterTemperature->setText("60");
    f.FirstLayerExtruderTemperature->setText("215");
    f.FirstLayerFanSpeed->setText("not a number");
    f.FirstLayerDetailedPrintSpeeds->setCheckState(detailed);
    (millimetresPerSecond ? f.FSpeedUnitmms : f.FSpeedUnitmmmin)->setChecked(true);
    f.FirstLayerAllPrintSpeed->setText("20");
    f.FirstLayerInsetPrintSpeed->setText("15");
    f.FirstLayerLastInsetPrintSpeed->setText("10");
    f.FirstLayerInfillPrintSpeed->setText("25");
    f.FirstLayerTopPrintSpeed->setText("12.5");
    f.FirstLayerBottomPrintSpeed->setText("30");
}

QByteArray sha1(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1);
}

} // namespace

TEST(QuickFirstLayerForms, SpeedsAreStoredAndHashedInMillimetresPerMinuteAndReloadWithOneDigest)
{
    struct Case {
        const char* what;
        bool mms;
        Qt::CheckState detailed;
        const char* storedAll;
        int storedFlag;
        Qt::CheckState shownDetailed;
        QByteArray hashed;
    };
    const Case cases[] = {
        {"mm/s, one speed", true, Qt::Unchecked, "1200.0", 1, Qt::Unchecked,
         "0.3" "95" "60" "215" "0" "1" "1200" "900" "600" "1500" "750" "1800"},
        {"mm/min, detailed speeds", false, Qt::Checked, "20.0", 0, Qt::Checked,
         "0.3" "95" "60" "215" "0" "0" "20" "15" "10" "25" "12.5" "30"},
        {"partly checked counts as detailed", false, Qt::PartiallyChecked, "20.0", 0, Qt::Checked,
         "0.3" "95" "60" "215" "0" "0" "20" "15" "10" "25" "12.5" "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("quickfirstlayer-forms");
        ASSERT_TRUE(t.ok);
        QuickForm saved;
        fillFirstLayer(saved.ui, c.mms, c.detailed);
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOQuickSlicer::SaveProfile_QuickSlicerFirstLayer(*t.db(), &saved.ui, 4, &onSave), 0);
        EXPECT_EQ(onSave.result(), sha1(c.hashed));
        EXPECT_EQ(scalar(t.db(), "SELECT allPrintSpeed || '/' || enableAllPrintSpeed || '/' || "
                                 "PK_quickslicerprofile FROM quickslicerfirstlayer").toString(),
                  QString("%1/%2/4").arg(c.storedAll).arg(c.storedFlag));

        QuickForm shown;
        shown.ui.FSpeedUnitmms->setChecked(true);
        DAOQuickFirstLayerData record;
        ASSERT_EQ(DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayerToGUI(*t.db(), 4, &shown.ui, record), 0);
        EXPECT_TRUE(shown.ui.FSpeedUnitmmmin->isChecked());
        EXPECT_FALSE(shown.ui.FSpeedUnitmms->isChecked());
        EXPECT_EQ(shown.ui.FirstLayerDetailedPrintSpeeds->checkState(), c.shownDetailed);
        EXPECT_EQ(shown.ui.FirstLayerAllPrintSpeed->text(), c.mms ? "1200" : "20");
        EXPECT_EQ(shown.ui.FirstLayerFanSpeed->text(), "0");
        EXPECT_EQ(shown.ui.FirstLayerBottomPrintSpeed->text(), c.mms ? "1800" : "30");
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        DAOQuickSlicer::Sha1_FirstLayer(record, &onLoad);
        EXPECT_EQ(onLoad.result(), onSave.result());

        // saving what the form now shows keeps the digest
        QCryptographicHash again(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOQuickSlicer::SaveProfile_QuickSlicerFirstLayer(*t.db(), &shown.ui, 5, &again), 0);
        EXPECT_EQ(again.result(), onSave.result());
    }
}

TEST(QuickFirstLayerForms, OlderRowsShowTheTopSpeedAsBottomAndCheckDetailedSpeeds)
{
    TestDatabase t("quickfirstlayer-forms-older");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "INSERT INTO quickslicerfirstlayer(layerIncrement, topPrintSpeed, bottomPrintSpeed, "
                             "enableAllPrintSpeed, PK_quickslicerprofile) VALUES (0.2, 900, NULL, NULL, 8)"));
    QuickForm shown;
    DAOQuickFirstLayerData record;
    ASSERT_EQ(DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayerToGUI(*t.db(), 8, &shown.ui, record), 0);
    EXPECT_EQ(shown.ui.FirstLayerBottomPrintSpeed->text(), "900");
    EXPECT_EQ(shown.ui.FirstLayerDetailedPrintSpeeds->checkState(), Qt::Checked);
}

TEST(QuickFirstLayerForms, AMissingRowWritesNothing)
{
    TestDatabase t("quickfirstlayer-forms-missing");
    ASSERT_TRUE(t.ok);
    QuickForm shown;
    shown.ui.FirstLayerIncrement->setText("kept");
    shown.ui.FirstLayerDetailedPrintSpeeds->setCheckState(Qt::PartiallyChecked);
    DAOQuickFirstLayerData record;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayerToGUI(*t.db(), 8, &shown.ui, record), -1);
    EXPECT_EQ(capture.text().count('\n'), 3);
    EXPECT_EQ(shown.ui.FirstLayerIncrement->text(), "kept");
    EXPECT_EQ(shown.ui.FirstLayerDetailedPrintSpeeds->checkState(), Qt::PartiallyChecked);
}

TEST(PrinterModeForms, TheFilesButtonWinsAndUnreadableClearancesReadZero)
{
    struct Case {
        const char* what;
        bool continuous, sequential, files;
        const char* height;
        const char* clearance;
        int mode;
        double readHeight, readClearance;
    };
    const Case cases[] = {
        {"all three checked", true, true, true, "12.5", "", 2, 12.5, 0.0},
        {"files with continuous", true, false, true, "", "4", 2, 0.0, 4.0},
        {"sequential with continuous", true, true, false, "x", "3.5", 1, 0.0, 3.5},
        {"none checked", false, false, false, "1", "2", 0, 1.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuickForm f;
        for (QRadioButton* b : {f.ui.continuousPrintingMode, f.ui.sequentialPrintingMode,
                                f.ui.sequentialFilesPrintingMode})
            b->setAutoExclusive(false);
        f.ui.continuousPrintingMode->setChecked(c.continuous);
        f.ui.sequentialPrintingMode->setChecked(c.sequential);
        f.ui.sequentialFilesPrintingMode->setChecked(c.files);
        f.ui.sequentialPrintingHeightClearance->setText(c.height);
        f.ui.sequentialPrintingClearance->setText(c.clearance);
        const DAOPrinterModeConfData r = DAOPrinterMode::readForm(&f.ui);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.clearanceHeight, c.readHeight);
        EXPECT_EQ(r.clearance, c.readClearance);
    }
}

TEST(PrinterModeForms, ARecordShowsItsButtonAndClearances)
{
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        QWidget page;
        Ui_slice f;
        f.setupUi(&page);
        DAOPrinterModeConfData r;
        r.mode = mode;
        r.clearanceHeight = 1234567;
        r.clearance = 0.5;
        EXPECT_EQ(DAOPrinterMode::writeForm(r, &f), mode <= 2);
        EXPECT_EQ(f.sequentialPrintingHeightClearance->text(), "1.23457e+06");
        EXPECT_EQ(f.sequentialPrintingClearance->text(), "0.5");
        EXPECT_EQ(f.sequentialPrintingMode->isChecked(), mode == 1);
        EXPECT_EQ(f.sequentialFilesPrintingMode->isChecked(), mode == 2);
        EXPECT_EQ(DAOPrinterMode::readForm(&f).mode, mode <= 2 ? mode : 0);
    }
}

TEST(PrinterModeForms, AStoredModeOutsideTheThreeLeavesNoButtonChecked)
{
    struct Case {
        int before; // the button checked before the load, by mode
        int stored;
    };
    const Case cases[] = {{0, 3}, {1, -1}, {2, 7}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " then " << c.stored);
        QWidget page;
        Ui_slice f;
        f.setupUi(&page);
        QRadioButton* buttons[3] = {f.continuousPrintingMode, f.sequentialPrintingMode, f.sequentialFilesPrintingMode};
        buttons[c.before]->setChecked(true);
        DAOPrinterModeConfData r;
        r.mode = c.stored;
        EXPECT_EQ(DAOPrinterMode::writeForm(r, &f), c.stored >= 0 && c.stored <= 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(buttons[i]->isChecked(), i == c.stored) << i;
            EXPECT_TRUE(buttons[i]->autoExclusive()) << i; // still one of three for the user
        }
    }
}
