#include "TradeLock.h"

#include "UnlockDialog.h"

#include <revod/revod.h>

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
    // The window that locked may have closed since: the one that asked is told instead, or
    // trading stayed locked in every window with no one left to hear the unlock.
    const QByteArray target = frameWindow(m_lockFrame) || m_askFrame.isEmpty() ? m_lockFrame : m_askFrame;
    m_bus->sendMessage(target, kFrameTopic, command("MainUnLocked"));
    m_locked = false;
    emit lockedChanged(false);
    return true;
}

void CTradeLock::onMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel)
{
    if (topic != kTradeTopic)
        return;
    const QString cmd = QJsonDocument::fromJson(payload).object().value(QStringLiteral("cmd")).toString();
    // A main window announces "ShowTrade" instead of showing the locked trade window.
    const bool unlockAsked = cmd.compare(QLatin1String("UnlockTrade"), Qt::CaseInsensitive) == 0
                             || cmd.compare(QLatin1String("ShowTrade"), Qt::CaseInsensitive) == 0;
    if (unlockAsked && m_locked) {
        m_askFrame = channel;
        askPassword(channel);
    }
}

QWidget *CTradeLock::frameWindow(const QByteArray &frameId)
{
    if (frameId.isEmpty())
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->property(kRevodFrameIdProperty).toByteArray() == frameId)
            return window;
    }
    return nullptr;
}

void CTradeLock::askPassword(const QByteArray &channel)
{
    if (m_prompt) {
        m_prompt->raise();
        m_prompt->activateWindow();
        return;
    }
    // Over the main window the request came from (a floating dialog's request speaks for the
    // window that locked); the active window, where the user acted a moment ago, when no main
    // window names itself so.
    QWidget *owner = frameWindow(channel);
    if (!owner)
        owner = frameWindow(m_lockFrame);
    if (!owner && QApplication::activeWindow())
        owner = QApplication::activeWindow()->window();
    m_prompt = new CUnlockDialog(owner);
    QObject::connect(m_prompt, &QDialog::accepted, this, [this] { unlock(); });
    m_prompt->show();
    m_prompt->raise();
    m_prompt->activateWindow();
}
