// The per-mesh road stops at the first instance it cannot go on with: an instance without
// entry stops before the checks of the instances after it, and a failing value check of an
// earlier instance stops before the missing entry is reached.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/QuickSliceTestTools.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillFactory.h"
#include "support/GuiTestEnv.h"
#include "ui_quickSlice.h"

namespace quickslicepermeshstop {

struct StopCase {
    const char* what;
    int withoutEntry;  // the instance whose item has no entry
    int failing;       // the instance whose entry fails its support values
    const char* title;  // the one box of the stop
    const char* text;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.what; }

const StopCase kCases[] = {
    {"a missing entry before a failing one", 0, 1, "QuickSlice",
     "There is at least a configuration not set for a mesh, please set it before re-slicing"},
    {"a failing entry before a missing one", 1, 0, "QuickSliceDialog Support General",
     "A number is expected, please correct  highlighted fields."},
};

class QuickSlicePerMeshStopTest : public testing::TestWithParam<StopCase> {
protected:
    static void SetUpTestSuite() { ensureGuiApp(); }
    void TearDown() override
    {
        project.releaseConfigurations();
        for (SlicerProjectMesh* mesh : project.meshes)
            delete mesh;
        dialog->setModified(false);
    }

    std::unique_ptr<QuickSliceDialog> dialog = makeQuickSliceDialog();
    SlicerProject project;
    InfillFactory jobSettings;
};

TEST_P(QuickSlicePerMeshStopTest, TheRoadStopsAtTheFirstInstanceItCannotTake)
{
    const StopCase& c = GetParam();
    dialog->globalEntry.ui->continuousPrintingMode->setChecked(true);
    fillAsFirstOpening(*dialog);
    // three meshes of one instance each, one item per instance
    for (int m = 0; m < 3; ++m) {
        auto* mesh = new SlicerProjectMesh();
        auto* instance = new SlicerProjectInstance();
        instance->owner = mesh;
        mesh->instances.push_back(instance);
        project.meshes.push_back(mesh);
        auto* meshItem = new QTreeWidgetItem(dialog->cfgTreeMeshes, 1);
        auto* item = new QTreeWidgetItem(meshItem, 2);
        QuickSliceMeshEntry* entry = nullptr;
        if (m != c.withoutEntry) {
            entry = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
            dialog->copyMeshEntry(&dialog->globalEntry, entry);
            Ui_quickSlice* f = entry->ui;
            const bool failing = m == c.failing;
            // bed supports without supports warn; an angle that is no number fails
            f->SupportGenerateSupports->setChecked(false);
            f->SupportGenerateBedSupports->setChecked(failing);
            f->SupportGenerateObjectSupports->setChecked(false);
            f->SupportUserFiltering->setChecked(false);
            f->SupportUserGeneration->setChecked(false);
            f->overhangsAngle->setText(failing ? "steep" : "45");
        }
        dialog->meshEntries[item] = entry;
    }

    ModalAnswerer answerer({QMessageBox::Ok});
    bool error = false;
    dialog->SetSlicerProjectFromQuickSliceDialogWithMeshes(project, jobSettings, error);
    EXPECT_TRUE(error);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title.toStdString(), c.title);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.boxes[0].text.toStdString(), c.text);
    // nothing was built for the instance the road stopped at, nor after it
    const int stop = std::min(c.withoutEntry, c.failing);
    for (int m = stop; m < 3; ++m)
        EXPECT_TRUE(project.meshes[m]->instances[0]->configurations.empty()) << m;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickSlicePerMeshStopTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

}  // namespace quickslicepermeshstop
