// The infill dialog: live densities typed by hand, the pattern objects it builds and
// reads, its stored record, its checks and its modified signal.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "dialogs/DialogTestTools.h"
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/FormCells.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/travel/ExtruderModel.h"
#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/RoundZigZagInfill.h"
#include "slicing/infill/StrongHexInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"
#include "store/DAOInfillModel.h"
#include "support/GuiTestEnv.h"
#include "support/LogCapture.h"
#include "tests/dialogs/InfillPatternFields.h"
#include "tests/dialogs/InfillRecordValues.h"

using infilltest::patternFields;

namespace {

const char* const kNumberExpected = "A number is expected, please correct  highlighted fields.";

// The six fields of a single-pattern page, in the order overlap, offset, rotation, width,
// distance (radius), density.
std::vector<QLineEdit*> pageFields(InfillDialog& d, int page)
{
    Ui_infillConfiguration& u = *d.form();
    switch (page) {
    case 0: return {u.LineOverlap, u.LineOffset, u.LineRotation, u.LineExtrusionWidth, u.LineDistance, u.LinePercentage};
    case 3: return {u.HexOverlap, u.HexOffset, u.HexRotation, u.HexExtrusionWidth, u.RadiusDistance, u.HexDensity};
    case 4:
        return {u.ConcentricOverlap, u.ConcentricOffset, u.ConcentricRotation, u.ConcentricExtrusionWidth,
                u.ConcentricDistance, u.ConcentricPercentage};
    case 5:
        return {u.ZigZagOverlap, u.ZigZagOffset, u.ZigZagRotation, u.ZigZagExtrusionWidth, u.ZigZagDistance,
                u.ZigZagPercentage};
    case 6:
        return {u.StrongHexOverlap, u.StrongHexOffset, u.StrongHexRotation, u.StrongHexExtrusionWidth,
                u.StrongRadiusDistance, u.StrongHexDensity};
    case 7:
        return {u.RoundZigZagOverlap, u.RoundZigZagOffset, u.RoundZigZagRotation, u.RoundZigZagExtrusionWidth,
                u.RoundZigZagDistance, u.RoundZigZagPercentage};
    default: return {};
    }
}

std::vector<Ui_lineInfillDialog*> lineForms(InfillDialog& d, int page)
{
    if (page == 1)
        return {&d.forms()->uiGridHorizontal, &d.forms()->uiGridVertical};
    if (page == 2)
        return {&d.forms()->uiTriangleHorizontal, &d.forms()->uiTriangleVertical, &d.forms()->uiTriangleClosing};
    return {};
}

// Fills a page with values whose millimetres are not exact in double arithmetic and an
// overlap with a fraction; line form i gets the width 0.4 + i / 20.
void fillPage(InfillDialog& d, int page)
{
    d.form()->stackedWidget->setCurrentIndex(page);
    const std::vector<QLineEdit*> f = pageFields(d, page);
    if (!f.empty()) {
        const QStringList texts{"15.5", "2.01", "30", "0.43", "2.01", "21.4"};
        for (int i = 0; i < 6; ++i)
            f[i]->setText(texts[i]);
    }
    int i = 0;
    for (Ui_lineInfillDialog* form : lineForms(d, page)) {
        form->overlap->setText(QString::number(10.5 + i));
        form->offset->setText("1.005");
        form->rotation->setText(QString::number(30 * i));
        form->extrusionWidth->setText(QString::number(0.4 + i / 20.0));
        form->distance->setText(QString::number(2.01 + i));
        ++i;
    }
}

struct Built {
    int kind = -1;
    std::unique_ptr<InfillBase2D> pattern;
};

Built build(InfillDialog& d)
{
    Built b;
    InfillBase2D* made = nullptr;
    d.SetSlicerConfiguration(b.kind, made);
    b.pattern.reset(made);
    return b;
}

// A form's kind box (None and the eight kinds) and its density and overlap fields, bound to
// the dialog as a slicer form binds its summary.
struct BoundSummary {
    explicit BoundSummary(InfillDialog& d)
    {
        kinds.addItems({"None", "1", "2", "3", "4", "5", "6", "7", "8"});
        d.kindComboBox = &kinds;
        d.setOptionalLineEdit(&density);
        d.setOptionalLineEditOverlap(&overlap);
    }
    QComboBox kinds;
    QLineEdit density, overlap;
};

} // namespace

// A shown, active dialog, so that moving the focus ends an edit as a user's would.
class InfillDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApp();
        dialog = std::make_unique<InfillDialog>();
        ASSERT_TRUE(showActive(dialog.get()));
    }

    // Replaces the field's text by typing, then moves the focus to `next` (editingFinished).
    static void type(QLineEdit* field, const QString& text, QLineEdit* next)
    {
        ASSERT_TRUE(dialogtesttools::typeThenLeave(field, text, next));
    }

    void pressOk(QDialogButtonBox* box) { box->button(QDialogButtonBox::Ok)->click(); }

    std::unique_ptr<InfillDialog> dialog;
};

