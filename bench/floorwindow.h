#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

// The floor to measure against: the least a Qt program with a text area and
// 65 buttons does, on Qt's own plain text widget. Each button inserts one letter with the widget's own call.
class FloorWindow : public QWidget
{
public:
    FloorWindow()
    {
        setFixedSize(757, 400);
        edit = new QPlainTextEdit(this);
        edit->setGeometry(16, 8, 724, 113);
        for (int i = 0; i < 65; ++i) {
            auto *button = new QPushButton(QString(QChar(0x0410 + i % 32)), this);
            button->setGeometry(16 + (i % 14) * 51, 136 + (i / 14) * 47, 45, 41);
            connect(button, &QPushButton::clicked, edit, [this, i] { edit->insertPlainText(QString(QChar(0x0430 + i % 32))); });
            buttons << button;
        }
    }

    void moveCaretToEnd() { edit->moveCursor(QTextCursor::End); }

    QPlainTextEdit *edit = nullptr;
    QList<QPushButton *> buttons;
};
