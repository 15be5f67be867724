// The store operations that read and fill slicer form widgets, on the forms' stand-ins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QWidget>

#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "store/DAOPolygon.h"
#include "ui_quickSlice.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

// Sets up one QApplication for the test program and then checks how DAOPolygon and DAOInfill move
// values between form widgets and rows. The environment is registered during static
// initialisation, so the application exists before a test body builds its first widget, which Qt
// requires. The tests save a form or a model, load the row into widgets holding other values, and
// compare texts, check states and digests. They also cover a missing key, an unknown infill kind
// and a dropped table.
class QtApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so these have to stay valid for as long
        // as it lives; locals of SetUp would dangle.
        static int argc = 1;
        static char name[] = "test_store_forms";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object at a time. If another one exists, app stays null and
        // the delete in TearDown does nothing.
        if (!QApplication::instance())
            app = new QApplication(argc, argv);
    }
    void TearDown() override { delete app; }

private:
    QApplication* app = nullptr;
};

// GoogleTest takes ownership of the environment, so it must not be deleted here. The variable
// exists to make the registration run before main.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace

TEST(PolygonForms, TheQuickFormRoundTrips)
{
    TestDatabase t("forms-polygon");
    ASSERT_TRUE(t.ok);
    QWidget page;
    Ui_quickSlice form;
    form.setupUi(&page);
    form.polygonCleanDistance->setText("");
    form.PerformPolygonsUnion->setCheckState(Qt::PartiallyChecked);
    form.KeepOnlyPolygonShells->setCheckState(Qt::Unchecked);
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOPolygon::SaveProfile_InsertPolygonQuickSlice(t.db(), 2, &form, key, &onSave), 0);
    // SQLite turns the real number into the text 10.0, while the form below shows it as 10. The
    // partly checked union box is stored as 1 and so comes back fully checked.
    EXPECT_EQ(scalar(t.db(), "SELECT cleanDistance || '/' || performPolygonsUnion FROM polygonConf").toString(),
              "10.0/1");

    QWidget other;
    Ui_quickSlice shown;
    shown.setupUi(&other);
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOPolygon::LoadProfile_PolygonQuickSlice(t.db(), key, &shown, &onLoad), 0);
    EXPECT_EQ(onLoad.result(), onSave.result());
    EXPECT_EQ(shown.polygonCleanDistance->text(), "10");
    EXPECT_EQ(shown.PerformPolygonsUnion->checkState(), Qt::Checked);
    EXPECT_EQ(shown.KeepOnlyPolygonShells->checkState(), Qt::Unchecked);

    // a missing key leaves the form as it was
    shown.polygonCleanDistance->setText("kept");
    // Here a missing row is an error, and the form must not be written before the row is found.
    EXPECT_EQ(DAOPolygon::LoadProfile_PolygonQuickSlice(t.db(), 99, &shown, &onLoad), -1);
    EXPECT_EQ(shown.polygonCleanDistance->text(), "kept");
    // A null form is allowed: the row is still read and the load succeeds.
    EXPECT_EQ(DAOPolygon::LoadProfile_PolygonQuickSlice(t.db(), key, nullptr, &onLoad), 0);
}

TEST(InfillForms, TheTypeBoxAndOverlapFollowTheStoredKind)
{
    for (qlonglong kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        TestDatabase t("forms-infill");
        ASSERT_TRUE(t.ok);
        qlonglong key = -1;
        DAOLog::Capture quiet;
        ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, infillOfKind(kind), key, nullptr), 0);
        QWidget page;
        Ui_slice form;
        form.setupUi(&page);
        // The start entry must differ from the expected one, or a load that does nothing would
        // pass: kind 3 starts at 4, the others start at 3.
        form.InfillInfillType->setCurrentIndex(kind == 3 ? 4 : 3); // a different entry before the load
        DAOInfillModel m;
        ASSERT_EQ(DAOInfill::LoadProfile_InfillBase(t.db(), key, m, form.InfillInfillType,
                                                    form.InfillInfillOverlap, nullptr), 0);
        // The box is chosen by position, so the order of its entries has to follow the stored kind
        // numbers 0 to 8.
        EXPECT_EQ(form.InfillInfillType->currentIndex(), int(kind));
        EXPECT_EQ(form.InfillInfillOverlap->text(), "15");
    }
}

