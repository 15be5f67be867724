// The detailed slicer form: every object with its class, page, texts and start state, the
// second retranslateUi, and the translation context of every text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QTreeWidget>

#include <memory>
#include <set>
#include <string>

#include "support/GuiTestEnv.h"
#include "tests/forms/DetailedFormObjects.h"
#include "ui_slice.h"

using namespace detailedform;

namespace {

// A null tooltip in a table row becomes a null QString, which compares equal to the empty string
// an unset tooltip returns, so rows without one need no special case.
QString detailedRichText(const char* html) { return html ? QString::fromUtf8(html) : QString(); }

QStringList detailedTexts(const std::vector<const char*>& texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// What an object shows of the kind its row names.
QStringList detailedShown(QWidget* w, Shows shows)
{
    // An object whose class doesn't fit its row's kind leaves this list empty, so a row that
    // expects texts fails on the comparison instead of passing unnoticed.
    QStringList out;
    switch (shows) {
    case Shows::Caption:
        if (auto* label = qobject_cast<QLabel*>(w))
            out << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            out << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            out << group->title();
        break;
    // The three kinds share one reading of a line edit: its text if there is one, else no entry at
    // all. A Default row thus compares one text, while Empty and Nothing rows expect an empty list
    // and fail as soon as the edit holds something.
    case Shows::Default:
    case Shows::Nothing:
    case Shows::Empty:
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty())
            out << edit->text();
        break;
    case Shows::Items:
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
        break;
    case Shows::Headers:
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (int i = 0; i < tree->columnCount(); ++i)
                out << tree->headerItem()->text(i);
        else if (auto* table = qobject_cast<QTableWidget*>(w))
            for (int i = 0; i < table->columnCount(); ++i)
                out << (table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString());
        break;
    // format() returns the pattern with its placeholders, not the text with the current value
    // filled in, so the result doesn't depend on the bar's progress.
    case Shows::Format:
        if (auto* bar = qobject_cast<QProgressBar*>(w))
            out << bar->format();
        break;
    }
    return out;
}

// Each test runs on a newly built form, so edits made by one test can't reach the next.
class DetailedFormTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is constructed, so this must
        // stay ahead of the QDialog.
        ensureGuiApp();
        dialog = std::make_unique<QDialog>();
        ui.setupUi(dialog.get());
    }

    // Searches the dialog's descendants at any depth and gives null when either the name or the
    // type doesn't match. Tests rely on the type part to pick out rows of one class.
    template <class T = QWidget>
    T* find(const char* name) const
    {
        return dialog->findChild<T*>(QString::fromUtf8(name));
    }

    // The dialog owns the widgets that setupUi creates; ui merely points at them, so its pointers
    // are good no longer than the dialog lives.
    std::unique_ptr<QDialog> dialog;
    Ui_slice ui;
};

TEST_F(DetailedFormTexts, EveryObjectHasItsClassPageTextsTooltipAndState)
{
    std::set<std::string> names;
    for (const Object& o : objects()) {
        SCOPED_TRACE(o.name);
        EXPECT_TRUE(names.insert(o.name).second) << "listed twice";
        QWidget* w = find(o.name);
        // Fatal, because the checks below dereference w; the first missing object ends the whole
        // test.
        ASSERT_NE(w, nullptr);
        // Compares the exact class name, so a subclass of the listed class fails too, which a
        // qobject_cast would let through.
        EXPECT_STREQ(w->metaObject()->className(), o.className);
        if (o.page) {
            // "slice" is the dialog itself, which findChild can't return because it looks at
            // descendants only.
            QWidget* page = std::string(o.page) == "slice" ? dialog.get() : find(o.page);
            ASSERT_NE(page, nullptr);
            // Ancestry holds at any depth, so an object inside a group box on the page passes as
            // well.
            EXPECT_TRUE(page->isAncestorOf(w));
        }
        // Texts of a Nothing or Empty row are ignored here, and the object has to show none.
        const QStringList expected = o.shows == Shows::Nothing || o.shows == Shows::Empty ? QStringList()
                                                                                          : detailedTexts(o.texts);
        EXPECT_EQ(detailedShown(w, o.shows), expected);
        EXPECT_EQ(w->toolTip(), detailedRichText(o.toolTip));
        EXPECT_EQ(w->isEnabled(), o.enabled);
        // Check::None means the row makes no claim about the check state, so such a button isn't
        // looked at.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && o.checked != Check::None) {
            EXPECT_EQ(button->isChecked(), o.checked == Check::On);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            EXPECT_EQ(edit->isReadOnly(), o.readOnly);
        else
            EXPECT_FALSE(o.readOnly);
    }
    // the range end's What's This help repeats its tooltip
    EXPECT_EQ(ui.label_22->whatsThis(), ui.label_22->toolTip());
    // the infill-kind tooltip on ten type boxes, none on the bottom one
    int withTip = 0;
    // gcodeDialect is left out whatever its tooltip says. InfillInfillType is compared with itself
    // and counts as one of the ten.
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
        if (box != ui.gcodeDialect && !box->toolTip().isEmpty()) {
            EXPECT_EQ(box->toolTip(), ui.InfillInfillType->toolTip()) << box->objectName().toStdString();
            ++withTip;
        }
    EXPECT_EQ(withTip, 10);
    EXPECT_TRUE(ui.BottomInfillType->toolTip().isEmpty());
    // This markup shows a blank line but isn't an empty string, so it has to be matched literally.
    EXPECT_EQ(ui.tabWidget->toolTip(), "<html><head/><body><p><br/></p></body></html>");
}

