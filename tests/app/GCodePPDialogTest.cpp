// The post-processing configuration dialog: its context menu and its cell editor, driven
// through the real menu and the real modal boxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "app/GCodePPDialog.h"
#include "support/GuiTestEnv.h"

namespace {

// Acts once on the next popup menu, or the next modal window, that opens while it lives.
class OnNextWindow {
public:
    // A Menu picker reacts to an active popup. A Modal picker reacts to a modal window, but holds
    // back while a popup is still open.
    enum Kind { Menu, Modal };
    OnNextWindow(Kind kind, std::function<void(QWidget*)> act) : act_(std::move(act))
    {
        // The code under test does not return until its menu or box closes, so the test acts from
        // a timer tick inside that wait. The lambda captures this, so the picker must stay where
        // it was built. It must also exist before the call that opens the window.
        QObject::connect(&timer_, &QTimer::timeout, [this, kind] {
            QWidget* popup = QApplication::activePopupWidget();
            // With a Modal picker alive during chooseFromMenu("Edit"), the context menu is a
            // popup, so w is null and the tick is skipped. Once the menu has closed and the input
            // dialog is up, a later tick gets that dialog.
            QWidget* w = kind == Menu ? popup : (popup == nullptr ? QApplication::activeModalWidget() : nullptr);
            if (w == nullptr || done_)
                return;
            // Marked done and stopped before acting, because act_ may run events itself and
            // another tick would then act a second time.
            done_ = true;
            timer_.stop();
            act_(w);
        });
        timer_.start(10);
    }
    bool done() const { return done_; }

private:
    // Declared before timer_, so it is destroyed after it and no tick can call a function that is
    // already gone.
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool done_ = false;
};

// Sends the press straight to the widget and returns once it is handled, so it does not depend on
// which window holds the keyboard focus. No release follows.
void pressKey(QWidget* w, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

class GCodePPDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog = new GCodePPDialog(&owner);
        // Counts emissions instead of setting a flag, so a test can tell one signal from two. The
        // lambda uses the fixture, which outlives the dialog because TearDown deletes the dialog
        // first.
        QObject::connect(dialog, &GCodePPDialog::modified, [this] { ++modifiedCount; });
    }
    // Runs before the fixture's members are destroyed, so the dialog goes while owner and env
    // still exist.
    void TearDown() override { delete dialog; }

    QTableWidget* table() const { return dialog->ui.tableWidget; }

