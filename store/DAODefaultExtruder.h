#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

class ExtruderDialog;
class QCryptographicHash;
class Ui_gCodeSimpleEditor;
class Ui_slice;

// The default extruder of a detailed profile: one "DefaultExtruder" extruder row under a
// "DetailedConf" gcodeconf row of its own, tied to the profile by mapdefaultextruder.
// Both operations are GUI side (they take the form and the dialog); 0 on success, -1 on a
// failed statement of their own, else the first failing store call's result.
class DAODefaultExtruder
{
public:
    // The holder row from the first range's form and editors, then the dialog's model as
    // order 0, thickness 0.1 and the dialog's firmware-retraction box, then the link row.
    // Rows inserted before a failure stay; the caller's transaction rolls them back.
    static int SaveProfile_DefaultExtruder(Ui_slice* firstRangeForm, Ui_gCodeSimpleEditor* layerStartEditor,
                                           Ui_gCodeSimpleEditor* layerEndEditor, QSqlDatabase db,
                                           qlonglong printerConfKey, qlonglong timeEvalKey,
                                           qlonglong detailedProfileKey, ExtruderDialog* dialog,
                                           QCryptographicHash* sha1);
    // Every link row's holder is hashed; the extruders come from the first one only and the
    // last of them named like "DefaultExtruder" stays in the dialog. Nothing is written
    // into a form. No link row: 0, dialog and hash untouched.
    static int LoadProfile_DefaultExtruder(QSqlDatabase db, qlonglong detailedProfileKey, ExtruderDialog* dialog,
                                           QCryptographicHash* sha1);
};
