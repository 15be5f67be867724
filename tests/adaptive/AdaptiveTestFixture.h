#pragma once
// A shown main window whose start-up database holds two printers, three bundles, six quick
// profiles and 300 adaptive profiles of bundle 1; its project tab's adaptive dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVariant>

#include "adaptive/AdaptiveSliceDialog.h"
#include "app/SlicerMain.h"
#include "store/DAOSchema.h"
#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "viewer/OgreViewer.h"

namespace adaptivetest {

// Printer p (1, 2): brand "B<p>", name "N<p>". Bundles 1 and 2 under printer 1, 3 under 2,
// named "C<k>". Quick profiles 1 to 6, two per bundle, "Q<k>". Adaptive profiles 1 to 300
// of bundle 1, "A<k>".
inline bool fillDatabase(const QString& path)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("adaptive-fill"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        const auto run = [&](const QString& sql) { ok = ok && q.exec(sql); };
        run("PRAGMA synchronous = OFF");
        run("BEGIN");
        for (int p = 1; p <= 2; ++p)
            run(QString("INSERT INTO PrinterCore(PK, Brand, Name, Description) VALUES (%1, 'B%1', 'N%1', 'd')").arg(p));
        for (int c = 1; c <= 3; ++c)
            run(QString("INSERT INTO PrinterConf(PK, Name, Description, FK_printercore) VALUES (%1, 'C%1', 'd', %2)")
                    .arg(c)
                    .arg(c <= 2 ? 1 : 2));
        for (int k = 1; k <= 6; ++k)
            run(QString("INSERT INTO quickslicerprofile(PK, name, description, FK_printerconf) VALUES (%1, 'Q%1', 'd', %2)")
                    .arg(k)
                    .arg((k + 1) / 2));
        for (int k = 1; k <= 300; ++k)
            run(QString("INSERT INTO adaptativesliceprofile(PK, FK_printer, FK_printerconf, Name, Description, Date, SHA1) "
                        "VALUES (%1, 1, 1, 'A%1', 'D%1', '01.01.2026 00:00:00.000', 'x')")
                    .arg(k));
        run("COMMIT");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("adaptive-fill"));
    return ok;
}

struct StartupDatabase {
    explicit StartupDatabase(const GuiTestEnv& env)
    {
        QString error;
        const QString path = QString::fromStdString(env.work + "/Core.db");
        written = DAOSchema::writeDatabaseFile(QString::fromStdString(testSchemaFile()), path, error) && fillDatabase(path);
    }
    bool written = false;
};

class AdaptiveWindowTest : public testing::Test {
protected:
    explicit AdaptiveWindowTest(const std::string& name) : env(name) {}

    void SetUp() override
    {
        ASSERT_TRUE(startup.written);
        window.resize(1000, 800);
        window.show();
        window.ProjectNew();
        viewer = window.currentViewer();
        ASSERT_NE(viewer, nullptr);
        dialog = viewer->adaptiveSliceDialog;
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(viewer->database, nullptr);
    }

    void TearDown() override
    {
        if (dialog != nullptr)
            dialog->setModified(false);  // no save question when the viewer goes
    }

    // A new adaptive dialog on the viewer, as the viewer makes its own.
    AdaptiveSliceDialog* makeDialog(bool readOnly = false)
    {
        auto* made = new AdaptiveSliceDialog(viewer);
        made->viewer = viewer;
        made->database = viewer->database;
        made->readOnly = readOnly;
        made->createSliceDialog();
        return made;
    }

    bool exec(const QString& sql)
    {
        QSqlQuery q(*viewer->database);
        return q.exec(sql);
    }

    GuiTestEnv env;
    StartupDatabase startup{env};
    SlicerMain window;
    OgreViewer* viewer = nullptr;
    AdaptiveSliceDialog* dialog = nullptr;
};

// Appends a row of texts; `profile` also fills the text and three keys of quick profile 1.
inline void appendRow(QTableWidget* table, const QString& from, const QString& to, const QString& height,
                      bool profile = true)
{
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(from));
    table->setItem(row, 1, new QTableWidgetItem(to));
    table->setItem(row, 2, new QTableWidgetItem(height));
    if (profile) {
        table->setItem(row, 3, new QTableWidgetItem("B1 N1/C1/Q1"));
        table->setItem(row, 4, new QTableWidgetItem("1"));
        table->setItem(row, 5, new QTableWidgetItem("1"));
        table->setItem(row, 6, new QTableWidgetItem("1"));
    }
}

inline QString cellText(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text() : QStringLiteral("<none>");
}

}  // namespace adaptivetest
