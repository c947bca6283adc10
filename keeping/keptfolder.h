#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace keeping {

// One text kept on disk: a plain UTF-8 file "text-<id>.txt" in the folder.
struct KeptText {
    QString id;
    QString path;
    QDateTime changed; // when it was last written
    // The first words, for a menu: at most 40 characters on one line.
    QString firstWords;
};

// The folder where texts are kept ($XDG_STATE_HOME/Pellavine, 0700; each
// text 0600). Files it does not recognise, and texts it cannot read or that
// are not UTF-8, are left alone and never listed.
class KeptFolder
{
public:
    explicit KeptFolder(QString folder);

    static QString defaultFolder();
    QString folder() const { return m_folder; }
    QString pathOf(const QString &id) const;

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

    // Whether a running window holds the text (its lock is not stale).
    bool isHeld(const QString &id) const;
    QString lockPathOf(const QString &id) const;

private:
    QStringList textFiles() const;

    QString m_folder;
};

} // namespace keeping
