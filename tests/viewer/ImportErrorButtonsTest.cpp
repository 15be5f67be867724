// What the import tells the user: the repair dialog of an import with one good file and two
// refused ones, driven by clicks on its buttons, and the warning about a mesh far larger
// than the bed.
#include <gtest/gtest.h>

#include <fstream>
#include <cstdint>

#include <unistd.h>
#include <string>

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "fuzz/HostileMeshFiles.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_importFileErrorDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/ImportFileErrorDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/ArrangeDialog.h"
#include "support/LogCapture.h"

namespace {

void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// What one showing of the repair dialog looked like.
struct Shown {
    int rows = 0;
    QString okText, cancelText, help;
    // every Error cell lies inside the table's view, unscrolled, and is tall enough for its
    // wrapped text
    bool reasonsReadable = true;
    QString unreadable;  // the first reason that was not
};

class ImportErrorButtonsTest : public CubeWindowTest {
protected:
    ImportErrorButtonsTest() : CubeWindowTest("import-error-buttons") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        // a long reason, and one in the file's own numbering
        lying = env.work + "/a-file-whose-count-field-lies-about-its-facets.stl";
        writeBytes(lying, hostile::binaryStl(0x80000001u, 1, 1.0f));
        pastIndex = env.work + "/index-past.obj";
        writeBytes(pastIndex, "v 0 0 0\nv 10 0 0\nv 0 10 0\nv 10 10 0\nf 1 4 5\n");
        answerer.otherModal = [this](QWidget* modal) {
            if (qobject_cast<QProgressDialog*>(modal) != nullptr)
                return true;  // modal too: left alone
            auto* dialog = qobject_cast<ImportFileErrorDialog*>(modal);
            if (dialog == nullptr || !dialog->isVisible())
                return false;
            record(dialog);
            QTest::mouseClick(dialog->ui->buttonBox->button(clicked), Qt::LeftButton);
            return true;
        };
    }

    void record(ImportFileErrorDialog* dialog)
    {
        Shown s;
        QTableWidget* table = dialog->ui->tableWidget;
        s.rows = table->rowCount();
        s.okText = dialog->ui->buttonBox->button(QDialogButtonBox::Ok)->text();
        s.cancelText = dialog->ui->buttonBox->button(QDialogButtonBox::Cancel)->text();
        s.help = dialog->ui->buttonsHelp->isVisible() ? dialog->ui->buttonsHelp->text() : QString();
        const QFontMetrics metrics(table->font());
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, 1);
            const QRect cell = table->visualItemRect(item);
            // a cell's text has a few pixels of margin on each side
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, cell.width() - 8, 100000), Qt::TextWordWrap, item->text());
            const bool inside = cell.left() >= 0 && cell.right() <= table->viewport()->width() && cell.top() >= 0 &&
                                cell.bottom() <= table->viewport()->height() && wrapped.width() <= cell.width() - 8 &&
                                wrapped.height() <= cell.height();
            if (!inside && s.reasonsReadable) {
                s.reasonsReadable = false;
                s.unreadable = item->text();
            }
        }
        shown.push_back(s);
        EXPECT_FALSE(isUniform(saveWindowPng(dialog, "import-error-buttons")));
    }

    void import(QStringList files) { viewer->onImport(&files); }

    ModalAnswerer answerer;
    QDialogButtonBox::StandardButton clicked = QDialogButtonBox::Ok;
    std::vector<Shown> shown;
    std::string lying, pastIndex;
};

}  // namespace

// The buttons say what they do, every reason fits the dialog, and the first button places
// the good file, only it, without a further box.
TEST_F(ImportErrorButtonsTest, ImportTheFilesThatPassedPlacesTheGoodFileOnly)
{
    clicked = QDialogButtonBox::Ok;
    import({QString::fromStdString(lying), QString::fromStdString(cube), QString::fromStdString(pastIndex)});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rows, 2);
    EXPECT_EQ(shown[0].okText, "Import the Files That Passed");
    EXPECT_EQ(shown[0].cancelText, "Import None");
    EXPECT_TRUE(shown[0].help.contains("the rows with an error are left out")) << shown[0].help.toStdString();
    // it lists the refused files only, and says so
    EXPECT_TRUE(shown[0].help.startsWith("The files listed were refused.")) << shown[0].help.toStdString();
    EXPECT_TRUE(shown[0].reasonsReadable) << shown[0].unreadable.toStdString();
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    EXPECT_EQ(viewer->meshList.entries[0].name, cube);
    EXPECT_EQ(instanceCount(viewer), 1u);
    EXPECT_EQ(viewer->ui->treeWidget->topLevelItemCount(), 1);
}

