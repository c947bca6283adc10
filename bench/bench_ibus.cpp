// pellavine-ibus beside ibus-m17n's ru-translit and ibus-typing-booster
// (hunspell-ru, ru-translit), all three under the same ibus-daemon: a writer
// types each text on a physical keyboard, a key press at a time (Shift
// counts as a press, Ctrl+digit as two), into a field of the benchmark's own
// (an IBus input context that tells its text around the caret, as GTK's
// does), and takes the wanted word from the lookup table as soon as it is
// shown, which a panel of the benchmark's own reads over IBus's D-Bus
// interface. It prints keystrokes per character for each engine.
//
// It also measures the engine itself: the cost of a key inside it (the
// typing session with the window's predictor, in this process), the
// resident memory of the engine process after the run, and its start
// until it owns its bus name.
//
// Run by bench/run-bench-ibus.sh, which starts the daemon:
//   bench/run-bench-ibus.sh build TEXT...

// GLib's headers before Qt's, whose "signals" is a macro.
#include <ibus.h>

#include "inputsession.h"
#include "pellavinewords.h"
#include "physicallayout.h"
#include "symbolkeys.h"
#include "text/characters.h"
#include "transliteration.h"
#include "typingwalk.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <signal.h>
#include <vector>

namespace {

// ---- The panel: the lookup table's page as shown ----

QStringList shownWords;
int lookupUpdates = 0;

struct BenchPanel {
    IBusPanelService parent;
};
struct BenchPanelClass {
    IBusPanelServiceClass parent;
};

void panelUpdateLookupTable(IBusPanelService *, IBusLookupTable *table, gboolean visible)
{
    shownWords.clear();
    ++lookupUpdates;
    if (!visible)
        return;
    const guint count = ibus_lookup_table_get_number_of_candidates(table);
    const guint page = std::max(1u, ibus_lookup_table_get_page_size(table));
    const guint start = ibus_lookup_table_get_cursor_pos(table) / page * page;
    for (guint i = start; i < std::min(count, start + page); ++i) {
        QString word = QString::fromUtf8(ibus_text_get_text(ibus_lookup_table_get_candidate(table, i)));
        // Direction marks some engines put around a word are not the word's.
        word.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
        shownWords << word;
    }
}

void panelHideLookupTable(IBusPanelService *)
{
    shownWords.clear();
    ++lookupUpdates;
}

void panelClassInit(gpointer klass, gpointer)
{
    IBusPanelServiceClass *panel = IBUS_PANEL_SERVICE_CLASS(klass);
    panel->update_lookup_table = panelUpdateLookupTable;
    panel->hide_lookup_table = panelHideLookupTable;
}

GType panelType()
{
    static GType type = 0;
    if (!type) {
        const GTypeInfo info{sizeof(BenchPanelClass), nullptr, nullptr, panelClassInit, nullptr, nullptr,
                             sizeof(BenchPanel), 0, nullptr, nullptr};
        type = g_type_register_static(IBUS_TYPE_PANEL_SERVICE, "BenchPanel", &info, GTypeFlags(0));
    }
    return type;
}

// ---- The field: an input context with the text before its caret ----

struct Field {
    IBusInputContext *context = nullptr;
    QString text; // the caret is always at its end
    QString preedit;
    bool preeditShown = false;
    int changes = 0;

