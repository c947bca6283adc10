// A Qt window with a text field and a password field, typed into through
// IBus (QT_IM_MODULE=ibus) by the end-to-end test. Each field's text is
// written to OUT/<name>.txt whenever it changes, its place on the screen
// to OUT/<name>.geometry ("x y width height").
//   ibus-qt-client OUT

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QString out;

void write(const QString &name, const QString &text)
{
    QSaveFile file(QDir(out).filePath(name));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

void writeGeometry(const QWidget *field, const QString &name)
{
    const QPoint at = field->mapToGlobal(QPoint(0, 0));
    write(name + QStringLiteral(".geometry"),
          QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(field->width()).arg(field->height()));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    out = QString::fromLocal8Bit(argv[1]);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pellavine IBus test (Qt)"));
    auto *layout = new QVBoxLayout(&window);
    auto *text = new QLineEdit;
    text->setMinimumWidth(500);
    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(text);
    layout->addWidget(password);
    QObject::connect(text, &QLineEdit::textChanged, [](const QString &t) { write(QStringLiteral("text.txt"), t); });
    QObject::connect(password, &QLineEdit::textChanged,
                     [](const QString &t) { write(QStringLiteral("password.txt"), t); });
    window.show();
    text->setFocus();
    QTimer::singleShot(0, [&] {
        writeGeometry(text, QStringLiteral("text"));
        writeGeometry(password, QStringLiteral("password"));
        write(QStringLiteral("ready"), QString::number(QCoreApplication::applicationPid()));
    });
    return QApplication::exec();
}
