#include "speaker.h"

#include "scriptcount.h"
#include "textunits.h"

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
        if (c == QChar(0x0301) || c == QChar(0x00AD))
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

void Speaker::speak(const QString &text)
{
    stop();
    const QString said = speakableText(text);
    if (said.isEmpty() || m_program.isEmpty())
        return;
    QStringList arguments{QStringLiteral("-v"),
                          voiceFor(said) == Voice::Russian ? QStringLiteral("ru") : QStringLiteral("en-us"),
                          QStringLiteral("-b"), QStringLiteral("1"), // UTF-8
                          QStringLiteral("--stdin")};
    if (!m_recordTo.isEmpty())
        arguments << QStringLiteral("-x") << QStringLiteral("-w") << m_recordTo;
    m_lastArguments = arguments;
    m_phonemes.clear();
    auto *process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::SeparateChannels);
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

void Speaker::finished(QProcess *process, int exitCode, QProcess::ExitStatus status)
{
    if (process != m_process)
        return;
    m_process = nullptr;
    m_phonemes = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
    const QString errors = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    process->deleteLater();
    emit speakingChanged(false);
    // Without a sound output espeak-ng says so on its error channel and
    // still ends with success.
    QString problem;
    for (const QString &line : errors.split(u'\n')) {
        if (line.startsWith(QLatin1String("error:"), Qt::CaseInsensitive))
            problem = line.mid(6).trimmed();
    }
    if (status != QProcess::NormalExit || exitCode != 0 || !problem.isEmpty()) {
        QString message = QStringLiteral("Read Aloud could not play the text through the speech engine (espeak-ng).");
        if (!problem.isEmpty() || !errors.isEmpty())
            message += QStringLiteral(" It said: ") + (problem.isEmpty() ? errors : problem).left(300);
        emit failed(message);
    }
}

} // namespace speech
