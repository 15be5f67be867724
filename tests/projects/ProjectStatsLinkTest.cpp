// A saved project links the statistics each slicer dialog stored for its current result.
#include <gtest/gtest.h>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "tests/projects/ProjectBrowserFixture.h"

namespace {

class ProjectStatsLink : public ProjectBrowserTest {
protected:
    ProjectStatsLink() : ProjectBrowserTest("project-stats-link") {}
};

}  // namespace

// The two map rows are inserted once. Each of the four passes then sets the dialogs' fields by
// hand, saves a project and counts its link rows, so no slicing is needed to get stored
// statistics.
TEST_F(ProjectStatsLink, EachDialogsStoredStatisticsAreLinkedAndOnlyThose)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    SliceDialog* detailed = viewer->sliceDialog;
    ASSERT_NE(quick, nullptr);
    ASSERT_NE(detailed, nullptr);
    // The keys differ, 41 here and 42 for the detailed dialog, so a link taken from the wrong
    // dialog cannot match by chance.
    ASSERT_TRUE(exec("INSERT INTO mapquickslicertostats(PK, FK_quickslicerprofile, FK_statentry, datetime) "
                     "VALUES (41, 1, 1, '')"));
    ASSERT_TRUE(exec("INSERT INTO mapdetailslicertostats(PK, FK_detailslicerprofile, FK_statentry, datetime) "
                     "VALUES (42, 1, 2, '')"));
    struct Case {
        const char* what;
        bool quickStored, detailedStored;
    } cases[] = {
        {"neither", false, false},
        {"quick", true, false},
        {"detailed", false, true},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quick->statsStored = c.quickStored;
        quick->statsLinkKey = c.quickStored ? 41 : qulonglong(-1);
        detailed->statsStored = c.detailedStored;
        detailed->statsLinkKey = c.detailedStored ? 42 : qulonglong(-1);
        // Emptied for each case, so that a failed save prints only the messages of its own case.
        answerer.boxes.clear();
        const qulonglong key = saveAs(c.what, nullptr);
        ASSERT_NE(key, 0u) << boxes().join("\n").toStdString();
        EXPECT_EQ(count(QString("SELECT count(*) FROM mapprojecttomapquickstats WHERE FK_slicerproject = %1 AND "
                                "FK_mapquickslicertostats = 41").arg(key)),
                  c.quickStored ? 1 : 0);
        // Counted again without the key: the query above proves the link to 41, this one that the
        // project has no second link. For "neither" both give 0.
        EXPECT_EQ(count(QString("SELECT count(*) FROM mapprojecttomapquickstats WHERE FK_slicerproject = %1").arg(key)),
                  c.quickStored ? 1 : 0);
        EXPECT_EQ(count(QString("SELECT count(*) FROM mapprojecttomapdetailedstats WHERE FK_slicerproject = %1 AND "
                                "FK_mapdetailedslicertostats = 42").arg(key)),
                  c.detailedStored ? 1 : 0);
        EXPECT_EQ(
            count(QString("SELECT count(*) FROM mapprojecttomapdetailedstats WHERE FK_slicerproject = %1").arg(key)),
            c.detailedStored ? 1 : 0);
    }
    // The dialogs are the viewer's and would otherwise keep the flags of the last case, "both".
    quick->statsStored = detailed->statsStored = false;
}
