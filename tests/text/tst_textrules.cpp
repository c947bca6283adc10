// The rules of Russian text every feature asks: what a word is for each
// purpose, where sentences end, the writer's capitals, the look-up key.
#include "text/capitals.h"
#include "text/lookupkey.h"
#include "text/sentences.h"
#include "text/stressmark.h"
#include "text/words.h"

#include <QTest>

using text::WordPurpose;

class TextRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void wordByPurpose_data();
    void wordByPurpose();
    void wordAtOrBefore_data();
    void wordAtOrBefore();
    void everyWordOnce();
    void keyboardMeansWordBefore_data();
    void keyboardMeansWordBefore();
    void sentenceEnds_data();
    void sentenceEnds();
    void sentenceAround_data();
    void sentenceAround();
    void opensSentence_data();
    void opensSentence();
    void capitals_data();
    void capitals();
    void lookUpKey_data();
    void lookUpKey();
};

namespace {

QString wordOf(QStringView text, text::Span span)
{
    return span.in(text).toString();
}

} // namespace

// One table: the text, where it is clicked ("|" marks the character), and
// the word each purpose takes there ("" for none).
void TextRulesTest::wordByPurpose_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("editing");
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("lookUp");
    QTest::addColumn<QString>("stress");
    QTest::newRow("по-русски, on по") << u"говорю п|о-русски."_qs << u"по-русски"_qs << u"по-русски"_qs
                                      << u"по-русски"_qs << u"по"_qs;
    QTest::newRow("по-русски, on русски") << u"говорю по-ру|сски."_qs << u"по-русски"_qs << u"по-русски"_qs
                                          << u"по-русски"_qs << u"русски"_qs;
    QTest::newRow("по-русски, on the hyphen") << u"говорю по|-русски."_qs << u"по-русски"_qs << u"по-русски"_qs
                                              << u"по-русски"_qs << "";
    QTest::newRow("из-за") << u"и|з-за дождя"_qs << u"из-за"_qs << u"из-за"_qs << u"из-за"_qs << u"из"_qs;
    QTest::newRow("ё") << u"зелёная |ёлка"_qs << u"ёлка"_qs << u"ёлка"_qs << u"ёлка"_qs << u"ёлка"_qs;
    QTest::newRow("a stress mark inside") << u"моло\u0301|ко"_qs << u"моло\u0301ко"_qs << u"моло\u0301ко"_qs
                                          << u"моло\u0301ко"_qs << u"моло\u0301ко"_qs;
    QTest::newRow("a stress mark before a hyphen") << u"что\u0301-т|о"_qs << u"что\u0301-то"_qs
                                                   << u"что\u0301-то"_qs << u"что\u0301-то"_qs << u"то"_qs;
    QTest::newRow("an apostrophe") << u"д\u2019Арт|аньян"_qs << u"д\u2019Артаньян"_qs << u"д\u2019Артаньян"_qs
                                   << u"д\u2019Артаньян"_qs << u"Артаньян"_qs;
    QTest::newRow("an apostrophe in English") << u"do|n't"_qs << "don't" << "don't" << "don't" << "";
    QTest::newRow("a quote is no apostrophe") << u"'при|вет'"_qs << u"привет"_qs << u"привет"_qs << u"привет"_qs
                                              << u"привет"_qs;
    QTest::newRow("digits and a hyphen") << u"в 3-|х томах"_qs << u"3-х"_qs << u"3-х"_qs << u"х"_qs << u"х"_qs;
    QTest::newRow("digits glued") << u"т|у154"_qs << u"ту154"_qs << u"ту154"_qs << u"ту"_qs << "";
    QTest::newRow("two figures are two") << u"1990-|2000"_qs << u"2000"_qs << u"2000"_qs << "" << "";
    QTest::newRow("a Latin word inside Cyrillic") << u"в W|indows есть"_qs << "Windows" << "Windows" << "Windows"
                                                  << "";
    QTest::newRow("Latin glued to Cyrillic") << u"с|Windows"_qs << u"сWindows"_qs << u"сWindows"_qs
                                             << u"сWindows"_qs << "";
    QTest::newRow("a dash parts words") << u"он — |да"_qs << u"да"_qs << u"да"_qs << u"да"_qs << u"да"_qs;
    QTest::newRow("a hyphen at the end") << u"по|- и"_qs << "" << "" << "" << "";
    QTest::newRow("underscore") << u"a_|b"_qs << "a_b" << "a_b" << "b" << "";
    QTest::newRow("a soft hyphen inside") << u"при\u00AD|вет"_qs << u"при\u00ADвет"_qs << u"при\u00ADвет"_qs
                                          << u"вет"_qs << u"вет"_qs;
    QTest::newRow("a mark alone is no word") << u"a |\u0301 b"_qs << "" << "" << "" << "";
}

