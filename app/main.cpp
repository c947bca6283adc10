#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellavine"));
    QApplication::setApplicationName(QStringLiteral("Pellavine"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));

    TForm12 form;
    form.show();
    return app.exec();
}
