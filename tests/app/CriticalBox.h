#pragma once
// The box a launch shows after a run with a critical issue, as the road tests read it.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTextEdit>

#include "app/StatusReportDialog.h"
#include "support/GuiTestEnv.h"

// The box's title and sentence, then, a line each, issues its report names; the issues.
inline QStringList expectCriticalBoxNamesItsReport(const ModalAnswerer::Box& box, const StatusReportDialog& report)
{
    EXPECT_EQ(box.title, "Slicing issue");
    const QString sentence =
        "At least one critical slicing issue has been found, please check the associated status "
        "report and/or preview the generated toolpath\n\n";
    EXPECT_TRUE(box.text.startsWith(sentence)) << box.text.toStdString();
    const QStringList issues = box.text.mid(sentence.size()).split('\n');
    EXPECT_FALSE(issues.front().isEmpty()) << box.text.toStdString();
    const QString reported = report.criticalTextEdit->toPlainText().simplified();
    for (const QString& issue : issues)
        EXPECT_TRUE(reported.contains(issue)) << issue.toStdString();
    return issues;
}
