#include "support/ModalGuard.h"

#include "support/ModalAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace TestSupport {

namespace {

// Checks of the window in front while a modal window is open.
constexpr int PollMs = 50;
// Enough of a window's texts to recognise it in a failure.
constexpr int MaxDescriptionChars = 300;

QList<const ModalHold *> s_expectations;
QList<ModalAnswer *> s_waiting;
QStringList s_rejected;

class Guard : public QObject
{
public:
    Guard()
    {
        m_poll.setInterval(PollMs);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && window->isModal())
                shown(window);
        }
        return false;
    }

private:
    void shown(QWidget *window)
    {
        // Only while a modal window is open: tests that count timers see no other.
        if (!m_poll.isActive())
            m_poll.start();
        if (QTest::currentTestFailed()) {
            reject(window);
            return;
        }
        if (ModalGuard::offer(window) || ModalGuard::expected() > 0)
            return;
        fail(QStringLiteral("a modal window nobody answers opened: ") + ModalGuard::describe(window));
        reject(window);
    }

    void poll()
    {
        QWidget *front = QApplication::activeModalWidget();
        if (front != m_front) {
            m_front = front;
            m_frontSince.start();
        }
        if (!front) {
            m_poll.stop();
            return;
        }
        if (QTest::currentTestFailed()) {
            reject(front);
            return;
        }
        if (m_frontSince.elapsed() >= ModalGuard::MaxFrontMs) {
            fail(QStringLiteral("a modal window stayed unanswered for %1 ms: ").arg(ModalGuard::MaxFrontMs)
                 + ModalGuard::describe(front));
            reject(front);
            m_frontSince.start();
        }
    }

    static void fail(const QString &message)
    {
        s_rejected << message;
        // Between test functions there is none to fail: runTest fails the run for it.
        // As a failed check, so that QEXPECT_FAIL applies to it as to any.
        if (QTest::currentTestFunction())
            QTest::qVerify(false, "the modal window was answered", qPrintable(message), __FILE__, __LINE__);
    }

    // From the event loop that the window runs, so that a window shown for exec() is
    // rejected once its loop runs, not before it starts.
    static void reject(QWidget *window)
    {
        QPointer<QWidget> target(window);
        QTimer::singleShot(0, window, [target] {
            if (!target || !target->isVisible())
                return;
            // done(), not reject(): a dialog may refuse the user's cancel.
            if (auto *dialog = qobject_cast<QDialog *>(target.data()))
                dialog->done(QDialog::Rejected);
            else if (!target->close())
                target->hide();
        });
    }

    QTimer m_poll;
    QPointer<QWidget> m_front;
    QElapsedTimer m_frontSince;
};

} // namespace

void ModalGuard::install()
{
    static Guard *guard = nullptr;
    if (guard || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    guard = new Guard;
    guard->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}

QStringList ModalGuard::takeRejected()
{
    QStringList rejected;
    rejected.swap(s_rejected);
    return rejected;
}

QString ModalGuard::describe(QWidget *window)
{
    QStringList texts;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    const QString description = QStringLiteral("%1 '%2': %3")
                                    .arg(QString::fromLatin1(window->metaObject()->className()),
                                         window->windowTitle(), texts.join(QStringLiteral(" / ")));
    return description.left(MaxDescriptionChars);
}

int ModalGuard::expected()
{
    return int(std::count_if(s_expectations.cbegin(), s_expectations.cend(),
                             [](const ModalHold *hold) { return hold->ofThisFunction(); }));
}

bool ModalGuard::offer(QWidget *window)
{
    for (ModalAnswer *answer : qAsConst(s_waiting)) {
        if (answer->waitsFor(window)) {
            answer->take(window);
            return true;
        }
    }
    return false;
}

void ModalGuard::wait(ModalAnswer *answer)
{
    s_waiting.append(answer);
}

void ModalGuard::stopWaiting(ModalAnswer *answer)
{
    s_waiting.removeOne(answer);
}

ExpectModal::ExpectModal()
    : m_hold("ExpectModal")
{
    s_expectations.append(&m_hold);
}

ExpectModal::~ExpectModal()
{
    s_expectations.removeOne(&m_hold);
}

} // namespace TestSupport
