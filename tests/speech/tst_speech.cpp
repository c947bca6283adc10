// Read Aloud's engine without a sound card: espeak-ng writes the sound to
// a file and tells its phonemes, so the words, the voice and a stop can be
// seen.

#include "speaker.h"
#include "text/sentences.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace speech;

class SpeechTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A stand-in for espeak-ng: a shell script of `body`, executable.
    QString fakeEngine(const QString &name, const QByteArray &body)
    {
        const QString path = m_dir.filePath(name);
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        script.write("#!/bin/sh\ncat > /dev/null\n" + body);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    static bool waitUntilQuiet(Speaker &speaker)
    {
        return QTest::qWaitFor([&speaker] { return !speaker.isSpeaking(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (Speaker::findProgram().isEmpty())
            QFAIL("espeak-ng must be installed (scripts/install-deps.sh)");
    }

    void voiceByScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("russian");
        QTest::newRow("Cyrillic") << u"Привет, мир"_qs << true;
        QTest::newRow("Latin") << u"Hello, world"_qs << false;
        QTest::newRow("mostly Cyrillic") << u"Я люблю Linux"_qs << true;
        QTest::newRow("mostly Latin") << u"I said да"_qs << false;
        QTest::newRow("no letters") << u"12, 34"_qs << false;
    }

    void voiceByScript()
    {
        QFETCH(QString, text);
        QTEST(voiceFor(text) == Voice::Russian, "russian");
    }

    void sentenceAround_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("sentence");
        const QString text = u"Привет. Как дела? Хорошо!\r\nНовая строка"_qs;
        QTest::newRow("first") << text << 2 << u"Привет."_qs;
        QTest::newRow("second") << text << 10 << u"Как дела?"_qs;
        QTest::newRow("right after its mark") << text << 7 << u"Привет."_qs;
        QTest::newRow("at the start of the next") << text << 8 << u"Как дела?"_qs;
        QTest::newRow("a line ends a sentence") << text << 25 << u"Хорошо!"_qs;
        QTest::newRow("the last line") << text << int(text.size()) << u"Новая строка"_qs;
        QTest::newRow("a dot inside a number") << u"Стоит 3.5 рубля."_qs << 3 << u"Стоит 3.5 рубля."_qs;
    }

    void sentenceAround()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        const auto [start, end] = text::sentenceAround(text, position);
        QTEST(text.mid(start, end - start), "sentence");
    }

    void speakableText()
    {
        QCOMPARE(speech::speakableText(u"пишу́\r\nписьмо\u00AD\x01"_qs), u"пишу  письмо"_qs);
    }

    void wordsReachTheEngineInTheirVoice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("phonemes");
        // Stress marks are taken out: the engine would read them as a pause.
        QTest::newRow("Russian") << u"Привет, ми́р; rm -rf /"_qs << u"ru"_qs << u"r;iv;'et"_qs;
        QTest::newRow("English") << u"Hello world"_qs << u"en-us"_qs << u"w'3:ld"_qs;
    }

    void wordsReachTheEngineInTheirVoice()
    {
        QFETCH(QString, text);
        Speaker speaker;
        const QString wave = m_dir.filePath(QStringLiteral("said.wav"));
        QFile::remove(wave);
        speaker.recordTo(wave);
        QSignalSpy changes(&speaker, &Speaker::speakingChanged);
        QSignalSpy failures(&speaker, &Speaker::failed);
        speaker.speak(text);
        QVERIFY(speaker.isSpeaking());
        QVERIFY(waitUntilQuiet(speaker));
        QCOMPARE(failures.count(), 0);
        QCOMPARE(changes.count(), 2);
        const QStringList arguments = speaker.lastArguments();
        QTEST(arguments.at(arguments.indexOf("-v") + 1), "voice");
        // The text goes on the standard input, never as an argument.
        QVERIFY(!arguments.join(' ').contains(text.left(5)));
        QFETCH(QString, phonemes);
        QVERIFY2(speaker.phonemes().contains(phonemes), qPrintable(speaker.phonemes()));
        QVERIFY(QFileInfo(wave).size() > 10000); // a second of sound or so
    }

    void stopEndsIt()
    {
        Speaker speaker;
        speaker.recordTo(m_dir.filePath(QStringLiteral("long.wav")));
        QString text;
        for (int i = 0; i < 3000; ++i)
            text += u"Это очень длинный текст, который никто не дослушает. "_qs;
        QSignalSpy changes(&speaker, &Speaker::speakingChanged);
        speaker.speak(text);
        QTest::qWait(100);
        QVERIFY(speaker.isSpeaking());
        speaker.stop();
        QVERIFY(!speaker.isSpeaking());
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.last().first().toBool(), false);
        QVERIFY(speaker.phonemes().isEmpty()); // cut short, not finished
    }

    void aMissingEngineIsTold()
    {
        Speaker speaker;
        speaker.setProgram(m_dir.filePath(QStringLiteral("no-such-espeak")));
        QSignalSpy failures(&speaker, &Speaker::failed);
        speaker.speak(u"Привет"_qs);
        QVERIFY(QTest::qWaitFor([&] { return failures.count() == 1; }));
        QVERIFY(!speaker.isSpeaking());
        QVERIFY(failures.first().first().toString().contains("espeak-ng"));
    }

    // Without a sound output espeak-ng complains and still ends with success.
    void aSilentFailureIsTold()
    {
        const QString fake = fakeEngine(QStringLiteral("fake-espeak"),
                                        "echo 'ALSA lib pcm.c: Unknown PCM default' >&2\n"
                                        "echo 'error: No such file or directory' >&2\nexit 0\n");
        QVERIFY(!fake.isEmpty());
        Speaker speaker;
        speaker.setProgram(fake);
        QSignalSpy failures(&speaker, &Speaker::failed);
        speaker.speak(u"Привет"_qs);
        QVERIFY(QTest::qWaitFor([&] { return failures.count() == 1; }));
        const QString said = failures.first().first().toString();
        // Said as what it is: no sound output, not a missing program.
        QVERIFY2(said.startsWith("No sound output was found ("), qPrintable(said));
        QVERIFY(said.contains("No such file or directory"));
    }

    // An engine that floods its output and its errors: kept to a bound, the
    // message short, bidirectional controls gone.
    void aFloodingEngineIsKeptWithinBounds()
    {
        const QString fake = fakeEngine(QStringLiteral("flooding-espeak"),
                                        "head -c 20000000 /dev/zero | tr '\\0' a\n"
                                        "printf '\\342\\200\\256live ' >&2\n"
                                        "head -c 20000000 /dev/zero | tr '\\0' b >&2\nexit 3\n");
        QVERIFY(!fake.isEmpty());
        Speaker speaker;
        speaker.setProgram(fake);
        QSignalSpy failures(&speaker, &Speaker::failed);
        speaker.speak(u"Привет"_qs);
        QVERIFY(QTest::qWaitFor([&] { return failures.count() == 1; }, 20000));
        const QString said = failures.first().first().toString();
        QVERIFY2(said.size() < 400, qPrintable(QString::number(said.size())));
        QVERIFY(!said.contains(QChar(0x202E)));
        QVERIFY(said.contains(u"live bbb"_qs));
        QVERIFY(speaker.phonemes().size() <= 64 * 1024);
    }

    // Speak Keys says a mark by its name, in the keyboard's language.
    void keysAreNamed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("voice");
        QTest::addColumn<QString>("said");
        QTest::newRow("comma") << "," << int(Voice::Russian) << u"запятая"_qs;
        QTest::newRow("full stop") << "." << int(Voice::Russian) << u"точка"_qs;
        QTest::newRow("question mark") << "?" << int(Voice::Russian) << u"вопросительный знак"_qs;
        QTest::newRow("in English") << "?" << int(Voice::English) << u"question mark"_qs;
        QTest::newRow("a digit as itself") << "7" << int(Voice::Russian) << u"7"_qs;
        QTest::newRow("a letter as itself") << u"ж"_qs << int(Voice::Russian) << u"ж"_qs;
        QTest::newRow("a space says nothing") << " " << int(Voice::Russian) << QString();
    }

    void keysAreNamed()
    {
        QFETCH(QString, key);
        QFETCH(int, voice);
        QTEST(keyName(key.front(), Voice(voice)), "said");
    }

    void nothingToSayStartsNothing()
    {
        Speaker speaker;
        QSignalSpy changes(&speaker, &Speaker::speakingChanged);
        speaker.speak(u" \r\n\u0301 "_qs);
        QVERIFY(!speaker.isSpeaking());
        QCOMPARE(changes.count(), 0);
    }
};

QTEST_GUILESS_MAIN(SpeechTest)
#include "tst_speech.moc"
