#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "store/DAOTConf.h"
#include "ui_TravelConfiguration.h"

// The travel settings of one print phase. The dialog keeps its own copy of the record (the
// model): setModel and setGUIFromModel put one in, OK takes the checked form into it, Cancel
// puts it back into the form. Owners reach the form through `form()` (the quick job assembly
// reads its widgets), which makes it on first use, as showing the dialog does. Distances are millimetres in the form and micrometres in the model,
// the XY speed mm/min in the model.
class TravelConfigurationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TravelConfigurationDialog(QWidget* parent = nullptr,
                                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~TravelConfigurationDialog() override;

    Ui_TravelConfiguration& form();
    void setVisible(bool visible) override;
    // Runs `check` in `context` after every press of OK, after the dialog's own handling of
    // it, whether the form is made yet or not.
    void watchOk(QObject* context, std::function<void()> check);

signals:
    void modified();

public slots:
    // The move-matrix boxes act as one choice: local (bucket size) or grid.
    void onUseLocalMoveMatrix(int state);
    void onUseGridMoveMatrix(int state);
    void onAvoidCrossingPerimeters(int state);
    // "Shortest One" and "Follow Perimeters Direction" exclude each other.
    void onACPShortestOne(int state);
    void onACPFollowPerimetersDirection(int state);
    void onHelicoidalLayerChange(int state);
    void onHelicoidalAdditionalOffset(int state);
    void onHelicoidalOverrideXYSpeed(int state);
    // Rewrite the XY speed text in the unit just checked.
    void onHelicoidalUnitMmMin(bool checked);
    void onHelicoidalUnitMms(bool checked);
    // True when a field is not a number or its stored value would not fit 32 bits; the
    // fields are highlighted and one critical message is shown.
    bool checkValues();
    void setModified();
    void setUnModified();
    // Keeps both texts in the model; title "Travel Configuration: " + name + "[*]".
    void setNameDesc(const QString& name, const QString& description);
    // Form and title untouched; owners call setGUIFromModel next.
    void setModel(const DAOTConfData& model);
    DAOTConfData getModel() const;
    // Form to model; name, description, title and modified flag untouched.
    void setModelFromGUI();
    // Model to form with the form's signals blocked: no slot runs, enabled states and the
    // modified flag stay; the XY speed opens in mm/min.
    void setGUIFromModel();
    void onReject();
    void onAccept();

private:
    // One mapped field: a check box with a flag, or a line edit with a whole number (as
    // typed, or millimetres shown for micrometres stored) or a double.
    struct FieldRow {
        QCheckBox* box;
        QLineEdit* edit;
        bool DAOTConfData::*flag;
        int DAOTConfData::*whole;
        double DAOTConfData::*real;
        bool millimetres;
    };
    std::vector<FieldRow> fieldRows();

    // The move-matrix pair: `stop` ends the walk after one step back to the partner.
    void enableGridMoveMatrixFields(bool enable, bool stop);
    void enableLocalMoveMatrixFields(bool enable, bool stop);
    void convertHelicoidalXYSpeed(bool toMmPerSecond);

    void buildForm();
    // The record into the form with the form's signals blocked.
    void showRecord(const DAOTConfData& m);

    DAOTConfData model_;
    Ui_TravelConfiguration ui_;
    bool built_ = false;
    std::optional<DAOTConfData> shownModel_;  // set by setGUIFromModel before the form was made
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> okWatchers_;  // until the form is made
};
