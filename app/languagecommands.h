#pragma once

// The Language menu: Read Aloud, Stop Reading and Speak Keys (speech/),
// Place and Remove Stress Marks (stress/), Look Up (lookup/). What each
// needs is looked for when the window starts and loaded when first used;
// an item whose package is missing is greyed, its tooltip naming the
// package.

#include "lookupwindow.h"
#include "stressmarker.h"
#include "textrange.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct FeatureContext;
class Commands;
class KeyboardController;
class NoticeBar;
class QAction;
class QMenu;
class QWidget;
class TextArea;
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

    // Declares the Language menu, its twin in the context menu and the
    // stresses of a homograph among the context menu's corrections; says
    // the keys `keyboard` types when Speak Keys is on.
    LanguageCommands(FeatureContext &context, KeyboardController *keyboard);
    ~LanguageCommands() override;

    void setSources(const Sources &sources);
    const Sources &sources() const { return m_sources; }

    // What the items act on: the selection, else what is around the caret,
    // or, for the context menu's items, around the place it was opened at.
    enum class From { Caret, MenuPosition };
    void readAloud(From from);
    void stopReading();
    // An on-screen key typed `character`: said, when Speak Keys is on.
    void keyTyped(const QString &character);
    void placeStressMarks(From from);
    void removeStressMarks(From from);
    void lookUp(From from);

    speech::Speaker *speaker() const { return m_speaker; }
    LookUpWindow *lookUpWindow() const { return m_lookUpWindow; }

private:
    // What an item needs installed.
    enum class Needs { Nothing, Speech, Stress, Dictionary };
    void declare(Commands &commands);
    // For the context menu opening at `position`: the stresses of a word
    // the dictionary stresses two ways.
    QList<QAction *> homographItems(QMenu &menu, int position);
    enum class Target { Sentence, Word, Stretch };
    TextRange target(From from, Target kind) const;
    void showAvailability();
    // The target (selection or word) changed by `change` as one edit. The
    // word's text when nothing changed and nothing was selected, else empty.
    QString rewrite(From from, const std::function<QString(QStringView)> &change);
    // `change` over the text, a slice at a time with progress for a long
    // one; nothing when the user stopped it.
    std::optional<QString> inSlices(const QString &text, const std::function<QString(QStringView)> &change);
    static QString unmarkedNotice(const stress::StressMarker::Unmarked &unmarked);
    // Over the text until it next changes.
    void tellUntilChanged(const QString &message);
    // One edit; the selection stays over the new text, a caret before the
    // same letter.
    void replaceKeepingPlace(TextRange range, const QString &before, const QString &after, bool selected, int caret);
    stress::StressMarker &marker();
    spelling::Dictionary *hunspell(bool russian);
    lookup::WordLookup &wordLookup();
    void speakingChanged(bool speaking);

    QWidget *m_window;
    TextArea *m_text;
    Commands &m_commands;
    NoticeBar *m_notice;
    Sources m_sources;
    speech::Speaker *m_speaker;
    bool m_speakKeys = false;
    bool m_speechFailureShown = false;
    struct Item {
        Needs needs;
        QAction *action;
        bool whileSpeaking = false; // Stop Reading
    };
    std::vector<Item> m_items;
    std::shared_ptr<spelling::Dictionary> m_russianWords;
    std::shared_ptr<spelling::Dictionary> m_englishWords;
    bool m_russianWordsTried = false;
    bool m_englishWordsTried = false;
    std::unique_ptr<stress::StressDictionary> m_stressDictionary;
    std::unique_ptr<stress::StressMarker> m_marker;
    std::unique_ptr<lookup::WordLookup> m_lookup;
    QPointer<LookUpWindow> m_lookUpWindow;
};
