#include "settings.h"

#include "error.h"
#include "inilines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace settings {

namespace {

using IniValues = QHash<QString, QString>;

// The keys of the [General] section (or before any section) with their
// values exactly as written, but for the spaces around them and the double
// quotes around a quoted value. QSettings would cut an unquoted value at
// every comma into a list, and lose an address such as "page?a=1,2".
IniValues readIniValues(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return iniValues(file.readAll());
}

// A number as a field of its kind takes it, or none.
std::optional<int> numberIn(const Field &field, const QString &value)
{
    const QString trimmed = value.trimmed();
    bool number = false;
    const int n = trimmed.toInt(&number);
    if (!number || n < field.bounds.least || n > field.bounds.most)
        return std::nullopt;
    // A count is written as itself ("2"), nothing else.
    if (field.kind == Kind::Count && trimmed != QString::number(n))
        return std::nullopt;
    return n;
}

// "a or b", "a, b or c".
QString eitherOf(std::span<const Choice> choices)
{
    QStringList values;
    for (const Choice &choice : choices)
        values << QString::fromLatin1(choice.value);
    const QString last = values.isEmpty() ? QString() : values.takeLast();
    return values.isEmpty() ? last : values.join(QLatin1String(", ")) + QLatin1String(" or ") + last;
}

} // namespace

QString Field::defaultText() const
{
    if (kind == Kind::Milliseconds || kind == Kind::Count)
        return QString::number(bounds.byDefault);
    return QString::fromUtf8(byDefault);
}

const Choice *Field::choiceOf(QStringView value) const
{
    if (chosen)
        return chosen(value);
    const auto found = std::find_if(choices.begin(), choices.end(), [value = value.trimmed()](const Choice &choice) {
        return value == QLatin1StringView(choice.value);
    });
    return found == choices.end() ? nullptr : &*found;
}

QString Settings::text(const Field &field) const
{
    const auto found = m_values.constFind(field.keyText());
    return found == m_values.cend() ? field.defaultText() : *found;
}

void Settings::set(const Field &field, const QString &value)
{
    m_values.insert(field.keyText(), value);
}

bool Settings::isOn(const Field &field) const
{
    return switchIsOn(text(field));
}

int Settings::number(const Field &field) const
{
    return numberIn(field, text(field)).value_or(field.bounds.byDefault);
}

Settings Settings::read(const QList<QHash<QString, QString>> &files, const QString &filePath)
{
    // Each key from the first file that has it, in the order given.
    Settings s;
    s.filePath = filePath;
    for (const IniValues &values : files) {
        for (auto value = values.cbegin(); value != values.cend(); ++value) {
            if (!s.m_values.contains(value.key()))
                s.m_values.insert(value.key(), value.value());
        }
    }
    return s;
}

Settings Settings::load()
{
    // QSettings only names the files: the user's, then the system-wide one.
    const QString user = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pellavine"),
                                   QStringLiteral("pellavine"))
                             .fileName();
    const QString system = QSettings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Pellavine"),
                                     QStringLiteral("pellavine"))
                               .fileName();
    return read({readIniValues(user), readIniValues(system)}, user);
}

Settings Settings::loadFrom(const QString &iniPath)
{
    return read({readIniValues(iniPath)}, iniPath);
}

bool switchIsOn(const QString &value)
{
    return value.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

void fail(const Settings &settings, const Field &field, const QString &problem)
{
    throw Error(QStringLiteral("The setting \"%1\" %2. Set it in the settings file \"%3\"")
                    .arg(field.keyText(), problem, settings.filePath));
}

QString hostProblem(const QString &host)
{
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    if (host.isEmpty())
        return QStringLiteral("is empty");
    if (!hostName.match(host).hasMatch())
        return QStringLiteral("must be a host name alone, such as example.com");
    return {};
}

QString keyProblem(const QString &key)
{
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9._~-]*$"));
    return token.match(key).hasMatch() ? QString() : QStringLiteral("holds characters a service key cannot have");
}