TEST_F(InfillDialogTest, ANewDialogShowsTheLineDensitiesAndItsRecordSaysWhatItShows)
{
    EXPECT_EQ(dialog->form()->stackedWidget->currentIndex(), 0);
    // a new grid is a sparse 20 %, half in each line set
    for (Ui_lineInfillDialog* f : {&dialog->forms()->uiGridHorizontal, &dialog->forms()->uiGridVertical}) {
        EXPECT_EQ(f->distance->text(), "4");
        EXPECT_EQ(f->percentage->text(), "10");
    }
    // a new triangle is a sparse 20 %, a third in each line set
    for (Ui_lineInfillDialog* f : {&dialog->forms()->uiTriangleHorizontal, &dialog->forms()->uiTriangleVertical,
                                   &dialog->forms()->uiTriangleClosing}) {
        EXPECT_EQ(f->distance->text(), "6");
        EXPECT_EQ(f->percentage->text(), "6.66667");
    }
    EXPECT_EQ(dialog->form()->GridPercentage->text(), "20");
    EXPECT_EQ(dialog->form()->TrianglePercentage->text(), "20");
    EXPECT_EQ(dialog->form()->LinePercentage->text(), "100");
    EXPECT_EQ(dialog->form()->ConcentricPercentage->text(), "100");
    EXPECT_EQ(dialog->form()->ZigZagPercentage->text(), "100");
    EXPECT_EQ(dialog->form()->RoundZigZagPercentage->text(), "20");
    EXPECT_EQ(dialog->form()->HexDensity->text(), "100"); // until the first hexagon update
    EXPECT_EQ(dialog->form()->StrongHexDensity->text(), "100");
    EXPECT_FALSE(dialog->isWindowModified());

    // an untouched dialog's record is the line pattern its form slices, not an empty kind
    const DAOInfillModel m = dialog->getModel();
    EXPECT_TRUE(m.isSet);
    EXPECT_EQ(m.base.kind, 1);
    EXPECT_EQ(m.lineDistance, 0.4);
    EXPECT_EQ(m.base.overlap, 15);
    EXPECT_EQ(m.base.rotation, 45);
    EXPECT_EQ(m.base.extrusionWidth, 0.4);
    EXPECT_TRUE(m.base.Name.isEmpty());

    dialog->updateHexPercentage();
    EXPECT_EQ(dialog->form()->HexDensity->text(), "30.792");
    EXPECT_EQ(dialog->form()->StrongHexDensity->text(), "46.188");
}

TEST_F(InfillDialogTest, TypedDensitiesAndDistancesFollowEachOther)
{
    Ui_infillConfiguration& u = *dialog->form();
    type(u.LinePercentage, "33.3", u.LineOverlap);
    EXPECT_EQ(u.LineDistance->text(), "1.2012");

    // an empty input leaves the other fields as they were
    type(u.LineDistance, "", u.LineOverlap);
    EXPECT_EQ(u.LinePercentage->text(), "33.3");
    type(u.LineDistance, "0.8", u.LineOverlap);
    EXPECT_EQ(u.LinePercentage->text(), "50");
    type(u.LineExtrusionWidth, "", u.LineOverlap);
    EXPECT_EQ(u.LinePercentage->text(), "50");
    EXPECT_EQ(u.LineDistance->text(), "0.8");

    // a zero divisor writes no "inf" or "nan": the other field keeps its number, on every
    // page and line form, and Ok takes the page
    type(u.LineExtrusionWidth, "0.4", u.LineOverlap);
    type(u.LinePercentage, "0", u.LineOverlap);
    EXPECT_EQ(u.LineDistance->text(), "0.8");
    type(u.LineDistance, "0", u.LineOverlap);
    EXPECT_EQ(u.LinePercentage->text(), "0");
    // the pages and windows not shown, as their edit ends
    for (QLineEdit* zero :
         {u.ZigZagDistance, dialog->forms()->uiGridHorizontal.distance, u.HexDensity, u.StrongHexDensity}) {
        zero->setText("0");
        emit zero->editingFinished();
    }
    EXPECT_EQ(u.ZigZagPercentage->text(), "100");
    EXPECT_EQ(dialog->forms()->uiGridHorizontal.percentage->text(), "10");
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
        EXPECT_NE(field->text(), "nan") << field->objectName().toStdString();
        EXPECT_NE(field->text(), "inf") << field->objectName().toStdString();
    }
    type(u.LineDistance, "0.8", u.LineOverlap);
    {
        ModalAnswerer answerer;
        EXPECT_FALSE(dialog->checkValues());
        EXPECT_TRUE(answerer.boxes.empty());
    }
    EXPECT_EQ(u.stackedWidget->currentIndex(), 0);

    // hexagons: the builder's radius, a multiple of 0.1 mm; the typed density stays
    u.stackedWidget->setCurrentIndex(3);
    type(u.HexDensity, "30", u.HexOverlap);
    EXPECT_EQ(u.RadiusDistance->text(), "3.1");
    EXPECT_EQ(u.HexDensity->text(), "30");
}

