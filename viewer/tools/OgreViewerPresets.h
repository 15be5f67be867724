#pragma once

// Step sizes of the viewer's keyboard, mouse and gizmo moves, as a named preset stores them.
// Every step starts at 1.0.
class OgreViewerPresets
{
public:
    OgreViewerPresets() { reset(); }
    void reset()
    {
        zoomStep = strafingStep = translateStep = rotateStep = scaleStep = 1.0;
        mouseScaleStep = mouseTranslateStep = mouseRotateStep = 1.0;
        gizmoRotateStep = gizmoTranslateStep = gizmoScaleStep = 1.0;
    }

    double zoomStep;
    double strafingStep;
    double translateStep;
    double rotateStep;
    double scaleStep;
    double mouseScaleStep;
    double mouseTranslateStep;
    double mouseRotateStep;
    double gizmoRotateStep;
    double gizmoTranslateStep;
    double gizmoScaleStep;
};
