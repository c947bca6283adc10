#include "speaker.h"

#include "outsidetext.h"
#include "scriptcount.h"
#include "text/stressmark.h"

#include <QStandardPaths>

#include <algorithm>

namespace speech {

Voice voiceFor(QStringView text)
{
    return countScripts(text).mostlyCyrillic() ? Voice::Russian : Voice::English;
}

QString speakableText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (text::isStressMark(c) || c == QChar(0x00AD))
            continue;
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            out += u' ';
        else if (c.category() == QChar::Other_Control)
            continue;
        else
            out += c;
    }
    return out.trimmed();
}

QString keyName(QChar c, Voice voice)
{
    struct Name {
        char16_t mark;
        const char16_t *russian;
        const char *english;
    };
    static constexpr Name names[] = {
        {u',', u"запятая", "comma"},
        {u'.', u"точка", "full stop"},
        {u'?', u"вопросительный знак", "question mark"},
        {u'!', u"восклицательный знак", "exclamation mark"},
        {u':', u"двоеточие", "colon"},
        {u';', u"точка с запятой", "semicolon"},
        {u'-', u"дефис", "hyphen"},
        {u'\u2013', u"короткое тире", "en dash"},
        {u'\u2014', u"тире", "dash"},
        {u'(', u"открывающая скобка", "opening bracket"},
        {u')', u"закрывающая скобка", "closing bracket"},
        {u'\u00AB', u"открывающая кавычка", "opening quote"},
        {u'\u00BB', u"закрывающая кавычка", "closing quote"},
        {u'\u201E', u"открывающая кавычка", "opening quote"},
        {u'\u201C', u"закрывающая кавычка", "closing quote"},
        {u'"', u"кавычка", "quote"},
        {u'\'', u"апостроф", "apostrophe"},
        {u'\u2116', u"номер", "number sign"},
        {u'@', u"собака", "at sign"},
        {u'%', u"процент", "percent"},
        {text::stressMark, u"ударение", "stress mark"},
    };
    for (const Name &name : names) {
        if (c == name.mark)
            return voice == Voice::Russian ? QString::fromUtf16(name.russian) : QString::fromLatin1(name.english);
    }
    return c.isSpace() ? QString() : QString(c);
}

Speaker::Speaker(QObject *parent)
    : Speaker(findProgram(), parent)
{
}

Speaker::Speaker(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
}

Speaker::~Speaker()
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

QString Speaker::findProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

bool Speaker::isSpeaking() const
{
    return m_process != nullptr;
}

void Speaker::speak(const QString &text, std::optional<Voice> voice)
{
    stop();
    const QString said = speakableText(text);
    if (said.isEmpty() || m_program.isEmpty())
        return;
    QStringList arguments{QStringLiteral("-v"),
                          voice.value_or(voiceFor(said)) == Voice::Russian ? QStringLiteral("ru") : QStringLiteral("en-us"),
                          QStringLiteral("-b"), QStringLiteral("1"), // UTF-8
                          QStringLiteral("--stdin")};
    if (!m_recordTo.isEmpty())
        arguments << QStringLiteral("-x") << QStringLiteral("-w") << m_recordTo;
    m_lastArguments = arguments;
    m_phonemes.clear();
    auto *process = new QProcess(this);
    m_process = process;
    m_output.clear();
    m_errors.clear();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] { collect(process); });
    connect(process, &QProcess::readyReadStandardError, this, [this, process] { collect(process); });
    connect(process, &QProcess::finished, this,
            [this, process](int exitCode, QProcess::ExitStatus status) { finished(process, exitCode, status); });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finished(process, -1, QProcess::CrashExit);
    });
    process->start(m_program, arguments);
    process->write(said.toUtf8());
    process->write("\n");
    process->closeWriteChannel();
    emit speakingChanged(true);
}

void Speaker::stop()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    process->kill();
    process->waitForFinished(1000);
    process->deleteLater();
    emit speakingChanged(false);
}

void Speaker::collect(QProcess *process)
{
    // A phoneme line or a message is short; an engine that floods its
    // output is not held in memory.
    constexpr qsizetype most = 64 * 1024;
    for (auto [channel, kept] : {std::pair{QProcess::StandardOutput, &m_output}, std::pair{QProcess::StandardError, &m_errors}}) {
        process->setReadChannel(channel);
        while (process->bytesAvailable() > 0) {
            const QByteArray piece = process->read(16 * 1024);
            if (piece.isEmpty())
                break;
            if (kept->size() < most)
                kept->append(piece.left(most - kept->size()));
        }
    }
}

void Speaker::finished(QProcess *process, int exitCode, QProcess::ExitStatus status)
{
    if (process != m_process)
        return;
    m_process = nullptr;
    collect(process);
    m_phonemes = QString::fromUtf8(m_output).trimmed();
    const QString errors = QString::fromLocal8Bit(m_errors).trimmed();
    m_output.clear();
    m_errors.clear();
    process->deleteLater();
    emit speakingChanged(false);
    // Without a sound output espeak-ng says so on its error channel ("error:
    // ..." from the audio library) and still ends with success.
    QString problem;
    for (const QString &line : errors.split(u'\n')) {
        if (line.startsWith(QLatin1String("error:"), Qt::CaseInsensitive))
            problem = line.mid(6).trimmed();
    }
    if (status == QProcess::NormalExit && exitCode == 0 && !problem.isEmpty()) {
        emit failed(QStringLiteral("No sound output was found (the speech engine, espeak-ng, could not open the "
                                   "sound device: %1). Check that speakers or headphones are connected and that "
                                   "your desktop plays sound.")
                        .arg(shownOutsideText(problem, 120)));
    } else if (status != QProcess::NormalExit || exitCode != 0) {
        QString message = QStringLiteral("Read Aloud could not play the text through the speech engine (espeak-ng).");
        if (!errors.isEmpty())
            message += QStringLiteral(" It said: ") + shownOutsideText(errors, 200);
        emit failed(message);
    }
}

} // namespace speech
