// The login chain: its steps and status texts with replies delivered inline, queued on
// the GUI thread and from a worker thread; failures and retries; replies that arrive
// out of order or from an earlier attempt; the quote-only start; connection notices.

#include "login/LoginDlg.h"
#include "LoginTestSupport.h"
#include "support/ConfigFolders.h"
#include "support/RenameCounter.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>

#include <Quillon/UserListBounds.h>

#include <thread>

using namespace LoginTest;
using Step = CLoginDlg::Step;

namespace {

QString statusOf(const CLoginDlg &dlg)
{
    return dlg.findChild<QLabel *>(QStringLiteral("status"))->text();
}

void type(CLoginDlg &dlg, const QString &user, const QString &password)
{
    dlg.findChild<QLineEdit *>(QStringLiteral("editUsername"))->setText(user);
    dlg.findChild<QLineEdit *>(QStringLiteral("editPassword"))->setText(password);
}

void press(CLoginDlg &dlg)
{
    dlg.findChild<QPushButton *>(QStringLiteral("buttonLogin"))->click();
}

void deliver(CLoginDlg &dlg, const QByteArray &text)
{
    CLoginDlg::wtMsgCallback(text.constData(), &dlg);
}

// Only the test's own replies reach the dialog: the stand-in's are cut off.
void detachFromLibrary(CLoginDlg &dlg)
{
    WT_FUNC_UNREGISTERCALLBACK(&CLoginDlg::wtMsgCallback, &dlg);
}

// Records each new status text as the dialog sets it: none is missed, however slow the
// machine (a sampling of the label misses those set within one turn of the loop).
class StatusRecorder
{
public:
    explicit StatusRecorder(const CLoginDlg &dlg)
    {
        QObject::connect(&dlg, &CLoginDlg::statusTextChanged, &m_context, [this](const QString &now) {
            if (texts.isEmpty() || texts.last() != now)
                texts << now;
        });
    }
    QStringList texts;

private:
    QObject m_context;
};

const QStringList kChainTexts{"正在登录交易...", "正在登录推送服务...", "正在获取菜单权限...", "正在获取资金账号...",
                              "正在获取可交易品种..."};

} // namespace