// A new plate holds neither the repair dialog nor the arrange dialog: the first import
// that arranges makes the one, the first refused file the other, and later imports reuse
// each.
TEST_F(ImportErrorButtonsTest, TheDialogsOfAnImportAreMadeByTheFirstImportThatNeedsThem)
{
    const auto repairs = [this] { return viewer->findChildren<ImportFileErrorDialog*>().size(); };
    const auto arranges = [this] { return viewer->findChildren<ArrangeDialog*>().size(); };
    EXPECT_EQ(repairs(), 0);
    EXPECT_EQ(arranges(), 0);
    import({QString::fromStdString(cube)});
    EXPECT_EQ(instanceCount(viewer), 1u);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(repairs(), 0);
    EXPECT_EQ(arranges(), 1);
    clicked = QDialogButtonBox::Ok;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        import({QString::fromStdString(lying), QString::fromStdString(cube)});
        ASSERT_EQ(shown.size(), size_t(round));
        EXPECT_EQ(shown.back().rows, 1);
        EXPECT_EQ(instanceCount(viewer), size_t(1 + round));
        EXPECT_EQ(repairs(), 1);
        EXPECT_EQ(arranges(), 1);
    }
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
}

// "Import None" places nothing and keeps nothing: the good file, imported again, is read
// and placed instead of being taken for a model already there.
TEST_F(ImportErrorButtonsTest, ImportNoneLeavesNothingBehind)
{
    clicked = QDialogButtonBox::Cancel;
    import({QString::fromStdString(cube), QString::fromStdString(lying), QString::fromStdString(pastIndex)});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(viewer->meshList.entries.empty());
    EXPECT_EQ(instanceCount(viewer), 0u);
    EXPECT_EQ(viewer->ui->treeWidget->topLevelItemCount(), 0);

    captureLog();
    import({QString::fromStdString(cube)});
    const std::string log = capturedLog();
    EXPECT_NE(log.find("readStlFile _sha1"), std::string::npos) << "read again";
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    EXPECT_EQ(instanceCount(viewer), 1u);
    EXPECT_EQ(shown.size(), 1u);
}

// Under a memory budget lower than a file would take, the import ends in one box, the
// repair dialog naming the file and the figure, before the file is read; nothing of it is
// left on the plate, in its lists or in its tree.
TEST_F(ImportErrorButtonsTest, AFilePastTheMemoryBudgetEndsInOneBoxWithNothingLeft)
{
    const std::string sparse = env.work + "/two-million-facets.stl";
    {
        std::ofstream out(sparse, std::ios::binary);
        std::string head(80, ' ');
        head += std::string("\x80\x84\x1e\x00", 4);  // 2 000 000 facets
        out << head;
    }
    ASSERT_EQ(truncate(sparse.c_str(), off_t(84 + 50 * uint64_t(2000000))), 0);  // 100 MB, a hole
    viewer->_limits.maxMemoryBytes = uint64_t(64) << 20;
    clicked = QDialogButtonBox::Ok;
    {
        LogCapture quiet;
        import({QString::fromStdString(sparse)});
    }
    viewer->_limits.maxMemoryBytes = UINT64_MAX;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    const auto dialogs = viewer->findChildren<ImportFileErrorDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    const QString reason = dialogs[0]->ui->tableWidget->item(0, 1)->text();
    EXPECT_TRUE(reason.startsWith("Refused: two-million-facets.stl would take about 957 MB of memory")) << reason.toStdString();
    EXPECT_TRUE(viewer->meshList.entries.empty());
    EXPECT_EQ(instanceCount(viewer), 0u);
    EXPECT_EQ(viewer->ui->treeWidget->topLevelItemCount(), 0);
}

// A mesh far larger than the bed is imported as it is, with one warning that names it and
// asks about its units; one that merely does not fit is said to find no room.
TEST_F(ImportErrorButtonsTest, AMeshFarLargerThanTheBedAsksAboutItsUnits)
{
    ASSERT_GT(viewer->bed.volumeX, 0.0);
    const float bedSide = float(viewer->bed.volumeX);
    const std::string inches = env.work + "/in-micrometres.stl";
    writeCubeStl(inches, bedSide * 6);
    const std::string large = env.work + "/large.stl";
    writeCubeStl(large, bedSide * 2);
    // no room on the bed for it: said so, no more
    import({QString::fromStdString(large)});
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_TRUE(answerer.boxes[0].text.startsWith("The bed has no free room for these meshes"))
        << answerer.boxes[0].text.toStdString();
    EXPECT_TRUE(answerer.boxes[0].text.endsWith("\nlarge.stl")) << answerer.boxes[0].text.toStdString();
    answerer.boxes.clear();
    import({QString::fromStdString(inches)});
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Import");
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(answerer.boxes[0].text.contains("in-micrometres.stl is ")) << answerer.boxes[0].text.toStdString();
    EXPECT_TRUE(answerer.boxes[0].text.contains("wrong units?")) << answerer.boxes[0].text.toStdString();
    EXPECT_EQ(instanceCount(viewer), 2u);
}
