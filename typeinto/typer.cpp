#include "typer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace typeinto {

namespace {

TyperFactory &factory()
{
    static TyperFactory theFactory;
    return theFactory;
}

// Beside the program in the build tree, else where it is installed; never
// from a path the environment names.
QString modulePath()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &candidate : {here.filePath(QStringLiteral("pellavine-x11typer.so")),
                                     here.filePath(QStringLiteral(PELLAVINE_TYPER_FROM_BINDIR))}) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

} // namespace

void setTyperFactory(TyperFactory theFactory)
{
    factory() = std::move(theFactory);
}

QString whyNotOn(const QString &platform)
{
    if (factory())
        return {};
    if (platform == QLatin1String("xcb"))
        return {};
    if (platform.startsWith(QLatin1String("wayland")))
        return QStringLiteral("Works on X11 only: Wayland lets no program type into another's window.");
    return QStringLiteral("Works on X11 only (this is %1).").arg(platform);
}

TyperOrWhyNot makeTyper(const QString &platform)
{
    if (factory())
        return factory()();
    if (QString why = whyNotOn(platform); !why.isEmpty())
        return {nullptr, why};
    const QString path = modulePath();
    if (path.isEmpty())
        return {nullptr, QStringLiteral("Its X11 part (pellavine-x11typer.so) is not installed.")};
    QLibrary module(path);
    const auto make = reinterpret_cast<MakeTyperFunction>(module.resolve(makeTyperSymbol));
    if (!make)
        return {nullptr, QStringLiteral("Its X11 part cannot be loaded: %1").arg(module.errorString())};
    QString whyNot;
    std::unique_ptr<Typer> typer(make(&whyNot));
    if (!typer)
        return {nullptr, whyNot};
    // The module stays loaded: its typer's code lives there.
    return {std::move(typer), QString()};
}

} // namespace typeinto
