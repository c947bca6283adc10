#pragma once

// The last row scanning goes through, under the keys while scanning is on:
// Stop Scanning and the commands used most, so that switches alone can
// rest, undo, copy the text and save it.

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

class ScanCommands : public QWidget
{
    Q_OBJECT

public:
    struct Command {
        const char *name; // the button's object name
        const char16_t *caption;
        std::function<void()> run;
    };
    ScanCommands(QWidget *parent, const std::vector<Command> &commands);

    std::vector<QAbstractButton *> buttons() const { return m_buttons; }

private:
    std::vector<QAbstractButton *> m_buttons;
};
