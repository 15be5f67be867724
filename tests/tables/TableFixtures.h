/*
 * Gives table view tests a freshly seeded database, ways to drive a view as a user would, and ways
 * to read back what happened. Tests derive from the fixture, open views on its database, pick
 * entries through the real context menu signal, then compare keys, quoted column values, hidden
 * columns or message boxes. One struct edits a single cell through the view's own delegate. The
 * exchange double swaps itself in for the program's exports as long as it lives, so a test creates
 * it before choosing an export entry.
 */
#pragma once
// A database file from the schema with two printers, three bundles of the first and one of
// the second, and the helpers the table view tests share.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QSqlRelationalDelegate>
#include <QStyleOptionViewItem>

#include <QItemSelectionModel>
#include <QSqlTableModel>
#include <QTableView>

#include "dialogs/ProfileExchange.h"
#include "store/StoreFixtures.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/LogCapture.h"

// Texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class TableTest : public testing::Test {
protected:
    // `env` is declared before `data`, so it is built first and destroyed last, and the database
    // file lives wholly inside it.
    explicit TableTest(const std::string& name = "tables") : env(name), data(name + "-db") {}

    // Keys are given explicitly so that tests can name rows: printers 1 and 2, bundles 10 to 12
    // under printer 1, bundle 20 under printer 2. A derived fixture that adds rows calls this
    // first.
    void SetUp() override {
        ASSERT_TRUE(data.ok) << data.error.toStdString();
        const char* rows[] = {
            "INSERT INTO printercore (PK, Brand, Name, Description) VALUES (1, 'Acme', 'first', "
            "'d1'), "
            "(2, 'Acme', 'second', 'd2')",
            "INSERT INTO printerconf (PK, Name, Description, FK_printercore) VALUES (10, 'b1', "
            "'one', 1), "
            "(11, 'b2', 'two', 1), (12, 'b3', 'three', 1), (20, 'c1', 'other', 2)",
        };
        for (const char* row : rows) ASSERT_TRUE(storetest::exec(db(), row)) << row;
    }

    QSqlDatabase* db() { return data.db(); }
    // The row of `table` whose PK is `key`, as a master view hands it on.
    QSqlRecord recordOf(const QString& table, qlonglong key) {
        // An unknown key gives an empty record, not a failure, so a mistyped key shows up later as
        // a view without a usable master.
        QSqlQuery query(*db());
        query.exec(QStringLiteral("SELECT * FROM %1 WHERE PK = %2").arg(table).arg(key));
        return query.next() ? query.record() : QSqlRecord();
    }
    // `count` bundles of a new printer `printer`; returns the last one's key.
    qlonglong addManyBundles(qlonglong printer, int count) {
        // EXPECT and not ASSERT, because the fatal macros only compile in functions that return
        // void.
        EXPECT_TRUE(storetest::exec(
            db(),
            QStringLiteral("INSERT INTO printercore (PK, Name) VALUES (%1, 'many')").arg(printer)));
        // The recursive query counts from 1 to `count`: 3 adds many1, many2 and many3. Its first
        // row does not depend on `count`, which therefore has to be at least 1.
        EXPECT_TRUE(storetest::exec(
            db(),
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO printerconf (Name, Description, FK_printercore) "
                "SELECT 'many' || i, 'x', %2 FROM n")
                .arg(count)
                .arg(printer)));
        // Taking the highest key as the last row's relies on keys rising as rows are added.
        return scalar(QStringLiteral("SELECT MAX(PK) FROM printerconf")).toLongLong();
    }
    QVariant scalar(const QString& statement) { return storetest::scalar(db(), statement); }

    // The entries of the view's context menu, "-" for separators.
    static QStringList menuOf(QTableView* view) {
        QStringList out;
        // The signal is emitted directly, so no mouse event is needed. The menu's entries have to
        // be copied inside the callback, while the menu is there.
        popup::withMenu([&] { emit view->customContextMenuRequested(QPoint(5, 5)); },
                        [&](QMenu* menu) { out = popup::entries(menu); });
        return out;
    }
    // Chooses `entry` in the view's context menu; the boxes it opens go to `answerer`.
    static void choose(QTableView* view, const QString& entry) {
        popup::withMenu([&] { emit view->customContextMenuRequested(QPoint(5, 5)); }, [](QMenu*) {},
                        entry);
    }
    // Chooses `entry` with the given cells selected; returns what was traced.
    static std::string chooseWithCells(QTableView* view, const QString& entry,
                                       const std::vector<std::pair<int, int>>& cells) {
        view->clearSelection();
        for (const auto& cell : cells) selectCell(view, cell.first, cell.second);
        // Capturing starts after the cells are selected, so the returned trace holds what the menu
        // entry caused and not what the selecting did. An empty cell list chooses the entry with
        // nothing selected.
        captureLog();
        choose(view, entry);
        return capturedLog();
    }
    // Adds the cell to the selection, as a click with Ctrl held does.
    static void selectCell(QTableView* view, int row, int column) {
        // Plain `Select` keeps what is already selected, which is how several cells add up, and
        // leaves the current index where it was.
        view->selectionModel()->select(view->model()->index(row, column),
                                       QItemSelectionModel::Select);
    }
    // Fetches to the end first, because `rowCount` covers just the rows loaded so far and Qt reads
    // SQLite results in batches. A null key becomes -99, as `toLongLong` would turn it into an
    // ordinary looking 0.
    static std::vector<qlonglong> keysOf(QSqlTableModel* model) {
        std::vector<qlonglong> keys;
        while (model->canFetchMore()) model->fetchMore();
        for (int row = 0; row < model->rowCount(); ++row)
            keys.push_back(model->record(row).value(0).isNull()
                               ? -99
                               : model->record(row).value(0).toLongLong());
        return keys;
    }
    // Every column of the row as SQLite quotes it: 'text', 200.0 (real), 0 (integer), NULL.
    QStringList quoted(const QString& table, qlonglong key) {
        // The column list comes from the database, so the result follows the table's own column
        // order, with the key at index 0. Tests cut out parts by that position. A missing row
        // gives an empty list.
        QStringList columns;
        const QSqlRecord fields = db()->record(table);
        for (int i = 0; i < fields.count(); ++i)
            columns << QStringLiteral("quote(\"%1\")").arg(fields.fieldName(i));
        QSqlQuery query(*db());
        query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE PK = %3")
                       .arg(columns.join(", "), table)
                       .arg(key));
        QStringList out;
        if (query.next())
            for (int i = 0; i < fields.count(); ++i) out << query.value(i).toString();
        return out;
    }
    // On an empty table MAX is NULL, which comes out as 0.
    qlonglong newest(const QString& table) {
        return scalar(QStringLiteral("SELECT MAX(PK) FROM %1").arg(table)).toLongLong();
    }
    static std::vector<int> hiddenColumns(const QTableView& view) {
        std::vector<int> out;
        for (int c = 0; c < view.model()->columnCount(); ++c)
            if (view.isColumnHidden(c)) out.push_back(c);
        return out;
    }
    // Title and text are joined with a bar, as in "Deletion confirmation|Really delete?", so one
    // comparison checks the number, order and wording of the boxes.
    static std::vector<QString> texts(const std::vector<ModalAnswerer::Box>& boxes) {
        std::vector<QString> out;
        for (const ModalAnswerer::Box& box : boxes) out.push_back(box.title + "|" + box.text);
        return out;
    }

    GuiTestEnv env;
    storetest::TestDatabase data;
};

