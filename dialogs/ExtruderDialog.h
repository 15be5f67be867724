#pragma once

#include <QDialog>
#include <QSqlDatabase>

#include <memory>

#include "store/ExtruderModel.h"

class QCryptographicHash;
class Ui_extruderConfiguration;

// Edits one extruder: holds the model it edits and its form. The dialog's pages, checks
// and buttons grow here.
class ExtruderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExtruderDialog(QWidget* parent = nullptr);
    ~ExtruderDialog() override;

    // A copy of the model, both parts.
    ExtruderModel getModel() const;
    // Stores a copy; no widget is written.
    void setModel(const ExtruderModel& model);

    // Names the model (name, description, order, layer thickness, firmware retraction:
    // the flag given, else whether other's UseFirmwareRetraction box is not unchecked) and
    // inserts it with its retraction under gcodeKey; the insert's status. The new key is
    // not handed back.
    int saveModelToDB(ExtruderDialog* other, QSqlDatabase* db, qlonglong gcodeKey, const QString& name,
                      const QString& description, int order, double layerThickness, int* useFirmwareRetraction,
                      QCryptographicHash* hash);

    Ui_extruderConfiguration* form() const { return ui.get(); }

private:
    std::unique_ptr<Ui_extruderConfiguration> ui;
    ExtruderModel model;
};