void TextRulesTest::wordByPurpose()
{
    QFETCH(QString, marked);
    const qsizetype position = marked.indexOf(u'|');
    const QString text = QString(marked).remove(position, 1);
    QTEST(wordOf(text, text::wordAt(text, position, WordPurpose::Editing)), "editing");
    QTEST(wordOf(text, text::wordAt(text, position, WordPurpose::Spelling)), "spelling");
    QTEST(wordOf(text, text::wordAt(text, position, WordPurpose::LookUp)), "lookUp");
    QTEST(wordOf(text, text::wordAt(text, position, WordPurpose::Stress)), "stress");
    // Over any store of characters the same.
    const text::Span overStore = text::wordAt([&text](qsizetype i) { return text.at(i); }, text.size(), position,
                                              WordPurpose::Editing);
    QCOMPARE(overStore, text::wordAt(text, position, WordPurpose::Editing));
}

void TextRulesTest::wordAtOrBefore_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("word");
    QTest::newRow("inside") << u"я пи|шу письмо"_qs << u"пишу"_qs;
    QTest::newRow("right after") << u"я пишу| письмо"_qs << u"пишу"_qs;
    QTest::newRow("at the end") << u"по-русски|"_qs << u"по-русски"_qs;
    QTest::newRow("right after a stress mark") << u"пишу\u0301|, да"_qs << u"пишу\u0301"_qs;
    QTest::newRow("between two: the one after") << u"а|б"_qs << u"аб"_qs;
    QTest::newRow("none") << u"a, |, b"_qs << "";
    QTest::newRow("at the start") << u"|"_qs << "";
}

void TextRulesTest::wordAtOrBefore()
{
    QFETCH(QString, marked);
    const qsizetype position = marked.indexOf(u'|');
    const QString text = QString(marked).remove(position, 1);
    QTEST(wordOf(text, text::wordAtOrBefore(text, position, WordPurpose::LookUp)), "word");
}

void TextRulesTest::everyWordOnce()
{
    const QString text = u"Он\u0301 говорит по-русски, т. е. 3-х \u0301слов; сWindows и в2."_qs;
    QStringList editing, stress;
    for (const text::Span &span : text::wordsIn(text, WordPurpose::Editing))
        editing << wordOf(text, span);
    for (const text::Span &span : text::wordsIn(text, WordPurpose::Stress))
        stress << wordOf(text, span);
    QCOMPARE(editing, (QStringList{u"Он\u0301"_qs, u"говорит"_qs, u"по-русски"_qs, u"т"_qs, u"е"_qs, u"3-х"_qs,
                                   u"слов"_qs, u"сWindows"_qs, u"и"_qs, u"в2"_qs}));
    QCOMPARE(stress, (QStringList{u"Он\u0301"_qs, u"говорит"_qs, u"по"_qs, u"русски"_qs, u"т"_qs, u"е"_qs, u"х"_qs,
                                  u"слов"_qs, u"и"_qs}));
}

void TextRulesTest::keyboardMeansWordBefore_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<bool>("before");
    QTest::newRow("in a word") << u"сл|ово"_qs << false;
    QTest::newRow("after a word, before a space") << u"слово| и"_qs << true;
    QTest::newRow("at the end") << u"слово|"_qs << true;
    QTest::newRow("before a word's hyphen") << u"по|-русски"_qs << false;
    QTest::newRow("before a comma") << u"да|, нет"_qs << true;
}

void TextRulesTest::keyboardMeansWordBefore()
{
    QFETCH(QString, marked);
    const qsizetype caret = marked.indexOf(u'|');
    const QString text = QString(marked).remove(caret, 1);
    const auto at = [&text](qsizetype i) { return i >= 0 && i < text.size() ? text.at(i) : QChar(); };
    QTEST(text::meansWordBefore(at(caret - 1), at(caret), at(caret + 1)), "before");
}

