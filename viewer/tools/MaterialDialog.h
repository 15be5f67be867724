#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;

// A modeless list of every OGRE material name known when the dialog is built, in the
// engine's creation order. A click reports the entry at once (a live preview); OK keeps
// the list's current entry as the chosen material, Cancel selects the remembered one again.
// It changes no scene object itself. GUI thread only.
class MaterialDialog : public QDialog {
    Q_OBJECT
public:
    explicit MaterialDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MaterialDialog() override;

    QString getMaterial() const { return material; }
    QString getCancelMaterial() const { return cancelMaterial; }

    // the form's widgets, children of the dialog
    QVBoxLayout* verticalLayout = nullptr;
    QListWidget* materialListWidget = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

signals:
    void materialChanged(QString material);
    void itemClicked(QListWidgetItem* item);
    // the current entry was committed (not emitted by OK without a current entry)
    void OK();
    void Cancel();

public slots:
    void onOK();
    void onCancel();
    // Makes every entry named exactly `name` current and reports it, then keeps the name,
    // listed or not.
    void onSetMaterial(QString name);
    void onSetCancelMaterial(QString name);
    // Reports a picked entry; the chosen material stays as it is.
    void onChangeMaterial(QListWidgetItem* item);

private:
    QString material;        // what the dialog holds as chosen
    QString cancelMaterial;  // what Cancel restores
};