QString webAddressProblem(const QString &address)
{
    if (address.isEmpty())
        return QStringLiteral("is empty");
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return QStringLiteral("must be an http or https address");
    return {};
}

QString userNameProblem(const QString &name)
{
    if (name.size() > 200)
        return QStringLiteral("is longer than 200 characters");
    for (QChar c : name) {
        if (!c.isPrint())
            return QStringLiteral("holds characters a user name cannot have");
    }
    return {};
}

QString languageCodeProblem(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^([a-z]{2,3}(-[A-Za-z0-9]{2,8})*)?$"));
    return pattern.match(code).hasMatch() ? QString() : QStringLiteral("must be a language code such as de or de-DE");
}

QString problem(const Field &field, const QString &value, const Settings &settings)
{
    QString problem;
    switch (field.kind) {
    case Kind::Choice:
        if (!field.choiceOf(value))
            problem = QStringLiteral("must be %1").arg(eitherOf(field.choices));
        break;
    case Kind::Address:
        break; // the field's own rule
    case Kind::Key:
        problem = keyProblem(value);
        break;
    case Kind::Host:
        problem = hostProblem(value);
        break;
    case Kind::WebAddress:
        if (!value.isEmpty()) // Help addresses are optional
            problem = webAddressProblem(value);
        break;
    case Kind::Switch:
        break; // anything but "false" is on
    case Kind::UserName:
        problem = userNameProblem(value);
        break;
    case Kind::LanguageCode:
        problem = languageCodeProblem(value);
        break;
    case Kind::Milliseconds:
        if (!numberIn(field, value))
            problem = QStringLiteral("must be a number of milliseconds from %1 to %2")
                          .arg(field.bounds.least)
                          .arg(field.bounds.most);
        break;
    case Kind::Count:
        if (!numberIn(field, value))
            problem = field.bounds.most == field.bounds.least + 1
                ? QStringLiteral("must be %1 or %2").arg(field.bounds.least).arg(field.bounds.most)
                : QStringLiteral("must be a number from %1 to %2").arg(field.bounds.least).arg(field.bounds.most);
        break;
    case Kind::KeyName:
        if (value.trimmed().isEmpty() || value.size() > 40
            || std::any_of(value.begin(), value.end(), [](QChar c) { return !c.isPrint(); }))
            problem = QStringLiteral("must name one key, such as Space or F12");
        break;
    }
    if (problem.isEmpty() && field.ownProblem)
        problem = field.ownProblem(value, settings);
    return problem;
}

QString checked(const Settings &settings, const Field &field)
{
    const QString value = settings.text(field);
    // The window lets a web address stay empty; a use needs one.
    const QString why = field.kind == Kind::WebAddress ? webAddressProblem(value) : problem(field, value, settings);
    if (!why.isEmpty())
        fail(settings, field, why);
    return value;
}

void save(const Settings &settings, const QString &iniPath, Fields fields, const Settings *loaded)
{
    QList<std::pair<QString, QString>> values;
    for (const Field *field : fields) {
        if (!loaded || settings.text(*field) != loaded->text(*field))
            values.append({field->keyText(), settings.text(*field)});
    }
    if (loaded && values.isEmpty())
        return;
    const auto fail = [&iniPath](const QString &reason) {
        throw Error(QStringLiteral("Cannot save the settings file \"%1\". %2").arg(iniPath, reason));
    };
    QDir().mkpath(QFileInfo(iniPath).path());
    // Another window may save at the same moment: one at a time, each on
    // the file as the other left it.
    QLockFile lock(iniPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        fail(QStringLiteral("Another program keeps it locked"));
    QByteArray existing;
    if (QFile file(iniPath); file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            fail(file.errorString());
        existing = file.readAll();
    }
    // Every line the program does not own stays as the user wrote it, byte for byte.
    const QByteArray bytes = withIniValues(existing, values);
    QSaveFile file(iniPath);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    // It can hold keys: readable and writable by its owner alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        fail(file.errorString());
}

} // namespace settings
