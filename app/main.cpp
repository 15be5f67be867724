#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QMessageBox>
#include <QTranslator>

#include "app/CachedIconStyle.h"
#include "app/ResourcePaths.h"
#include <QDir>

#include "geometry/Log.h"
#include "geometry/LogFileSink.h"
#include "store/DebugLog.h"
#include "app/SlicerMain.h"

int main(int argc, char** argv)
{
    // Botan hashes files and checks update signatures, no secret: without this it locks a
    // pool of 128 pages at its first object, one mlock each. Set before any Botan object.
    ::setenv("BOTAN_MLOCK_POOL_SIZE", "0", 0);
    registerIconResources();
    QApplication* app = new QApplication(argc, argv);
    installApplicationStyle();
    QCoreApplication::setOrganizationName("Quintrel3D");
    QCoreApplication::setApplicationName("Quintrel3D Slicer");

    // The log file beside the debug log: info and above, unless QUINTREL3D_LOG names other
    // rules ("debug", "info,infill=debug", ...), which the console (warnings) takes too.
    // While another program runs on "quintrel3d.log" (its lock beside it held), this one
    // writes "quintrel3d.2.log" and on: the other's log is never moved aside under it.
    std::unique_ptr<QLockFile> logLock;
    std::unique_ptr<LogFileSink> logFile;
    const std::string userFolder = DebugLog::getUserFolder();
    if (!userFolder.empty() && QDir().mkpath(QString::fromStdString(userFolder))) {
        std::string logName = "quintrel3d.log";
        for (int slot = 1; slot <= 9 && logLock == nullptr; ++slot) {
            const std::string name =
                slot == 1 ? logName : "quintrel3d." + std::to_string(slot) + ".log";
            auto lock =
                std::make_unique<QLockFile>(QString::fromStdString(userFolder + name + ".lock"));
            // only a program that is gone leaves a stale lock
            lock->setStaleLockTime(0);
            if (lock->tryLock(0)) {
                logLock = std::move(lock);
                logName = name;
            }
        }
        logFile = std::make_unique<LogFileSink>(userFolder + logName);
        if (logFile->isOpen())
            logging::addSink(logFile.get(), LogLevel::Info);
        else
            logFile.reset();
    }
    if (const char* rules = std::getenv("QUINTREL3D_LOG")) {
        std::string error;
        if (!logging::applyRules(logging::console(), rules, &error) ||
            (logFile && !logging::applyRules(logFile.get(), rules, &error)))
            SLOG_ERROR(App) << "QUINTREL3D_LOG: " << error << ". Ignored.";
    }

    QTranslator* translator = new QTranslator();
    translator->load("quintrel3D_" + QLocale::system().name(), ResourcePaths::file(QStringLiteral("translations")));
    app->installTranslator(translator);
    QTranslator* qtTranslator = new QTranslator();
    qtTranslator->load("qt_" + QLocale::system().name(),
                       QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    app->installTranslator(qtTranslator);

    int result = 1;
    SlicerMain* window = nullptr;
    try {
        window = new SlicerMain();
    } catch (const std::exception& e) {
        // The OGRE set-up failed (no OpenGL render system, no resources.cfg): say why.
        DebugLog::write(e.what());
        SLOG_ERROR(App) << e.what();
        QMessageBox::critical(nullptr, QObject::tr("Graphics Start-up"),
                              QString::fromLocal8Bit(e.what()), QMessageBox::Ok);
    }
    if (window != nullptr && !window->quitRequested()) {
        window->restoreWindowLayout();
        window->show();
        // the layout was kept by the window's close, before its tabs went
        result = app->exec();
    }
    delete window;
    delete qtTranslator;
    delete translator;
    delete app;
    if (logFile)
        logging::removeSink(logFile.get());
    return result;
}
