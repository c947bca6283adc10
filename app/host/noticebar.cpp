#include "noticebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

NoticeBar::NoticeBar(QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("NoticeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE)); // a pale yellow, as information bars are
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    m_label->setObjectName(QStringLiteral("NoticeText"));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("NoticeClose"));
    close->setText(QStringLiteral("\u00D7")); // in every font, unlike a drawn cross
    close->setAutoRaise(true);
    close->setAccessibleName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close"));
    close->setFocusPolicy(Qt::NoFocus); // the text keeps the keyboard
    connect(close, &QToolButton::clicked, this, [this] {
        const QString closed = message();
        hide();
        emit closedByUser(closed);
    });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(m_label, 1);
    layout->addWidget(close);
    hide();
}

void NoticeBar::showMessage(const QString &message)
{
    m_label->setText(message);
    setAccessibleName(message);
    show();
}

void NoticeBar::tell(const QString &message)
{
    if (message.isEmpty())
        hide();
    else
        showMessage(message);
}

QString NoticeBar::message() const
{
    return isVisible() ? m_label->text() : QString();
}
