// Skirt, brim and raft sections between their dialogs' forms, the slicer forms and the file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QWidget>

#include <memory>

#include "store/DAOLog.h"
#include "store/forms/DAOBrimForms.h"
#include "store/forms/DAORaftForms.h"
#include "store/forms/DAOSkirtForms.h"
#include "ui_quickSlice.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

// The object name repeats the member's name. The refusal test relies on it, because it finds the
// field to type into with findChild and a string. The parent page owns the new widget, so nothing
// here deletes it.
QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* w = new QLineEdit(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A fresh QCheckBox is unchecked, so the Simplification and Debug boxes are off unless a test sets
// them. Ownership goes to the parent, as for the line edits.
QCheckBox* checkBox(QWidget* parent, const char* name)
{
    auto* w = new QCheckBox(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// The dialogs' forms as the stores see them: the widgets with their initial texts.
struct SkirtForm {
    // The page must stay the first member. The initializers below pass its address to widget
    // constructors, so it has to be built before them, and its destructor deletes the children
    // they create.
    QWidget page;
    QLineEdit* Distance = lineEdit(&page, "Distance");
    QLineEdit* Perimeters = lineEdit(&page, "Perimeters");
    QLineEdit* Slices = lineEdit(&page, "Slices");
    QLineEdit* AdditionalSlices = lineEdit(&page, "AdditionalSlices");
    QCheckBox* Simplification = checkBox(&page, "Simplification");
    QLineEdit* SimplificationDistance = lineEdit(&page, "SimplificationDistance");
    QLineEdit* PolygonMinimumLength = lineEdit(&page, "PolygonMinimumLength");
    QLineEdit* ExtrusionWidth = lineEdit(&page, "ExtrusionWidth");
    QCheckBox* Debug = checkBox(&page, "Debug");
    SkirtForm()
    {
        // These texts are the baseline that tests compare against after a save and a load.
        // SkirtCountsKeepOneDigestWhateverWasTyped expects the minimum length of 10 to come back
        // as "10", not "10.0".
        Distance->setText("5");
        Perimeters->setText("2");
        Slices->setText("1");
        AdditionalSlices->setText("2");
        SimplificationDistance->setText("0.4");
        PolygonMinimumLength->setText("10");
        // The saves take the extrusion width as an argument. With .4 here and 0.45 passed in, the
        // row and the reloaded field both show 0.45, so this text does not decide what is stored.
        ExtrusionWidth->setText(".4");
    }
};

// Same layout and ownership as SkirtForm, without the three simplification and polygon length
// fields. Distance starts at 0.5, the value a failed load must leave in place.
struct BrimForm {
    QWidget page;
    QLineEdit* Distance = lineEdit(&page, "Distance");
    QLineEdit* Perimeters = lineEdit(&page, "Perimeters");
    QLineEdit* Slices = lineEdit(&page, "Slices");
    QLineEdit* AdditionalSlices = lineEdit(&page, "AdditionalSlices");
    QLineEdit* ExtrusionWidth = lineEdit(&page, "ExtrusionWidth");
    QCheckBox* Debug = checkBox(&page, "Debug");
    BrimForm()
    {
        Distance->setText("0.5");
        Perimeters->setText("10");
        Slices->setText("1");
        AdditionalSlices->setText("5");
        ExtrusionWidth->setText(".4");
    }
};

// The raft has no extrusion width field, and its save takes no width argument either. It takes two
// infill models instead, one for the thin and one for the thick slices.
struct RaftForm {
    QWidget page;
    QLineEdit* Distance = lineEdit(&page, "Distance");
    QLineEdit* Perimeters = lineEdit(&page, "Perimeters");
    QLineEdit* ThickSliceLayerHeight = lineEdit(&page, "ThickSliceLayerHeight");
    QLineEdit* ThickSlices = lineEdit(&page, "ThickSlices");
    QLineEdit* ThinSliceLayerHeight = lineEdit(&page, "ThinSliceLayerHeight");
    QLineEdit* ThinSlices = lineEdit(&page, "ThinSlices");
    QLineEdit* Slices = lineEdit(&page, "Slices");
    QLineEdit* AdditionalSlices = lineEdit(&page, "AdditionalSlices");
    QLineEdit* Separation = lineEdit(&page, "Separation");
    QLineEdit* PerimeterMinimumLength = lineEdit(&page, "PerimeterMinimumLength");
    QLineEdit* PerimeterMinimumArea = lineEdit(&page, "PerimeterMinimumArea");
    QCheckBox* Debug = checkBox(&page, "Debug");
    RaftForm()
    {
        Distance->setText("5");
        Perimeters->setText("1");
        ThickSliceLayerHeight->setText("0.2");
        ThickSlices->setText("1");
        ThinSliceLayerHeight->setText("0.1");
        ThinSlices->setText("1");
        Slices->setText("5");
        AdditionalSlices->setText("20");
        Separation->setText("0.14");
        PerimeterMinimumLength->setText("1");
        PerimeterMinimumArea->setText("1");
    }
};

// The Ui object holds plain pointers to widgets that setupUi creates as children of page, so both
// must live together. Keeping them in one struct ties the pointers to the page that owns the
// widgets.
struct Quick {
    QWidget page;
    Ui_quickSlice ui;
    Quick() { ui.setupUi(&page); }
};

// Counterpart of Quick for the other slicer form. The loads have a parameter for each form, and
// the tests pass null for the one that is not in use.
struct Detailed {
    QWidget page;
    Ui_slice ui;
    Detailed() { ui.setupUi(&page); }
};

// Hex text keeps a digest mismatch readable in the failure output, where raw bytes would not be.
QByteArray hex(QCryptographicHash& h) { return h.result().toHex(); }

} // namespace

// The digest has to follow the stored value, not the typed text. If a save hashed "2.5" while the
// load hashed the 3 it read back, the two digests would differ for one and the same profile.
TEST(OptionalSections, SkirtCountsKeepOneDigestWhateverWasTyped)
{
    struct Case {
        const char* perimeters;
        const char* stored;
    };
    // 2.5 is rounded up to 3, and text that is no number counts as 0. One million guards against
    // exponent notation: it must come back as 1000000, not as 1e+06.
    const Case cases[] = {{"3", "3"}, {"2.5", "3"}, {"1000000", "1000000"}, {"x", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perimeters);
        TestDatabase t("skirt-counts");
        ASSERT_TRUE(t.ok);
        Quick q;
        // A partly checked box counts as on. The section is stored, and the load below turns the
        // box fully Checked, so the third state does not survive a round trip.
        q.ui.Skirt->setCheckState(Qt::PartiallyChecked);
        SkirtForm saved;
        saved.Perimeters->setText(c.perimeters);
        saved.Slices->setText(c.perimeters);
        saved.Simplification->setCheckState(Qt::PartiallyChecked);
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        // The save hands out a heap-allocated key through this pointer. It starts as null so that
        // the check after the save proves a key was made, and the unique_ptr then takes over its
        // deletion.
        qlonglong* key = nullptr;
        ASSERT_EQ(DAOSkirt::SaveProfile_InsertSkirt(t.db(), 1, 0.45, q.ui.Skirt, &saved, &key, &onSave), 0);
        ASSERT_NE(key, nullptr);
        std::unique_ptr<qlonglong> owned(key);
        // typeof tells an integer column value from a real or text one, which the joined string
        // alone would hide. For input 2.5 the row reads 3|3|integer|1|QuickSlice|0.45, where the 1
        // comes from the partly checked Simplification box.
        EXPECT_EQ(scalar(t.db(), "SELECT perimeters || '|' || slices || '|' || typeof(perimeters) || '|' || "
                                 "simplification || '|' || Name || '|' || extrusionWidth FROM skirtconf").toString(),
                  QString("%1|%1|integer|1|QuickSlice|0.45").arg(c.stored));

        Detailed d;
        // A new form still holds "2" for Perimeters and ".4" for the width, so the expected texts
        // below can come only from the load.
        SkirtForm loaded;
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOSkirt::LoadProfile_Skirt(t.db(), true, *key, nullptr, &d.ui, &loaded, &onLoad), 0);
        EXPECT_EQ(hex(onLoad), hex(onSave));
        EXPECT_EQ(d.ui.Skirt->checkState(), Qt::Checked);
        EXPECT_EQ(loaded.Perimeters->text(), c.stored);
        EXPECT_EQ(loaded.ExtrusionWidth->text(), "0.45");
        EXPECT_EQ(loaded.Simplification->checkState(), Qt::Checked);
        EXPECT_EQ(loaded.PolygonMinimumLength->text(), "10");
    }
}

TEST(OptionalSections, AnUncheckedBoxStoresNothing)
{
    TestDatabase t("optional-off");
    ASSERT_TRUE(t.ok);
    // No box is ticked here: the test depends on the slicer form starting with its three section
    // boxes unchecked.
    Quick q;
    SkirtForm skirt;
    BrimForm brim;
    RaftForm raft;
    DAOInfillModel thin = infillOfKind(1), thick = infillOfKind(2);
    QCryptographicHash h(QCryptographicHash::Sha1);
    qlonglong *a = nullptr, *b = nullptr, *c = nullptr;
    // An unchecked box is a success with nothing to do, hence 0 and not -1. The three saves share
    // one hash, so a single comparison afterwards shows whether one of them fed it.
    EXPECT_EQ(DAOSkirt::SaveProfile_InsertSkirt(t.db(), 1, 0.4, q.ui.Skirt, &skirt, &a, &h), 0);
    EXPECT_EQ(DAOBrim::SaveProfile_InsertBrim(t.db(), 1, 0.4, q.ui.Brim, &brim, &b, &h), 0);
    EXPECT_EQ(DAORaft::SaveProfile_InsertRaft(t.db(), 1, q.ui.Raft, &raft, thin, thick, &c, &h), 0);
    EXPECT_TRUE(a == nullptr && b == nullptr && c == nullptr);
    // The expected value is the digest of a hash that was given no data.
    EXPECT_EQ(h.result(), QCryptographicHash(QCryptographicHash::Sha1).result());
    // The infill base table is counted too, because a raft save writes its thin and thick bases
    // there before or beside its own row.
    EXPECT_EQ(scalar(t.db(), "SELECT (SELECT count(*) FROM skirtconf) + (SELECT count(*) FROM brimconf) + "
                             "(SELECT count(*) FROM raftconf) + (SELECT count(*) FROM infillbaseconf)").toInt(), 0);
    // A raft save that does store something renames the models it is given, for example to
    // QuickSlice_Thin. With the box off, the model must keep the name it came with.
    EXPECT_EQ(thin.base.Name, infillOfKind(1).base.Name);

    // no section on load: the box is cleared, the dialog keeps its texts
    q.ui.Brim->setCheckState(Qt::Checked);
    // 7 differs from the form's initial 0.5, so a load that reset the field to its default would
    // show up as well as one that overwrote it.
    brim.Distance->setText("7");
    EXPECT_EQ(DAOBrim::LoadProfile_Brim(t.db(), false, 0, &q.ui, nullptr, &brim, &h), 0);
    EXPECT_EQ(q.ui.Brim->checkState(), Qt::Unchecked);
    EXPECT_EQ(brim.Distance->text(), "7");
}

TEST(OptionalSections, BrimRoundTripAndComparison)
{
    TestDatabase one("brim-a");
    // Equals takes a database for each of its two rows, so the comparison needs two of them open
    // at once.
    TestDatabase two("brim-b", "other.db");
    ASSERT_TRUE(one.ok && two.ok);
    Quick q;
    q.ui.Brim->setCheckState(Qt::Checked);
    BrimForm saved;
    saved.Perimeters->setText("2.5");
    saved.Debug->setCheckState(Qt::PartiallyChecked);
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong *k1 = nullptr, *k2 = nullptr, *k3 = nullptr;
    ASSERT_EQ(DAOBrim::SaveProfile_InsertBrim(one.db(), 1, 0.4, q.ui.Brim, &saved, &k1, &onSave), 0);
    std::unique_ptr<qlonglong> o1(k1);
    BrimForm loaded;
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOBrim::LoadProfile_Brim(one.db(), true, *k1, &q.ui, nullptr, &loaded, &onLoad), 0);
    EXPECT_EQ(hex(onLoad), hex(onSave));
    EXPECT_EQ(loaded.Perimeters->text(), "3");
    EXPECT_EQ(loaded.Debug->checkState(), Qt::Checked);

    // The hash is optional: null skips the digest. The third argument is 2 here and was 1 for the
    // first row, yet the two rows must still compare equal below.
    ASSERT_EQ(DAOBrim::SaveProfile_InsertBrim(two.db(), 2, 0.4, q.ui.Brim, &saved, &k2, nullptr), 0);
    // The change is 0.0009 on a distance of 0.5. It must count as a difference, so a tolerance of
    // 0.001 in the comparison would break this test.
    saved.Distance->setText("0.5009");
    ASSERT_EQ(DAOBrim::SaveProfile_InsertBrim(two.db(), 2, 0.4, q.ui.Brim, &saved, &k3, nullptr), 0);
    std::unique_ptr<qlonglong> o2(k2), o3(k3);
    ASSERT_TRUE(exec(two.db(), QString("UPDATE brimconf SET Name = 'other' WHERE PK = %1").arg(*k2)));
    // One slot for each of the six compared columns: distance, extrusion width, three counts and
    // debug. Slot 0 is the distance. The array is not initialized, so a slot has meaning only
    // after Equals has filled it.
    bool differs[6];
    EXPECT_TRUE(DAOBrim::Equals(one.db(), two.db(), true, true, *k1, *k2, differs)); // names ignored
    EXPECT_FALSE(DAOBrim::Equals(one.db(), two.db(), true, true, *k1, *k3, differs));
    EXPECT_TRUE(differs[0]);
    // The two flags say whether each side has a brim. With neither present the keys do not matter
    // and the sides are equal; with just one present they differ, whatever the keys are.
    EXPECT_TRUE(DAOBrim::Equals(one.db(), two.db(), false, false, *k1, *k3, differs));
    EXPECT_FALSE(DAOBrim::Equals(one.db(), two.db(), true, false, *k1, *k1, differs));

    // a key without a row: -1, three lines, the dialog untouched
    BrimForm untouched;
    // The capture has to exist before the failing load, since it collects what is logged during
    // its lifetime.
    DAOLog::Capture capture;
    EXPECT_EQ(DAOBrim::LoadProfile_Brim(one.db(), true, 99, &q.ui, nullptr, &untouched, nullptr), -1);
    EXPECT_EQ(capture.text().count('\n'), 3);
    EXPECT_EQ(untouched.Distance->text(), "0.5");
}

