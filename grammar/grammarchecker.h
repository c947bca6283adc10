#pragma once

#include "finding.h"
#include "textrange.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace grammar {

class GrammarClient;

// Which paragraphs of the text are checked when, and the findings placed
// on the text: the paragraphs on screen when checking starts or the view
// moves, a paragraph again once it has not changed for a pause. Only a
// paragraph whose text differs from what was last checked there is sent;
// a long one goes in pieces. The typography rules answer at once, the
// service later; an answer for text that has changed since is dropped.
// Pieces go together in one request up to the service's limit.
// Findings move with the text and go when their stretch is edited.
class GrammarChecker : public QObject
{
    Q_OBJECT

public:
    // How the checker sees the text (offsets as the text area counts them,
    // a line break as CR LF).
    struct Access {
        std::function<QString(int from, int to)> text;
        std::function<TextRange()> visibleRange;
        std::function<int()> length;
    };
    struct Placed {
        TextRange range;
        Finding finding;
    };

    GrammarChecker(GrammarClient *client, Access access, QObject *parent = nullptr);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // Rules never shown (Ignore This Rule); findings of them go at once.
    void setIgnoredRules(const QStringList &rules);
    // The pause after the last change before a paragraph is checked again.
    void setPause(int ms) { m_pause.setInterval(ms); }

    const QList<Placed> &findings() const { return m_findings; }
    std::optional<Placed> findingAt(int position) const;

    // From the text area.
    void textChanged(int position, int removed, int added);
    void viewChanged();
    // Checks what is on screen now (what the pause and the view wait for).
    void checkVisible();

signals:
    // The findings' ranges, for the text area's marks.
    void marksChanged(const QList<TextRange> &marks);

private:
    // A piece of the text on its way: several go in one request, a blank
    // line between them, so a screen of short paragraphs is one request.
    struct Sent {
        int start; // where the piece began in the text
        QString text;
        int inRequest = 0; // where it stands in the request's text
    };
    void received(quint64 tag, const QList<Finding> &findings);
    void checkUnit(int start, const QString &text);
    void sendWaiting();
    void publish();
    static bool intersectsEdit(TextRange range, int position, int removed);

    GrammarClient *m_client;
    Access m_access;
    bool m_enabled = false;
    QSet<QString> m_ignored;
    QList<Placed> m_findings;
    QList<TextRange> m_published; // the marks last handed out
    QMap<int, QString> m_checked; // start -> the text last checked there
    QHash<quint64, QList<Sent>> m_sent;
    QList<Sent> m_waiting; // pieces for the next request
    quint64 m_nextTag = 1;
    QTimer m_pause;
    QTimer m_view;
};

} // namespace grammar
