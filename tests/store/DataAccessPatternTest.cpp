// Conventions every data-access operation follows: keys, reports, checksum text forms, dates.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "store/DAOChecksum.h"
#include "store/DAODate.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "support/LogCapture.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Runs the key, report, checksum and date helpers and checks what reaches the tables, the log and
// the hash. Rows go in through insertPrinterConf and the master key is read back through masterOf,
// so a key passes through binding, SQLite and QVariant before it is compared. The report tests
// make a statement fail on purpose and compare the captured text with the query's own error texts.
// The checksum test compares digests of expected bytes, and the date test sets the process time
// zone so that its fixed texts hold on any machine.
qlonglong insertPrinterConf(QSqlDatabase* db, const QVariant& master)
{
    QSqlQuery q(*db);
    q.prepare("INSERT INTO PrinterConf (Name, Description, fk_printercore) "
              "VALUES (:Name, :Description, :fk_printercore)");
    q.bindValue(":Name", QString("Bundle"));
    q.bindValue(":Description", QString());
    q.bindValue(":fk_printercore", master);
    if (!q.exec())
        return std::numeric_limits<qlonglong>::min();
    return q.lastInsertId().toLongLong();
}

// An invalid QVariant marks a failed select or a missing row. It also reads as null and as 0, so
// callers first make sure that the insert gave a key.
QVariant masterOf(QSqlDatabase* db, qlonglong key)
{
    QSqlQuery q(*db);
    // The names are in capitals here and in mixed case in the insert; SQLite matches identifiers
    // without regard to case.
    q.prepare("SELECT FK_PRINTERCORE FROM PRINTERCONF WHERE PK = :PK");
    q.bindValue(":PK", DAOKey::bind(key));
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

} // namespace

TEST(DataAccessPattern, InsertsHandBackGrowingKeys)
{
    TestDatabase t("dap-keys");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    // Both rows have the same content, so nothing but the generated key can tell them apart.
    const qlonglong first = insertPrinterConf(t.db(), DAOKey::bind(7));
    const qlonglong second = insertPrinterConf(t.db(), DAOKey::bind(7));
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
}

TEST(DataAccessPattern, KeysSurviveARoundTripSigned)
{
    TestDatabase t("dap-roundtrip");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    struct Case {
        qlonglong key;
        const char* why;
    };
    // The third key is 9007199254740993, which a double would round to 9007199254740992; a key
    // that passed through floating point on its way would fail the comparison.
    const Case cases[] = {
        {-1, "no master: must not come back as INT64_MIN"},
        {std::numeric_limits<qlonglong>::max(), "largest key"},
        {(qlonglong(1) << 53) + 1, "above the exact range of a double"},
        {0, "zero"},
    };
    for (const Case& c : cases) {
        const qlonglong row = insertPrinterConf(t.db(), DAOKey::bind(c.key));
        ASSERT_GT(row, 0) << c.why;
        const QVariant back = masterOf(t.db(), row);
        EXPECT_EQ(back.toLongLong(), c.key) << c.why;
        // typeof shows the storage class inside the row. The comparison above cannot, because
        // toLongLong also converts text and reals.
        EXPECT_EQ(scalar(t.db(), QString("SELECT typeof(FK_printercore) FROM PrinterConf WHERE PK = %1")
                                     .arg(row)).toString(), "integer") << c.why;
    }
}

TEST(DataAccessPattern, AnAbsentMasterIsStoredAsNullAndReadsZero)
{
    TestDatabase t("dap-null");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    const qlonglong row = insertPrinterConf(t.db(), DAOKey::absent());
    ASSERT_GT(row, 0);
    const QVariant back = masterOf(t.db(), row);
    // A stored key of 0 reads as 0 too, so isNull is what separates an absent master from it.
    EXPECT_TRUE(back.isNull());
    EXPECT_EQ(back.toLongLong(), 0);
}