TEST(OptionalSections, SkirtComparison)
{
    TestDatabase one("skirt-a");
    TestDatabase two("skirt-b", "other.db");
    ASSERT_TRUE(one.ok && two.ok);
    Quick q;
    q.ui.Skirt->setCheckState(Qt::Checked);
    SkirtForm f;
    qlonglong *a = nullptr, *b = nullptr;
    ASSERT_EQ(DAOSkirt::SaveProfile_InsertSkirt(one.db(), 1, 0.4, q.ui.Skirt, &f, &a, nullptr), 0);
    // Only the simplification distance moves, from 0.4 to 0.41, so slot 6 of the nine must be the
    // one that is set.
    f.SimplificationDistance->setText("0.41");
    ASSERT_EQ(DAOSkirt::SaveProfile_InsertSkirt(two.db(), 1, 0.4, q.ui.Skirt, &f, &b, nullptr), 0);
    std::unique_ptr<qlonglong> oa(a), ob(b);
    bool differs[9] = {};
    // Both sides without a skirt come first, then one side, then both. The same two keys give
    // equal, different and different, which shows that the flags are looked at before the rows.
    EXPECT_TRUE(DAOSkirt::Equals(one.db(), two.db(), false, false, *a, *b, differs));
    EXPECT_FALSE(DAOSkirt::Equals(one.db(), two.db(), true, false, *a, *b, differs));
    EXPECT_FALSE(DAOSkirt::Equals(one.db(), two.db(), true, true, *a, *b, differs));
    EXPECT_TRUE(differs[6]);
    // A row compared with itself, through one database passed twice, is equal.
    EXPECT_TRUE(DAOSkirt::Equals(one.db(), one.db(), true, true, *a, *a, differs));
}

