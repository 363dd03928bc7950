#include "support/ModalAnswer.h"

#include <QTest>

namespace TestSupport {

ModalAnswer::ModalAnswer(const QMetaObject &type, std::function<void(QWidget *)> answer, const char *file, int line)
    : m_type(type)
    , m_answer(std::move(answer))
    , m_file(file)
    , m_line(line)
    , m_hold("the answer to the next modal window")
{
    ModalGuard::wait(this);
}

ModalAnswer::~ModalAnswer()
{
    ModalGuard::stopWaiting(this);
    // A function that failed already may have returned before what opens the window.
    if (answered() || !m_hold.ofThisFunction() || !QTest::currentTestFunction() || QTest::currentTestFailed())
        return;
    const QByteArray type(m_type.className());
    const QByteArray message = m_state == State::Waiting
                                   ? "no " + type + " showed for the answer made here"
                                   : "the " + type + " showed, but the answer made here had not run";
    QTest::qVerify(false, "the modal window was answered", message.constData(), m_file, m_line);
}

bool ModalAnswer::waitsFor(QWidget *window) const
{
    return m_state == State::Waiting && m_hold.ofThisFunction() && m_type.cast(window);
}

void ModalAnswer::take(QWidget *window)
{
    m_window = window;
    m_state = State::Taken;
    // Shown for exec(), the window runs its loop once this returns: the answer runs in it.
    QMetaObject::invokeMethod(
        &m_context, [this] { answer(); }, Qt::QueuedConnection);
}

void ModalAnswer::answer()
{
    if (!m_window || !m_window->isVisible())
        return;
    // Before the call: the answer may open the next window and run its loop.
    m_state = State::Answered;
    m_answer(m_window);
}

} // namespace TestSupport
