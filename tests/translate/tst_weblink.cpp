#include "error.h"
#include "percentencoding.h"
#include "settings.h"
#include "translationsettings.h"
#include "weblink.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using translate::Direction;

class WebLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void examples_data();
    void examples();
    void encoding_data();
    void encoding();
    void loneSurrogateIsRefused_data();
    void loneSurrogateIsRefused();
    void qtKeepsTheLinkAsItIs();
    void hostSetting_data();
    void hostSetting();
    void webAddressSetting_data();
    void webAddressSetting();
    void savingKeepsWhatItDoesNotOwn();
    void savingWritesOnlyWhatChanged();
    void settingsFile_data();
    void settingsFile();
};

void WebLinkTest::examples_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("link");
    QTest::newRow("Russian") << u"Привет, мир!"_qs
                             << "https://translate.example/#en/ru/%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82,%20%D0%BC%D0%B8%D1%80!";
    QTest::newRow("reserved characters") << "Tom & Jerry = 100% #1"
                                         << "https://translate.example/#en/ru/Tom%20&%20Jerry%20=%20100%25%20%231";
    QTest::newRow("nothing selected") << "" << "https://translate.example/#en/ru/";
}

void WebLinkTest::examples()
{
    QFETCH(QString, selection);
    QTEST(translate::webTranslationLink("translate.example", Direction::EnglishToRussian, selection), "link");
}

void WebLinkTest::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("space") << " " << "%20";
    QTest::newRow("number sign") << "#" << "%23";
    QTest::newRow("percent sign") << "%" << "%25";
    QTest::newRow("U+007F") << QString(QChar(0x7F)) << "%7F";
    QTest::newRow("U+0080") << QString(QChar(0x80)) << "%C2%80";
    QTest::newRow("CR LF") << "a\r\nb" << "a%0D%0Ab";
    QTest::newRow("tab") << "\t" << "%09";
    QTest::newRow("outside the BMP") << u"😀"_qs << "%F0%9F%98%80";
    QTest::newRow("the eighteen kept") << "!$&'()+,-./:;=?@_~" << "!$&'()+,-./:;=?@_~";
    QTest::newRow("the fourteen escaped") << "*<>#%\"{}|\\^[]`" << "%2A%3C%3E%23%25%22%7B%7D%7C%5C%5E%5B%5D%60";
    QTest::newRow("letters and digits") << "AZaz09" << "AZaz09";
    QTest::newRow("no trimming") << "  x  " << "%20%20x%20%20";
    QTest::newRow("NUL") << QString(QChar(0)) << "%00";
}

void WebLinkTest::encoding()
{
    QFETCH(QString, text);
    QTEST(translate::encodeForWebLink(text), "encoded");
}

void WebLinkTest::loneSurrogateIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("high alone") << QString("a") + QChar(0xD83D) + "b";
    QTest::newRow("high at the end") << QString("a") + QChar(0xD83D);
    QTest::newRow("low alone") << QString(QChar(0xDE00));
    QTest::newRow("reversed pair") << QString(QChar(0xDE00)) + QChar(0xD83D);
}

void WebLinkTest::loneSurrogateIsRefused()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(Error, translate::encodeForWebLink(text));
}

void WebLinkTest::qtKeepsTheLinkAsItIs()
{
    // Every character the link can hold, through QUrl and back.
    QString all;
    for (char16_t c = 1; c < 0x100; ++c)
        all += QChar(c);
    all += u"Привет 😀"_qs;
    const QString link = translate::webTranslationLink("translate.example", Direction::RussianToEnglish, all);
    const QUrl url = QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(QString::fromLatin1(url.toEncoded()), link);
}

void WebLinkTest::hostSetting_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("host") << "translate.google.com" << true;
    QTest::newRow("host and port") << "localhost:8443" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("with a path") << "evil.example/steal?x=" << false;
    QTest::newRow("with user information") << "user@evil.example" << false;
    QTest::newRow("with a fragment") << "a.example#" << false;
    QTest::newRow("with a space") << "a .example" << false;
}

void WebLinkTest::hostSetting()
{
    QFETCH(QString, host);
    QFETCH(bool, accepted);
    settings::Settings settings;
    settings.filePath = "/home/u/.config/Pellavine/pellavine.ini";
    try {
        settings.set(translate::setting::webTranslateHost, host);
        QCOMPARE(settings::checked(settings, translate::setting::webTranslateHost), host);
        QVERIFY(accepted);
    } catch (const Error &e) {
        QVERIFY(!accepted);
        QVERIFY(e.message().contains("\"webTranslateHost\""));
        QVERIFY(e.message().contains(settings.filePath));
    }
}

void WebLinkTest::webAddressSetting_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("http") << "http://www.example.com" << true;
    QTest::newRow("https with query")
        << "https://www.example.com/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=ABC123" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("no scheme") << "www.example.com" << false;
    QTest::newRow("command") << "calc.exe" << false;
}

void WebLinkTest::webAddressSetting()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    settings::Settings settings;
    settings.filePath = "/etc/xdg/Pellavine/pellavine.ini";
    try {
        settings.set(translate::setting::homepageUrl, address);
        QCOMPARE(settings::checked(settings, translate::setting::homepageUrl), address);
        QVERIFY(accepted);
    } catch (const Error &e) {
        QVERIFY(!accepted);
        QVERIFY(e.message().contains("\"homepageUrl\""));
        QVERIFY(e.message().contains(settings.filePath));
    }
}

