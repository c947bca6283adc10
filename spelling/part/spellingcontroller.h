#pragma once

// Window > Check Spelling: the spelling checker (spelling/) on the text
// area, its red marks, and the corrections at the top of the context menu
// for an unknown word: up to five suggestions, Add to Dictionary and Ignore.

#include <QList>
#include <QObject>

struct FeatureContext;
class QAction;
class QMenu;
class TextArea;
namespace spelling {
class SpellChecker;
class SpellingMarks;
}

class SpellingController : public QObject
{
    Q_OBJECT

public:
    explicit SpellingController(FeatureContext &context);

    spelling::SpellChecker *checker() const { return m_checker; }
    spelling::SpellingMarks *marks() const { return m_marks; }

signals:
    // A misspelt word was replaced by a correction from the menu.
    void corrected(const QString &misspelt, const QString &correction);

private:
    // Nothing for a known word, a place with no word, or with checking off.
    QList<QAction *> corrections(QMenu &menu, int position);

    TextArea *m_text;
    spelling::SpellChecker *m_checker;
    spelling::SpellingMarks *m_marks;
};
