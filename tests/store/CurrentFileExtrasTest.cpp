// The towers' mesh column and the statistics indexes on files made without them: the working
// file gains them when opened, an import source is read as it is.
#include <gtest/gtest.h>

#include "store/DAOLog.h"
#include "store/DbVersionCheck.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

TEST(CurrentFileExtras, TheWorkingFileGainsTheNewColumnAndIndexesAndAnImportSourceDoesNot)
{
    struct Case
    {
        bool working;
        bool gains;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.working);
        TestDatabase t("tower-schema");
        ASSERT_TRUE(t.ok);
        ASSERT_TRUE(exec(t.db(), "INSERT INTO wipetower(FK_project, tool) VALUES (1, 'T0')"));
        ASSERT_TRUE(exec(t.db(), "ALTER TABLE wipetower DROP COLUMN mesh"));
        ASSERT_TRUE(exec(t.db(), "DROP INDEX statsidx_totals"));
        DAOLog::Capture out;
        const DbVersionCheckResult r = c.working ? DbVersionCheck::checkWorkingDatabase(t.db(), nullptr)
                                                 : DbVersionCheck::openForImport(t.db(), nullptr);
        EXPECT_EQ(r.outcome, DbVersionCheckResult::Current);
        EXPECT_EQ(columns(t.db(), "wipetower").contains("mesh"), c.gains);
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM sqlite_master WHERE name = 'statsidx_totals'").toInt(),
                  c.gains ? 1 : 0);
        EXPECT_EQ(scalar(t.db(), "SELECT tool FROM wipetower").toString(), "T0");
        EXPECT_EQ(out.text(), "");
    }
}
