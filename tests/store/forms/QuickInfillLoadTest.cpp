// The quick slicer's infill section saved in the quick profile save's order (templates
// from the advanced dialogs) and loaded back into the quick form and the dialogs.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QWidget>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "store/AdvancedInfillModel.h"
#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "ui_quickSlice.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"
#include "tests/store/forms/FormFixtures.h"

using namespace storetest;

namespace {

// The two lists grow in step: entry i of one belongs to entry i of the other. The extruder values
// are chosen so that a test can tell what the save replaces from what it keeps.
AdvancedInfillModel templates(int count)
{
    AdvancedInfillModel m;
    for (int i = 0; i < count; ++i) {
        // Gives kinds 1, 4, 7 for the first three entries, so a mix-up of neighbours shows. The
        // remainder keeps the kind between 1 and 8.
        m.infillModels.append(infillOfKind(1 + (i * 3) % 8));
        ExtruderModel e;
        // Name, order and layerThickness are decoys: the stored rows must show AdInfill_0, 0 and
        // 0.2 instead of "x", 9 and 0.5. Only writeSpeed has to survive, and its 3000 + i tells
        // the entries apart.
        e.Name = "x";
        e.order = 9;
        e.layerThickness = 0.5;
        e.writeSpeed = 3000 + i;
        m.extruderModels.append(e);
    }
    return m;
}

// A dialog holding the model's entries, as after the user's OK.
struct Advanced {
    AdvancedInfillDialog dialog;
    explicit Advanced(QWidget* parent, int count) : dialog(parent)
    {
        // The model goes in first because setGUIFromModel takes no argument and works from what
        // the dialog already holds.
        dialog.setModel(templates(count));
        dialog.setGUIFromModel();
    }
};

// Stores one base record and adds the same record to the running digest, so the order of the calls
// to this helper is part of the checksum. It uses EXPECT because ASSERT cannot be used in a
// function that returns a value.
qlonglong saveBase(QSqlDatabase* db, qlonglong kind, double overlap, QCryptographicHash* sha1)
{
    const DAOInfillBaseConfData base = infillBase("QuickSlice", kind, 0, overlap, 45, 0.4);
    qlonglong key = -1;
    EXPECT_EQ(DAOInfill::SaveProfile_InsertInfillBaseHelper(db, base, 1, key), 0);
    DAOInfill::Sha1_InfillBase(base, sha1);
    return key;
}

} // namespace

