#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QListWidgetItem;

// A modeless list of OGRE material names. A click reports the entry; OK keeps the current
// entry as the chosen material, Cancel goes back to the remembered one.
class MaterialDialog : public QDialog {
    Q_OBJECT
public:
    explicit MaterialDialog(QWidget* parent = nullptr);

    QString getMaterial() const { return material; }
    QString getCancelMaterial() const { return cancelMaterial; }

    QListWidget* list = nullptr;  // child

signals:
    void OK();
    void Cancel();
    void itemClicked(QListWidgetItem* item);
    void materialChanged(QString material);

public slots:
    void onSetCancelMaterial(QString name);
    // Makes every entry named exactly `name` current and reports it, then keeps the name.
    void onSetMaterial(QString name);
    void onOK();
    void onCancel();

private:
    QString material;
    QString cancelMaterial;
};
