#pragma once
// Work a start leaves until it is done (the lists no login needs): each step runs once the
// start is idle, that is once the window is shown and exposed, no window of the start is left
// to show and the event loop has nothing else to do; one step per such moment, so that input
// and paints that came meanwhile go first. A step answers whether it has more to do, and runs
// again at the next idle moment until it has not. The steps end with the window, which owns
// them. GUI thread only.

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class CWindowShowQueue;
class QWidget;

class CIdleSteps : public QObject
{
    Q_OBJECT

public:
    // True while the step has more to do.
    using Step = std::function<bool()>;

    CIdleSteps(QWidget *window, const CWindowShowQueue &windows);
    ~CIdleSteps() override;

    void add(Step step);
    int pending() const { return int(m_steps.size()); }

signals:
    // The last step has had nothing more to do.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window shown, exposed and the last of the start.
    bool startDone() const;
    // Asks for the next idle moment when there is work and the start is done; otherwise the
    // window's next show or paint, or the queue's end, asks again.
    void schedule();
    void runNext();

    QWidget *m_window;
    const CWindowShowQueue &m_windows;
    QList<Step> m_steps;
    // A timer of no interval: it fires once the event loop has handled what is pending, and
    // after a timer has just fired the dispatcher lets it wait for the events queued meanwhile.
    QTimer m_turn;
};
