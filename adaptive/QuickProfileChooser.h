#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/QuickSliceDialog.h"


// What the two quick-profile choosers share: a read-only quick slicer dialog on the
// adaptive dialog's plate viewer, its "SaveProfile" button turned into Cancel and its
// "pushButtonSlice" into Set. A chooser deletes itself (and its quick dialog) once its
// window is hidden: by Set, by Cancel or by the window frame.
class QuickProfileChooser : public QObject {
    Q_OBJECT
public:
    ~QuickProfileChooser() override;

    QPointer<QuickSliceDialog> quickDialog;  // owned; a child of the plate viewer, which may go first
    QPointer<AdaptiveSliceDialog> adaptiveDialog;  // not owned; may go while the window is open
    bool accepted = false;

    // The profile loaded in the quick dialog: its key, its printer configuration and
    // printer as stored, and its "Brand Name/configuration/profile" text.
    struct LoadedProfile {
        qlonglong printerPk = -1;
        qlonglong printerConfPk = -1;
        qlonglong profilePk = -1;
        QString text;
    };
    // False, with one line on standard output, when no profile is loaded or a lookup fails.
    bool loadedProfile(LoadedProfile& out) const;

protected:
    explicit QuickProfileChooser(AdaptiveSliceDialog* adaptive);
    // Builds and shows the quick dialog, its buttons going to accept() and reject().
    void openQuickDialog();
    bool eventFilter(QObject* watched, QEvent* event) override;
};
