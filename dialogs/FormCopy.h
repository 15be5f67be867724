#pragma once

// Copies between two forms or dialogs of the same kind. Stateless; none checks values or
// emits a signal of its own (the widgets' setters notify as usual).
class AdvancedInfillDialog;
class BrimDialog;
class ExtruderDialog;
class ExtruderModel;
class GCodeExtruder;
class GCodePPDialog;
class GPXDialog;
class InfillDialog;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QTreeWidget;
class QWidget;
class RaftDialog;
class SkirtDialog;
class SlicerConfiguration;
class TravelConfigurationDialog;
class Ui_gCodeSimpleEditor;
class Ui_lineInfillDialog;

// One widget into the widget of the same kind: text, check state (all three), current
// index, checked state, plain text.
void copyField(const QLineEdit* source, QLineEdit* destination);
void copyField(const QCheckBox* source, QCheckBox* destination);
void copyField(const QComboBox* source, QComboBox* destination);
void copyField(const QAbstractButton* source, QAbstractButton* destination);
void copyField(const QTextEdit* source, QTextEdit* destination);
void copyField(const QPlainTextEdit* source, QPlainTextEdit* destination);

// Through the model: the destination stores the source's stored model, shows it, and pushes
// its shown kind, density and overlap to the slicer dialog that owns it.
void copyInfillDialog(InfillDialog* source, InfillDialog* destination);
// Through the model: the destination stores the source's stored model and shows it.
void copyExtruderDialog(ExtruderDialog* source, ExtruderDialog* destination);
void copySkirtDialog(SkirtDialog* source, SkirtDialog* destination);
void copyBrimDialog(BrimDialog* source, BrimDialog* destination);
void copyRaftDialog(RaftDialog* source, RaftDialog* destination);
// One line set of an infill dialog's grid or triangle page.
void copyLineInfillDialog(Ui_lineInfillDialog* source, Ui_lineInfillDialog* destination);
// Through the model.
void copyTravelConfigurationDialog(TravelConfigurationDialog* source, TravelConfigurationDialog* destination);
void copyTextEdit(Ui_gCodeSimpleEditor* source, Ui_gCodeSimpleEditor* destination);
// Copies the source's item tree (types and display texts, every item expanded) into the
// destination at the source's own top-level indices, before the items the destination held:
// it is not emptied first.
void copyTreeWidget(QTreeWidget* source, QTreeWidget* destination);
void copyGPXDialog(GPXDialog* source, GPXDialog* destination);
// The post-processor table's rows, display texts only.
void copyGCodePPDialog(GCodePPDialog* source, GCodePPDialog* destination);
// Rebuilds the destination's entries from the source's (records; dialogs are built when
// opened), each extruder as its form stores it back, and its table from them. The
// destination's stored list stays.
void copyAdvancedInfillDialog(AdvancedInfillDialog* source, AdvancedInfillDialog* destination);
// Fills `extruder` from `model`, with the configuration's layer height as the extruder's
// layer thickness.
void SetGCodeExtruderFromModel(SlicerConfiguration* configuration, GCodeExtruder* extruder, ExtruderModel* model);
