// A whole quick profile row set: saved from the quick form and job settings, loaded back
// into the form, the job settings and the editors with the digest it was saved with.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDialog>
#include <QDateTime>
#include <QRegularExpression>
#include <QWidget>

#include <cstdlib>
#include <ctime>

#include "slicing/infill/InfillFactory.h"
#include "store/DAODate.h"
#include "store/DAOLog.h"
#include "store/DAOPrinterMode.h"
#include "store/DAOQuickSlicer.h"
#include "store/DAOSlicerConf.h"
#include "ui_quickSlice.h"
#include "ui_gCodeSimpleEditor.h"
#include "tests/store/StoreFixtures.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

// The quick form with its four G-code editors. The editor index follows the order of the load
// call: 0 is the prefix, 1 the suffix, 2 the layer start and 3 the layer end. The pages are
// declared before the editors that point into them.
struct QuickForm {
    QWidget page;
    Ui_quickSlice ui;
    QDialog editorPages[4];
    Ui_gCodeSimpleEditor editors[4];
    QuickForm()
    {
        ui.setupUi(&page);
        for (int i = 0; i < 4; ++i)
            editors[i].setupUi(&editorPages[i]);
    }
};

void fill(Ui_quickSlice& f)
{
    f.ExtruderNozzleSize->setText("0.4");
    // The speeds below are typed in mm/s but stored in mm/min: 50 becomes 3000 and 20.5 becomes
    // 1230. The first-layer speed has a unit choice of its own, which is left as set up.
    f.SpeedUnitmms->setChecked(true);
    f.AllPrintSpeed->setText("50");
    f.LastInsetSpeed->setText("20.5");
    f.InfillType->setCurrentIndex(5);
    // The three densities differ, so a swap of sparse, top and bottom would show after loading.
    f.InfillDensity->setText("25");
    f.TopInfillDensity->setText("90");
    f.BottomInfillDensity->setText("80");
    f.OriginX->setText("1");
    f.OriginY->setText("-2.5");
    f.OriginZ->setText("0");
    f.DetailedPrintSpeeds->setCheckState(Qt::Checked);
    f.FirstLayerIncrement->setText("0.3");
    f.FirstLayerAllPrintSpeed->setText("1200");
    f.sequentialPrintingMode->setChecked(true);
    f.sequentialPrintingHeightClearance->setText("20");
    f.sequentialPrintingClearance->setText("4");
}

// The texts hold an accented letter and a line break, so both storage and digest have to keep them
// unchanged.
InfillFactory jobSettings()
{
    InfillFactory job;
    job.gcodePrefix = "G28 ; début";
    job.gcodeSuffix = "M84";
    job.layerStartGCode = "; layer start";
    job.layerEndGCode = "; layer end\n; two lines";
    return job;
}

// profile tells how far the save came: above 0 it is the key of the row, -1 means the slicer
// configuration failed, -2 the profile and -3 the mapping between them. After -1, digest and log
// are left empty.
struct Saved {
    qlonglong slicerConf = -1;
    qlonglong profile = -1;
    QByteArray digest;
    QString log;
};

// Saves in the order the digest needs: one hash runs through the slicer configuration first and
// the profile second. The mapping row comes last because it joins the two keys, and it adds
// nothing to the digest.
Saved saveProfile(QSqlDatabase* db, QuickForm& form, InfillFactory* job, const QString& name = "P")
{
    Saved s;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    DAOSlicerConfData conf;
    conf.Name = "QuickSlice";
    conf.sliceInc = 0.2;
    DAOLog::Capture capture;
    if (DAOSlicerConf::SaveProfile_SlicerConf(*db, 3, conf, 1, 1, 1, 1, 1, 1, nullptr, nullptr, nullptr, nullptr,
                                              s.slicerConf, &hash) != 0)
        return s;
    if (DAOQuickSlicer::SaveProfile_QuickConf(*db, name, "about", 3, &form.ui, job, s.profile, &hash) != 0)
        s.profile = -2;
    qlonglong map = -1;
    // Runs only with a valid profile key; otherwise the -2 set above would be followed by a
    // mapping to a profile that does not exist.
    if (s.profile > 0 && DAOQuickSlicer::SaveProfile_Map(*db, s.slicerConf, s.profile, map) != 0)
        s.profile = -3;
    s.digest = hash.result();
    s.log = capture.text();
    return s;
}