TEST(InfillForms, AKindWithoutAnEntryLeavesTheBox)
{
    QWidget page;
    Ui_quickSlice form;
    form.setupUi(&page);
    form.InfillType->setCurrentIndex(4);
    DAOLog::Capture capture;
    // An unknown kind still returns 0; the log line is the only sign of it, and the box keeps
    // entry 4.
    EXPECT_EQ(DAOInfill::SetInfillTypeFromDB(9, form.InfillType), 0);
    EXPECT_EQ(form.InfillType->currentIndex(), 4);
    EXPECT_EQ(capture.text(), "SetInfillTypeFromDB : not such kind of infill type \n");
    // Zero is a valid kind and must move the box, not count as "nothing stored".
    EXPECT_EQ(DAOInfill::SetInfillTypeFromDB(0, form.InfillType), 0);
    EXPECT_EQ(form.InfillType->currentIndex(), 0);
}

TEST(SkinForms, TheFourVariantsReadTheirFormsAndHashOnSuccess)
{
    TestDatabase t("forms-skin");
    ASSERT_TRUE(t.ok);
    QWidget quickPage, slicePage;
    Ui_quickSlice quick;
    quick.setupUi(&quickPage);
    // Not a whole number, so the top count is stored as 0 and not as 3 or 4.
    quick.TopLayers->setText("3.5");
    quick.BottomLayers->setText("4");
    quick.InfillOverlap->setText("15");
    quick.VaseMode->setCheckState(Qt::PartiallyChecked);
    Ui_slice slice;
    slice.setupUi(&slicePage);
    slice.TopLayers->setText("6");
    slice.BottomLayers->setText("5");
    slice.InfillInfillOverlap->setText("20");
    slice.InfillDebug->setCheckState(Qt::Checked);

    qlonglong k1 = -1, k2 = -1, k3 = -1, k4 = -1;
    QCryptographicHash h(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOInfill::SaveProfile_InfillQuickSliceTopBottom(t.db(), 1, 2, 3, &quick, k1, &h), 0);
    // The text reads as name, 4 bottom layers, 0 top layers, overlap 15, vase mode 1 and debug 0.
    // It is checked here because the later saves are given the same hash.
    EXPECT_EQ(h.result(), QCryptographicHash::hash("QuickSlice401510", QCryptographicHash::Sha1));
    ASSERT_EQ(DAOInfill::SaveProfile_InfillQuickSliceTopAndBottom(t.db(), 1, 2, 3, 4, &quick, k2, &h), 0);
    ASSERT_EQ(DAOInfill::SaveProfile_InfillDetailedSliceTopBottom(t.db(), 1, 2, 3, &slice, k3, &h), 0);
    ASSERT_EQ(DAOInfill::SaveProfile_InfillDetailedSliceTopAndBottom(t.db(), 1, 2, 3, 4, &slice, k4, &h), 0);
    // Reads as 6 up, 5 down, overlap 20, debug 1, vase mode 0. This column order differs from the
    // order used for the digest above.
    EXPECT_EQ(scalar(t.db(), QString("SELECT Name || upCount || downCount || infillOverlap || debug || vaseMode "
                                     "FROM skinconf WHERE PK = %1").arg(k4)).toString(),
              "DetailedSlice652010");
    // The two TopAndBottom saves take separate infill keys, 3 for the top and 4 for the bottom, so
    // exactly their two rows match.
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM skinconf WHERE FK_top_infillbaseconf = 3 "
                             "AND FK_bottom_infillbaseconf = 4").toInt(), 2);

    // Without the table the insert must fail. The save then returns -1 and leaves the hash as it
    // was built, so a digest never covers a row that wasn't stored.
    ASSERT_TRUE(exec(t.db(), "DROP TABLE skinconf"));
    QCryptographicHash untouched(QCryptographicHash::Sha1);
    DAOLog::Capture quiet;
    EXPECT_EQ(DAOInfill::SaveProfile_InfillQuickSliceTopBottom(t.db(), 1, 2, 3, &quick, k1, &untouched), -1);
    EXPECT_EQ(untouched.result(), QCryptographicHash::hash("", QCryptographicHash::Sha1));
}
