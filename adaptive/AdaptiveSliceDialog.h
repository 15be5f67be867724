#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QPoint>
#include <QString>

#include "ui_adaptiveSlicer.h"
#include "ui_rangeDialog.h"

class AdaptiveProfileTable;
class AdaptiveRangeDialog;
class FaceMapping;
class MaterialDialog;
class OgreViewer;
class PrinterConfTable;
class PrinterTable;
class QCryptographicHash;
class QListWidgetItem;
class QSqlDatabase;
class QTableWidget;
class QTableWidgetItem;

namespace Ogre {
class ManualObject;
}

// Layer heights that follow the slope of the plate's surfaces: two tables of slope ranges
// (top and bottom faces), each row a From/To interval in degrees of inclination (0 a wall,
// 90 flat), a layer height in mm and a quick profile; a first-layer quick profile; the
// debug displays and range boxes of the last face mapping in the plate viewer.
// The creator sets `viewer` and `database`, then calls createSliceDialog. GUI thread only.
//
// Range table columns: 0 From, 1 To, 2 layer height (text, 'g' 6), 3 the quick profile as
// text, 4 to 6 (hidden) its printer, configuration and profile keys.
class AdaptiveSliceDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdaptiveSliceDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AdaptiveSliceDialog() override;

    bool modified = false;
    bool readOnly = false;  // before createSliceDialog: its loads then store no default choice
    PrinterTable* printerTable = nullptr;        // children of the "Profile" tab
    PrinterConfTable* printerConfTable = nullptr;
    AdaptiveProfileTable* adaptiveProfileTable = nullptr;
    OgreViewer* viewer = nullptr;                // not owned
    QSqlDatabase* database = nullptr;            // not owned
    Ui_adaptiveSlicer ui{};
    // The last generation's mapping; null until then. Owned.
    std::unique_ptr<FaceMapping> faceMapping;
    Ui_rangeDialog rangeUi{};
    AdaptiveRangeDialog* rangeDialog = nullptr;  // owned
    bool firstLayerProfileSet = false;
    qulonglong firstLayerPrinterPk = 0;
    qulonglong firstLayerPrinterConfPk = 0;
    qulonglong firstLayerQuickProfilePk = 0;
    std::vector<Ogre::ManualObject*> bottomFacesObjects;
    std::vector<Ogre::ManualObject*> topFacesObjects;
    std::vector<Ogre::ManualObject*> topRangesObjects;
    std::vector<Ogre::ManualObject*> bottomRangesObjects;
    MaterialDialog* materialDialog = nullptr;  // owned

    // An empty name sets the default, "Template/Grey30".
    void setRangeMaterial(std::string name);
    std::string rangeMaterial() const { return rangeMaterial_; }

    // Takes ownership of a computed mapping (the generation, and tests).
    void setFaceMapping(std::unique_ptr<FaceMapping> mapping);

    void clearSceneObjects();
    void clearBottomFacesDisplay();
    void clearTopFacesDisplay();
    void clearTopRangesDisplay();
    void clearBottomRangesDisplay();
    void buildTopFacesDisplay();
    void buildBottomFacesDisplay();
    void buildTopRangesDisplay();
    void buildBottomRangesDisplay();

    // The other dialog's first layer, range tables and check boxes; the modified flag, the
    // title, the selections and the face mapping stay.
    void copyFrom(AdaptiveSliceDialog* other);

    void showRangeDialog();
    void fillRangeMeshes();

    // The range rules; each failure shows one message and selects the offending cell.
    bool checkRangeRow(QTableWidgetItem* from, QTableWidgetItem* to, QTableWidgetItem* layerHeight);
    bool checkRangeContinuity(QTableWidgetItem* previousTo, QTableWidgetItem* nextFrom);
    bool checkLastTo(QTableWidget* table);
    bool checkRangeProfile(QTableWidget* table, int row);
    bool checkRangeTablesNotEmpty();
    // The first layer's height: a number above 0 and at most 0.8 of its profile's nozzle (the
    // bed's height while no profile is known); one box otherwise.
    bool checkFirstLayerHeight();

    // The suffix of this dialog's scene object names: empty for the viewer's own dialog,
    // "_readOnly<n>" for a read-only copy, so two dialogs on one plate never share a name.
    std::string sceneNameSuffix();

public slots:
    void onLoadProfile();
    int Profile_Load(QSqlDatabase& db, qulonglong pk, QCryptographicHash& loadSha1, bool checkSumChange);
    void onSaveProfile();
    int SaveProfile_Insert(QSqlDatabase& db, QString name, QString description, qulonglong& pk,
                           QCryptographicHash& sha1);
    void onSetFirstLayerProfile();
    void onGenerateDetailedSlicerProfile();
    void onSlice();
    void setModified(bool value);
    void setModified();
    void createSliceDialog();
    void showSliceDialog();
    void createActions();
    void topRangesContextMenu(QPoint pos);
    void bottomRangesContextMenu(QPoint pos);
    void add(QTableWidget* table);
    void remove(QTableWidget* table);
    bool check(QTableWidget* table);
    void onDebugTopFaces(int state);
    void onDebugBottomFaces(int state);
    void onDebugTopRanges(int state);
    void onDebugBottomRanges(int state);
    void onShowRanges(int state);
    void onUpdateFirstLayerProfile();
    QString createAdaptiveSliceDialogTitle();
    void updateAdaptiveSliceDialogTitle();
    void updateAdaptiveSliceDialogTitle(QString title);
    void onSetRangeMaterial();
    void onMaterialOK();
    void onMaterialCancel();
    void onMaterialChangeMaterial(QListWidgetItem* item);
    void updateShowRanges();
    void updateRangesLayerPlanes();
    void attachDetailedSlicerProfiles2();
    void duplicateRange(QTableWidget* source, QTableWidget* target);
    bool checkAll();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rangesContextMenu(QTableWidget* table, bool top, const QPoint& pos, const char* slotName);
    void openQuickProfileChooser(bool top, bool thisRowOnly, bool bothTables);
    // Detaches and destroys every object of `objects` through the viewer's scene manager.
    void destroyObjects(std::vector<Ogre::ManualObject*>& objects);
    enum class Display { TopFaces, BottomFaces, TopRanges, BottomRanges };
    void buildDisplay(Display display);
    void toggleDisplay(Display display, int state);

    std::string rangeMaterial_ = "Template/Grey30";
    std::string sceneNameSuffix_;
    bool formBuilt_ = false;
};