    QString visible() const { return text + (preeditShown ? preedit : QString()); }
    void tell()
    {
        const QByteArray utf8 = text.toUtf8();
        const guint length = guint(text.toUcs4().size());
        ibus_input_context_set_surrounding_text(context, ibus_text_new_from_string(utf8.constData()), length, length);
    }
    void typeOwn(guint keyval)
    {
        if (keyval == IBUS_KEY_BackSpace) {
            if (!text.isEmpty())
                text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
        } else if (keyval == IBUS_KEY_Return) {
            text += u'\n';
        } else if (const gunichar c = ibus_keyval_to_unicode(keyval); c >= 0x20) {
            const char32_t u = c;
            text += QString::fromUcs4(&u, 1);
        }
        ++changes;
    }
};

Field field;

void onCommit(IBusInputContext *, IBusText *text, gpointer)
{
    field.text += QString::fromUtf8(ibus_text_get_text(text));
    ++field.changes;
}

void onPreedit(IBusInputContext *, IBusText *text, guint, gboolean visible, gpointer)
{
    field.preedit = QString::fromUtf8(ibus_text_get_text(text));
    field.preeditShown = visible;
}

void onShowPreedit(IBusInputContext *, gpointer)
{
    field.preeditShown = true;
}

void onHidePreedit(IBusInputContext *, gpointer)
{
    field.preeditShown = false;
}

void onDelete(IBusInputContext *, gint offset, guint count, gpointer)
{
    const QList<uint> characters = field.text.toUcs4();
    const qsizetype from = std::clamp<qsizetype>(characters.size() + offset, 0, characters.size());
    const qsizetype to = std::clamp<qsizetype>(from + count, 0, characters.size());
    QList<uint> kept = characters.mid(0, from) + characters.mid(to);
    field.text = QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
    ++field.changes;
}

void onForward(IBusInputContext *, guint keyval, guint, guint state, gpointer)
{
    if (!(state & IBUS_RELEASE_MASK))
        field.typeOwn(keyval);
}

void drain()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// Runs the loop until `done` says so, or `ms` have passed.
void runUntil(const std::function<bool()> &done, guint ms)
{
    bool late = false;
    const guint timer = g_timeout_add(ms, +[](gpointer flag) {
        *static_cast<bool *>(flag) = true;
        return G_SOURCE_REMOVE;
    }, &late);
    while (!done() && !late)
        g_main_context_iteration(nullptr, TRUE);
    if (!late)
        g_source_remove(timer);
}

// ---- The engines and how a writer types on them ----

// How a key sequence comes out, so the writer knows which keys give a word.
using Simulation = std::function<QString(const QString &keys)>;

// ru-translit of m17n: keys gather while they begin a longer entry; the
// longest entry they make is written when the next key does not go on.
class M17nTranslit
{
public:
    M17nTranslit()
    {
        const char *const lower[][2] = {
            {"a", "а"}, {"b", "б"}, {"v", "в"}, {"w", "в"}, {"g", "г"}, {"d", "д"}, {"e", "е"}, {"je", "е"},
            {"yo", "ё"}, {"jo", "ё"}, {"zh", "ж"}, {"z", "з"}, {"i", "и"}, {"j", "й"}, {"j'", "й"}, {"j`", "й"},
            {"k", "к"}, {"l", "л"}, {"m", "м"}, {"n", "н"}, {"o", "о"}, {"p", "п"}, {"r", "р"}, {"s", "с"},
            {"t", "т"}, {"u", "у"}, {"f", "ф"}, {"x", "х"}, {"h", "х"}, {"kh", "х"}, {"c", "ц"}, {"ch", "ч"},
            {"sh", "ш"}, {"shch", "щ"}, {"sj", "щ"}, {"/sht", "щ"}, {"/t", "щ"}, {"~", "ъ"}, {"y", "ы"},
            {"'", "ь"}, {"`", "ь"}, {"e'", "э"}, {"e`", "э"}, {"yu", "ю"}, {"ju", "ю"}, {"ya", "я"},
            {"ja", "я"}, {"q", "я"}, {"yi", "ї"}, {"u'", "ў"}, {"~~", "Ъ"}, {"''", "Ь"}, {"e~", "ѣ"},
        };
        for (const auto &[keys, letter] : lower) {
            const QString k = QString::fromLatin1(keys);
            const QString l = QString::fromUtf8(letter);
            m_map.insert(k, l);
            // Capitals: the first key, or all of them, in capitals.
            if (k.front().isLetter() && l.front().isLower()) {
                m_map.insert(k.front().toUpper() + k.mid(1), l.toUpper());
                m_map.insert(k.toUpper(), l.toUpper());
            }
        }
        for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
            for (qsizetype n = 1; n < it.key().size(); ++n)
                m_prefixes.insert(it.key().left(n));
        }
    }

    QString operator()(const QString &keys) const
    {
        QString out;
        QString pending;
        const auto flush = [&] {
            // The longest entry the pending keys start with; the rest again.
            while (!pending.isEmpty()) {
                qsizetype n = pending.size();
                while (n > 0 && !m_map.contains(pending.left(n)))
                    --n;
                if (n == 0) {
                    out += pending.front();
                    pending.remove(0, 1);
                } else {
                    out += m_map.value(pending.left(n));
                    pending.remove(0, n);
                }
            }
        };
        for (QChar c : keys) {
            const QString longer = pending + c;
            if (m_prefixes.contains(longer) || m_map.contains(longer)) {
                pending = longer;
                if (!m_prefixes.contains(pending)) {
                    out += m_map.value(pending);
                    pending.clear();
                }
                continue;
            }
            flush();
            pending = c;
            if (!m_prefixes.contains(pending) && !m_map.contains(pending)) {
                out += c;
                pending.clear();
            } else if (!m_prefixes.contains(pending)) {
                out += m_map.value(pending);
                pending.clear();
            }
        }
        flush();
        return out;
    }

private:
    QHash<QString, QString> m_map;
    QSet<QString> m_prefixes;
};

