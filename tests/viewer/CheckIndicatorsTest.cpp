// Every kind of check box the program's windows use, under the main window's style sheet:
// its checked, unchecked and partly checked states look different on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "support/ProjectWindowTest.h"

namespace {

// Pixels whose colour differs by more than a faint shade between the two pictures.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60)
                ++count;
        }
    return count;
}

class CheckIndicatorsTest : public ProjectWindowTest {
protected:
    CheckIndicatorsTest() : ProjectWindowTest("checkindicators") {}
};

TEST_F(CheckIndicatorsTest, EachStateLooksDifferentUnderTheStyleSheet)
{
    ASSERT_FALSE(window.styleSheet().isEmpty());
    // inside the main window, so its style sheet applies as to any dock or dialog
    QWidget holder(&window);
    holder.setGeometry(20, 60, 300, 200);
    auto* layout = new QVBoxLayout(&holder);
    holder.show();

    struct Kind {
        const char* name;
        std::function<QWidget*()> make;                      // added to the holder
        std::function<void(QWidget*, Qt::CheckState)> set;
        bool partly;                                         // has a partly checked state
    };
    const auto itemOf = [](QWidget* w) -> QTreeWidgetItem* {
        return static_cast<QTreeWidget*>(w)->topLevelItem(0);
    };
    const Kind kinds[] = {
        {"check box", [] { auto* box = new QCheckBox("Accumulate Slices"); box->setTristate(true); return box; },
         [](QWidget* w, Qt::CheckState s) { static_cast<QCheckBox*>(w)->setCheckState(s); }, true},
        // as the preview's Filter tree: the check beside a text in the second column
        {"tree item",
         [] {
             auto* tree = new QTreeWidget;
             tree->setColumnCount(2);
             auto* item = new QTreeWidgetItem(QStringList{"Insets", "Show"});
             item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
             tree->addTopLevelItem(item);
             return tree;
         },
         [itemOf](QWidget* w, Qt::CheckState s) { itemOf(w)->setCheckState(1, s); }, true},
        {"list item",
         [] {
             auto* list = new QListWidget;
             auto* item = new QListWidgetItem("Show", list);
             item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
             item->setCheckState(Qt::Unchecked);
             return list;
         },
         [](QWidget* w, Qt::CheckState s) { static_cast<QListWidget*>(w)->item(0)->setCheckState(s); }, false},
        {"table item",
         [] {
             auto* table = new QTableWidget(1, 1);
             auto* item = new QTableWidgetItem("Show");
             item->setCheckState(Qt::Unchecked);
             table->setItem(0, 0, item);
             return table;
         },
         [](QWidget* w, Qt::CheckState s) { static_cast<QTableWidget*>(w)->item(0, 0)->setCheckState(s); }, false},
        {"group box",
         [] {
             auto* group = new QGroupBox("Model");
             group->setCheckable(true);
             group->setMinimumHeight(40);
             return group;
         },
         [](QWidget* w, Qt::CheckState s) { static_cast<QGroupBox*>(w)->setChecked(s == Qt::Checked); }, false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<QWidget> widget(kind.make());
        layout->addWidget(widget.get());
        widget->show();
        std::vector<Qt::CheckState> states = {Qt::Unchecked, Qt::Checked};
        if (kind.partly)
            states.push_back(Qt::PartiallyChecked);
        std::vector<QImage> pictures;
        for (Qt::CheckState state : states) {
            kind.set(widget.get(), state);
            // the widget's own picture, kept among the test pictures
            std::string name = std::string("check-indicator-") + kind.name + "-" + std::to_string(int(state));
            std::replace(name.begin(), name.end(), ' ', '-');
            pictures.push_back(saveWindowPng(widget.get(), name));
        }
        for (size_t i = 0; i < pictures.size(); ++i)
            for (size_t j = i + 1; j < pictures.size(); ++j)
                // a quarter of a 13 pixel indicator at least
                EXPECT_GE(differingPixels(pictures[i], pictures[j]), 40) << "states " << states[i] << " and "
                                                                          << states[j];
    }
    // a checkable entry of a menu, as the plate's tool modes: a tick when checked, nothing
    // when not, a dozen pixels
    QMenu menu(&window);
    QAction* action = menu.addAction("Translate");
    action->setCheckable(true);
    menu.ensurePolished();
    action->setChecked(false);
    const QImage unchecked = saveWindowPng(&menu, "check-indicator-menu-0");
    action->setChecked(true);
    const QImage checked = saveWindowPng(&menu, "check-indicator-menu-2");
    EXPECT_GE(differingPixels(unchecked, checked), 12) << "menu entry";
}

}  // namespace
