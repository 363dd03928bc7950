#pragma once
// Finds a nested event loop that the program's waits do not count. While a watch lives, every
// turn of an event loop on the GUI thread (the dispatcher's aboutToBlock and awake) compares
// the thread's loop level with the level the watch was made at plus the waits CModalWaits
// counts: a loop deeper than that is one no wait counts, under which a quit, a module's message
// or a page closing itself runs at once and may delete what the loop returns into. The first
// one found fails the running test function where the watch was made, and a menu in front is
// closed, so that the test goes on to its end instead of waiting in that loop (a modal window
// there is the modal guard's to reject):
//
//     TestSupport::LoopWatch loops;
//     ... open a menu, a box, a request; make something happen meanwhile ...
//     QVERIFY(loops.deepest() > 0); // it saw the wait's own loop
//
// GUI thread only; one at a time.

#include <QMetaObject>
#include <QString>

namespace TestSupport {

class LoopWatch
{
public:
    explicit LoopWatch(const char *file = __builtin_FILE(), int line = __builtin_LINE());
    ~LoopWatch();
    LoopWatch(const LoopWatch &) = delete;
    LoopWatch &operator=(const LoopWatch &) = delete;

    // Turns of a loop found deeper than the waits counted at that turn.
    int uncounted() const { return m_uncounted; }
    // The deepest loop seen, counted from the level the watch was made at.
    int deepest() const { return m_deepest; }

private:
    void look();

    const char *const m_file;
    const int m_line;
    const int m_base;
    int m_uncounted = 0;
    int m_deepest = 0;
    QMetaObject::Connection m_blocking;
    QMetaObject::Connection m_awake;
};

} // namespace TestSupport
