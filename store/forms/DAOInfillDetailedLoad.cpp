// A detailed layer range's infill section loaded into its form.
#include "store/AdvancedInfillModel.h"
#include "store/DAOInfill.h"

#include "ui_slice.h"

namespace {

void setChecked(QCheckBox* box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

int DAOInfill::LoadProfile_Infill(QSqlDatabase* db, qlonglong skinKey, Ui_slice* form, DAOInfillModel& sparse,
                                  DAOInfillModel& top, DAOInfillModel& bottom, AdvancedInfillModel& advancedSparse,
                                  AdvancedInfillModel& advancedTop, AdvancedInfillModel& advancedBottom,
                                  QCryptographicHash* sha1)
{
    // preset, so that a skin key without a row fails at the first read instead of using
    // whatever the caller's variables held
    DAOSkinConfData skin;
    qlonglong fkInfill = -1, fkShared = -1, fkTop = -1, fkBottom = -1;
    bool shared = false;
    int r = LoadProfile_Skin(db, skinKey, skin, fkInfill, shared, fkShared, fkTop, fkBottom);
    if (r != 0)
        return r;

    form->BottomLayers->setText(QString::number(skin.downCount));
    form->TopLayers->setText(QString::number(skin.upCount));
    form->InfillInfillOverlap->setText(QString::number(skin.infillOverlap));
    setChecked(form->MergeTopAndBottomSurfaces, shared);
    setChecked(form->InfillDebug, skin.debug != 0);
    setChecked(form->VaseMode, skin.vaseMode != 0);

    // InfillInfillOverlap keeps the skin's overlap, which the save reads back; the base's
    // own overlap stays in the sparse model
    r = LoadProfile_InfillBase(db, fkInfill, sparse, form->InfillInfillType, nullptr, sha1);
    if (r != 0)
        return r;
    if (shared) {
        r = LoadProfile_InfillBase(db, fkShared, top, form->TopInfillType, form->TopInfillOverlap, sha1);
        if (r == 0)
            r = LoadProfile_InfillBase(db, fkShared, bottom, form->BottomInfillType, form->BottomInfillOverlap,
                                       nullptr);
    } else {
        r = LoadProfile_InfillBase(db, fkTop, top, form->TopInfillType, form->TopInfillOverlap, sha1);
        if (r == 0)
            r = LoadProfile_InfillBase(db, fkBottom, bottom, form->BottomInfillType, form->BottomInfillOverlap, sha1);
    }
    if (r != 0)
        return r;
    Sha1_Skin(skin, sha1);

    bool has = false;
    r = LoadProfile_AdvancedInfill(db, fkInfill, advancedSparse, has, sha1);
    if (r != 0)
        return r;
    setChecked(form->UseAdvancedInfill, has);
    r = LoadProfile_AdvancedInfill(db, shared ? fkShared : fkTop, advancedTop, has, sha1);
    if (r != 0)
        return r;
    setChecked(form->UseAdvancedTopInfill, has);
    if (!shared) {
        r = LoadProfile_AdvancedInfill(db, fkBottom, advancedBottom, has, sha1);
        if (r != 0)
            return r;
        setChecked(form->UseAdvancedBottomInfill, has);
    }
    return 0;
}
