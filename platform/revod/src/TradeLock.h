#pragma once
// Locking and unlocking of trading over the bus: "MainLocked"/"MainUnLocked" go to the
// main frame; "UnlockTrade" from pages and locked panels, and "ShowTrade" from a main
// window while locked, ask for the password. GUI thread.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>

namespace LocalCommunication {
class EndPoint;
}
class CUnlockDialog;
class QWidget;

class CTradeLock : public QObject
{
    Q_OBJECT
public:
    static CTradeLock *instance();

    // Whether the bus is there to carry the lock messages.
    bool available() const;
    bool isLocked() const { return m_locked; }
    // Listens for unlock requests on (group, "Trade").
    void watch(const QByteArray &group);
    // Locks trading from the trade window of this frame.
    bool lock(const QByteArray &frameId);
    // Sends the unlock once the password was confirmed.
    bool unlock();
    // The visible main window that names itself with this frame id, or null.
    static QWidget *frameWindow(const QByteArray &frameId);

signals:
    void lockedChanged(bool locked);

private:
    explicit CTradeLock(QObject *parent = nullptr);
    void onMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel);
    void askPassword(const QByteArray &channel);

    LocalCommunication::EndPoint *m_bus = nullptr;
    QSet<QByteArray> m_watched;
    QByteArray m_lockFrame;
    // The frame (or screen group) whose request the prompt answers.
    QByteArray m_askFrame;
    bool m_locked = false;
    QPointer<CUnlockDialog> m_prompt;
};
