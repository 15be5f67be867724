// The density a user gives a pattern in the infill dialog: typed into the grid's or the
// triangle's sum it reaches the line sets and stays after OK; a pattern picked from the list
// takes the density the page before it showed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/DialogTestTools.h"
#include "dialogs/InfillSummaryChecks.h"
#include "dialogs/InfillDialog.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "store/DAOInfillModel.h"
#include "support/GuiTestEnv.h"

namespace {

using dialogtesttools::pick;

class InfillDensityTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        dialog = std::make_unique<InfillDialog>();
        ASSERT_TRUE(showActive(dialog.get()));
    }

    std::unique_ptr<InfillDialog> dialog;
    ModalAnswerer answerer;
};

}  // namespace

// "15" typed into the triangle's density, then OK: 15 it stays, shared by the three line
// sets (5 % each: 8 mm apart at 0.4 mm), and the pattern is built at that spacing.
TEST_F(InfillDensityTest, ADensityTypedIntoTheTriangleOrGridSumIsKept)
{
    const struct {
        const char* entry;
        const char* typed;
        uint32_t distance;  // micrometres between each set's lines
    } cases[] = {{"Triangle", "15", 8000}, {"Grid", "10", 8000}};  // a new grid is 20 % already
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        dialog = std::make_unique<InfillDialog>();  // a dialog of its own for each pattern
        ASSERT_TRUE(showActive(dialog.get()));
        ASSERT_NO_FATAL_FAILURE(pick(dialog->form()->comboBox, c.entry));
        QLineEdit* sum =
            QString(c.entry) == "Grid" ? dialog->form()->GridPercentage : dialog->form()->TrianglePercentage;
        ASSERT_TRUE(dialogtesttools::typeThenLeave(sum, c.typed, dialog->form()->comboBox));
        dialog->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(sum->text(), c.typed);
        EXPECT_EQ(dialog->getCurrentPercentage(), c.typed);
        int kind = 0;
        InfillBase2D* made = nullptr;
        dialog->SetSlicerConfiguration(kind, made);
        std::unique_ptr<InfillBase2D> pattern(made);
        if (auto* triangle = dynamic_cast<TriangleLineInfill*>(made)) {
            for (const ParallelLineInfill* set :
                 {&triangle->horizontalLines(), &triangle->verticalLines(), &triangle->closingLines()})
                EXPECT_EQ(set->getDistance(), c.distance);
        } else if (auto* grid = dynamic_cast<GridLineInfill*>(made)) {
            EXPECT_EQ(grid->horizontalLines().getDistance(), c.distance);
            EXPECT_EQ(grid->verticalLines().getDistance(), c.distance);
        } else {
            ADD_FAILURE() << "no line pattern built";
        }
    }
}

// The density shown on one page goes with the user's pick to the next: 20 % of lines become
// 20 % of hexagons, then of a triangle, then of concentric rings.
TEST_F(InfillDensityTest, APickedPatternKeepsTheDensityShown)
{
    ASSERT_NO_FATAL_FAILURE(pick(dialog->form()->comboBox, "Line"));
    ASSERT_TRUE(dialogtesttools::typeThenLeave(dialog->form()->LinePercentage, "20", dialog->form()->comboBox));
    EXPECT_EQ(dialog->form()->LineDistance->text(), "2");
    const struct {
        const char* entry;
        QLineEdit* density;
    } picks[] = {{"Hex", dialog->form()->HexDensity},
                 {"Triangle", dialog->form()->TrianglePercentage},
                 {"Concentric", dialog->form()->ConcentricPercentage}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.entry);
        ASSERT_NO_FATAL_FAILURE(pick(dialog->form()->comboBox, p.entry));
        EXPECT_EQ(p.density->text(), "20");
        EXPECT_EQ(dialog->getCurrentPercentage(), "20");
    }
    EXPECT_EQ(dialog->form()->ConcentricDistance->text(), "2");
}

// A density typed on a page, then OK, reads back as typed on the page, in the form's summary
// and once the stored record is shown again, while the spacing kept is the one the typing gave.
TEST_F(InfillDensityTest, ATypedDensityShowsBackAsTyped)
{
    struct Case {
        const char* entry;        // the dialog's list
        const char* fieldName;    // the page's density, or the sum of its line sets
        const char* typed;
        double DAOInfillModel::*distance;  // one spacing the record keeps
        const char* spacing;      // that spacing, in mm as the field writes it
    };
    const Case cases[] = {
        // 0.4 mm lines 1.33333 mm apart: exactly 30.0001 %
        {"Line", "LinePercentage", "30", &DAOInfillModel::lineDistance, "1.33333"},
        {"Concentric", "ConcentricPercentage", "30", &DAOInfillModel::concentricDistance, "1.33333"},
        // two sets of 15 % each, 2.66667 mm apart
        {"Grid", "GridPercentage", "30", &DAOInfillModel::gridHorizontalDistance, "2.66667"},
        // a density that no shorter text gives keeps its six digits
        {"Line", "LinePercentage", "33.3333", &DAOInfillModel::lineDistance, "1.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.typed);
        dialog = std::make_unique<InfillDialog>();
        QLineEdit summary;
        dialog->setOptionalLineEdit(&summary);
        ASSERT_TRUE(showActive(dialog.get()));
        ASSERT_NO_FATAL_FAILURE(pick(dialog->form()->comboBox, c.entry));
        auto* density = dialog->findChild<QLineEdit*>(c.fieldName);
        ASSERT_NE(density, nullptr);
        ASSERT_TRUE(dialogtesttools::typeThenLeave(density, c.typed, dialog->form()->comboBox));
        QTest::mouseClick(dialog->form()->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        ASSERT_FALSE(dialog->isVisible());
        EXPECT_EQ(density->text(), c.typed);
        EXPECT_EQ(summary.text(), c.typed);

        const DAOInfillModel kept = dialog->getModel();
        EXPECT_EQ(QString::number(kept.*c.distance, 'g', 6), c.spacing);
        auto shownAgain = std::make_unique<InfillDialog>();
        QLineEdit again;
        shownAgain->setOptionalLineEdit(&again);
        shownAgain->setModel(kept);
        shownAgain->setGUIFromModel();
        shownAgain->onUpdate();
        EXPECT_EQ(again.text(), c.typed);  // before the form is made
        shownAgain->form();
        EXPECT_EQ(shownAgain->findChild<QLineEdit*>(c.fieldName)->text(), c.typed);
        EXPECT_EQ(again.text(), c.typed);
        EXPECT_DOUBLE_EQ(shownAgain->getModel().*c.distance, kept.*c.distance);
    }
}
