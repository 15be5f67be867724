#pragma once

#include <string>

#include <QDialog>

class OgreViewer;

// Arrangement of the meshes of one plate. The automatic arrangement grows here; imports use
// importFilesBasicArrange.
class ArrangeDialog : public QDialog {
    Q_OBJECT
public:
    ArrangeDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Puts the named instance on the bed: its world box centred on x = 0, y = 0 with its
    // bottom at z = 0, then moved along +x while it overlaps another mesh instance. A null
    // or infinite box is reported ("Import File") and the node stays where it is.
    void importFilesBasicArrange(const std::string& nodeName, const std::string& objectName);

    OgreViewer* viewer = nullptr;

signals:
    void modified();
};
