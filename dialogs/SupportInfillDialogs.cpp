/*
 * Creates the infill dialogs under one parent and titles each from a shared list, with entry i
 * naming dialog i.
 */
#include "dialogs/SupportInfillDialogs.h"

#include "dialogs/InfillDialog.h"

SupportInfillDialogs::SupportInfillDialogs(QWidget* parent)
{
    for (int i = 0; i < kCount; ++i) {
        dialogs[i] = new InfillDialog(parent);
        dialogs[i]->setWindowTitle(titles()[i]);
    }
}

const QStringList& SupportInfillDialogs::titles()
{
    // Built on the first call; it needs kCount entries, because the constructor indexes it that
    // far.
    static const QStringList t = {
        "Infill Configuration: Support Bed Top [*]",     "Infill Configuration: Support Bed Pillars [*]",
        "Infill Configuration: Support Object Top [*]",  "Infill Configuration: Support Object Bottom [*]",
        "Infill Configuration: Support Object Pillars [*]", "Infill Configuration: Support Bed Bottom [*]"};
    return t;
}
