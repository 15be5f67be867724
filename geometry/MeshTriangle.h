#pragma once

// One triangle of a MeshModel: three vertices one after the other, in micrometres.
// No normal is stored; writers derive it from the vertex order.
struct MeshTriangle {
    double x0 = 0, y0 = 0, z0 = 0;
    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;
};