TEST(DataAccessPattern, ASyntaxErrorIsReportedAtExecInThreeLines)
{
    TestDatabase t("dap-report");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    const QString text = "SELEC Name FROM PrinterConf WHERE PK = :PK";
    QSqlQuery q(*t.db());
    q.prepare(text); // not examined: the failure shows at exec
    q.bindValue(":PK", DAOKey::bind(1));
    DAOLog::Capture capture;
    ASSERT_FALSE(q.exec());
    DAOLog::statementReport(q);
    DAOLog::line(QString("Op") + "Error");
    const QStringList lines = capture.text().split('\n');
    ASSERT_EQ(lines.size(), 5) << capture.text().toStdString(); // four lines and the final end
    EXPECT_EQ(lines[0], text);
    // the driver's texts of a statement that never prepared, as exec leaves them
    EXPECT_EQ(lines[1], q.lastError().databaseText());
    EXPECT_EQ(lines[2], q.lastError().driverText());
    // How the message is divided between the two texts is the driver's affair, but one of them has
    // to say something.
    EXPECT_FALSE(lines[1].isEmpty() && lines[2].isEmpty());
    EXPECT_EQ(lines[3], "OpError");
    EXPECT_EQ(lines[4], "");
    // The same three lines without the tag, each closed by a newline.
    EXPECT_EQ(DAOLog::statementErrorText(q), lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
}

// Without a Capture the same reports reach the log: the failed statement as one error
// entry of the same three lines, a tag line at debug level or at the level its caller
// gives, all in the store's category. A Capture takes them all, and the log gets none.
TEST(DataAccessPattern, ReportsGoToTheLogUnlessCaptured)
{
    TestDatabase t("dap-report-log");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    QSqlQuery q(*t.db());
    // The query keeps its error after this, so both halves of the test report the same failure.
    ASSERT_FALSE(q.exec("SELEC 1"));
    {
        LogCapture log;
        DAOLog::statementReport(q);
        DAOLog::line(QString("Op") + "Error");
        DAOLog::line("Op : unknown kind", LogLevel::Warning);
        ASSERT_EQ(log.entries().size(), 3u) << log.text();
        const LogEntry& report = log.entries()[0];
        EXPECT_EQ(report.level, LogLevel::Error);
        EXPECT_EQ(report.category, LogCategory::Store);
        // The log entry has no closing newline while statementErrorText ends with one, so it is
        // added before comparing.
        EXPECT_EQ(QString::fromStdString(report.text) + "\n", DAOLog::statementErrorText(q));
        const LogEntry& tag = log.entries()[1];
        EXPECT_EQ(tag.level, LogLevel::Debug);
        EXPECT_EQ(tag.category, LogCategory::Store);
        EXPECT_EQ(tag.text, "OpError");
        EXPECT_EQ(log.entries()[2].level, LogLevel::Warning);
        EXPECT_EQ(log.entries()[2].category, LogCategory::Store);
    }
    LogCapture log;
    DAOLog::Capture capture;
    DAOLog::statementReport(q);
    // Even a line at error level goes to the Capture alone, and the captured text carries no
    // level.
    DAOLog::line(QString("Op") + "Error", LogLevel::Error);
    EXPECT_EQ(capture.text(), DAOLog::statementErrorText(q) + "OpError\n");
    EXPECT_TRUE(log.entries().empty()) << log.text();
}

TEST(DataAccessPattern, ChecksumTextForms)
{
    struct Case {
        const char* what;
        void (*add)(QCryptographicHash*);
        QByteArray bytes;
    };
    // Values are hashed as text with no separator between them. In the first case the empty text
    // adds nothing, -3 adds two characters and the double five, which gives -31e-07.
    const Case cases[] = {
        {"empty text, -3, 1e-07 run together",
         [](QCryptographicHash* h) {
             DAOChecksum::addText(h, QString());
             DAOChecksum::addInt(h, -3);
             DAOChecksum::addDouble(h, 0.0000001);
         },
         "-31e-07"},
        {"six significant digits in exponent form", [](QCryptographicHash* h) { DAOChecksum::addDouble(h, 1234567); },
         "1.23457e+06"},
        {"trailing zeros dropped", [](QCryptographicHash* h) {
             // 0.4 gives "0.4" and 20 gives "20", not "20.0", hence 0.420 when run together.
             DAOChecksum::addDouble(h, 0.4);
             DAOChecksum::addDouble(h, 20);
         },
         "0.420"},
        {"key -1 as unsigned digits", [](QCryptographicHash* h) { DAOChecksum::addKey(h, -1); },
         "18446744073709551615"},
        {"flags and unsigned", [](QCryptographicHash* h) {
             DAOChecksum::addFlag(h, true);
             DAOChecksum::addFlag(h, false);
             // This value is above 2147483647, the largest signed 32-bit number; passed as an int
             // it would come out with a minus sign.
             DAOChecksum::addUInt(h, 4000000000u);
         },
         "104000000000"},
        {"text as UTF-8", [](QCryptographicHash* h) { DAOChecksum::addText(h, QString::fromUtf8("Düse")); },
         QByteArray("D\xc3\xbc" "se")},
    };
    for (const Case& c : cases) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        c.add(&hash);
        EXPECT_EQ(hash.result().toHex().toStdString(), digestOf(c.bytes).toHex().toStdString()) << c.what;
    }
    DAOChecksum::addInt(nullptr, 1); // a null hash adds nothing and does not crash
}

TEST(DataAccessPattern, DatesAreStoredInUtcAndReadBackLocal)
{
    // The text is copied because setenv may invalidate what getenv returned. Later the pointer is
    // only tested for null, which tells an unset variable from an empty one.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    ::setenv("TZ", "JST-9", 1); // nine hours east of UTC, no daylight saving
    ::tzset();

    // Half past midnight minus nine hours is 15:30 of the day before, and 2026 is no leap year, so
    // the shift crosses both the day and the month.
    const QDateTime written(QDate(2026, 3, 1), QTime(0, 30), Qt::LocalTime);
    const QString stored = DAODate::toStored(written);
    EXPECT_EQ(stored, "28.02.2026 15:30:00.000");
    EXPECT_EQ(DAODate::storedToLocal(stored), "01.03.2026 00:30:00.000");
    EXPECT_EQ(DAODate::storedToLocal("not a date"), "");

    TestDatabase t("dap-dates");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    QSqlQuery q(*t.db());
    q.prepare("INSERT INTO slicerproject (Name, CreationDate) VALUES (:Name, :CreationDate)");
    q.bindValue(":Name", QString("P"));
    q.bindValue(":CreationDate", stored);
    ASSERT_TRUE(q.exec());
    const QString back = scalar(t.db(), "SELECT CreationDate FROM slicerproject").toString();
    // The same text must survive the column as well, not just the two conversions in memory.
    EXPECT_EQ(DAODate::storedToLocal(back), written.toString(DAODate::format()));

    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
