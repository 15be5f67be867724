// The support tab of the slicer forms with its six infill configurations.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QWidget>

#include "dialogs/InfillDialog.h"
#include "dialogs/SupportInfillDialogs.h"
#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "store/DAOSupport.h"
#include "ui_quickSlice.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

// Every support line edit with a text of its own, every box in a state of its own.
template <typename Form>
QList<QWidget*> supportWidgets(Form& f)
{
    // The order matters: fill derives each value from the position, and shown lists the widgets in
    // the same order. As a template it needs every one of these names in both the quick and the
    // detailed form.
    return {f.SupportGenerateSupports, f.SupportGenerateBedSupports, f.SupportGenerateObjectSupports,
            f.SupportUserFiltering, f.SupportUserGeneration, f.SupportDebug, f.SupportBedConicBase,
            f.SupportObjConicBase, f.overhangsAngle, f.SupportOffsetInOutDistance, f.SupportMinLayerHeightThreshold,
            f.SupportMaxLayerHeightThreshold, f.SupportAirGapLayers, f.SupportBedTopThickness,
            f.SupportBedTopOffsetDistance, f.SupportBedTopEnlargeSmallSurfaceTo, f.SupportBedBottomThickness,
            f.SupportBedBottomOffsetDistance, f.SupportBedBottomEnlargeSmallSurfaceTo, f.SupportBedClearance,
            f.SupportBedOffsetDistance, f.SupportBedEnlargeSmallSurfaceTo, f.SupportBedEnlargeFromLayer,
            f.coneOverhangsAngle, f.SupportObjTopAirGap, f.SupportObjTopThickness, f.SupportObjTopOffsetDistance,
            f.SupportObjTopEnlargeSmallSurfaceTo, f.SupportObjBottomAirGap, f.SupportObjBottomThickness,
            f.SupportObjBottomOffsetDistance, f.SupportObjBottomEnlargeSmallSurfaceTo, f.SupportObjClearance,
            f.SupportObjOffsetDistance, f.SupportObjEnlargeSmallSurfaceTo, f.SupportObjConicBottomHeight,
            f.SupportObjConeAngle};
}

// Gives the widgets values that depend on their position, then overwrites a few edits with texts
// that test the conversion. The overwriting has to come after the loop, which would otherwise
// replace those texts.
template <typename Form>
void fill(Form& f)
{
    int i = 0;
    for (QWidget* w : supportWidgets(f)) {
        // Positions count from 1. The first box becomes partly checked, the second checked, the
        // third unchecked, and so on; overhangsAngle at position 9 gets "11.25".
        ++i;
        if (auto* box = qobject_cast<QCheckBox*>(w))
            box->setCheckState(i % 3 == 0 ? Qt::Unchecked : (i % 3 == 1 ? Qt::PartiallyChecked : Qt::Checked));
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(QString::number(i * 1.25));
    }
    f.SupportOffsetInOutDistance->setText("2");
    f.SupportMinLayerHeightThreshold->setText("0.5"); // not a whole number: 0
    f.SupportMaxLayerHeightThreshold->setText("300");
    f.SupportBedTopThickness->setText("abc");       // not a number: 0
    // An empty edit is accepted by the save and comes back from a load as "0".
    f.SupportObjClearance->setText("");
}

// What the form shows, widget by widget.
template <typename Form>
QStringList shown(Form& f)
{
    QStringList out;
    for (QWidget* w : supportWidgets(f)) {
        // Check states print as 0 for unchecked, 1 for partly checked and 2 for checked. Any
        // widget that is not a check box is taken to be a line edit, so supportWidgets may list
        // only these two types.
        if (auto* box = qobject_cast<QCheckBox*>(w))
            out << w->objectName() + "=" + QString::number(box->checkState());
        else
            out << w->objectName() + "=" + qobject_cast<QLineEdit*>(w)->text();
    }
    return out;
}

// The six configurations in parameter order: bed top, bed pillars, object top, object
// bottom, object pillars, bed bottom; kinds chosen so that every position differs.
const qlonglong kKinds[6] = {1, 2, 3, 5, 7, 8};