// The keys for each letter, fewest first, in either table.
const QHash<QChar, QStringList> &pellavineKeys()
{
    static const QHash<QChar, QStringList> keys = [] {
        QHash<QChar, QStringList> k;
        const char *const table[][2] = {
            {"а", "a"}, {"б", "b"}, {"в", "v"}, {"г", "g"}, {"д", "d"}, {"е", "e"}, {"ё", "jo yo"},
            {"ж", "zh"}, {"з", "z"}, {"и", "i"}, {"й", "j"}, {"к", "k"}, {"л", "l"}, {"м", "m"},
            {"н", "n"}, {"о", "o"}, {"п", "p"}, {"р", "r"}, {"с", "s"}, {"т", "t"}, {"у", "u"},
            {"ф", "f"}, {"х", "x h kh"}, {"ц", "c"}, {"ч", "ch"}, {"ш", "sh"}, {"щ", "w shh"}, {"ъ", "# ''"},
            {"ы", "y"}, {"ь", "'"}, {"э", "je"}, {"ю", "ju yu"}, {"я", "q ja ya"},
        };
        for (const auto &[letter, options] : table)
            k.insert(QString::fromUtf8(letter).front(), QString::fromLatin1(options).split(u' '));
        return k;
    }();
    return keys;
}

const QHash<QChar, QStringList> &m17nKeys()
{
    static const QHash<QChar, QStringList> keys = [] {
        QHash<QChar, QStringList> k;
        const char *const table[][2] = {
            {"а", "a"}, {"б", "b"}, {"в", "v w"}, {"г", "g"}, {"д", "d"}, {"е", "e je"}, {"ё", "yo jo"},
            {"ж", "zh"}, {"з", "z"}, {"и", "i"}, {"й", "j j' j`"}, {"к", "k"}, {"л", "l"}, {"м", "m"},
            {"н", "n"}, {"о", "o"}, {"п", "p"}, {"р", "r"}, {"с", "s"}, {"т", "t"}, {"у", "u"},
            {"ф", "f"}, {"х", "x h kh"}, {"ц", "c"}, {"ч", "ch"}, {"ш", "sh"}, {"щ", "sj /t shch"}, {"ъ", "~"},
            {"ы", "y"}, {"ь", "' `"}, {"э", "e' e`"}, {"ю", "yu ju"}, {"я", "q ya ja"},
        };
        for (const auto &[letter, options] : table)
            k.insert(QString::fromUtf8(letter).front(), QString::fromLatin1(options).split(u' '));
        return k;
    }();
    return keys;
}

// The keys that type `word` in a table, found letter by letter (fewest
// keys first, a separator where two letters would combine), or empty when
// a letter has none.
QStringList plan(const QString &word, const QHash<QChar, QStringList> &table, const Simulation &simulate,
                 const QString &separator)
{
    // Each letter's keys, chosen so the word so far comes out right.
    QStringList chosen;
    std::function<bool(qsizetype)> choose = [&](qsizetype i) {
        if (i == word.size())
            return true;
        const QChar letter = word[i];
        const QChar lower = letter.toLower();
        QStringList options;
        if (table.contains(lower)) {
            for (const QString &o : table.value(lower))
                options << (letter.isUpper() ? o.front().toUpper() + o.mid(1) : o);
        } else if (letter.unicode() < 0x80) {
            options << QString(letter);
        } else {
            return false;
        }
        QStringList withSeparator;
        for (const QString &o : std::as_const(options))
            withSeparator << separator + o;
        options += withSeparator;
        for (const QString &o : std::as_const(options)) {
            chosen << o;
            if (simulate(chosen.join(QString())) == word.left(i + 1) && choose(i + 1))
                return true;
            chosen.removeLast();
        }
        return false;
    };
    return choose(0) ? chosen : QStringList();
}

