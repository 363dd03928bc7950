#pragma once
// No test waits on a modal window nobody answers. runTest puts the guard on every test run
// with widgets; it watches the windows that block input (message boxes, dialogs run with
// exec(), input dialogs) and:
//   - a modal window that shows is taken by the first waiting answer of its type
//     (support/ModalAnswer.h); one nobody takes while no ExpectModal of the running test
//     function lives fails the function at once and is rejected: a box that a fault brings
//     up where none belongs ends the test, not the run;
//   - once the test function has failed, a modal window still open is rejected: the code that
//     would have answered it may have returned at the failed check;
//   - one modal window in front for MaxFrontMs fails the test function and is rejected: the
//     answer that the test expected has not come.
// An ExpectModal or an answer belongs to the test function (and data row) that made it: one
// still alive when that function returns fails it, and holds nothing off in the functions after.
// Tests that open modal windows and answer them hold an ExpectModal while they do (the box
// watchers of the fixtures hold one each), or wait for each window with a ModalAnswer.

#include "support/ModalHold.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace TestSupport {

class ModalAnswer;

class ModalGuard
{
public:
    // Far beyond any answer a test gives from its event loop, well inside the run's timeout.
    static constexpr int MaxFrontMs = 30000;

    static void install();
    // The descriptions of the windows the guard rejected so far, taken: class, title and texts.
    static QStringList takeRejected();
    // "Class 'title': texts" of a window, as failures name it.
    static QString describe(QWidget *window);
    // The ExpectModal objects of the running test function (and data row) alive now.
    static int expected();
    // Hands a modal window that shows to the first answer of this function waiting for its
    // type; false when none takes it.
    static bool offer(QWidget *window);

private:
    friend class ModalAnswer;
    static void wait(ModalAnswer *answer);
    static void stopWaiting(ModalAnswer *answer);
};

// While one lives, modal windows are the test's to answer.
class ExpectModal
{
public:
    ExpectModal();
    ~ExpectModal();
    ExpectModal(const ExpectModal &) = delete;
    ExpectModal &operator=(const ExpectModal &) = delete;

private:
    ModalHold m_hold;
};

} // namespace TestSupport
