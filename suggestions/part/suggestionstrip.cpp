#include "suggestionstrip.h"

#include "symbolkeys.h"

#include <QPushButton>

#include <cmath>

SuggestionStrip::SuggestionStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SuggestionStrip"));
    setAccessibleName(QStringLiteral("Word suggestions and symbols"));
    for (int i = 0; i < candidateCount; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Suggestion%1").arg(i + 1));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { emit candidateChosen(i); });
        m_candidateButtons << button;
    }
    for (const keyboard::SymbolKey &symbol : keyboard::symbolKeys()) {
        auto *button = new QPushButton(symbol.captionText(), this);
        button->setObjectName(symbol.objectName());
        button->setAccessibleName(symbol.spokenNameText());
        button->setToolTip(symbol.spokenNameText());
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        const char16_t character = symbol.character;
        connect(button, &QPushButton::clicked, this, [this, character] { emit symbolChosen(character); });
        m_symbolButtons << button;
    }
    showCandidates({});
}

void SuggestionStrip::showCandidates(const QStringList &words)
{
    m_words = words.mid(0, candidateCount);
    for (int i = 0; i < candidateCount; ++i) {
        QPushButton *button = m_candidateButtons[i];
        const QString word = m_words.value(i);
        QString shown = word;
        button->setText(shown.replace(u'&', QLatin1String("&&")));
        button->setEnabled(!word.isEmpty());
        // A screen reader says the word and how to take it from the keyboard.
        button->setAccessibleName(word.isEmpty() ? QStringLiteral("No suggestion %1").arg(i + 1)
                                                 : QStringLiteral("Suggestion %1: %2").arg(i + 1).arg(word));
        button->setToolTip(word.isEmpty() ? QString() : QStringLiteral("Ctrl+%1").arg(i + 1));
    }
    // The note in the last place, when no word stands there.
    QPushButton *last = m_candidateButtons.back();
    if (m_words.size() < candidateCount && !m_note.isEmpty()) {
        last->setText(m_note);
        last->setAccessibleName(m_note);
    }
    setToolTip(m_note);
    emit candidatesShown();
}

void SuggestionStrip::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    showCandidates(m_words);
}

void SuggestionStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Two rows of equal height, the buttons of a row sharing its width.
    const int gap = std::max(2, int(std::lround(height() * 0.04)));
    const int rowHeight = (height() - gap) / 2;
    const auto lay = [&](const QList<QPushButton *> &buttons, int top) {
        const double step = double(width() + gap) / buttons.size();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const int left = int(std::lround(i * step));
            const int right = int(std::lround((i + 1) * step)) - gap;
            buttons[i]->setGeometry(left, top, right - left, rowHeight);
        }
    };
    lay(m_candidateButtons, 0);
    lay(m_symbolButtons, height() - rowHeight);
}