// The dialog's load order: slicer configuration, profile, first layer, printer mode.
QByteArray reloadDigest(QSqlDatabase* db, qlonglong slicerConf, const DAOQuickProfileData& profile,
                        const DAOQuickFirstLayerData& firstLayer, const DAOPrinterModeConfData& mode)
{
    // The configuration load returns six plain keys and then four more, each with a flag in has.
    // They are needed only to make the call, since the digest is built from conf and the three
    // records passed in.
    qlonglong k[10];
    bool has[4];
    DAOSlicerConfData conf;
    // On failure the empty array cannot equal a 20-byte SHA-1 result, so the comparison in the
    // test fails as well.
    if (DAOSlicerConf::LoadProfile_SlicerConf(*db, slicerConf, k[0], k[1], k[2], k[3], k[4], k[5], has[0], k[6],
                                              has[1], k[7], has[2], k[8], has[3], k[9], conf) != 0)
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    DAOSlicerConf::Sha1_SlicerConf(conf, &hash);
    DAOQuickSlicer::Sha1_QuickConf(profile, &hash);
    DAOQuickSlicer::Sha1_FirstLayer(firstLayer, &hash);
    DAOPrinterMode::Sha1_PrinterModeConf(mode, &hash);
    return hash.result();
}

} // namespace

