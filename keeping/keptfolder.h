#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace keeping {

// One text kept on disk: a plain UTF-8 file "text-<id>.txt" in the folder
// (bytes a file held that were not UTF-8 kept as themselves), and beside it
// "text-<id>.from" with the path of the file it was opened from, if any.
struct KeptText {
    QString id;
    QString path;
    QDateTime changed; // when it was last written
    // The first words, for a menu: at most 40 characters on one line.
    QString firstWords;
    // The file it was opened from, when it came from one.
    QString source;
    // `changed` to the nanosecond, which orders texts written in one
    // millisecond (the writer stamps each later than the one before).
    qint64 changedNs = 0;
};

// The folder where texts are kept ($XDG_STATE_HOME/Pellavine, 0700 when
// the program makes it; each text 0600). Files it does not recognise, and
// texts it cannot read, are left alone and never listed.
class KeptFolder
{
public:
    explicit KeptFolder(QString folder);

    static QString defaultFolder();
    QString folder() const { return m_folder; }
    QString pathOf(const QString &id) const;
    static QString sourcePathBeside(const QString &textPath);
    // When the file at `path` was last written, in nanoseconds since 1970
    // (0 when it cannot be told).
    static qint64 changedNsOf(const QString &path);

    // Newest first; at most `limit`.
    std::vector<KeptText> list(int limit = 20) const;
    // The newest text's time, or an invalid time when none is kept.
    QDateTime newest() const;
    // The whole text; throws Error when it cannot be read or is not UTF-8.
    QString read(const KeptText &text) const;

    // Keeps the newest `count` texts and texts that a running window still
    // holds; deletes the rest.
    void prune(int count = 20) const;
    // Deletes every kept text, those of running windows too.
    void forgetAll() const;
    // Deletes the locks of windows that ended without removing theirs.
    void removeStaleLocks() const;

    // Whether a running window holds the text (its lock is not stale).
    bool isHeld(const QString &id) const;
    QString lockPathOf(const QString &id) const;

private:
    QStringList textFiles() const;

    QString m_folder;
};

} // namespace keeping