TEST_F(DetailedFormTexts, PagesStandInTheTabOrderWithTheirTitles)
{
    for (const Page& p : pages()) {
        SCOPED_TRACE(p.page);
        auto* tabs = find<QTabWidget>(p.tabWidget);
        ASSERT_NE(tabs, nullptr);
        QWidget* page = find(p.page);
        ASSERT_NE(page, nullptr);
        // indexOf gives -1 for a widget that isn't a page of this tab widget, so this checks
        // membership as well as position.
        EXPECT_EQ(tabs->indexOf(page), p.index);
        EXPECT_EQ(tabs->tabText(p.index), QString::fromUtf8(p.title));
    }
    // The loop sees just the pages listed in the table; these totals catch a page that was added
    // to the form but not to the table.
    EXPECT_EQ(ui.tabWidget->count(), 17);
    EXPECT_EQ(ui.tabWidget_2->count(), 8);
    for (QTabWidget* nested : {ui.tabWidget_3, ui.tabWidget_4, ui.tabWidget_5, ui.tabWidget_6})
        EXPECT_EQ(nested->count(), 3);
}

// Every name the dialog wires, makes the profile modified with, or refreshes the infill
// dialogs from exists with its class.
TEST_F(DetailedFormTexts, TheNamesTheDialogWiresExistWithTheirClass)
{
    struct Group {
        const char* what;
        const std::vector<Named>& names;
        // Pins the length of the list, so a row dropped from it fails here instead of silently
        // shrinking the check.
        size_t count;
    };
    const Group groups[] = {
        {"connections", connectionSenders(), 102},
        {"modified signals", modifiedSenders(), 103},
        {"read-only signals", readOnlySenders(), 33},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.what);
        EXPECT_EQ(g.names.size(), g.count);
        for (const Named& n : g.names) {
            QWidget* w = find(n.name);
            ASSERT_NE(w, nullptr) << n.name;
            EXPECT_STREQ(w->metaObject()->className(), n.className) << n.name;
        }
    }
}

TEST_F(DetailedFormTexts, AFreshFormShowsTheLayersPageWithTheBaseRow)
{
    EXPECT_EQ(dialog->windowTitle(), "Detailed Slicer");
    EXPECT_EQ(dialog->objectName(), "slice");
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.tab_14);
    EXPECT_EQ(ui.tabWidget->tabText(ui.tabWidget->currentIndex()), "Layers");
    QTableWidget* t = ui.layerWidget;
    ASSERT_EQ(t->rowCount(), 1);
    ASSERT_EQ(t->columnCount(), 5);
    ASSERT_NE(t->verticalHeaderItem(0), nullptr);
    EXPECT_EQ(t->verticalHeaderItem(0)->text(), "Base");
    // nullptr marks column 3, where the fresh row has no item at all; item() then returns null,
    // not an item with empty text.
    const char* cells[] = {"0.1", "0", "1000", nullptr, "Base"};
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        if (cells[c] == nullptr) {
            EXPECT_EQ(t->item(0, c), nullptr);
            continue;
        }
        ASSERT_NE(t->item(0, c), nullptr);
        EXPECT_EQ(t->item(0, c)->text(), cells[c]);
    }
    EXPECT_FALSE(t->isSortingEnabled());
    EXPECT_EQ(ui.SchedulingTravel->topLevelItemCount(), 0);
    EXPECT_EQ(ui.InsetsExtrusionWidths->rowCount(), 0);
    EXPECT_EQ(ui.cfgTreeMeshes->topLevelItemCount(), 0);
    // Tab leads from the bed temperature to the fan speed
    QWidget* next = ui.PlaterTemperature->nextInFocusChain();
    // The focus chain is a ring that also holds widgets Tab skips, such as plain labels. Stepping
    // on until the TabFocus bit is set finds the next real stop, and meeting the start again ends
    // the loop when there is none.
    while (next != ui.PlaterTemperature && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, ui.FanSpeed);
}

