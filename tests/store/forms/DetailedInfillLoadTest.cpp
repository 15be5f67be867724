// A detailed layer range's infill section saved in the profile save's order and loaded
// back into the range's form with the same checksum.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QWidget>

#include "store/AdvancedInfillModel.h"
#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "ui_slice.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"
#include "tests/store/forms/FormFixtures.h"

using namespace storetest;

namespace {

// Entry i of one list belongs to entry i of the other, so both grow together. The kinds stay
// within 1 to 8 and do not repeat within eight entries: a count of 3 gives 1, 4 and 7.
AdvancedInfillModel templates(int count)
{
    AdvancedInfillModel m;
    for (int i = 0; i < count; ++i) {
        m.infillModels.append(infillOfKind(1 + (i * 3) % 8));
        ExtruderModel e;
        e.Name = "x";
        e.writeSpeed = 3000;
        m.extruderModels.append(e);
    }
    return m;
}

} // namespace

// Writes the section piece by piece with one running digest: the bases, the skin, then the
// advanced lists. The load has to feed its own digest in that same order to reach the same result.
TEST(DetailedInfillLoad, SavedSectionsLoadBackWithTheSameChecksum)
{
    struct Case {
        bool shared;
        qlonglong sparseKind, topKind, bottomKind;
        int templateCount;
    };
    // In a shared case one base serves top and bottom, so bottomKind is not saved and merely
    // repeats topKind. The kinds include 0, and the template counts cover none, one and several.
    const Case cases[] = {
        {true, 1, 2, 2, 0},  {false, 3, 4, 5, 1}, {true, 6, 7, 7, 3},
        {false, 8, 0, 1, 3}, {false, 2, 3, 6, 0}, {true, 0, 5, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("shared %1 kinds %2/%3/%4 templates %5")
                         .arg(c.shared).arg(c.sparseKind).arg(c.topKind).arg(c.bottomKind).arg(c.templateCount)
                         .toStdString());
        TestDatabase t("detailed-load");
        ASSERT_TRUE(t.ok);
        DAOLog::Capture quiet;
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        qlonglong sparseKey = -1, topKey = -1, bottomKey = -1, skinKey = -1;
        DAOInfillModel sparse = infillOfKind(c.sparseKind);
        // Only the sparse model gets 25; the top keeps the 15 that its overlap field shows after
        // the load, so swapped bases would be noticed.
        sparse.base.overlap = 25;
        ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, sparse, sparseKey, &onSave), 0);
        ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, infillOfKind(c.topKind), topKey, &onSave), 0);
        if (!c.shared) {
            ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, infillOfKind(c.bottomKind), bottomKey,
                                                              &onSave), 0);
        }
        // The bottom layer count 5 comes before the top layer count 6. The overlap 25 is the
        // skin's own value, given here to agree with the sparse base.
        DAOSkinConfData skin = DAOInfill::skinRecord("DetailedSlice", "5", "6", "25", 1, 0);
        // Exactly one form of link is passed: the shared key with two null pointers after it, or a
        // null followed by separate top and bottom keys. The base rows must exist by now, as the
        // skin refers to them by key.
        ASSERT_EQ(DAOInfill::SaveProfile_Infill(t.db(), 1, sparseKey, c.shared ? &topKey : nullptr,
                                                c.shared ? nullptr : &topKey, c.shared ? nullptr : &bottomKey, skin,
                                                skinKey), 0);
        // SaveProfile_Infill takes no digest, so the skin is added by hand. Moving this line
        // before the bases or after the advanced lists would change the digest.
        DAOInfill::Sha1_Skin(skin, &onSave);
        const AdvancedInfillModel advanced = templates(c.templateCount);
        // The advanced list is stored once per base, in the order sparse, top and, if it has its
        // own, bottom.
        ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(t.db(), 1, sparseKey, advanced, 0.2, 0, -1,
                                                                            &onSave), 0);
        ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(t.db(), 1, topKey, advanced, 0.2, 0, -1,
                                                                            &onSave), 0);
        if (!c.shared) {
            ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(t.db(), 1, bottomKey, advanced, 0.2, 0,
                                                                                -1, &onSave), 0);
        }

        QWidget page;
        Ui_slice form;
        form.setupUi(&page);
        DAOInfillModel s, tp, b;
        AdvancedInfillModel as, at, ab;
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOInfill::LoadProfile_Infill(t.db(), skinKey, &form, s, tp, b, as, at, ab, &onLoad), 0);
        EXPECT_EQ(onLoad.result().toHex().toStdString(), onSave.result().toHex().toStdString());
        // The combo box index is the kind number itself, so index 0 stands for kind 0.
        EXPECT_EQ(form.InfillInfillType->currentIndex(), int(c.sparseKind));
        EXPECT_EQ(form.TopInfillType->currentIndex(), int(c.topKind));
        // With a shared base the bottom box has to show the top's kind.
        EXPECT_EQ(form.BottomInfillType->currentIndex(), int(c.shared ? c.topKind : c.bottomKind));
        EXPECT_EQ(form.InfillInfillOverlap->text(), "25");
        EXPECT_EQ(form.TopInfillOverlap->text(), "15");
        EXPECT_EQ(form.TopLayers->text(), "6");
        EXPECT_EQ(form.BottomLayers->text(), "5");
        EXPECT_EQ(form.MergeTopAndBottomSurfaces->checkState(), c.shared ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(form.InfillDebug->checkState(), Qt::Checked);
        EXPECT_EQ(form.UseAdvancedInfill->checkState(), c.templateCount ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(form.UseAdvancedTopInfill->checkState(), c.templateCount ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(as.infillModels.size(), c.templateCount);
        EXPECT_TRUE(sameStoredInfill(s, sparse));
    }
}

// Saves a range, loads it into a fresh form and models, and saves that result again. The second
// skin, the bases compared below and the digest must equal the first, with top and bottom merged
// as well as separate.
TEST(DetailedInfillLoad, ARangeLoadedAndSavedAgainKeepsItsSkinAndBases)
{
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "separate");
        TestDatabase t("detailed-again");
        ASSERT_TRUE(t.ok);
        DAOLog::Capture quiet;
        // saved as the range's profile save does: bases from the models, the skin from the form
        const auto save = [&](Ui_slice& form, const DAOInfillModel& sparse, const DAOInfillModel& top,
                              const DAOInfillModel& bottom, QCryptographicHash& hash) {
            qlonglong sparseKey = -1, topKey = -1, bottomKey = -1, skinKey = -1;
            EXPECT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, sparse, sparseKey, &hash), 0);
            EXPECT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, top, topKey, &hash), 0);
            if (merged) {
                EXPECT_EQ(DAOInfill::SaveProfile_InfillDetailedSliceTopBottom(t.db(), 1, sparseKey, topKey, &form,
                                                                              skinKey, &hash), 0);
            } else {
                EXPECT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, bottom, bottomKey, &hash), 0);
                EXPECT_EQ(DAOInfill::SaveProfile_InfillDetailedSliceTopAndBottom(t.db(), 1, sparseKey, topKey,
                                                                                 bottomKey, &form, skinKey, &hash),
                          0);
            }
            return skinKey;
        };
        QWidget page;
        Ui_slice form;
        form.setupUi(&page);
        form.BottomLayers->setText("4");
        form.TopLayers->setText("7");
        form.InfillInfillOverlap->setText("15");
        form.MergeTopAndBottomSurfaces->setCheckState(merged ? Qt::Checked : Qt::Unchecked);
        form.VaseMode->setCheckState(Qt::Checked);
        DAOInfillModel sparse = infillOfKind(3), top = infillOfKind(1), bottom = infillOfKind(5);
        sparse.base.overlap = 0; // the skin's overlap is not the base's
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        const qlonglong first = save(form, sparse, top, bottom, onSave);

        QWidget loadedPage;
        Ui_slice loaded;
        loaded.setupUi(&loadedPage);
        DAOInfillModel s, tp, b;
        AdvancedInfillModel as, at, ab;
        ASSERT_EQ(DAOInfill::LoadProfile_Infill(t.db(), first, &loaded, s, tp, b, as, at, ab, nullptr), 0);
        // The sparse base holds 0 and the skin 15, so this value shows that the field is filled
        // from the skin.
        EXPECT_EQ(loaded.InfillInfillOverlap->text(), "15");
        QCryptographicHash onSaveAgain(QCryptographicHash::Sha1);
        // When merged, the last model only fills the parameter, because the save does not read it.
        const qlonglong second = save(loaded, s, tp, merged ? tp : b, onSaveAgain);

        // The two skin rows have different keys, so their stored values can be equal only if
        // storedValues leaves the row's key out.
        const auto skin = [&](qlonglong key) {
            return storedValues(t.db(), "skinconf", QString("PK = %1").arg(key));
        };
        EXPECT_EQ(skin(second), skin(first));
        // Two empty lists would also compare equal above. value(0) gives an empty string when no
        // row was found, so a missing row fails here.
        EXPECT_TRUE(skin(first).value(0).contains("|15|")) << skin(first).value(0).toStdString();
        // Finds the base through the skin's link column, so a link to a wrong or absent row shows
        // as well as wrong values in the base.
        const auto base = [&](qlonglong key, const char* column) {
            return storedValues(t.db(), "infillbaseconf",
                                QString("PK = (SELECT %1 FROM skinconf WHERE PK = %2)").arg(column).arg(key));
        };
        // A merged range keeps its one base for both surfaces in FK_topBottom_infillbaseconf; a
        // separate one has its bottom base in FK_bottom_infillbaseconf.
        for (const char* column : {"FK_infill_infillbaseconf", merged ? "FK_topBottom_infillbaseconf"
                                                                       : "FK_bottom_infillbaseconf"}) {
            SCOPED_TRACE(column);
            EXPECT_EQ(base(second, column), base(first, column));
            // Rules out that the comparison passed only because both lookups came back empty.
            EXPECT_EQ(base(first, column).size(), 1);
        }
        EXPECT_EQ(onSaveAgain.result().toHex(), onSave.result().toHex());
    }
}

// With no skin row there is no base key to follow, so the load returns -1 and logs the failing
// read of the first base.
TEST(DetailedInfillLoad, ASkinKeyWithoutARowEndsAtTheFirstRead)
{
    TestDatabase t("detailed-missing");
    ASSERT_TRUE(t.ok);
    QWidget page;
    Ui_slice form;
    form.setupUi(&page);
    DAOInfillModel s, tp, b;
    AdvancedInfillModel as, at, ab;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOInfill::LoadProfile_Infill(t.db(), 42, &form, s, tp, b, as, at, ab, nullptr), -1);
    // The long number is the key -1 written as an unsigned 64-bit value, which is 2 to the power
    // of 64 minus 1.
    EXPECT_TRUE(capture.text().contains("LoadProfile_InfillBaseHelper fk_infillbaseconf = 18446744073709551615"))
        << capture.text().toStdString();
}
