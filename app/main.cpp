#include "mainwindow.h"
#include "version.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellavine"));
    QApplication::setApplicationName(QStringLiteral("Pellavine"));
    QApplication::setApplicationVersion(QStringLiteral(PELLAVINE_VERSION));

    MainWindow window;
    window.show();
    return app.exec();
}