struct Engine {
    const char *name;
    const char *label;
    const QHash<QChar, QStringList> *keys;
    Simulation simulate;
    QString separator;
    bool asyncLookup = false; // updates the lookup table after the key's reply, while composing
    bool lookupAfterEveryKey = false; // and after every key that may change it
    bool plainDigitsBetweenWords = true;
    bool ctrlDigits = false;  // Ctrl+digit takes a word at any time
    bool tabTakesFirst = false;
};

// A key and the keyval, evdev code and state it is sent with.
struct Press {
    guint keyval;
    guint keycode;
    guint state;
};

Press pressFor(QChar c)
{
    const keyboard::PositionRow *row = keyboard::rowForUsCharacter(c.unicode());
    const guint keyval = c == u' ' ? IBUS_KEY_space : ibus_unicode_to_keyval(c.unicode());
    const guint keycode = c == u' ' ? 57 : row ? guint(row->x11Keycode - 8) : 0;
    const bool shifted = row && row->us.shifted == c.unicode();
    return {keyval, keycode, shifted ? guint(IBUS_SHIFT_MASK) : 0u};
}

struct Typist {
    const Engine &engine;
    long presses = 0;
    long characters = 0;
    long taken = 0;
    long mismatches = 0;
    bool marksGoBeforeSpace = true; // learned from what the engine does

    void send(const Press &press)
    {
        ++presses;
        if (press.state & (IBUS_SHIFT_MASK | IBUS_CONTROL_MASK))
            ++presses; // the modifier is a press of its own
        const int before = lookupUpdates;
        bool done = false;
        gboolean handled = FALSE;
        struct Wait {
            bool *done;
            gboolean *handled;
        } wait{&done, &handled};
        ibus_input_context_process_key_event_async(
            field.context, press.keyval, press.keycode, press.state, -1, nullptr,
            +[](GObject *source, GAsyncResult *result, gpointer data) {
                auto *w = static_cast<Wait *>(data);
                *w->handled = ibus_input_context_process_key_event_async_finish(IBUS_INPUT_CONTEXT(source), result,
                                                                                nullptr);
                *w->done = true;
            },
            &wait);
        while (!done)
            g_main_context_iteration(nullptr, TRUE);
        const int atReply = lookupUpdates;
        ibus_input_context_process_key_event(field.context, press.keyval, press.keycode,
                                             press.state | IBUS_RELEASE_MASK);
        if (!handled)
            field.typeOwn(press.keyval);
        drain();
        if (engine.lookupAfterEveryKey) {
            // It sends the words after every key, which may pass its reply.
            runUntil([before] { return lookupUpdates != before; }, 500);
        } else if (engine.asyncLookup && !field.preedit.isEmpty()) {
            // The words come on the engine's idle time: wait for them (a
            // key that changes none of them brings no update).
            runUntil([atReply] { return lookupUpdates != atReply; }, 500);
        }
        drain();
        if (qEnvironmentVariableIsSet("PELLAVINE_BENCH_TRACE"))
            std::fprintf(stderr, "%lld key %x handled %d seen [%s] preedit [%s] shown [%s] updates %d->%d\n",
                         QDateTime::currentMSecsSinceEpoch() % 100000, press.keyval, handled, qPrintable(field.visible().right(20)), qPrintable(field.preedit),
                         qPrintable(shownWords.join(u',')), atReply, lookupUpdates);
        field.tell();
        drain();
    }
    void key(guint keyval, guint keycode, guint state = 0) { send({keyval, keycode, state}); }
    void type(QChar c) { send(pressFor(c)); }

    // The place of the wanted word in the table, or -1.
    int shownAt(const QString &word) const
    {
        for (qsizetype i = 0; i < std::min<qsizetype>(shownWords.size(), 9); ++i) {
            if (typingwalk::sameWord(shownWords[i], word, false))
                return int(i);
        }
        return -1;
    }
    bool take(int place, bool wordBegun)
    {
        const guint digit = IBUS_KEY_1 + guint(place);
        const guint code = guint(2 + place);
        if (place == 0 && engine.tabTakesFirst)
            key(IBUS_KEY_Tab, 15);
        else if (wordBegun || engine.plainDigitsBetweenWords)
            key(digit, code);
        else if (engine.ctrlDigits)
            key(digit, code, IBUS_CONTROL_MASK);
        else
            return false;
        ++taken;
        return true;
    }

