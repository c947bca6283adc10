#pragma once

#include "keptfolder.h"
#include "textsnapshot.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace keeping {

class KeptTextWriter;

// How the text changed, as a keeper is told.
struct TextChange {
    // The whole text there was went in this one edit.
    bool tookAll = false;
    // Typed (keys, the input method), not a command, a paste, a drop or Undo.
    bool typing = true;
};

// Keeps one window's text on disk as it is written, so nothing typed is
// lost: at most a second after a change, and at once on every ending
// (keepNow()). The text is copied on the caller's thread and written on a
// thread of its own, atomically, as plain UTF-8. A text erased bit by bit
// is deleted once empty; one taken away whole in one edit (all of it
// selected and deleted or typed over, cut, undone) stays kept as it was,
// and what follows is a text of its own. The text is not copied for it: the keeper writes from a
// snapshot that shares the text area's buffer. Each window keeps its own file and holds a lock beside it
// while it runs, so no other window's pruning takes it.
class TextKeeper : public QObject
{
    Q_OBJECT

public:
    // `snapshot` gives the text to keep as it is now. An empty folder keeps
    // nothing.
    TextKeeper(const QString &folder, std::function<TextSnapshot()> snapshot, QObject *parent = nullptr);
    ~TextKeeper() override;

    const KeptFolder &folder() const { return m_folder; }

    // Off: nothing is written any more (forgetting what was kept is the
    // caller's choice); on again: the text is kept from the next change.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // The text changed: it is written within a second of the first change.
    void textChanged(TextChange change = {});
    // The next edit may take the whole text away at once (all of it is
    // selected, or Undo is next): what is not on disk yet is written now,
    // without waiting for it.
    void mayBeTakenWhole();
    // Writes the text now and returns once it is on disk (or failed).
    void keepNow();

    // A text that is on disk already (a kept text restored, a file opened,
    // the text cleared) was put in the text area, after keepNow() kept the
    // one before: it is not kept while unchanged; once changed it is kept as
    // a text of its own, with the file it came from (`source`, if any).
    // Should the text before come back as it was (Undo), it is that text
    // again, not a copy of it.
    void restored(const QString &source = QString());

    QString currentId() const { return m_id; }

signals:
    // Something the user must know, told once until writing works again.
    void problemFound(const QString &message);

private:
    // What this session kept, when a new one starts: it stays on disk, and
    // is taken up again should its text come back unchanged.
    struct LeftBehind {
        QString id;
        QString source;
        TextSnapshot text; // a short text only (none: not compared)
    };
    void write(bool wait);
    // The text kept so far stays as it is; what follows is kept as a new one.
    void leaveBehind(const QString &source);
    // The text left behind is back as it was: it is this session's again.
    void takeUpLeftBehind(const TextSnapshot &text);
    void markChanged();
    bool keeps() const { return !m_folder.folder().isEmpty(); }
    KeptTextWriter &writer();
    void startSession();
    void reportProblem(const QString &message);

    KeptFolder m_folder;
    std::function<TextSnapshot()> m_snapshot;
    std::unique_ptr<KeptTextWriter> m_writer;
    std::unique_ptr<QLockFile> m_lock;
    QTimer m_timer;
    QString m_id;
    QString m_source;
    bool m_enabled = true;
    bool m_dirty = false;
    bool m_reported = false;
    bool m_written = false; // this session's file exists
    bool m_atStake = false; // mayBeTakenWhole() since the last change
    TextSnapshot m_lastWritten; // a short text as last written, to compare
    std::optional<LeftBehind> m_left;
    quint64 m_lastPosted = 0;
};

} // namespace keeping
