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

using namespace storetest;

namespace {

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

TEST(DetailedInfillLoad, SavedSectionsLoadBackWithTheSameChecksum)
{
    struct Case {
        bool shared;
        qlonglong sparseKind, topKind, bottomKind;
        int templateCount;
    };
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
        sparse.base.overlap = 25;
        ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, sparse, sparseKey, &onSave), 0);
        ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, infillOfKind(c.topKind), topKey, &onSave), 0);
        if (!c.shared) {
            ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, infillOfKind(c.bottomKind), bottomKey,
                                                              &onSave), 0);
        }
        DAOSkinConfData skin = DAOInfill::skinRecord("DetailedSlice", "5", "6", "25", 1, 0);
        ASSERT_EQ(DAOInfill::SaveProfile_Infill(t.db(), 1, sparseKey, c.shared ? &topKey : nullptr,
                                                c.shared ? nullptr : &topKey, c.shared ? nullptr : &bottomKey, skin,
                                                skinKey), 0);
        DAOInfill::Sha1_Skin(skin, &onSave);
        const AdvancedInfillModel advanced = templates(c.templateCount);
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
        EXPECT_EQ(form.InfillInfillType->currentIndex(), int(c.sparseKind));
        EXPECT_EQ(form.TopInfillType->currentIndex(), int(c.topKind));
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
    EXPECT_TRUE(capture.text().contains("LoadProfile_InfillBaseHelper fk_infillbaseconf = 18446744073709551615"))
        << capture.text().toStdString();
}
