#pragma once
// Work that waits until the event loop is idle: the web views of layouts (CWebViewHolder),
// each the first render of a page of the web engine, which built and shown with their
// windows held a start for seconds after its windows looked ready. One item runs per turn,
// in a turn of its own, once the window show queue has drained and the event loop is about
// to wait with nothing posted or due: what the user does meanwhile is handled first, and a
// start (done when the loop is idle) is not held by them. Items run in the order queued; one
// whose widget is gone is passed over. Work done ahead of the user's need (the pages behind
// a restored workspace's front page) waits behind every other item, those queued later too.
// Only a loop that waits (QEventLoop::exec) goes idle. Owned by CHostContext; GUI thread only.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class CWindowShowQueue;
class QWidget;

class CIdleWorkQueue : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<void(QWidget &)>;

    // windows: the queue whose windows go first.
    explicit CIdleWorkQueue(const CWindowShowQueue &windows, QObject *parent = nullptr);
    ~CIdleWorkQueue() override;

    // Runs work on owner in a turn of its own once every item queued before it has run and
    // the loop is idle; not at all when owner is deleted first.
    void enqueue(QWidget *owner, Work work);
    // The same for work ahead of the user's need: once no item queued by enqueue waits either.
    void enqueueAhead(QWidget *owner, Work work);
    // Items still to run, queued by enqueue and by enqueueAhead.
    int pending() const { return int(m_entries.size()); }
    int pendingAhead() const { return int(m_ahead.size()); }

signals:
    // The last item queued by enqueue has had its turn.
    void drained();

private:
    struct Entry
    {
        QPointer<QWidget> owner;
        Work work;
    };

    void watchIdle(bool watch);
    void onAboutToBlock();
    void runNext();

    const CWindowShowQueue &m_windows;
    QList<Entry> m_entries;
    QList<Entry> m_ahead;
    QMetaObject::Connection m_idleWatch;
    // The item's own turn, after the idle moment that let it run.
    QTimer m_turn;
};