// Runs parallel to kKinds and typeBoxes, so one index names the table, the kind and the combo box
// of the same element. The bed bottom comes last here, although it is second in the checksum.
const char* const kTables[6] = {"BedTopSupportConf", "BedPillarSupportConf", "ObjTopSupportConf",
                                "ObjBottomSupportConf", "ObjPillarSupportConf", "BedBottomSupportConf"};

template <typename Form>
QList<QComboBox*> typeBoxes(Form& f)
{
    // Keep this in the order of kTables; the tests compare box i with kind i.
    return {f.SupportBedTopInfillType, f.SupportBedInfillType, f.SupportObjTopInfillType,
            f.SupportObjBottomInfillType, f.SupportObjInfillType, f.SupportBedBottomInfillType};
}

QString baseName(QSqlDatabase* db, const char* table)
{
    // The inner join yields no row for an element whose base key is null. The table name goes in
    // as text because SQL cannot bind an identifier.
    return scalar(db, QString("SELECT b.Name FROM infillbaseconf b JOIN %1 e ON e.fk_infillbaseconf = b.PK")
                          .arg(table)).toString();
}

// The six infill configurations of a detailed range, of the kinds above, with pointers to them.
struct RangeInfills {
    DAOInfillModel models[6];
    // Each pointer refers to the model at the same index in this object, so the array is valid
    // only as long as the object lives.
    DAOInfillModel* pointers[6];
    RangeInfills()
    {
        for (int i = 0; i < 6; ++i) {
            models[i] = infillOfKind(kKinds[i]);
            pointers[i] = &models[i];
        }
    }
    // A copied pointer array would still point into the source's models, so copying is ruled out.
    RangeInfills(const RangeInfills&) = delete;
    RangeInfills& operator=(const RangeInfills&) = delete;
};

// A detailed form on its own page, filled, with the six range infills and a key to save under.
struct FilledDetailedSupport {
    // The page owns the form's widgets and deletes them with itself, so it has to live as long as
    // the form is used.
    QWidget page;
    Ui_slice form;
    RangeInfills infills;
    // Members are initialized in the order of declaration, so infills must stay above these two
    // shortcuts into it.
    DAOInfillModel* const* pointers = infills.pointers;
    DAOInfillModel* models = infills.models;
    QCryptographicHash sha1{QCryptographicHash::Sha1};
    // The save writes the new key here. A refused save leaves the -1, which one of the tests
    // checks.
    qlonglong key = -1;
    FilledDetailedSupport()
    {
        // The form's widget pointers are set by setupUi, so fill can only come after it.
        form.setupUi(&page);
        fill(form);
    }
};

} // namespace

