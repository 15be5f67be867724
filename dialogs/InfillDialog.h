#pragma once

#include "slicing/infill/InfillKind.h"
#include "store/DAOInfillModel.h"
#include "ui_infillConfiguration.h"
#include "ui_lineInfillDialog.h"

#include <QDialog>
#include "dialogs/FormSteps.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ExtruderDialog;
class InfillBase2D;
class InfillField;
class QComboBox;
class QLineEdit;

// The editor of one infill configuration: the form (millimetres, percent, degrees), the
// slicer's pattern objects it builds and reads (micrometres), and the stored record, its
// committed state. GUI thread only. The owner's widgets named by the pointer members are
// not owned and may be null.
//
// Numbers written into fields are 'g' 6 texts; numbers read by the live conversions are
// taken unchecked (an empty or non-numeric text reads as 0); only checkValues and
// checkLineInfillDialog refuse a text. Texts the dialog writes never mark it modified.
//
// A window holds a dozen of these, most never opened: the form and the line windows are made
// when the dialog is first shown or an owner reaches them (`form()`, `forms()`), as they would
// have been made with the dialog. Until then the dialog keeps the fields' texts and the page
// itself, and every call but showing a line window and a failing check works on those.
class InfillDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InfillDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~InfillDialog() override;

    // Links an extruder dialog that shares the extrusion width (null unlinks). Linking the
    // same dialog again adds no connection; an earlier dialog's connections stay.
    void setExtruderDialog(ExtruderDialog* e);

    // The page that shows a kind, or -1. The selector's pages do not run in kind order
    // (hexagons, kind 5, before concentric, kind 4): every conversion goes through here.
    static int pageOfKind(qlonglong kind);
    // The kind a page produces, or 0 for no page.
    static InfillKind kindOfPage(int page);

    // The Designer form and the five line forms with their windows, made together.
    struct Forms {
        Ui_infillConfiguration ui;
        Ui_lineInfillDialog uiGridHorizontal;
        Ui_lineInfillDialog uiGridVertical;
        Ui_lineInfillDialog uiTriangleHorizontal;
        Ui_lineInfillDialog uiTriangleVertical;
        Ui_lineInfillDialog uiTriangleClosing;
        // The windows of the five line forms, in the order above; children of the dialog.
        QDialog* dialogGridHorizontal = nullptr;
        QDialog* dialogGridVertical = nullptr;
        QDialog* dialogTriangleHorizontal = nullptr;
        QDialog* dialogTriangleVertical = nullptr;
        QDialog* dialogTriangleClosing = nullptr;
    };

    // Both make the forms on first use.
    Ui_infillConfiguration* form() const;
    Forms* forms() const;
    void setVisible(bool visible) override;
    // Runs `step` in `context` once the forms are made (at once when they are), after the
    // dialog's own connections: owners connect to the forms' widgets through here.
    void whenFormMade(QObject* context, std::function<void()> step);
    // Runs `check` in `context` after every press of OK, after the dialog's own handling.
    void watchOk(QObject* context, std::function<void()> check);

    QComboBox* kindComboBox = nullptr;  // the owner's kind box: 0 no infill, else the kind
    QLineEdit* optionalLineEdit = nullptr;         // mirrors the shown density
    QLineEdit* optionalLineEditOverlap = nullptr;  // mirrors the shown overlap
    ExtruderDialog* extruderDialog = nullptr;      // the linked extruder dialog
    bool errorValue = false;                       // result of the last checkValues

    // The record as the slicer form shows it: the kind its type box names (0: no pattern);
    // a kind other than the record's takes that kind's page, at the extruder's width, and
    // the page is shown. Without a type box, the record.
    DAOInfillModel formModel();

    // A density in percent given to the shown page as a user's typing and OK give it: the
    // spacing follows, the record and the mirrors say what then slices. A density that is
    // not above 0 has no spacing and changes nothing.
    void setShownDensity(double percent);

signals:
    void modified();