    // Rows as "Enabled|Name|Description|CmdLine"; "-" is a cell without an item.
    void fill(const std::vector<std::vector<const char*>>& rows)
    {
        // Changing the row count leaves the items in the remaining rows alone. Tests that refill
        // the table set it to 0 rows first, or a nullptr cell would keep the item of the case
        // before. Each row needs at least four entries.
        table()->setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < 4; ++c)
                if (rows[r][size_t(c)] != nullptr)
                    table()->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r][size_t(c)])));
    }
    // A cell's text, "-" when it has no item.
    std::string cellText(int row, int column) const
    {
        const QTableWidgetItem* item = table()->item(row, column);
        return item != nullptr ? item->text().toStdString() : std::string("-");
    }
    // Turns the table into strings that can be compared at once. {"N", "b", nullptr, "cb"} reads
    // back as "N|b|-|cb", while a row of four empty items reads as "|||".
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < table()->rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < table()->columnCount(); ++c)
                row += (c > 0 ? "|" : "") + cellText(r, c);
            out.push_back(row);
        }
        return out;
    }

    // Opens the context menu and picks `entry` (nullptr dismisses it). A menu that closes
    // before the picker saw it (another client of the shared test display held the grab) left
    // the table alone, so it is opened again, at most three times.
    void chooseFromMenu(const char* entry)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Declared inside the loop so that a second attempt does not append to the labels
            // gathered by the first.
            QString seen;
            // An ASSERT in this lambda leaves only the lambda. The test records the failure and
            // goes on after the menu call.
            OnNextWindow pick(OnNextWindow::Menu, [&](QWidget* w) {
                auto* menu = qobject_cast<QMenu*>(w);
                ASSERT_NE(menu, nullptr);
                for (QAction* a : menu->actions())
                    seen += (a->isSeparator() ? QString("--") : a->text()) + ";";
                if (entry == nullptr) {
                    pressKey(menu, Qt::Key_Escape);
                    return;
                }
                // Marks the wanted entry as active, and the Return key below then triggers it. An
                // entry is found by its exact text.
                for (QAction* a : menu->actions())
                    if (a->text() == QLatin1String(entry))
                        menu->setActiveAction(a);
                ASSERT_NE(menu->activeAction(), nullptr);
                EXPECT_EQ(menu->activeAction()->text(), QLatin1String(entry));
                pressKey(menu, Qt::Key_Return);
            });
            // The same point serves every case. The row acted on is the table's current cell, not
            // the cell under this position.
            dialog->gcodePPContextMenu(QPoint(5, 5));
            if (!pick.done())
                continue;
            // Checked on every successful opening, also when the menu is dismissed, so the entries
            // and their order are the same whatever the current cell is.
            EXPECT_EQ(seen, "Move Up;Move Down;--;Insert;Delete;Duplicate;Edit;");
            return;
        }
        // Returns from this helper only. The calling test continues and its own checks run on the
        // untouched table.
        FAIL() << "the context menu never stayed open";
    }

    // Must stay ahead of owner: members are built in order and destroyed in reverse, and a QWidget
    // may exist only while there is an application object.
    GuiTestEnv env{"gcodeppdialog"};
    QWidget owner;
    GCodePPDialog* dialog = nullptr;
    int modifiedCount = 0;
};

TEST_F(GCodePPDialogTest, FormHasItsNamesAndStartsEmpty)
{
    EXPECT_EQ(dialog->objectName(), "gcodePProcessDialog");
    EXPECT_EQ(dialog->windowTitle(), "GCode Post Processing");
    EXPECT_EQ(dialog->size(), QSize(541, 339));
    EXPECT_EQ(table()->rowCount(), 0);
    ASSERT_EQ(table()->columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers << table()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"Enabled", "Name", "Description", "CmdLine"}));
    EXPECT_EQ(table()->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
}

// The strings in after have the format of rows(). A currentRow of -1 means no current cell, and -2
// means that it is not checked.
struct MenuCase {
    const char* name;
    int row, column;        // the current cell before; -1: none
    const char* entry;      // nullptr: the menu is dismissed
    std::vector<std::string> after;
    int currentRow;         // after
    bool modified;
};

