// The inset section between the quick slicer form and the file.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QWidget>

#include "store/DAOInset.h"
#include "store/DAOLog.h"
#include "ui_quickSlice.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

struct QuickForm {
    QWidget page;
    Ui_quickSlice ui;
    QuickForm(const QString& count, bool advanced)
    {
        ui.setupUi(&page);
        ui.InsetsCount->setText(count);
        ui.InsetsCleanupMinimumArea->setText("100");
        ui.InsetsCleanupMinimumLength->setText("200");
        ui.offsetMiterLimit->setText("2");
        ui.ExtruderNozzleSize->setText("0.4");
        ui.UseAdvancedInsets->setCheckState(advanced ? Qt::Checked : Qt::Unchecked);
    }
    void row(const QString& width, const QString& overlap)
    {
        const int r = ui.InsetsExtrusionWidths->rowCount();
        ui.InsetsExtrusionWidths->setRowCount(r + 1);
        ui.InsetsExtrusionWidths->setItem(r, 0, new QTableWidgetItem(width));
        ui.InsetsExtrusionWidths->setItem(r, 1, new QTableWidgetItem(overlap));
    }
};

QString entries(QSqlDatabase* db, qlonglong key)
{
    return scalar(db, QString("SELECT group_concat(\"order\" || ':' || extrusionWidth || ':' || extrusionOverlap, ' ') "
                              "FROM (SELECT * FROM insetextrusionwidthconf WHERE FK_insetconf = %1 ORDER BY PK)")
                          .arg(key)).toString();
}

} // namespace

TEST(InsetForms, QuickSectionsRoundTripWithOneDigest)
{
    struct Case {
        const char* count;
        bool advanced;
        QList<QPair<QString, QString>> rows;
        const char* stored; // the entry rows
        int shownRows;
    };
    const Case cases[] = {
        {"3", false, {}, "0:0.4:0.0 1:0.4:0.0 2:0.4:0.0", 0},
        {"2", true, {{"0.45", "0.1"}, {"0.5", "x"}}, "0:0.45:0.1 1:0.5:0.0", 2}, // a non-number cell stores 0
        {"0", false, {}, "", 0},
        {"abc", true, {}, "", 0},
        {"1", true, {}, "0:0.0:0.0", 1}, // a row the table lacks stores 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TestDatabase t("inset-forms");
        ASSERT_TRUE(t.ok);
        QuickForm saved(c.count, c.advanced);
        for (const auto& r : c.rows)
            saved.row(r.first, r.second);
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        qlonglong key = -1;
        ASSERT_EQ(DAOInset::SaveProfile_InsertInsetQuickSlice(t.db(), 1, &saved.ui, key, &onSave), 0);
        EXPECT_EQ(entries(t.db(), key), c.stored);
        EXPECT_EQ(scalar(t.db(), "SELECT Name || advancedInset FROM insetConf").toString(),
                  QString("QuickSlice%1").arg(c.advanced ? 1 : 0));

        QuickForm loaded("9", !c.advanced);
        loaded.row("7", "7");
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOInset::LoadProfile_InsetQuickSlice(t.db(), key, &loaded.ui, &onLoad), 0);
        EXPECT_EQ(onLoad.result().toHex(), onSave.result().toHex());
        EXPECT_EQ(loaded.ui.InsetsCount->text(), QString::number(QString(c.count).toInt()));
        EXPECT_EQ(loaded.ui.InsetsCleanupMinimumArea->text(), "100");
        EXPECT_EQ(loaded.ui.offsetMiterLimit->text(), "2");
        EXPECT_EQ(loaded.ui.UseAdvancedInsets->checkState(), c.advanced ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(loaded.ui.InsetsExtrusionWidths->rowCount(), c.shownRows);
        EXPECT_EQ(loaded.ui.InsetsExtrusionWidths->columnCount(), 2);
        if (c.shownRows == 2) {
            EXPECT_EQ(loaded.ui.InsetsExtrusionWidths->item(0, 0)->text(), "0.45");
            EXPECT_EQ(loaded.ui.InsetsExtrusionWidths->item(0, 1)->text(), "0.1");
            EXPECT_EQ(loaded.ui.InsetsExtrusionWidths->item(1, 1)->text(), "0");
        }
    }
}

TEST(InsetForms, TheTableShowsTheStoredEntriesNotTheCount)
{
    TestDatabase t("inset-forms-count");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "INSERT INTO insetConf (Name, count, debug, miterLimit, advancedInset) VALUES "
                             "('QuickSlice', 5, 0, 2, 1)"));
    ASSERT_TRUE(exec(t.db(), "INSERT INTO insetextrusionwidthconf (\"order\", extrusionWidth, extrusionOverlap, "
                             "FK_insetconf) VALUES (0, 0.4, 0, 1), (1, 0.35, 0.05, 1)"));
    QuickForm f("1", true); // already in the stored state
    int toggles = 0;
    QObject::connect(f.ui.UseAdvancedInsets, &QCheckBox::stateChanged, [&toggles] { ++toggles; });
    ASSERT_EQ(DAOInset::LoadProfile_InsetQuickSlice(t.db(), 1, &f.ui, nullptr), 0);
    EXPECT_EQ(f.ui.InsetsCount->text(), "5");
    EXPECT_EQ(f.ui.InsetsExtrusionWidths->rowCount(), 2);
    EXPECT_EQ(f.ui.InsetsExtrusionWidths->item(1, 0)->text(), "0.35");
    EXPECT_EQ(toggles, 2); // to the opposite state and back: the box reports a change on every load

    // not advanced: the table empties, yet every entry enters the checksum
    ASSERT_TRUE(exec(t.db(), "UPDATE insetConf SET advancedInset = 0"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOInset::LoadProfile_InsetQuickSlice(t.db(), 1, &f.ui, &h), 0);
    EXPECT_EQ(f.ui.InsetsExtrusionWidths->rowCount(), 0);
    EXPECT_EQ(toggles, 3);
    EXPECT_EQ(h.result(), QCryptographicHash::hash("QuickSlice500020" "00.40" "10.350.05", QCryptographicHash::Sha1));
}

TEST(InsetForms, AMissingKeyChangesNothing)
{
    TestDatabase t("inset-forms-missing");
    ASSERT_TRUE(t.ok);
    QuickForm f("4", true);
    f.row("0.5", "0");
    QCryptographicHash h(QCryptographicHash::Sha1);
    DAOLog::Capture capture;
    EXPECT_EQ(DAOInset::LoadProfile_InsetQuickSlice(t.db(), 3, &f.ui, &h), -1);
    EXPECT_TRUE(capture.text().isEmpty());
    EXPECT_EQ(f.ui.InsetsCount->text(), "4");
    EXPECT_EQ(f.ui.UseAdvancedInsets->checkState(), Qt::Checked);
    EXPECT_EQ(f.ui.InsetsExtrusionWidths->rowCount(), 1);
    EXPECT_EQ(h.result(), QCryptographicHash(QCryptographicHash::Sha1).result());
}
