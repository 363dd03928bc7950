/*
 * Turns SIGTERM, SIGHUP and SIGINT into an ordinary quit of the event loop. A handler can
 * interrupt code at almost any point, so it only writes the signal's number to a socket pair; the
 * notifier at the other end wakes the loop, where onSignal may log and quit.
 */
#include "app/QuitOnSignals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The socket pair's write end, the one thing the handler touches.
volatile sig_atomic_t g_writeSocket = -1;

extern "C" void onQuitSignal(int signalNumber)
{
    // write can change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // Non-blocking: with the socket full a quit is on its way already.
    const ssize_t written = ::write(g_writeSocket, &number, 1);
    static_cast<void>(written);
    errno = savedErrno;
}

// The QPointer turns null when the application deletes the object, its child.
QPointer<CQuitOnSignals> &installed()
{
    static QPointer<CQuitOnSignals> instance;
    return instance;
}

} // namespace

bool CQuitOnSignals::install(QCoreApplication &app)
{
    if (installed())
        return true;
    int sockets[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets) != 0) {
        qWarning().noquote() << "Quit signals not routed: socketpair failed," << std::strerror(errno);
        return false;
    }
    // Set before the handlers are in place, so the first signal already finds the socket.
    g_writeSocket = sockets[0];
    installed() = new CQuitOnSignals(sockets[1], app);

    struct sigaction action
    {
    };
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool all = true;
    for (int signalNumber : kQuitSignals) {
        if (::sigaction(signalNumber, &action, nullptr) != 0) {
            qWarning().noquote() << "Quit signal not routed:" << signalNumber << std::strerror(errno);
            all = false;
        }
    }
    return all;
}

CQuitOnSignals::CQuitOnSignals(int readSocket, QCoreApplication &app)
    : QObject(&app)
    , m_readSocket(readSocket)
    , m_notifier(new QSocketNotifier(readSocket, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &CQuitOnSignals::onSignal);
}

void CQuitOnSignals::onSignal()
{
    unsigned char number = 0;
    // Empties the non-blocking socket, so several signals in a row lead to one quit.
    while (::read(m_readSocket, &number, 1) == 1)
        qInfo().noquote() << "Quitting on signal" << int(number);
    QCoreApplication::quit();
}
