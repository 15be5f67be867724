// Saving and loading whole adaptive profiles.
#include <QCryptographicHash>
#include <QSqlDatabase>

#include "adaptive/AdaptiveSliceDialog.h"

// MISSING: profile loading and saving are built with the adaptive profile persistence;
// until then the Load and Save buttons and the default profile of createSliceDialog do
// nothing.
void AdaptiveSliceDialog::onLoadProfile() {}

int AdaptiveSliceDialog::Profile_Load(QSqlDatabase&, qulonglong, QCryptographicHash&, bool) { return -1; }

void AdaptiveSliceDialog::onSaveProfile() {}

int AdaptiveSliceDialog::SaveProfile_Insert(QSqlDatabase&, QString, QString, qulonglong&, QCryptographicHash&)
{
    return -1;
}