void WebLinkTest::savingKeepsWhatItDoesNotOwn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pellavine.ini");
    QFile ini(path);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("; my notes\n[General]\nhomepageUrl=https://old.example\nfutureSetting=42\n\n[Other]\nhomepageUrl=keep\n");
    ini.close();
    settings::Settings settings = settings::Settings::loadFrom(path);
    settings.set(translate::setting::homepageUrl, "https://new.example/?a=1,2");
    settings.set(translate::setting::translateService, "libretranslate");
    settings.set(translate::setting::libreTranslateUrl, "http://localhost:5000");
    settings.set(translate::setting::libreTranslateKey, "k-1");
    settings::save(settings, path, translate::setting::all);

    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    ini.close();
    QVERIFY2(text.startsWith("; my notes\n[General]\nhomepageUrl=https://new.example/?a=1,2\nfutureSetting=42\n"), qPrintable(text));
    QVERIFY2(text.endsWith("\n[Other]\nhomepageUrl=keep\n"), qPrintable(text));
    const settings::Settings again = settings::Settings::loadFrom(path);
    QCOMPARE(again.text(translate::setting::homepageUrl), settings.text(translate::setting::homepageUrl));
    QCOMPARE(again.text(translate::setting::translateService), QString("libretranslate"));
    QCOMPARE(again.text(translate::setting::libreTranslateUrl), settings.text(translate::setting::libreTranslateUrl));
    QCOMPARE(again.text(translate::setting::libreTranslateKey), QString("k-1"));
    QCOMPARE(again.text(translate::setting::webTranslateHost), QString("translate.google.com"));
    const QFileDevice::Permissions mode = QFileInfo(path).permissions();
    QVERIFY(mode.testFlag(QFileDevice::ReadOwner) && mode.testFlag(QFileDevice::WriteOwner));
    QVERIFY(!(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                      | QFileDevice::WriteOther | QFileDevice::ExeOther))); // 0600: it can hold keys

    // A new file gets a [General] section of its own.
    const QString fresh = dir.filePath("new/pellavine.ini");
    settings::save(settings::Settings(), fresh, translate::setting::all);
    QVERIFY(QFile::exists(fresh));
    QCOMPARE(settings::Settings::loadFrom(fresh).text(translate::setting::translateHost), QString("translate.yandex.net"));
}

// Another window saved a newer value meanwhile; this one saves what it
// changed only, and the user's bytes that are not UTF-8 stay as they were.
void WebLinkTest::savingWritesOnlyWhatChanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pellavine.ini");
    const QByteArray notUtf8("; \xCF\xF0\xE8\xE2\xE5\xF2 (Windows-1251)\nforeignTool=\xFF\xFE\x01\n");
    QFile ini(path);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(notUtf8 + "homepageUrl=https://old.example\n");
    ini.close();
    const settings::Settings mine = settings::Settings::loadFrom(path);
    settings::Settings other = settings::Settings::loadFrom(path);
    other.set(translate::setting::homepageUrl, "https://newer.example");
    settings::save(other, path, translate::setting::all, &mine);

    settings::save(mine, path, translate::setting::all, &mine); // OK without changes
    QCOMPARE(settings::Settings::loadFrom(path).text(translate::setting::homepageUrl), QString("https://newer.example"));
    settings::Settings changed = mine;
    changed.set(translate::setting::donateUrl, "https://give.example");
    settings::save(changed, path, translate::setting::all, &mine);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), notUtf8 + "homepageUrl=https://newer.example\ndonateUrl=https://give.example\n");
}

void WebLinkTest::settingsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("homepage");
    QTest::addColumn<QString>("donate");
    QTest::addColumn<QString>("webHost");
    QTest::newRow("commas stay in every address")
        << QByteArray("[General]\nhomepageUrl=https://example.com/page?a=1,2\n"
                      "donateUrl = https://pay.example/?x=1,2,3 \nwebTranslateHost=a.example,b.example\n")
        << "https://example.com/page?a=1,2" << "https://pay.example/?x=1,2,3" << "a.example,b.example";
    QTest::newRow("quoted values lose their quotes")
        << QByteArray("[General]\nhomepageUrl=\"https://example.com/?q=a,b\"\ndonateUrl=\"say \\\"hi\\\"\"\n")
        << "https://example.com/?q=a,b" << "say \"hi\"" << "translate.google.com";
    QTest::newRow("other sections and comments are not read")
        << QByteArray("; homepageUrl=https://commented.example\n[Other]\nhomepageUrl=https://other.example\n")
        << "" << "" << "translate.google.com";
    QTest::newRow("keys before any section count")
        << QByteArray("homepageUrl=https://top.example\n") << "https://top.example" << "" << "translate.google.com";
}

void WebLinkTest::settingsFile()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString path = dir.filePath("pellavine.ini");
    QFile ini(path);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(file);
    ini.close();
    const settings::Settings settings = settings::Settings::loadFrom(path);
    QTEST(settings.text(translate::setting::homepageUrl), "homepage");
    QTEST(settings.text(translate::setting::donateUrl), "donate");
    QTEST(settings.text(translate::setting::webTranslateHost), "webHost");
    QCOMPARE(settings.filePath, path);
}

QTEST_APPLESS_MAIN(WebLinkTest)
#include "tst_weblink.moc"
