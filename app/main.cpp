#include "clipboardkeeping.h"
#include "mainwindow.h"
#include "startupwarmup.h"
#include "terminationsignal.h"
#include "version.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    // The menus stay in the window, as its fixed layout has them, also on
    // desktops with a global menu bar.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    StartupWarmUp warmUp;
    QApplication app(argc, argv);
    warmUp.afterApplication();
    QApplication::setOrganizationName(QStringLiteral("Pellavine"));
    QApplication::setApplicationName(QStringLiteral("Pellavine"));
    QApplication::setApplicationVersion(QStringLiteral(PELLAVINE_VERSION));

    MainWindow window;
    window.show();
    warmUp.finish();
    // "pellavine FILE" opens FILE once the window is up, so an error has a
    // parent; further arguments are ignored.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString path = arguments.at(1);
        QTimer::singleShot(0, &window, [&window, path] { window.openFromCommandLine(path); });
    }
    // SIGTERM closes the window as its close button would (the text is
    // kept): the program ends the normal way and keeps the clipboard,
    // whatever question or report is open.
    onTerminationSignal(&window, [&window] {
        window.close();
        for (QWidget *other : QApplication::topLevelWidgets()) {
            if (other != &window && other->isVisible())
                other->close();
        }
        QCoreApplication::quit(); // leaves a question's own loop too
    });
    const int code = app.exec();
    keepClipboardAfterExit();
    return code;
}
