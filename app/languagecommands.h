#pragma once

// The Language menu: Read Aloud, Stop Reading and Speak Keys (speech/),
// Place and Remove Stress Marks (stress/), Look Up (lookup/). What each
// needs is looked for when the window starts and loaded when first used;
// an item whose package is missing is greyed, its tooltip naming the
// package.

#include "lookupwindow.h"
#include "textrange.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TextArea;
namespace shell {
struct CommandRow;
}
namespace speech {
class Speaker;
}
namespace spelling {
class Dictionary;
}
namespace stress {
class StressDictionary;
class StressMarker;
}
namespace lookup {
class WordLookup;
}

class LanguageCommands : public QObject
{
    Q_OBJECT

public:
    // Where the data is; empty where it is missing. Found on the standard
    // paths unless a test sets others.
    struct Sources {
        QString speechProgram; // espeak-ng
        QString stressArticles; // mueller7accent.dict.dz
        QString lookUpIndex;    // mueller7.index
        QString lookUpArticles; // mueller7.dict.dz
        static Sources installed();
    };

    LanguageCommands(QWidget *window, TextArea *text, QObject *parent = nullptr);
    ~LanguageCommands() override;

    void setSources(const Sources &sources);
    const Sources &sources() const { return m_sources; }
    // A Language item, greyed with a tooltip where its package is missing.
    void addItem(const shell::CommandRow &row, QAction *action);

    void readAloud(const shell::CommandRow &row);
    void stopReading();
    void setSpeakKeys(bool on) { m_speakKeys = on; }
    // An on-screen key typed `character`: said, when Speak Keys is on.
    void keyTyped(const QString &character);
    void placeStressMarks(const shell::CommandRow &row);
    void removeStressMarks(const shell::CommandRow &row);
    void lookUp(const shell::CommandRow &row);

    // For the context menu opening at `position`: the stresses of a word
    // the dictionary stresses two ways. The position is kept: the menu's
    // Language items act on the word clicked.
    QList<QAction *> menuItems(QMenu &menu, int position);

    speech::Speaker *speaker() const { return m_speaker; }
    LookUpWindow *lookUpWindow() const { return m_lookUpWindow; }

signals:
    // Something to tell over the text (a word left unmarked, and why);
    // empty: nothing any more.
    void notice(const QString &message);

private:
    enum class Target { Sentence, Word, Stretch };
    // The selection, or else what is around the caret (or the place the
    // context menu was opened at, for its items).
    TextRange target(const shell::CommandRow &row, Target kind) const;
    void showAvailability();
    // The target (selection or word) changed by `change` as one edit. The
    // word's text when nothing changed and nothing was selected, else empty.
    QString rewrite(const shell::CommandRow &row, const std::function<QString(const QString &)> &change);
    // One edit; the selection stays over the new text, a caret before the
    // same letter.
    void replaceKeepingPlace(TextRange range, const QString &before, const QString &after, bool selected, int caret);
    stress::StressMarker &marker();
    spelling::Dictionary *hunspell(bool russian);
    lookup::WordLookup &wordLookup();
    void speakingChanged(bool speaking);

    QWidget *m_window;
    TextArea *m_text;
    Sources m_sources;
    speech::Speaker *m_speaker;
    bool m_speakKeys = false;
    bool m_speechFailureShown = false;
    int m_menuPosition = -1;
    struct Item {
        const shell::CommandRow *row;
        QAction *action;
    };
    std::vector<Item> m_items;
    std::unique_ptr<spelling::Dictionary> m_russianWords;
    std::unique_ptr<spelling::Dictionary> m_englishWords;
    bool m_russianWordsTried = false;
    bool m_englishWordsTried = false;
    std::unique_ptr<stress::StressDictionary> m_stressDictionary;
    std::unique_ptr<stress::StressMarker> m_marker;
    std::unique_ptr<lookup::WordLookup> m_lookup;
    QPointer<LookUpWindow> m_lookUpWindow;
};