TEST_F(InfillDialogTest, ALineFormsDensitySetsItsDistanceAndTheSums)
{
    dialog->form()->stackedWidget->setCurrentIndex(1);
    dialog->form()->gridHorizontalLineInfill->click();
    ASSERT_TRUE(dialog->forms()->dialogGridHorizontal->isVisible());
    EXPECT_EQ(dialog->forms()->dialogGridHorizontal->windowTitle(), "Line Infill");
    type(dialog->forms()->uiGridHorizontal.percentage, "50", dialog->forms()->uiGridHorizontal.overlap);
    EXPECT_EQ(dialog->forms()->uiGridHorizontal.distance->text(), "0.8");
    EXPECT_EQ(dialog->form()->GridPercentage->text(), "60");
    EXPECT_EQ(dialog->forms()->uiGridVertical.distance->text(), "4");
    EXPECT_EQ(dialog->form()->TrianglePercentage->text(), "20");
}

TEST_F(InfillDialogTest, TheMirrorsShowTheShownPage)
{
    BoundSummary summary(*dialog);
    QComboBox& kinds = summary.kinds;
    QLineEdit& density = summary.density;
    QLineEdit& overlap = summary.overlap;

    dialog->forms()->uiTriangleHorizontal.overlap->setText("10");
    dialog->forms()->uiTriangleVertical.overlap->setText("15");
    dialog->forms()->uiTriangleClosing.overlap->setText("20");
    dialog->form()->comboBox->setCurrentIndex(2);
    EXPECT_EQ(dialog->form()->stackedWidget->currentIndex(), 2);
    dialog->updateSliceDialog();
    EXPECT_EQ(kinds.currentIndex(), 3);
    EXPECT_EQ(overlap.text(), "10 15 20");
    EXPECT_EQ(density.text(), "20");

    dialog->form()->stackedWidget->setCurrentIndex(3); // hexagons before concentric
    EXPECT_EQ(dialog->form()->comboBox->currentIndex(), 3);
    dialog->updateSliceDialog();
    EXPECT_EQ(kinds.currentIndex(), 5);
    EXPECT_EQ(density.text(), "100");
    EXPECT_EQ(overlap.text(), "15");

    // a page of no kind
    dialog->form()->stackedWidget->addWidget(new QWidget);
    dialog->form()->stackedWidget->setCurrentIndex(8);
    dialog->updateSliceDialog();
    EXPECT_EQ(kinds.currentIndex(), 0);
    EXPECT_EQ(density.text(), "NoMatch");
    EXPECT_EQ(overlap.text(), "NoMatch");
    int kind = -1;
    InfillBase2D* pattern = nullptr;
    dialog->SetSlicerConfiguration(kind, pattern);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(pattern, nullptr);
}

