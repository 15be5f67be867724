#pragma once

#include "store/DAOInfillModel.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QStackedWidget;

// The editor of one infill configuration. Holds the stored record; setGUIFromModel shows
// it on the page of its kind. The density updates, the checks and the exchange with the
// slicer's pattern objects come with the dialog's full form.
class InfillDialog : public QDialog
{
    Q_OBJECT
public:
    // The six fields of a single-pattern page (the distance is a radius on hexagon pages).
    struct PageFields {
        QLineEdit* overlap = nullptr;
        QLineEdit* offset = nullptr;
        QLineEdit* rotation = nullptr;
        QLineEdit* extrusionWidth = nullptr;
        QLineEdit* distance = nullptr;
        QLineEdit* density = nullptr;
    };
    // One line set of the grid or triangle pattern, in a window of its own.
    struct LineFields {
        QDialog* window = nullptr;
        QLineEdit* overlap = nullptr;
        QLineEdit* offset = nullptr;
        QLineEdit* rotation = nullptr;
        QLineEdit* extrusionWidth = nullptr;
        QLineEdit* distance = nullptr;
        QLineEdit* percentage = nullptr;
    };

    explicit InfillDialog(QWidget* parent = nullptr);

    // A copy of the stored record; the dialog is not changed.
    DAOInfillModel getModel() const;
    // Stores a copy; the widgets are not refreshed.
    void setModel(const DAOInfillModel& model);
    // Shows the record's kind and writes its pattern values, the page's signals blocked.
    // Kind 0 changes nothing; an unknown kind is reported and changes nothing.
    void setGUIFromModel();

    // The page that shows a kind (hexagons before concentric), or -1.
    static int pageOfKind(qlonglong kind);

    QComboBox* comboBox;
    QStackedWidget* stackedWidget;
    PageFields line, hex, concentric, zigzag, stronghex, roundzigzag;
    QLineEdit* GridPercentage;
    QLineEdit* TrianglePercentage;
    LineFields gridHorizontal, gridVertical, triangleHorizontal, triangleVertical, triangleClosing;

private:
    DAOInfillModel infillModel;
};
