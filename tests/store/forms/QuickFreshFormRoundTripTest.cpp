// Each section store on the quick form as the form sets itself up: a fresh form is saved
// and loaded into a second form whose fields were all changed first; every field the
// store writes shows the fresh form's value again, and the digests agree.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QWidget>

#include "dialogs/SupportInfillDialogs.h"
#include "store/DAOCooling.h"
#include "store/DAOGCode.h"
#include "store/DAOInset.h"
#include "store/DAOLog.h"
#include "store/DAOPolygon.h"
#include "store/DAOPrinterMode.h"
#include "store/DAOQuickSlicer.h"
#include "store/DAOSupport.h"
#include "tests/store/StoreFixtures.h"
#include "ui_quickSlice.h"

using namespace storetest;

namespace {

// One quick form on a page of its own.
struct SectionForm {
    // Declared before ui, which holds only pointers: setupUi hangs the widgets on page, and page
    // deletes them at the end. The tests also search this page by object name, so the fields have
    // to be its descendants.
    QWidget page;
    Ui_quickSlice ui;
    SectionForm() { ui.setupUi(&page); }
};

// Every field of the form takes another value than set-up gave it.
void changeEverything(QWidget& top)
{
    // Names starting with "qt_" belong to line edits that Qt builds inside its own widgets, such
    // as the one in a spin box. Writing to them would go behind the back of the owning widget.
    for (QLineEdit* edit : top.findChildren<QLineEdit*>())
        if (!edit->objectName().startsWith("qt_"))
            edit->setText("7");
    for (QCheckBox* box : top.findChildren<QCheckBox*>())
        box->setChecked(!box->isChecked());
    // An empty box has count 0 and gets index -1, which Qt takes as no selection. A box already on
    // its last entry does not move, so such a box could not be listed as a checked field.
    for (QComboBox* box : top.findChildren<QComboBox*>())
        box->setCurrentIndex(box->count() - 1);
    // Checking a button clears the others of its exclusive group. With A on at set-up, A is
    // skipped, B is checked, then C, and C stays. With the last button on at set-up, the walk
    // would end there again, so a listed group has to start on an earlier button.
    for (QRadioButton* button : top.findChildren<QRadioButton*>())
        if (!button->isChecked())
            button->setChecked(true);  // the last of each group stays checked
}

// What a field shows, as the stores read it: an empty field and "0" are the same number.
QString fieldValue(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        bool number = false;
        const double value = edit->text().toDouble(&number);
        return number || edit->text().isEmpty() ? QString::number(value, 'g', 12) : edit->text();
    }
    // This has to come before the QAbstractButton case, because a check box is one too. The state
    // is returned as a number so that a partly checked box differs from a checked one; radio
    // buttons fall through to "on" or "off".
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return QString::number(int(box->checkState()));
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->isChecked() ? "on" : "off";
    if (auto* box = qobject_cast<QComboBox*>(w))
        return QString::number(box->currentIndex());
    // An unhandled widget gives "?" on both forms and would pass the round trip. The second test,
    // which demands a difference, catches it.
    return "?";
}

using SaveLoad = std::function<int(QSqlDatabase* db, SectionForm& from, SectionForm& into, QCryptographicHash* saved,
                                   QCryptographicHash* loaded)>;

// One row of the table that both tests walk. run saves from the first form, loads into the second
// and returns 0 only if both steps worked; fields holds the object names to compare afterwards.
struct Section {
    const char* name;
    SaveLoad run;
    bool hashed;  // the store digests what it saves and loads
    std::vector<const char*> fields;
};

