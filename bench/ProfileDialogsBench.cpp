// Quick profiles saved and loaded through the quick slicer dialog (every section of the form,
// one checksum), in database files that hold 1, 100 and 1000 quick profiles: the save and the
// load each stay flat while the stored profiles grow; a reload of a profile of three inset
// rows reuses their extruder dialogs.
// Runs offscreen or under a display (QT_QPA_PLATFORM=offscreen or xcb).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <iostream>
#include <map>
#include <memory>
#include <streambuf>

#include "bench/GuiBenchMain.h"
#include "dialogs/QuickSliceDialog.h"
#include "store/DAOLog.h"
#include "support/GuiTestEnv.h"
#include "tests/dialogs/QuickSliceTestTools.h"
#include "tests/store/StoreFixtures.h"
#include "ui_quickSlice.h"

namespace {

// The per-section digest lines of a load or save go nowhere while the runs are timed.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class QuietOutput {
public:
    QuietOutput() : previous_(std::cout.rdbuf(&null_)) {}
    ~QuietOutput() { std::cout.rdbuf(previous_); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    NullBuffer null_;
    std::streambuf* previous_;
};

// A database file of `profiles` quick profiles saved by one dialog, and the dialog, its form
// as the first opening fills it with the optional sections and three inset widths on.
struct DialogStore {
    storetest::TestDatabase store;
    std::unique_ptr<QuickSliceDialog> dialog;
    qulonglong last = 0;  // the last profile saved
    std::string problem;  // the first box the set-up showed

    explicit DialogStore(int profiles) : store("profile-dialogs-bench", QString("quick-%1.db").arg(profiles))
    {
        storetest::exec(store.db(), "INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'Acme', 'P1')");
        storetest::exec(store.db(), "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) "
                                    "VALUES (1, 'Bundle', '', 1)");
        dialog = std::make_unique<QuickSliceDialog>(nullptr, Qt::WindowFlags());
        dialog->db = store.db();
        dialog->createWindow(nullptr);
        dialog->createDialogs();
        dialog->SetCore(true);
        fillAsFirstOpening(*dialog);
        Ui_quickSlice* ui = dialog->globalEntry.ui;
        ui->Skirt->setChecked(true);
        ui->Brim->setChecked(true);
        ui->Raft->setChecked(true);
        ui->UseAdvancedInsets->setChecked(true);
        ui->InsetsCount->setText("3");
        QTableWidget* widths = ui->InsetsExtrusionWidths;
        widths->setRowCount(3);
        widths->setColumnCount(2);
        for (int r = 0; r < 3; ++r) {
            widths->setItem(r, 0, new QTableWidgetItem("0.45"));
            widths->setItem(r, 1, new QTableWidgetItem("0"));
        }
        QuietOutput quiet;
        DAOLog::Capture log;
        ModalAnswerer answerer;
        // a first profile loaded makes the inset dialogs, so the stored ones keep inset extruders
        auto saveOne = [this](const QString& name) {
            QCryptographicHash hash(QCryptographicHash::Sha1);
            dialog->SaveProfile_Insert(*store.db(), name, QString(), 1, last, hash);
        };
        store.db()->transaction();
        saveOne("P0");
        QCryptographicHash hash(QCryptographicHash::Sha1);
        dialog->Profile_Load(*store.db(), last, hash, false);
        storetest::exec(store.db(), "DELETE FROM quickslicerprofile");
        for (int i = 0; i < profiles; ++i)
            saveOne(QString("P%1").arg(i));
        store.db()->commit();
        if (!answerer.boxes.empty())
            problem = answerer.boxes[0].text.toStdString();
    }
    ~DialogStore() { dialog->setModified(false); }
};

DialogStore& dialogStore(int profiles)
{
    // never destroyed: Qt's connection registry is gone before the static objects go
    static auto* stores = new std::map<int, std::unique_ptr<DialogStore>>;
    auto& slot = (*stores)[profiles];
    if (!slot)
        slot = std::make_unique<DialogStore>(profiles);
    return *slot;
}

// SaveProfile_Insert as the save slot brackets it, rolled back so the file keeps its count.
void BM_QuickProfileSaveThroughDialog(benchmark::State& state)
{
    DialogStore& s = dialogStore(int(state.range(0)));
    if (!s.problem.empty()) {
        state.SkipWithError(s.problem.c_str());
        return;
    }
    QuietOutput quiet;
    DAOLog::Capture log;
    ModalAnswerer answerer;  // a failed step's box ends the run instead of waiting
    for (auto _ : state) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qulonglong key = 0;
        s.store.db()->transaction();
        const int r = s.dialog->SaveProfile_Insert(*s.store.db(), "Bench", QString(), 1, key, hash);
        s.store.db()->rollback();
        if (r != 0) {
            state.SkipWithError("SaveProfile_Insert failed");
            break;
        }
        benchmark::DoNotOptimize(hash.result());
    }
}

// Profile_Load of the last stored profile, its stored checksum matching: no question.
void BM_QuickProfileLoadThroughDialog(benchmark::State& state)
{
    DialogStore& s = dialogStore(int(state.range(0)));
    if (!s.problem.empty()) {
        state.SkipWithError(s.problem.c_str());
        return;
    }
    QuietOutput quiet;
    DAOLog::Capture log;
    ModalAnswerer answerer;  // a box (a changed checksum, a failed step) fails the run
    for (auto _ : state) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (s.dialog->Profile_Load(*s.store.db(), s.last, hash, false) != 0) {
            state.SkipWithError("Profile_Load failed");
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(hash.result());
    }
    if (!answerer.boxes.empty())
        state.SkipWithError("a box showed during the loads");
}

}  // namespace

BENCHMARK(BM_QuickProfileSaveThroughDialog)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickProfileLoadThroughDialog)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

SLICER_GUI_BENCHMARK_MAIN()
