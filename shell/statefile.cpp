#include "statefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace shell {

namespace {

constexpr const char *keyNames[] = {
    "physicalKeyboard",
    "lastRussianKeyboard",
    "checkSpelling",
};

} // namespace

QString StateFile::name(StateKey key)
{
    return QString::fromLatin1(keyNames[std::size_t(key)]);
}

bool StateFile::isOn(StateKey key, bool fallback) const
{
    const QString v = value(key);
    if (v == QLatin1String("on"))
        return true;
    if (v == QLatin1String("off"))
        return false;
    return fallback;
}

bool StateFile::setOn(StateKey key, bool on)
{
    return setValue(key, on ? QStringLiteral("on") : QStringLiteral("off"));
}

StateFile::StateFile(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    // Small by nature; anything larger is not ours.
    const QByteArray bytes = file.read(64 * 1024);
    for (const QByteArray &line : bytes.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        m_values.insert(QString::fromUtf8(line.first(equals)).trimmed(), QString::fromUtf8(line.sliced(equals + 1)).trimmed());
    }
}

QString StateFile::defaultPath()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Pellavine/state");
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/state");
#endif
}

bool StateFile::setValue(StateKey key, const QString &value)
{
    m_values.insert(name(key), value);
    if (m_path.isEmpty() || !QDir().mkpath(QFileInfo(m_path).path()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        bytes += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace shell