// Built on the first call and then shared by both tests, so a field added here is checked for its
// round trip and for a real change beforehand.
const std::vector<Section>& sections()
{
    static const std::vector<Section> table{
        {"polygon",
         [](QSqlDatabase* db, SectionForm& from, SectionForm& into, QCryptographicHash* s, QCryptographicHash* l) {
             // The key carries the saved row over to the load. When the save fails, the lambda
             // returns before loading, so the second form keeps its changed values.
             qlonglong key = -1;
             if (DAOPolygon::SaveProfile_InsertPolygonQuickSlice(db, 1, &from.ui, key, s) != 0)
                 return -1;
             return DAOPolygon::LoadProfile_PolygonQuickSlice(db, key, &into.ui, l);
         },
         true,
         {"polygonCleanDistance", "PerformPolygonsUnion", "KeepOnlyPolygonShells"}},
        {"insets",
         [](QSqlDatabase* db, SectionForm& from, SectionForm& into, QCryptographicHash* s, QCryptographicHash* l) {
             qlonglong key = -1;
             if (DAOInset::SaveProfile_InsertInsetQuickSlice(db, 1, &from.ui, key, s) != 0)
                 return -1;
             return DAOInset::LoadProfile_InsetQuickSlice(db, key, &into.ui, l);
         },
         true,
         {"InsetsCleanupMinimumLength", "InsetsCleanupMinimumArea", "offsetMiterLimit", "UseAdvancedInsets"}},
        {"cooling",
         [](QSqlDatabase* db, SectionForm& from, SectionForm& into, QCryptographicHash* s, QCryptographicHash* l) {
             qlonglong key = -1;
             if (DAOCooling::SaveProfile_InsertCooling(db, 1, &from.ui, nullptr, key, s) != 0)
                 return -1;
             return DAOCooling::LoadProfile_Cooling(db, key, &into.ui, nullptr, l);
         },
         true,
         {"CoolingSpeedOverrides", "CoolingMinimumXYMoveSpeed", "CoolingMinimumPrintSpeed",
          "CoolingThresholdSpeedLayerTime", "CoolingFanOverrides", "CoolingMaximumSpeed",
          "CoolingMaximumSpeedPercentage", "CoolingThresholdFanLayerTime", "CoolingFwdSliceSpeedSmoothing",
          "CoolingFwdMaxSpeedRatio", "CoolingBwdSliceSpeedSmoothing", "CoolingBwdMaxSpeedRatio", "CoolUnitmmmin",
          "CoolUnitmms"}},
        {"supports",
         [](QSqlDatabase* db, SectionForm& from, SectionForm& into, QCryptographicHash* s, QCryptographicHash* l) {
             // Each side gets its own set of dialogs on its own page, so what the load puts into
             // the second set cannot already be there from the save. Both sets live until the
             // lambda returns, which keeps the pointers from data() valid during the calls.
             SupportInfillDialogs fromDialogs(&from.page);
             SupportInfillDialogs intoDialogs(&into.page);
             qlonglong key = -1;
             if (DAOSupport::SaveSupportConfQuickSlice(db, 1, &from.ui, fromDialogs.data(), key, s) != 0)
                 return -1;
             return DAOSupport::LoadProfile_SupportQuickSlice(db, key, &into.ui, intoDialogs.data(), l);
         },
         true,
         {"SupportGenerateSupports", "SupportGenerateBedSupports", "SupportGenerateObjectSupports",
          "SupportUserFiltering", "SupportUserGeneration", "SupportDebug", "SupportBedConicBase", "SupportObjConicBase",
          "overhangsAngle", "SupportOffsetInOutDistance", "SupportMinLayerHeightThreshold",
          "SupportMaxLayerHeightThreshold", "SupportAirGapLayers", "SupportBedTopThickness",
          "SupportBedTopOffsetDistance", "SupportBedTopEnlargeSmallSurfaceTo", "SupportBedBottomThickness",
          "SupportBedBottomOffsetDistance", "SupportBedBottomEnlargeSmallSurfaceTo", "SupportBedClearance",
          "SupportBedOffsetDistance", "SupportBedEnlargeSmallSurfaceTo", "SupportBedEnlargeFromLayer",
          "coneOverhangsAngle", "SupportObjTopAirGap", "SupportObjTopThickness", "SupportObjTopOffsetDistance",
          "SupportObjTopEnlargeSmallSurfaceTo", "SupportObjBottomAirGap", "SupportObjBottomThickness",
          "SupportObjBottomOffsetDistance", "SupportObjBottomEnlargeSmallSurfaceTo", "SupportObjClearance",
          "SupportObjOffsetDistance", "SupportObjEnlargeSmallSurfaceTo", "SupportObjConicBottomHeight",
          "SupportObjConeAngle"}},
        {"time evaluation",
         [](QSqlDatabase* db, SectionForm& from, SectionForm& into, QCryptographicHash*, QCryptographicHash*) {
             // These two calls take no hash, so both digests stay untouched and the section is
             // marked as not hashed.
             qlonglong key = -1;
             if (DAOGCode::SaveProfile_TimeEvalQuickSlice(*db, &from.ui, key) != 0)
                 return -1;
             return DAOGCode::LoadProfile_TimeEvalQuickSlice(*db, key, &into.ui);
         },
         false,
         {"TEMinimumPlannerSpeed", "TEMinimumFeedRate", "TEAcceleration", "TEMaxXYJerk", "TEMaxZJerk", "TEMaxEJerk",
          "TEMaxFeedRateX", "TEMaxFeedRateY", "TEMaxFeedRateZ", "TEMaxFeedRateE", "TEMaxAccelerationX",
          "TEMaxAccelerationY", "TEMaxAccelerationZ", "TEMaxAccelerationE"}},
        {"first layer",
         [](QSqlDatabase* db, SectionForm& from, SectionForm& into, QCryptographicHash* s, QCryptographicHash*) {
             // The key 4 is chosen here and used again by the load, unlike the sections that get
             // their key from the save. Only the save is given a hash; the load has no counterpart
             // to compare with, so the section is not marked as hashed.
             if (DAOQuickSlicer::SaveProfile_QuickSlicerFirstLayer(*db, &from.ui, 4, s) != 0)
                 return -1;
             // The load fills this record besides the form; the test looks only at the form.
             DAOQuickFirstLayerData record;
             return DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayerToGUI(*db, 4, &into.ui, record);
         },
         false,
         {"FirstLayerIncrement", "FirstLayerExtruderFlow", "FirstLayerPlaterTemperature",
          "FirstLayerExtruderTemperature", "FirstLayerFanSpeed", "FirstLayerAllPrintSpeed",
          "FirstLayerDetailedPrintSpeeds", "FirstLayerInsetPrintSpeed", "FirstLayerInfillPrintSpeed",
          "FirstLayerTopPrintSpeed", "FirstLayerBottomPrintSpeed", "FSpeedUnitmmmin", "FSpeedUnitmms"}},
        {"print mode",
         [](QSqlDatabase*, SectionForm& from, SectionForm& into, QCryptographicHash*, QCryptographicHash*) {
             // No database takes part: the record read from one form is written straight to the
             // other, and the bool result is turned into the 0 or -1 that the other sections
             // return.
             return DAOPrinterMode::writeForm(DAOPrinterMode::readForm(&from.ui), &into.ui) ? 0 : -1;
         },
         false,
         {"continuousPrintingMode", "sequentialPrintingMode", "sequentialFilesPrintingMode",
          "sequentialPrintingHeightClearance", "sequentialPrintingClearance"}},
    };
    return table;
}

