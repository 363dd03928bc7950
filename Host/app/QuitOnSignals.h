#pragma once
// SIGTERM, SIGHUP and SIGINT (a logout or shutdown, a closed terminal, Ctrl+C) quit
// the application through its event loop, so that quitting does all it usually does:
// aboutToQuit writes the scheme change still waiting to be saved. The handler only
// writes the signal's number to a socket pair; the event loop reads it and quits.

#include <QObject>

class QCoreApplication;
class QSocketNotifier;

class CQuitOnSignals : public QObject
{
    Q_OBJECT

public:
    // Once per process, for the application's lifetime. False, with a warning, when
    // the signals could not be routed (they then end the process as before).
    static bool install(QCoreApplication &app);

private:
    explicit CQuitOnSignals(int readSocket, QCoreApplication &app);
    void onSignal();

    int m_readSocket;
    QSocketNotifier *m_notifier;
};