    void resync(const QString &done)
    {
        ++mismatches;
        if (qEnvironmentVariableIsSet("PELLAVINE_BENCH_TRACE"))
            std::fprintf(stderr, "resync: wanted [%s] seen [%s]\n", qPrintable(done.right(30)),
                         qPrintable(field.visible().right(30)));
        ibus_input_context_reset(field.context);
        drain();
        field.text = done;
        field.preedit.clear();
        field.tell();
        drain();
    }

    void run(const QString &text)
    {
        QString done; // the text as it should be so far
        qsizetype i = 0;
        while (i < text.size()) {
            const QChar c = text[i];
            const bool autoSpace = field.visible() == done + u' ';
            if (c.isLetter()) {
                qsizetype end = i;
                while (end < text.size()
                       && (text::isLetterOrMark(text[end])
                           || ((text[end] == u'-' || text[end] == u'\'') && end + 1 < text.size()
                               && text[end + 1].isLetter())))
                    ++end;
                const QString word = text.mid(i, end - i);
                characters += word.size();
                done += typeWord(word, done, autoSpace);
                i = end;
                continue;
            }
            if (autoSpace) {
                if (c == u' ') {
                    done += c;
                    ++characters;
                    ++i;
                    continue;
                }
                if (!(marksGoBeforeSpace && (keyboard::closesAWord(c.unicode()) || c == u'\n')))
                    key(IBUS_KEY_BackSpace, 14); // the space was not wanted here
            }
            if (c == u'\n')
                key(IBUS_KEY_Return, 28);
            else
                type(c);
            done += c;
            ++characters;
            ++i;
            if (autoSpace && marksGoBeforeSpace && keyboard::closesAWord(c.unicode())
                && field.visible() == done.chopped(1) + u' ' + c) {
                // The mark went after the space: the writer learns to take it away first.
                marksGoBeforeSpace = false;
                key(IBUS_KEY_BackSpace, 14);
                key(IBUS_KEY_BackSpace, 14);
                type(c);
            }
            const QString seen = field.visible();
            if (seen != done && seen != done + u' ')
                resync(done);
        }
    }

    // Types the word, or takes it as soon as it is shown; returns it as
    // written (a word taken with ё for е, or the other way, counts).
    QString typeWord(const QString &word, const QString &done, bool autoSpace)
    {
        const QStringList keys = plan(word, *engine.keys, engine.simulate, engine.separator);
        const QString before = autoSpace ? done + u' ' : done;
        qsizetype typedKeys = 0;
        const QString all = keys.join(QString());
        for (;;) {
            const int place = shownAt(word);
            if (place >= 0) {
                const QString shown = shownWords.at(place);
                if (take(place, typedKeys > 0)) {
                    const QString seen = field.visible();
                    for (const QString &start : {done, before}) {
                        if (seen == start + shown || seen == start + shown + u' ')
                            return shown;
                    }
                    resync(done + word);
                    return word;
                }
            }
            if (typedKeys == all.size())
                break;
            if (autoSpace && typedKeys == 0 && !done.isEmpty() && !done.back().isSpace()) {
                // The last word's space is not wanted before this one.
                key(IBUS_KEY_BackSpace, 14);
            }
            type(all[typedKeys]);
            ++typedKeys;
        }
        if (keys.isEmpty()) {
            resync(done + word);
            return word;
        }
        const QString seen = field.visible();
        if (seen != before + word && seen != done + word)
            resync(done + word);
        return word;
    }
};

// ---- The engine's own cost of a key, its memory and start ----

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(double(values.size()) * share))];
}

