/*
 * Builds a form of eleven spin boxes and fills it from the step sizes of the view that the dialog
 * serves. One index from 0 to 10 ties together a label, a preset member and a spin box, so the
 * name table and the pointer table must keep the same order.
 */
#include "viewer/tools/OgreViewerPresetsDialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>

#include "toolpath/OgrePathViewer.h"
#include "viewer/OgreViewer.h"

namespace {
const char* const fieldNames[11] = {"Zoom",          "Strafing",        "Translate",      "Rotate",
                                    "Scale",         "Mouse Scale",     "Mouse Translate", "Mouse Rotate",
                                    "Gizmo Rotate",  "Gizmo Translate", "Gizmo Scale"};

// `i` must lie in 0 to 10. The pointer leads into `p` itself and is good only while `p` lives.
// Index 5, for example, gives mouseScaleStep, labelled "Mouse Scale".
double* presetFields(OgreViewerPresets& p, int i)
{
    double* all[11] = {&p.zoomStep,        &p.strafingStep,       &p.translateStep,   &p.rotateStep,
                       &p.scaleStep,       &p.mouseScaleStep,     &p.mouseTranslateStep,
                       &p.mouseRotateStep, &p.gizmoRotateStep,    &p.gizmoTranslateStep,
                       &p.gizmoScaleStep};
    return all[i];
}
}  // namespace

OgreViewerPresetsDialog::OgreViewerPresetsDialog(QSqlDatabase database_, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), database(database_)
{
    setObjectName(QStringLiteral("viewerPresetsDialog"));
    setWindowTitle(tr("Viewer Presets"));
    auto* layout = new QFormLayout(this);
    for (int i = 0; i < 11; ++i) {
        fields[i] = new QDoubleSpinBox(this);
        // The box clamps and rounds what it is given: with four decimals, a step of 0.00004 shows
        // as zero.
        fields[i]->setRange(0.0, 1.0e6);
        fields[i]->setDecimals(4);
        layout->addRow(tr(fieldNames[i]), fields[i]);
    }
}

void OgreViewerPresetsDialog::onShow()
{
    // The toolpath viewer wins when both pointers are set.
    OgreViewerPresets* presets = pathViewer != nullptr ? &pathViewer->presets
                                 : viewer != nullptr   ? &viewer->presets
                                                       : nullptr;
    if (presets == nullptr)
        return;
    for (int i = 0; i < 11; ++i)
        fields[i]->setValue(*presetFields(*presets, i));
}