// A triangle or a grid no one has set yet, as a form whose type box names it takes it from a
// closed dialog: a sparse 20 % in all (not three or two line sets at 1 mm), its sets' lines
// of 0.4 mm that far apart, and the pattern sliced is built at that spacing.
TEST_F(InfillDialogTest, ANewTriangleOrGridIsASparseInfill)
{
    struct Case {
        const char* name;
        int kind;
        int page;
        double distance;  // mm between the lines of each set
        const char* setPercentage;  // each grid set's own line form
    };
    const Case cases[] = {
        {"triangle", 3, 2, 6.0, nullptr},
        {"grid", 2, 1, 4.0, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog = std::make_unique<InfillDialog>();  // a fresh one for each
        ASSERT_TRUE(showActive(dialog.get()));
        BoundSummary summary(*dialog);
        QComboBox& kinds = summary.kinds;
        QLineEdit& density = summary.density;
        dialog->hide();
        kinds.setCurrentIndex(c.kind);

        const DAOInfillModel shown = dialog->formModel();
        EXPECT_EQ(shown.base.kind, c.kind);
        EXPECT_EQ(dialog->form()->stackedWidget->currentIndex(), c.page);
        const std::vector<double> distances =
            c.kind == 3 ? std::vector<double>{shown.triangleHorizontalDistance, shown.triangleVerticalDistance,
                                              shown.triangleClosingDistance}
                        : std::vector<double>{shown.gridHorizontalDistance, shown.gridVerticalDistance};
        for (double distance : distances)
            EXPECT_DOUBLE_EQ(distance, c.distance);
        if (c.setPercentage != nullptr)
            for (Ui_lineInfillDialog* f : {&dialog->forms()->uiGridHorizontal, &dialog->forms()->uiGridVertical})
                EXPECT_EQ(f->percentage->text(), c.setPercentage);
        EXPECT_EQ(density.text(), "20");
        EXPECT_EQ(dialog->getCurrentPercentage(), "20");

        const Built b = build(*dialog);
        EXPECT_EQ(b.kind, c.kind);
        std::vector<const ParallelLineInfill*> sets;
        if (const auto* triangle = dynamic_cast<const TriangleLineInfill*>(b.pattern.get()))
            sets = {&triangle->horizontalLines(), &triangle->verticalLines(), &triangle->closingLines()};
        else if (const auto* grid = dynamic_cast<const GridLineInfill*>(b.pattern.get()))
            sets = {&grid->horizontalLines(), &grid->verticalLines()};
        ASSERT_EQ(sets.size(), distances.size());
        for (const ParallelLineInfill* set : sets) {
            EXPECT_EQ(set->getDistance(), uint32_t(c.distance * 1000.0));
            EXPECT_EQ(set->getExtrusionWidth(), 400u);
        }
    }
}

TEST_F(InfillDialogTest, EachPageBuildsItsPatternInMicrometres)
{
    struct Case {
        int page;
        int kind;
        const char* className;  // of the object built
        double distanceOrRadius;  // µm, 0 for grid and triangle
    };
    const Case cases[] = {
        {0, 1, "ParallelLineInfill", 2010},  {1, 2, "GridLineInfill", 0},       {2, 3, "TriangleLineInfill", 0},
        {3, 5, "HexInfill", 2010},           {4, 4, "ConcentricInfill", 2010},  {5, 6, "ZigZagInfill", 2010},
        {6, 7, "StrongHexInfill", 2010},     {7, 8, "RoundZigZagInfill", 2010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        fillPage(*dialog, c.page);
        const Built b = build(*dialog);
        ASSERT_TRUE(b.pattern);
        EXPECT_EQ(b.kind, c.kind);
        const auto is = [&](bool cast) { EXPECT_TRUE(cast); };
        switch (c.kind) {
        case 1: is(dynamic_cast<ParallelLineInfill*>(b.pattern.get())); break;
        case 2: is(dynamic_cast<GridLineInfill*>(b.pattern.get())); break;
        case 3: is(dynamic_cast<TriangleLineInfill*>(b.pattern.get())); break;
        case 4: is(dynamic_cast<ConcentricInfill*>(b.pattern.get())); break;
        case 5: is(dynamic_cast<HexInfill*>(b.pattern.get()) && !dynamic_cast<StrongHexInfill*>(b.pattern.get())); break;
        case 6: is(dynamic_cast<ZigZagInfill*>(b.pattern.get()) && !dynamic_cast<RoundZigZagInfill*>(b.pattern.get())); break;
        case 7: is(dynamic_cast<StrongHexInfill*>(b.pattern.get())); break;
        case 8: is(dynamic_cast<RoundZigZagInfill*>(b.pattern.get())); break;
        }
        const std::vector<double> f = patternFields(b.pattern.get());
        if (c.kind == 2 || c.kind == 3) {
            // the widest line sets the pattern's width; each line set keeps its own values
            EXPECT_EQ(f[2], c.kind == 2 ? 450 : 500);
            EXPECT_EQ(f[3], 0);
            const std::vector<double> first(f.begin() + 4, f.begin() + 9);
            EXPECT_EQ(first, (std::vector<double>{10, 1005, 400, 0, 2010}));
            continue;
        }
        // overlap 15.5 truncated as the store does, 2.01 mm as 2010 µm
        EXPECT_EQ(f[0], 15);
        EXPECT_EQ(f[1], 2010);
        EXPECT_EQ(f[2], 430);
        EXPECT_EQ(f[3], 30);
        if (c.kind == 5 || c.kind == 7)
            EXPECT_DOUBLE_EQ(f[4], c.distanceOrRadius); // a double, not truncated
        else
            EXPECT_EQ(f[4], c.distanceOrRadius);

        // and back: the same millimetres in another dialog
        InfillDialog back;
        back.SetFromSlicerConfiguration(c.kind, b.pattern.get());
        EXPECT_EQ(back.form()->stackedWidget->currentIndex(), c.page);
        const std::vector<QLineEdit*> shown = pageFields(back, c.page);
        EXPECT_EQ(shown[0]->text(), "15");
        EXPECT_EQ(shown[1]->text(), "2.01");
        EXPECT_EQ(shown[2]->text(), "30");
        EXPECT_EQ(shown[3]->text(), "0.43");
        EXPECT_EQ(shown[4]->text(), "2.01");
    }

    // the grid's widths 0.4 and 0.5 give 500
    fillPage(*dialog, 1);
    dialog->forms()->uiGridVertical.extrusionWidth->setText("0.5");
    EXPECT_EQ(build(*dialog).pattern->getExtrusionWidth(), 500u);
}

TEST_F(InfillDialogTest, APatternOfAnotherClassSwitchesThePageOnly)
{
    std::unique_ptr<InfillBase2D> strong(new StrongHexInfill());
    strong->setOverlap(12);
    static_cast<StrongHexInfill*>(strong.get())->setRadius(2500.0);
    strong->setExtrusionWidth(450);
    dialog->SetFromSlicerConfiguration(5, strong.get()); // a strong hexagon is a hexagon
    EXPECT_EQ(dialog->form()->stackedWidget->currentIndex(), 3);
    EXPECT_EQ(dialog->form()->RadiusDistance->text(), "2.5");
    EXPECT_EQ(dialog->form()->HexOverlap->text(), "12");
    EXPECT_EQ(dialog->form()->HexExtrusionWidth->text(), "0.45");
    EXPECT_EQ(dialog->form()->HexDensity->text(), "100"); // densities wait for onUpdate

    std::unique_ptr<InfillBase2D> plain(new HexInfill());
    static_cast<HexInfill*>(plain.get())->setRadius(9000.0);
    captureLog();
    dialog->SetFromSlicerConfiguration(7, plain.get());
    EXPECT_EQ(capturedLog(), "SetFromSlicerConfiguration Error in StrongHexInfill\n");
    EXPECT_EQ(dialog->form()->stackedWidget->currentIndex(), 6);
    EXPECT_EQ(dialog->form()->StrongRadiusDistance->text(), "4");

    dialog->SetFromSlicerConfiguration(0, nullptr);
    EXPECT_EQ(dialog->form()->stackedWidget->currentIndex(), 0);
}

TEST_F(InfillDialogTest, TheFormsPatternIsTheStoresPatternOfTheAcceptedRecord)
{
    for (int page = 0; page < 8; ++page) {
        SCOPED_TRACE(page);
        fillPage(*dialog, page);
        pressOk(dialog->form()->buttonBox);
        const DAOInfillModel record = dialog->getModel();
        EXPECT_EQ(record.base.kind, InfillDialog::kindOfPage(page));
        const Built fromForm = build(*dialog);
        uint32_t storedKind = 0;
        InfillBase2D* stored = nullptr;
        record.SetSlicerConfiguration(storedKind, stored);
        std::unique_ptr<InfillBase2D> owned(stored);
        ASSERT_TRUE(fromForm.pattern && owned);
        EXPECT_EQ(uint32_t(fromForm.kind), storedKind);
        const InfillBase2D& formPattern = *fromForm.pattern;
        const InfillBase2D& storePattern = *owned;
        EXPECT_EQ(typeid(formPattern), typeid(storePattern));
        EXPECT_EQ(patternFields(fromForm.pattern.get()), patternFields(owned.get()));
    }
}

TEST_F(InfillDialogTest, OkChecksOnlyTheShownPageAndStoresIt)
{
    Ui_infillConfiguration& u = *dialog->form();
    DAOInfillModel stored = dialog->getModel();
    stored.lineDistance = 7;
    stored.base.Name = "kept until Ok";
    dialog->setModel(stored);

    // a bad field on the shown page: the message, the page stays, nothing stored
    u.stackedWidget->setCurrentIndex(4);
    u.ConcentricOffset->setText("abc");
    {
        ModalAnswerer answerer;
        pressOk(u.buttonBox);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Infill");
        EXPECT_EQ(answerer.boxes[0].text, kNumberExpected);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(u.stackedWidget->currentIndex(), 4);
    EXPECT_EQ(u.ConcentricOffset->selectedText(), "abc");
    EXPECT_EQ(dialog->getModel().base.Name, "kept until Ok");

    // bad fields on pages not shown neither refuse the chosen one nor take its place
    u.HexOffset->clear();
    u.RoundZigZagDistance->setText("x");
    u.stackedWidget->setCurrentIndex(0);
    {
        ModalAnswerer answerer;
        EXPECT_FALSE(dialog->checkValues());
        EXPECT_TRUE(answerer.boxes.empty());
    }
    EXPECT_FALSE(dialog->getErrorValue());
    EXPECT_EQ(u.stackedWidget->currentIndex(), 0);
    u.HexOffset->setText("0");
    u.RoundZigZagDistance->setText("1");

    // zigzag shown: kind 6 and its own values; the line distance stays
    u.stackedWidget->setCurrentIndex(5);
    u.ZigZagOverlap->setText("12");
    u.ZigZagOffset->setText("0.1");
    u.ZigZagRotation->setText("30");
    u.ZigZagExtrusionWidth->setText("0.45");
    u.ZigZagDistance->setText("0.9");
    pressOk(u.buttonBox);
    EXPECT_FALSE(dialog->getErrorValue());
    const DAOInfillModel m = dialog->getModel();
    EXPECT_EQ(m.base.kind, 6);
    EXPECT_EQ(m.base.overlap, 12);
    EXPECT_EQ(m.base.offset, 0.1);
    EXPECT_EQ(m.base.rotation, 30);
    EXPECT_EQ(m.base.extrusionWidth, 0.45);
    EXPECT_EQ(m.zigZagDistance, 0.9);
    EXPECT_EQ(m.lineDistance, 7);
    EXPECT_TRUE(m.base.Name.isEmpty());
    EXPECT_TRUE(m.base.Description.isEmpty());
    EXPECT_TRUE(m.isSet);
}

TEST_F(InfillDialogTest, ABadLineFormOfTheShownPatternRefusesOk)
{
    Ui_infillConfiguration& u = *dialog->form();
    const DAOInfillModel before = dialog->getModel();
    u.stackedWidget->setCurrentIndex(1);
    dialog->forms()->uiGridVertical.distance->setText("x");
    dialog->forms()->uiTriangleClosing.distance->setText("y"); // triangle not shown: not checked
    ModalAnswerer answerer;
    pressOk(u.buttonBox);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Infill");
    EXPECT_EQ(answerer.boxes[0].text, kNumberExpected);
    EXPECT_TRUE(dialog->forms()->dialogGridVertical->isVisible());
    EXPECT_FALSE(dialog->forms()->dialogTriangleClosing->isVisible());
    EXPECT_EQ(u.stackedWidget->currentIndex(), 1);
    EXPECT_EQ(dialog->getModel().base.kind, before.base.kind);
    EXPECT_EQ(dialog->getModel().gridVerticalDistance, before.gridVerticalDistance);

    // corrected as a user does: typed, then left (the live update brings the density along,
    // whatever the focus did to it while the bad text stood)
    dialog->forms()->uiGridVertical.distance->setText("2");
    emit dialog->forms()->uiGridVertical.distance->editingFinished();
    pressOk(u.buttonBox);
    EXPECT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(dialog->getModel().base.kind, 2);
    EXPECT_EQ(dialog->getModel().gridVerticalDistance, 2);
}

TEST_F(InfillDialogTest, ALineWindowChecksOnOkAndOnCancel)
{
    for (QDialogButtonBox::StandardButton button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        SCOPED_TRACE(button);
        dialog->forms()->uiTriangleVertical.distance->setText("abc");
        dialog->showTriangleVerticalLineInfill();
        ASSERT_TRUE(dialog->forms()->dialogTriangleVertical->isVisible());
        bool hiddenFirst = false;
        ModalAnswerer answerer;
        QTimer::singleShot(0, [&] { hiddenFirst = !dialog->forms()->dialogTriangleVertical->isVisible(); });
        dialog->forms()->uiTriangleVertical.buttonBox->button(button)->click();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Line Infill");
        EXPECT_EQ(answerer.boxes[0].text, kNumberExpected);
        EXPECT_TRUE(hiddenFirst);
        EXPECT_FALSE(dialog->forms()->dialogTriangleVertical->isVisible());
    }
    dialog->forms()->uiTriangleVertical.distance->setText("1");
    ModalAnswerer answerer;
    dialog->onButtonBoxTV();
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(InfillDialogTest, TheRecordIsShownOnItsKindsPage)
{
    Ui_infillConfiguration& u = *dialog->form();
    DAOInfillModel m;
    m.base.kind = 1;
    m.base.extrusionWidth = 0.4;
    m.base.overlap = 15;
    m.lineDistance = 0.8;
    u.stackedWidget->setCurrentIndex(5);
    dialog->setModel(m);
    dialog->setGUIFromModel();
    EXPECT_EQ(u.stackedWidget->currentIndex(), 0);
    EXPECT_EQ(u.LineExtrusionWidth->text(), "0.4");
    EXPECT_EQ(u.LineDistance->text(), "0.8");
    EXPECT_EQ(u.LinePercentage->text(), "50");

    // kind 0 (no pattern) leaves nothing of the last record shown: the first page, every
    // field as a new dialog has it, so an Ok cannot store another record's pattern
    u.stackedWidget->setCurrentIndex(6);
    u.LineDistance->setText("3");
    u.StrongHexOverlap->setText("77");
    m.base.kind = 0;
    m.lineDistance = 9;
    dialog->setModel(m);
    dialog->setGUIFromModel();
    EXPECT_EQ(u.stackedWidget->currentIndex(), 0);
    const InfillDialog fresh;
    EXPECT_EQ(u.LineDistance->text(), fresh.form()->LineDistance->text());
    EXPECT_EQ(u.StrongHexOverlap->text(), fresh.form()->StrongHexOverlap->text());

    // Cancel brings back the stored hexagons and leaves the line page as typed
    m.base.kind = 5;
    m.hexRadius = 2;
    dialog->setModel(m);
    dialog->setGUIFromModel();
    u.stackedWidget->setCurrentIndex(0);
    type(u.LineDistance, "9", u.LineOverlap);
    EXPECT_TRUE(dialog->isWindowModified());
    u.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(u.stackedWidget->currentIndex(), 3);
    EXPECT_EQ(u.RadiusDistance->text(), "2");
    EXPECT_EQ(u.HexDensity->text(), QString::number(HexInfill::densityFromRadius(2, 0.4), 'g', 6));
    EXPECT_EQ(u.LineDistance->text(), "9");
    EXPECT_FALSE(dialog->isWindowModified());
}

TEST_F(InfillDialogTest, OnlyTypingMarksTheDialogModified)
{
    QSignalSpy spy(dialog.get(), &InfillDialog::modified);
    dialog->form()->LineOverlap->setFocus();
    QTest::keyClicks(dialog->form()->LineOverlap, "12");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(dialog->isWindowModified());
    dialog->setUnModified();
    EXPECT_FALSE(dialog->isWindowModified());

    DAOInfillModel m;
    m.base.kind = 2;
    m.gridHorizontal.extrusionWidth = 0.4;
    m.gridHorizontalDistance = 1;
    m.gridVertical.extrusionWidth = 0.4;
    m.gridVerticalDistance = 2;
    dialog->setModel(m);
    dialog->setGUIFromModel();
    dialog->onUpdate();
    dialog->updateDistance();
    dialog->updateLineDistance();
    dialog->updateHexRadius();
    std::unique_ptr<InfillBase2D> line(new ParallelLineInfill());
    dialog->SetFromSlicerConfiguration(1, line.get());
    dialog->setModelFromGUI();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(dialog->isWindowModified());

    ASSERT_TRUE(showActive(dialog->forms()->dialogGridVertical));
    dialog->forms()->uiGridVertical.offset->setFocus();
    QTest::keyClicks(dialog->forms()->uiGridVertical.offset, "5");
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(InfillDialogTest, PicturesOfEveryPageAndALineWindow)
{
    for (int page = 0; page < 8; ++page) {
        dialog->form()->stackedWidget->setCurrentIndex(page);
        const QImage image = saveWindowPng(dialog.get(), "infill-dialog-page-" + std::to_string(page));
        EXPECT_TRUE(formcells::notBlank(image));
    }
    dialog->showGridHorizontalLineInfill();
    EXPECT_TRUE(formcells::notBlank(saveWindowPng(dialog->forms()->dialogGridHorizontal, "infill-dialog-line-window")));
}

namespace infilllazy {

using infilltest::recordValues;

// Everything a dialog's forms show: each field by its form and name, the page and the list's
// entry, the title, the size and the widgets the forms hold.
std::map<QString, QString> shownForms(InfillDialog& d)
{
    InfillDialog::Forms& f = *d.forms();
    std::map<QString, QString> out;
    for (QLineEdit* e : f.ui.stackedWidget->findChildren<QLineEdit*>())
        out[e->objectName()] = e->text();
    const QDialog* windows[] = {f.dialogGridHorizontal, f.dialogGridVertical, f.dialogTriangleHorizontal,
                                f.dialogTriangleVertical, f.dialogTriangleClosing};
    for (size_t w = 0; w < std::size(windows); ++w)
        for (QLineEdit* e : windows[w]->findChildren<QLineEdit*>())
            out[QString::number(w) + "/" + e->objectName()] = e->text();
    out["page"] = QString::number(f.ui.stackedWidget->currentIndex());
    out["entry"] = QString::number(f.ui.comboBox->currentIndex());
    out["title"] = d.windowTitle();
    out["size"] = QString("%1x%2").arg(d.width()).arg(d.height());
    out["widgets"] = QString::number(d.findChildren<QWidget*>().size());
    return out;
}

DAOInfillBaseConfData lineBase(double offset, double overlap, double rotation, double width, qlonglong kind)
{
    DAOInfillBaseConfData b;
    b.offset = offset;
    b.overlap = overlap;
    b.rotation = rotation;
    b.extrusionWidth = width;
    b.kind = kind;
    return b;
}

DAOInfillModel gridRecord()
{
    DAOInfillModel m;
    m.isSet = true;
    m.base = lineBase(0, 0, 0, 0, 2);
    m.gridHorizontal = lineBase(0.5, 12, 10, 0.45, 1);
    m.gridHorizontalDistance = 3.2;
    m.gridVertical = lineBase(0.25, 14, 100, 0.5, 1);
    m.gridVerticalDistance = 2.9;
    return m;
}

DAOInfillModel singleRecord(qlonglong kind, double value, double DAOInfillPatternPart::*distance)
{
    DAOInfillModel m;
    m.isSet = true;
    m.base = lineBase(0.1, 20, 30, 0.5, kind);
    m.*distance = value;
    return m;
}

void load(InfillDialog& d, const DAOInfillModel& m)
{
    d.setModel(m);
    d.setGUIFromModel();
}

// A dialog with an owner's summary and a linked extruder, as a slicer window holds one.
struct OwnedDialog {
    explicit OwnedDialog(bool formFirst)
    {
        extruder = new ExtruderDialog(&owner);
        infill = new InfillDialog(&owner);
        if (formFirst)
            infill->form();
        infill->setWindowTitle("Infill Configuration: Infills [*]");
        kinds.addItems({"None", "1", "2", "3", "4", "5", "6", "7", "8"});
        infill->kindComboBox = &kinds;
        infill->setOptionalLineEdit(&density);
        infill->setOptionalLineEditOverlap(&overlap);
        infill->watchOk(&owner, [this] { ++oks; });
    }
    QWidget owner;
    ExtruderDialog* extruder = nullptr;
    InfillDialog* infill = nullptr;
    QComboBox kinds;
    QLineEdit density, overlap;
    int oks = 0;
};

} // namespace infilllazy

// A window holds a dozen of these dialogs, most never opened: the forms are made when the
// dialog is first shown or an owner reaches them, as they would have been made with it. The
// same calls on a dialog whose forms were made first and on one whose forms are made last
// give the same record, mirrors and patterns, and then the same forms.
TEST(InfillDialogLazy, TheFormsAreMadeWhenFirstShownAsTheyWouldHaveBeen)
{
    using namespace infilllazy;
    ensureGuiApp();
    struct Case {
        const char* name;
        std::function<void(OwnedDialog&)> calls;
        bool makesForms;  // a call that needs the forms: they are made on the way
    };
    const Case cases[] = {
        // nothing called: the record and the texts a new form gives
        {"new", [](OwnedDialog&) {}, false},
        // what a slicer window does as it makes its dialogs
        {"made by a window",
         [](OwnedDialog& o) {
             o.infill->setExtruderDialog(o.extruder);
             o.infill->onUpdate();
             o.infill->updateExtrusionWidthFromEDialog();
             o.infill->setModelFromGUI();
         },
         false},
        // a stored grid loaded and shown in the summary
        {"grid loaded",
         [](OwnedDialog& o) {
             load(*o.infill, gridRecord());
             o.infill->onUpdate();
         },
         false},
        // a hexagon, then lines over it: the hexagon page keeps what it showed
        {"hexagon then lines",
         [](OwnedDialog& o) {
             load(*o.infill, singleRecord(5, 2.5, &DAOInfillPatternPart::hexRadius));
             o.infill->onUpdate();
             load(*o.infill, singleRecord(1, 1.7, &DAOInfillPatternPart::lineDistance));
             o.infill->updateSliceDialog();
         },
         false},
        // a slicer's triangle shown, densities not refreshed until onUpdate
        {"triangle from the slicer",
         [](OwnedDialog& o) {
             std::unique_ptr<InfillBase2D> triangle(InfillFactory::generateTriangleLine(450.0, 24.0));
             o.infill->SetFromSlicerConfiguration(3, triangle.get());
             o.infill->updateSliceDialog();
             o.infill->onUpdate();
         },
         false},
        // the owner's box on another kind than the record's: that page at the extruder's width
        {"another kind in the owner's box",
         [](OwnedDialog& o) {
             o.infill->setExtruderDialog(o.extruder);
             ExtruderModel e = o.extruder->getModel();
             e.lineWidth = 0.55;
             o.extruder->setModel(e);
             o.extruder->setGUIFromModel();
             o.kinds.setCurrentIndex(4);
             o.infill->setModel(o.infill->formModel());
             o.kinds.setCurrentIndex(7);
             o.infill->setModel(o.infill->formModel());
         },
         false},
        // a density given to the grid's page, then no pattern: every page as new
        {"density given, then no pattern",
         [](OwnedDialog& o) {
             load(*o.infill, gridRecord());
             o.infill->setShownDensity(35);
             load(*o.infill, singleRecord(6, 1.1, &DAOInfillPatternPart::zigZagDistance));
             o.infill->setShownDensity(25);
             load(*o.infill, DAOInfillModel());
             o.infill->onUpdate();
         },
         false},
        // checks that pass, and the shown page's width given to the extruder
        {"checked and the width given",
         [](OwnedDialog& o) {
             o.infill->setExtruderDialog(o.extruder);
             load(*o.infill, gridRecord());
             o.infill->checkValues();
             o.infill->updateExtrusionWidthToEDialog();
         },
         false},
        // a field that is no number: the dialog, the page and the message are shown
        {"a check that fails",
         [](OwnedDialog& o) {
             load(*o.infill, singleRecord(4, std::nan(""), &DAOInfillPatternPart::concentricDistance));
             ModalAnswerer answerer;
             LogCapture quiet;
             o.infill->checkValues();
             o.infill->hide();
             ASSERT_EQ(answerer.titles(), std::vector<QString>{"Infill"});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDialog first(true), last(false);
        c.calls(first);
        c.calls(last);
        EXPECT_EQ(last.infill->findChildren<QWidget*>().isEmpty(), !c.makesForms);
        EXPECT_EQ(recordValues(last.infill->getModel()), recordValues(first.infill->getModel()));
        EXPECT_EQ(last.infill->getCurrentPercentage(), first.infill->getCurrentPercentage());
        EXPECT_EQ(last.infill->getCurrentOverlap(), first.infill->getCurrentOverlap());
        EXPECT_EQ(last.infill->getErrorValue(), first.infill->getErrorValue());
        EXPECT_EQ(last.density.text(), first.density.text());
        EXPECT_EQ(last.overlap.text(), first.overlap.text());
        EXPECT_EQ(last.kinds.currentIndex(), first.kinds.currentIndex());
        EXPECT_EQ(last.extruder->extrusionWidthText(), first.extruder->extrusionWidthText());
        EXPECT_EQ(recordValues(last.infill->formModel()), recordValues(first.infill->formModel()));
        const Built a = build(*first.infill), b = build(*last.infill);
        EXPECT_EQ(b.kind, a.kind);
        if (a.pattern && b.pattern)
            EXPECT_EQ(patternFields(b.pattern.get()), patternFields(a.pattern.get()));
        EXPECT_EQ(b.pattern == nullptr, a.pattern == nullptr);
        EXPECT_EQ(last.infill->findChildren<QWidget*>().isEmpty(), !c.makesForms) << "made by a reading call";

        // shown, the forms are those the first dialog shows, with the owner's connections
        last.infill->show();
        first.infill->show();
        EXPECT_EQ(shownForms(*last.infill), shownForms(*first.infill));
        {
            ModalAnswerer answerer;  // a refused field is named again
            LogCapture quiet;
            for (OwnedDialog* o : {&first, &last}) {
                o->infill->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
                EXPECT_EQ(o->oks, 1);
            }
        }
        EXPECT_EQ(last.infill->isVisible(), first.infill->isVisible());
        EXPECT_EQ(recordValues(last.infill->getModel()), recordValues(first.infill->getModel()));
    }
}
