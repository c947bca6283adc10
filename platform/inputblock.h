#pragma once

#include <QObject>

#include <functional>

class QEventLoop;

// While it lives, the program takes no input from the user, so nothing
// changes under a command that waits (a translation): keys, clicks, the
// wheel, touches, drops and shortcuts are held back. Escape calls `cancel`;
// closing a window, or Alt+F4 (Exit), also calls it and then goes on as
// the user asked.
class InputBlock : public QObject
{
public:
    explicit InputBlock(std::function<void()> cancel);
    ~InputBlock() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_cancel;
};

// Runs `loop` with the user's input held back; Escape calls `cancel`.
void waitBlockingInput(QEventLoop &loop, const std::function<void()> &cancel);
