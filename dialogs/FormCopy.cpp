#include "dialogs/FormCopy.h"

#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"

void copyInfillDialog(InfillDialog* source, InfillDialog* destination)
{
    destination->setModel(source->getModel());
    destination->setGUIFromModel();
    destination->updateSliceDialog();
}

void copyExtruderDialog(ExtruderDialog* source, ExtruderDialog* destination)
{
    destination->setModel(source->getModel());
    destination->setGUIFromModel();
}
