#pragma once

// Step sizes of a 3D view's camera, keyboard, mouse and gizmo moves, as a named preset
// stores them: plain factors without unit, no range enforced. Every step starts at 1.0.
class OgreViewerPresets
{
public:
    OgreViewerPresets() { reset(); }
    void reset()
    {
        ZoomIncrement = StrafingIncrement = TranslateIncrement = RotateIncrement = ScaleIncrement = 1.0;
        MouseScaleIncrement = MouseTranslateIncrement = MouseRotateIncrement = 1.0;
        GizmoRotateIncrement = GizmoTranslateIncrement = GizmoScaleIncrement = 1.0;
    }
    // The built-in "Slow" steps.
    void setSlow()
    {
        ZoomIncrement = 0.2;
        StrafingIncrement = 0.2;
        TranslateIncrement = 0.1;
        RotateIncrement = 0.1;
        ScaleIncrement = 0.92;
        MouseScaleIncrement = 0.5;
        MouseTranslateIncrement = 0.2;
        MouseRotateIncrement = 0.1;
        GizmoRotateIncrement = 0.25;
        GizmoTranslateIncrement = 0.2;
        GizmoScaleIncrement = 0.987;
    }

    double ZoomIncrement;            // camera zoom
    double StrafingIncrement;        // camera panning by mouse
    double TranslateIncrement;       // translate step buttons, camera moves
    double RotateIncrement;          // rotate step buttons, camera turns
    double ScaleIncrement;           // scale step buttons
    double MouseScaleIncrement;      // scale drag
    double MouseTranslateIncrement;  // translate drag
    double MouseRotateIncrement;     // rotate drag
    double GizmoRotateIncrement;     // gizmo drags
    double GizmoTranslateIncrement;
    double GizmoScaleIncrement;
};