TEST_F(GCodePPDialogTest, MenuEntriesMoveRowsCellByCell)
{
    // the middle row has no Description item, which must move as such
    const std::vector<std::string> start = {"Y|a|da|ca", "N|b|-|cb", "Y|c|dc|cc"};
    // Moves carry the current cell along with its row, in the same column. Insert and Duplicate
    // leave it at its row number, which is then the new row. Duplicating row 1 gives "N|b||cb"
    // above "N|b|-|cb": the copy gets an empty item where the original has none. With the current
    // cell on that missing item (column 2), Duplicate does nothing and reports nothing.
    const std::vector<MenuCase> cases = {
        {"up", 1, 1, "Move Up", {"N|b|-|cb", "Y|a|da|ca", "Y|c|dc|cc"}, 0, true},
        {"up on the first row", 0, 1, "Move Up", start, 0, false},
        {"up without a current row", -1, -1, "Move Up", start, -1, false},
        {"down", 1, 3, "Move Down", {"Y|a|da|ca", "Y|c|dc|cc", "N|b|-|cb"}, 2, true},
        {"down on the last row", 2, 0, "Move Down", start, 2, false},
        {"down without a current row", -1, -1, "Move Down", start, -1, false},
        {"insert takes the current row's place", 1, 2, "Insert", {"Y|a|da|ca", "|||", "N|b|-|cb", "Y|c|dc|cc"}, 1, true},
        {"insert without a current row goes on top", -1, -1, "Insert", {"|||", "Y|a|da|ca", "N|b|-|cb", "Y|c|dc|cc"}, -1, true},
        {"delete", 1, 1, "Delete", {"Y|a|da|ca", "Y|c|dc|cc"}, 1, true},
        {"delete the last row", 2, 1, "Delete", {"Y|a|da|ca", "N|b|-|cb"}, -2, true},
        {"delete without a current row", -1, -1, "Delete", start, -1, false},
        {"duplicate puts the copy above", 1, 1, "Duplicate", {"Y|a|da|ca", "N|b||cb", "N|b|-|cb", "Y|c|dc|cc"}, 1, true},
        {"duplicate on a cell without an item", 1, 2, "Duplicate", start, 1, false},
        {"duplicate without a current row", -1, -1, "Duplicate", start, -1, false},
        {"dismissed", 1, 1, nullptr, start, 1, false},
    };
    for (const MenuCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // One dialog serves all cases, so the rows, the current cell and the counter are reset for
        // each of them.
        table()->setRowCount(0);
        fill({{"Y", "a", "da", "ca"}, {"N", "b", nullptr, "cb"}, {"Y", "c", "dc", "cc"}});
        if (tc.row >= 0)
            table()->setCurrentCell(tc.row, tc.column);
        else
            table()->setCurrentIndex(QModelIndex());
        // Cleared after the setup, so only what the menu entry does is counted.
        modifiedCount = 0;
        chooseFromMenu(tc.entry);
        EXPECT_EQ(rows(), tc.after);
        if (tc.currentRow != -2) {  // where Qt puts the current cell after removing it is Qt's
            EXPECT_EQ(table()->currentRow(), tc.currentRow);
        }
        // Makes sense only if there was a current cell before and a known one is expected after.
        if (tc.row >= 0 && tc.currentRow >= 0) {
            EXPECT_EQ(table()->currentColumn(), tc.column);
        }
        EXPECT_EQ(modifiedCount, tc.modified ? 1 : 0);
    }
}

TEST_F(GCodePPDialogTest, InsertIntoAnEmptyTableAndEditFromTheMenu)
{
    chooseFromMenu("Insert");
    EXPECT_EQ(rows(), std::vector<std::string>({"|||"}));
    EXPECT_EQ(modifiedCount, 1);

    // Insert into a table without a current cell leaves none, and Edit works on the current cell,
    // so it is set here to the Name column.
    table()->setCurrentCell(0, 1);
    QString title;
    // Stays alive across the menu call below, which has a Menu picker of its own.
    OnNextWindow answer(OnNextWindow::Modal, [&](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(input, nullptr);
        title = input->windowTitle();
        input->setTextValue("first");
        input->accept();
    });
    chooseFromMenu("Edit");
    processEventsFor(50);
    EXPECT_EQ(title, "Edit Name");
    EXPECT_EQ(rows(), std::vector<std::string>({"|first||"}));
    EXPECT_EQ(modifiedCount, 1);  // the editor reports no change
}

struct QuestionCase {
    const char* name;
    const char* before;  // nullptr: no item
    int answer;          // a button, or 0 to close the box
    const char* after;
};