// Each mark of the text: "|" after the ones that end a sentence.
void TextRulesTest::sentenceEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ends");
    QTest::newRow("plain") << u"Да. Нет! Почему? Потому… Вот"_qs << u"Да.| Нет!| Почему?| Потому…| Вот"_qs;
    QTest::newRow("т. е. leads on") << u"Он, т. е. Иван, пришёл. Да"_qs << u"Он, т. е. Иван, пришёл.| Да"_qs;
    QTest::newRow("т.е. without spaces") << u"Он, т.е. Иван. Да"_qs << u"Он, т.е. Иван.| Да"_qs;
    QTest::newRow("и т. д. before a capital") << u"Яблоки, груши и т. д. Потом"_qs
                                              << u"Яблоки, груши и т. д.| Потом"_qs;
    QTest::newRow("и т. д. before a small letter") << u"груши и т. д. и сливы"_qs << u"груши и т. д. и сливы"_qs;
    QTest::newRow("и т. п. at the end") << u"и т. п."_qs << u"и т. п."_qs;
    QTest::newRow("г. before a town") << u"Живу в г. Москве. Да"_qs << u"Живу в г. Москве.| Да"_qs;
    QTest::newRow("г. after a year") << u"Это было в 1990 г. Потом"_qs << u"Это было в 1990 г.| Потом"_qs;
    QTest::newRow("XIX в.") << u"В XIX в. Россия"_qs << u"В XIX в.| Россия"_qs;
    QTest::newRow("ул. and д.") << u"ул. Ленина, д. 5. Да"_qs << u"ул. Ленина, д. 5.| Да"_qs;
    QTest::newRow("initials") << u"А. С. Пушкин. Да"_qs << u"А. С. Пушкин.| Да"_qs;
    QTest::newRow("a small letter alone is a word") << u"Это я. Потом"_qs << u"Это я.| Потом"_qs;
    QTest::newRow("a decimal point") << u"3.14 и 2.5. Да"_qs << u"3.14 и 2.5.| Да"_qs;
    QTest::newRow("marks together end once") << u"Что?! Да... Нет"_qs << u"Что?!| Да...| Нет"_qs;
    QTest::newRow("a closing quote") << u"«Да.» Потом"_qs << u"«Да.»| Потом"_qs;
    QTest::newRow("English e.g.") << u"Fruit, e.g. Apples. Yes"_qs << u"Fruit, e.g. Apples.| Yes"_qs;
}

void TextRulesTest::sentenceEnds()
{
    QFETCH(QString, text);
    QString marked;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype next = text::sentenceEnd(text, end, text.size());
        marked += text.sliced(end, next - end);
        if (next < text.size())
            marked += u'|';
        end = next;
        // The next sentence starts where this one ended, past the space.
        while (end < text.size() && text.at(end).isSpace()) {
            marked += text.at(end);
            ++end;
        }
        if (end < text.size())
            QCOMPARE(text::sentenceStart(text, end + 1), end);
    }
    QTEST(marked, "ends");
}

void TextRulesTest::sentenceAround_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("inside") << u"Да. Это т. е. т|о. Нет"_qs << u"Это т. е. то."_qs;
    QTest::newRow("right after its mark") << u"Да. Это то.| Нет"_qs << u"Это то."_qs;
    QTest::newRow("after its closing quote") << u"Да. «Это то.»| Нет"_qs << u"«Это то.»"_qs;
    QTest::newRow("up to a line break") << u"Да\nэто |то\nнет"_qs << u"это то"_qs;
}

void TextRulesTest::sentenceAround()
{
    QFETCH(QString, marked);
    const qsizetype position = marked.indexOf(u'|');
    const QString text = QString(marked).remove(position, 1);
    const auto [start, end] = text::sentenceAround(text, position);
    QTEST(text.sliced(start, end - start), "sentence");
}

