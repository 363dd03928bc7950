#include "core/ModalWaits.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QWidget>

#include <limits>

namespace {

// While a loop that no Scope counts runs under the waits' caller, put-off work looks again
// this often until that loop has returned.
const int kDeeperLoopRetryMs = 10;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

} // namespace

CModalWaits::Scope::Scope(CModalWaits &waits)
    : m_waits(waits)
{
    m_waits.enter();
}

CModalWaits::Scope::~Scope()
{
    m_waits.leave();
}

CModalWaits::CModalWaits(QObject *parent)
    : QObject(parent)
    , m_releaseLevel(std::numeric_limits<int>::max())
{
    m_release.setSingleShot(true);
    connect(&m_release, &QTimer::timeout, this, &CModalWaits::release);
}

CModalWaits::~CModalWaits() = default;

int CModalWaits::exec(QDialog &dialog)
{
    // Modal to one window, a box let the others take input and delete what it returns into.
    dialog.setWindowModality(Qt::ApplicationModal);
    const Scope wait(*this);
    return dialog.exec();
}

QWidget *CModalWaits::answerFirst()
{
    return QApplication::activeModalWidget();
}

bool CModalWaits::raiseWaiting() const
{
    if (!isWaiting())
        return false;
    if (QWidget *window = answerFirst()) {
        window->raise();
        window->activateWindow();
    }
    return true;
}

void CModalWaits::afterWaits(QObject *context, std::function<void()> work)
{
    if (!context || !work)
        return;
    if (!isWaiting() && m_work.isEmpty()) {
        work();
        return;
    }
    m_work.append(Entry{context, std::move(work)});
    if (!isWaiting() && !m_release.isActive())
        m_release.start(0);
}

void CModalWaits::enter()
{
    ++m_depth;
}

void CModalWaits::leave()
{
    if (--m_depth > 0 || m_work.isEmpty())
        return;
    // Left here, by the caller of the outermost wait: what was put off comes once that caller
    // has returned to this loop, not from a loop it may run next.
    m_releaseLevel = qMin(m_releaseLevel, loopLevel());
    m_release.start(0);
}

void CModalWaits::release()
{
    while (!m_work.isEmpty()) {
        // A new wait puts it off again: its end starts the release once more.
        if (isWaiting())
            return;
        if (loopLevel() > m_releaseLevel) {
            m_release.start(kDeeperLoopRetryMs);
            return;
        }
        const Entry entry = m_work.takeFirst();
        if (entry.context)
            entry.work();
    }
    m_releaseLevel = std::numeric_limits<int>::max();
}