// Every key of the texts through the engine's typing session in this
// process, with the window's predictor: what a key costs inside the engine.
void keyCost(const QStringList &texts)
{
    QTemporaryDir home;
    pellavineibus::PellavineWords words(home.filePath(QStringLiteral("learned-words.txt")), true);
    QElapsedTimer loading;
    loading.start();
    words.start();
    words.waitUntilLoaded();
    std::printf("the words and dictionaries ready after the start (on worker threads, keys meanwhile typed at once): "
                "%.0f ms\n",
                double(loading.nsecsElapsed()) / 1e6);
    pellavineibus::InputSession session(keyboard::PhysicalLayout::Transliteration, &words);
    pellavineibus::FieldKind kind;
    kind.surroundingText = true;
    session.setField(kind);
    // As the engine runs it: the key's reply, then the words after it.
    session.setWordsAfterKeys(true);
    std::vector<double> costs;
    std::vector<double> wordCosts;
    for (const QString &text : texts) {
        for (QChar c : keyboard::transliterateToLatin(text)) {
            pellavineibus::KeyEvent key;
            if (c == u'\n') {
                key.named = pellavineibus::KeyEvent::Named::Return;
            } else {
                key.text = QString(c);
                key.shift = c.isUpper();
                if (const keyboard::PositionRow *row = keyboard::rowForUsCharacter(c.unicode()))
                    key.x11Keycode = row->x11Keycode;
            }
            QElapsedTimer clock;
            clock.start();
            const bool due = session.key(key).wordsDue;
            costs.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (due) {
                clock.restart();
                session.refreshed();
                wordCosts.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
        }
    }
    std::printf("a key in the engine until its reply (%zu keys, in process): median %.3f ms, 99th percentile %.3f ms, "
                "slowest %.2f ms\n",
                costs.size(), median(costs), percentile(costs, 0.99), *std::max_element(costs.begin(), costs.end()));
    std::printf("the words after a key (the lookup table, right after the reply): median %.3f ms, 99th percentile "
                "%.3f ms, slowest %.2f ms\n",
                median(wordCosts), percentile(wordCosts, 0.99), *std::max_element(wordCosts.begin(), wordCosts.end()));
}

long residentKiB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

qint64 engineProcess()
{
    // The one with the words loaded, should there be another.
    qint64 found = -1;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline(proc.filePath(entry + QStringLiteral("/cmdline")));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("pellavine-ibus\0--ibus")) {
            // Ours: started by the daemon of this run, under its session bus.
            QFile environ(proc.filePath(entry + QStringLiteral("/environ")));
            if (environ.open(QIODevice::ReadOnly)
                && environ.readAll().contains(("DBUS_SESSION_BUS_ADDRESS=" + qgetenv("DBUS_SESSION_BUS_ADDRESS")) + '\0')
                && (found < 0 || residentKiB(pid, "VmRSS:") > residentKiB(found, "VmRSS:")))
                found = pid;
        }
    }
    return found;
}

