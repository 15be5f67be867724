#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTextBrowser>
#include <QTextEdit>
#include <QUrl>

#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "update/CheckForUpdate.h"

namespace {

// Takes the links the help commands hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher()
    {
        // Qt invokes the handler by its name through the meta-object, so "open" has to remain a
        // slot taking a QUrl. Both schemes are registered, so an http link would be recorded as
        // well and fail the scheme check rather than start a browser.
        QDesktopServices::setUrlHandler("https", this, "open");
        QDesktopServices::setUrlHandler("http", this, "open");
    }
    ~UrlCatcher() override
    {
        // The registration is global to the process and would outlive this object, leaving later
        // links without a receiver.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
    }
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

// Searches direct children alone, so a dialog given another parent, or none, is not counted.
std::vector<QDialog*> dialogsNamed(QWidget* parent, const QString& name)
{
    std::vector<QDialog*> found;
    for (QDialog* d : parent->findChildren<QDialog*>(name, Qt::FindDirectChildrenOnly))
        found.push_back(d);
    return found;
}

class HelpCommandsTest : public testing::Test {
protected:
    // The fixture's env member is constructed before SetUp runs, so its folder is ready here, and
    // the database is written before a test body creates its window. The About test expects the
    // same version without the R: 1_1_0.
    void SetUp() override { writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0"); }
    GuiTestEnv env{"help-commands"};
};

}  // namespace

TEST_F(HelpCommandsTest, AboutAndCreditsOpenANewWindowEachTime)
{
    SlicerMain window;
    window.show();
    window.HelpAbout();
    window.HelpAbout();
    window.HelpCredits();
    processEventsFor(50);
    const auto abouts = dialogsNamed(&window, "aboutDialog");
    ASSERT_EQ(abouts.size(), 2u);
    EXPECT_NE(abouts[0], abouts[1]);
    EXPECT_TRUE(abouts[0]->isVisible() && abouts[1]->isVisible());
    EXPECT_FALSE(abouts[0]->isModal());
    EXPECT_EQ(abouts[0]->windowTitle(), "About");
    EXPECT_EQ(abouts[0]->size(), QSize(535, 511));
    EXPECT_FALSE(abouts[0]->windowIcon().isNull());
    const QString about = abouts[0]->findChild<QTextBrowser*>("textBrowser")->toPlainText();
    EXPECT_TRUE(about.contains("Quintrel3D Slicer"));
    EXPECT_TRUE(about.contains("VERSION: 1_1_0"));
    saveWindowPng(abouts[0], "help-about");

    const auto credits = dialogsNamed(&window, "creditDialog");
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0]->windowTitle(), "Credits");
    auto* browser = credits[0]->findChild<QTextBrowser*>("textBrowser");
    const QString text = browser->toPlainText();
    for (const char* part : {"ALPHA & BETA TESTERS", "SOFTWARE LIBRARIES & COMPONENTS", "Clipper Polygon Library: ",
                             "Qt: ", "Ogre3D; ", "Syoyo Fujita", "Henry Thomas", "Intel TBB: ", "Boost: ", "QWT: ",
                             "BOTAN: ", "SQLite ", "ICONS MADE BY"})
        EXPECT_TRUE(text.contains(part)) << part;
    // The plain text drops link targets, so the anchors are counted in the HTML.
    EXPECT_GE(browser->toHtml().count("<a href=\"https://"), 12);
    saveWindowPng(credits[0], "help-credits");

    // Cancel closes and releases a window
    QPointer<QDialog> first = abouts[0];
    first->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    // Deferred deletions are delivered explicitly here, as the test body runs outside an event
    // loop of its own. The QPointer turns null once the dialog is really destroyed, which a merely
    // hidden one would not show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(dialogsNamed(&window, "aboutDialog").size(), 1u);
}

