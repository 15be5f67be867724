// The program's icons: every picture the code names is a themed icon, not the lettered
// square it falls back to, and the windows show those icons on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include "dialogs/ExtruderDialog.h"
#include "support/LogCapture.h"
#include "tests/app/SlicedWindow.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_MainWindow.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "ui_toolpathMainWindow.h"

namespace fs = std::filesystem;

namespace {

const fs::path sourceDir = fs::path(SLICER_TEST_DATA_DIR).parent_path().parent_path();

// The lettered square a resource falls back to when the icon theme lacks its picture.
QImage letteredSquare(const QString& name)
{
    return QImage(QString::fromStdString((sourceDir / "resources" / "icons").string()) + "/" + name);
}

// Every ":/icons/..." picture named in the program's sources and forms.
std::set<std::string> iconNamesInSources()
{
    const std::regex iconName(R"(:/icons/([^"<>()]+\.(png|jpg)))");
    std::set<std::string> names;
    for (const char* folder : {"app", "viewer", "viewer/tools", "toolpath", "tables", "dialogs", "projects",
                               "adaptive", "update", "store/forms", "forms"}) {
        if (!fs::is_directory(sourceDir / folder))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(sourceDir / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".ui")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator m(s.begin(), s.end(), iconName), end; m != end; ++m)
                names.insert((*m)[1].str());
        }
    }
    return names;
}

// Mean difference per channel (0..255) of two pictures of the same size; the largest
// value when the sizes differ.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255.0;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

// How far `screen` differs inside `area` from `icon` drawn in it: the mean colour
// difference over the icon's opaque pixels, at the best placement inside the area (a tool
// button centres its icon, a push button puts it beside its text). 255 when the icon has
// no opaque pixel or does not fit.
double drawnIconDifference(const QImage& screen, const QRect& area, const QImage& icon)
{
    const QImage drawn = icon.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::pair<QPoint, QRgb>> opaque;
    for (int row = 0; row < drawn.height(); ++row)
        for (int col = 0; col < drawn.width(); ++col)
            if (qAlpha(drawn.pixel(col, row)) >= 200)
                opaque.emplace_back(QPoint(col, row), drawn.pixel(col, row));
    const QRect inside = area.intersected(screen.rect());
    double best = 255.0;
    if (opaque.empty())
        return best;
    for (int y = inside.top(); y + drawn.height() <= inside.bottom() + 1; ++y)
        for (int x = inside.left(); x + drawn.width() <= inside.right() + 1; ++x) {
            double sum = 0;
            for (const auto& [at, p] : opaque) {
                const QRgb s = screen.pixel(x + at.x(), y + at.y());
                sum += (std::abs(qRed(p) - qRed(s)) + std::abs(qGreen(p) - qGreen(s)) +
                        std::abs(qBlue(p) - qBlue(s))) / 3.0;
            }
            best = std::min(best, sum / opaque.size());
        }
    return best;
}

// What a button shows for `icon` at its icon size and in its enabled state.
QImage buttonPicture(const QIcon& icon, const QAbstractButton* button, const QSize& iconSize)
{
    const QIcon::Mode mode = button->isEnabled() ? QIcon::Normal : QIcon::Disabled;
    return icon.pixmap(button->window()->windowHandle(), iconSize, mode).toImage();
}

// Checks that each button's icon shows on `screen` (a picture of `window`) as the themed
// picture of its resource and not as the lettered square.
void expectThemedOnScreen(const QImage& screen, QWidget* window,
                          const std::vector<std::pair<QAbstractButton*, QString>>& buttons)
{
    for (const auto& [button, resource] : buttons) {
        SCOPED_TRACE(resource.toStdString());
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        const QRect area(button->mapTo(window, QPoint(0, 0)), button->size());
        const QImage themed = buttonPicture(QIcon(":/icons/" + resource), button, button->iconSize());
        const QImage square = buttonPicture(QIcon(QPixmap::fromImage(letteredSquare(resource))), button,
                                            button->iconSize());
        const double toThemed = drawnIconDifference(screen, area, themed);
        const double toSquare = drawnIconDifference(screen, area, square);
        EXPECT_LT(toThemed, 16.0) << "the button does not show its icon";
        EXPECT_LT(toThemed + 20.0, toSquare) << "the button shows its lettered square";
    }
}

}  // namespace