// SHA-1 depends on the order of its input, so the digests agree only if the load hashes the same
// records in the same sequence. That makes the order of the save calls below part of what is
// tested; moving one breaks the comparison even when the rows are right.
TEST(QuickInfillLoad, SavedInTheQuickSaveOrderLoadsBackWithTheSameChecksum)
{
    struct Case {
        bool shared;
        qlonglong sparseKind, topKind, bottomKind;
        int templateCount;
        bool useSparse, useTop, useBottom; // the form's advanced switches at save time
    };
    // The three kind columns together cover 0 to 8. Shared rows repeat the top kind as bottom
    // kind, as there is no separate bottom base to load.
    const Case cases[] = {
        {true, 1, 2, 2, 0, false, false, false},  // shared, no templates
        {false, 3, 4, 5, 1, true, true, true},    // separate, one template each
        {true, 6, 7, 7, 3, true, true, false},    // shared: no bottom list
        {false, 8, 0, 1, 3, false, true, true},   // sparse switch off
        {false, 2, 3, 6, 0, true, true, true},    // switches on, empty lists
        {true, 0, 5, 5, 1, true, false, false},   // kind 0 sparse
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("shared %1 kinds %2/%3/%4 templates %5")
                         .arg(c.shared).arg(c.sparseKind).arg(c.topKind).arg(c.bottomKind).arg(c.templateCount)
                         .toStdString());
        TestDatabase t("quick-infill-load");
        ASSERT_TRUE(t.ok);
        DAOLog::Capture quiet;
        QuickForm f;
        f.ui.TopLayers->setText("6");
        f.ui.BottomLayers->setText("5");
        f.ui.InfillOverlap->setText("25");
        f.ui.VaseMode->setCheckState(c.shared ? Qt::Checked : Qt::Unchecked);
        f.ui.MergeTopAndBottomSurfaces->setCheckState(c.shared ? Qt::Checked : Qt::Unchecked);
        Advanced sparseDialog(&f.page, c.templateCount), topDialog(&f.page, c.templateCount),
            bottomDialog(&f.page, c.templateCount);

        QCryptographicHash onSave(QCryptographicHash::Sha1);
        const qlonglong sparseKey = saveBase(t.db(), c.sparseKind, 12.5, &onSave);
        const qlonglong topKey = saveBase(t.db(), c.topKind, 10, &onSave);
        // A shared skin has no bottom base: nothing is stored or hashed for it, and the key stays
        // -1.
        const qlonglong bottomKey = c.shared ? -1 : saveBase(t.db(), c.bottomKind, 20, &onSave);
        // The order is now top, bottom, sparse, whereas the bases above went sparse, top, bottom.
        ASSERT_EQ(DAOInfill::SaveProfile_SimpleInfill(t.db(), c.topKind, topKey, 0.4, 30, &onSave), 0);
        if (!c.shared)
            ASSERT_EQ(DAOInfill::SaveProfile_SimpleInfill(t.db(), c.bottomKind, bottomKey, 0.4, 40, &onSave), 0);
        ASSERT_EQ(DAOInfill::SaveProfile_SimpleInfill(t.db(), c.sparseKind, sparseKey, 0.4, 20, &onSave), 0);
        // ASSERT inside a lambda leaves only the lambda. A failed save is still recorded, but the
        // test carries on to the load.
        const auto advanced = [&](bool use, qlonglong key, AdvancedInfillDialog& d) {
            if (use)
                ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillQuickSlice(t.db(), 1, key, &d, 0.2, 1, &f.ui,
                                                                                 &onSave), 0);
        };
        advanced(c.useSparse, sparseKey, sparseDialog.dialog);
        advanced(c.useTop, topKey, topDialog.dialog);
        advanced(c.useBottom && !c.shared, bottomKey, bottomDialog.dialog);
        // Comes last because the skin row is given the keys of the bases stored above. Its own key
        // is the only one the load needs.
        qlonglong skinKey = -1;
        if (c.shared)
            ASSERT_EQ(DAOInfill::SaveProfile_InfillQuickSliceTopBottom(t.db(), 1, sparseKey, topKey, &f.ui, skinKey,
                                                                       &onSave), 0);
        else
            ASSERT_EQ(DAOInfill::SaveProfile_InfillQuickSliceTopAndBottom(t.db(), 1, sparseKey, topKey, bottomKey,
                                                                          &f.ui, skinKey, &onSave), 0);

        // A new form and empty dialogs, so whatever they show below was put there by the load.
        QuickForm loaded;
        AdvancedInfillDialog ls(&loaded.page), lt(&loaded.page), lb(&loaded.page);
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOInfill::LoadProfile_InfillQuickSlice(t.db(), skinKey, &loaded.ui, &ls, &lt, &lb, &onLoad), 0);
        EXPECT_EQ(onLoad.result().toHex().toStdString(), onSave.result().toHex().toStdString());

        const Qt::CheckState merged = c.shared ? Qt::Checked : Qt::Unchecked;
        EXPECT_EQ(loaded.ui.MergeTopAndBottomSurfaces->checkState(), merged);
        EXPECT_EQ(loaded.ui.VaseMode->checkState(), merged);
        EXPECT_EQ(loaded.ui.TopLayers->text(), "6");
        EXPECT_EQ(loaded.ui.BottomLayers->text(), "5");
        EXPECT_EQ(loaded.ui.InfillType->currentIndex(), int(c.sparseKind));
        EXPECT_EQ(loaded.ui.TopInfillType->currentIndex(), int(c.topKind));
        // With a shared skin the bottom field repeats the top one: kinds 6/7/7 show 6, 7 and 7,
        // and the bottom overlap is the top's 10.
        EXPECT_EQ(loaded.ui.BottomInfillType->currentIndex(), int(c.shared ? c.topKind : c.bottomKind));
        // the sparse base's overlap, not the skin's integer
        EXPECT_EQ(loaded.ui.InfillOverlap->text(), "12.5");
        EXPECT_EQ(loaded.ui.TopInfillOverlap->text(), "10");
        EXPECT_EQ(loaded.ui.BottomInfillOverlap->text(), c.shared ? "10" : "20");

        // Checks one list against its check box. The box follows the stored entries, not the
        // switch at save time: with the switch on and 0 templates, count is 0 and the box must
        // come back unchecked.
        const auto expectList = [&](AdvancedInfillDialog& d, QCheckBox* box, bool stored) {
            const int count = stored ? c.templateCount : 0;
            EXPECT_EQ(box->checkState(), count ? Qt::Checked : Qt::Unchecked);
            EXPECT_EQ(d.advancedInfillCheckBox, box);
            EXPECT_EQ(d.entryCount(), count);
            // The entries shown and the model behind them are counted separately, since the load
            // has to fill both.
            EXPECT_EQ(d.getModel().infillModels.size(), count);
            for (int i = 0; i < count; ++i) {
                // For i = 2 the decoys "x", 9 and 0.5 have become AdInfill_2, 2 and 0.2, while the
                // speed is still 3002. The 0.2 and the 1 for useFirmwareRetraction match the
                // numbers handed to the save.
                const ExtruderModel e = d.entryExtruder(i);
                EXPECT_EQ(e.Name, QString("AdInfill_%1").arg(i));
                EXPECT_EQ(e.order, i);
                EXPECT_DOUBLE_EQ(e.layerThickness, 0.2);
                EXPECT_EQ(e.useFirmwareRetraction, 1);
                EXPECT_DOUBLE_EQ(e.writeSpeed, 3000 + i); // paired by index
                EXPECT_EQ(d.entryInfill(i).base.kind, 1 + (i * 3) % 8);
            }
        };
        expectList(ls, loaded.ui.UseAdvancedInfill, c.useSparse);
        expectList(lt, loaded.ui.UseAdvancedTopInfill, c.useTop);
        expectList(lb, loaded.ui.UseAdvancedBottomInfill, c.useBottom && !c.shared);
    }
}