// The engine started as the daemon starts it, until it owns its name.
void startTimes(IBusBus *bus, const QString &engine)
{
    std::vector<double> times;
    for (int round = 0; round < 7; ++round) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(engine, {QStringLiteral("--ibus")});
        if (!process.waitForStarted())
            return;
        while (!ibus_bus_name_has_owner(bus, "org.pellavine.IBus.Pellavine") && clock.elapsed() < 10000)
            drain();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        process.terminate();
        process.waitForFinished();
        while (ibus_bus_name_has_owner(bus, "org.pellavine.IBus.Pellavine"))
            drain();
    }
    std::printf("engine's start until it owns its bus name: median %.0f ms, slowest %.0f ms (7 starts)\n",
                median(times), *std::max_element(times.begin(), times.end()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const qsizetype limitAt = args.indexOf(QStringLiteral("--limit"));
    qsizetype limit = -1;
    if (limitAt >= 0 && limitAt + 1 < args.size()) {
        limit = args.at(limitAt + 1).toLongLong();
        args.remove(limitAt, 2);
    }
    const qsizetype onlyAt = args.indexOf(QStringLiteral("--only"));
    QString only; // one engine's name, to look at it alone
    if (onlyAt >= 0 && onlyAt + 1 < args.size()) {
        only = args.at(onlyAt + 1);
        args.remove(onlyAt, 2);
    }
    const qsizetype engineAt = args.indexOf(QStringLiteral("--engine-binary"));
    QString engineBinary;
    if (engineAt >= 0 && engineAt + 1 < args.size()) {
        engineBinary = args.at(engineAt + 1);
        args.remove(engineAt, 2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: bench_ibus [--limit CHARACTERS] [--only ENGINE] [--engine-binary PATH] TEXT...\n");
        return 2;
    }
    QStringList texts;
    for (const QString &path : std::as_const(args)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        QString text = QString::fromUtf8(file.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (limit > 0 && text.size() > limit)
            text = text.left(text.lastIndexOf(u' ', limit) + 1);
        texts << text;
    }

    ibus_init();
    IBusBus *bus = ibus_bus_new();
    if (!ibus_bus_is_connected(bus)) {
        std::fprintf(stderr, "bench_ibus: no ibus-daemon (run it through bench/run-bench-ibus.sh)\n");
        return 1;
    }
    GObject *panel = G_OBJECT(g_object_new(panelType(), "connection", ibus_bus_get_connection(bus), "object-path",
                                           IBUS_PATH_PANEL, nullptr));
    ibus_bus_request_name(bus, IBUS_SERVICE_PANEL, 0);

    if (!engineBinary.isEmpty())
        startTimes(bus, engineBinary);

    const M17nTranslit m17n;
    const Engine engines[] = {
        {"pellavine:translit", "pellavine-ibus (translit)", &pellavineKeys(),
         [](const QString &keys) { return keyboard::transliterateToCyrillic(keys); }, QStringLiteral("`"), false,
         true, false, true, true},
        {"m17n:ru:translit", "ibus-m17n ru-translit", &m17nKeys(), m17n, QString(), false, false, true, false, false},
        {"typing-booster", "ibus-typing-booster (hunspell-ru, ru-translit)", &m17nKeys(), m17n, QString(), true,
         false, true, false, false},
    };
    std::printf("%-48s", "keystrokes per character");
    for (const QString &path : std::as_const(args))
        std::printf(" | %s", qPrintable(QFileInfo(path).fileName()));
    std::printf("\n");
    for (const Engine &engine : engines) {
        if (!only.isEmpty() && only != QLatin1StringView(engine.name))
            continue;
        field = Field();
        shownWords.clear();
        field.context = ibus_bus_create_input_context(bus, "bench_ibus");
        if (!field.context) {
            std::fprintf(stderr, "bench_ibus: no input context\n");
            return 1;
        }
        g_signal_connect(field.context, "commit-text", G_CALLBACK(onCommit), nullptr);
        g_signal_connect(field.context, "update-preedit-text", G_CALLBACK(onPreedit), nullptr);
        g_signal_connect(field.context, "show-preedit-text", G_CALLBACK(onShowPreedit), nullptr);
        g_signal_connect(field.context, "hide-preedit-text", G_CALLBACK(onHidePreedit), nullptr);
        g_signal_connect(field.context, "delete-surrounding-text", G_CALLBACK(onDelete), nullptr);
        g_signal_connect(field.context, "forward-key-event", G_CALLBACK(onForward), nullptr);
        ibus_input_context_set_capabilities(field.context,
                                            IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS | IBUS_CAP_SURROUNDING_TEXT);
        ibus_input_context_focus_in(field.context);
        ibus_input_context_set_engine(field.context, engine.name);
        // Until the daemon has started the engine and given it the context.
        const auto engineSet = [&engine] {
            IBusEngineDesc *desc = ibus_input_context_get_engine(field.context);
            const bool ready = desc && qstrcmp(ibus_engine_desc_get_name(desc), engine.name) == 0;
            if (desc)
                g_object_unref(desc);
            return ready;
        };
        for (int i = 0; i < 600 && !engineSet(); ++i)
            runUntil([] { return false; }, 50);
        drain();
        std::printf("%-48s", engine.label);
        std::fflush(stdout);
        long allPresses = 0;
        long allCharacters = 0;
        for (const QString &text : std::as_const(texts)) {
            Typist typist{engine};
            field.text.clear();
            field.preedit.clear();
            ibus_input_context_reset(field.context);
            field.tell();
            drain();
            QElapsedTimer clock;
            clock.start();
            typist.run(text);
            allPresses += typist.presses;
            allCharacters += typist.characters;
            std::printf(" | %.3f (%ld taken, %ld resynced, %.0f s)", double(typist.presses) / double(typist.characters),
                        typist.taken, typist.mismatches, double(clock.elapsed()) / 1000);
            std::fflush(stdout);
        }
        std::printf(" | all: %.3f\n", double(allPresses) / double(allCharacters));
        if (QByteArray(engine.name).startsWith("pellavine")) {
            if (const qint64 pid = engineProcess(); pid > 0)
                std::printf("pellavine-ibus (process %lld) after typing: resident %ld KiB, of which its own (anonymous) %ld KiB, "
                            "mapped files %ld KiB\n",
                            pid, residentKiB(pid, "VmRSS:"), residentKiB(pid, "RssAnon:"), residentKiB(pid, "RssFile:"));
        }
        ibus_input_context_focus_out(field.context);
        ibus_proxy_destroy(IBUS_PROXY(field.context));
        drain();
    }
    keyCost(texts);
    g_object_unref(panel);
    g_object_unref(bus);
    return 0;
}
