#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace speech {

enum class Voice { Russian, English };

// Russian for text mostly in Cyrillic letters, English otherwise.
Voice voiceFor(QStringView text);
// The text as the engine should get it: stress marks, which it does not
// use, taken out; line breaks as spaces.
QString speakableText(QStringView text);
// What Speak Keys says for a key's character in the voice's language: a
// mark by its name ("запятая"), a letter or digit as itself; empty for a
// space.
QString keyName(QChar c, Voice voice);


// Says text aloud with espeak-ng, run as a program of its own: it needs no
// speech service running, its Russian voice comes with it, and a stop is
// the end of a process. The text goes to it on its standard input, never
// as an argument.
class Speaker : public QObject
{
    Q_OBJECT

public:
    // Speaks with `program` (findProgram() when not given; empty: nothing).
    explicit Speaker(QObject *parent = nullptr);
    Speaker(const QString &program, QObject *parent);
    ~Speaker() override;

    // The espeak-ng program on the PATH, or empty.
    static QString findProgram();
    bool isAvailable() const { return !m_program.isEmpty(); }
    void setProgram(const QString &program) { m_program = program; }
    // Tests: the sound goes to this WAVE file, the phonemes the engine made
    // of the text are kept (phonemes()).
    void recordTo(const QString &wavePath) { m_recordTo = wavePath; }
    QString phonemes() const { return m_phonemes; }
    // The arguments the last speech was started with.
    QStringList lastArguments() const { return m_lastArguments; }

    // Stops what is being said and says `text`, in its own language or in
    // `voice`. Nothing to say, nothing done.
    void speak(const QString &text, std::optional<Voice> voice = std::nullopt);
    void stop();
    bool isSpeaking() const;

signals:
    void speakingChanged(bool speaking);
    // The engine could not start or ended with an error.
    void failed(const QString &message);

private:
    void finished(QProcess *process, int exitCode, QProcess::ExitStatus status);
    // What the engine writes is kept up to a bound; the rest is dropped.
    void collect(QProcess *process);

    QString m_program;
    QString m_recordTo;
    QString m_phonemes;
    QStringList m_lastArguments;
    QProcess *m_process = nullptr;
    QByteArray m_output;
    QByteArray m_errors;
};

} // namespace speech
