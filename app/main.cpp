#include "clipboardkeeping.h"
#include "mainwindow.h"
#include "terminationsignal.h"
#include "version.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellavine"));
    QApplication::setApplicationName(QStringLiteral("Pellavine"));
    QApplication::setApplicationVersion(QStringLiteral(PELLAVINE_VERSION));

    MainWindow window;
    window.show();
    // "pellavine FILE" opens FILE once the window is up, so an error has a
    // parent; further arguments are ignored.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString path = arguments.at(1);
        QTimer::singleShot(0, &window, [&window, path] { window.openFromCommandLine(path); });
    }
    closeOnTerminationSignal(&window);
    const int code = app.exec();
    keepClipboardAfterExit();
    return code;
}
