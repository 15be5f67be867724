// Viewer presets and the simple mesh support store.
#include <gtest/gtest.h>

#include "store/DAOLog.h"
#include "store/DAOMeshSupport.h"
#include "store/DAOViewerPresets.h"
#include "tests/store/StoreFixtures.h"
#include "store/OgreViewerPresets.h"

using namespace storetest;

namespace {

// Covers two stores that report failure in different ways: DAOViewerPresets writes into an error
// string given by the caller, while the mesh support classes write to the log that DAOLog::Capture
// collects. In both, an insert returns a key that the later load needs, and pillars are stored
// under the key of their configuration. This helper lets the presets tests treat the steps as an
// array starting at ZoomIncrement, which works only while the struct holds eleven doubles and
// nothing else.
double* fields(OgreViewerPresets& p)
{
    return &p.ZoomIncrement; // the eleven steps, in record order
}

} // namespace

TEST(ViewerPresetsStore, ElevenStepsRoundTripInRecordOrder)
{
    // fields() indexes onward from the first member, so an added member or one of another size
    // must stop the build here, before the loops read the wrong memory.
    static_assert(sizeof(OgreViewerPresets) == 11 * sizeof(double), "eleven steps, nothing else");
    TestDatabase t("presets");
    ASSERT_TRUE(t.ok);
    OgreViewerPresets p;
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(fields(p)[i], 1.0);
        // Step i gets the value i + 1, so each of the eleven differs and two swapped columns would
        // show up as wrong numbers.
        fields(p)[i] = i + 1;
    }
    DAOLog::Capture out;
    qint64 first = 0, second = 0;
    QString error = "untouched";
    ASSERT_EQ(DAOViewerPresets::Save_Insert(t.db(), p, "same", "about", first, error), 0);
    ASSERT_EQ(DAOViewerPresets::Save_Insert(t.db(), p, "same", "", second, error), 0);
    // Both inserts use the name "same": names need not be unique, and the later row has the larger
    // key.
    EXPECT_GT(second, first);
    EXPECT_EQ(error, "untouched");
    // the stored columns, by name
    EXPECT_EQ(scalar(t.db(), QString("SELECT Zoom_inc || ',' || Strafing_inc || ',' || Translate_inc || ',' || "
                                     "moveJob_GScale_Inc FROM viewerpresets WHERE PK = %1").arg(first))
                  .toString(),
              "1.0,2.0,3.0,11.0");

    OgreViewerPresets loaded;
    QString name, description;
    ASSERT_EQ(DAOViewerPresets::Load(t.db(), first, loaded, name, description, error), 0);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(fields(loaded)[i], i + 1) << "step " << i;
    EXPECT_EQ(name, "same");
    EXPECT_EQ(description, "about");
    loaded.reset();
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(fields(loaded)[i], 1.0);
    EXPECT_EQ(out.text(), ""); // nothing on standard output, ever
}

TEST(ViewerPresetsStore, FailuresAreReportedInTheErrorText)
{
    TestDatabase t("presets-failures");
    ASSERT_TRUE(t.ok);
    DAOLog::Capture out;
    OgreViewerPresets p;
    p.ZoomIncrement = 7;
    QString name = "kept", description = "kept too", error = "before: ";
    EXPECT_EQ(DAOViewerPresets::Load(t.db(), 42, p, name, description, error), -1);
    // Load appends to the text it is given, so "before: " stays in front of the message.
    EXPECT_TRUE(error.startsWith("before: Error no record \nSELECT Zoom_inc")) << error.toStdString();
    // One line break ends the message and the statement report after it brings the other three.
    EXPECT_EQ(error.count('\n'), 4);
    EXPECT_TRUE(error.endsWith('\n'));
    EXPECT_EQ(p.ZoomIncrement, 7);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(description, "kept too");

    ASSERT_TRUE(exec(t.db(), "DROP TABLE viewerpresets"));
    error = "old text";
    qint64 key = 5;
    EXPECT_EQ(DAOViewerPresets::Save_Insert(t.db(), p, "n", "d", key, error), -1);
    // Unlike Load, Save_Insert replaces the earlier text: "old text" is gone and the message
    // starts the string.
    EXPECT_TRUE(error.startsWith("Error \nINSERT INTO viewerpresets(")) << error.toStdString();
    EXPECT_EQ(error.count('\n'), 4);
    EXPECT_EQ(key, 5);
    error = "x";
    EXPECT_EQ(DAOViewerPresets::Load(t.db(), 1, p, name, description, error), -1);
    // When the statement itself fails, Load appends the bare word, without the statement or a line
    // break that the no-record case adds.
    EXPECT_EQ(error, "xError");
    EXPECT_EQ(out.text(), "");
}