TEST(QuickProfileForms, AProfileLoadsBackIntoFormJobSettingsAndEditorsWithItsDigest)
{
    TestDatabase t("quickprofile-forms");
    ASSERT_TRUE(t.ok);
    QuickForm saved;
    fill(saved.ui);
    saved.editors[0].textEditGCode->setPlainText("not saved: the job settings hold the texts");
    InfillFactory job = jobSettings();
    const Saved s = saveProfile(t.db(), saved, &job);
    ASSERT_GT(s.profile, 0) << s.log.toStdString();
    // SQLite joins real numbers to text with their decimal part, hence 3000.0 and 1230.0. The 0
    // for enableAllPrintSpeed is the reverse of the checked DetailedPrintSpeeds box.
    EXPECT_EQ(scalar(t.db(), "SELECT allPrintSpeed || '/' || lastInsetPrintSpeed || '/' || enableAllPrintSpeed "
                             "|| '/' || gcodePrefix FROM quickslicerprofile").toString(),
              "3000.0/1230.0/0/G28 ; début");
    const QString stored = scalar(t.db(), "SELECT sha1 FROM quickslicerprofile").toString();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{40}$").match(stored).hasMatch()) << stored.toStdString();
    // The column holds the digest of the whole chain as lower-case hex, including the slicer
    // configuration hashed before the profile.
    EXPECT_EQ(stored, QString::fromLatin1(s.digest.toHex()));
    // three digest lines, the first two before the first-layer and printer-mode rows
    EXPECT_EQ(s.log.count(" Saved SHA1 QuickConf = "), 2);
    EXPECT_EQ(s.log.count(" Saved SHA1 QuickSlicerFirstLayer = "), 1);
    EXPECT_EQ(s.log.count("dump BEGIN() \nnozzleDiameter = 0.4 allPrintSpeed = 3000\n"), 1);
    EXPECT_TRUE(s.log.contains("SaveProfile_QuickConf Saved SHA1 QuickConf = " + stored + "\n"));

    // Form and job settings start out empty of the saved values, so the checks below see only what
    // the load wrote.
    QuickForm shown;
    InfillFactory loadedJob;
    DAOQuickProfileData profile;
    DAOQuickFirstLayerData firstLayer;
    DAOPrinterModeConfData mode;
    DAOLog::Capture capture;
    ASSERT_EQ(DAOQuickSlicer::LoadProfile_QuickSliceToGUI(*t.db(), s.profile, &shown.ui, &loadedJob, profile,
                                                          firstLayer, mode, &shown.editors[0], &shown.editors[1],
                                                          &shown.editors[2], &shown.editors[3]),
              0);
    qlonglong slicerConf = -1;
    // The profile key alone is enough to find the slicer configuration again, which the digest
    // check on the next lines depends on.
    ASSERT_EQ(DAOQuickSlicer::LoadProfile_Map(*t.db(), s.profile, slicerConf), 0);
    EXPECT_EQ(slicerConf, s.slicerConf);
    // Rebuilds the digest from loaded values only. A number that changed its text form on the way
    // through the database would already break it.
    EXPECT_EQ(reloadDigest(t.db(), slicerConf, profile, firstLayer, mode), s.digest);
    EXPECT_EQ(profile.sha1, stored);

    // The form does not return to mm/s: the load selects mm/min and shows the stored numbers, so
    // 50 comes back as 3000. The value is the same, the text is not.
    EXPECT_TRUE(shown.ui.SpeedUnitmmmin->isChecked());
    EXPECT_EQ(shown.ui.AllPrintSpeed->text(), "3000");
    EXPECT_EQ(shown.ui.LastInsetSpeed->text(), "1230");
    EXPECT_EQ(shown.ui.DetailedPrintSpeeds->checkState(), Qt::Checked);
    EXPECT_EQ(shown.ui.InfillType->currentIndex(), 5);
    EXPECT_EQ(shown.ui.OriginY->text(), "-2.5");
    EXPECT_EQ(shown.ui.BottomInfillDensity->text(), "80");
    EXPECT_TRUE(shown.ui.sequentialPrintingMode->isChecked());
    EXPECT_EQ(shown.ui.sequentialPrintingHeightClearance->text(), "20");
    EXPECT_EQ(shown.ui.FirstLayerIncrement->text(), "0.3");
    EXPECT_EQ(shown.editors[0].textEditGCode->toPlainText(), "G28 ; début");
    EXPECT_EQ(shown.editors[3].textEditGCode->toPlainText(), "; layer end\n; two lines");
    EXPECT_EQ(loadedJob.gcodePrefix, job.gcodePrefix);
    EXPECT_EQ(loadedJob.layerEndGCode, job.layerEndGCode);
    // The job settings take the speed in mm/min too, and the checked detailed speeds turn the
    // single print speed off.
    EXPECT_EQ(loadedJob.lastInsetSpeed, 1230.0);
    EXPECT_FALSE(loadedJob.enableAllPrintSpeed);
    EXPECT_EQ(loadedJob.infillDensity, 25.0);
    EXPECT_EQ(loadedJob.topDensity, 90.0);
    EXPECT_EQ(loadedJob.bottomDensity, 80.0);

    // the profile fields alone, in their hash order
    QCryptographicHash fields(QCryptographicHash::Sha1);
    DAOQuickSlicer::Sha1_QuickConf(profile, &fields);
    // The adjacent literals form one string with no separators, which is what the hash sees.
    // Numbers go in as short text, so 3000 and not the 3000.0 that SQLite shows. Adding, dropping
    // or moving a field changes the digest of profiles already stored.
    EXPECT_EQ(fields.result(), QCryptographicHash::hash("0.4" "3000" "1230" "25" "5" "G28 ; début" "M84"
                                                        "; layer start" "; layer end\n; two lines" "1" "-2.5" "0"
                                                        "90" "80" "0",
                                                        QCryptographicHash::Sha1));
    // saving what the form now shows, under another name, keeps the digest
    QuickForm again;
    fill(again.ui);
    // The unit has to match the numbers typed next. Left on mm/s as fill sets it, 3000 would be
    // taken times 60 and give 180000, and with it another digest.
    again.ui.SpeedUnitmmmin->setChecked(true);
    again.ui.AllPrintSpeed->setText("3000");
    again.ui.LastInsetSpeed->setText("1230");
    // The texts come from the loaded job settings, so this also shows that they came back
    // complete. The name may differ because it is not hashed.
    const Saved renamed = saveProfile(t.db(), again, &loadedJob, "another name");
    ASSERT_GT(renamed.profile, 0);
    EXPECT_EQ(renamed.digest, s.digest);
}