// The relational delegate's editor for a cell, as a double click opens it.
struct CellEditor {
    CellEditor(QTableView* view, int row, int column)
        : view(view), index(view->model()->index(row, column)) {
        // `editor` stays empty if the view has another kind of delegate or the cell's editor is no
        // combo box, as for a column without a relation. Tests can check it to learn whether a
        // cell offers a choice.
        delegate = dynamic_cast<QSqlRelationalDelegate*>(view->itemDelegate());
        if (delegate == nullptr) return;
        editor.reset(qobject_cast<QComboBox*>(
            delegate->createEditor(view->viewport(), QStyleOptionViewItem(), index)));
        if (editor) delegate->setEditorData(editor.get(), index);
    }
    QStringList items() const {
        QStringList out;
        for (int i = 0; editor && i < editor->count(); ++i) out << editor->itemText(i);
        return out;
    }
    // Needs an editor, and a `text` that is among `items()`: `findText` answers -1 for anything
    // else, which leaves the box without a choice.
    void choose(const QString& text) {
        editor->setCurrentIndex(editor->findText(text));
        delegate->setModelData(editor.get(), view->model(), index);
    }
    QTableView* view;
    QModelIndex index;
    QSqlRelationalDelegate* delegate = nullptr;
    // The box is also a child of the view's viewport, so this object has to go before the view
    // does; otherwise both would delete it.
    std::unique_ptr<QComboBox> editor;
};

// Records the exports and pickers it is asked for, and answers `result`.
class RecordingExchange : public ProfileExchange {
public:
    // The destructor puts back null and not an earlier instance, so doubles must not be nested.
    RecordingExchange() { ProfileExchange::setInstance(this); }
    ~RecordingExchange() override { ProfileExchange::setInstance(nullptr); }

    int ExportDBQuickSlicerProfile(OgreViewer* v) override {
        return record("ExportDBQuickSlicerProfile", v);
    }
    int ExportDBSlicerProfile(OgreViewer* v) override { return record("ExportDBSlicerProfile", v); }
    int ExportDBQuickSlicerProfileFullBundle(OgreViewer* v) override {
        return record("ExportDBQuickSlicerProfileFullBundle", v);
    }
    int ExportDBSlicerProfileFullBundle(OgreViewer* v) override {
        return record("ExportDBSlicerProfileFullBundle", v);
    }
    int ExportDBQuickSlicerProfileFullPrinter(OgreViewer* v) override {
        return record("ExportDBQuickSlicerProfileFullPrinter", v);
    }
    int ExportDBSlicerProfileFullPrinter(OgreViewer* v) override {
        return record("ExportDBSlicerProfileFullPrinter", v);
    }
    int ImportDBQuickSlicerProfile(OgreViewer* v) override {
        return record("ImportDBQuickSlicerProfile", v);
    }
    int ImportDBSlicerProfile(OgreViewer* v) override { return record("ImportDBSlicerProfile", v); }

    // `calls` and `viewers` grow together in `record`: entry i of one belongs to entry i of the
    // other.
    std::vector<std::string> calls;
    std::vector<OgreViewer*> viewers;
    // Set it before the export is triggered; 0 and -1 are the answers the tests use for success
    // and failure.
    int result = 0;

private:
    int record(const char* name, OgreViewer* viewer) {
        calls.push_back(name);
        viewers.push_back(viewer);
        return result;
    }
};
