#pragma once

// Copies between two forms or dialogs of the same kind. Stateless.
class ExtruderDialog;
class InfillDialog;

// Through the model: the destination stores the source's stored model, shows it, and pushes
// its shown kind, density and overlap to the slicer dialog that owns it.
void copyInfillDialog(InfillDialog* source, InfillDialog* destination);
// Through the model: the destination stores the source's stored model and shows it.
void copyExtruderDialog(ExtruderDialog* source, ExtruderDialog* destination);