void TextRulesTest::opensSentence_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("opens");
    QTest::newRow("the text's start") << "" << true;
    QTest::newRow("after a full stop") << u"Привет. "_qs << true;
    QTest::newRow("inside a sentence") << u"Привет, "_qs << false;
    QTest::newRow("a line break alone") << u"Привет\n"_qs << false;
    QTest::newRow("a line break after a sentence") << u"Привет!\n\n"_qs << true;
    QTest::newRow("after т. е.") << u"и т. е. "_qs << false;
    QTest::newRow("after и т. д., nothing begun") << u"и т. д. "_qs << false;
    QTest::newRow("after и т. д., a capital begun") << u"и т. д. Пр"_qs << true;
    QTest::newRow("after an initial") << u"А. "_qs << false;
    QTest::newRow("after a quote's end") << u"«Да.» "_qs << true;
    QTest::newRow("after an opening guillemet") << u"Да. «"_qs << true;
}

void TextRulesTest::opensSentence()
{
    QFETCH(QString, before);
    // The word begun (if any) is the last of the text.
    qsizetype at = before.size();
    while (at > 0 && before.at(at - 1).isLetter())
        --at;
    QTEST(text::opensSentence(before, at), "opens");
}

void TextRulesTest::capitals_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("restored");
    QTest::newRow("small stays small") << u"привет"_qs << u"пр"_qs << u"привет"_qs;
    QTest::newRow("a capital first") << u"привет"_qs << u"Пр"_qs << u"Привет"_qs;
    QTest::newRow("all capitals") << u"привет"_qs << u"ПРИВЕТ"_qs << u"ПРИВЕТ"_qs;
    QTest::newRow("two capitals begun") << u"привет"_qs << u"ПР"_qs << u"ПРИВЕТ"_qs;
    QTest::newRow("one capital alone is a first capital") << u"меня"_qs << u"Я"_qs << u"Меня"_qs;
    QTest::newRow("two capitals then small is a first capital") << u"привет"_qs << u"ПРивет"_qs << u"Привет"_qs;
    QTest::newRow("a name keeps its capital") << u"Москва"_qs << u"москва"_qs << u"Москва"_qs;
    QTest::newRow("a name in capitals") << u"Москвы"_qs << u"МОСКВА"_qs << u"МОСКВЫ"_qs;
    QTest::newRow("capitals with a digit") << u"ту-154"_qs << u"ТУ-154"_qs << u"ТУ-154"_qs;
    QTest::newRow("hyphenated, first capital") << u"из-за"_qs << u"Из-за"_qs << u"Из-за"_qs;
    QTest::newRow("hyphenated, part by part") << u"по-русски"_qs << u"по-РУССКИ"_qs << u"по-РУССКИ"_qs;
    QTest::newRow("hyphenated, capitals") << u"кто-то"_qs << u"КТО-ТО"_qs << u"КТО-ТО"_qs;
    QTest::newRow("parts that do not match: as one") << u"кто-то"_qs << u"Ктото"_qs << u"Кто-то"_qs;
    QTest::newRow("one for one, ß stays") << u"straße"_qs << "ST" << u"STRAßE"_qs;
    QTest::newRow("ё") << u"ёлка"_qs << u"Елка"_qs << u"Ёлка"_qs;
    QTest::newRow("nothing written") << u"привет"_qs << "" << u"привет"_qs;
}

void TextRulesTest::capitals()
{
    QFETCH(QString, form);
    QFETCH(QString, written);
    QFETCH(QString, restored);
    QCOMPARE(text::restoreCapitals(form, written), restored);
    QCOMPARE(text::restoreCapitals(form, written).size(), form.size());
}

void TextRulesTest::lookUpKey_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("key");
    QTest::newRow("lower case") << u"Москва"_qs << u"москва"_qs;
    QTest::newRow("ё as е") << u"Ёлка"_qs << u"елка"_qs;
    QTest::newRow("no stress marks") << u"моло\u0301ко"_qs << u"молоко"_qs;
    QTest::newRow("nor a secondary one") << u"до\u0300мострои\u0301тельный"_qs << u"домостроительный"_qs;
    QTest::newRow("a hyphen stays") << u"По-Русски"_qs << u"по-русски"_qs;
}

void TextRulesTest::lookUpKey()
{
    QFETCH(QString, word);
    QTEST(text::lookUpKey(word), "key");
    QCOMPARE(text::withoutStressMarks(QString(word).append(QChar(text::stressMark))).size(),
             text::withoutStressMarks(word).size());
}

QTEST_APPLESS_MAIN(TextRulesTest)
#include "tst_textrules.moc"
