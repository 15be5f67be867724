#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QObject>
#include <QString>

class QTimer;
class QWidget;

// The process's QApplication (created on first use, never deleted), with the program's
// organisation and application names and its icons registered.
void ensureGuiApp();

// One test's private world: a fresh HOME, XDG_CONFIG_HOME (also the settings store), the
// data and state folders under HOME (XDG_DATA_HOME, XDG_STATE_HOME) and
// working directory holding the program's working-directory files ("plugins.cfg",
// "resources.cfg", "bluehigh.ttf", the gizmo handle folders). The constructor changes into the
// working directory; the destructor changes back.
class GuiTestEnv {
public:
    explicit GuiTestEnv(const std::string& name);
    ~GuiTestEnv();
    GuiTestEnv(const GuiTestEnv&) = delete;
    GuiTestEnv& operator=(const GuiTestEnv&) = delete;

    std::string root;    // holds the three folders below
    std::string home;
    std::string config;
    std::string work;    // the working directory

    // the program's logs, in the state folder
    std::string userFolder() const { return home + "/.local/state/quintrel3d/"; }
    std::string debugLogFile() const { return userFolder() + "quintrel3d_debugLogFile"; }
    std::vector<std::string> debugLogLines() const;

private:
    std::string previousDir_;
};

// Answers the modal windows that open while it lives: every 20 ms it looks at
// QApplication::activeModalWidget(); a message box is recorded (title, text) and answered
// with the next queued button when it has that button (else OK, else No). Other modal
// widgets go to `otherModal` when set (return true once handled), else are rejected.
class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    explicit ModalAnswerer(std::vector<QMessageBox::StandardButton> answers = {});
    ~ModalAnswerer() override;

    std::vector<Box> boxes;
    std::vector<QMessageBox::StandardButton> answers;
    std::function<bool(QWidget*)> otherModal;

    std::vector<QString> titles() const;

private:
    void poll();
    QTimer* timer_;
};

// Runs the application's loop until it quits by itself and says whether it did; a loop
// still running `graceMs` after the answerer's first box (or `limitMs` without any box)
// is ended and counts as not quitting. Slow machines only make it wait longer.
bool execUntilQuit(const ModalAnswerer& answerer, int graceMs = 1500, int limitMs = 30000);

// Saves a picture of `window` (from the screen, so OpenGL areas show) as
// <build>/test-screens/<name>.png and returns it; waits for pending paints first.
QImage saveWindowPng(QWidget* window, const std::string& name);

// Syncs with the X server and delivers every queued event, deferred deletes included. The
// X connection's reader thread holds a copy of each event it read until the loop takes
// it, so a count of live allocations settles only after this.
void settleEvents();

// Processes events for `ms` milliseconds.
void processEventsFor(int ms);

// Processes events until `done` holds, for `ms` milliseconds at most; says whether it held.
bool processEventsUntil(const std::function<bool()>& done, int ms);

// Shows `window` and waits until it has the focus (without a window manager it comes
// when the server grants it, and a request made before the window is mapped is lost).
bool showActive(QWidget* window);

// Writes a small database file holding only the version record ("DbVersion" with one row
// of `version`); enough for a start-up that needs no other table.
void writeVersionOnlyDatabase(const std::string& path, const QString& version);
