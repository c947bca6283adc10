#pragma once

#include <QString>

#include <vector>

namespace typeinto {

// One thing to send to the window typed into: characters, or a key.
struct Stroke {
    enum class Kind { Characters, Backspace, Return, Tab, Left, Right, Up, Down };
    Kind kind = Kind::Characters;
    QString characters; // Characters only: no line break or tab among them
    int times = 1;      // keys only

    static Stroke key(Kind kind, int times = 1) { return {kind, QString(), times}; }
    bool operator==(const Stroke &) const = default;
};

// The text before the caret of the window typed into, as far as this
// program typed it since that window's focus came (no program tells us
// what it held before, nor what the user typed there himself): what the
// suggestions read, and the typing rules' place. Line breaks are CR LF,
// as in the text area. Positions go on from one focus to the next, so a
// place remembered for one window never matches in another.
class TypedText
{
public:
    QString before() const { return m_text; }
    int caret() const { return m_start + int(m_text.size()); }

    // Takes the `replaceBefore` characters before the caret away and
    // types `text`: the strokes that do it (Backspace for each character
    // taken, a line break as Return, a tab as Tab; what would be typed
    // again as it was is left).
    std::vector<Stroke> type(QString text, int replaceBefore = 0);
    // The Backspace key: the character before the caret goes.
    void backspace();
    // `text` put `back` characters before the caret, which stays after
    // them (a stress mark after the vowel): the arrows there and back.
    std::vector<Stroke> typeBack(const QString &text, int back);
    // The caret went where this program cannot see (an arrow key, another
    // window, a click): nothing before it is known.
    void forget();

    static std::vector<Stroke> strokesOf(const QString &text);

private:
    void remove(int count);

    QString m_text;
    int m_start = 0;
};

} // namespace typeinto