TEST_F(HelpCommandsTest, CheckForUpdateReusesItsDialogAndStartsAgain)
{
    // an update address nobody answers: each run fetches and fails at once
    quint16 closedPort = 0;
    {
        // With no port given, listen takes a free one from the system. The end of the block
        // destroys the probe and closes that port again, so connections to it are refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress(QHostAddress::LocalHost)));
        closedPort = probe.serverPort();
    }
    QSettings().setValue("updateAddress",
                         QString("https://127.0.0.1:%1/updates/main").arg(closedPort));
    ModalAnswerer answerer;
    SlicerMain window;
    window.show();
    window.HelpCheckForUpdate();
    CheckForUpdate* dialog = window.checkForUpdateDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parent(), &window);
    EXPECT_EQ(dialog->textEdit->toPlainText(), "Launched update check");
    // during a run the command shows the dialog and says why it starts nothing
    dialog->hide();
    // No events have been processed by the test since the first call, so that check is still
    // pending when the second request comes.
    window.HelpCheckForUpdate();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->textEdit->toPlainText(), "Launched update check\nA check is under way: wait for its end");
    // Neither message contains the other, so both downloads must have reported. The leading
    // newline requires each to start a line after the first.
    const auto bothFailed = [&] {
        const QString text = dialog->textEdit->toPlainText();
        return text.contains("\nDownload Update File KO") &&
               text.contains("\nDownload Update File Signature KO");
    };
    ASSERT_TRUE(processEventsUntil(bothFailed, 20000));
    // Gives a surplus second box time to appear before the boxes are counted.
    processEventsFor(50);
    // Four lines make three newlines: the launch, the refused second request and the two failures.
    EXPECT_EQ(dialog->textEdit->toPlainText().count('\n'), 3);
    // both downloads failed: one box for the check
    EXPECT_EQ(answerer.titles(), (std::vector<QString>{"Download failed"}));

    // Replaces the old failure lines, so the last wait can be met by the new run's messages alone,
    // and shows that a new run clears the text instead of appending to it.
    dialog->textEdit->setPlainText("previous outcome");
    dialog->hide();
    window.HelpCheckForUpdate();
    EXPECT_EQ(window.checkForUpdateDialog, dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->textEdit->toPlainText(), "Launched update check");
    EXPECT_TRUE(processEventsUntil(bothFailed, 20000));
}

TEST_F(HelpCommandsTest, WebLinksGoToTheDesktopAndNothingElseHappens)
{
    SlicerMain window;
    window.show();
    UrlCatcher catcher;
    ModalAnswerer answerer;
    window.HelpWebSite();
    window.HelpForum();
    window.HelpTutorial();
    processEventsFor(50);
    ASSERT_EQ(catcher.urls.size(), 3u);
    EXPECT_EQ(catcher.urls[0].scheme(), "https");
    EXPECT_EQ(catcher.urls[0].path(), "/");
    EXPECT_EQ(catcher.urls[1].path(), "/forum/");
    EXPECT_EQ(catcher.urls[2].path(), "/slicer.html");
    EXPECT_EQ(catcher.urls[2].fragment(), "doc");
    EXPECT_EQ(catcher.urls[0].host(), catcher.urls[2].host());
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(HelpCommandsTest, SupportFormsAreIndependentAndStartFromTheTemplate)
{
    SlicerMain window;
    window.show();
    window.HelpSupport();
    window.HelpSupport();
    processEventsFor(50);
    const auto forms = dialogsNamed(&window, "supportDialog");
    ASSERT_EQ(forms.size(), 2u);
    QDialog* a = forms[0];
    QDialog* b = forms[1];
    EXPECT_EQ(a->windowTitle(), "Support");
    EXPECT_EQ(a->size(), QSize(648, 464));
    struct List {
        const char* name;
        std::vector<const char*> items;
    };
    const List lists[] = {
        {"comboBox", {"Happy", "Cool", "Wink", "Grinning", "Neutral", "Confused", "Sad", "Upset", "Angry"}},
        {"comboBox_2", {"Bug", "Workaround", "Documentation", "Question", "Request for Feature", "Improvement"}},
        {"comboBox_3", {"Windows", "Linux", "OS X"}},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.name);
        auto* box = a->findChild<QComboBox*>(l.name);
        ASSERT_NE(box, nullptr);
        // Stops the test on a wrong count, which also keeps the index into the expected items
        // within range below.
        ASSERT_EQ(box->count(), int(l.items.size()));
        EXPECT_EQ(box->currentIndex(), 0);
        for (int i = 0; i < box->count(); ++i) {
            EXPECT_EQ(box->itemText(i), l.items[i]);
            EXPECT_FALSE(box->itemIcon(i).isNull());
        }
    }
    const QString description = a->findChild<QTextEdit*>("textEdit")->toPlainText();
    EXPECT_TRUE(description.startsWith("Try to put a Short Description:"));
    EXPECT_TRUE(description.contains("- Printer Brand and Model: REPLACE ME"));
    EXPECT_LE(a->findChild<QTextEdit*>("textEdit")->maximumHeight(), 192);
    saveWindowPng(a, "help-support");

    // edits in one form leave the other alone; Ok with anything just closes
    a->findChild<QLineEdit*>("lineEdit_2")->setText("not an address");
    // Index 2 is "OS X", different from the initial 0, so a selection shared between the forms
    // would show up in the second one.
    a->findChild<QComboBox*>("comboBox_3")->setCurrentIndex(2);
    EXPECT_TRUE(b->findChild<QLineEdit*>("lineEdit_2")->text().isEmpty());
    EXPECT_EQ(b->findChild<QComboBox*>("comboBox_3")->currentIndex(), 0);
    QPointer<QDialog> closed = a;
    a->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(b->isVisible());
}

#include "HelpCommandsTest.moc"
