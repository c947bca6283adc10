#pragma once

#include <QStringList>
#include <QWidget>

class QPushButton;

// The strip between the text area and the keyboard when word suggestions
// are on: up to five words for the one being typed (or likely next) on
// the first row, and the symbol keys the typewriter layout lacks on the
// second. Its buttons never take the focus from the text area.
class SuggestionStrip : public QWidget
{
    Q_OBJECT

public:
    explicit SuggestionStrip(QWidget *parent);

    static constexpr int candidateCount = 5;
    void showCandidates(const QStringList &words);
    // A quiet note (greyed) where a word would stand when there is room:
    // what is still being prepared. Empty: none.
    void setNote(const QString &note);
    QString note() const { return m_note; }
    QStringList candidates() const { return m_words; }
    // The buttons of each row, left to right.
    QList<QPushButton *> candidateButtons() const { return m_candidateButtons; }
    QList<QPushButton *> symbolButtons() const { return m_symbolButtons; }

signals:
    void candidateChosen(int index);
    void symbolChosen(char16_t character);
    // The words shown changed (their buttons are enabled or not).
    void candidatesShown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QPushButton *> m_candidateButtons;
    QList<QPushButton *> m_symbolButtons;
    QStringList m_words;
    QString m_note;
};
