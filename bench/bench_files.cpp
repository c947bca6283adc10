// Opening a 20 MB text: decode-and-normalise throughput beside memcpy of the
// same bytes, and the whole open into the text area, repaint included.

#include "textarea.h"
#include "textcodec.h"
#include "textfile.h"

#include <QApplication>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr qsizetype targetBytes = 20 * 1000 * 1000;

// Mixed Russian and English lines of ordinary length, LF breaks, UTF-8.
QString sampleText()
{
    const QString lines[] = {
        u"Привет, мир! Hello, world. Как поживаешь? Fine, thanks."_qs,
        u"Съешь же ещё этих мягких французских булок, да выпей чаю."_qs,
        u"The quick brown fox jumps over the lazy dog 1234567890."_qs,
        u"Я говорю по-русски, but my Russian is bad — ёлка, Ёж, щука."_qs,
    };
    QString text;
    qsizetype bytes = 0;
    for (int i = 0; bytes < targetBytes; ++i) {
        const QString &line = lines[i % 4];
        text += line;
        text += u'\n';
        bytes += line.toUtf8().size() + 1;
    }
    return text;
}

const QByteArray &utf8File()
{
    static const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + sampleText().toUtf8();
    return bytes;
}

void setBytes(benchmark::State &state, qsizetype bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_Memcpy(benchmark::State &state)
{
    const QByteArray &source = utf8File();
    QByteArray target(source.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(target.data(), source.constData(), size_t(source.size()));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, source.size());
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_DecodeAndNormaliseUtf8(benchmark::State &state)
{
    const QByteArray &source = utf8File();
    for (auto _ : state)
        benchmark::DoNotOptimize(files::decodeTextFile(source));
    setBytes(state, source.size());
}
BENCHMARK(BM_DecodeAndNormaliseUtf8)->Unit(benchmark::kMillisecond);

void BM_DecodeAndNormaliseUtf16(benchmark::State &state)
{
    const QByteArray source = files::encodeForSave(sampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(files::decodeTextFile(source));
    setBytes(state, source.size());
}
BENCHMARK(BM_DecodeAndNormaliseUtf16)->Unit(benchmark::kMillisecond);

// UTF-8 as Linux writes it, without a mark: taken for UTF-8 in the one pass
// that decodes it.
void BM_DecodeAndNormaliseUtf8WithoutMark(benchmark::State &state)
{
    const QByteArray source = utf8File().sliced(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(files::decodeTextFile(source));
    setBytes(state, source.size());
}
BENCHMARK(BM_DecodeAndNormaliseUtf8WithoutMark)->Unit(benchmark::kMillisecond);

// Legacy encodings without a mark: the UTF-8 attempt stops at the first
// Cyrillic letter, the detector reads a 64 KiB sample.
void decodeLegacy(benchmark::State &state, const char *codec)
{
    QStringEncoder encoder(codec);
    const QByteArray source = encoder.isValid() ? QByteArray(encoder(sampleText())) : sampleText().toLatin1();
    for (auto _ : state)
        benchmark::DoNotOptimize(files::decodeTextFile(source));
    setBytes(state, source.size());
}

void BM_DecodeAndNormaliseWindows1251(benchmark::State &state)
{
    decodeLegacy(state, "windows-1251");
}
BENCHMARK(BM_DecodeAndNormaliseWindows1251)->Unit(benchmark::kMillisecond);

void BM_DecodeAndNormaliseKoi8r(benchmark::State &state)
{
    decodeLegacy(state, "KOI8-R");
}
BENCHMARK(BM_DecodeAndNormaliseKoi8r)->Unit(benchmark::kMillisecond);

// Read, decode, replace the text and paint once, as the Open command does.
void BM_OpenIntoTextArea(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.txt");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(utf8File());
    }
    TextArea textArea;
    textArea.resize(724, 113);
    textArea.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        textArea.replaceAllText(QStringLiteral("x"));
        QApplication::processEvents();
        state.ResumeTiming();
        const QString text = files::loadTextFile(path, files::LineBreak::Lf).text;
        textArea.replaceAllText(text);
        textArea.setSelStart(0);
        textArea.repaint();
    }
    setBytes(state, utf8File().size());
}
BENCHMARK(BM_OpenIntoTextArea)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
