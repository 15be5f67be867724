// The settings tabs of the main window: master/detail browsers over the profile tables.
#include "app/SlicerMain.h"

#include <QGroupBox>
#include <QIcon>
#include <QTabWidget>
#include <QVBoxLayout>

#include "geometry/Log.h"
#include "tables/ProfileTables.h"

namespace {

// A detail view fed by `master`'s row signal.
template <class Master, class Signal, class Detail>
Detail* chain(Master* master, Signal signal, Detail* detail)
{
    // The function-pointer form of connect is checked when the template is instantiated, so a
    // Detail whose updateMasterRecord cannot take the signal's arguments fails to compile instead
    // of staying silent at run time. Returning `detail` lets a call nest inside addTab, addWidget
    // or groupOf.
    QObject::connect(master, signal, detail, &Detail::updateMasterRecord);
    return detail;
}

// Both the view's activation and its click pick the master row.
template <class Master, class Slot>
void onRowChosen(Master* master, Slot slot)
{
    // Depending on the platform's style, one gesture can emit both signals, so `slot` may run more
    // than once for the same index and has to tolerate that.
    QObject::connect(master, &QAbstractItemView::activated, master, slot);
    QObject::connect(master, &QAbstractItemView::clicked, master, slot);
}

QGroupBox* groupOf(const QString& title, QWidget* content)
{
    // The box starts without a parent. addWidget moves `content` from the parent it was built with
    // into the box, and the box in turn gets its parent when the caller adds it to a page layout.
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

}  // namespace

void SlicerMain::SettingsPrinters()
{
    auto* inner = new QTabWidget();
    // addTab takes ownership of `inner` and returns its index, so the page is brought to the front
    // first and the sub-tabs are added to it afterwards.
    tabs->setCurrentIndex(tabs->addTab(inner, tr("Printers")));
    auto* printers = new PrinterTable(&database, tabs.get(), inner);
    printers->followPrinterChanges();
    inner->addTab(printers, QIcon(":/icons/3d19.png"), tr("Printers"));
    // A click reaches printerTableChanged only. The detail tables listen to printerRowChanged
    // instead, so they follow a click only through what PrinterTable emits.
    onRowChosen(printers, &PrinterTable::printerTableChanged);
    // One signal feeds all seven detail tables below, whether or not their tab is showing, so a
    // new per-printer table needs only another chain() on `row`.
    const auto row = &PrinterTable::printerRowChanged;
    inner->addTab(chain(printers, row, new ExtruderTable(database, tabs.get(), inner)), QIcon(":/icons/3d37.png"),
                  tr("Extruders"));
    inner->addTab(chain(printers, row, new FanTable(database, tabs.get(), inner)), QIcon(":/icons/computer124.png"),
                  tr("Fans"));
    inner->addTab(chain(printers, row, new PlaterTable(database, tabs.get(), inner)), tr("Platers"));
    inner->addTab(chain(printers, row, new PrinterSpeedAccelTable(database, tabs.get(), inner)), tr("Speed/Acceleration"));
    inner->addTab(chain(printers, row, new ChamberTable(database, tabs.get(), inner)), tr("Chambers"));
    inner->addTab(chain(printers, row, new DisplayTable(database, tabs.get(), inner)), tr("Displays"));
    inner->addTab(chain(printers, row, new SoundTable(database, tabs.get(), inner)), QIcon(":/icons/musical116.png"),
                  tr("Sounds"));
}

void SlicerMain::SettingsSlicing()
{
    auto* inner = new QTabWidget();
    tabs->setCurrentIndex(tabs->addTab(inner, tr("Slicing settings")));
    auto* printers = new PrinterTable(&database, tabs.get(), inner);
    printers->followPrinterChanges();
    inner->addTab(printers, QIcon(":/icons/3d19.png"), tr("Printers"));
    onRowChosen(printers, &PrinterTable::printerTableChanged);

    // `bundles` sits in the middle of the cascade: it is a detail of `printers` and the master of
    // the configuration tables below. Those are chained to `bundle`, not to the printer row, so
    // they change only when PrinterConfTable emits its own row signal.
    auto* bundles = chain(printers, &PrinterTable::printerRowChanged, new PrinterConfTable(database, tabs.get(), inner));
    inner->addTab(bundles, tr("Bundles"));
    onRowChosen(bundles, &PrinterConfTable::printerConfTableChanged);
    const auto bundle = &PrinterConfTable::printerConfRowChanged;

    inner->addTab(chain(bundles, bundle, new PlaterConfTable(database, tabs.get(), inner)), tr("Platers"));
    inner->addTab(chain(bundles, bundle, new FanConfTable(database, tabs.get(), inner)), tr("Fans"));
    inner->addTab(chain(bundles, bundle, new ChamberConfTable(database, tabs.get(), inner)), tr("Chambers"));

    // This page stacks two levels in one tab. The layout reparents both tables from `inner` to
    // insetPage, so they live and die with the page.
    auto* insetPage = new QWidget(inner);
    auto* insetLayout = new QVBoxLayout(insetPage);
    auto* insets = chain(bundles, bundle, new InsetConfTable(database, tabs.get(), inner));
    onRowChosen(insets, &InsetConfTable::insetConfTableChanged);
    insetLayout->addWidget(insets);
    // The width table hangs on the chosen inset, not on the bundle, which makes it the fourth
    // level: printer, bundle, inset, width.
    insetLayout->addWidget(
        chain(insets, &InsetConfTable::insetConfRowChanged, new InsetExtrusionWidthConfTable(database, tabs.get(), inner)));
    inner->addTab(insetPage, tr("Insets"));

    auto* infillPage = new QWidget(inner);
    auto* infillLayout = new QVBoxLayout(infillPage);
    auto* infills = chain(bundles, bundle, new InfillConfTable(database, tabs.get(), inner));
    // infillConfTableChanged is overloaded: the QModelIndex form is the slot that takes the click,
    // and the QSqlRecord form used below is the signal that feeds the details. Without qOverload
    // the member's address is ambiguous and does not compile.
    onRowChosen(infills, qOverload<const QModelIndex&>(&InfillConfTable::infillConfTableChanged));
    infillLayout->addWidget(infills);
    const auto infill = qOverload<const QSqlRecord&>(&InfillConfTable::infillConfTableChanged);
    infillLayout->addWidget(groupOf(tr("Linear"), chain(infills, infill, new LinearInfillConfTable(database, tabs.get(), inner))));
    infillLayout->addWidget(groupOf(tr("Grid"), chain(infills, infill, new GridInfillConfTable(database, tabs.get(), inner))));
    infillLayout->addWidget(
        groupOf(tr("Triangle"), chain(infills, infill, new TriangleInfillConfTable(database, tabs.get(), inner))));
    inner->addTab(infillPage, tr("Infills"));

    inner->addTab(chain(bundles, bundle, new SkinConfTable(database, tabs.get(), inner)), tr("Skins"));
    inner->addTab(chain(bundles, bundle, new PolygonConfTable(database, tabs.get(), inner)), tr("Polygons"));

    auto* travelPage = new QWidget(inner);
    auto* travelLayout = new QVBoxLayout(travelPage);
    auto* computations = chain(bundles, bundle, new TravelComputationTable(database, tabs.get(), inner));
    onRowChosen(computations, &TravelComputationTable::travelComputationTableChanged);
    travelLayout->addWidget(computations);
    const auto computation = &TravelComputationTable::travelComputationRowChanged;
    // The number given to each TravelConfTable goes with its group title, not with its place on
    // the page: Perimeter is 1, Top/Bottom is 3 and Infill is 2. Moving a group must carry its
    // number along.
    travelLayout->addWidget(
        groupOf(tr("Perimeter"), chain(computations, computation, new TravelConfTable(database, 1, tabs.get(), inner))));
    travelLayout->addWidget(
        groupOf(tr("Top/Bottom"), chain(computations, computation, new TravelConfTable(database, 3, tabs.get(), inner))));
    travelLayout->addWidget(
        groupOf(tr("Infill"), chain(computations, computation, new TravelConfTable(database, 2, tabs.get(), inner))));
    inner->addTab(travelPage, tr("Travels"));

    inner->addTab(chain(bundles, bundle, new GCodeConfTable(database, tabs.get(), inner)), tr("GCode"));
}

void SlicerMain::SettingsFilaments()
{
    // With no master to follow, the table is itself the tab page, and it gets its parent from
    // addTab.
    auto* filaments = new FilamentTable(database);
    tabs->setCurrentIndex(tabs->addTab(filaments, tr("Filaments")));
}

void SlicerMain::SettingsMisc() { SLOG_DEBUG(App) << "SettingsMisc"; }