TEST(SupportForms, QuickSectionRoundTripsThroughTheDialogs)
{
    TestDatabase t("support-quick");
    ASSERT_TRUE(t.ok);
    QWidget page;
    Ui_quickSlice saved;
    saved.setupUi(&page);
    fill(saved);
    SupportInfillDialogs dialogs(&page);
    for (int i = 0; i < 6; ++i) {
        DAOInfillModel m = infillOfKind(kKinds[i]);
        // A separate overlap per position, 10 to 15, reveals configurations that were swapped. The
        // object top at index 2 gets 12, which the loaded form is checked for at the end.
        m.base.overlap = 10 + i;
        dialogs[i]->setModel(m);
    }
    // Save and load each feed a hash of their own; equal results mean that both add the same
    // values in the same order.
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOSupport::SaveSupportConfQuickSlice(t.db(), 1, &saved, dialogs.data(), key, &onSave), 0);
    // The offset text "2" is kept and the threshold text "0.5" becomes 0. The bed supports box is
    // second in supportWidgets, so fill sets it to checked, which is stored as 1.
    EXPECT_EQ(scalar(t.db(), "SELECT OffsetInOut || '/' || minLayerHeightThreshold || '/' || GenerateBedSupports "
                             "FROM supportconf").toString(), "2/0/1"); // partly checked saves true
    // The text "abc" is stored as 0 and does not make the save fail.
    EXPECT_EQ(scalar(t.db(), "SELECT Thickness FROM BedTopSupportConf").toDouble(), 0.0);
    for (int i = 0; i < 6; ++i) {
        // The stored name is a prefix plus the table name, while the model in the dialog keeps the
        // name it had.
        EXPECT_EQ(baseName(t.db(), kTables[i]), QString("QuickSlice_") + kTables[i]);
        EXPECT_EQ(dialogs[i]->getModel().base.Name, infillOfKind(kKinds[i]).base.Name); // copies were renamed
    }

    // The load goes into a second form and second dialogs, so nothing left from the saving side
    // can satisfy the comparisons.
    QWidget other;
    Ui_quickSlice loaded;
    loaded.setupUi(&other);
    SupportInfillDialogs into(&other);
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOSupport::LoadProfile_SupportQuickSlice(t.db(), key, &loaded, into.data(), &onLoad), 0);
    EXPECT_EQ(onLoad.result().toHex(), onSave.result().toHex());
    // The expectation starts from what the saved form shows and is then changed just where a value
    // does not come back literally. Every other widget must match exactly.
    QStringList expected = shown(saved);
    // The anchored pattern hits only a value that is exactly 1. Edit texts are out of its reach,
    // as fill gives none of them the text "1"; "11.25", for example, does not match.
    expected.replaceInStrings(QRegularExpression("=1$"), "=2"); // partly checked comes back checked
    expected.replaceInStrings("SupportMinLayerHeightThreshold=0.5", "SupportMinLayerHeightThreshold=0");
    expected.replaceInStrings("SupportBedTopThickness=abc", "SupportBedTopThickness=0");
    // Without the closing anchor the pattern would also match an edit that already shows a value
    // and put a 0 in front of it.
    expected.replaceInStrings(QRegularExpression("^SupportObjClearance=$"), "SupportObjClearance=0");
    EXPECT_EQ(shown(loaded), expected);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kTables[i]);
        // The combo box index is the kind number itself, so the order of its entries has to follow
        // the kinds.
        EXPECT_EQ(typeBoxes(loaded)[i]->currentIndex(), int(kKinds[i]));
        const DAOInfillModel m = into[i]->getModel();
        EXPECT_EQ(m.base.kind, kKinds[i]);
        EXPECT_EQ(m.base.Name, QString("QuickSlice_") + kTables[i]);
        // The visible page must fit the loaded kind, not only the model; pageOfKind gives the page
        // for a kind.
        EXPECT_EQ(into[i]->form()->stackedWidget->currentIndex(), InfillDialog::pageOfKind(kKinds[i]));
    }
    EXPECT_EQ(loaded.SupportObjTopInfillOverlap->text(), "12");
    // Index 0 holds kind 1, whose line distance the dialog shows with up to six significant
    // digits.
    EXPECT_EQ(into[0]->form()->LineDistance->text(), QString::number(infillOfKind(1).lineDistance, 'g', 6));
}

TEST(SupportForms, DetailedSectionRenamesOnlyTheBedTopModel)
{
    TestDatabase t("support-detailed");
    ASSERT_TRUE(t.ok);
    FilledDetailedSupport s;
    ASSERT_EQ(DAOSupport::SaveSupportConfDetailedSlice(t.db(), 1, &s.form, s.pointers, s.key, &s.sha1), 0);
    // The bed top model is renamed in the caller's own object. The loop below therefore starts at
    // 1: the other five models keep their names, though their stored rows carry the prefixed ones.
    EXPECT_EQ(s.models[0].base.Name, "Slice_BedTopSupportConf");
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(s.models[i].base.Name, infillOfKind(kKinds[i]).base.Name);
        EXPECT_EQ(baseName(t.db(), kTables[i]), QString("Slice_") + kTables[i]);
    }

    QWidget other;
    Ui_slice loaded;
    loaded.setupUi(&other);
    // The load fills models that belong to the caller and are reached through an array of pointers
    // in the order of kTables.
    DAOInfillModel back[6];
    DAOInfillModel* backPointers[6];
    for (int i = 0; i < 6; ++i)
        backPointers[i] = &back[i];
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOSupport::LoadProfile_Support(t.db(), s.key, &loaded, backPointers, &onLoad), 0);
    EXPECT_EQ(onLoad.result().toHex(), s.sha1.result().toHex());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(back[i].base.kind, kKinds[i]);
        EXPECT_EQ(typeBoxes(loaded)[i]->currentIndex(), int(kKinds[i]));
    }
    EXPECT_EQ(loaded.SupportMaxLayerHeightThreshold->text(), "300");
}

