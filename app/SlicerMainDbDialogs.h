#pragma once

#include "store/DbVersionDialogs.h"

class QWidget;

// The main window's boxes and debug-log milestones for the start-up check of the
// database's schema version. Boxes are modal, parented to `parent`, with the single button
// OK; the question has Yes and No and no default button.
class SlicerMainDbDialogs : public DbVersionDialogs {
public:
    explicit SlicerMainDbDialogs(QWidget* parent) : parent_(parent) {}

    void versionUnreadable() override;
    bool askUpgrade(const QString& version) override;
    void backupFailed(const QString& backupName) override;
    void upgradeFailed(const QString& details) override;
    void notSupported(const QString& version) override;

private:
    QWidget* parent_;
};
