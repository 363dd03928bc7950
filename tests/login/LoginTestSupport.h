#pragma once
// Helpers of the login tests: folders for the framework, a watcher that answers
// every program message box as it comes up, and reply texts of the trade library.

#include "core/HostContext.h"
#include "support/ModalGuard.h"
#include "support/TestSupport.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <Quillon/Quillon.h>
#include <revod/revod.h>

#include <functional>
#include <memory>

namespace LoginTest {

// One shown box: its text and the widget it was shown over.
struct ShownBox
{
    QString text;
    QWidget *parent;
};

// Answers every CMessageBox that becomes the active modal widget, the first time it
// shows: OK, or the answer set for questions.
class BoxWatcher : public QObject
{
public:
    explicit BoxWatcher(int answer = QMessageBox::Ok)
        : m_answer(answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(5);
    }

    QList<ShownBox> boxes;
    QStringList texts() const
    {
        QStringList list;
        for (const ShownBox &b : boxes)
            list << b.text;
        return list;
    }
    void setAnswer(int answer) { m_answer = answer; }
    // Runs when a box is seen, before it is answered; a new answer set here is for the next box.
    std::function<void()> onBox;

private:
    void poll()
    {
        auto *box = qobject_cast<CMessageBox *>(QApplication::activeModalWidget());
        // Marked on the box itself: a later box may reuse the address of a closed one.
        if (!box || !box->isVisible() || box->property("__answered_by_test__").toBool())
            return;
        box->setProperty("__answered_by_test__", true);
        boxes.append({box->msg->text(), box->parentWidget()});
        const int answer = m_answer;
        if (onBox)
            onBox();
        box->done(answer);
    }

    TestSupport::ExpectModal m_expected;
    QTimer m_timer;
    int m_answer;
};

// A fresh user folder per test; the shipped system folder of the program.
class ConfigFolders
{
public:
    ConfigFolders()
    {
        Quillon::CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
        Quillon::CSystemConfig::setUserConfigDir(m_user.path());
    }
    ~ConfigFolders() { Quillon::CSystemConfig::setUserConfigDir(QString()); }
    QString userPath() const { return m_user.path(); }

private:
    QTemporaryDir m_user;
};

inline Quillon::QuoteUserInfo account(const char *user, const char *password, bool save, bool autoLogin, bool simulated)
{
    Quillon::QuoteUserInfo info;
    info.user = user;
    info.password = password;
    info.savePassword = save;
    info.autoLogin = autoLogin;
    info.simulated = simulated;
    return info;
}

inline Quillon::CSystemConfig &config()
{
    return CHostContext::instance().systemConfig();
}

inline QByteArray reply(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

inline QByteArray ok(int processType)
{
    const bool login = processType == 1 || processType == 2;
    return reply({{"process_type", processType}, {login ? "login_status" : "error_no", 0}});
}

inline QByteArray menuRightsOk()
{
    const QJsonObject menus{
        {"g1", QJsonObject{{"name", "工具箱"},
                           {"children", QJsonArray{QJsonObject{{"name", "闪电下单"}, {"children", QJsonArray{}}}}}}}};
    return reply({{"process_type", 102},
                  {"error_no", 0},
                  {"menu_config", QString::fromUtf8(QJsonDocument(menus).toJson(QJsonDocument::Compact))}});
}

// Quick stand-ins: a few milliseconds per reply and per quote-connection step.
// Returns once the trade-library stand-in has no reply under way: every one it was asked
// for has reached whoever was registered then, and what their callbacks queued for this
// thread has run. For "no (late) reply reached it" checks, and so that no reply of one
// test reaches the dialog of the next.
inline bool settleTradeReplies(int timeoutMs = 10000)
{
    const bool idle = QTest::qWaitFor([] { return revodPendingReplies() == 0; }, timeoutMs);
    QCoreApplication::sendPostedEvents();
    return idle;
}

inline void quickServices()
{
    revodSetReplyDelay(5);
    revodSetWorkerCallbacks(false);
    Quillon::CQuillonConnection::setStepInterval(1);
    Quillon::CQuillonConnection::setSimulatedFailure(false);
}

} // namespace LoginTest
