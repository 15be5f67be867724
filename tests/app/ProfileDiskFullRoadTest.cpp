// A profile save that fills the disk, on the seed database's road: the user pastes a long
// start G-code into the loaded profile and saves over it while the file may not grow; one
// box, the save's, names "the disk is full", nothing of the attempt stays and the stored
// profile is the one it was. With room again the same click stores the pasted text.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include <QClipboard>
#include <QDialogButtonBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTextEdit>

#include "tests/app/SlicedWindow.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tests/dialogs/DialogTestTools.h"
#include "ui_MainWindow.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

// Every row of every table of the file, as text: what a failed save must leave as it was.
std::map<QString, QStringList> fileRows(QSqlDatabase& db)
{
    std::map<QString, QStringList> rows;
    QSqlQuery tables(db);
    tables.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (tables.next())
        rows[tables.value(0).toString()];
    for (auto& [table, lines] : rows) {
        QSqlQuery q(db);
        q.exec("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << q.value(i).toString();
            lines << fields.join('|');
        }
    }
    return rows;
}

int pragma(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery q(db);
    return q.exec(statement) && q.next() ? q.value(0).toInt() : -1;
}

class ProfileDiskFullRoadTest : public SeedCubeRoadTest {
protected:
    // The start G-code editor opened by its button (modal in one window, a window of its
    // own in the other), the text pasted over the shown one (Ctrl+A, Ctrl+V), then Ok.
    void pasteStartGCode(QWidget* form, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        bool pasted = false;
        const auto paste = [&](QWidget* editorWindow) {
            auto* editor = editorWindow->findChild<QTextEdit*>("textEditGCode");
            if (editor == nullptr)
                return false;
            QTest::mouseClick(editor->viewport(), Qt::LeftButton);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            pasted = editor->toPlainText() == text;
            QTest::mouseClick(editorWindow->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            return true;
        };
        const auto previous = answerer.otherModal;
        answerer.otherModal = [&](QWidget* modal) { return paste(modal) || (previous && previous(modal)); };
        auto* button = form->findChild<QPushButton*>("pushButtonEditStartGCode");
        ASSERT_NE(button, nullptr);
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(button));
        click(button);
        answerer.otherModal = previous;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!pasted && top->isVisible() && top->parentWidget() == form)
                paste(top);
        ASSERT_TRUE(pasted);
    }
};

TEST_F(ProfileDiskFullRoadTest, ASaveThatFillsTheDiskSaysSoAndKeepsTheProfile)
{
    struct Window {
        const char* name;
        std::function<QWidget*()> open;  // the window's form, its profile loaded
        const char* profiles;            // the table of its profiles
        std::function<QTableView*()> list;  // the window's list of them
    };
    const Window windows[] = {
        {"quick",
         [this] {
             LogCapture quiet;
             window.ui->actionSlicerQuintrel->trigger();
             return static_cast<QWidget*>(viewer->quickSliceDialog->window);
         },
         "quickslicerprofile", [this] { return static_cast<QTableView*>(viewer->quickSliceDialog->quickProfileTable); }},
        {"detailed",
         [this] {
             LogCapture quiet;
             window.ui->actionSlicerSlice->trigger();
             return static_cast<QWidget*>(viewer->sliceDialog->form.window);
         },
         "detailedslicerprofile",
         [this] { return static_cast<QTableView*>(viewer->sliceDialog->detailedProfileTable); }},
    };
    QSqlDatabase& db = window.database;
    // more than a few pages: the overwritten profile's rows free less room than it needs
    const QString pasted = QString("; a long start script\n").repeated(1000);
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        QWidget* form = w.open();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->isVisible());
        answerer.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(pasteStartGCode(form, pasted));
        ASSERT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
        const std::map<QString, QStringList> before = fileRows(db);
        ASSERT_EQ(before.at(w.profiles).size(), 1);

        // the file may not grow past the pages it has
        ASSERT_GT(pragma(db, "PRAGMA max_page_count = " + QString::number(pragma(db, "PRAGMA page_count"))), 0);
        answerer.answers = {QMessageBox::Yes};  // overwrite the selected profile
        click(form->findChild<QPushButton*>("SaveProfile"));
        // the question, then one box: the save's, not one per level of the failed step
        ASSERT_EQ(answerer.boxes.size(), 2u);
        EXPECT_EQ(answerer.boxes.front().text, "Do you want to overwrite the selected profile ?");
        EXPECT_EQ(answerer.boxes.back().title + "|" + answerer.boxes.back().text,
                  "Save Profile|Cannot save the profile: the disk is full.");
        EXPECT_EQ(answerer.boxes.back().icon, QMessageBox::Critical);
        EXPECT_EQ(fileRows(db), before);
        EXPECT_TRUE(form->isWindowModified());

        // room again: the profile clicked in the list and saved over stores the pasted text
        pragma(db, "PRAGMA max_page_count = 1073741823");
        QTableView* list = w.list();
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(list));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(0, 1)).center());
        answerer.boxes.clear();
        answerer.answers = {QMessageBox::Yes};
        click(form->findChild<QPushButton*>("SaveProfile"));
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "Do you want to overwrite the selected profile ?");
        QSqlQuery stored(db);
        ASSERT_TRUE(stored.exec(QString("SELECT gcodePrefix FROM %1").arg(w.profiles)));
        ASSERT_TRUE(stored.next());
        EXPECT_EQ(stored.value(0).toString(), pasted);
        EXPECT_FALSE(stored.next());
        EXPECT_FALSE(form->isWindowModified());
        form->hide();
    }
}

}  // namespace

