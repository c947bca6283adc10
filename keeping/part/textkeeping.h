#pragma once

// Texts kept between runs, as the window offers them: the keeper of this
// window's text, File > Recent Texts (filled when it opens, restoring one
// as one edit, forgetting them all), the hint that names the newest kept
// text, the setting that switches keeping off, and keeping at every ending.

#include <QList>
#include <QObject>

struct FeatureContext;
class EditingCommands;
class FileCommands;
class QAction;
class QMenu;
class QWidget;
class TextArea;
namespace keeping {
class TextKeeper;
struct KeptText;
}
namespace shell {
class StateFile;
}
namespace suggestions {
class Suggester;
}

class TextKeeping : public QObject
{
    Q_OBJECT

public:
    // Texts are kept in the folder of the state file (none: nowhere); a
    // text replaced by a file or cleared is kept first.
    TextKeeping(FeatureContext &context, FileCommands *files, EditingCommands *editing);

    keeping::TextKeeper *keeper() const { return m_keeper; }
    // The words learned from typing are kept, and forgotten, with the texts.
    void setSuggester(suggestions::Suggester *suggester) { m_suggester = suggester; }
    // "Keep my texts between runs": off forgets every kept text at once.
    void applySetting(bool on);
    // Every ending keeps the text at once.
    void keepNow();
    // The text area's text is about to be replaced (a file opened, the
    // text cleared): what it holds that is not on disk is kept first, as a
    // text of its own.
    void keepBeforeReplacing();
    // It was replaced by a text that is on disk as it is (from `source`, a
    // file, if any): kept only once it changes.
    void replaced(const QString &source = QString());
    // Asks, then deletes every kept text and the learned words.
    void forgetRecentTexts();
    // The hint in the empty text that names the newest kept text, until
    // something is typed.
    void showKeptTextHint();

private:
    void fillRecentTexts();
    void followSettings();
    void restoreKeptText(const keeping::KeptText &kept);

    FeatureContext &m_context;
    TextArea *m_text;
    QMenu *m_recentMenu = nullptr;
    shell::StateFile &m_state;
    QWidget *m_window;
    keeping::TextKeeper *m_keeper = nullptr;
    suggestions::Suggester *m_suggester = nullptr;
    QList<QAction *> m_recentItems; // the kept texts listed in the menu
};
