#include "enginemodes.h"

#include "version.h"

#include <QXmlStreamWriter>

namespace pellavineibus {

namespace {

constexpr EngineMode modes[] = {
    {"pellavine:translit", keyboard::PhysicalLayout::Transliteration, "Russian (Pellavine, transliteration)",
     "Latin letters become Russian ones as you type them (privet: привет), with word suggestions in the form "
     "the sentence asks for",
     "ру"},
    {"pellavine:yawert", keyboard::PhysicalLayout::PhoneticYawert, "Russian (Pellavine, phonetic YaWerT)",
     "Russian letters by their sound, on the keys of a Latin keyboard (q я, w в, e е), with word suggestions",
     "ру"},
    {"pellavine:phonetic-windows", keyboard::PhysicalLayout::PhoneticWindows,
     "Russian (Pellavine, phonetic Windows)",
     "Russian letters by their sound as Windows' phonetic layout places them (x х, h ч), with word suggestions",
     "ру"},
    {"pellavine:jcuken", keyboard::PhysicalLayout::Jcuken, "Russian (Pellavine, ЙЦУКЕН)",
     "The standard Russian typewriter layout by key position, on any Latin keyboard, with word suggestions",
     "ру"},
};

} // namespace

std::span<const EngineMode> engineModes()
{
    return modes;
}

const EngineMode *engineMode(QStringView name)
{
    for (const EngineMode &mode : modes) {
        if (name == QLatin1StringView(mode.name))
            return &mode;
    }
    return nullptr;
}

QByteArray componentXml(const QString &exec, const QString &icon)
{
    QByteArray xml;
    QXmlStreamWriter out(&xml);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("component"));
    out.writeTextElement(QStringLiteral("name"), QString::fromLatin1(componentName));
    out.writeTextElement(QStringLiteral("description"), QString::fromLatin1(componentDescription));
    out.writeTextElement(QStringLiteral("exec"), exec + QStringLiteral(" --ibus"));
    out.writeTextElement(QStringLiteral("version"), QStringLiteral(PELLAVINE_VERSION));
    out.writeTextElement(QStringLiteral("author"), QString::fromLatin1(authors));
    out.writeTextElement(QStringLiteral("license"), QStringLiteral("See /usr/share/doc/pellavine/copyright"));
    out.writeTextElement(QStringLiteral("textdomain"), QString::fromLatin1(textDomain));
    out.writeStartElement(QStringLiteral("engines"));
    for (const EngineMode &mode : modes) {
        out.writeStartElement(QStringLiteral("engine"));
        out.writeTextElement(QStringLiteral("name"), QString::fromLatin1(mode.name));
        out.writeTextElement(QStringLiteral("language"), QString::fromLatin1(engineLanguage));
        out.writeTextElement(QStringLiteral("author"), QString::fromLatin1(authors));
        out.writeTextElement(QStringLiteral("icon"), icon);
        out.writeTextElement(QStringLiteral("layout"), QString::fromLatin1(engineLayout));
        out.writeTextElement(QStringLiteral("longname"), QString::fromUtf8(mode.longName));
        out.writeTextElement(QStringLiteral("description"), QString::fromUtf8(mode.description));
        out.writeTextElement(QStringLiteral("rank"), QStringLiteral("0"));
        out.writeTextElement(QStringLiteral("symbol"), QString::fromUtf8(mode.symbol));
        out.writeEndElement();
    }
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndDocument();
    return xml;
}

} // namespace pellavineibus
