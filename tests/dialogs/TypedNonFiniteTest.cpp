// "nan", "inf", "-inf" and "1e999", which Qt reads as numbers, typed into the parameter
// dialogs' fields as a user types them: OK refuses each with the dialog's own message, marks
// the field and leaves the dialog's record as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "dialogs/BrimDialog.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "ui_extruderConfiguration.h"
#include "ui_slice.h"

namespace {

const char* const kNumber = "A number is expected, please correct  highlighted fields.";
const char* const kNumberOneBlank = "A number is expected, please correct highlighted fields.";

// What the user types into: a line edit, or a cell of the dialog's table.
struct Target {
    QLineEdit* edit = nullptr;
    QTableWidgetItem* cell = nullptr;
};

// One dialog as the table drives it: shown, its field reached, its OK pressed, its record read.
struct Harness {
    QWidget* window = nullptr;  // the window the user types into
    std::function<Target(const char*)> reach;
    std::function<void(ModalAnswerer&)> ok;
    std::function<QString()> record;  // what an accepted OK changes
    std::function<bool()> refused = [] { return true; };
    bool marksByFocus = true;  // false where the button pressed for OK keeps the focus
    std::shared_ptr<void> owned;
};

QString numbers(std::initializer_list<double> values)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'g', 17);
    return texts.join(' ');
}

template <class D>
Harness lineEdits(const std::shared_ptr<D>& dialog)
{
    Harness h;
    h.window = dialog.get();
    h.reach = [d = dialog.get()](const char* name) { return Target{d->template findChild<QLineEdit*>(name)}; };
    h.owned = dialog;
    return h;
}

template <class D>
Harness adhesion()
{
    auto dialog = std::make_shared<D>();
    Harness h = lineEdits(dialog);
    h.ok = [d = dialog.get()](ModalAnswerer&) { d->ui.buttonBox->button(QDialogButtonBox::Ok)->click(); };
    // no record of their own: the owner reads the form only while the flag is clear
    h.record = [] { return QString(); };
    h.refused = [d = dialog.get()] { return d->error; };
    return h;
}

Harness travel()
{
    auto dialog = std::make_shared<TravelConfigurationDialog>();
    Harness h = lineEdits(dialog);
    h.reach = [d = dialog.get()](const char* name) {
        // the helicoidal fields open with their box
        if (QString(name).startsWith("helicoidal") && !d->form().helicoidalLayerChange->isChecked())
            QTest::mouseClick(d->form().helicoidalLayerChange, Qt::LeftButton);
        return Target{d->findChild<QLineEdit*>(name)};
    };
    h.ok = [d = dialog.get()](ModalAnswerer&) { d->form().buttonBox->button(QDialogButtonBox::Ok)->click(); };
    h.record = [d = dialog.get()] {
        const DAOTConfData m = d->getModel();
        return numbers({m.helicoidalDistance, m.helicoidalOffset, double(m.helicoidalXYSpeed), double(m.bucketSize),
                        double(m.followDirectionWeight), double(m.cutExtrusionBeforeMoveDistance)});
    };
    return h;
}

Harness extruder()
{
    auto dialog = std::make_shared<ExtruderDialog>();
    Harness h = lineEdits(dialog);
    h.ok = [d = dialog.get()](ModalAnswerer&) { d->form()->buttonBox->button(QDialogButtonBox::Ok)->click(); };
    h.record = [d = dialog.get()] {
        const ExtruderModel m = d->getModel();
        return numbers({m.fanSpeed, double(m.hasFan), m.temperature, m.offsetX, m.retraction.toolchangeDistance});
    };
    h.refused = [d = dialog.get()] { return d->getErrorValue() && d->isVisible(); };
    return h;
}

Harness wipeTowers()
{
    auto dialog = std::make_shared<WipeTowersDialog>();
    dialog->ui.tool->setText("T0");
    Harness h = lineEdits(dialog);
    h.ok = [d = dialog.get()](ModalAnswerer&) { QTest::mouseClick(d->ui.create, Qt::LeftButton); };
    h.record = [d = dialog.get()] { return QString::number(d->ui.tableWidget->rowCount()); };
    h.refused = [d = dialog.get()] { return d->getErrorValue(); };
    h.marksByFocus = false;
    return h;
}

