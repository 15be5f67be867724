/*
 * Gives GUI tests one process-wide application, a private set of folders, and ways to run the
 * event loop with nobody at the screen. The folders come first: the environment variables are set
 * before the application is made, and the working directory changes last. After that a test drives
 * its windows by pumping events, either for a fixed time, until a condition holds, or in a full
 * loop that a watchdog can end. Modal boxes are answered from a timer inside those same loops, so
 * an answer comes only while events are being processed.
 */
#include "support/GuiTestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "app/CachedIconStyle.h"
#include "app/SlicerMain.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

void ensureGuiApp()
{
    if (QApplication::instance() != nullptr)
        return;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static and outlive this call.
    static int argc = 1;
    static char name[] = "slicer-tests";
    static char* argv[] = {name, nullptr};
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        const fs::path runtime = fs::temp_directory_path() / ("quintrel3d-runtime-" + std::to_string(::getpid()));
        fs::create_directories(runtime);
        // Qt expects the runtime folder to be accessible to its owner only, whatever the umask
        // left on it.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    registerIconResources();
    new QApplication(argc, argv);  // lives until the process ends
    installApplicationStyle();
    // Tests end their event loops themselves: a window closed by one test must not post a
    // quit that ends a later test's modal box.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setOrganizationName("Quintrel3D");
    QCoreApplication::setApplicationName("Quintrel3D Slicer");
}

GuiTestEnv::GuiTestEnv(const std::string& name)
{
    root = scratchDir(name);
    home = root + "/home";
    config = root + "/config";
    work = root + "/work";
    fs::create_directories(home);
    fs::create_directories(config);
    fs::create_directories(work);
    for (const char* file : {"plugins.cfg", "resources.cfg", "bluehigh.ttf"})
        fs::copy_file(fs::path(SLICER_BUILD_DIR) / file, fs::path(work) / file,
                      fs::copy_options::overwrite_existing);
    for (const char* folder : {"gizmo", "translationGizmo", "rotationGizmo", "scalingGizmo", "extruder"})
        fs::copy(fs::path(SLICER_BUILD_DIR) / folder, fs::path(work) / folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // the per-user start-up database (the user's data folder) under the fresh home
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    // and the logs (the state folder) too
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    // Called after the variables are set, so an application first made here starts with this
    // test's folders. In a later test of the same process it returns at once.
    ensureGuiApp();
    // The settings store caches its folder: point it at this test's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(config));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(config));
    previousDir_ = fs::current_path().string();
    fs::current_path(work);
}

GuiTestEnv::~GuiTestEnv()
{
    // The error code overload keeps a failed change from throwing out of the destructor. The
    // environment variables stay as the constructor set them.
    std::error_code ignored;
    fs::current_path(previousDir_, ignored);
}

std::vector<std::string> GuiTestEnv::debugLogLines() const
{
    std::vector<std::string> lines;
    // A log that does not exist yet simply gives no lines.
    std::ifstream in(debugLogFile());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ModalAnswerer::ModalAnswerer(std::vector<QMessageBox::StandardButton> queued)
    : answers(std::move(queued)), timer_(new QTimer(this))
{
    // A timer can only start once the application has given this thread an event dispatcher.
    ensureGuiApp();
    connect(timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer_->start(20);
}

ModalAnswerer::~ModalAnswerer() { timer_->stop(); }

std::vector<QString> ModalAnswerer::titles() const
{
    std::vector<QString> out;
    for (const Box& box : boxes)
        out.push_back(box.title);
    return out;
}

// Handles one modal window per tick. A queued answer waits until a box offers it: with Yes queued,
// a box that has only OK gets OK, and Yes is still first in line for the next box.
void ModalAnswerer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // Recorded before the click, because the click can close the box and run the code waiting
        // on it.
        boxes.push_back({box->windowTitle(), box->text(), box->icon()});
        QAbstractButton* button = nullptr;
        if (!answers.empty() && box->button(answers.front()) != nullptr) {
            button = box->button(answers.front());
            answers.erase(answers.begin());
        }
        if (button == nullptr)
            button = box->button(QMessageBox::Ok);
        if (button == nullptr)
            button = box->button(QMessageBox::No);
        if (button != nullptr)
            button->click();
        else
            box->reject();
        return;
    }
    if (otherModal && otherModal(modal))
        return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}

void settleEvents()
{
    QGuiApplication::sync();
    QCoreApplication::sendPostedEvents();
    // Deferred deletes are asked for by type, since the plain call can hold them back depending on
    // the event loop level.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void processEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool execUntilQuit(const ModalAnswerer& answerer, int graceMs, int limitMs)
{
    bool ended = true;
    QElapsedTimer clock;
    clock.start();
    // Time the first box was noticed, -1 until then. With a box noticed at 400 ms and a grace of
    // 1500 ms, the loop is ended at the first tick after 1900 ms. The overall limit holds after a
    // box too.
    qint64 answeredAt = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (answeredAt < 0 && !answerer.boxes.empty())
            answeredAt = clock.elapsed();
        const bool graceOver = answeredAt >= 0 && clock.elapsed() - answeredAt > graceMs;
        if (graceOver || clock.elapsed() > limitMs) {
            // Set before quitting, as exec() returns the same way for the program's own quit and
            // for this one.
            ended = false;
            watch.stop();
            QCoreApplication::quit();
        }
    });
    watch.start(20);
    QApplication::exec();
    watch.stop();
    return ended;
}

bool processEventsUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so it is checked at least once even with 0 ms, and
    // again after the last batch of events.
    while (!done()) {
        if (clock.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool showActive(QWidget* window)
{
    window->show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        window->activateWindow();
        // Each round waits up to 100 ms for the focus before asking again.
        if (processEventsUntil([window] { return window->isActiveWindow(); }, 100))
            return true;
        // Hidden and shown again before Qt's X connection passed on the focus leaving it,
        // the window gets the focus back without Qt noticing a change, so QApplication
        // never makes it active: do what Qt does on that change.
        if (window->windowHandle() != nullptr && QGuiApplication::focusWindow() == window->windowHandle())
            QApplication::setActiveWindow(window);
    }
    return false;
}

QImage saveWindowPng(QWidget* window, const std::string& name)
{
    processEventsFor(100);
    const fs::path dir = fs::path(SLICER_BUILD_DIR) / "test-screens";
    fs::create_directories(dir);
    // A window of plain widgets paints its own picture, which no other window on the shared
    // test display can cover; one holding a 3D view (a native child) is read from the screen.
    bool nativeChild = false;
    for (const QWidget* child : window->findChildren<QWidget*>())
        nativeChild = nativeChild || child->testAttribute(Qt::WA_NativeWindow);
    // A widget may report no screen, and then the primary one is used.
    QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    const QImage image =
        nativeChild ? screen->grabWindow(window->winId()).toImage() : window->grab().toImage();
    image.save(QString::fromStdString((dir / (name + ".png")).string()), "PNG");
    return image;
}

void writeVersionOnlyDatabase(const std::string& path, const QString& version)
{
    // A named connection leaves the program's default connection untouched.
    const QString connection = QStringLiteral("test-version-only");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(QString::fromStdString(path));
        db.open();
        QSqlQuery query(db);
        query.exec("CREATE TABLE DbVersion (PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Version TEXT)");
        query.prepare("INSERT INTO DbVersion (Version) VALUES (:Version)");
        query.bindValue(":Version", version);
        query.exec();
        db.close();
    }
    // By now the query and the database handle are out of scope, which Qt requires before a
    // connection is removed.
    QSqlDatabase::removeDatabase(connection);
}