class TestLoginChain : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigFolders> m_folders;

    // Drives a detached dialog with successful inline replies until it awaits `target`.
    void driveTo(CLoginDlg &dlg, Step target)
    {
        press(dlg);
        QCOMPARE(dlg.step(), Step::TradeLogin);
        if (target == Step::TradeLogin)
            return;
        deliver(dlg, ok(1));
        QCOMPARE(dlg.step(), Step::PushLogin);
        if (target == Step::PushLogin)
            return;
        deliver(dlg, ok(2));
        if (target == Step::QuoteConnecting)
            return;
        QTRY_COMPARE_WITH_TIMEOUT(dlg.step(), Step::MenuRights, 10000);
        if (target == Step::MenuRights)
            return;
        deliver(dlg, menuRightsOk());
        QCOMPARE(dlg.step(), Step::CapitalAccounts);
        if (target == Step::CapitalAccounts)
            return;
        deliver(dlg, ok(105));
        QCOMPARE(dlg.step(), Step::TradeList);
    }

    // Saved logins at their bound, "demo" among them or not, read as a start reads them.
    static void writeFullAccounts(const QString &path, bool demoAmong)
    {
        QJsonArray users;
        for (int i = 0; i < Quillon::UserListBounds::MaxUsers; ++i)
            users.append(
                QJsonObject{{"user", demoAmong && i == 42 ? QStringLiteral("demo") : QStringLiteral("u%1").arg(i)}});
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"users", users}}).toJson());
        file.close();
        Quillon::CSystemConfig::reload();
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // No leftover from an earlier aborted run may turn this into a quote-only start.
        QFile::remove(QCoreApplication::applicationDirPath() + "/no_auth");
    }

    void init()
    {
        m_folders = std::make_unique<ConfigFolders>();
        quickServices();
        CHostContext::instance().setMenuRights({});
    }

    void cleanup()
    {
        // Replies the stand-in still has under way go to nobody, not to the next test's dialog.
        QVERIFY(settleTradeReplies());
        Quillon::CQuillonConnection::Instance().Disconnect();
        m_folders.reset();
        HOST_VERIFY_NO_WARNINGS();
    }

    void inlineRepliesWalkTheChainInOrder()
    {
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        detachFromLibrary(dlg);
        type(dlg, "demo", "demo123");
        StatusRecorder statuses(dlg);

        press(dlg);
        QCOMPARE(statusOf(dlg), QString("正在登录交易..."));
        deliver(dlg, ok(1));
        QCOMPARE(statusOf(dlg), QString("正在登录推送服务..."));
        deliver(dlg, ok(2));
        // The account is saved once the push login succeeded, without the password.
        QCOMPARE(config().getCurrentUser().user, std::string("demo"));
        QCOMPARE(config().getCurrentUser().password, std::string());
        QCOMPARE(dlg.step(), Step::QuoteConnecting);
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(dlg), QString("正在获取菜单权限..."), 10000);
        QVERIFY(statuses.texts.contains("正在下载代码表(100%)"));
        QVERIFY(dlg.findChild<QProgressBar *>("progress")->isVisible());

        deliver(dlg, menuRightsOk());
        QCOMPARE(statusOf(dlg), QString("正在获取资金账号..."));
        QCOMPARE(CHostContext::instance().menuRights().value("工具箱").keys(), QStringList{"闪电下单"});
        deliver(dlg, ok(105));
        QCOMPARE(statusOf(dlg), QString("正在获取可交易品种..."));
        QVERIFY(dlg.isVisible());
        deliver(dlg, ok(103));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.step(), Step::Accepted);
        QVERIFY(!dlg.isVisible());
        QVERIFY(boxes.boxes.isEmpty());
    }

    void savedPasswordOnlyWhenTicked_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("saved");
        QTest::newRow("ticked") << true << "demo123";
        QTest::newRow("not ticked") << false << "";
    }
    void savedPasswordOnlyWhenTicked()
    {
        QFETCH(bool, remember);
        QFETCH(QString, saved);
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        detachFromLibrary(dlg);
        type(dlg, "demo", "demo123");
        dlg.findChild<QCheckBox *>("buttonSaveAccount")->setChecked(remember);
        driveTo(dlg, Step::PushLogin);
        deliver(dlg, ok(2));
        QCOMPARE(QString::fromStdString(config().getCurrentUser().password), saved);
        QCOMPARE(config().getCurrentUser().savePassword, remember);
        // The dialog keeps the password it logs in with either way.
        QCOMPARE(dlg.currentAccount().password, std::string("demo123"));
        QTRY_COMPARE_WITH_TIMEOUT(dlg.step(), Step::MenuRights, 10000);
    }

    // The trade-library stand-in answers on the GUI thread after a delay, or from its worker.
    void standInLogsIn_data()
    {
        QTest::addColumn<bool>("worker");
        QTest::newRow("queued on the GUI thread") << false;
        QTest::newRow("worker thread") << true;
    }
    void standInLogsIn()
    {
        QFETCH(bool, worker);
        revodSetWorkerCallbacks(worker);
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        type(dlg, "demo", "demo123");
        StatusRecorder statuses(dlg);
        press(dlg);
        QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 15000);
        QVERIFY(boxes.texts().isEmpty());
        QStringList chain;
        for (const QString &t : qAsConst(statuses.texts))
            if (kChainTexts.contains(t))
                chain << t;
        QCOMPARE(chain, kChainTexts);
        QVERIFY(!CHostContext::instance().menuRights().isEmpty());
        QCOMPARE(config().getCurrentUser().user, std::string("demo"));
    }

    // The account, the current user and the other account of a login reach "users.json" in
    // one write.
    void aLoginWritesTheAccountsOnce()
    {
        revodSetWorkerCallbacks(false);
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        type(dlg, "demo", "demo123");
        const int before = TestSupport::renamesTo(QStringLiteral("users.json"));
        press(dlg);
        QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 15000);
        // Whatever the login left for later has had its turn of the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(TestSupport::renamesTo(QStringLiteral("users.json")) - before, 1);
        QFile file(config().userConfigPath().filePath("users.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(saved.value("current").toString(), QStringLiteral("demo"));
        QCOMPARE(saved.value("users").toArray().size(), 1);
        QCOMPARE(saved.value("users").toArray().at(0).toObject().value("user").toString(), QStringLiteral("demo"));
        QVERIFY(boxes.texts().isEmpty());
    }

    // Saved logins at their bound: a new account logs in, and one box over the dialog says
    // why it was not saved and what to do, while the file keeps the accounts it had; a saved
    // account logs in and is updated without a box. The next start finds the same accounts.
    void accountsAtTheirBound_data()
    {
        QTest::addColumn<bool>("saved"); // "demo" among the saved accounts
        QTest::newRow("new account") << false;
        QTest::newRow("saved account") << true;
    }
    void accountsAtTheirBound()
    {
        QFETCH(bool, saved);
        const QString path = QDir(m_folders->userPath()).absoluteFilePath("users.json");
        writeFullAccounts(path, saved);
        if (QTest::currentTestFailed())
            return;

        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        type(dlg, "demo", "demo123");
        dlg.findChild<QCheckBox *>("buttonSaveAccount")->setChecked(true);
        press(dlg);
        QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 15000);
        if (saved) {
            QCOMPARE(boxes.texts(), QStringList());
        } else {
            QCOMPARE(boxes.texts(),
                     QStringList{
                         QStringLiteral("以下内容未能保存：\n账号“demo” (users.json): "
                                        "最多保存100个账号，已经存满。本次登录不受影响，下次登录需要重新输入这个账号。"
                                        "要保存它，请先从%1中删除一个不再使用的账号。")
                             .arg(QDir::toNativeSeparators(path))});
            QCOMPARE(boxes.boxes.first().parent, static_cast<QWidget *>(&dlg));
        }
        QCOMPARE(config().getCurrentUserName(), QStringLiteral("demo"));

        // Whatever the login left for later has had its turn of the event loop.
        QCoreApplication::processEvents();
        Quillon::CSystemConfig::reload();
        QCOMPARE(config().getAllUser().size(), Quillon::UserListBounds::MaxUsers);
        QCOMPARE(config().getAllUser().contains("demo"), saved);
        QCOMPARE(config().getAllUser().indexOf("demo"), saved ? 42 : -1);
        if (saved)
            QCOMPARE(config().getCurrentUser().password, std::string("demo123"));
        HOST_VERIFY_NO_WARNINGS();
    }

    // The dialog ended while the box about the account waits (the program quitting under it):
    // once the box is answered the login stops there, and the quote service is not connected.
    void aLoginEndedUnderTheAccountBoxGoesNoFurther()
    {
        writeFullAccounts(QDir(m_folders->userPath()).absoluteFilePath("users.json"), false);
        if (QTest::currentTestFailed())
            return;

        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        boxes.onBox = [&dlg] { dlg.done(QDialog::Rejected); };
        type(dlg, "demo", "demo123");
        dlg.findChild<QCheckBox *>("buttonSaveAccount")->setChecked(true);
        press(dlg);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 15000);
        QVERIFY(TestSupport::passTimers(50));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(int(dlg.step()), int(Step::Idle));
        QCOMPARE(boxes.boxes.size(), 1);
    }

    // An account the disk does not take is told the same way, with the system's reason.
    void accountTheDiskRefusesIsTold()
    {
        const QString path = QDir(m_folders->userPath()).absoluteFilePath("users.json");
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        type(dlg, "demo", "demo123");
        // The failure, and its repeat when the current user's write comes after the login.
        TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file: ") + path);
        {
            TestConfig::FullDisk full;
            press(dlg);
            QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 15000);
            QCoreApplication::processEvents();
        }
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("以下内容未能保存：\n账号“demo” (users.json): ")
                                            + TestConfig::FullDisk::cause()});
        QCOMPARE(boxes.boxes.first().parent, static_cast<QWidget *>(&dlg));
        QVERIFY(config().getAllUser().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // Saved logins whose file the login's save would take past what the next start reads (with
    // what the file holds that the program does not model): the login goes on after one box
    // that says why, the file stays as it was, and the next start offers the same accounts.
    void accountsPastTheFileSizeAreTold_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("accounts");
        // A 58th account over 57 with long comments, written compact, the file a little less
        // under its bound than a new account takes.
        const qint64 maxBytes = Quillon::UserListBounds::maxFileBytes(Quillon::UserListBounds::MaxUsers,
                                                                      Quillon::UserListBounds::UserBytes);
        const int count = 57;
        const auto commented = [count](int length) {
            QJsonArray users;
            for (int i = 0; i < count; ++i) {
                users.append(QJsonObject{{"user", QStringLiteral("u%1").arg(i)},
                                         {"savePassword", false},
                                         {"autoLogin", false},
                                         {"simulated", false},
                                         {"comment", QString(length, QLatin1Char('c'))}});
            }
            return QJsonDocument(QJsonObject{{"users", users}}).toJson(QJsonDocument::Compact);
        };
        const int length = 700 + int(maxBytes - 32 - commented(700).size()) / count;
        QTest::newRow("a new account") << commented(length) << count;
        // The account logging in holds a long history, written compact close under the bound: the
        // login adds the current account.
        const auto history = [](int letters) {
            const QJsonObject demo{{"user", "demo"}, {"history", QString(letters, QLatin1Char('h'))}};
            return QJsonDocument(QJsonObject{{"users", QJsonArray{demo}}}).toJson(QJsonDocument::Compact);
        };
        QTest::newRow("a saved account") << history(int(maxBytes - 8 - history(0).size())) << 1;
    }
    void accountsPastTheFileSizeAreTold()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, accounts);
        const qint64 maxBytes = Quillon::UserListBounds::maxFileBytes(Quillon::UserListBounds::MaxUsers,
                                                                      Quillon::UserListBounds::UserBytes);
        QVERIFY(content.size() <= maxBytes);
        const QString path = QDir(m_folders->userPath()).absoluteFilePath("users.json");
        TestConfig::writeFile(path, content);
        Quillon::CSystemConfig::reload();
        QCOMPARE(config().getAllUser().size(), accounts);

        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        type(dlg, "demo", "demo123");
        TestSupport::WarningGuard::expect(path + QStringLiteral(": not written: "));
        press(dlg);
        QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 15000);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.boxes.size(), 1);
        const QRegularExpression told(QStringLiteral("^以下内容未能保存：\n账号“demo” \\(users.json\\): "
                                                     "保存后文件将有\\d+字节，超过下次启动能读取的%1字节。"
                                                     "请先从%2中删除不再需要的内容。$")
                                          .arg(maxBytes)
                                          .arg(QRegularExpression::escape(QDir::toNativeSeparators(path))));
        QVERIFY2(told.match(boxes.texts().first()).hasMatch(), qPrintable(boxes.texts().first()));
        QCOMPARE(boxes.boxes.first().parent, static_cast<QWidget *>(&dlg));
        QCOMPARE(config().getCurrentUserName(), QStringLiteral("demo"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(TestConfig::readFile(path), content);

        Quillon::CSystemConfig::reload();
        QCOMPARE(config().getAllUser().size(), accounts);
        QCOMPARE(config().getAllUser().contains("demo"), accounts == 1);
    }

    void wrongPasswordIsRefusedAndRetryWorks_data() { standInLogsIn_data(); }
    void wrongPasswordIsRefusedAndRetryWorks()
    {
        QFETCH(bool, worker);
        revodSetWorkerCallbacks(worker);
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        type(dlg, "demo", "wrong");
        TestSupport::WarningGuard::expect("登录交易服务:用户名或密码错误");
        press(dlg);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 5000);
        QCOMPARE(boxes.boxes.first().text, QString("用户名或密码错误"));
        QCOMPARE(boxes.boxes.first().parent, &dlg);
        QCOMPARE(statusOf(dlg), QString("登录交易服务失败，请重试..."));
        QCOMPARE(dlg.step(), Step::Idle);
        QVERIFY(config().getCurrentUser().user.empty());

        type(dlg, "demo", "demo123");
        press(dlg);
        QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 15000);
        QCOMPARE(boxes.boxes.size(), 1);
    }

    // Both sample accounts log in from the dialog as shipped (mode buttons hidden): the trade
    // library answers each in its own mode and the dialog follows it.
    void sampleAccountsLogInFromTheShippedDialog_data()
    {
        QTest::addColumn<QString>("saved"); // the saved current account, or none
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("real");
        QTest::addColumn<QString>("subUser"); // saved as the other mode's account
        QTest::newRow("real account, fresh start") << ""
                                                   << "demo"
                                                   << "demo123" << true << "";
        QTest::newRow("simulated account, fresh start") << ""
                                                        << "sim"
                                                        << "sim123" << false << "";
        QTest::newRow("simulated account over a saved real one") << "demo"
                                                                 << "sim"
                                                                 << "sim123" << false << "demo";
        QTest::newRow("real account over a saved simulated one") << "sim"
                                                                 << "demo"
                                                                 << "demo123" << true << "sim";
    }
    void sampleAccountsLogInFromTheShippedDialog()
    {
        QFETCH(QString, saved);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, real);
        QFETCH(QString, subUser);
        if (!saved.isEmpty()) {
            const bool savedSim = saved == "sim";
            config().addUser(account(saved.toUtf8().constData(), "", false, false, savedSim));
            config().setCurrentUser(saved);
        }
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        QVERIFY(dlg.findChild<QPushButton *>("pushButton_Sim")->isHidden());
        type(dlg, user, password);
        press(dlg);
        QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 15000);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(dlg.isRealMode(), real);
        QCOMPARE(dlg.backgroundImage(), real ? QString(":/loginBG.png") : QString(":/loginBG_Sim.png"));
        QCOMPARE(dlg.currentAccount().simulated, !real);
        // The library was switched to the account's mode.
        const QJsonObject trade = QJsonDocument::fromJson(WT_FUNC_CONNECTION_INFO()).array().first().toObject();
        QCOMPARE(trade.value("trade_type").toInt(), real ? 2 : 1);
        QCOMPARE(config().getCurrentUser().user, user.toStdString());
        QCOMPARE(config().getCurrentUser().simulated, !real);
        QCOMPARE(QString::fromStdString(config().getCurrentSubUser().user), subUser);

        // The next start shows the saved account in its mode.
        CLoginDlg next(&Quillon::CQuillonConnection::Instance());
        QCOMPARE(next.isRealMode(), real);
        QCOMPARE(next.backgroundImage(), dlg.backgroundImage());
    }

    void failingStepShowsTextAndBoxThenRetries_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QByteArray>("failure");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("overDialog");
        const auto r = [](const QJsonObject &o) { return reply(o); };
        QTest::newRow("trade refused") << int(Step::TradeLogin)
                                       << r({{"process_type", 1}, {"login_status", -1}, {"describe", "账户已冻结"}})
                                       << "登录交易服务失败，请重试..."
                                       << "账户已冻结" << true;
        QTest::newRow("trade refused without describe")
            << int(Step::TradeLogin) << r({{"process_type", 1}, {"login_status", 5}}) << "登录交易服务失败，请重试..."
            << "登录交易服务失败" << true;
        QTest::newRow("push refused") << int(Step::PushLogin)
                                      << r({{"process_type", 2}, {"login_status", 1}, {"describe", "推送不可用"}})
                                      << "登录推送服务失败，请重试..."
                                      << "推送不可用" << false;
        QTest::newRow("push refused without describe")
            << int(Step::PushLogin) << r({{"process_type", 2}, {"login_status", 1}}) << "登录推送服务失败，请重试..."
            << "登录推送服务失败" << false;
        QTest::newRow("menu rights refused")
            << int(Step::MenuRights) << r({{"process_type", 102}, {"error_no", 3}, {"error_info", "无权限"}})
            << "获取菜单权限失败，请重试..."
            << "无权限" << false;
        QTest::newRow("capital accounts refused")
            << int(Step::CapitalAccounts)
            << r({{"process_type", 105}, {"error_no", 1}, {"describe", "无资金账号"}, {"error_info", "x"}})
            << "获取资金账号失败，请重试..."
            << "无资金账号" << false;
        QTest::newRow("tradeable list refused")
            << int(Step::TradeList) << r({{"process_type", 103}, {"error_no", -9}, {"error_info", "列表为空"}})
            << "获取可交易列表品种，请重试..."
            << "列表为空" << false;
    }
    void failingStepShowsTextAndBoxThenRetries()
    {
        QFETCH(int, failAt);
        QFETCH(QByteArray, failure);
        QFETCH(QString, status);
        QFETCH(QString, box);
        QFETCH(bool, overDialog);
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        detachFromLibrary(dlg);
        type(dlg, "demo", "demo123");
        driveTo(dlg, Step(failAt));
        if (failAt == int(Step::TradeLogin))
            TestSupport::WarningGuard::expect("登录交易服务:");
        deliver(dlg, failure);
        QCOMPARE(statusOf(dlg), status);
        QCOMPARE(boxes.texts(), QStringList{box});
        QCOMPARE(boxes.boxes.first().parent, overDialog ? static_cast<QWidget *>(&dlg) : nullptr);
        QCOMPARE(dlg.step(), Step::Idle);
        QVERIFY(dlg.result() != QDialog::Accepted);
        // Progress the quote connection still reports does not write over the failure.
        emit Quillon::CQuillonConnection::Instance().initializeProgress(QStringLiteral("正在下载代码表"), 8, 3);
        emit Quillon::CQuillonConnection::Instance().initializeProgress(QStringLiteral("正在连接"), 0, 0);
        QCOMPARE(statusOf(dlg), status);

        // The failed step's success arriving late changes nothing; the user can try again.
        deliver(dlg, ok(103));
        QCOMPARE(dlg.result(), 0);
        press(dlg);
        QCOMPARE(statusOf(dlg), QString("正在登录交易..."));
        QCOMPARE(dlg.step(), Step::TradeLogin);
    }

    void successRepliesWithoutStatusMembersCount()
    {
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        detachFromLibrary(dlg);
        type(dlg, "demo", "demo123");
        press(dlg);
        deliver(dlg, reply({{"process_type", 1}}));
        QCOMPARE(dlg.step(), Step::PushLogin);
        deliver(dlg, reply({{"process_type", 2}}));
        QTRY_COMPARE_WITH_TIMEOUT(dlg.step(), Step::MenuRights, 10000);
        // A menu_config that is no JSON object leaves an empty tree and the chain goes on.
        CHostContext::instance().setMenuRights({{"旧", {}}});
        deliver(dlg, reply({{"process_type", 102}, {"menu_config", "[1,2]"}}));
        QVERIFY(CHostContext::instance().menuRights().isEmpty());
        QCOMPARE(dlg.step(), Step::CapitalAccounts);
        deliver(dlg, reply({{"process_type", 105}}));
        deliver(dlg, reply({{"process_type", 103}}));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void repliesOutOfOrderAreIgnored()
    {
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        detachFromLibrary(dlg);
        type(dlg, "demo", "demo123");
        press(dlg);
        // Not what the trade login awaits: a final success, a later step, garbage.
        for (const QByteArray &stray :
             {ok(103), ok(2), menuRightsOk(), ok(105), QByteArray("not json"), QByteArray("[1]")})
            deliver(dlg, stray);
        QCOMPARE(dlg.step(), Step::TradeLogin);
        QCOMPARE(statusOf(dlg), QString("正在登录交易..."));
        QVERIFY(dlg.isVisible());
        // A second reply 1 after the first was acted on is stray as well.
        deliver(dlg, ok(1));
        deliver(dlg, reply({{"process_type", 1}, {"login_status", -1}, {"describe", "迟到"}}));
        QCOMPARE(dlg.step(), Step::PushLogin);
        QVERIFY(boxes.boxes.isEmpty());
        // The code list of a quote connection the chain did not open is not its cue.
        emit Quillon::CQuillonConnection::Instance().updateCodeListFinished();
        QCOMPARE(dlg.step(), Step::PushLogin);
    }

    void repliesOfAnEarlierAttemptAreDropped()
    {
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        detachFromLibrary(dlg);
        type(dlg, "demo", "demo123");
        driveTo(dlg, Step::MenuRights);
        const quint32 first = dlg.generation();

        press(dlg);
        QCOMPARE(dlg.generation(), first + 1);
        deliver(dlg, menuRightsOk());
        QCOMPARE(dlg.step(), Step::TradeLogin);
        QCOMPARE(statusOf(dlg), QString("正在登录交易..."));

        // A reply queued from another thread before the user pressed again is dropped...
        std::thread([&dlg] { deliver(dlg, ok(1)); }).join();
        press(dlg);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dlg.step(), Step::TradeLogin);
        // ...while one of the current attempt is handled on the GUI thread.
        std::thread([&dlg] { deliver(dlg, ok(1)); }).join();
        QCOMPARE(dlg.step(), Step::TradeLogin);
        QTRY_COMPARE(dlg.step(), Step::PushLogin);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void quoteOnlyStartGoesStraightToTheQuoteConnection()
    {
        // This test binary has a folder of its own, so the entry disturbs no other test.
        const QString marker = QCoreApplication::applicationDirPath() + "/no_auth";
        QVERIFY(QDir().mkpath(marker));
        const auto removeMarker = qScopeGuard([&] { QDir(marker).removeRecursively(); });

        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        detachFromLibrary(dlg);
        type(dlg, " demo ", "demo123");
        StatusRecorder statuses(dlg);
        press(dlg);
        QCOMPARE(dlg.step(), Step::QuoteConnecting);
        QTRY_COMPARE_WITH_TIMEOUT(dlg.step(), Step::MenuRights, 10000);
        QVERIFY(!statuses.texts.contains("正在登录交易..."));
        QVERIFY(!statuses.texts.contains("正在登录推送服务..."));
        // The later requests carry the field's text as typed; nothing was saved.
        QCOMPARE(dlg.currentAccount().user, std::string(" demo "));
        QVERIFY(config().getCurrentUser().user.empty());
        QVERIFY(config().getAllUser().isEmpty());
        deliver(dlg, menuRightsOk());
        deliver(dlg, ok(105));
        deliver(dlg, ok(103));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void quoteConnectionFailureEndsTheAttempt()
    {
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        detachFromLibrary(dlg);
        type(dlg, "demo", "demo123");
        driveTo(dlg, Step::PushLogin);
        Quillon::CQuillonConnection::setSimulatedFailure(true);
        deliver(dlg, ok(2));
        QTRY_COMPARE_WITH_TIMEOUT(dlg.step(), Step::Idle, 5000);
        const QString reason = Quillon::CQuillonConnection::Instance().errorMsg();
        QVERIFY(!reason.isEmpty());
        QCOMPARE(boxes.texts(), QStringList{reason});
        QCOMPARE(boxes.boxes.first().parent, nullptr);
        QCOMPARE(statusOf(dlg), reason);
    }

    void quoteConnectionThatDoesNotStartShowsItsReason()
    {
        BoxWatcher boxes;
        auto &connection = Quillon::CQuillonConnection::Instance();
        Quillon::CQuillonConnection::setStepInterval(1000);
        QVERIFY(connection.Connect(QString(), 1));
        CLoginDlg dlg(&connection);
        detachFromLibrary(dlg);
        type(dlg, "demo", "demo123");
        driveTo(dlg, Step::PushLogin);
        deliver(dlg, ok(2));
        QCOMPARE(dlg.step(), Step::Idle);
        QCOMPARE(boxes.texts(), QStringList{connection.errorMsg()});
        QCOMPARE(boxes.boxes.first().parent, nullptr);
        // The account saved at the push login stays saved.
        QCOMPARE(config().getCurrentUser().user, std::string("demo"));
    }

    void connectionNotices_data()
    {
        QTest::addColumn<bool>("realMode");
        QTest::addColumn<QList<QByteArray>>("notices");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("tradeUp");
        QTest::addColumn<bool>("pushUp");
        const auto n = [](int tradeType, int status, int kind) {
            return reply({{"func", "Connect_Status"},
                          {"trade_type", tradeType},
                          {"connection_status", status},
                          {"connection_type", kind}});
        };
        QTest::newRow("trade lost") << true << QList<QByteArray>{n(0, 2, 2)} << "交易服务连接失败，请稍后再试..."
                                    << false << true;
        QTest::newRow("push lost") << true << QList<QByteArray>{n(2, 2, 3)} << "推送服务连接失败，请稍后再试..." << true
                                   << false;
        QTest::newRow("trade then push lost") << true << QList<QByteArray>{n(0, 2, 2), n(0, 2, 3)}
                                              << "交易/推送服务连接失败，请稍后再试..." << false << false;
        QTest::newRow("simulated notice in real mode")
            << true << QList<QByteArray>{n(1, 2, 2)} << "正在登录交易..." << true << true;
        QTest::newRow("real notice in simulated mode")
            << false << QList<QByteArray>{n(2, 2, 3)} << "正在登录交易..." << true << true;
        QTest::newRow("simulated notice in simulated mode")
            << false << QList<QByteArray>{n(1, 2, 3)} << "推送服务连接失败，请稍后再试..." << true << false;
        QTest::newRow("not lost") << true << QList<QByteArray>{n(0, 1, 2)} << "正在登录交易..." << true << true;
        QTest::newRow("other service") << true << QList<QByteArray>{n(0, 2, 4)} << "正在登录交易..." << true << true;
        QTest::newRow("other func") << true
                                    << QList<QByteArray>{reply(
                                           {{"func", "Other"}, {"connection_status", 2}, {"connection_type", 2}})}
                                    << "正在登录交易..." << true << true;
    }
    void connectionNotices()
    {
        QFETCH(bool, realMode);
        QFETCH(QList<QByteArray>, notices);
        QFETCH(QString, status);
        QFETCH(bool, tradeUp);
        QFETCH(bool, pushUp);
        config().addUser(account("sim", "sim123", true, false, true));
        if (!realMode)
            config().setCurrentUser("sim");
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        detachFromLibrary(dlg);
        QCOMPARE(dlg.isRealMode(), realMode);
        type(dlg, "demo", "demo123");
        press(dlg);
        for (const QByteArray &notice : notices)
            deliver(dlg, notice);
        QCOMPARE(statusOf(dlg), status);
        QCOMPARE(dlg.tradeLinkUp(), tradeUp);
        QCOMPARE(dlg.pushLinkUp(), pushUp);
        // A notice does not stop the chain.
        QCOMPARE(dlg.step(), Step::TradeLogin);
        // A new attempt counts both links as up again.
        press(dlg);
        QVERIFY(dlg.tradeLinkUp() && dlg.pushLinkUp());
    }

    void closeInTheMiddleRejectsAndLateRepliesReachNobody()
    {
        revodSetWorkerCallbacks(true);
        revodSetReplyDelay(50);
        auto dlg = std::make_unique<CLoginDlg>(&Quillon::CQuillonConnection::Instance());
        type(*dlg, "demo", "demo123");
        press(*dlg);
        dlg->findChild<QPushButton *>("close")->click();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QVERIFY(!dlg->isVisible());
        // The trade login's reply has been handed out (to nobody) by now.
        QVERIFY(settleTradeReplies());
        QCOMPARE(dlg->step(), Step::TradeLogin);
        // Nothing is under way any more that could reach the dialog once it is gone.
        dlg.reset();
        QCOMPARE(revodPendingReplies(), 0);
    }

    void escapeRejectsAndUnregisters()
    {
        revodSetReplyDelay(30);
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        type(dlg, "demo", "demo123");
        press(dlg);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(settleTradeReplies());
        QCOMPARE(dlg.step(), Step::TradeLogin);
    }
};

HOST_TEST_MAIN(TestLoginChain)
#include "tst_loginchain.moc"