TEST(MeshSupportStore, ConfigurationsAndPillarsRoundTrip)
{
    TestDatabase t("mesh-support");
    ASSERT_TRUE(t.ok);
    MeshSupportConfigurationData c;
    // The name mixes characters of one, two and three bytes in UTF-8, so a step through a narrower
    // encoding would change it and fail the comparison after the load.
    c.Name = QString::fromUtf8("Stütze ½ – 支撑").toUtf8();
    c.GridXInc = 1.5;
    c.GridYInc = 2.5;
    c.OverhangAngle = 47.25;
    c.BedMinimumZHeight = 0.2;
    c.ModelMinimumZHeight = 0.4;
    c.MergeMaximumZHeight = 3.0;
    c.ShowFacesSupports = true;
    qulonglong configurationKey = 0;
    DAOLog::Capture out;
    // The 9 is the key the configuration is loaded by further down; configurationKey is the new
    // row's own key, which the pillars are stored under.
    ASSERT_EQ(DAOMeshSupport::SaveProject_MeshSupportConfiguration(t.db(), 9, c, configurationKey), 0);
    const MeshSupportPillarData pillars[] = {{1, 2, 0, 900, true}, {3, 4, -20, 50, false}};
    for (const MeshSupportPillarData& p : pillars) {
        qulonglong pillarKey = 0;
        ASSERT_EQ(DAOMeshSupportPillar::SaveProject_MeshSupportPillar(t.db(), configurationKey, p, pillarKey), 0);
        EXPECT_GT(pillarKey, 0u);
    }
    // The flags are stored as the numbers 1 and 0.
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(enabled) FROM meshsupportpillar").toString(), "1,0");

    // The list starts with one element, so a size of 1 after the load shows that old content is
    // replaced, not added to.
    QList<MeshSupportConfigurationData> loaded{MeshSupportConfigurationData()};
    ASSERT_EQ(DAOMeshSupport::LoadProject_MeshSupportConfiguration(t.db(), 9, loaded), 0);
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].Name, c.Name);
    EXPECT_EQ(loaded[0].GridXInc, 1.5);
    EXPECT_EQ(loaded[0].OverhangAngle, 47.25);
    EXPECT_EQ(loaded[0].MergeMaximumZHeight, 3.0);
    EXPECT_TRUE(loaded[0].ShowFacesSupports);
    QList<MeshSupportPillarData> loadedPillars{MeshSupportPillarData()};
    ASSERT_EQ(DAOMeshSupportPillar::LoadProject_MeshSupportPillar(t.db(), configurationKey, loadedPillars), 0);
    ASSERT_EQ(loadedPillars.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loadedPillars[i].x, pillars[i].x);
        EXPECT_EQ(loadedPillars[i].y, pillars[i].y);
        EXPECT_EQ(loadedPillars[i].start, pillars[i].start);
        EXPECT_EQ(loadedPillars[i].end, pillars[i].end);
        EXPECT_EQ(loadedPillars[i].enabled, pillars[i].enabled);
    }

    // a key without rows empties a filled list
    ASSERT_EQ(DAOMeshSupport::LoadProject_MeshSupportConfiguration(t.db(), 10, loaded), 0);
    EXPECT_TRUE(loaded.isEmpty());
    // Pillars were stored under configurationKey alone, so the next key has none. That is a
    // success with an empty list, whereas a presets load without a row returns -1.
    ASSERT_EQ(DAOMeshSupportPillar::LoadProject_MeshSupportPillar(t.db(), configurationKey + 1, loadedPillars), 0);
    EXPECT_TRUE(loadedPillars.isEmpty());
    EXPECT_EQ(out.text(), "");
}

TEST(MeshSupportStore, FailuresReportThenTag)
{
    TestDatabase t("mesh-support-failures");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "DROP TABLE meshsupportconfiguration"));
    ASSERT_TRUE(exec(t.db(), "DROP TABLE meshsupportpillar"));
    qulonglong key = 3;
    {
        DAOLog::Capture out;
        EXPECT_EQ(DAOMeshSupport::SaveProject_MeshSupportConfiguration(t.db(), 1, {}, key), -1);
        EXPECT_EQ(DAOMeshSupportPillar::SaveProject_MeshSupportPillar(t.db(), 1, {}, key), -1);
        const QStringList lines = out.text().split('\n');
        // Each failed insert writes a three-line statement report and a tag line, which makes
        // eight lines. The split adds an empty ninth after the last line break.
        ASSERT_EQ(lines.size(), 9);
        EXPECT_EQ(lines[3], "SaveProject_MeshSupportConfigurationError");
        EXPECT_EQ(lines[7], "SaveProject_MeshSupportPillarError");
        // The same key went through both inserts, so 3 shows that neither wrote to it.
        EXPECT_EQ(key, 3u);
    }
    DAOLog::Capture out;
    QList<MeshSupportConfigurationData> configurations{MeshSupportConfigurationData()};
    QList<MeshSupportPillarData> pillars{MeshSupportPillarData()};
    EXPECT_EQ(DAOMeshSupport::LoadProject_MeshSupportConfiguration(t.db(), 1, configurations), -1);
    EXPECT_EQ(DAOMeshSupportPillar::LoadProject_MeshSupportPillar(t.db(), 1, pillars), -1);
    // A failed load still empties the list, so callers cannot count on keeping their old rows.
    EXPECT_TRUE(configurations.isEmpty());
    EXPECT_TRUE(pillars.isEmpty());
    // Two reports of three lines and the empty end give 2 * 3 + 1 = 7. The loads add no tag line
    // of their own.
    EXPECT_EQ(out.text().split('\n').size(), 7); // two statement reports alone
}