TEST(SupportForms, TheChecksumTakesTheTenFieldsThenEachElementWithItsBase)
{
    TestDatabase t("support-order");
    ASSERT_TRUE(t.ok);
    QWidget page;
    Ui_slice form;
    form.setupUi(&page);
    // Every edit gets "1", so a 0 among the element fields of the expected text can only come from
    // a box. The boxes keep the state that setupUi gave them, apart from the two set below.
    for (QWidget* w : supportWidgets(form)) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText("1");
    }
    form.SupportGenerateSupports->setCheckState(Qt::Checked);
    // The object conic base is checked and the bed conic base is not, so their groups in the
    // expected text differ: "111" against "011".
    form.SupportObjConicBase->setCheckState(Qt::Checked);
    form.overhangsAngle->setText("45");
    DAOInfillModel models[6];
    DAOInfillModel* pointers[6];
    for (int i = 0; i < 6; ++i) {
        // The arguments reappear in the expected text: kind 1, offset 0, overlap 15, rotation 45
        // and width 0.4. The name "x" does not, because the save replaces it with "Slice_" and the
        // table name.
        models[i].base = infillBase("x", 1, 0, 15, 45, 0.4);
        models[i].lineDistance = 2;
        pointers[i] = &models[i];
    }
    QCryptographicHash h(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOSupport::SaveSupportConfDetailedSlice(t.db(), 1, &form, pointers, key, &h), 0);
    // a kind-1 base adds name, description, offset, overlap, rotation, width, kind, distance
    auto base = [](const char* table) { return QByteArray("Slice_") + table + "x text" + "015450.412"; };
    // The pieces are joined without separators. After the checked box and the angle, "00000"
    // stands for five unchecked boxes and "111" for three edits. The base tail "015450.412" reads
    // 0, 15, 45, 0.4, 1, 2. The bed bottom follows the bed top although its model has index 5, so
    // changing the order of the elements changes every checksum.
    const QByteArray text = QByteArray("1" "45" "00000" "111") +         // supportconf
                            base("BedTopSupportConf") + "1111" +        // bed top
                            base("BedBottomSupportConf") + "111" +      // bed bottom
                            base("BedPillarSupportConf") + "111" +      // bed pillars
                            "011" +                                     // bed conic bottom
                            base("ObjTopSupportConf") + "1111" +        // object top
                            base("ObjBottomSupportConf") + "1111" +     // object bottom
                            base("ObjPillarSupportConf") + "111" +      // object pillars
                            "111";                                      // object conic bottom
    EXPECT_EQ(h.result().toHex(), QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
}

TEST(SupportForms, MissingRowsAndFailingInserts)
{
    TestDatabase t("support-missing");
    ASSERT_TRUE(t.ok);
    FilledDetailedSupport s;
    Ui_slice& form = s.form;
    DAOInfillModel* const* pointers = s.pointers;
    qlonglong& key = s.key;
    // A null hash is allowed; the section is saved all the same.
    ASSERT_EQ(DAOSupport::SaveSupportConfDetailedSlice(t.db(), 1, &form, pointers, key, nullptr), 0);
    DAOLog::Capture capture;
    // no supportconf row
    EXPECT_EQ(DAOSupport::LoadProfile_Support(t.db(), key + 1, &form, pointers, nullptr), -1);
    // an element row missing
    ASSERT_TRUE(exec(t.db(), "DELETE FROM ObjPillarSupportConf"));
    // The supportconf row is still there, but one absent element row is enough to fail the whole
    // load, and the log names the table.
    EXPECT_EQ(DAOSupport::LoadProfile_Support(t.db(), key, &form, pointers, nullptr), -1);
    EXPECT_TRUE(capture.text().contains("ObjPillarSupportConf")) << capture.text().toStdString();

    // an element table dropped: the insert stops there, the rows before it stay
    ASSERT_TRUE(exec(t.db(), "DROP TABLE BedConicBottomSupportConf"));
    qlonglong second = -1;
    EXPECT_EQ(DAOSupport::SaveSupportConfDetailedSlice(t.db(), 1, &form, pointers, second, nullptr), -1);
    // The second save does not take back its earlier rows: supportconf and the bed pillars count
    // 2. The object top comes after the failure and still has just the row of the first save.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM supportconf").toInt(), 2);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM BedPillarSupportConf").toInt(), 2);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM ObjTopSupportConf").toInt(), 1);
}

