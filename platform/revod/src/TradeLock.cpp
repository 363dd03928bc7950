#include "TradeLock.h"

#include "UnlockDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <EndPoint.h>

namespace {

QByteArray command(const char *cmd)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("cmd"), QString::fromLatin1(cmd)}}).toJson(QJsonDocument::Compact);
}

// The main frame takes module commands on its own channel under this topic.
const QByteArray kFrameTopic = QByteArrayLiteral("Quillon");
const QByteArray kTradeTopic = QByteArrayLiteral("Trade");

} // namespace

CTradeLock *CTradeLock::instance()
{
    static QPointer<CTradeLock> lock;
    if (!lock)
        lock = new CTradeLock(QCoreApplication::instance());
    return lock;
}

CTradeLock::CTradeLock(QObject *parent)
    : QObject(parent)
{
    m_bus = new LocalCommunication::EndPoint(this);
    m_bus->connect(QCoreApplication::applicationDirPath());
    QObject::connect(m_bus, &LocalCommunication::EndPoint::messageReceived, this, &CTradeLock::onMessage);
    // Pages inside floating toolbox dialogs use this screen group.
    watch(QByteArrayLiteral("toolBoxGroup"));
}

bool CTradeLock::available() const
{
    return m_bus != nullptr;
}

void CTradeLock::watch(const QByteArray &group)
{
    if (group.isEmpty() || m_watched.contains(group))
        return;
    m_watched.insert(group);
    m_bus->subscribe(group, kTradeTopic);
}

bool CTradeLock::lock(const QByteArray &frameId)
{
    if (m_locked || frameId.isEmpty())
        return false;
    watch(frameId);
    if (!m_bus->sendMessage(frameId, kFrameTopic, command("MainLocked")))
        return false;
    m_lockFrame = frameId;
    m_locked = true;
    emit lockedChanged(true);
    return true;
}

bool CTradeLock::unlock()
{
    if (!m_locked)
        return false;
    m_bus->sendMessage(m_lockFrame, kFrameTopic, command("MainUnLocked"));
    m_locked = false;
    emit lockedChanged(false);
    return true;
}

void CTradeLock::onMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &)
{
    if (topic != kTradeTopic)
        return;
    const QString cmd = QJsonDocument::fromJson(payload).object().value(QStringLiteral("cmd")).toString();
    // A main window announces "ShowTrade" instead of showing the locked trade window.
    const bool unlockAsked = cmd.compare(QLatin1String("UnlockTrade"), Qt::CaseInsensitive) == 0
                             || cmd.compare(QLatin1String("ShowTrade"), Qt::CaseInsensitive) == 0;
    if (unlockAsked && m_locked)
        askPassword();
}

void CTradeLock::askPassword()
{
    if (m_prompt) {
        m_prompt->raise();
        m_prompt->activateWindow();
        return;
    }
    // Over the window the request came from: the user acted there a moment ago.
    QWidget *active = QApplication::activeWindow();
    m_prompt = new CUnlockDialog(active ? active->window() : nullptr);
    QObject::connect(m_prompt, &QDialog::accepted, this, [this] { unlock(); });
    m_prompt->show();
    m_prompt->raise();
    m_prompt->activateWindow();
}
