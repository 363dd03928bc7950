#pragma once
// The user's waits: a box, prompt or dialog the program runs in a nested event loop (exec())
// until the user answers it. One wait at a time for the whole program: every such window is
// modal to the application, so while it waits no other window takes the user's input, and a
// box the program raises meanwhile by itself goes over it and is answered first. What the
// program does by itself while a wait is on the stack and would take away what the waiting
// code returns into (a quit, a module's message, a page closing itself) is put off with
// afterWaits(): it follows once the last wait has ended, from the event loop the waits'
// caller returned to, after that caller has gone on.
//
// A wait is a Scope on the stack, made around the nested loop (exec() below makes it for a
// dialog, httpRequest for a request on the GUI thread). Every nested loop of the GUI thread is
// one: a loop no Scope counts lets the program delete what returns from it. A menu or a modal
// window shown without a loop (a context menu's popup(), the trade library's unlock prompt)
// blocks input as such windows do, but no caller waits on it: it is not a wait.
//
// Put-off work runs from the loop level the outermost wait was left at: a test function that
// answered a box lets it run by processing events (QTest::qWait, QTRY_*), not from a deeper
// loop such as QSignalSpy::wait. Owned by CHostContext; GUI thread only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QDialog;
class QWidget;

class CModalWaits : public QObject
{
    Q_OBJECT

public:
    explicit CModalWaits(QObject *parent = nullptr);
    ~CModalWaits() override;

    // One wait, for as long as it lives.
    class Scope
    {
    public:
        explicit Scope(CModalWaits &waits);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        CModalWaits &m_waits;
    };

    // Runs the dialog as one wait, modal to the application; its result.
    int exec(QDialog &dialog);

    // A wait is on the stack.
    bool isWaiting() const { return m_depth > 0; }
    // The waits on the stack, each a nested loop at most.
    int depth() const { return m_depth; }
    // The window the user has to answer first: the top of the modal windows, a wait's or one
    // shown without a loop; null when none shows.
    static QWidget *answerFirst();
    // While a wait is on the stack: the window to answer brought to the front and activated,
    // and true. What would close, quit or rebuild windows asks first and does nothing then.
    bool raiseWaiting() const;

    // Runs work now when nothing waits and nothing was put off before it; otherwise once the
    // last wait has ended and its caller has gone on. In the order given; not at all when
    // context is deleted first.
    void afterWaits(QObject *context, std::function<void()> work);
    // Work still put off.
    int pending() const { return int(m_work.size()); }

private:
    struct Entry
    {
        QPointer<QObject> context;
        std::function<void()> work;
    };

    void enter();
    void leave();
    void release();

    int m_depth = 0;
    // The loop level the outermost wait was left at: put-off work runs no deeper.
    int m_releaseLevel = 0;
    QList<Entry> m_work;
    QTimer m_release;
};
