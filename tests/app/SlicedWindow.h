#pragma once
// A shown main window with one plate viewer holding a 10 mm cube, and quick slicing
// results of that cube made the way the quick slicer dialog makes them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "adaptive/AdaptiveSliceDialog.h"
#include "app/SlicerMain.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "slicing/QuickSlicer.h"
#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "tests/integration/QuickJobLauncher.h"
#include "ui_MainWindow.h"
#include "viewer/OgreViewer.h"

// A base ahead of the window's: the window's results point into the launchers, so they
// must outlive it.
struct QuickJobLaunchers {
    std::vector<std::unique_ptr<harness::QuickJobLauncher>> launchers;
};

class SlicedWindowTest : protected QuickJobLaunchers, public CubeWindowTest {
protected:
    explicit SlicedWindowTest(bool schemaDatabase = false, bool seedDatabase = false)
        : CubeWindowTest("slicedwindow", schemaDatabase, seedDatabase) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        answerer.otherModal = [this](QWidget* modal) { return answerFileDialog(modal); };
    }

    // A new quick result of the cube (or the job, not run yet), with a raft when asked and
    // on one or two extruders; its launcher lives as long as the test, since the result
    // points into the launcher's configurations.
    std::shared_ptr<QuickSlicer> sliceCube(bool run = true, bool raft = false, uint32_t extruders = 1)
    {
        harness::QuickJobSettings settings;
        settings.raft = raft;
        settings.extruders = extruders;
        settings.printOrder = true;
        settings.firstLayerHeight = 0.2;
        settings.infillDensity = 20.0;
        settings.topBottomLayers = 3;
        launchers.push_back(std::make_unique<harness::QuickJobLauncher>(settings));
        harness::QuickJobLauncher& launcher = *launchers.back();
        MeshModel* model = launcher.readMesh(cube, 1000.0);
        EXPECT_NE(model, nullptr) << launcher.readError;
        if (model == nullptr)
            return nullptr;
        launcher.addMesh(model, "cube", {{0, 0}});
        QuickSlicer& job = launcher.launch();
        if (run) {
            job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        }
        return std::shared_ptr<QuickSlicer>(launcher.job.release());
    }

    // The next file dialog gets `name` typed in and accepted; an empty name cancels it.
    void answerNextFileDialog(const QString& name)
    {
        fileAnswers.push_back(name);
    }

    bool answerFileDialog(QWidget* modal)
    {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr)
            return false;
        fileDialogCaptions.push_back(dialog->windowTitle());
        fileDialogFilters.push_back(dialog->nameFilters().join(";;"));
        const QString name = fileAnswers.empty() ? QString() : fileAnswers.front();
        if (!fileAnswers.empty())
            fileAnswers.erase(fileAnswers.begin());
        if (name.isEmpty()) {
            dialog->reject();
            return true;
        }
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    }

    QString work(const std::string& name = std::string()) const
    {
        return QString::fromStdString(env.work + (name.empty() ? "" : "/" + name));
    }

    size_t instanceCount() const { return ::instanceCount(viewer); }

    void importCube()
    {
        QStringList files(QString::fromStdString(cube));
        viewer->onImport(&files);
    }

    std::vector<QString> fileAnswers;
    std::vector<QString> fileDialogCaptions;
    std::vector<QString> fileDialogFilters;
    ModalAnswerer answerer;
};

// The seed database's road: the main window with the seed Core.db, the cube imported by the
// window's own Import; the slicer windows' edits are dropped at the end, so no question of
// unsaved changes holds up the teardown.
class SeedCubeRoadTest : public SlicedWindowTest {
protected:
    SeedCubeRoadTest() : SlicedWindowTest(false, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SlicedWindowTest::SetUp());
        answerNextFileDialog(QString::fromStdString(cube));
        {
            LogCapture quiet;
            window.SlicerImportModel();
        }
        ASSERT_EQ(instanceCount(), 1u);
    }

    void TearDown() override
    {
        forgetSlicerDialogEdits(viewer);
    }

    static void click(QPushButton* button)
    {
        LogCapture quiet;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The adaptive window from its menu, its detailed profile generated and handed over by its
    // Slice button, then put away: the detailed window that took the profile.
    SliceDialog* handOverFromTheAdaptiveWindow()
    {
        {
            LogCapture quiet;
            window.ui->actionSlicerAdaptative->trigger();
        }
        AdaptiveSliceDialog* adaptive = viewer->adaptiveSliceDialog;
        click(adaptive->ui.GenerateDetailedSlicerProfile);
        click(adaptive->ui.Slice);
        adaptive->setModified(false);
        adaptive->hide();
        return viewer->sliceDialog;
    }
};
