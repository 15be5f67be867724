#pragma once

#include "adaptive/QuickProfileChooser.h"

class QTableWidget;

// Writes the chosen quick profile into rows of the adaptive dialog's range tables:
// column 3 its text, 4 to 6 its printer, configuration and profile keys. The creator sets
// the three target flags right after construction; the window shows at once.
class SetQuickSlicerToAdaptive : public QuickProfileChooser {
    Q_OBJECT
public:
    explicit SetQuickSlicerToAdaptive(AdaptiveSliceDialog* adaptive);

    qlonglong quickProfilePk = -1;
    bool topTable = true;      // false: the bottom table
    bool thisRowOnly = false;  // the table's current row only
    bool bothTables = false;   // every row of both tables

public slots:
    void accept();
    void reject();
    void setAcceptItems(QTableWidget* table, int row);

private:
    LoadedProfile chosen_;
};
