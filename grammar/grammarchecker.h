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
#include <memory>
#include <optional>

namespace morphology {
class Dictionary;
}

namespace grammar {

class GrammarClient;

// Which paragraphs of the text are checked when, and the findings placed
// on the text: the paragraphs on screen when checking starts or the view
// moves, a paragraph again once it has not changed for a pause. Only a
// paragraph whose text differs from what was last checked there is sent;
// a long one goes in pieces. The typography rules answer at once, the
// service later; an answer for text that has changed since is dropped.
// Pieces go together in one request up to the service's limit.
// Findings, the paragraphs checked and the pieces awaiting an answer are
// marks of the text's: they move with it, and go when their stretch is
// edited.
class GrammarChecker : public QObject
{
    Q_OBJECT

public:
    // How the checker sees the text (offsets as the text area counts them,
    // a line break as CR LF) and keeps its marks on it.
    enum class Layer { Findings, Checked, Pending };
    struct Access {
        std::function<QString(int from, int to)> text;
        std::function<TextRange()> visibleRange;
        std::function<int()> length;
        std::function<QList<MarkedRange>(Layer)> marks;
        std::function<void(Layer, const QList<MarkedRange> &)> setMarks;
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
    // The Russian rules of our own, with the morphology (none: typography
    // only on this computer). Given while the check is on, its rules read
    // the stretches already checked.
    void setMorphology(std::shared_ptr<const morphology::Dictionary> dictionary);
    // Off: nothing goes to the service; the rules of our own still check.
    void setSending(bool on);
    bool isSending() const { return m_sending; }
    // The pause after the last change before a paragraph is checked again.
    void setPause(int ms) { m_pause.setInterval(ms); }

    // In the order they stand.
    QList<Placed> findings() const;
    std::optional<Placed> findingAt(int position) const;

    // From the text area: what was edited is checked again after a pause.
    void textChanged();
    void viewChanged();
    // Checks what is on screen now (what the pause and the view wait for).
    void checkVisible();
    // Forgets what was checked and checks what is on screen again (rules
    // brought back).
    void recheck();

private:
    // A piece of the text on its way: several go in one request, a blank
    // line between them, so a screen of short paragraphs is one request.
    struct Sent {
        int start; // where the piece began in the text
        QString text;
        int inRequest = 0; // where it stands in the request's text
        int mark = 0;      // its Pending mark
    };
    void received(quint64 tag, const QList<Finding> &findings);
    void checkUnit(int start, const QString &text);
    void sendWaiting();
    // Marks of a layer, and their data that no mark holds any more forgotten.
    QList<MarkedRange> marks(Layer layer) const { return m_access.marks(layer); }
    void setFindings(const QList<MarkedRange> &marks);
    int remember(const Finding &finding);

    GrammarClient *m_client;
    Access m_access;
    bool m_enabled = false;
    QSet<QString> m_ignored;
    std::shared_ptr<const morphology::Dictionary> m_morphology;
    bool m_sending = true;
    QHash<int, Finding> m_found;    // a Findings mark's datum -> what was found there
    QHash<int, QString> m_checked;  // a Checked mark's datum -> the text checked there
    int m_nextMark = 1;
    QHash<quint64, QList<Sent>> m_sent;
    QList<Sent> m_waiting; // pieces for the next request
    quint64 m_nextTag = 1;
    QTimer m_pause;
    QTimer m_view;
};

} // namespace grammar