// Each picture loads from the resources, and is neither empty nor the fallback square.
TEST(IconsTest, EveryIconTheSourcesNameIsAThemedPictureNotItsLetteredSquare)
{
    GuiTestEnv env("icons");
    const std::set<std::string> names = iconNamesInSources();
    ASSERT_GE(names.size(), 80u) << "the sources' icon names were not found under " << sourceDir;
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        const QString name = QString::fromStdString(n);
        const QImage picture(":/icons/" + name);
        ASSERT_FALSE(picture.isNull()) << "no such resource, or not a picture";
        EXPECT_GE(std::min(picture.width(), picture.height()), 16);
        // a picture that is all transparent or all one colour shows nothing
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        std::set<QRgb> colours;
        for (int row = 0; row < argb.height() && colours.size() < 3; ++row)
            for (int col = 0; col < argb.width() && colours.size() < 3; ++col)
                if (qAlpha(argb.pixel(col, row)) > 0)
                    colours.insert(argb.pixel(col, row));
        EXPECT_GE(colours.size(), 3u) << "an empty picture";
        const QImage square = letteredSquare(name);
        ASSERT_FALSE(square.isNull()) << "the resource has no lettered square to fall back to";
        EXPECT_GT(meanDifference(picture, square), 2.0) << "the lettered square, not a themed icon";
    }
}

namespace {

class IconsScreenTest : public SlicedWindowTest {
protected:
    IconsScreenTest() : SlicedWindowTest(true) {}
};

}  // namespace

// A project open: the tool bar shows, and each of its buttons shows its themed icon.
TEST_F(IconsScreenTest, ToolBarOfAnOpenProjectShowsThemedIcons)
{
    importCube();
    processEventsFor(300);
    QToolBar* toolBar = window.ui->toolBar;
    ASSERT_TRUE(toolBar->isVisible());
    const QImage screen = saveWindowPng(&window, "icons-tool-bar");
    ASSERT_FALSE(screen.isNull());

    std::vector<std::pair<QAbstractButton*, QString>> buttons;
    const std::vector<std::pair<QAction*, QString>> actions = {
        {window.ui->actionSlicerImportModel, "import.png"},
        {window.ui->actionSelect, "arrow.png"},
        {window.ui->actionTranslate, "arrows86.png"},
        {window.ui->actionScale, "arrows16.png"},
        {window.ui->actionRotate, "rotating11.png"},
        {window.ui->actionArrange, "interface-design-structure-outline.png"},
        {window.ui->actionSelect_Face_Align_To_Bed, "triangle4.png"},
        {window.ui->actionSupports, "house67.png"},
        {window.ui->actionWipeTowers, "eraser.png"},
        {window.ui->actionMeshProperties, "model.png"},
    };
    for (const auto& [action, resource] : actions)
        buttons.emplace_back(qobject_cast<QAbstractButton*>(toolBar->widgetForAction(action)), resource);
    expectThemedOnScreen(screen, &window, buttons);
}

// A gear wheel sliced and previewed in the window, every layer shown: the preview's
// playback buttons show their themed icons. Its picture is the one scripts/screenshot.sh
// puts in the README.
TEST_F(IconsScreenTest, PreviewOfASlicedPartShowsThemedPlaybackIcons)
{
    QStringList files(QString::fromStdString(stlModel("objects/gearwheel.bin.stl")));
    viewer->onImport(&files);
    ASSERT_EQ(instanceCount(), 1u);
    window.ui->actionSlicerQuintrel->trigger();
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    ASSERT_NE(quick, nullptr);
    QuickSliceMeshEntry& e = quick->globalEntry;
    e.ui->gCodeTool->setText("T0");
    for (ExtruderDialog** d : e.placeExtruders())
        if (*d != nullptr)
            (*d)->form()->tool->setText("T0");
    {
        LogCapture out;
        quick->runQuickSlice();
    }
    ASSERT_NE(quick->quickSlicer, nullptr);
    if (quick->window != nullptr)
        quick->window->hide();

    window.SlicerQuickSlicePrintPreview();
    auto* preview = qobject_cast<OgrePathViewer*>(window.tabs->currentWidget());
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->slicer, quick->quickSlicer);
    processEventsFor(300);
    QTest::mouseClick(preview->ui->AccumulateSlicesCheckBox, Qt::LeftButton);
    preview->ui->sliceHorizontalSlider->setFocus();
    QTest::keyClick(preview->ui->sliceHorizontalSlider, Qt::Key_End);
    EXPECT_TRUE(preview->ui->AccumulateSlicesCheckBox->isChecked());
    EXPECT_GT(preview->ui->sliceLineEdit->text().toInt(), 30);  // 8 mm high
    processEventsFor(500);
    const QImage screen = saveWindowPng(&window, "main-window-sliced-part");
    ASSERT_FALSE(screen.isNull());
    expectThemedOnScreen(screen, &window,
                         {{preview->ui->playButton, "play36.png"},
                          {preview->ui->pauseButton, "rounded-pause-button.png"},
                          {preview->ui->stopButton, "stop21.png"}});
}
