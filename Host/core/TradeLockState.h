#pragma once
// Whether trading is locked: one state for the whole program, held by the host
// context. Every trade panel follows its changes from the moment it is built,
// wherever it lives, so no window has to go looking for panels to lock.

#include <QObject>

#include <atomic>

class CTradeLockState : public QObject
{
    Q_OBJECT

public:
    explicit CTradeLockState(QObject *parent = nullptr);
    ~CTradeLockState() override;

    // Safe to read from any thread.
    bool isLocked() const { return m_locked; }
    // GUI thread. Announces only a real change.
    void setLocked(bool locked);

signals:
    void lockedChanged(bool locked);

private:
    std::atomic<bool> m_locked{false};
};
