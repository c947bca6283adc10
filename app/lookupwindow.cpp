#include "lookupwindow.h"

#include "articleview.h"
#include "wordlookup.h"

#include <QVBoxLayout>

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

void LookUpWindow::showAnswer(const lookup::LookUpAnswer &answer)
{
    setWindowTitle(QStringLiteral("Look Up: ") + answer.word);
    QString text;
    if (!answer.found())
        text = QStringLiteral("\u201C%1\u201D is not in the English\u2013Russian dictionary.").arg(answer.word);
    else if (!answer.foundAs.isEmpty())
        text = QStringLiteral("\u201C%1\u201D is a form of \u201C%2\u201D.\n\n%3").arg(answer.word, answer.foundAs, answer.text);
    else
        text = answer.text;
    m_view->showText(text);
}
