#pragma once

#include <QStringList>

#include <array>

class InfillDialog;
class QWidget;

// The six support infill dialogs of one quick configuration set, titled and ordered as the
// support section of a profile takes them: bed top, bed pillars, object top, object
// bottom, object pillars, bed bottom. The dialogs are children of the given parent.
class SupportInfillDialogs
{
public:
    static constexpr int kCount = 6;
    explicit SupportInfillDialogs(QWidget* parent);

    static const QStringList& titles();
    InfillDialog* const* data() const { return dialogs.data(); }
    InfillDialog* operator[](int i) const { return dialogs[i]; }

private:
    std::array<InfillDialog*, kCount> dialogs{};
};
