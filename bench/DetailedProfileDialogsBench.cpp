// Detailed profiles through the detailed slicer dialog: saving and loading 50 and 200 layer
// ranges, every section of every range, one checksum. Should grow linearly with the ranges.
// Runs offscreen or under a display (QT_QPA_PLATFORM=offscreen or xcb).
#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QWidget>

#include <iostream>
#include <memory>
#include <sstream>

#include "bench/GuiBenchMain.h"
#include "dialogs/SliceDialog.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOSchema.h"
#include "support/GuiTestEnv.h"
#include "ui_slice.h"

namespace {

// Standard output held back while it lives: the save and load print a line per section.
class Quiet {
public:
    // The buffer is declared before the saved pointer, so it already exists when its stream buffer
    // is installed here. The destructor body puts the old buffer back before the members are
    // destroyed, so std::cout never points at a dead one.
    Quiet() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~Quiet() { std::cout.rdbuf(previous_); }

private:
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

struct Fixture {
    explicit Fixture(int ranges) {
        const QString path =
            QDir::temp().filePath(QString("detailed-profile-dialogs-%1.db").arg(ranges));
        // A file left by an earlier run would already hold the rows with key 1 inserted below.
        QFile::remove(path);
        QString error;
        DAOSchema::writeDatabaseFile(QStringLiteral(SLICER_SCHEMA_FILE), path, error);
        name = QString("detailed_dialogs_%1").arg(ranges);
        db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery(db).exec("INSERT INTO printercore(PK, Brand, Name) VALUES (1, 'Acme', 'P1')");
        QSqlQuery(db).exec(
            "INSERT INTO printerconf(PK, Name, Description, FK_printercore) VALUES (1, 'B', '', "
            "1)");
        dialog = std::make_unique<SliceDialog>();
        dialog->database = &db;
        dialog->createWindow(&owner);
        dialog->createDialogs();
        SliceMeshEntry& set = dialog->globalEntry;
        dialog->resizeLayerRanges(&set, ranges);
        dialog->allocateLayerRanges(&set, 0, ranges);
        Ui_slice& u = dialog->form.ui;
        u.layerWidget->setRowCount(ranges);
        for (int r = 0; r < ranges; ++r) {
            // Range r spans r * 0.1 to (r + 1) * 0.1, so neighbours share a boundary: r = 3 gives
            // "0.3" to "0.4". Six significant digits hide the binary rounding of 3 * 0.1.
            const QString cells[5] = {"0.1", QString::number(r * 0.1, 'g', 6),
                                      QString::number((r + 1) * 0.1, 'g', 6), "1",
                                      QString("r%1").arg(r)};
            for (int c = 0; c < 5; ++c)
                u.layerWidget->setItem(r, c, new QTableWidgetItem(cells[c]));
            // The store is handed the whole form, so the range's own height, start and end go into
            // the edits before each call.
            u.layerHeight->setText(cells[0]);
            u.layerStart->setText(cells[1]);
            u.layerEnd->setText(cells[2]);
            set.storeLayerRangeFromUI(dialog->form.window, dialog->form, r);
        }
    }
    // The dialog holds a pointer to db and therefore goes first. Assigning an empty QSqlDatabase
    // then drops this handle, because Qt warns when a connection is removed while a handle to it
    // remains.
    ~Fixture() {
        dialog->setModified(false);
        dialog.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    // One profile written in a transaction; committed when asked, else rolled back.
    qulonglong save(bool keep) {
        Quiet quiet;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        DAODetailedProfileData record;
        record.Name = "Bench";
        // The key is returned as the insert left it. After a rollback it names no stored profile,
        // so only save(true) gives one that can be loaded.
        qulonglong key = 0;
        db.transaction();
        dialog->SaveProfile_Insert(db, record, 1, key, hash);
        if (keep)
            db.commit();
        else
            db.rollback();
        return key;
    }

    QString name;
    QSqlDatabase db;
    QWidget owner;
    std::unique_ptr<SliceDialog> dialog;
};

void BM_SaveDetailedProfileThroughTheDialog(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    // Rolling back keeps the database from growing, so each iteration inserts into the same tables
    // as the first.
    for (auto _ : state) benchmark::DoNotOptimize(f.save(false));
    state.SetComplexityN(state.range(0));
}

void BM_LoadDetailedProfileThroughTheDialog(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    // Committed once before the loop, so the timing covers loads only.
    const qulonglong key = f.save(true);
    for (auto _ : state) {
        Quiet quiet;
        // A new hash per iteration keeps each checksum to a single load.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        benchmark::DoNotOptimize(f.dialog->LoadProfile(f.db, key, hash));
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

// Wall time is reported, so waits on the database file count as well as processor time.
BENCHMARK(BM_SaveDetailedProfileThroughTheDialog)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LoadDetailedProfileThroughTheDialog)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

SLICER_GUI_BENCHMARK_MAIN()