// The split dialog of the detailed dialog's one range, holding one interval.
Harness split()
{
    struct Owned {
        QWidget owner;
        SliceDialog slice;
        SplitSliceIntervalDialog dialog;
    };
    auto o = std::make_shared<Owned>();
    o->slice.createWindow(&o->owner);
    o->slice.createDialogs();
    o->dialog.sliceDialog = &o->slice;
    o->dialog.rangeIndex = 0;
    QTableWidget* table = o->dialog.ui.tableWidget;
    {
        const QSignalBlocker block(table);
        table->setRowCount(1);
        const char* const texts[] = {"0.2", "0", "1", "5", "a"};
        for (int c = 0; c < 5; ++c)
            table->setItem(0, c, new QTableWidgetItem(texts[c]));
    }
    Harness h;
    h.window = &o->dialog;
    h.reach = [table](const char* column) {
        return Target{nullptr, table->item(0, QStringList{"Height", "From", "To", "Layers"}.indexOf(column))};
    };
    h.ok = [d = &o->dialog](ModalAnswerer&) { d->ui.buttonBox->button(QDialogButtonBox::Ok)->click(); };
    h.record = [s = &o->slice] {
        QTableWidget* layers = s->form.ui.layerWidget;
        QStringList texts;
        for (int r = 0; r < layers->rowCount(); ++r)
            for (int c = 0; c < layers->columnCount(); ++c)
                texts << (layers->item(r, c) != nullptr ? layers->item(r, c)->text() : QString("-"));
        return texts.join('|') + " ranges " + QString::number(s->globalEntry.rangeForms.size());
    };
    h.refused = [d = &o->dialog] { return d->error; };
    h.owned = o;
    return h;
}

// Brings the page holding `widget` forward by a click on its tab.
void clickTabOf(QTabWidget* tabs, QWidget* widget)
{
    QWidget* page = widget;
    while (page != nullptr && tabs->indexOf(page) < 0)
        page = page->parentWidget();
    ASSERT_NE(page, nullptr);
    QTabBar* bar = tabs->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tabs->indexOf(page)).center());
    ASSERT_EQ(tabs->currentWidget(), page);
}

// Adds a row through the table's "Insert" entry.
void insertRow(QTableWidget* table, const std::function<void()>& openMenu)
{
    popup::withMenu(openMenu, [](QMenu*) {}, "Insert");
    QCoreApplication::processEvents();
    ASSERT_EQ(table->rowCount(), 1);
}

// A refusal of a cell comes once its edit has closed: Enter is the cell's OK.
void awaitBox(ModalAnswerer& answerer)
{
    processEventsUntil([&answerer] { return !answerer.boxes.empty(); }, 10000);
}

// The detailed dialog's inset table with one row, on its shown page.
Harness detailedInsets()
{
    struct Owned {
        QWidget owner;
        SliceDialog slice;
        ~Owned() { slice.setModified(false); }  // no save question
    };
    auto o = std::make_shared<Owned>();
    o->slice.createWindow(&o->owner);
    o->slice.createDialogs();
    Ui_slice& u = o->slice.form.ui;
    QTableWidget* table = u.InsetsExtrusionWidths;
    SliceDialog* slice = &o->slice;
    Harness h;
    h.window = slice->form.window;
    h.reach = [slice, table, &u](const char* column) {
        clickTabOf(u.tabWidget, table);
        insertRow(table, [slice] { slice->insetsExtrusionWidthsContextMenu(QPoint(5, 5)); });
        return Target{nullptr, table->item(0, QString(column) == "Width" ? 0 : 1)};
    };
    h.ok = awaitBox;
    h.record = [slice, table] {
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << table->item(r, 0)->text() << table->item(r, 1)->text()
                  << QString::number(slice->form.insetExtruderDialogs.at(size_t(r))->getModel().lineWidth);
        return texts.join(' ');
    };
    h.owned = o;
    return h;
}

using dialogtesttools::typeIntoCell;

}  // namespace