TEST_F(GCodePPDialogTest, EnabledCellAsksAndWritesYOrN)
{
    // Only Yes gives "Y". Closing the box counts as No and not as a cancel: a cell that held "Y"
    // ends as "N", and a cell without an item gets one with "N".
    const std::vector<QuestionCase> cases = {
        {"yes", "N", QMessageBox::Yes, "Y"},
        {"no", "Y", QMessageBox::No, "N"},
        {"closed", "Y", 0, "N"},
        {"yes on a cell without an item", nullptr, QMessageBox::Yes, "Y"},
        {"closed on a cell without an item", nullptr, 0, "N"},
    };
    for (const QuestionCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        table()->setRowCount(0);
        fill({{tc.before, "a", "d", "c"}});
        QString title, text;
        QWidget* parent = nullptr;
        OnNextWindow answer(OnNextWindow::Modal, [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            parent = box->parentWidget();
            if (tc.answer == 0)
                box->close();
            else
                box->button(QMessageBox::StandardButton(tc.answer))->click();
        });
        dialog->gcodePPCmdLineEditor(0, 0);
        EXPECT_EQ(title, "Enable entry");
        EXPECT_EQ(text, "Do you want to enable the entry ?");
        // The box belongs to the dialog's parent, not to the dialog itself.
        EXPECT_EQ(parent, &owner);
        // Guards the dereference below, as two of the cases start without an item and rely on the
        // editor to create it.
        ASSERT_NE(table()->item(0, 0), nullptr);
        EXPECT_EQ(table()->item(0, 0)->text(), tc.after);
    }
    // The counter is not reset between the cases, so a single signal from any of them fails here.
    EXPECT_EQ(modifiedCount, 0);
}

struct LineCase {
    const char* name;
    int column;
    const char* before;  // nullptr: no item
    const char* typed;   // nullptr: Cancel
    const char* after;   // nullptr: still no item
};

TEST_F(GCodePPDialogTest, NameAndDescriptionAskForALine)
{
    // An accepted empty line and a cancel differ: "old" becomes "" in the first case and stays
    // "old" in the second. Cancelling on a cell without an item must not create one.
    const std::vector<LineCase> cases = {
        {"name", 1, "old", "new name", "new name"},
        {"name emptied", 1, "old", "", ""},
        {"name cancelled", 1, "old", nullptr, "old"},
        {"name on a cell without an item", 1, nullptr, "made", "made"},
        {"cancel on a cell without an item", 1, nullptr, nullptr, nullptr},
        {"description", 2, "old", "new text", "new text"},
        {"description emptied", 2, "old", "", ""},
    };
    for (const LineCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        table()->setRowCount(0);
        // Starts from a full row and replaces just the tested column, so the other cells are the
        // same in each case.
        std::vector<const char*> row = {"Y", "a", "d", "c"};
        row[size_t(tc.column)] = tc.before;
        fill({row});
        QString title, label, shown;
        OnNextWindow answer(OnNextWindow::Modal, [&](QWidget* w) {
            auto* input = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(input, nullptr);
            title = input->windowTitle();
            label = input->labelText();
            shown = input->textValue();
            if (tc.typed == nullptr) {
                input->reject();
                return;
            }
            input->setTextValue(tc.typed);
            input->accept();
        });
        dialog->gcodePPCmdLineEditor(0, tc.column);
        EXPECT_EQ(title, tc.column == 1 ? "Edit Name" : "Edit Description");
        EXPECT_EQ(label, tc.column == 1 ? "Name:" : "Description:");
        // A missing item is offered for editing as an empty line.
        EXPECT_EQ(shown, tc.before != nullptr ? tc.before : "");
        EXPECT_EQ(cellText(0, tc.column), tc.after != nullptr ? tc.after : "-");
    }
    EXPECT_EQ(modifiedCount, 0);
}

