#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class OgreViewer;
class QDialog;
class QPushButton;

// What the imports of profiles from another database file share: the connection named
// after the kind, the version check (an older file is read through an upgraded copy beside
// it), the chooser's buttons and the release. The chooser is the kind's read-only slicer
// dialog; its window's title-bar close counts as Cancel. An import deletes itself after
// its release or a failed opening; only one import of a kind is open at a time (a second
// one raises the first one's chooser). GUI thread only.
class ImportDBFrame : public QObject {
    Q_OBJECT
public:
    ~ImportDBFrame() override;

    QSqlDatabase importDb;
    QPushButton* importFromBundleButton = nullptr;  // owned by the chooser's window
    QPushButton* importFromPrinterButton = nullptr;
    bool usesTemporaryCopy = false;
    QString temporaryCopyFileName;

    // The chooser's window, null before it is built and after the release.
    virtual QDialog* chooserWindow() const = 0;

public slots:
    // The buttons: the operation with (false, false, true); 0 closes the chooser.
    void accept();
    void acceptBundle();
    void acceptPrinter();
    void reject();
    virtual int importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate) = 0;
    virtual int importBundleProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) = 0;
    virtual int importPrinterProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) = 0;
    // Connection closed, chooser deleted, connection removed, copy deleted, then the object.
    void releaseDB();

protected:
    ImportDBFrame(const QString& connectionName, OgreViewer* viewer);

    // An open import of this kind, whose chooser is raised; null when there is none.
    ImportDBFrame* raiseOpenImport();
    // Opens the file and checks its version; false after the opening's boxes, with no
    // connection and no copy left.
    bool openFile(const QString& fileName);
    // The chooser's buttons and title ("[*]" after the file name), its close as Cancel; the
    // import is from now on the open one of its kind.
    void dressChooser(QDialog* window, const QString& titleStart, const QString& fileName);
    virtual void deleteChooser() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    OgreViewer* viewer;
    QString connectionName;

private:
    void removeConnection();
    void closeAfter(int result);
    bool released_ = false;
};
