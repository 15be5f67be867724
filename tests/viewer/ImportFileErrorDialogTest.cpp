// The repair table of missing or changed mesh files: its rows, its buttons, its folder
// search, what it hands back, and repairs of OBJ files and of files with two instances
// that the import then reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTimer>

#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "viewer/ImportFileErrorDialog.h"
#include "ui_importFileErrorDialog.h"

namespace {

namespace fs = std::filesystem;

// Hashes what is at `path` at the moment of the call, so a test takes the digest before it moves
// or removes the file. Qt gives the hex in lower case; `upperCase` asks for the form the tests
// expect of an STL file, while the OBJ repairs below use the lower-case one.
QString sha1Of(const std::string& path, bool upperCase)
{
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    const QString hex = QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
    return upperCase ? hex.toUpper() : hex;
}

// Drives the repair dialog by itself, without a viewer: a test hands it rows with setImportData,
// clicks its buttons and reads the table back as text. The answerer stands in for the user,
// filling in file dialogs and collecting message boxes.
class ImportFileErrorDialogTest : public testing::Test {
protected:
    ImportFileErrorDialogTest() : env("import-error-dialog")
    {
        // Returning true means the modal was dealt with here. `folderAnswer` is read when the
        // dialog is already up, so a test has to set it before the click that opens one.
        answerer.otherModal = [this](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr)
                return false;
            fileDialogTitles.push_back(dialog->windowTitle());
            fileDialogFilters.push_back(dialog->nameFilters());
            // The edit is found by the object name it has in Qt's own file dialog; a native dialog
            // would offer no such child.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(folderAnswer);
            // QFileDialog declares accept() protected, so it is reached by name, as a slot.
            QMetaObject::invokeMethod(dialog, "accept");
            return true;
        };
    }

    std::string path(const std::string& name) const { return env.work + "/" + name; }
    // A cube STL of `size` mm at `name` under the working folder (684 bytes whatever the size).
    std::string cubeAt(const std::string& name, float size = 10.0f)
    {
        // `name` may hold folders, as in "tree/a/original.stl", so they are made before the file
        // is written.
        fs::create_directories(fs::path(path(name)).parent_path());
        // 84 bytes of header and count plus 12 facets of 50 bytes make the 684. Cubes of different
        // sides therefore differ in their digest but not in their file size, which the search test
        // relies on.
        writeCubeStl(path(name), size);
        return path(name);
    }
    // Builds a failure as the import would report it. `index` is the place in the lists given to
    // setImportData, which carry the expected values; `sha1` and `size` are what was found in the
    // file. Left at their defaults they describe a file that gave no content.
    static ImportFailure row(int index, const std::string& name, const QString& sha1 = {}, int64_t size = 0)
    {
        ImportFailure failure;
        failure.fileIndex = index;
        failure.entry.name = name;
        failure.entry.sha1 = sha1.toStdString();
        failure.entry.fileSize = size;
        return failure;
    }
    // A cell without an item gives a marker text instead of an empty string, so a missing cell
    // can't pass for an empty one.
    QString text(int r, int c) const
    {
        const QTableWidgetItem* item = dialog.ui->tableWidget->item(r, c);
        return item != nullptr ? item->text() : QString("<none>");
    }
    QStringList rowTexts(int r) const
    {
        QStringList texts;
        for (int c = 0; c < 6; ++c)
            texts << text(r, c);
        return texts;
    }
    // A row counts as ready when its six cells are all green; one cell of another colour is enough
    // for false. The row must exist with all its items.
    bool green(int r) const
    {
        for (int c = 0; c < 6; ++c)
            if (dialog.ui->tableWidget->item(r, c)->background().color() != QColor(Qt::green))
                return false;
        return true;
    }
    // Empties the record while reading it, so a call returns just the boxes shown since the call
    // before. A bare call is a way to drop what has piled up.
    std::vector<QString> boxTexts()
    {
        std::vector<QString> texts;
        for (const ModalAnswerer::Box& box : answerer.boxes)
            texts.push_back(box.title + "|" + box.text);
        answerer.boxes.clear();
        return texts;
    }
    const QString ready = "Import File Error|No error, ready to load.";

