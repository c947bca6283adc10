#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;
class QWindow;

// When the window is up: shown and on the screen (exposed the first time).
// What a start can leave until then (loading on worker threads, a report
// that needs a parent) waits for it, so the window comes up sharing the
// processor with nothing of ours.
class WindowUp : public QObject
{
public:
    explicit WindowUp(QWidget *window);

    bool isUp() const { return m_up; }
    // Runs `then` once the window is up; at once when it is.
    void then(std::function<void()> then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrived();

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    bool m_up = false;
    std::vector<std::function<void()>> m_waiting;
};
