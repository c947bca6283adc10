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
    out.writeTextElement(QStringLiteral("name"), QStringLiteral("org.pellavine.IBus.Pellavine"));
    out.writeTextElement(QStringLiteral("description"), QStringLiteral("Pellavine: Russian on a Latin keyboard"));
    out.writeTextElement(QStringLiteral("exec"), exec + QStringLiteral(" --ibus"));
    out.writeTextElement(QStringLiteral("version"), QStringLiteral(PELLAVINE_VERSION));
    out.writeTextElement(QStringLiteral("author"), QStringLiteral("The Pellavine developers"));
    out.writeTextElement(QStringLiteral("license"), QStringLiteral("See /usr/share/doc/pellavine/copyright"));
    out.writeTextElement(QStringLiteral("textdomain"), QStringLiteral("pellavine"));
    out.writeStartElement(QStringLiteral("engines"));
    for (const EngineMode &mode : modes) {
        out.writeStartElement(QStringLiteral("engine"));
        out.writeTextElement(QStringLiteral("name"), QString::fromLatin1(mode.name));
        out.writeTextElement(QStringLiteral("language"), QStringLiteral("ru"));
        out.writeTextElement(QStringLiteral("author"), QStringLiteral("The Pellavine developers"));
        out.writeTextElement(QStringLiteral("icon"), icon);
        // The user's own layout: keys are read by their position, or as
        // the Latin letters printed on them.
        out.writeTextElement(QStringLiteral("layout"), QStringLiteral("default"));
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
