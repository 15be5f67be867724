#pragma once

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "dialogs/FormSteps.h"

#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/ExtruderModel.h"

class InfillDialog;
class QCryptographicHash;
class QTableWidgetItem;
class Ui_extruderConfiguration;
class Ui_quickSlice;
class Ui_slice;

// Edits one extruder (one tool): the form, which shows the seven speeds in mm/min or mm/s,
// and the stored record `extruderModel`, its committed state (always mm/min). OK checks
// and stores the form, Cancel reloads it. GUI thread only. The pointer members name the
// owners' objects: not owned, null until an owner binds them.
//
// Numbers written into fields are 'g' 6 texts (integers in base 10); the live conversions
// read a non-numeric text as 0; only checkValues refuses a text.
//
// A window holds a dozen of these, most never opened: the form is made when the dialog is
// first shown or an owner reaches it (`form()`), as it would have been made with the dialog.
// Until then it keeps the record shown and a width given since, and the text accessors and
// setModelFromGUI read what the form would hold.
class ExtruderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExtruderDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ExtruderDialog() override;

    // Names the model (name, description, order, layer thickness, firmware retraction:
    // the flag given, else whether other's UseFirmwareRetraction box is not unchecked) and
    // inserts it with its retraction under gcodeKey; the insert's status (0, or -1 when a
    // row was refused). The new key is not handed back.
    int saveModelToDB(ExtruderDialog* other, QSqlDatabase* db, qlonglong gcodeKey, const QString& name,
                      const QString& description, int order, double layerThickness, int* useFirmwareRetraction,
                      QCryptographicHash* hash);

    // Makes the form on first use.
    Ui_extruderConfiguration* form() const;
    void setVisible(bool visible) override;
    // Runs `step` in `context` once the form is made (at once when it is), after the
    // dialog's own connections: owners connect to the form's widgets through here.
    void whenFormMade(QObject* context, std::function<void()> step);
    // Runs `check` in `context` after every press of OK, after the dialog's own handling.
    void watchOk(QObject* context, std::function<void()> check);
    // ExtrusionWidth's and NozzleDiameter's texts and UseFirmwareRetraction's state, or
    // what they will show once the form is made.
    QString extrusionWidthText() const;
    QString nozzleDiameterText() const;
    bool firmwareRetractionChecked() const;
    // tool's text and toolChange's plain text, or what they will show once the form is made.
    QString toolText() const;
    QString toolChangeText() const;
    // ExtrusionWidth shows `width`; kept until the form is made, which then shows it.
    void setExtrusionWidthText(const QString& width);

    QTableWidgetItem* widthCell = nullptr;  // shows ExtrusionWidth (updateExtrusionWidth)
    InfillDialog* infillDialog = nullptr;    // follows ExtrusionWidth (updateInfillDialog)
    int row = 0;                     // this extruder's row of the slicer forms' width tables
    Ui_slice* sliceForm = nullptr;
    Ui_quickSlice* quickSliceForm = nullptr;
    bool errorValue = false;         // result of the last checkValues

signals:
    void modified();

public slots:
    void changeSpeedmmmin(bool s);
    void changeSpeedmms(bool s);
    // state 0: mm/min texts to mm/s; otherwise mm/s to mm/min. The model is not touched.
    void changeSpeed(int state);
    // ExtrusionWidth into cell (row, 0) of the slicer form's InsetsExtrusionWidths.
    void updateSliceDialog();
    void updateQuickSliceDialog();
    void updateInfillDialog();
    // FanSpeed clamped to 0..255, then its percentage shown.
    void updateFanSpeed();
    // FanSpeedPercentage clamped to 0..100, then FanSpeed from it.
    void updateFanSpeedPercentage();
    // The form from a slicer record, signals not blocked; mm/min shown.
    void SetFromExtruderConfiguration(GCodeExtruder conf);
    // The record from extruderModel (not the form) and the layer thickness given (mm).
    void SetExtruderConfiguration(GCodeExtruder* conf, double layerThickness);
    // True when a field is not a number or a speed does not fit its stored type: the
    // fields are selected, one message is shown. A nozzle wider than the extrusion width
    // only warns.
    bool checkValues();
    // The two tool-change distances (the last step of checkValues): errorValue tells.
    void checkToolChangeValues();
    bool getErrorValue();
    void updateExtrusionWidth();
    void setModified();
    // 0 disables the restart speed, which then takes the retraction speed's text.
    void onUseRetractionRestartSpeed(int state);
    void setModel(ExtruderModel model);
    ExtruderModel getModel() const;
    // The form over extruderModel: Name and Description empty, order and layer thickness
    // kept, speeds in mm/min.
    void setModelFromGUI();
    // extruderModel into the form with every signal blocked; mm/min shown.
    void setGUIFromModel();
    void onReject();
    void onAccept();

private:
    // FanSpeedPercentage from FanSpeed's text, nothing else touched.
    void showFanPercentage();
    // A speed field's value in mm/min; from mm/s, the value it was converted from while
    // its text is untouched, so a round trip through mm/s changes nothing.
    double speedMmPerMin(const QLineEdit* field, bool inMmPerSec) const;

    void buildForm();
    // extruderModel into the made form with every signal blocked.
    void showRecord(const ExtruderModel& m);

    // What the form reads once made, worked out while it is not.
    ExtruderModel keptFormModel() const;

    std::unique_ptr<Ui_extruderConfiguration> ui;
    std::optional<ExtruderModel> shownModel_;  // set by setGUIFromModel before the form was made
    std::optional<QString> keptWidth_;         // set by setExtrusionWidthText since then
    FormSteps formSteps_;
    std::map<const QLineEdit*, std::pair<QString, double>> shownMmPerSec;  // text, mm/min
    ExtruderModel extruderModel;
};
