// The plate's meshes stored with a project.
#include "viewer/OgreViewer.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

int OgreViewer::Mesh_Delete(QSqlDatabase& myDB, qulonglong pk_project)
{
    QSqlQuery select(myDB);
    select.prepare(QStringLiteral("SELECT FK_meshconf FROM mapslicerprojectmeshconf WHERE FK_slicerproject = "
                                  ":fk_slicerproject"));
    select.bindValue(QStringLiteral(":fk_slicerproject"), DAOKey::bind(qlonglong(pk_project)));
    if (!select.exec()) {
        DAOLog::line(QStringLiteral("Mesh_Delete") + QStringLiteral(" Error "));
        return -1;
    }
    QList<qlonglong> keys;
    while (select.next())
        keys.append(select.value(0).toLongLong());

    QSqlQuery mesh(myDB);
    mesh.prepare(QStringLiteral("DELETE FROM meshconf WHERE PK = :my_pk"));
    QSqlQuery instances(myDB);
    instances.prepare(QStringLiteral("DELETE FROM meshinstance WHERE FK_meshconf = :fk_meshconf"));
    for (qlonglong key : keys) {
        mesh.bindValue(QStringLiteral(":my_pk"), DAOKey::bind(key));
        bool ok = mesh.exec();
        if (ok) {
            instances.bindValue(QStringLiteral(":fk_meshconf"), DAOKey::bind(key));
            ok = instances.exec();
        }
        if (!ok) {
            DAOLog::line(QStringLiteral("Mesh_Delete") + QStringLiteral(" Error "));
            return -1;
        }
    }
    return 0;
}
