// The G-code text editor form on a plain dialog, as both slicer dialogs use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "support/GuiTestEnv.h"
#include "tests/forms/QuickFormTestTools.h"
#include "ui_gCodeSimpleEditor.h"

namespace {

// gtest calls SetUpTestSuite once before it constructs the first fixture object, so the
// application is there when the QDialog member is built; a QWidget can't be created without one.
// Each test then gets a fresh dialog with the form set up on it.
class GCodeEditorFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApp(); }
    void SetUp() override { ui.setupUi(&dialog); }

    // Runs the dialog modally and presses `which` once it shows.
    int pressWhileModal(QDialogButtonBox::StandardButton which)
    {
        // exec() blocks in its own event loop, so the click is queued beforehand and fires once
        // that loop runs. With the dialog as context object, the pending call is dropped if the
        // dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [this, which] { ui.buttonBox->button(which)->click(); });
        return dialog.exec();
    }

    // The dialog is the parent of both form widgets and deletes them; ui is just a set of pointers
    // into it.
    QDialog dialog;
    Ui_gCodeSimpleEditor ui;
};

TEST_F(GCodeEditorFormTest, TwoWidgetsInFixedPlacesWithoutALayout)
{
    EXPECT_EQ(dialog.objectName(), "gCodeSimpleEditor");
    EXPECT_EQ(dialog.size(), QSize(593, 613));
    EXPECT_EQ(dialog.windowTitle(), "GCode");
    EXPECT_EQ(dialog.layout(), nullptr);

    EXPECT_EQ(ui.buttonBox->objectName(), "buttonBox");
    EXPECT_EQ(ui.buttonBox->parentWidget(), &dialog);
    EXPECT_EQ(ui.buttonBox->orientation(), Qt::Horizontal);
    EXPECT_EQ(ui.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(ui.textEditGCode->objectName(), "textEditGCode");
    EXPECT_EQ(ui.textEditGCode->parentWidget(), &dialog);
    EXPECT_TRUE(ui.textEditGCode->acceptRichText());

    // No layout means no reaction to a resize: at a height of 300 the button box still has its top
    // at 570, outside the visible area.
    dialog.resize(900, 300);
    EXPECT_EQ(ui.buttonBox->geometry(), QRect(240, 570, 341, 32));
    EXPECT_EQ(ui.textEditGCode->geometry(), QRect(10, 10, 571, 551));
}

TEST_F(GCodeEditorFormTest, OkAcceptsAndCancelRejectsWithoutCallerCode)
{
    EXPECT_EQ(pressWhileModal(QDialogButtonBox::Ok), QDialog::Accepted);
    EXPECT_EQ(pressWhileModal(QDialogButtonBox::Cancel), QDialog::Rejected);
}

TEST_F(GCodeEditorFormTest, TabReachesTheButtonsBeforeTheEditor)
{
    std::vector<QWidget*> stops;
    // The focus chain is a ring, so the walk ends when it comes round to the dialog.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) != 0)
            stops.push_back(w);
    // A widget that isn't a tab stop gets the index stops.size(). The assertion below excludes
    // that for the editor, and a button with that index would then fail its comparison too.
    const auto place = [&stops](QWidget* w) { return std::find(stops.begin(), stops.end(), w) - stops.begin(); };
    const auto editor = place(ui.textEditGCode);
    ASSERT_LT(editor, std::ptrdiff_t(stops.size()));
    EXPECT_LT(place(ui.buttonBox->button(QDialogButtonBox::Ok)), editor);
    EXPECT_LT(place(ui.buttonBox->button(QDialogButtonBox::Cancel)), editor);
}

TEST_F(GCodeEditorFormTest, PastedFormattingIsKeptWhilePlainTextComesBack)
{
    // The clipboard takes ownership of the mime data, so nothing deletes it here.
    auto* mime = new QMimeData;
    mime->setHtml("<b>G28</b> <i>; home</i>");
    mime->setText("G28 ; home");
    QApplication::clipboard()->setMimeData(mime);
    ui.textEditGCode->paste();
    EXPECT_TRUE(ui.textEditGCode->toHtml().contains("font-weight:600")) << ui.textEditGCode->toHtml().toStdString();
    EXPECT_EQ(ui.textEditGCode->toPlainText(), "G28 ; home");
}

TEST(GCodeEditorForm, ANamedDialogKeepsItsName)
{
    ensureGuiApp();
    QDialog dialog;
    dialog.setObjectName("x");
    Ui_gCodeSimpleEditor ui;
    ui.setupUi(&dialog);
    EXPECT_EQ(dialog.objectName(), "x");
}

TEST(GCodeEditorForm, ItsOnlyTextIsTranslatedUnderItsContext)
{
    ensureGuiApp();
    formtesttools::RecordingTranslator recorder;
    // The lookups happen inside setupUi, so the recorder has to be installed before it and removed
    // before it goes out of scope.
    QCoreApplication::installTranslator(&recorder);
    {
        QDialog dialog;
        Ui_gCodeSimpleEditor ui;
        ui.setupUi(&dialog);
    }
    QCoreApplication::removeTranslator(&recorder);
    std::set<std::pair<QString, QString>> own;
    // Matching on either half catches both a second text under this context and this text under
    // another one, while lookups made by Qt itself stay out.
    for (const auto& entry : recorder.asked)
        if (entry.first == "gCodeSimpleEditor" || entry.second == "GCode")
            own.insert(entry);
    EXPECT_EQ(own, (std::set<std::pair<QString, QString>>{{"gCodeSimpleEditor", "GCode"}}));
}

TEST_F(GCodeEditorFormTest, Picture)
{
    ui.textEditGCode->setPlainText("G28 ; home\nG1 Z5 F3000");
    dialog.show();
    const QImage shot = saveWindowPng(&dialog, "gCodeSimpleEditor");
    ASSERT_FALSE(shot.isNull());
    // Counting stops at 8 colours, so 8 is also the highest result possible here.
    EXPECT_GE(formtesttools::colourCount(shot, 2, 8), 8u) << "the editor looks blank";
}

}  // namespace