// Shows what a failed load leaves behind: the result is -1, yet the form and the editors already
// hold the profile's values. A caller cannot take -1 to mean that the form is unchanged.
TEST(QuickProfileForms, AnUnknownModeFailsAfterTheOtherWidgetsAreWritten)
{
    TestDatabase t("quickprofile-forms-mode");
    ASSERT_TRUE(t.ok);
    QuickForm saved;
    fill(saved.ui);
    InfillFactory job = jobSettings();
    const Saved s = saveProfile(t.db(), saved, &job);
    ASSERT_GT(s.profile, 0);
    // Written straight to the table, because the value 3 is not one the load accepts as a mode.
    ASSERT_TRUE(exec(t.db(), "UPDATE printermodeconf SET mode = 3"));
    QuickForm shown;
    DAOQuickProfileData profile;
    DAOQuickFirstLayerData firstLayer;
    DAOPrinterModeConfData mode;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOQuickSlicer::LoadProfile_QuickSliceToGUI(*t.db(), s.profile, &shown.ui, nullptr, profile,
                                                          firstLayer, mode, &shown.editors[0], &shown.editors[1],
                                                          &shown.editors[2], &shown.editors[3]),
              -1);
    // Null job settings are logged but do not stop the load; the -1 comes from the mode, whose
    // message has to be the last one in the log.
    EXPECT_TRUE(capture.text().contains("LoadProfile_QuickSlice quickSliceConfiguration not set...\n"));
    EXPECT_TRUE(capture.text().endsWith("LoadProfile_QuickSlice : Unknown kind of printMode \n"));
    // The record keeps the stored mode even though the form could not show it.
    EXPECT_EQ(mode.mode, 3);
    EXPECT_EQ(shown.ui.AllPrintSpeed->text(), "3000");
    EXPECT_EQ(shown.ui.FirstLayerIncrement->text(), "0.3");
    // The clearance is written before the mode is refused, so only the choice of the mode itself
    // is missing.
    EXPECT_EQ(shown.ui.sequentialPrintingClearance->text(), "4");
    EXPECT_EQ(shown.editors[1].textEditGCode->toPlainText(), "M84");
}

TEST(QuickProfileForms, WithoutJobSettingsNothingIsSaved)
{
    TestDatabase t("quickprofile-forms-nojob");
    ASSERT_TRUE(t.ok);
    QuickForm saved;
    fill(saved.ui);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QByteArray empty = hash.result();
    // An odd start value, so that the check below can tell an untouched key from one reset to -1
    // or 0.
    qlonglong key = 41;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOQuickSlicer::SaveProfile_QuickConf(*t.db(), "P", "", 3, &saved.ui, nullptr, key, &hash), -1);
    // One log line only: the save gives up before it reaches any statement or digest output.
    EXPECT_EQ(capture.text().count('\n'), 1);
    EXPECT_EQ(key, 41);
    EXPECT_EQ(hash.result(), empty);
    // The sum is 0 only when each of the three tables is empty, so no part of the profile was
    // written.
    EXPECT_EQ(scalar(t.db(), "SELECT (SELECT count(*) FROM quickslicerprofile) + (SELECT count(*) FROM "
                             "quickslicerfirstlayer) + (SELECT count(*) FROM printermodeconf)").toInt(),
              0);
}

TEST(QuickProfileForms, TheCreationDateIsStoredInUtcAndShownInLocalTime)
{
    // The zone is changed for the whole process, so the old value is kept and put back at the end.
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "XYZ-3"); // three hours east of UTC, no daylight saving
    // The C library works from its stored zone data until tzset reads TZ again, which is why the
    // call follows each change of the variable.
    tzset();
    TestDatabase t("quickprofile-forms-date");
    ASSERT_TRUE(t.ok);
    QuickForm saved;
    fill(saved.ui);
    InfillFactory job = jobSettings();
    const Saved s = saveProfile(t.db(), saved, &job);
    ASSERT_GT(s.profile, 0);
    const QString stored = scalar(t.db(), "SELECT CreationDate FROM quickslicerprofile").toString();
    QDateTime utc = QDateTime::fromString(stored, DAODate::format());
    ASSERT_TRUE(utc.isValid()) << stored.toStdString();
    // The stored text carries no zone, so fromString takes it as local time. setTimeSpec changes
    // only the label and not the clock reading; without it the difference below would be three
    // hours.
    utc.setTimeSpec(Qt::UTC);
    // Allows a minute for the time between the save and this check, far less than the three hours
    // a local time would be off.
    EXPECT_LE(std::abs(utc.secsTo(QDateTime::currentDateTimeUtc())), 60);
    DAOQuickProfileData profile;
    bool found = false;
    ASSERT_EQ(DAOQuickSlicer::LoadProfile_QuickSlice(*t.db(), s.profile, profile, found), 0);
    // The record holds local time although the row holds UTC: 23:30 stored is 02:30 on the next
    // day here.
    EXPECT_EQ(profile.CreationDate, utc.addSecs(3 * 3600).toString(DAODate::format()));
    // An unset variable reads as empty, so it is removed again instead of being set to an empty
    // text.
    if (previous.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
}

