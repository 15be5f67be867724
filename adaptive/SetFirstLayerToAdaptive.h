#pragma once

#include "adaptive/QuickProfileChooser.h"

// Makes the chosen quick profile the adaptive dialog's first-layer profile, with the
// first-layer height of the loaded form.
class SetFirstLayerToAdaptive : public QuickProfileChooser {
    Q_OBJECT
public:
    explicit SetFirstLayerToAdaptive(AdaptiveSliceDialog* adaptive);

    qlonglong quickProfilePk = -1;
    qlonglong printerConfPk = -1;
    qlonglong printerPk = -1;

public slots:
    void accept();
    void reject();
};
