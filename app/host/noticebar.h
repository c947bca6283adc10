#pragma once

#include <QFrame>

class QLabel;

// A line over the text that tells, without a question, what the user should
// know about the text just opened or saved (bytes kept that were not UTF-8,
// a byte dropped). The text stays usable; the bar goes when closed or when
// another text replaces this one.
class NoticeBar : public QFrame
{
    Q_OBJECT

public:
    explicit NoticeBar(QWidget *parent = nullptr);

    void showMessage(const QString &message);
    // Shows the message, or hides the bar for an empty one.
    void tell(const QString &message);
    QString message() const;

signals:
    // The user closed the bar on this message.
    void closedByUser(const QString &message);

private:
    QLabel *m_label;
};
