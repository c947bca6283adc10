#pragma once

// The Language menu's Look Up (lookup/), in the menu and in the context
// menu's Language submenu: the word's meanings in a window of their own,
// a Russian word's forms below them, stressed where that is known. The
// dictionary is loaded when first used; the items are greyed without it,
// the tooltip naming the package.

#include "dictionary.h"
#include "languageitems.h"
#include "lookupwindow.h"
#include "wordreadings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

struct FeatureContext;
class QAction;
class StressCommands;
namespace lookup {
class WordLookup;
}
namespace morphology {
class Dictionary;
}

class LookUpCommands : public QObject
{
    Q_OBJECT

public:
    // The dictionary's files (mueller7.index, mueller7.dict.dz); empty
    // where either is missing.
    struct Dictionary {
        QString index;
        QString articles;
        static Dictionary installed();
        bool isEmpty() const { return index.isEmpty(); }
    };

    // The forms are stressed by `stress`'s own walk.
    LookUpCommands(FeatureContext &context, StressCommands *stress);
    ~LookUpCommands() override;

    // Tests set other files.
    void setDictionary(const Dictionary &dictionary);
    const Dictionary &dictionary() const { return m_dictionary; }

    void lookUp(language::From from);
    // The answer for a word another part names (a grammar mark's): its
    // meanings where the dictionary is installed, a Russian word's forms.
    void lookUpWord(const QString &word);
    LookUpWindow *lookUpWindow() const { return m_lookUpWindow; }

private:
    void showAvailability();
    lookup::WordLookup &wordLookup();
    // A Russian word's forms table, stressed where that is known.
    WordReadings readingsOf(const morphology::Dictionary &morphology, const QString &word);

    FeatureContext &m_context;
    StressCommands *m_stress;
    Dictionary m_dictionary;
    QList<QAction *> m_items;
    spelling::InstalledDictionary m_russianWords{spelling::Language::Russian};
    spelling::InstalledDictionary m_englishWords{spelling::Language::English};
    std::unique_ptr<lookup::WordLookup> m_lookup;
    QPointer<LookUpWindow> m_lookUpWindow;
};
