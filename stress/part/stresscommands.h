#pragma once

// The Language menu's stress marks: Place and Remove Stress Marks
// (stress/), in the menu and in the context menu's Language submenu, and
// the stresses of a homograph among the context menu's corrections. The
// stressed words are loaded when first used; Place Stress Marks is greyed
// without them, the tooltip naming the package.

#include "languageitems.h"
#include "dictionary.h"
#include "stressmarker.h"
#include "textrange.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct FeatureContext;
class Commands;
class NoticeBar;
class QAction;
class QMenu;
class QWidget;
class TextArea;
namespace morphology {
class Dictionary;
}
namespace stress {
class FestivalLexicon;
class ParadigmStress;
class StressDictionary;
}

class StressCommands : public QObject
{
    Q_OBJECT

public:
    explicit StressCommands(FeatureContext &context);
    ~StressCommands() override;

    // The dictionary with accents as installed (mueller7accent.dict.dz), or empty.
    static QString installedArticles();
    // Where it is; empty where it is missing (tests set others).
    void setArticles(const QString &path);
    QString articles() const { return m_articles; }

    void placeStressMarks(language::From from);
    void removeStressMarks(language::From from);
    // `text` with its stress marks placed; as it is without the stressed
    // words. Throws Error when they cannot be read.
    QString withMarks(const QString &text);
    // The stress of forms by their paradigms (Look Up's tables); null
    // without the stressed words or the morphology. Throws Error as above.
    const stress::ParadigmStress *paradigms();

private:
    // For the context menu opening at `position`: the stresses of a word
    // the dictionary stresses two ways.
    QList<QAction *> homographItems(QMenu &menu, int position);
    void showAvailability();
    // The target (selection or word) changed by `change` as one edit. The
    // word's text when nothing changed and nothing was selected, else empty.
    QString rewrite(language::From from, const std::function<QString(QStringView)> &change);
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

    FeatureContext &m_context;
    QWidget *m_window;
    TextArea *m_text;
    Commands &m_commands;
    NoticeBar *m_notice;
    QString m_articles;
    QList<QAction *> m_placeItems; // greyed without the stressed words
    spelling::InstalledDictionary m_russianWords{spelling::Language::Russian};
    std::unique_ptr<stress::StressDictionary> m_stressDictionary;
    std::unique_ptr<stress::FestivalLexicon> m_lexicon; // festvox-ru's, where installed
    std::unique_ptr<stress::ParadigmStress> m_paradigms;
    std::unique_ptr<stress::StressMarker> m_marker;
};