TEST(QuickInfillLoad, ASkinKeyWithoutARowEndsAtTheFirstRead)
{
    TestDatabase t("quick-infill-missing");
    ASSERT_TRUE(t.ok);
    QuickForm f;
    // Checked beforehand so that the unchecked box at the end proves that the load wrote to the
    // form although it failed.
    f.ui.MergeTopAndBottomSurfaces->setCheckState(Qt::Checked);
    DAOLog::Capture capture;
    EXPECT_EQ(DAOInfill::LoadProfile_InfillQuickSlice(t.db(), 42, &f.ui, nullptr, nullptr, nullptr, nullptr), -1);
    // The number is -1 printed as an unsigned 64-bit value, 2^64 - 1. Without a skin row the base
    // key stays -1, and the load ends at the first base it tries to read.
    EXPECT_TRUE(capture.text().contains("LoadProfile_InfillBaseHelper fk_infillbaseconf = 18446744073709551615"))
        << capture.text().toStdString();
    // defined values, not the caller's
    EXPECT_EQ(f.ui.MergeTopAndBottomSurfaces->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.ui.TopLayers->text(), "0");
}

TEST(QuickInfillLoad, QuickTemplateSaveTakesTheFormsGCodeSettings)
{
    struct Case {
        const char* bed;
        const char* stored; // platerTemperature, "null" for NULL
    };
    // An empty field must be stored as NULL, not as 0. The 60 reads back as "60.0" because SQLite
    // writes a real number with its decimal part when it is joined to text.
    const Case cases[] = {{"", "null"}, {"60", "60.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bed);
        TestDatabase t("quick-templates");
        ASSERT_TRUE(t.ok);
        QuickForm f;
        f.ui.PlaterTemperature->setText(c.bed);
        f.ui.GCodeXYPrecision->setText("4");
        f.ui.SliceFromBed->setCheckState(Qt::Checked);
        Advanced three(&f.page, 3);
        DAOLog::Capture capture;
        // 77 stands for the infill base the templates belong to. This test saves no such base and
        // only looks for the key in the mapping rows below.
        ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillQuickSlice(t.db(), 1, 77, &three.dialog, 0.2, 0, &f.ui,
                                                                         nullptr), 0);
        // Three templates share one G-code row, hence the leading count of 1. The 4 and the last 1
        // come from the precision field and the check box set above; -1 is the time evaluation
        // key.
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) || '|' || Name || '|' || ifnull(platerTemperature, 'null') || '|' "
                                 "|| FK_timeeval || '|' || XYPrecision || '|' || sliceFromBed FROM gcodeconf")
                      .toString(),
                  QString("1|QuickConf|%1|-1|4|1").arg(c.stored));
        // The inner query sorts by PK so that the joined text lists the rows in the order they
        // were inserted.
        EXPECT_EQ(scalar(t.db(), "SELECT group_concat(Name || ':' || \"order\" || ':' || layerThickness, ' ') FROM "
                                 "(SELECT * FROM gcodeextruderconf ORDER BY PK)").toString(),
                  "AdInfill_0:0:0.2 AdInfill_1:1:0.2 AdInfill_2:2:0.2");
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM mapinfilltemplateconf WHERE FK_infillbaseconf = 77").toInt(), 3);
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM infillbaseconf WHERE Name LIKE 'AdInfill_%'").toInt(), 3);
        // the G-code record's dump follows its save
        EXPECT_TRUE(capture.text().contains("QuickConf")) << capture.text().toStdString();
    }
}