TEST(SupportForms, ABaseOfUnknownKindIsStoredWithoutKeyAndSkippedOnLoad)
{
    // Each of the six positions takes the unknown kind once, in a database of its own, so that no
    // special treatment of a single element goes unnoticed.
    for (int unknown = 0; unknown < 6; ++unknown) {
        SCOPED_TRACE(kTables[unknown]);
        TestDatabase t("support-unknown-kind");
        ASSERT_TRUE(t.ok);
        FilledDetailedSupport s;
        s.models[unknown].base.kind = 9; // a kind the infill store does not keep
        DAOLog::Capture capture;
        // The save still succeeds; only the element's reference to its base is left null, while
        // the other five are set.
        ASSERT_EQ(DAOSupport::SaveSupportConfDetailedSlice(t.db(), 1, &s.form, s.pointers, s.key, &s.sha1), 0);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(scalar(t.db(), QString("SELECT fk_infillbaseconf IS NULL FROM %1").arg(kTables[i])).toInt(),
                      i == unknown ? 1 : 0)
                << kTables[i];

        QWidget other;
        Ui_slice loaded;
        loaded.setupUi(&other);
        DAOInfillModel back[6];
        DAOInfillModel* backPointers[6];
        for (int i = 0; i < 6; ++i) {
            // The marker tells a skipped model from a loaded one: it must survive at the unknown
            // position and nowhere else.
            back[i].base.Name = "untouched";
            backPointers[i] = &back[i];
        }
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOSupport::LoadProfile_Support(t.db(), s.key, &loaded, backPointers, &onLoad), 0);
        // The checksums agree although one base was not kept, so both directions have to treat
        // such a base alike when hashing.
        EXPECT_EQ(onLoad.result().toHex(), s.sha1.result().toHex());
        for (int i = 0; i < 6; ++i) {
            if (i == unknown)
                EXPECT_EQ(back[i].base.Name, "untouched");
            else
                EXPECT_EQ(back[i].base.kind, kKinds[i]);
        }
        // The skipped base does not cut the load short; the ordinary fields still arrive.
        EXPECT_EQ(loaded.SupportMaxLayerHeightThreshold->text(), "300");
    }
}

TEST(SupportForms, AFieldThatIsNoFiniteNumberRefusesTheSection)
{
    // Qt's text to number conversion accepts these words as doubles, so a successful conversion is
    // not enough to admit a value. Contrast "abc", which is saved as 0.
    for (const char* text : {"nan", "inf", "-inf"}) {
        SCOPED_TRACE(text);
        TestDatabase t("support-non-finite");
        ASSERT_TRUE(t.ok);
        FilledDetailedSupport s;
        Ui_slice& form = s.form;
        // This has to follow the construction of s, whose constructor fills every edit with a
        // valid text.
        form.SupportObjConeAngle->setText(text);
        DAOLog::Capture capture;
        EXPECT_EQ(DAOSupport::SaveSupportConfDetailedSlice(t.db(), 1, &form, s.pointers, s.key, nullptr), -1);
        // The refusal leaves no trace: the key keeps its starting value and supportconf has no
        // row.
        EXPECT_EQ(s.key, -1);
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM supportconf").toInt(), 0);
        // The offending edit has its whole text selected, which is the highlighting that the
        // message speaks of.
        EXPECT_EQ(form.SupportObjConeAngle->selectedText(), text);
        EXPECT_EQ(capture.text(), "SaveSupportConf A number is expected, please correct  highlighted fields.\n");
    }
}