TEST(OptionalSections, RaftRoundTripsWithItsTwoBases)
{
    struct Case {
        qlonglong thinKind, thickKind;
        bool quick;
        int shownThick; // the entry the loaded thick box shows
    };
    // In the first two rows the box can show the stored kind. With thick kind 8 the model keeps 8
    // while the box stays at entry 0. With thin kind 9 the raft is still saved, but without a link
    // to a thin base.
    const Case cases[] = {
        {1, 2, true, 2},
        {3, 5, false, 5},
        {0, 8, true, 0},  // neither form's raft boxes offer "RoundZigZag": left on "None"
        {9, 4, false, 4}, // 9: a kind no store keeps
        {2, 8, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thinKind);
        TestDatabase t("raft-round");
        ASSERT_TRUE(t.ok);
        Quick q;
        Detailed d;
        // The save needs just the check box, so either slicer form can supply it.
        QCheckBox* box = c.quick ? q.ui.Raft : d.ui.Raft;
        box->setCheckState(Qt::Checked);
        RaftForm saved;
        saved.Slices->setText("2.5"); // no decimal integer: 0
        // The same text gives two results: slices become 0, as the text is not a whole number,
        // while perimeters are rounded to 3. Changing one rule to match the other would break the
        // stored "0|3" below.
        saved.Perimeters->setText("2.5");
        DAOInfillModel thin = infillOfKind(c.thinKind), thick = infillOfKind(c.thickKind);
        // Kind 9 is set on an otherwise ordinary model of kind 1, so the kind is the one thing
        // that can keep this base from being stored.
        if (c.thinKind == 9) {
            thin = infillOfKind(1);
            thin.base.kind = 9;
        }
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        qlonglong* key = nullptr;
        // The capture spans both the save and the load. Other messages may be in it, so the check
        // below searches for one phrase and does not compare the whole text.
        DAOLog::Capture quiet;
        ASSERT_EQ(DAORaft::SaveProfile_InsertRaft(t.db(), 1, box, &saved, thin, thick, &key, &onSave), 0);
        ASSERT_NE(key, nullptr);
        std::unique_ptr<qlonglong> owned(key);
        // The save changes the caller's models: both names are replaced in place. This holds for
        // the thin model of kind 9 too, although no row is linked for it.
        EXPECT_EQ(thin.base.Name, "QuickSlice_Thin");
        EXPECT_EQ(thick.base.Name, "QuickSlice_Thick");
        // In SQL, joining with NULL yields NULL, so ifnull keeps the missing thin link from wiping
        // out the whole string. section then drops that fourth part, which varies by case.
        EXPECT_EQ(scalar(t.db(), "SELECT slices || '|' || perimeters || '|' || Description || '|' || "
                                 "ifnull(FK_thin_infillbaseconf, 'NULL') FROM raftconf").toString().section('|', 0, 2),
                  "0|3|description");
        EXPECT_EQ(scalar(t.db(), "SELECT FK_thin_infillbaseconf IS NULL FROM raftconf").toBool(), c.thinKind == 9);

        Quick lq;
        Detailed ld;
        RaftForm loaded;
        DAOInfillModel thinBack, thickBack;
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        // One of the two forms is null in each case, and the load fills the other. The models are
        // filled as well, because they can hold kinds that the boxes cannot show.
        ASSERT_EQ(DAORaft::LoadProfile_Raft(t.db(), true, *key, c.quick ? &lq.ui : nullptr, c.quick ? nullptr : &ld.ui,
                                            &loaded, thinBack, thickBack, &onLoad), 0);
        // The digests must match even when the thin base was not stored, so save and load have to
        // treat a missing base alike.
        EXPECT_EQ(hex(onLoad), hex(onSave));
        Ui_slice* shownDetailed = c.quick ? nullptr : &ld.ui;
        QComboBox* thickType = shownDetailed ? shownDetailed->RaftThickInfillType : lq.ui.RaftThickInfillType;
        EXPECT_EQ(thickType->currentIndex(), c.shownThick);
        // The message is expected exactly when the thick box cannot show its kind: 0 shown against
        // 8 stored logs it, 2 against 2 does not. The case with thin kind 9 expects none, so a
        // missing thin link must not log it either.
        EXPECT_EQ(quiet.text().contains("SetInfillTypeFromDB : not such kind of infill type"),
                  c.shownThick != int(c.thickKind));
        EXPECT_EQ(thickBack.base.kind, c.thickKind);  // the model keeps what is stored
        EXPECT_EQ(thickBack.base.Name, "QuickSlice_Thick");
        EXPECT_EQ((c.quick ? lq.ui.Raft : ld.ui.Raft)->checkState(), Qt::Checked);
        EXPECT_EQ(loaded.Slices->text(), "0");
        EXPECT_EQ(loaded.Perimeters->text(), "3");
        EXPECT_EQ(loaded.Separation->text(), "0.14");
        EXPECT_EQ(loaded.AdditionalSlices->text(), "20");
    }
}