// A second retranslateUi writes the defaults and the layer row's cells back; fields without
// default, check states, pages and the current index of other boxes stay as the user left them.
TEST_F(DetailedFormTexts, ASecondRetranslateRestoresDefaultsAndCellsOnly)
{
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        edit->setText("edited");
    // Column 3 is missing from the list because its item is null until the setItem below creates
    // one, which the table then owns.
    for (int c : {0, 1, 2, 4})
        ui.layerWidget->item(0, c)->setText("x");
    ui.layerWidget->setItem(0, 3, new QTableWidgetItem("17"));
    ui.MergeTopAndBottomSurfaces->setChecked(false);
    ui.Skirt->setChecked(true);
    ui.sequentialPrintingMode->setChecked(true);
    ui.tabWidget->setCurrentIndex(5);
    ui.tabWidget_2->setCurrentIndex(3);
    ui.gcodeDialect->setCurrentIndex(3);
    ui.InfillInfillType->setCurrentIndex(2);

    ui.retranslateUi(dialog.get());

    for (const Object& o : objects()) {
        // Null for rows of other classes, which are skipped; this leaves the line edits alone.
        auto* edit = find<QLineEdit>(o.name);
        if (!edit)
            continue;
        SCOPED_TRACE(o.name);
        // A Default row returns to its first text, and a line edit of any other kind must still
        // read "edited".
        EXPECT_EQ(edit->text(), o.shows == Shows::Default ? QString::fromUtf8(o.texts.front()) : "edited");
    }
    // Columns 0, 1, 2 and 4 go from "x" back to their defaults, while the "17" put into column 3
    // survives.
    const char* cells[] = {"0.1", "0", "1000", "17", "Base"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(ui.layerWidget->item(0, c)->text(), cells[c]) << c;
    EXPECT_FALSE(ui.MergeTopAndBottomSurfaces->isChecked());
    EXPECT_TRUE(ui.Skirt->isChecked());
    EXPECT_TRUE(ui.sequentialPrintingMode->isChecked());
    EXPECT_FALSE(ui.continuousPrintingMode->isChecked());
    EXPECT_EQ(ui.tabWidget->currentIndex(), 5);
    EXPECT_EQ(ui.tabWidget_2->currentIndex(), 3);
    EXPECT_EQ(ui.gcodeDialect->currentIndex(), 3);
    EXPECT_EQ(ui.InfillInfillType->currentIndex(), 2);
    EXPECT_FALSE(ui.BottomInfillType->isEnabled());
}

TEST_F(DetailedFormTexts, TheLayerTableKeepsItsSortingFlag)
{
    // Both values are tried, since a retranslateUi that forced the flag to one fixed value would
    // still pass with the other. Row count and first cell show that the base row is rewritten in
    // place, with sorting on or off.
    for (bool sorted : {true, false}) {
        SCOPED_TRACE(sorted);
        ui.layerWidget->setSortingEnabled(sorted);
        ui.retranslateUi(dialog.get());
        EXPECT_EQ(ui.layerWidget->isSortingEnabled(), sorted);
        EXPECT_EQ(ui.layerWidget->rowCount(), 1);
        EXPECT_EQ(ui.layerWidget->item(0, 0)->text(), "0.1");
    }
}

TEST_F(DetailedFormTexts, RetranslateSetsNoneOnTheSupportBoxesAndLeavesTheRaftPair)
{
    struct Box {
        QComboBox* box;
        int count;
        // True where retranslateUi sets the current text to "None" again, false where the user's
        // choice stays.
        bool backToNone;
    };
    const Box boxes[] = {
        {ui.SupportBedTopInfillType, 9, true},    {ui.SupportBedBottomInfillType, 9, true},
        {ui.SupportBedInfillType, 9, true},       {ui.SupportObjTopInfillType, 9, true},
        {ui.SupportObjBottomInfillType, 9, true}, {ui.SupportObjInfillType, 9, true},
        {ui.RaftThinInfillType, 8, false},        {ui.RaftThickInfillType, 8, false},
    };
    for (const Box& b : boxes) {
        EXPECT_EQ(b.box->count(), b.count) << b.box->objectName().toStdString();
        EXPECT_EQ(b.box->currentText(), "None");
        b.box->setCurrentText("Hex");
        // setCurrentText leaves a non-editable box unchanged when no item matches, so the index
        // proves that "Hex" was really selected. Without that, the "None" expected after the
        // retranslate would prove nothing.
        ASSERT_EQ(b.box->currentIndex(), 5);
    }
    ui.retranslateUi(dialog.get());
    for (const Box& b : boxes)
        EXPECT_EQ(b.box->currentText(), b.backToNone ? "None" : "Hex") << b.box->objectName().toStdString();
    // The raft boxes have 8 items against the support boxes' 9, and this entry isn't among them.
    EXPECT_EQ(ui.RaftThinInfillType->findText("RoundZigZag"), -1);
}

// Records every text the form asks a translation for.
class DetailedRecordingTranslator : public QTranslator {
public:
    struct Asked {
        QString context, source;
        bool disambiguated;
    };
    // Mutable because translate() is const in QTranslator and still has to append to the list.
    mutable std::vector<Asked> asked;
    // A QTranslator without a loaded file reports itself empty; this one answers from code, so it
    // has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override
    {
        asked.push_back({QString::fromUtf8(context), QString::fromUtf8(source), disambiguation != nullptr});
        // A null string means "no translation", so Qt falls back to the source text and the form
        // keeps its wording while being recorded.
        return QString();
    }
};

TEST_F(DetailedFormTexts, EveryTextIsTranslatedUnderSlice)
{
    // Sets are used because many widgets share a text: "None" may be asked for several times and
    // still counts once. These first entries are the window title and the base row's header and
    // cells.
    QSet<QString> expected = {"Detailed Slicer", "Base", "0.1", "0", "1000"};
    for (const Object& o : objects()) {
        if (o.shows != Shows::Nothing && o.shows != Shows::Empty)
            for (const char* t : o.texts)
                expected.insert(QString::fromUtf8(t));
        if (o.toolTip)
            expected.insert(QString::fromUtf8(o.toolTip));
    }
    for (const Page& p : pages())
        expected.insert(QString::fromUtf8(p.title));
    expected.insert("<html><head/><body><p><br/></p></body></html>"); // the tab widget's tooltip
    expected.insert("None"); // the support boxes' current text

    DetailedRecordingTranslator recorder;
    QCoreApplication::installTranslator(&recorder);
    // Installing a translator sends a language change event, which can itself cause lookups;
    // clearing here leaves just those made by the retranslateUi call below.
    recorder.asked.clear();
    ui.retranslateUi(dialog.get());
    // Removed before the results are read, so that later lookups no longer reach the recorder, a
    // local object.
    QCoreApplication::removeTranslator(&recorder);

    QSet<QString> asked;
    for (const auto& a : recorder.asked) {
        EXPECT_EQ(a.context, "slice") << a.source.toStdString();
        EXPECT_FALSE(a.disambiguated) << a.source.toStdString();
        asked.insert(a.source);
    }
    // The sets are compared both ways: this loop finds table texts the form never asks for, the
    // next one finds form texts the tables lack.
    for (const QString& s : expected)
        EXPECT_TRUE(asked.contains(s)) << "never asked: " << s.toStdString();
    for (const QString& s : asked)
        EXPECT_TRUE(expected.contains(s)) << "not in the tables: " << s.toStdString();
}

// A picture holds more than one colour when something was drawn on it.
bool detailedLooksDrawn(const QImage& image)
{
    if (image.isNull())
        return false;
    // Samples every third pixel in both directions and stops at the third distinct colour. A 30 by
    // 30 image costs at most 100 reads, and one with just two sampled colours counts as not drawn.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 3; y += 3)
        for (int x = 0; x < image.width() && colours.size() < 3; x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() >= 3;
}

TEST_F(DetailedFormTexts, EveryPageAndNestedPageDraws)
{
    dialog->show();
    // For each page the inner loop climbs from the page to the dialog and makes every tab page on
    // the way current. A QTabWidget keeps its pages in an internal stacked widget, so the tab
    // widget is the page's grandparent, not its parent.
    for (const Page& p : pages()) {
        SCOPED_TRACE(p.page);
        // the holders of a nested page first
        for (QWidget* w = find(p.page); w && w != dialog.get(); w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(w);
        // isVisible is true only if all ancestors are shown too, so this confirms that each
        // enclosing tab was switched, and it depends on the show() above.
        ASSERT_TRUE(find(p.page)->isVisible());
        // The page name goes into the picture's name, which keeps the shots of different pages
        // apart.
        const QImage shot = saveWindowPng(dialog.get(), std::string("DetailedForm-") + p.page);
        EXPECT_TRUE(detailedLooksDrawn(shot));
    }
}

} // namespace
