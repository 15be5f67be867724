#include <gtest/gtest.h>

#include <clocale>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "app/FieldChecks.h"
#include "support/GuiTestEnv.h"

namespace {

struct FieldCase {
    const char* text;
    bool doubleFails;
    bool intFails;
};

const FieldCase kCases[] = {
    {"12.5", false, true},
    {"-3", false, false},
    {"+0.25", false, true},
    {"1e3", false, true},
    {" 7 ", false, false},
    {"12,5", true, true},         // no decimal comma, whatever the locale
    {"1,000", true, true},        // no group separators
    {"", true, true},
    {"   ", true, true},
    {"nan", true, true},          // Qt reads these as numbers; no field means them
    {"inf", true, true},
    {"-inf", true, true},
    {"1e400", true, true},        // beyond the double range
    {"2.0", false, true},
    {"0x10", true, true},
    {"2147483647", false, false},
    {"2147483648", false, true},  // beyond the 32-bit range
    {"-2147483648", false, false},
    {"-2147483649", false, true},
};

}  // namespace

TEST(FieldChecks, AcceptExactlyTheFiniteNumbersOfTheCLocale)
{
    ensureGuiApp();
    // A user locale whose decimal separator is a comma changes nothing.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* cLocale = std::setlocale(LC_NUMERIC, nullptr);
    const std::string savedLocale = cLocale ? cLocale : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    QLineEdit field;
    for (const FieldCase& c : kCases) {
        SCOPED_TRACE(c.text);
        field.setText(c.text);
        beginFieldCheck();
        bool error = !c.doubleFails;  // the opposite of the outcome: the check must write it
        checkDoubleField(&field, error);
        EXPECT_EQ(error, c.doubleFails);
        error = !c.intFails;
        checkIntField(&field, error);
        EXPECT_EQ(error, c.intFails);
        EXPECT_EQ(field.text(), QString(c.text));  // never changed
    }
    std::setlocale(LC_NUMERIC, savedLocale.c_str());
    QLocale::setDefault(previous);
}

TEST(FieldChecks, FailuresSelectAndFocusPassesLeaveTheFieldAlone)
{
    ensureGuiApp();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    QLineEdit* fields[4];
    const char* texts[] = {"abc", "1.5", "x", "y"};
    for (int i = 0; i < 4; ++i) {
        fields[i] = new QLineEdit(texts[i], &dialog);
        layout->addWidget(fields[i]);
    }
    ASSERT_TRUE(showActive(&dialog));
    fields[1]->setFocus();
    fields[1]->setSelection(1, 1);
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == fields[1]; }, 5000));

    bool errors[4] = {false, true, false, false};
    beginFieldCheck();
    checkDoubleField(fields[1], errors[1]);
    EXPECT_FALSE(errors[1]);  // a pass clears a flag set before
    EXPECT_EQ(fields[1]->selectedText(), QString("."));  // and keeps selection and focus
    EXPECT_EQ(QApplication::focusWidget(), fields[1]);
    // Each failing field has its text selected and the focus in turn (a line edit drops
    // its selection when the focus moves on).
    for (int i : {0, 2, 3}) {
        if (i == 3)
            checkIntField(fields[i], errors[i]);
        else
            checkDoubleField(fields[i], errors[i]);
        EXPECT_TRUE(errors[i]) << i;
        EXPECT_EQ(fields[i]->selectedText(), QString(texts[i])) << i;
        EXPECT_EQ(QApplication::focusWidget(), fields[i]) << i;
    }
    processEventsFor(50);
    EXPECT_EQ(QApplication::focusWidget(), fields[3]);  // the last one checked
    EXPECT_EQ(fields[3]->selectedText(), QString("y"));
    EXPECT_TRUE(fields[0]->styleSheet().isEmpty());
}