TEST(OptionalSections, RaftsDifferingOnlyInTheirBasesCompareEqual)
{
    TestDatabase one("raft-a");
    TestDatabase two("raft-b", "other.db");
    ASSERT_TRUE(one.ok && two.ok);
    Quick q;
    q.ui.Raft->setCheckState(Qt::Checked);
    RaftForm f;
    // Kind 6 serves as both bases of the second raft, against kinds 1 and 2 in the first, so thin
    // and thick differ at once.
    DAOInfillModel thin = infillOfKind(1), thick = infillOfKind(2), other = infillOfKind(6);
    qlonglong *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_EQ(DAORaft::SaveProfile_InsertRaft(one.db(), 1, q.ui.Raft, &f, thin, thick, &a, nullptr), 0);
    ASSERT_EQ(DAORaft::SaveProfile_InsertRaft(two.db(), 2, q.ui.Raft, &f, other, other, &b, nullptr), 0);
    f.ThinSliceLayerHeight->setText("0.15");
    ASSERT_EQ(DAORaft::SaveProfile_InsertRaft(two.db(), 2, q.ui.Raft, &f, thin, thick, &c, nullptr), 0);
    std::unique_ptr<qlonglong> oa(a), ob(b), oc(c);
    // Twelve slots, none of them for the bases. Slot 9 is the thin slice height, which goes from
    // 0.1 to 0.15 in the third raft.
    bool differs[12];
    EXPECT_TRUE(DAORaft::Equals(one.db(), two.db(), true, true, *a, *b, differs));
    EXPECT_FALSE(DAORaft::Equals(one.db(), two.db(), true, true, *a, *c, differs));
    EXPECT_TRUE(differs[9]);
    EXPECT_FALSE(DAORaft::Equals(one.db(), two.db(), false, true, *a, *c, differs));
}