TEST_F(GCodePPDialogTest, CommandLineEditorKeepsLineBreaksAndIsDestroyedOnClose)
{
    struct Case {
        const char* name;
        const char* before;  // nullptr: no item
        const char* typed;   // nullptr: Cancel
        const char* after;   // nullptr: still no item
    };
    // The placeholder is plain text to the editor and must come back unexpanded. The line break is
    // stored in the cell as it was typed.
    const std::vector<Case> cases = {
        {"two lines", "tool ${GCODE_FILENAME}", "first ${GCODE_FILENAME}\nsecond", "first ${GCODE_FILENAME}\nsecond"},
        {"cancelled", "tool a", nullptr, "tool a"},
        {"no item", nullptr, "made", "made"},
        {"cancelled without an item", nullptr, nullptr, nullptr},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        table()->setRowCount(0);
        fill({{"Y", "a", "d", tc.before}});
        // Becomes null by itself when the editor is destroyed, which a plain pointer could not
        // show.
        QPointer<QWidget> editor;
        QString name, title, shown;
        QSize size;
        OnNextWindow answer(OnNextWindow::Modal, [&](QWidget* w) {
            editor = w;
            name = w->objectName();
            title = w->windowTitle();
            size = w->size();
            // The editor is reached through its object name, so renaming the text field breaks
            // this lookup.
            auto* text = w->findChild<QPlainTextEdit*>("textEdit");
            auto* dialogWindow = qobject_cast<QDialog*>(w);
            ASSERT_NE(text, nullptr);
            ASSERT_NE(dialogWindow, nullptr);
            shown = text->toPlainText();
            if (tc.typed == nullptr) {
                dialogWindow->reject();
                return;
            }
            text->setPlainText(tc.typed);
            dialogWindow->accept();
        });
        dialog->gcodePPCmdLineEditor(0, 3);
        EXPECT_EQ(name, "cmdLineEditorDialog");
        EXPECT_EQ(title, "Post Process Cmd Line");
        EXPECT_EQ(size, QSize(400, 300));
        EXPECT_EQ(shown, tc.before != nullptr ? tc.before : "");
        // Read right after the call returns, with no events processed in between, so the editor
        // must already be gone by then.
        EXPECT_TRUE(editor.isNull());
        EXPECT_EQ(cellText(0, 3), tc.after != nullptr ? tc.after : "-");
    }
    EXPECT_EQ(modifiedCount, 0);
}

TEST_F(GCodePPDialogTest, DoubleClickOpensTheEditorAndOtherCellsOpenNothing)
{
    fill({{"N", "a", "d", "c"}});
    OnNextWindow answer(OnNextWindow::Modal, [](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    // Emits the table's signal directly, which tests that the dialog is connected to it without a
    // simulated mouse.
    emit table()->cellDoubleClicked(0, 0);
    EXPECT_TRUE(answer.done());
    EXPECT_EQ(table()->item(0, 0)->text(), "Y");

    // Closes a window that opens against expectation, so the test fails at the done() check
    // instead of waiting for an answer.
    OnNextWindow none(OnNextWindow::Modal, [](QWidget* w) { w->close(); });
    // With one row and four columns, these are a column past the end, a negative row, a row past
    // the end and a negative column.
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 4}, {-1, 0}, {1, 0}, {0, -1}})
        dialog->gcodePPCmdLineEditor(row, column);
    // Gives the 10 ms timer time to tick, so done() would notice a window that opened without
    // blocking the calls above.
    processEventsFor(50);
    EXPECT_FALSE(none.done());
    EXPECT_EQ(rows(), std::vector<std::string>({"Y|a|d|c"}));
    EXPECT_EQ(modifiedCount, 0);

    // The counter is still 0 here, so the 1 below comes from this call alone.
    dialog->setModified();
    EXPECT_EQ(modifiedCount, 1);
}

TEST_F(GCodePPDialogTest, Picture)
{
    fill({{"Y", "strip comments", "drops the ; lines", "sed -i /^;/d ${GCODE_FILENAME}"},
          {"N", "copy", "keeps a copy", "cp ${GCODE_FILENAME} /tmp/last.gcode"}});
    dialog->show();
    // Only checks that a picture was taken. Its content is not compared with anything.
    const QImage shot = saveWindowPng(dialog, "GCodePPDialog");
    EXPECT_FALSE(shot.isNull());
}

}  // namespace