TEST(TypedNonFinite, EveryParameterFieldRefusesNanAndInfOnOk)
{
    ensureGuiApp();
    GuiTestEnv env("typed-non-finite");
    const std::vector<const char*> all = {"nan", "inf", "-inf", "1e999"};
    struct Case {
        const char* dialog;
        std::function<Harness()> make;
        const char* field;                // a line edit's object name, or a split column
        std::vector<const char*> texts;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        // refused by the number checks of the dialogs already: the rule holds for them
        {"skirt", adhesion<SkirtDialog>, "Distance", all, "Skirt Dialog", kNumber},
        {"skirt", adhesion<SkirtDialog>, "Perimeters", all, "Skirt Dialog", kNumber},
        {"brim", adhesion<BrimDialog>, "ExtrusionWidth", all, "Brim Dialog", kNumber},
        {"raft", adhesion<RaftDialog>, "Separation", all, "Raft Dialog", kNumber},
        {"raft", adhesion<RaftDialog>, "ThinSliceLayerHeight", all, "Raft Dialog", kNumber},
        {"travel", travel, "FollowDirectionWeight", all, "Travel Configuration", kNumberOneBlank},
        {"travel", travel, "CutExtrusionBeforeMoveDistance", all, "Travel Configuration", kNumberOneBlank},
        {"travel", travel, "helicoidalXYDistance", all, "Travel Configuration", kNumberOneBlank},
        {"extruder", extruder, "temperature", all, "Extruder", kNumber},
        {"extruder", extruder, "offsetX", all, "Extruder", kNumber},
        {"extruder", extruder, "RetractionToolChangeDistance", all, "Extruder", kNumber},
        {"wipe towers", wipeTowers, "width", all, "Wipe Towers", kNumberOneBlank},
        {"wipe towers", wipeTowers, "defaultLayerHeight", all, "Wipe Towers", kNumberOneBlank},
        // kept by the model without its override: typed inf is held to 256 and -inf to 0 as
        // the user types, nan stays
        {"extruder", extruder, "FanSpeed", {"nan"}, "Extruder", kNumber},
        // the split's cells, compared only before: nan passed every comparison, inf most; now
        // named as no number, with the range's row (%1: the typed text)
        {"split", split, "Height", all, "Interval",
         "Range 1: layerHeight \"%1\" is not a number, please correct the highlighted cell."},
        {"split", split, "From", all, "Interval",
         "Range 1: From \"%1\" is not a number, please correct the highlighted cell."},
        {"split", split, "To", all, "Interval", "Range 1: To \"%1\" is not a number, please correct the highlighted cell."},
        {"split", split, "Layers", all, "Interval",
         "Range 1: Layers \"%1\" is not a number, please correct the highlighted cell."},
        // the inset tables, read unchecked: a refused cell takes its text back
        {"detailed insets", detailedInsets, "Width", all, "SliceDialog Insets", kNumber},
        {"detailed insets", detailedInsets, "Overlap", all, "SliceDialog Insets", kNumber},
    };
    for (const Case& c : cases)
        for (const char* text : c.texts) {
            SCOPED_TRACE(std::string(c.dialog) + " " + c.field + " " + text);
            Harness h = c.make();
            ASSERT_TRUE(showActive(h.window));
            ModalAnswerer answerer;
            const Target target = h.reach(c.field);
            const QString before = h.record();
            if (target.cell != nullptr) {
                ASSERT_NO_FATAL_FAILURE(typeIntoCell(target.cell, text));
            } else {
                ASSERT_NE(target.edit, nullptr);
                ASSERT_TRUE(target.edit->isEnabled() && !target.edit->isReadOnly());
                target.edit->setFocus();
                target.edit->selectAll();
                QTest::keyClicks(target.edit, text);
                ASSERT_EQ(target.edit->text(), text);
            }
            h.ok(answerer);
            QStringList shown;
            for (const ModalAnswerer::Box& box : answerer.boxes)
                shown << box.title;
            EXPECT_EQ(h.record(), before);
            if (answerer.boxes.size() != 1u) {
                ADD_FAILURE() << "boxes shown: " << answerer.boxes.size() << " " << shown.join(", ").toStdString();
                continue;  // the next rows still tell
            }
            EXPECT_EQ(answerer.boxes[0].title, c.title);
            const QString message = QString(c.message).contains("%1") ? QString(c.message).arg(text) : c.message;
            EXPECT_EQ(answerer.boxes[0].text, message);
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
            EXPECT_TRUE(h.refused());
            if (target.edit != nullptr) {
                // marked as the checks mark a field: the focus on it
                if (h.marksByFocus)
                    EXPECT_EQ(h.window->focusWidget(), target.edit);
            } else {
                EXPECT_EQ(target.cell->tableWidget()->currentItem(), target.cell);
            }
        }
}