TEST(OptionalSections, SchemaColumns)
{
    TestDatabase t("optional-schema");
    ASSERT_TRUE(t.ok);
    auto types = [&](const char* table) {
        QStringList out;
        QSqlQuery q(*t.db());
        q.exec(QString("PRAGMA table_info(%1)").arg(table));
        while (q.next())
            out << q.value(1).toString() + ":" + q.value(2).toString() + (q.value(3).toInt() ? "!" : "");
        return out.join(" ");
    };
    // The strings fix the column order too, so a column inserted in the middle or moved fails the
    // test just as a changed type does.
    EXPECT_EQ(types("skirtconf"), "PK:INTEGER! Name:TEXT Description:TEXT distance:REAL extrusionWidth:REAL "
                                  "perimeters:INTEGER slices:INTEGER additionalSlices:INTEGER simplification:INTEGER "
                                  "simplificationDistance:REAL minimumLength:REAL debug:INTEGER "
                                  "FK_printerconf:INTEGER");
    EXPECT_EQ(types("brimconf"), "PK:INTEGER! Name:TEXT Description:TEXT distance:REAL extrusionWidth:REAL "
                                 "perimeters:INTEGER slices:INTEGER additionalSlices:INTEGER debug:INTEGER "
                                 "FK_printerconf:INTEGER");
    EXPECT_EQ(types("raftconf"), "PK:INTEGER! Name:TEXT Description:TEXT distance:REAL perimeters:INTEGER "
                                 "slices:INTEGER additionalSlices:INTEGER minimumLength:REAL minimumArea:REAL "
                                 "separation:REAL FK_thick_infillbaseconf:INTEGER FK_thin_infillbaseconf:INTEGER "
                                 "debug:INTEGER FK_printerconf:INTEGER thinSlices:INTEGER thickSlices:INTEGER "
                                 "thickSliceHeight:REAL thinSliceHeight:REAL");
}

