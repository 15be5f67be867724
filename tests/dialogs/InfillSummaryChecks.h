#pragma once

// The infill summaries of the slicer forms as a user meets them: a list picked by the mouse
// and keys, a summary that must refuse every pick and typing, a change made in the infill
// dialog its button opens, and the saved file read back.
#include <string>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "dialogs/DialogTestTools.h"
#include "dialogs/InfillDialog.h"
#include "support/LogCapture.h"
#include "support/GCodeReader.h"
#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "ui_infillConfiguration.h"

namespace dialogtesttools {

// The list opened by a click, the entry reached by the keys, Return, as a user picks.
inline void pick(QComboBox* list, const QString& entry)
{
    QTest::mouseClick(list, Qt::LeftButton);
    ASSERT_TRUE(list->view()->isVisible());
    const int row = list->findText(entry);
    ASSERT_GE(row, 0) << entry.toStdString();
    QTest::keyClick(list->view(), Qt::Key_Home);
    for (int down = 0; down < row; ++down)
        QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    ASSERT_EQ(list->currentText(), entry) << list->currentText().toStdString() << " of " << list->count();
}

// A click, the arrow keys, the wheel on the kind and typing into the density and overlap
// (leaving them for `next`): nothing changes, not even for a moment.
inline void expectSummaryRefusesTheUser(QComboBox* kind, QLineEdit* density, QLineEdit* overlap, QWidget* next)
{
    ASSERT_NO_FATAL_FAILURE(clickTabsTo(kind));
    ASSERT_TRUE(kind->isVisible());
    const int index = kind->currentIndex();
    const QString densityText = density->text();
    const QString overlapText = overlap->text();
    QSignalSpy kindChanges(kind, SIGNAL(currentIndexChanged(int)));
    QSignalSpy densityChanges(density, SIGNAL(textChanged(const QString&)));
    QSignalSpy overlapChanges(overlap, SIGNAL(textChanged(const QString&)));

    QTest::mouseClick(kind, Qt::LeftButton);
    EXPECT_FALSE(kind->view()->isVisible());
    kind->view()->hide();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home})
        QTest::keyClick(kind, key);
    const QPoint inside(kind->width() / 2, kind->height() / 2);
    QWheelEvent wheel(inside, kind->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(kind, &wheel);
    EXPECT_TRUE(density->isReadOnly());
    EXPECT_TRUE(overlap->isReadOnly());
    ASSERT_TRUE(typeThenLeave(density, "55", next));
    ASSERT_TRUE(typeThenLeave(overlap, "7", next));

    EXPECT_EQ(kind->currentIndex(), index);
    EXPECT_EQ(density->text(), densityText);
    EXPECT_EQ(overlap->text(), overlapText);
    EXPECT_EQ(kindChanges.count(), 0);
    EXPECT_EQ(densityChanges.count(), 0);
    EXPECT_EQ(overlapChanges.count(), 0);
}

// The summary's infill dialog through its button (the dialog checks itself as it opens).
inline void openInfillDialog(InfillDialog* infill, QPushButton* opener)
{
    ASSERT_NE(infill, nullptr);
    clickTabsTo(opener);
    {
        ModalAnswerer opening;
        QTest::mouseClick(opener, Qt::LeftButton);
    }
    ASSERT_TRUE(infill->isVisible());
}

// In the open infill dialog: `pattern` picked, `density` typed into the page's field
// `fieldName`, then OK, which closes it without a box.
inline void changeInfill(InfillDialog* infill, const char* pattern, const char* density, const char* fieldName)
{
    ASSERT_NO_FATAL_FAILURE(pick(infill->form()->comboBox, pattern));
    auto* field = infill->findChild<QLineEdit*>(fieldName);
    ASSERT_NE(field, nullptr) << fieldName;
    ASSERT_TRUE(typeThenLeave(field, density, infill->form()->comboBox));
    {
        ModalAnswerer closing;
        QTest::mouseClick(infill->form()->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_TRUE(closing.boxes.empty());
    }
    ASSERT_FALSE(infill->isVisible());
}

// A file dialog answered with `answer` as its one chosen file (a selection left from an
// earlier opening is dropped); false for any other modal window. Nothing is typed: keys
// sent from the answerer's poll would run the poll again inside itself.
inline bool answerFileDialog(QWidget* modal, const QString& answer)
{
    auto* files = qobject_cast<QFileDialog*>(modal);
    if (files == nullptr)
        return false;
    files->selectFile(answer);
    files->findChild<QLineEdit*>("fileNameEdit")->setText(answer);
    QMetaObject::invokeMethod(files, "accept");
    return true;
}

// The file a save wrote, read back as a printer reads it: it exists, reads without an
// error and extrudes.
inline gcodereader::Report readBackSaved(const QString& saved)
{
    EXPECT_TRUE(QFile::exists(saved)) << saved.toStdString();
    gcodereader::Report report = gcodereader::readGCode(readFileBytes(saved.toStdString()));
    EXPECT_TRUE(report.ok()) << report.errorText();
    EXPECT_FALSE(report.extrusions.empty());
    return report;
}

// A click on the window's Slice with no box on the way, then its Save GCode entry `save`
// into `path` (the file dialog answered with `fileAnswer`), read back as a printer reads it.
inline gcodereader::Report sliceAndSave(QPushButton* slice, QAction* save, ModalAnswerer& answerer,
                                        QString& fileAnswer, const std::string& path)
{
    {
        LogCapture quiet;
        QTest::mouseClick(slice, Qt::LeftButton);
    }
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    answerer.boxes.clear();
    fileAnswer = QString::fromStdString(path);
    {
        LogCapture quiet;
        save->trigger();
    }
    return readBackSaved(fileAnswer + ".gcode");
}

}  // namespace dialogtesttools
