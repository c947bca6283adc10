#include "statefile.h"

#include "inilines.h"
#include "privatefile.h"
#include "xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace shell {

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
    m_values = iniValues(read());
}

QByteArray StateFile::read() const
{
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString StateFile::defaultPath()
{
    return stateFolder() + QStringLiteral("/state");
}

bool StateFile::setValue(StateKey key, const QString &value)
{
    m_values.insert(name(key), value);
    // The folder holds the kept texts too: the user's alone.
    if (m_path.isEmpty() || !privatefile::makeFolder(QFileInfo(m_path).path()))
        return false;
    // Another window writes its own choices to the same file: one at a
    // time, each changing only its own key in the file as it is now.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(2000))
        return false;
    const QByteArray bytes = withIniValues(read(), {{name(key), value}});
    if (!privatefile::write(m_path, bytes).isEmpty())
        return false;
    m_values = iniValues(bytes);
    return true;
}

} // namespace shell