// These texts read as numbers but have no finite value. They are refused, unlike "x" in a count
// field, which is stored as 0.
TEST(OptionalSections, AValueThatIsNoFiniteNumberIsRefusedAndMarked)
{
    enum class Section { Skirt, Brim, Raft };
    struct Case {
        Section section;
        const char* field; // objectName of the field typed into
        const char* text;
        const char* table;
        const char* operation;
    };
    const Case cases[] = {
        {Section::Skirt, "Distance", "nan", "skirtconf", "SaveProfile_InsertSkirt"},
        {Section::Skirt, "Perimeters", "inf", "skirtconf", "SaveProfile_InsertSkirt"},
        {Section::Brim, "Distance", "-inf", "brimconf", "SaveProfile_InsertBrim"},
        {Section::Raft, "Separation", "NaN", "raftconf", "SaveProfile_InsertRaft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.field + " = " + c.text);
        TestDatabase t("optional-non-finite");
        ASSERT_TRUE(t.ok);
        Quick q;
        // The box must be checked, because an unchecked section returns 0 without storing anything
        // and the bad field would go unnoticed.
        for (QCheckBox* box : {q.ui.Skirt, q.ui.Brim, q.ui.Raft})
            box->setCheckState(Qt::Checked);
        SkirtForm skirt;
        BrimForm brim;
        RaftForm raft;
        QWidget* page = c.section == Section::Skirt ? &skirt.page : c.section == Section::Brim ? &brim.page : &raft.page;
        // The lookup goes by object name, so a misspelled field in the table stops here and is not
        // taken for a refused save.
        QLineEdit* edit = page->findChild<QLineEdit*>(c.field);
        ASSERT_NE(edit, nullptr);
        edit->setText(c.text);
        DAOInfillModel thin = infillOfKind(1), thick = infillOfKind(2);
        qlonglong* key = nullptr;
        DAOLog::Capture capture;
        // Just the save of the section under test runs; the other two forms are left alone.
        const int r = c.section == Section::Skirt ? DAOSkirt::SaveProfile_InsertSkirt(t.db(), 1, 0.4, q.ui.Skirt, &skirt, &key, nullptr)
                      : c.section == Section::Brim ? DAOBrim::SaveProfile_InsertBrim(t.db(), 1, 0.4, q.ui.Brim, &brim, &key, nullptr)
                                                   : DAORaft::SaveProfile_InsertRaft(t.db(), 1, q.ui.Raft, &raft, thin, thick, &key, nullptr);
        EXPECT_EQ(r, -1);
        EXPECT_EQ(key, nullptr);
        // Deleting null does nothing. The line matters only if the expectation above fails and a
        // key was handed out after all.
        delete key;
        EXPECT_EQ(scalar(t.db(), QString("SELECT count(*) FROM %1").arg(c.table)).toInt(), 0);
        // The selected text equals the whole input, so the entire field is highlighted.
        EXPECT_EQ(edit->selectedText(), c.text); // marked as the field checks mark a bad field
        EXPECT_EQ(capture.text(), QString("%1 A number is expected, please correct  highlighted fields.\n")
                                      .arg(c.operation));
    }
}
