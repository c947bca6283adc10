#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>

// The program's own folder under an XDG base folder on Linux and the BSDs:
// `variable` when it is set to an absolute path, else `underHome` in the
// home folder; elsewhere the system's folder of `location`'s kind.
inline QString programFolder(const char *variable, const char *underHome, QStandardPaths::StandardLocation location)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    Q_UNUSED(location);
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u'/' + QLatin1String(underHome);
    return base + QStringLiteral("/Pellavine");
#else
    Q_UNUSED(variable);
    Q_UNUSED(underHome);
    return QStandardPaths::writableLocation(location);
#endif
}

// $XDG_STATE_HOME/Pellavine: remembered choices and kept texts.
inline QString stateFolder()
{
    return programFolder("XDG_STATE_HOME", ".local/state", QStandardPaths::AppLocalDataLocation);
}

// $XDG_DATA_HOME/Pellavine: the user's own words and the words learned.
inline QString dataFolder()
{
    return programFolder("XDG_DATA_HOME", ".local/share", QStandardPaths::AppLocalDataLocation);
}

// $XDG_CACHE_HOME/Pellavine: what is made from the installed packages.
inline QString cacheFolder()
{
    return programFolder("XDG_CACHE_HOME", ".cache", QStandardPaths::CacheLocation);
}