TEST(QuickInfillLoad, QuickTemplateSaveOfNoEntryStoresAndHashesNothing)
{
    TestDatabase t("quick-templates-empty");
    ASSERT_TRUE(t.ok);
    QuickForm f;
    AdvancedInfillDialog empty(&f.page);
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    // Having no entry is a success, not an error, and it must not leave a G-code row that nothing
    // uses.
    ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillQuickSlice(t.db(), 1, 5, &empty, 0.2, 0, &f.ui, &sha1), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gcodeconf").toInt(), 0);
    // Equal to the digest of a hash that was given no data, so the caller's checksum is the same
    // as if the call had not been made.
    EXPECT_EQ(sha1.result(), QCryptographicHash(QCryptographicHash::Sha1).result());
}

TEST(QuickInfillLoad, FailingTemplateRowReportsAndReturnsMinusOne)
{
    TestDatabase t("quick-templates-fail");
    ASSERT_TRUE(t.ok);
    // The trigger makes just the mapping insert fail, so the rows before it are written normally
    // and the error comes from the last table. Being temporary, it belongs to this connection and
    // disappears with it.
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER notemplate BEFORE INSERT ON mapinfilltemplateconf BEGIN "
                             "SELECT RAISE(ABORT, 'no template'); END"));
    QuickForm f;
    Advanced one(&f.page, 1);
    DAOLog::Capture capture;
    EXPECT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillQuickSlice(t.db(), 1, 5, &one.dialog, 0.2, 0, &f.ui, nullptr),
              -1);
    // The log must name the failing step and, on the next line, give the statement that failed.
    EXPECT_TRUE(capture.text().contains("SaveProfile_InsertAdvancedInfillError\nINSERT INTO mapinfilltemplateconf"))
        << capture.text().toStdString();
}