// The count shown is (to - from) / inc, rounded up: 10 / 0.2 gives 50, and 10 / 0.3 = 33.3 gives
// 34. A height of 0 is not an error: 10 / 0 shows "inf" and 0 / 0 shows "nan", as floating-point
// division defines them.
TEST(SlicerConfForms, EachLoadedRangeAppendsARowWithItsLayerCount)
{
    struct Case {
        const char* what;
        double from, to, inc;
        const char* count;
    };
    const Case cases[] = {
        {"0.2 to 10.2 by 0.2", 0.2, 10.2, 0.2, "50"},
        {"0 to 10 by 0.3 rounds up", 0, 10, 0.3, "34"},
        {"layer height 0", 0, 10, 0, "inf"},
        {"empty range with height 0", 5, 5, 0, "nan"},
    };
    TestDatabase t("slicerconf-forms");
    ASSERT_TRUE(t.ok);
    QWidget page;
    Ui_slice form;
    form.setupUi(&page);
    // the form's own "Base" row stays first: loaded ranges follow it
    int row = form.layerWidget->rowCount();
    // Row indexes start at 0, so the row count is also the index at which the next loaded range
    // will appear.
    ASSERT_EQ(row, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DAOSlicerConfData conf;
        conf.Name = c.what;
        conf.sliceFrom = c.from;
        conf.sliceTo = c.to;
        conf.sliceInc = c.inc;
        qlonglong key = -1;
        ASSERT_EQ(DAOSlicerConf::SaveProfile_SlicerConf(*t.db(), 1, conf, 1, 1, 1, 1, 1, 1, nullptr, nullptr,
                                                        nullptr, nullptr, key, nullptr),
                  0);
        qlonglong k[10];
        bool has[4];
        DAOSlicerConfData loaded;
        // Passing the form as the last argument is what adds the row to the table; the profile
        // tests leave it out and get only the record.
        ASSERT_EQ(DAOSlicerConf::LoadProfile_SlicerConf(*t.db(), key, k[0], k[1], k[2], k[3], k[4], k[5], has[0],
                                                        k[6], has[1], k[7], has[2], k[8], has[3], k[9], loaded,
                                                        &form),
                  0);
        // Exactly one row more per load. row still points at the new line for the checks below and
        // moves on only after them.
        ASSERT_EQ(form.layerWidget->rowCount(), row + 1);
        EXPECT_EQ(form.layerWidget->item(row, 0)->text(), QString::number(c.inc, 'g', 6));
        EXPECT_EQ(form.layerWidget->item(row, 1)->text(), QString::number(c.from, 'g', 6));
        EXPECT_EQ(form.layerWidget->item(row, 3)->text(), c.count);
        EXPECT_EQ(form.layerWidget->item(row, 4)->text(), c.what);
        ++row;
    }
    // a missing row adds none
    qlonglong k[10];
    bool has[4];
    DAOSlicerConfData loaded;
    DAOLog::Capture quiet;
    // Key 999 was never stored. The load has to fail before it touches the table, otherwise an
    // empty line would stay in the form.
    EXPECT_EQ(DAOSlicerConf::LoadProfile_SlicerConf(*t.db(), 999, k[0], k[1], k[2], k[3], k[4], k[5], has[0], k[6],
                                                    has[1], k[7], has[2], k[8], has[3], k[9], loaded, &form),
              -1);
    EXPECT_EQ(form.layerWidget->rowCount(), row);
}
