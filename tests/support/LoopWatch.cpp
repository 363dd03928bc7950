/*
 * Compares how deeply event loops nest on the current thread with the number of waits the program
 * counts, and fails the test when the nesting is greater. The constructor takes the present level
 * as the base and hooks look() to the dispatcher's signals; the destructor unhooks it.
 */
#include "support/LoopWatch.h"

#include "core/HostContext.h"
#include "core/ModalWaits.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace TestSupport {

namespace {

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

} // namespace

LoopWatch::LoopWatch(const char *file, int line)
    : m_file(file)
    , m_line(line)
    , m_base(loopLevel())
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    Q_ASSERT(dispatcher);
    m_blocking = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { look(); });
    m_awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { look(); });
}

LoopWatch::~LoopWatch()
{
    // The lambdas capture this and have no context object, so nothing else would cut them off when
    // the watch goes.
    QObject::disconnect(m_blocking);
    QObject::disconnect(m_awake);
}

void LoopWatch::look()
{
    // Made at level 1 and now at level 3, the depth is 2: with one wait counted it is reported,
    // with two it is not.
    const int depth = loopLevel() - m_base;
    m_deepest = qMax(m_deepest, depth);
    const int counted = CHostContext::instance().modalWaits().depth();
    if (depth <= counted)
        return;
    // Once per watch: the loop turns many times.
    if (m_uncounted++ > 0 || !QTest::currentTestFunction())
        return;
    const QByteArray message = "a nested event loop " + QByteArray::number(depth) + " deep ran with "
                               + QByteArray::number(counted) + " wait(s) counted";
    QTest::qVerify(false, "every nested loop is a counted wait", message.constData(), m_file, m_line);
    // From the loop's next turn, not from inside the dispatcher's signal.
    if (QWidget *menu = QApplication::activePopupWidget()) {
        const QPointer<QWidget> target(menu);
        QTimer::singleShot(0, menu, [target] {
            if (target)
                target->close();
        });
    }
}

} // namespace TestSupport