// Database, forms and hashes are new for each section, so a field restored by one store cannot
// hide that another one left it out.
TEST(QuickFreshForm, EverySectionBringsBackWhatTheFreshFormShows)
{
    for (const Section& s : sections()) {
        SCOPED_TRACE(s.name);
        TestDatabase t("quick-fresh-form");
        ASSERT_TRUE(t.ok);
        SectionForm fresh;
        SectionForm changed;
        // Has to run before the load: a field that the load skips then keeps its changed value and
        // fails the comparison below.
        changeEverything(changed.page);
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        DAOLog::Capture quiet;
        // A failing store ends the whole test here, since the fields would mean nothing; the
        // captured log becomes the message. The field comparisons further down go on after a
        // mismatch and report each one.
        ASSERT_EQ(s.run(t.db(), fresh, changed, &onSave, &onLoad), 0) << quiet.text().toStdString();
        if (s.hashed) {
            EXPECT_EQ(onLoad.result().toHex(), onSave.result().toHex());
        }
        for (const char* name : s.fields) {
            QWidget* before = fresh.page.findChild<QWidget*>(name);
            QWidget* after = changed.page.findChild<QWidget*>(name);
            // Stops on a misspelt or removed widget name before fieldValue is given a null
            // pointer.
            ASSERT_NE(before, nullptr) << name;
            ASSERT_NE(after, nullptr) << name;
            EXPECT_EQ(fieldValue(after).toStdString(), fieldValue(before).toStdString()) << name;
        }
    }
}

// The changed form really differs in every field checked above, so a store that writes
// nothing cannot pass.
TEST(QuickFreshForm, TheChangedFormDiffersInEveryCheckedField)
{
    // One pair of forms is enough for the whole table, as nothing is loaded here and neither form
    // changes after this set-up.
    SectionForm fresh;
    SectionForm changed;
    changeEverything(changed.page);
    for (const Section& s : sections()) {
        SCOPED_TRACE(s.name);
        for (const char* name : s.fields) {
            QWidget* before = fresh.page.findChild<QWidget*>(name);
            QWidget* after = changed.page.findChild<QWidget*>(name);
            // in a group of three, the middle button is off in both: the other two show the move
            if (QString(name) == "sequentialFilesPrintingMode")
                continue;
            // Uses the same reading as the round trip, so a change from empty to "0" would not
            // count as a difference, while empty to "7" does.
            EXPECT_NE(fieldValue(after).toStdString(), fieldValue(before).toStdString()) << name;
        }
    }
}

}  // namespace