    // Members are built in this order and destroyed in reverse, so the environment and the
    // answerer are there before the dialog and outlive it.
    GuiTestEnv env;
    ModalAnswerer answerer;
    ImportFileErrorDialog dialog;
    // Typed into the next file dialog: a folder for the directory buttons, the path of a file for
    // Select File.
    QString folderAnswer;
    std::vector<QString> fileDialogTitles;
    std::vector<QStringList> fileDialogFilters;
};

TEST_F(ImportFileErrorDialogTest, TheFormHasSixColumnsAndFiveButtons)
{
    EXPECT_EQ(dialog.objectName(), "importFileErrorDialog");
    EXPECT_EQ(dialog.windowTitle(), "Error Reading Files");
    EXPECT_EQ(dialog.size(), QSize(622, 305));
    ASSERT_EQ(dialog.ui->tableWidget->columnCount(), 6);
    const char* headers[] = {"File", "Error", "Sha1", "Error", "Size", "Error"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(dialog.ui->tableWidget->horizontalHeaderItem(c)->text(), headers[c]);
    const std::pair<QPushButton*, const char*> buttons[] = {
        {dialog.ui->selectFile, "Select File"}, {dialog.ui->selectDirectory, "Select Directory"},
        {dialog.ui->retry, "Retry"}, {dialog.ui->updateChecksum, "Update Checksum"},
        {dialog.ui->searchDirectory, "Search Directory"}};
    for (const auto& button : buttons)
        EXPECT_EQ(button.first->text(), button.second);
    // Compares the whole set of flags, so one standard button too many fails as well as one too
    // few.
    EXPECT_EQ(dialog.ui->buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

// Follows one row through both steps of a repair. Pointing it to a folder changes the name alone;
// the digest and size errors stay until Update Checksum reads the file, and just then does the row
// turn green.
TEST_F(ImportFileErrorDialogTest, AMissingFileIsPointedToItsFolderThenAcceptedByUpdateChecksum)
{
    const std::string moved = cubeAt("moved/cube.stl");
    const QString sha1 = sha1Of(moved, true);
    const QString missing = QString::fromStdString(path("cube.stl"));
    // The lists expect a digest and 684 bytes, while the row brings no digest and size 0, so all
    // three Error cells are filled.
    dialog.setImportData({missing}, {sha1}, {684}, {row(0, missing.toStdString())});
    EXPECT_EQ(rowTexts(0), QStringList({missing, "Does not existIs not readable", "", "Incorrect :" + sha1, "0",
                                        "Size issue :684"}));
    EXPECT_TRUE(dialog.hasError);
    EXPECT_FALSE(green(0));
    EXPECT_TRUE(boxTexts().empty());

    // the folder: the file is there, what is stored of it stays until it is read again
    folderAnswer = QString::fromStdString(path("moved"));
    // The row keeps its file name and changes folder: "cube.stl" becomes "moved/cube.stl". No cell
    // was selected for this.
    dialog.ui->selectDirectory->click();
    EXPECT_EQ(fileDialogTitles, std::vector<QString>{"Select Directory"});
    EXPECT_EQ(rowTexts(0), QStringList({QString::fromStdString(moved), "", "", "Incorrect :" + sha1, "0",
                                        "Size issue :684"}));
    EXPECT_TRUE(dialog.hasError);

    dialog.ui->updateChecksum->click();
    EXPECT_EQ(rowTexts(0), QStringList({QString::fromStdString(moved), "", sha1, "", "684", ""}));
    EXPECT_TRUE(green(0));
    EXPECT_FALSE(dialog.hasError);
    EXPECT_EQ(boxTexts(), std::vector<QString>{ready});

    // Filled beforehand to show that the lists are replaced and not appended to.
    QStringList files{"junk"}, sha1s{"junk"};
    std::vector<qulonglong> sizes{1};
    dialog.generateForImportFiles(files, sha1s, sizes);
    EXPECT_EQ(files, QStringList{QString::fromStdString(moved)});
    EXPECT_EQ(sha1s, QStringList{sha1});
    EXPECT_EQ(sizes, std::vector<qulonglong>{684});
}

// The tree holds a decoy with the right name and size, the wanted content under another name, and
// a file of another length. Size is the cheap filter, the digest decides, and the name plays no
// part.
TEST_F(ImportFileErrorDialogTest, TheSearchFindsTheContentUnderAnotherNameAndHashesOnlyFilesOfAnExpectedSize)
{
    const std::string original = cubeAt("original.stl");
    const QString sha1 = sha1Of(original, true);
    fs::remove(original);
    cubeAt("tree/a/original.stl", 4.0f);  // its name, not its content
    const std::string renamed = cubeAt("tree/b/renamed.stl");
    std::ofstream(path("tree/other.bin")) << "another size";
    const QString missing = QString::fromStdString(original);
    dialog.setImportData({missing}, {sha1}, {684}, {row(0, original)});

    folderAnswer = QString::fromStdString(path("tree"));
    dialog.ui->searchDirectory->click();
    EXPECT_EQ(rowTexts(0), QStringList({QString::fromStdString(renamed), "", sha1, "", "684", ""}));
    // Both 684-byte cubes were hashed; the 12-byte other.bin was ruled out by its size.
    EXPECT_EQ(dialog.filesHashed, 2u);
    EXPECT_EQ(boxTexts(), std::vector<QString>{ready});
}

TEST_F(ImportFileErrorDialogTest, WithoutExpectationsOnlyTheFileCountsAndNothingIsFound)
{
    const std::string present = cubeAt("present.stl");
    cubeAt("tree/gone.stl");
    const QString gone = QString::fromStdString(path("gone.stl"));
    // With empty lists nothing is expected of either file. That is why "ABC", which is no real
    // digest, passes in the second row, and why size 0 in the first brings no "Size issue".
    dialog.setImportData({gone, QString::fromStdString(present)}, {}, {},
                         {row(0, gone.toStdString()), row(1, present, "ABC", 684)});
    EXPECT_EQ(rowTexts(0), QStringList({gone, "Does not existIs not readable", "", "", "0", ""}));
    EXPECT_EQ(rowTexts(1), QStringList({QString::fromStdString(present), "", "ABC", "", "684", ""}));
    EXPECT_FALSE(green(0));
    EXPECT_TRUE(green(1));
    folderAnswer = QString::fromStdString(path("tree"));
    // A file named gone.stl does lie in the tree, but the search matches content, and without an
    // expected digest and size there is nothing to match.
    dialog.ui->searchDirectory->click();
    EXPECT_EQ(text(0, 0), gone);
    EXPECT_EQ(dialog.filesHashed, 0u);
    // One row in error is enough to hold this flag, though the other row is green.
    EXPECT_TRUE(dialog.hasError);
}

TEST_F(ImportFileErrorDialogTest, EveryCleanRefreshSaysReadyAndASizeOnlyDifferenceIsReady)
{
    const std::string file = cubeAt("cube.stl");
    const QString sha1 = sha1Of(file, true);
    // The digest matches and the size doesn't: 700 expected, 684 found. The difference is shown in
    // the last cell but doesn't count as an error.
    dialog.setImportData({QString::fromStdString(file)}, {sha1}, {700}, {row(0, file, sha1, 684)});
    EXPECT_EQ(text(0, 5), "Size issue :700");
    EXPECT_FALSE(dialog.hasError);
    EXPECT_EQ(boxTexts(), std::vector<QString>{ready});
    dialog.ui->retry->click();
    EXPECT_EQ(boxTexts(), std::vector<QString>{ready});
    QStringList files, sha1s;
    std::vector<qulonglong> sizes;
    dialog.generateForImportFiles(files, sha1s, sizes);
    // The size found in the file is handed back, not the 700 that was expected.
    EXPECT_EQ(sizes, std::vector<qulonglong>{684});
}

// A row the reader refused shows the reason while it names that file, and is never ready;
// a row naming a FIFO is probed and hashed without waiting for a writer.
TEST_F(ImportFileErrorDialogTest, ARefusedRowShowsItsReasonWhileItNamesTheFileAndAFifoNeverBlocks)
{
    const std::string fifo = path("fifo.stl");
    // No process opens the other end, so an ordinary blocking open for reading would hang the test
    // at this file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ImportFailure refused = row(0, fifo);
    refused.reason = "is not a regular file";
    // The reason holds as long as the row's name equals this one; giving the row another name
    // below is what lifts the refusal.
    refused.refusedName = fifo;
    dialog.setImportData({QString::fromStdString(fifo)}, {}, {}, {refused});
    EXPECT_EQ(text(0, 1), "Refused: is not a regular file");
    EXPECT_TRUE(dialog.hasError);
    EXPECT_FALSE(green(0));
    EXPECT_TRUE(boxTexts().empty());

    dialog.ui->updateChecksum->click();
    EXPECT_EQ(text(0, 2), "");  // no digest of a FIFO
    EXPECT_EQ(text(0, 1), "Refused: is not a regular file");
    EXPECT_TRUE(boxTexts().empty());

    // pointed to a folder holding a file of that name: the refusal was of the other file
    const std::string moved = cubeAt("moved/fifo.stl");
    folderAnswer = QString::fromStdString(path("moved"));
    // The name turns from "fifo.stl" into "moved/fifo.stl" and no longer equals the refused one.
    // With no expected digest or size, an existing file is enough to make the row ready.
    dialog.ui->selectDirectory->click();
    EXPECT_EQ(text(0, 0), QString::fromStdString(moved));
    EXPECT_EQ(text(0, 1), "");
    EXPECT_FALSE(dialog.hasError);
    EXPECT_EQ(boxTexts(), std::vector<QString>{ready});
}

TEST_F(ImportFileErrorDialogTest, SelectFileWantsOneCellAndOkWithAnErrorHandsBackEmptyRows)
{
    const QString a = QString::fromStdString(path("a.stl")), b = QString::fromStdString(path("b.stl"));
    dialog.setImportData({a, b}, {}, {}, {row(0, a.toStdString()), row(1, b.toStdString())});
    const std::vector<QString> onlyOne{"Import Files|Only one row must be selected"};
    dialog.ui->selectFile->click();  // nothing selected
    EXPECT_EQ(boxTexts(), onlyOne);
    dialog.ui->tableWidget->setCurrentCell(0, 0, QItemSelectionModel::Select);
    // Select adds to the selection without clearing it, so two cells in two rows are now selected.
    dialog.ui->tableWidget->setCurrentCell(1, 2, QItemSelectionModel::Select);
    dialog.ui->selectFile->click();
    EXPECT_EQ(boxTexts(), onlyOne);
    // The count of selected cells is checked before any file dialog opens.
    EXPECT_TRUE(fileDialogTitles.empty());

    // one row: any form the importer reads may be chosen, a typed OBJ name too
    const std::string obj = path("model.obj");
    writeFileBytes(obj, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    dialog.ui->tableWidget->clearSelection();
    dialog.ui->tableWidget->setCurrentCell(0, 0, QItemSelectionModel::ClearAndSelect);
    folderAnswer = QString::fromStdString(obj);
    dialog.ui->selectFile->click();
    ASSERT_EQ(fileDialogFilters.size(), 1u);
    EXPECT_EQ(fileDialogFilters[0], QStringList{"Mesh files (*.stl *.obj *.gltf *.glb)"});
    EXPECT_EQ(text(0, 0), QString::fromStdString(obj));
    boxTexts();
    // Loads the two missing files afresh, since the first row now names model.obj and would no
    // longer be in error.
    dialog.setImportData({a, b}, {}, {}, {row(0, a.toStdString()), row(1, b.toStdString())});

    QStringList files{"junk"}, sha1s{"junk"};
    std::vector<qulonglong> sizes{1};
    // OK with errors left imports what passed: the rows in error come back empty, in place
    dialog.generateForImportFiles(files, sha1s, sizes);
    EXPECT_TRUE(boxTexts().empty());
    // Two empty entries and not an empty list: the places still match the caller's own lists, so
    // it can tell which file was left out.
    EXPECT_EQ(files, QStringList({QString(), QString()}));
    EXPECT_EQ(sha1s, QStringList({QString(), QString()}));
    EXPECT_EQ(sizes, std::vector<qulonglong>({0, 0}));
}

// Repairs through the plate viewer's import: the import reads the repaired files at once.
class ImportRepairTest : public CubeWindowTest {
protected:
    ImportRepairTest() : CubeWindowTest("import-repair")
    {
        answerer.otherModal = [this](QWidget* modal) {
            if (qobject_cast<QProgressDialog*>(modal) != nullptr)
                return true;  // modal too: left alone
            auto* dialog = qobject_cast<ImportFileErrorDialog*>(modal);
            if (dialog == nullptr)
                return false;
            // Counted at each call that sees the dialog, also while a repair is pending, so the
            // number may exceed the dialogs shown. Tests ask just whether it is above zero.
            ++repairs;
            // Keeps one repair per showing. The boxes opened by a repair can bring the answerer
            // back here before it has finished, and a second one must not be queued then.
            if (!repairing) {
                repairing = true;
                // outside the answerer's poll, so that the dialog's own boxes get answered
                QTimer::singleShot(0, dialog, [this, dialog] {
                    // `repair` must be set before the import starts; calling an empty
                    // std::function throws.
                    repair(dialog);
                    dialog->accept();
                    repairing = false;
                });
            }
            return true;
        };
    }
    // Imports `files` expecting `sha1` and `size` for each; returns the instances placed.
    size_t importExpecting(const QStringList& files, const QString& sha1, qulonglong size)
    {
        QStringList sha1s;
        std::vector<qulonglong> sizes;
        for (int i = 0; i < files.size(); ++i) {
            sha1s << sha1;
            sizes.push_back(size);
        }
        return importOntoPlate(viewer, files, sha1s, sizes).size();
    }

    ModalAnswerer answerer;
    std::function<void(ImportFileErrorDialog*)> repair;
    bool repairing = false;
    int repairs = 0;
};

TEST_F(ImportRepairTest, MovedObjFilesRepairedByUpdateChecksumOrBySearchLoadInTheSameImport)
{
    const std::string obj = "v 0 0 0\nv 10 0 0\nv 10 10 0\nv 0 10 5\nf 1 2 3\nf 1 3 4\n";
    // Four passes, two names by two ways of repair. The second name also checks that an upper-case
    // extension is read.
    for (const char* name : {"moved.obj", "CUBE.OBJ"}) {
        for (bool search : {false, true}) {
            SCOPED_TRACE(std::string(name) + (search ? ", search" : ", update checksum"));
            viewer->clearBed();
            const std::string original = env.work + "/original-" + name;
            std::ofstream(original, std::ios::binary) << obj;
            // what a project stores of it: the digest as the OBJ reader gives it
            const QString sha1 = sha1Of(original, false);
            const std::string moved = env.work + "/elsewhere/" + name;
            fs::create_directories(fs::path(moved).parent_path());
            fs::rename(original, moved);
            repair = [&](ImportFileErrorDialog* dialog) {
                if (search) {
                    dialog->searchDirectory(QString::fromStdString(env.work + "/elsewhere"));
                    dialog->updateGUI();
                } else {
                    // Renames the row directly, as a file dialog would have done, then takes over
                    // the digest and size of the file at the new place.
                    dialog->errorRows[0].entry.name = moved;
                    dialog->onUpdateChecksum();
                }
            };
            repairs = 0;
            EXPECT_EQ(importExpecting({QString::fromStdString(original)}, sha1, qulonglong(obj.size())), 1u);
            EXPECT_GT(repairs, 0);
            ASSERT_EQ(viewer->meshList.entries.size(), 1u);
            EXPECT_EQ(viewer->meshList.entries[0].name, moved);
            // Both names carry the same bytes, so a file left here would be found by the search of
            // a later pass.
            fs::remove(moved);
        }
    }
}

TEST_F(ImportRepairTest, OneSearchRepairsBothRowsOfAFileWithTwoInstances)
{
    const QString sha1 = sha1Of(cube, true);
    const std::string moved = env.work + "/elsewhere/renamed.stl";
    fs::create_directories(fs::path(moved).parent_path());
    // The file moves but `cube` still holds the old path, which is the missing name imported twice
    // below.
    fs::rename(cube, moved);
    repair = [&](ImportFileErrorDialog* dialog) {
        // A failed assertion leaves this lambda alone; the dialog is still accepted by the caller.
        ASSERT_EQ(dialog->errorRows.size(), 2u);
        dialog->searchDirectory(QString::fromStdString(env.work + "/elsewhere"));
        dialog->updateGUI();
        EXPECT_EQ(dialog->filesHashed, 1u);  // once, though it serves two rows
    };
    const QString original = QString::fromStdString(cube);
    EXPECT_EQ(importExpecting({original, original}, sha1, 684), 2u);
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    EXPECT_EQ(viewer->meshList.entries[0].name, moved);
    // The dialog's own "ready" box may be among these, so the icon is checked and not the number
    // of boxes.
    for (const ModalAnswerer::Box& box : answerer.boxes)
        EXPECT_NE(box.icon, QMessageBox::Critical) << box.title.toStdString() << ": " << box.text.toStdString();
}

}  // namespace
