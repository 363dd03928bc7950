#pragma once
// The top-level windows and dialogs a restore opens, shown one per turn of the event loop.
// Shown together, every window was laid out, exposed and painted in one pass that kept the
// loop busy for seconds while the first window already looked ready; one at a time, each
// is painted in a turn of its own and the input waiting meanwhile is handled between them.
// Windows show in the order queued; one may wait until a moment of its own, and those
// queued after it wait with it. Owned by CHostContext; GUI thread only.

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

class CWindowShowQueue : public QObject
{
    Q_OBJECT

public:
    using Show = std::function<void(QWidget &)>;

    explicit CWindowShowQueue(QObject *parent = nullptr);
    ~CWindowShowQueue() override;

    // Shows window through show once every window queued before it has shown, and not
    // before delayMs from now. A window deleted before its turn is passed over.
    void enqueue(QWidget *window, Show show, int delayMs = 0);
    // Windows still to show.
    int pending() const { return int(m_entries.size()); }

signals:
    // The last window queued has had its turn.
    void drained();

private:
    struct Entry
    {
        QPointer<QWidget> window;
        Show show;
        QDeadlineTimer due;
    };

    void showNext();
    void schedule();
    void forget(QObject *window);

    QList<Entry> m_entries;
    // A timer, not a posted call: the dispatcher lets a timer that has just fired wait until
    // the events queued meanwhile (paints, input) are handled.
    QTimer m_turn;
};
