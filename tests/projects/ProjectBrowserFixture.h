#pragma once
// A shown main window on a schema database with one tab holding a cube, its project
// browser, and a modal answerer that also fills the name dialog and the description dialog.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <Ogre.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVariant>

#include "app/SlicerMain.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "ui_extruderConfiguration.h"
#include "ui_wipeTowers.h"
#include "projects/ProjectDialog.h"
#include "store/DAOSchema.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "support/TestPaths.h"
#include "support/ViewerTestTools.h"
#include "ui_projectDialog.h"
#include "viewer/OgreViewer.h"

class ProjectBrowserTest : public testing::Test {
protected:
    struct SchemaStartup {
        explicit SchemaStartup(const GuiTestEnv& env)
        {
            QString error;
            EXPECT_TRUE(DAOSchema::writeDatabaseFile(QString::fromStdString(testSchemaFile()),
                                                     QString::fromStdString(env.work + "/Core.db"), error))
                << error.toStdString();
        }
    };

    explicit ProjectBrowserTest(const char* name) : env(name) {}

    void SetUp() override
    {
        answerer.otherModal = [this](QWidget* modal) { return answerOther(modal); };
        window.resize(1000, 800);
        window.show();
        db = &window.database;
        ASSERT_TRUE(db->isOpen());
        dialog = window.projectDialog;
        tree = dialog->ui->treeWidget;
        window.ProjectNew();
        viewer = window.currentViewer();
        ASSERT_NE(viewer, nullptr);
        cube = env.work + "/cube.stl";
        writeCubeStl(cube, 10.0f);
        importOntoPlate(viewer, {QString::fromStdString(cube)});
        viewer->modified = true;
        answerer.boxes.clear();
    }

    void TearDown() override
    {
        // a dialog that goes modified asks to save: No, and any other window is rejected (the
        // answering members of a derived fixture are gone before the window)
        answerer.answers.clear();
        answerer.otherModal = nullptr;
    }

    bool answerOther(QWidget* modal)
    {
        if (qobject_cast<QProgressDialog*>(modal) != nullptr)
            return true;  // the mesh load's own progress
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            inputs << input->windowTitle() + "|" + input->labelText() + "|" + input->textValue();
            if (cancelInput) {
                input->reject();
            } else {
                input->setTextValue(nextText);
                input->accept();
            }
            return true;
        }
        if (onModal && onModal(modal))
            return true;
        if (modal->objectName() == "projectDescriptionDialog") {
            auto* text = modal->findChild<QTextEdit*>("textEdit");
            inputs << modal->windowTitle() + "|" + text->toPlainText();
            if (cancelInput) {
                static_cast<QDialog*>(modal)->reject();
            } else {
                text->setPlainText(nextText);
                static_cast<QDialog*>(modal)->accept();
            }
            return true;
        }
        others << modal->objectName() + "|" + modal->windowTitle();
        return false;  // rejected by the answerer
    }

    bool exec(const QString& statement)
    {
        QSqlQuery q(*db);
        return q.exec(statement);
    }
    QVariant scalar(const QString& query)
    {
        QSqlQuery q(*db);
        return q.exec(query) && q.next() ? q.value(0) : QVariant();
    }
    int count(const QString& query) { return scalar(query).isValid() ? scalar(query).toInt() : -1; }
    QStringList boxes() const
    {
        QStringList out;
        for (const ModalAnswerer::Box& b : answerer.boxes)
            out << b.title + "|" + b.text;
        return out;
    }
    // Every table's row count, "table:n".
    QStringList tableCounts()
    {
        QStringList out;
        QSqlQuery q(*db);
        q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        for (const QString& name : names)
            out << name + ":" + QString::number(count("SELECT count(*) FROM \"" + name + "\""));
        return out;
    }
    // The save button as a user presses it, the name dialog answered with `name`.
    qulonglong saveAs(const QString& name, QTreeWidgetItem* parent)
    {
        tree->setCurrentItem(parent);
        if (parent == nullptr)
            tree->clearSelection();
        nextText = name;
        const qulonglong before = scalar("SELECT ifnull(max(PK), 0) FROM slicerproject").toULongLong();
        dialog->SaveProject();
        const qulonglong after = scalar("SELECT ifnull(max(PK), 0) FROM slicerproject").toULongLong();
        return after > before ? after : 0;
    }
    QTreeWidgetItem* itemOf(qulonglong key)
    {
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
            if ((*it)->text(3) == QString::number(key))
                return *it;
        return nullptr;
    }
    // One rectangular tower for tool T0 from the dialog's form.
    static void addTower(OgreViewer* v)
    {
        WipeTowersDialog* towers = v->wipeTowersDialog;
        towers->ui.width->setText("10");
        towers->ui.length->setText("20");
        towers->ui.tool->setText("T0");
        towers->ui.printingPhase->setText("");
        towers->ui.mesh->setText("");
        towers->ui.rectangular->setChecked(true);
        towers->extruderDialog->form()->tool->setText("T0");
        towers->createWipeTower();
    }
    QString currentTabText() const { return window.tabs->tabText(window.tabs->currentIndex()); }

    GuiTestEnv env;
    SchemaStartup startup{env};
    // before the window: the boxes its dialogs show as they go are still answered
    ModalAnswerer answerer;
    QString nextText;
    bool cancelInput = false;
    QStringList inputs;  // what the name and description dialogs showed
    QStringList others;  // other modal windows, rejected
    std::function<bool(QWidget*)> onModal;
    SlicerMain window;
    ProjectDialog* dialog = nullptr;
    QTreeWidget* tree = nullptr;
    OgreViewer* viewer = nullptr;
    QSqlDatabase* db = nullptr;
    std::string cube;
};