public slots:
    void showGridHorizontalLineInfill();
    void showGridVerticalLineInfill();
    void showTriangleHorizontalLineInfill();
    void showTriangleVerticalLineInfill();
    void showTriangleClosingLineInfill();
    // Density from distance and width on the line, concentric, zigzag and round zigzag pages.
    void updatePercentage();
    // The five line forms' densities, the grid and triangle sums, then updatePercentage.
    void updateLinePercentage();
    void updateLP(Ui_lineInfillDialog& l);
    // Distance from density and width on the four pages of updatePercentage.
    void updateDistance();
    // The five line forms' distances and the two sums.
    void updateLineDistance();
    void updateLD(Ui_lineInfillDialog& l);
    void updateHexPercentage();
    // Radii through the infill builder: multiples of 0.1 mm.
    void updateHexRadius();
    void onUpdate();
    // Hides the dialog, refreshes the densities and mirrors, then checks (getErrorValue tells).
    void onButtonBox();
    // Kind, density and overlap of the shown page into the owner's widgets.
    void updateSliceDialog();
    // "NoMatch" when no page is shown.
    QString getCurrentPercentage();
    // Grid and triangle: their line forms' overlaps joined by blanks. "NoMatch" when no page.
    QString getCurrentOverlap();
    void setOptionalLineEdit(QLineEdit* lineEdit);
    void setOptionalLineEditOverlap(QLineEdit* lineEdit);
    // Kind 0 shows page 0 only; another class than the kind's leaves the fields as they
    // are (logged). Densities are not refreshed.
    void SetFromSlicerConfiguration(int infillType, InfillBase2D* infillConf);
    // A new pattern from the shown page, owned by the caller; the old pointer is not
    // deleted. Converted as the store converts its record, so both roads agree.
    void SetSlicerConfiguration(int& infillType, InfillBase2D*& conf);
    // Checks the six single-pattern pages and the shown page's line forms; true when a
    // field is not a number (then the dialog, the failing page and one message are shown).
    bool checkValues();
    bool getErrorValue();
    // True when one of the form's fields is not a number (one message shown).
    bool checkLineInfillDialog(Ui_lineInfillDialog& v);
    // checkLineInfillDialog on one line window, as its OK or Cancel closes it.
    void onButtonBoxGH();
    void onButtonBoxGV();
    void onButtonBoxTH();
    void onButtonBoxTV();
    void onButtonBoxTC();
    // The linked extruder's width into the eleven width fields; densities stay, distances
    // and radii follow.
    void updateExtrusionWidthFromEDialog();
    // The text given into the linked extruder's width (while typing on the line page).
    // By value, as string connections name it ("const QString &" normalises to it).
    void updateExtrusionWidthToEDialog(QString newExtrusionWidth);
    // The shown page's width into the linked extruder's, its signals blocked; grid and
    // triangle give their widest line form, the width their pattern takes.
    void updateExtrusionWidthToEDialog();
    void setModified();
    void setUnModified();
    // Stores a copy; the form is not touched.
    void setModel(DAOInfillModel modelData);
    DAOInfillModel getModel();
    // Stores the shown page into the record; other kinds' values stay.
    void setModelFromGUI();
    // Shows the record's kind, signals blocked. Kind 0 shows every field as the dialog was
    // built and the first page.
    void setGUIFromModel();
    void onReject();
    void onAccept();

private:
    // A field of the main form, or of line form `set` (in the order of Forms), as a widget
    // once the forms are made, else as the text kept for it.
    InfillField field(QLineEdit* Ui_infillConfiguration::*member);
    InfillField lineField(size_t set, QLineEdit* Ui_lineInfillDialog::*member);
    // The selector's page, and showing another one as the stacked widget does.
    int currentPage() const;
    // Every field's text into the made forms, in the order the dialog keeps them.
    void showTexts(const std::vector<QString>& texts);
    void showPage(int page);
    // The forms as the constructor would have made them, with the texts and the page kept
    // since; then the owners' steps.
    void buildForms();
    // The constructor's own texts: a new grid's and triangle's distances and densities.
    void setFreshTexts();
    // Whether a field checkValues tests on the shown page is not a number.
    bool shownPageFails();
    // updateLP and updateLD on line form `set`.
    void updateLineDensity(size_t set);
    void updateLineSpacing(size_t set);

    // The eleven width fields the extruder link shares: the four single-pattern pages
    // with distances, the five line forms, the two hexagon pages.
    std::vector<InfillField> widthFields();
    // Writes the shown page into `model` (base with empty texts, the page's own values);
    // false when no page of a kind is shown.
    bool readShownPage(DAOInfillModel& model);
    // Writes the fields of `model`'s kind; densities only when asked.
    void showRecord(const DAOInfillModel& model, bool densities, bool integerOverlap);
    // updateLP or updateLD on every line form, then the grid and triangle sums.
    void updateLineSets(void (InfillDialog::*update)(size_t));
    // A density typed into the grid's or the triangle's sum, shared by its line
    // sets in the proportions they had (equally when they had none), their distances
    // following; a text that is no positive number changes nothing.
    void shareLineDensity(InfillKind kind, const QString& typed);
    // The density field a page shows (a sum for the grid and the triangle), or none.
    InfillField densityField(int page);
    // A page the user chose takes the density the page before it showed.
    void keepDensity(int from, int to);

    DAOInfillModel infillModel;
    int shownPage_ = 0;     // the selector's page, and the one before it
    int previousPage_ = 0;
    std::unique_ptr<Forms> forms_;
    std::vector<QString> texts_;  // every field's text until the forms are made, line forms too
    const std::vector<QString>* freshTexts_ = nullptr;  // every field as a new dialog shows it
    bool widthFieldsLinked_ = false;  // the width fields' link to an extruder is made or waits
    FormSteps formSteps_;
};
