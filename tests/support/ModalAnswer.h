#pragma once
// Answers the next modal window of a type that shows while it lives, from the event loop the
// window runs (so a window run with exec() is answered inside its loop):
//
//     TestSupport::AnswerModal<CMessageBox> no(QMessageBox::No);            // done(No)
//     TestSupport::AnswerModal<CInputName> name([](CInputName *dialog) { ... });
//
// Made before what opens the window, alive until it has shown (a local of the test function).
// The test function fails where the answer was made when it goes unanswered: no such window
// showed, or one showed but the answer had not run when it went. Nothing of it runs once it is gone, and
// one that outlives its test function fails that function and takes no window of another
// (support/ModalGuard.h). Several wait in the order they were made; each takes one window.
// A window of another type is no concern of it: without an ExpectModal it fails the function.

#include "support/ModalGuard.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace TestSupport {

class ModalAnswer
{
public:
    ModalAnswer(const QMetaObject &type, std::function<void(QWidget *)> answer, const char *file, int line);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    // Whether the answer ran on a window that showed.
    bool answered() const { return m_state == State::Answered; }

private:
    friend class ModalGuard;
    enum class State { Waiting, Taken, Answered };

    bool waitsFor(QWidget *window) const;
    void take(QWidget *window);
    void answer();

    const QMetaObject &m_type;
    const std::function<void(QWidget *)> m_answer;
    const char *const m_file;
    const int m_line;
    ModalHold m_hold;
    // The queued answer is posted to it: it goes with the answer, and so does the call.
    QObject m_context;
    QPointer<QWidget> m_window;
    State m_state = State::Waiting;
};

template <typename Window>
class AnswerModal : public ModalAnswer
{
public:
    explicit AnswerModal(std::function<void(Window *)> answer, const char *file = __builtin_FILE(),
                         int line = __builtin_LINE())
        : ModalAnswer(
            Window::staticMetaObject, [answer](QWidget *window) { answer(static_cast<Window *>(window)); }, file, line)
    {
    }

    // Ends the window's loop with done(code): a message box's button, QDialog::Accepted...
    explicit AnswerModal(int code, const char *file = __builtin_FILE(), int line = __builtin_LINE())
        : AnswerModal([code](Window *window) { window->done(code); }, file, line)
    {
    }
};

} // namespace TestSupport
