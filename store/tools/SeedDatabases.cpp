// Build tool: writes the seed database files from the schema file.
// Usage: seeddb <schema.sql> <output.db>...
#include "store/DAOSchema.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::cerr << "usage: seeddb <schema.sql> <output.db>..." << std::endl;
        return 2;
    }
    for (int i = 2; i < args.size(); ++i) {
        QString error;
        if (!DAOSchema::writeDatabaseFile(args.at(1), args.at(i), error)) {
            std::cerr << "seeddb: " << error.toUtf8().constData() << std::endl;
            return 1;
        }
    }
    return 0;
}
