#include "lookupwindow.h"

#include "outsidetext.h"

#include "articleview.h"
#include "wordlookup.h"

#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

LookUpWindow::LookUpWindow(QWidget *parent)
    : QDialog(parent)
    , m_view(new ArticleView(this))
{
    setObjectName(QStringLiteral("LookUpWindow"));
    setModal(false);
    m_view->setObjectName(QStringLiteral("LookUpText"));
    m_view->setAccessibleName(QStringLiteral("Dictionary entry"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_view);
    resize(460, 340);
    connect(m_view, &ArticleView::wordChosen, this, &LookUpWindow::wordChosen);
}

void LookUpWindow::showAnswer(const lookup::LookUpAnswer &answer, const QString &readings)
{
    // A short title, whatever was asked; the dictionary's text shown as
    // text (no controls that would reorder it) and no longer than a reader
    // reads: a huge article would hold the window for seconds.
    constexpr qsizetype longestTitle = 60;
    constexpr qsizetype longestText = 200'000;
    const QString asked = shownOutsideText(answer.word, longestTitle);
    setWindowTitle(QStringLiteral("Look Up: ") + asked);
    QString text;
    if (!answer.found() && answer.withoutDictionary)
        text = QStringLiteral("The English\u2013Russian dictionary is not installed (package mueller7-dict).");
    else if (!answer.found() && readings.isEmpty())
        text = QStringLiteral("\u201C%1\u201D is not in the English\u2013Russian dictionary.").arg(answer.word);
    else if (!answer.found())
        text = QStringLiteral("No article of the English\u2013Russian dictionary translates \u201C%1\u201D.").arg(answer.word);
    else if (!answer.foundAs.isEmpty())
        text = QStringLiteral("\u201C%1\u201D is a form of \u201C%2\u201D.\n\n%3").arg(answer.word, answer.foundAs, answer.text);
    else
        text = answer.text;
    if (answer.fromExamples)
        text = QStringLiteral("No article of the English\u2013Russian dictionary translates \u201C%1\u201D; these use it:\n\n")
                   .arg(answer.word)
            + text;
    text = withoutControls(text);
    // What learners look up first: which word it is, and its forms, on
    // screen as the window opens; the meanings after them.
    if (!readings.isEmpty())
        text = readings + QStringLiteral("\n\n") + text;
    if (text.size() > longestText) {
        text.truncate(longestText);
        text += QStringLiteral("\n\n\u2026 (the rest of this article is not shown)");
    }
    // A table's columns apart at any text size.
    if (!readings.isEmpty())
        m_view->setColumnsFor(readings);
    m_view->showText(text);
    // The first word's table whole in sight as the window opens, at any
    // text size: the window grows to it, within the screen.
    if (!readings.isEmpty()) {
        const qsizetype first = readings.indexOf(QStringLiteral("Forms of "));
        const qsizetype end = first < 0 ? -1 : readings.indexOf(QStringLiteral("\n\nForms of "), first);
        fitText(int(end < 0 ? readings.size() : end));
    }
}

void LookUpWindow::fitText(int length)
{
    const QSize wanted = m_view->sizeToShow(length);
    // What the view has for text: before the window first shows, its size
    // less the margins, the view's frame and a scroll bar.
    QSize now = m_view->viewport()->size();
    if (!isVisible()) {
        const QMargins around = layout() ? layout()->contentsMargins() : QMargins();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
        now = size() - QSize(around.left() + around.right() + 2 * m_view->frameWidth() + bar,
                             around.top() + around.bottom() + 2 * m_view->frameWidth());
    }
    QSize grown = size() + QSize(std::max(0, wanted.width() - now.width()), std::max(0, wanted.height() - now.height()));
    if (const QScreen *where = screen()) {
        constexpr int frameWidth = 16, frameHeight = 60; // the window manager's, not known before it shows
        const QRect free = where->availableGeometry();
        grown = grown.boundedTo(QSize(free.width() - frameWidth, free.height() - frameHeight));
    }
    if (grown != size())
        resize(grown.expandedTo(size()));
}
