// The trade library stand-in: login chain replies, callback safety on both threads,
// password change, trade panels and window, lock over the bus, run-time entries.

#include "support/BusSpy.h"
#include "support/FifoGuard.h"
#include "support/ModalGuard.h"
#include "support/TestSupport.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/QuoteSnapshot.h>
#include <Quillon/SystemConfig.h>
#include <revod/revod.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Collects what a registered callback receives, from whichever thread it came.
struct Recorder
{
    QMutex mutex;
    QList<QJsonObject> replies;
    QList<QByteArray> texts;
    QList<bool> onGuiThread;
    std::atomic<bool> unregisterOnFirst{false};
    std::atomic<int> sleepMs{0};
    std::atomic<int> entered{0};
    std::atomic<int> finished{0};

    static void callback(const char *text, void *context)
    {
        auto *self = static_cast<Recorder *>(context);
        ++self->entered;
        if (self->sleepMs > 0)
            QThread::msleep(self->sleepMs);
        {
            QMutexLocker lock(&self->mutex);
            self->texts.append(QByteArray(text));
            self->replies.append(QJsonDocument::fromJson(text).object());
            self->onGuiThread.append(QThread::currentThread() == qApp->thread());
        }
        if (self->unregisterOnFirst.exchange(false))
            WT_FUNC_UNREGISTERCALLBACK(&Recorder::callback, self);
        ++self->finished;
    }

    int count()
    {
        QMutexLocker lock(&mutex);
        return replies.size();
    }
    QJsonObject at(int i)
    {
        QMutexLocker lock(&mutex);
        return replies.value(i);
    }
};

// Keeps a failed check from leaving a dangling registration behind for later tests.
struct Registration
{
    explicit Registration(Recorder *r)
        : recorder(r)
    {
        WT_FUNC_REGISTERCALLBACK(&Recorder::callback, recorder);
    }
    ~Registration() { WT_FUNC_UNREGISTERCALLBACK(&Recorder::callback, recorder); }
    Recorder *recorder;
};

struct PasswordRecorder
{
    QMutex mutex;
    QList<QJsonObject> results;
    QList<void *> users;

    static void callback(const char *json, void *user)
    {
        PasswordRecorder *self = instance();
        QMutexLocker lock(&self->mutex);
        self->results.append(QJsonDocument::fromJson(json).object());
        self->users.append(user);
    }
    static PasswordRecorder *instance()
    {
        static PasswordRecorder recorder;
        return &recorder;
    }
    int count()
    {
        QMutexLocker lock(&mutex);
        return results.size();
    }
};

const int kDelay = 20;

// The trade window's lock button.
QPushButton *lockButton(QWidget *tradeWindow)
{
    const QList<QPushButton *> buttons = tradeWindow->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == QStringLiteral("锁定交易"))
            return button;
    }
    return nullptr;
}

// The trade library's unlock prompt on the screen, or null.
QDialog *unlockPrompt()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *d = qobject_cast<QDialog *>(w);
        if (d && d->isVisible() && d->windowTitle() == QStringLiteral("解锁交易"))
            return d;
    }
    return nullptr;
}

// The password typed into the prompt on the screen, and 解锁 pressed.
void unlockWith(const QString &password)
{
    QDialog *prompt = unlockPrompt();
    prompt->findChild<QLineEdit *>()->setText(password);
    prompt->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

class TestRevod : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginChainAnswersInOrder_data();
    void loginChainAnswersInOrder();
    void loginAnswersInTheAccountsMode_data();
    void loginAnswersInTheAccountsMode();
    void unusableAccountsFileRefuses_data();
    void unusableAccountsFileRefuses();
    void unregisterInsideCallbackStopsDelivery_data();
    void unregisterInsideCallbackStopsDelivery();
    void unregisterWaitsForCallOnWorker();
    void passwordChange();
    void accountsWithoutTradePasswordTradeWithTheLoginPassword();
    void connectionInfoListsBothServices();
    void moduleEntryBuildsTradeWidgets_data();
    void moduleEntryBuildsTradeWidgets();
    void orderChecks_data();
    void orderChecks();
    void positionsFollowTheQuote();
    void tradeWindowIsOnePerFrame();
    void tradeWindowOpensOverItsMainWindow();
    void lockAndUnlockGoOverTheBus();
    void showTradeWhileLockedAsksForPassword();
    void theUnlockPromptLiesOverItsWindowAndEndsWithIt_data();
    void theUnlockPromptLiesOverItsWindowAndEndsWithIt();
    void withTwoWindowsThePromptGoesOverTheOneThatAsked_data();
    void withTwoWindowsThePromptGoesOverTheOneThatAsked();
    void withTwoWindowsTheTradeWindowOpensOverItsOwn_data();
    void withTwoWindowsTheTradeWindowOpensOverItsOwn();
    void runtimeEntriesResolveByAbsolutePath();

private:
    void login(const QByteArray &user, const QByteArray &password, bool real);

    QTemporaryDir m_dir;
};

void TestRevod::initTestCase()
{
    TestSupport::WarningGuard::install();
    QVERIFY(m_dir.isValid());
    // A private copy, so password changes never touch the program folder.
    const QString accounts = m_dir.filePath(QStringLiteral("accounts.json"));
    QVERIFY(QFile::copy(TestSupport::programDir() + QStringLiteral("/revod_data/accounts.json"), accounts));
    QFile::setPermissions(accounts, QFile::ReadOwner | QFile::WriteOwner);
    revodSetAccountsFile(accounts.toUtf8().constData());
    revodSetReplyDelay(kDelay);
    Quillon::CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
    WT_FUNC_INIT();
}

void TestRevod::init()
{
    revodSetWorkerCallbacks(false);
}

void TestRevod::cleanup()
{
    revodSetWorkerCallbacks(false);
}

void TestRevod::login(const QByteArray &user, const QByteArray &password, bool real)
{
    Recorder r;
    Registration registration(&r);
    WT_FUNC_REAL_SIM_SWITCH(real ? 1 : 0, 2);
    WT_FUNC_LOGIN(user, password, 2);
    QTRY_COMPARE(r.count(), 1);
    WT_FUNC_UNREGISTERCALLBACK(&Recorder::callback, &r);
    QCOMPARE(r.at(0).value(QStringLiteral("login_status")).toInt(-99), 0);
}

void TestRevod::loginChainAnswersInOrder_data()
{
    QTest::addColumn<bool>("worker");
    QTest::newRow("gui thread") << false;
    QTest::newRow("worker thread") << true;
}

void TestRevod::loginChainAnswersInOrder()
{
    QFETCH(bool, worker);
    revodSetWorkerCallbacks(worker);
    Recorder r;
    Registration registration(&r);
    WT_FUNC_REAL_SIM_SWITCH(1, 2);

    // Each step starts when the previous answer arrived, as the login dialog does.
    WT_FUNC_LOGIN("demo", "demo123", 2);
    QTRY_COMPARE(r.count(), 1);
    WT_FUNC_LOGIN_PUSH("demo", "demo123", 2);
    QTRY_COMPARE(r.count(), 2);
    WT_FUNC_MENURIGHT("demo");
    QTRY_COMPARE(r.count(), 3);
    WT_FUNC_QUERYCAPTIALLIST("demo");
    QTRY_COMPARE(r.count(), 4);
    WT_FUNC_GETTRADESTOCKLIST("demo");
    QTRY_COMPARE(r.count(), 5);
    WT_FUNC_UNREGISTERCALLBACK(&Recorder::callback, &r);

    const QList<int> expected{1, 2, 102, 105, 103};
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject reply = r.at(i);
        QCOMPARE(reply.value(QStringLiteral("process_type")).toInt(), expected.at(i));
        const QString status = i < 2 ? QStringLiteral("login_status") : QStringLiteral("error_no");
        QVERIFY2(reply.contains(status) && reply.value(status).toInt(-1) == 0, r.texts.at(i).constData());
        QCOMPARE(r.onGuiThread.at(i), !worker);
    }
    // The menu rights travel as JSON text of an object holding the toolbox group.
    const QJsonDocument rights =
        QJsonDocument::fromJson(r.at(2).value(QStringLiteral("menu_config")).toString().toUtf8());
    QVERIFY(rights.isObject());
    bool toolbox = false;
    for (const QJsonValue group : rights.object()) {
        if (group.toObject().value(QStringLiteral("name")).toString() == QStringLiteral("工具箱"))
            toolbox = !group.toObject().value(QStringLiteral("children")).toArray().isEmpty();
    }
    QVERIFY(toolbox);
    QVERIFY(WT_FUNC_ISLOGIN());
    for (const QByteArray &text : qAsConst(r.texts))
        QVERIFY(!text.contains("demo123"));
}

void TestRevod::loginAnswersInTheAccountsMode_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("real");
    QTest::addColumn<bool>("accepted");
    // The mode the account trades in: the reply's "trade_type", 1 simulated, 2 real.
    QTest::addColumn<int>("tradeType");
    QTest::newRow("wrong password") << QByteArray("demo") << QByteArray("demo124") << true << false << 0;
    QTest::newRow("unknown user") << QByteArray("nobody") << QByteArray("demo123") << true << false << 0;
    QTest::newRow("empty password") << QByteArray("demo") << QByteArray() << true << false << 0;
    // Each account logs in in its own mode, whichever mode was switched to.
    QTest::newRow("real account, real mode") << QByteArray("demo") << QByteArray("demo123") << true << true << 2;
    QTest::newRow("real account, simulated mode") << QByteArray("demo") << QByteArray("demo123") << false << true << 2;
    QTest::newRow("simulated account, real mode") << QByteArray("sim") << QByteArray("sim123") << true << true << 1;
    QTest::newRow("simulated account, simulated mode")
        << QByteArray("sim") << QByteArray("sim123") << false << true << 1;
}

void TestRevod::loginAnswersInTheAccountsMode()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(bool, real);
    QFETCH(bool, accepted);
    QFETCH(int, tradeType);
    Recorder r;
    Registration registration(&r);
    WT_FUNC_REAL_SIM_SWITCH(real ? 1 : 0, 2);
    WT_FUNC_LOGIN(user, password, 2);
    QTRY_COMPARE(r.count(), 1);
    WT_FUNC_UNREGISTERCALLBACK(&Recorder::callback, &r);

    const QJsonObject reply = r.at(0);
    QCOMPARE(reply.value(QStringLiteral("process_type")).toInt(), 1);
    QCOMPARE(reply.value(QStringLiteral("login_status")).toInt() == 0, accepted);
    QCOMPARE(WT_FUNC_ISLOGIN(), accepted);
    QCOMPARE(reply.value(QStringLiteral("trade_type")).toInt(), tradeType);
    if (!accepted)
        QVERIFY(!reply.value(QStringLiteral("describe")).toString().isEmpty());
    else
        // The library now trades in the account's mode: its connections say so.
        QCOMPARE(QJsonDocument::fromJson(WT_FUNC_CONNECTION_INFO())
                     .array()
                     .first()
                     .toObject()
                     .value(QStringLiteral("trade_type"))
                     .toInt(),
                 tradeType);
    if (!password.isEmpty())
        QVERIFY(!r.texts.at(0).contains(password));
}

// A missing accounts file, or a FIFO in its place (never opened: the login would wait for a
// writer), refuses the login.
void TestRevod::unusableAccountsFileRefuses_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("missing") << false;
    QTest::newRow("a FIFO") << true;
}

void TestRevod::unusableAccountsFileRefuses()
{
    QFETCH(bool, fifo);
    const QString accounts = m_dir.filePath(QStringLiteral("unusable.json"));
    std::unique_ptr<TestSupport::FifoGuard> guard;
    if (fifo) {
        guard = std::make_unique<TestSupport::FifoGuard>(QStringList{accounts});
        QVERIFY(guard->made());
    }
    revodSetAccountsFile(accounts.toUtf8().constData());
    Recorder r;
    {
        Registration registration(&r);
        WT_FUNC_REAL_SIM_SWITCH(1, 2);
        WT_FUNC_LOGIN("demo", "demo123", 2);
        QTRY_COMPARE(r.count(), 1);
    }
    revodSetAccountsFile(m_dir.filePath(QStringLiteral("accounts.json")).toUtf8().constData());
    if (guard)
        QVERIFY2(guard->faults().isEmpty(), qPrintable(guard->faults()));
    QVERIFY(r.at(0).value(QStringLiteral("login_status")).toInt() != 0);
    QVERIFY(!r.at(0).value(QStringLiteral("describe")).toString().isEmpty());
    QVERIFY(!WT_FUNC_ISLOGIN());
}

void TestRevod::unregisterInsideCallbackStopsDelivery_data()
{
    QTest::addColumn<bool>("worker");
    QTest::newRow("gui thread") << false;
    QTest::newRow("worker thread") << true;
}

void TestRevod::unregisterInsideCallbackStopsDelivery()
{
    QFETCH(bool, worker);
    revodSetWorkerCallbacks(worker);
    Recorder leaving;
    Recorder staying;
    leaving.unregisterOnFirst = true;
    Registration leavingRegistration(&leaving);
    Registration stayingRegistration(&staying);

    WT_FUNC_QUERYCAPTIALLIST("demo");
    WT_FUNC_GETTRADESTOCKLIST("demo");
    WT_FUNC_MENURIGHT("demo");
    // Each reply reaches the recorders in the order they registered: the third one has
    // reached "staying", so it has passed "leaving" already.
    QTRY_COMPARE(staying.count(), 3);
    QCOMPARE(leaving.count(), 1);
    QCOMPARE(leaving.at(0).value(QStringLiteral("process_type")).toInt(), 105);
    WT_FUNC_UNREGISTERCALLBACK(&Recorder::callback, &staying);

    // Nothing reaches either once both are gone: the reply reaches one registered now.
    Recorder later;
    Registration laterRegistration(&later);
    WT_FUNC_QUERYCAPTIALLIST("demo");
    QTRY_COMPARE(later.count(), 1);
    QCOMPARE(staying.count(), 3);
    QCOMPARE(leaving.count(), 1);
}

void TestRevod::unregisterWaitsForCallOnWorker()
{
    // The context may be freed right after unregistering: a call still running on the
    // worker must have ended by then.
    revodSetWorkerCallbacks(true);
    Recorder r;
    r.sleepMs = 400;
    Registration registration(&r);
    WT_FUNC_QUERYCAPTIALLIST("demo");
    QTRY_VERIFY_WITH_TIMEOUT(r.entered.load() == 1, 5000);
    WT_FUNC_UNREGISTERCALLBACK(&Recorder::callback, &r);
    QCOMPARE(r.finished.load(), 1);
    QCOMPARE(r.count(), 1);
}

void TestRevod::passwordChange()
{
    PasswordRecorder *rec = PasswordRecorder::instance();
    const int before = rec->count();
    int marker = 0;
    login("demo", "demo123", true);
    WT_FUNC_REG_MODIFYPWD_CALLBACK(&PasswordRecorder::callback, &marker);

    WT_FUNC_MODIFYPWD("wrong1", "newpass1");
    QTRY_COMPARE(rec->count(), before + 1);
    QVERIFY(rec->results.at(before).value(QStringLiteral("error_no")).toInt() != 0);
    QVERIFY(!rec->results.at(before).value(QStringLiteral("error_info")).toString().isEmpty());
    QCOMPARE(rec->users.at(before), static_cast<void *>(&marker));

    WT_FUNC_MODIFYPWD("demo123", "newpass1");
    QTRY_COMPARE(rec->count(), before + 2);
    QCOMPARE(rec->results.at(before + 1).value(QStringLiteral("error_no")).toInt(-1), 0);

    // The trade password changed, the login password did not: demo/demo123 still logs in,
    // the new password does not, and the file holds no clear text.
    login("demo", "demo123", true);
    {
        Recorder r;
        Registration registration(&r);
        WT_FUNC_LOGIN("demo", "newpass1", 2);
        QTRY_COMPARE(r.count(), 1);
        QCOMPARE(r.at(0).value(QStringLiteral("login_status")).toInt(), -1);
    }
    login("demo", "demo123", true);
    QFile file(m_dir.filePath(QStringLiteral("accounts.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("newpass1"));

    // The old trade password no longer changes it. Withdrawn with a null user: a later result
    // still comes, with that null user.
    WT_FUNC_REG_MODIFYPWD_CALLBACK(&PasswordRecorder::callback, nullptr);
    WT_FUNC_MODIFYPWD("demo123", "other12");
    QTRY_COMPARE(rec->count(), before + 3);
    QVERIFY(rec->results.at(before + 2).value(QStringLiteral("error_no")).toInt() != 0);
    WT_FUNC_MODIFYPWD("newpass1", "demo123");
    QTRY_COMPARE(rec->count(), before + 4);
    QCOMPARE(rec->users.at(before + 3), nullptr);
    QCOMPARE(rec->results.at(before + 3).value(QStringLiteral("error_no")).toInt(-1), 0);
}

void TestRevod::accountsWithoutTradePasswordTradeWithTheLoginPassword()
{
    // A file written before trade passwords existed: the login password serves for both until
    // the trade password is changed, and the change leaves the login password as it was.
    QFile shipped(m_dir.filePath(QStringLiteral("accounts.json")));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(shipped.readAll()).object();
    QJsonArray accounts = root.value(QStringLiteral("accounts")).toArray();
    for (int i = 0; i < accounts.size(); ++i) {
        QJsonObject account = accounts.at(i).toObject();
        account.remove(QStringLiteral("tradeSalt"));
        account.remove(QStringLiteral("tradeSha256"));
        accounts[i] = account;
    }
    root.insert(QStringLiteral("accounts"), accounts);
    const QString legacy = m_dir.filePath(QStringLiteral("legacy.json"));
    QFile out(legacy);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(root).toJson());
    out.close();
    revodSetAccountsFile(legacy.toUtf8().constData());

    login("sim", "sim123", false);
    PasswordRecorder *rec = PasswordRecorder::instance();
    const int before = rec->count();
    WT_FUNC_REG_MODIFYPWD_CALLBACK(&PasswordRecorder::callback, nullptr);
    WT_FUNC_MODIFYPWD("sim123", "trade99");
    QTRY_COMPARE(rec->count(), before + 1);
    QCOMPARE(rec->results.at(before).value(QStringLiteral("error_no")).toInt(-1), 0);
    login("sim", "sim123", false);
    // The login password is no longer the trade password.
    WT_FUNC_MODIFYPWD("sim123", "trade77");
    QTRY_COMPARE(rec->count(), before + 2);
    QVERIFY(rec->results.at(before + 1).value(QStringLiteral("error_no")).toInt() != 0);
    WT_FUNC_MODIFYPWD("trade99", "trade77");
    QTRY_COMPARE(rec->count(), before + 3);
    QCOMPARE(rec->results.at(before + 2).value(QStringLiteral("error_no")).toInt(-1), 0);

    revodSetAccountsFile(shipped.fileName().toUtf8().constData());
}

void TestRevod::connectionInfoListsBothServices()
{
    login("sim", "sim123", false);
    const QJsonDocument doc = QJsonDocument::fromJson(WT_FUNC_CONNECTION_INFO());
    QVERIFY(doc.isArray());
    QCOMPARE(doc.array().size(), 2);
    QList<int> types;
    for (const QJsonValue v : doc.array()) {
        const QJsonObject o = v.toObject();
        for (const char *key :
             {"connection_type", "connection_status", "trade_type", "login_status", "server_ip", "port", "desc"})
            QVERIFY2(o.contains(QLatin1String(key)), key);
        QCOMPARE(o.value(QStringLiteral("trade_type")).toInt(), 1);
        types.append(o.value(QStringLiteral("connection_type")).toInt());
    }
    QCOMPARE(types, (QList<int>{2, 3}));
    QCOMPARE(doc.array().at(0).toObject().value(QStringLiteral("connection_status")).toInt(), 1);
}

void TestRevod::moduleEntryBuildsTradeWidgets_data()
{
    QTest::addColumn<QJsonObject>("config");
    QTest::addColumn<bool>("built");
    QTest::newRow("order") << QJsonObject{{"module", "order"}, {"bs", 1}} << true;
    QTest::newRow("positions") << QJsonObject{{"module", "positions"}} << true;
    QTest::newRow("asset") << QJsonObject{{"module", "asset"}} << true;
    QTest::newRow("unknown") << QJsonObject{{"module", "chart"}} << false;
    QTest::newRow("no module") << QJsonObject{{"bs", 0}} << false;
    QTest::newRow("module not text") << QJsonObject{{"module", 3}} << false;
    QTest::newRow("empty") << QJsonObject() << false;
}

void TestRevod::moduleEntryBuildsTradeWidgets()
{
    QFETCH(QJsonObject, config);
    QFETCH(bool, built);
    QScopedPointer<QWidget> widget(WT_FUNC_MODULE(config));
    QCOMPARE(widget != nullptr, built);
    if (!built)
        return;
    auto *trade = qobject_cast<OlmTrade::CTradeWidget *>(widget.data());
    QVERIFY(trade);
    QVERIFY(!widget->parent());
    // The parameters come back, so the host writes them into the panel unchanged.
    const QJsonObject params = trade->configure();
    for (auto it = config.constBegin(); it != config.constEnd(); ++it)
        QCOMPARE(params.value(it.key()), it.value());
    QVERIFY(!trade->preEvent(nullptr));
}

namespace {

// The order form of a trade panel, driven the way a user fills it in.
struct OrderForm
{
    QScopedPointer<QWidget> widget{WT_FUNC_MODULE(QJsonObject{{"module", "order"}, {"bs", 0}})};
    OlmTrade::CTradeWidget *trade() const { return qobject_cast<OlmTrade::CTradeWidget *>(widget.data()); }
    template <class T>
    T *field(const char *name) const
    {
        return widget->findChild<T *>(QLatin1String(name));
    }
    QString place(bool buy, int market, const QString &code, double price, int quantity)
    {
        trade()->setParam(QJsonObject{{"bs", buy ? 0 : 1}});
        trade()->setStock(QJsonObject{{"setcode", market}, {"code", code}});
        field<QLineEdit>("code")->setText(code);
        field<QDoubleSpinBox>("price")->setValue(price);
        field<QSpinBox>("quantity")->setValue(quantity);
        widget->findChild<QPushButton *>(buy ? QStringLiteral("submitBuy") : QStringLiteral("submitSell"))->click();
        return field<QLabel>("status")->text();
    }
};

qint64 heldIn(const QTableWidget *table, const QString &code)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() == code)
            return table->item(row, 2)->text().toLongLong();
    }
    return 0;
}

} // namespace

void TestRevod::orderChecks_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<int>("market");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("priceAt"); // "last", "up" or "down" of the quote, or "zero"
    QTest::addColumn<int>("steps");       // price steps added to it
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("refusal"); // part of the reason, empty when the order fills

    // Each row starts from 300 shares of 600000 bought at the last price.
    QTest::newRow("buy at the last price") << true << 1 << "600000"
                                           << "last" << 0 << 200 << "";
    QTest::newRow("buy at limit-up") << true << 1 << "600000"
                                     << "up" << 0 << 100 << "";
    QTest::newRow("buy above limit-up") << true << 1 << "600000"
                                        << "up" << 1 << 100 << "高于涨停价";
    QTest::newRow("sell above limit-up") << false << 1 << "600000"
                                         << "up" << 1 << 100 << "高于涨停价";
    QTest::newRow("sell at limit-down") << false << 1 << "600000"
                                        << "down" << 0 << 100 << "";
    QTest::newRow("sell below limit-down") << false << 1 << "600000"
                                           << "down" << -1 << 100 << "低于跌停价";
    QTest::newRow("buy below limit-down") << true << 1 << "600000"
                                          << "down" << -1 << 100 << "低于跌停价";
    QTest::newRow("unknown code") << true << 1 << "600999"
                                  << "zero" << 0 << 100 << "证券代码 600999 不存在";
    QTest::newRow("code of the other market") << true << 0 << "600000"
                                              << "zero" << 0 << 100 << "不存在";
    QTest::newRow("index") << true << 1 << "000001"
                           << "last" << 0 << 100 << "是指数，不能交易";
    QTest::newRow("odd lot") << true << 1 << "600000"
                             << "last" << 0 << 150 << "100股的整数倍";
    QTest::newRow("no quantity") << true << 1 << "600000"
                                 << "last" << 0 << 0 << "100股的整数倍";
    QTest::newRow("odd lot sell") << false << 1 << "600000"
                                  << "last" << 0 << 50 << "100股的整数倍";
    QTest::newRow("sell more than held") << false << 1 << "600000"
                                         << "last" << 0 << 400 << "可卖数量不足";
    QTest::newRow("sell what is held") << false << 1 << "600000"
                                       << "last" << 0 << 300 << "";
    QTest::newRow("sell what is not held") << false << 0 << "000001"
                                           << "last" << 0 << 100 << "可卖数量不足";
    QTest::newRow("more than the cash") << true << 1 << "600519"
                                        << "last" << 0 << 100000 << "可用资金不足";
}

void TestRevod::orderChecks()
{
    QFETCH(bool, buy);
    QFETCH(int, market);
    QFETCH(QString, code);
    QFETCH(QString, priceAt);
    QFETCH(int, steps);
    QFETCH(int, quantity);
    QFETCH(QString, refusal);

    login("sim", "sim123", false);
    Quillon::QuoteSnapshot base;
    QVERIFY(Quillon::GetQuoteSnapshot(1, "600000", base));
    Quillon::QuoteSnapshot quote;
    Quillon::GetQuoteSnapshot(market, code, quote);
    double price = priceAt == "up"     ? quote.limitUp
                   : priceAt == "down" ? quote.limitDown
                   : priceAt == "last" ? quote.last
                                       : 10.0;
    price += steps * quote.priceStep;

    OrderForm form;
    QScopedPointer<QWidget> positions(WT_FUNC_MODULE(QJsonObject{{"module", "positions"}}));
    auto *table = positions->findChild<QTableWidget *>();
    QCOMPARE(form.place(true, 1, "600000", base.last, 300), QStringLiteral("委托已成交"));
    const qint64 before = heldIn(table, code);

    const QString status = form.place(buy, market, code, price, quantity);
    const qint64 after = heldIn(table, code);
    if (refusal.isEmpty()) {
        QCOMPARE(status, QStringLiteral("委托已成交"));
        QCOMPARE(after, before + (buy ? quantity : -quantity));
    } else {
        QVERIFY2(status.contains(refusal), qPrintable(status));
        QCOMPARE(after, before);
    }

    // Back to an empty account for the next row.
    const qint64 held = heldIn(table, "600000");
    if (held > 0)
        QCOMPARE(form.place(false, 1, "600000", base.last, int(held)), QStringLiteral("委托已成交"));
    QCOMPARE(table->rowCount(), 0);
}

void TestRevod::positionsFollowTheQuote()
{
    login("sim", "sim123", false);
    Quillon::QuoteSnapshot quote;
    QVERIFY(Quillon::GetQuoteSnapshot(0, "000001", quote));
    QVERIFY(!quote.name.isEmpty());
    QVERIFY(quote.limitDown < quote.last && quote.last < quote.limitUp);

    // Choosing a stock fills its name, last price and price range from the quote.
    OrderForm form;
    form.trade()->setStock(QJsonObject{{"setcode", 0}, {"code", "000001"}});
    QCOMPARE(form.field<QLineEdit>("name")->text(), quote.name);
    QVERIFY(form.field<QLineEdit>("name")->isReadOnly());
    QCOMPARE(form.field<QDoubleSpinBox>("price")->value(), quote.last);
    QCOMPARE(form.field<QLabel>("range")->text(),
             QString::number(quote.limitDown, 'f', 2) + " - " + QString::number(quote.limitUp, 'f', 2));

    // Bought at limit-down, valued at the last price: a floating profit, not the cost.
    QCOMPARE(form.place(true, 0, "000001", quote.limitDown, 500), QStringLiteral("委托已成交"));
    QScopedPointer<QWidget> positions(WT_FUNC_MODULE(QJsonObject{{"module", "positions"}}));
    auto *table = positions->findChild<QTableWidget *>();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), quote.name);
    QCOMPARE(table->item(0, 3)->text().toDouble(), quote.limitDown);
    QCOMPARE(table->item(0, 4)->text().toDouble(), quote.last);
    const double profit = 500 * (quote.last - quote.limitDown);
    QVERIFY(profit > 0);
    QCOMPARE(table->item(0, 6)->text(), QLocale(QLocale::Chinese, QLocale::China).toString(profit, 'f', 2));
    QScopedPointer<QWidget> asset(WT_FUNC_MODULE(QJsonObject{{"module", "asset"}}));
    QStringList figures;
    for (const QLabel *label : asset->findChildren<QLabel *>())
        figures << label->text();
    QVERIFY2(figures.contains(table->item(0, 6)->text()), qPrintable(figures.join(", ")));

    // The direction comes from "bs" and names the form.
    QSignalSpy title(form.widget.data(), &QWidget::windowTitleChanged);
    form.trade()->setParam(QJsonObject{{"bs", 1}});
    QCOMPARE(title.count(), 1);
    QCOMPARE(form.trade()->configure().value(QStringLiteral("bs")).toInt(), 1);
    QCOMPARE(form.place(false, 0, "000001", quote.last, 500), QStringLiteral("委托已成交"));
    QCOMPARE(table->rowCount(), 0);
}

void TestRevod::tradeWindowIsOnePerFrame()
{
    QWidget *first = WT_FUNC_OPEN("frame-a", false);
    QVERIFY(first);
    QVERIFY(!first->parent());
    QCOMPARE(WT_FUNC_OPEN("frame-a", false), first);
    QCOMPARE(WT_FUNC_MAINWND("frame-a"), first);
    QCOMPARE(WT_FUNC_MAINWND("frame-b"), nullptr);
    QWidget *second = WT_FUNC_OPEN("frame-b", false);
    QVERIFY(second && second != first);
    delete first;
    delete second;
    QCOMPARE(WT_FUNC_MAINWND("frame-a"), nullptr);
    QVERIFY(WT_FUNC_OPEN("frame-a", false) != nullptr);
    delete WT_FUNC_MAINWND("frame-a");
}

void TestRevod::tradeWindowOpensOverItsMainWindow()
{
    // The main window whose command opens the trade window is the active one.
    QWidget main;
    main.setGeometry(50, 100, 700, 450);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QScopedPointer<QWidget> trade(WT_FUNC_OPEN("frame-over", false));
    trade->resize(trade->minimumSizeHint()); // small enough for the test screen
    trade->show();
    QVERIFY(QTest::qWaitForWindowExposed(trade.data()));
    QVERIFY(trade->pos() != QPoint(0, 0));
    const QPoint offset = trade->frameGeometry().center() - main.frameGeometry().center();
    QVERIFY2(
        offset.manhattanLength() <= 2,
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(offset.x()).arg(offset.y()).arg(trade->width()).arg(trade->height())));

    // Shown again, it stays where the user left it.
    trade->hide();
    trade->move(20, 30);
    trade->show();
    QCOMPARE(trade->pos(), QPoint(20, 30));
}

void TestRevod::lockAndUnlockGoOverTheBus()
{
    login("sim", "sim123", false);
    // The prompt is modal to the program; the test answers it.
    TestSupport::ExpectModal prompted;
    const QByteArray frame("frame-lock");
    BusSpy spy;
    spy.listen(frame, QByteArrayLiteral("Quillon"));
    QScopedPointer<QWidget> window(WT_FUNC_OPEN(frame, false));
    QPushButton *lock = lockButton(window.data());
    QVERIFY(lock && lock->isEnabled());
    lock->click();
    QVERIFY(spy.waitForCount(1));
    QCOMPARE(spy.commands(), QStringList{QStringLiteral("MainLocked")});

    // A locked panel's press asks for the password; a wrong one keeps trading locked.
    spy.send(frame, QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "UnlockTrade"}});
    QTRY_VERIFY(unlockPrompt());
    QDialog *prompt = unlockPrompt();
    auto *password = prompt->findChild<QLineEdit *>();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    password->setText(QStringLiteral("bad-password"));
    prompt->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 1);
    QVERIFY(prompt->isVisible());
    password->setText(QStringLiteral("sim123"));
    prompt->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(spy.waitForCount(2));
    QCOMPARE(spy.commands(), (QStringList{QStringLiteral("MainLocked"), QStringLiteral("MainUnLocked")}));

    // Not locked: an unlock request asks nothing and sends nothing.
    spy.send(frame, QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "UnlockTrade"}});
    QVERIFY(BusSpy::settle(2));
    QCOMPARE(spy.count(), 2);
}

void TestRevod::showTradeWhileLockedAsksForPassword()
{
    login("sim", "sim123", false);
    TestSupport::ExpectModal prompted;
    const QByteArray frame("frame-show");
    BusSpy spy;
    spy.listen(frame, QByteArrayLiteral("Quillon"));
    QScopedPointer<QWidget> window(WT_FUNC_OPEN(frame, false));

    // Not locked: a main window showing its trade window asks nothing.
    spy.send(frame, QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "ShowTrade"}});
    QVERIFY(BusSpy::settle(2));
    QVERIFY(!unlockPrompt());

    QPushButton *lock = lockButton(window.data());
    QVERIFY(lock);
    lock->click();
    QVERIFY(spy.waitForCount(1));

    // Locked, the main window only announces the trade window: the password is asked.
    spy.send(frame, QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "ShowTrade"}});
    QTRY_VERIFY(unlockPrompt());
    QDialog *prompt = unlockPrompt();
    prompt->findChild<QLineEdit *>()->setText(QStringLiteral("sim123"));
    prompt->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(spy.waitForCount(2));
    QCOMPARE(spy.commands(), (QStringList{QStringLiteral("MainLocked"), QStringLiteral("MainUnLocked")}));
}

// The prompt speaks for the main window the request came from, found by the frame id it names
// itself with (without a window manager no window may be active): modal to the whole program,
// centred over that window, and ended as cancelled when the window closes; it never keeps the
// program running by itself. Trading stays locked until a password is given.
void TestRevod::theUnlockPromptLiesOverItsWindowAndEndsWithIt_data()
{
    QTest::addColumn<bool>("active");
    QTest::newRow("the window is active") << true;
    QTest::newRow("no window is active") << false;
}

void TestRevod::theUnlockPromptLiesOverItsWindowAndEndsWithIt()
{
    QFETCH(bool, active);
    login("sim", "sim123", false);
    TestSupport::ExpectModal prompted;
    const QByteArray frame("frame-owner");
    BusSpy spy;
    spy.listen(frame, QByteArrayLiteral("Quillon"));
    QScopedPointer<QWidget> trade(WT_FUNC_OPEN(frame, false));
    QPushButton *lock = lockButton(trade.data());
    QVERIFY(lock);
    lock->click();
    QVERIFY(spy.waitForCount(1));

    auto *owner = new QWidget;
    owner->setProperty(kRevodFrameIdProperty, frame);
    owner->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(60, 60, -300, -200));
    owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner));
    QApplication::setActiveWindow(active ? owner : nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), active ? owner : nullptr);
    spy.send(frame, QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "ShowTrade"}});
    QTRY_VERIFY(unlockPrompt());
    QPointer<QDialog> prompt = unlockPrompt();
    QCOMPARE(prompt->parentWidget(), owner);
    QCOMPARE(prompt->windowModality(), Qt::ApplicationModal);
    QVERIFY(!prompt->testAttribute(Qt::WA_QuitOnClose));
    QTRY_VERIFY(owner->frameGeometry().contains(prompt->frameGeometry()));
    QSignalSpy accepted(prompt.data(), &QDialog::accepted);

    // Its window closes (an account switch, a quit): the prompt ends, cancelled.
    owner->close();
    QTRY_VERIFY(!prompt);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.commands(), QStringList{QStringLiteral("MainLocked")});
    delete owner;

    // Still locked: asked again, the password unlocks.
    spy.send(frame, QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "ShowTrade"}});
    QTRY_VERIFY(unlockPrompt());
    unlockPrompt()->findChild<QLineEdit *>()->setText(QStringLiteral("sim123"));
    unlockPrompt()->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(spy.waitForCount(2));
    QCOMPARE(spy.commands(), (QStringList{QStringLiteral("MainLocked"), QStringLiteral("MainUnLocked")}));
}

namespace {

// Two main windows side by side on the primary screen, each naming itself with its frame id,
// as the program's do: "frame-left" of leftSize in the top left corner, "frame-right" to its
// right, filling the rest of the screen where there is room.
struct TwoWindows
{
    std::unique_ptr<QWidget> left = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> right = std::make_unique<QWidget>();

    explicit TwoWindows(QSize leftSize = QSize())
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry().adjusted(20, 20, -20, -20);
        if (!leftSize.isValid())
            leftSize = QSize(area.width() / 2 - 10, area.height());
        left->setProperty(kRevodFrameIdProperty, QByteArrayLiteral("frame-left"));
        left->setGeometry(QRect(area.topLeft(), leftSize));
        right->setProperty(kRevodFrameIdProperty, QByteArrayLiteral("frame-right"));
        const QPoint rightCorner = area.topLeft() + QPoint(leftSize.width() + 20, 0);
        right->setGeometry(QRect(rightCorner, QSize(qMax(area.right() - rightCorner.x(), 200), area.height())));
        left->show();
        right->show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(left.get()) && QTest::qWaitForWindowExposed(right.get()); }
};

} // namespace

// With two main windows open, the prompt goes over the one whose request it answers, not over
// the one that locked, and never over a window that is not shown: a request of a window
// that is gone, or of a floating dialog, speaks for the locking window. A window minimised
// keeps its prompt (the window system hid it, the user comes back to it); closed, it ends the
// prompt, cancelled.
void TestRevod::withTwoWindowsThePromptGoesOverTheOneThatAsked_data()
{
    QTest::addColumn<QByteArray>("asker");
    QTest::addColumn<bool>("askerHidden");
    // "left" or "right": the window the prompt lies over.
    QTest::addColumn<QString>("owner");
    QTest::newRow("the other window asks") << QByteArray("frame-right") << false << "right";
    QTest::newRow("the locking window asks") << QByteArray("frame-left") << false << "left";
    QTest::newRow("a hidden window asks") << QByteArray("frame-right") << true << "left";
    QTest::newRow("a floating dialog asks") << QByteArray("toolBoxGroup") << false << "left";
}

void TestRevod::withTwoWindowsThePromptGoesOverTheOneThatAsked()
{
    QFETCH(QByteArray, asker);
    QFETCH(bool, askerHidden);
    QFETCH(QString, owner);
    login("sim", "sim123", false);
    TestSupport::ExpectModal prompted;
    TwoWindows windows;
    QVERIFY(windows.exposed());
    BusSpy spy;
    spy.listen(QByteArrayLiteral("frame-left"), QByteArrayLiteral("Quillon"));
    spy.listen(QByteArrayLiteral("frame-right"), QByteArrayLiteral("Quillon"));
    // Each window's trade window: the library hears the requests of the windows that have one.
    QScopedPointer<QWidget> trade(WT_FUNC_OPEN("frame-left", false));
    QScopedPointer<QWidget> otherTrade(WT_FUNC_OPEN("frame-right", false));
    QPushButton *lock = lockButton(trade.data());
    QVERIFY(lock && lock->isEnabled());
    // A row that fails leaves trading unlocked for the next, as this one ends.
    const QPointer<QPushButton> lockShown(lock);
    const auto unlocked = qScopeGuard([&spy, lockShown] {
        if (!lockShown || lockShown->text() != QStringLiteral("交易已锁定"))
            return;
        if (!unlockPrompt())
            spy.send(QByteArrayLiteral("frame-left"), QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "ShowTrade"}});
        if (TestSupport::waitUntil([] { return unlockPrompt() != nullptr; }, TestSupport::BackstopMs))
            unlockWith(QStringLiteral("sim123"));
    });
    lock->click();
    QVERIFY(spy.waitForCount(1));
    if (askerHidden)
        windows.right->hide();
    // The other window is the active one: the user acted there last.
    QApplication::setActiveWindow(windows.right->isVisible() ? windows.right.get() : nullptr);

    spy.send(asker, QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "ShowTrade"}});
    QTRY_VERIFY(unlockPrompt());
    QPointer<QDialog> prompt = unlockPrompt();
    QWidget *over = owner == "left" ? windows.left.get() : windows.right.get();
    QCOMPARE(prompt->parentWidget(), over);
    QTRY_VERIFY(over->frameGeometry().contains(prompt->frameGeometry()));

    // Minimised, its window keeps the prompt; closed, it ends it, cancelled.
    over->showMinimized();
    QTRY_VERIFY(over->isMinimized());
    QVERIFY(prompt && prompt->isVisible());
    over->showNormal();
    over->close();
    QTRY_VERIFY(!prompt);
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.commands(), QStringList{QStringLiteral("MainLocked")});

    // Still locked: the password unlocks, and the window that locked hears it.
    windows.left->show();
    spy.send(QByteArrayLiteral("frame-left"), QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "ShowTrade"}});
    QTRY_VERIFY(unlockPrompt());
    unlockWith(QStringLiteral("sim123"));
    QVERIFY(spy.waitForCount(2));
    QCOMPARE(spy.commands(), (QStringList{QStringLiteral("MainLocked"), QStringLiteral("MainUnLocked")}));
}

// The trade window opens, the first time, over the main window whose frame id it was opened
// for, whichever window is active, and also when none is (no window manager).
void TestRevod::withTwoWindowsTheTradeWindowOpensOverItsOwn_data()
{
    QTest::addColumn<bool>("otherActive");
    QTest::newRow("the other window active") << true;
    QTest::newRow("no window active") << false;
}

void TestRevod::withTwoWindowsTheTradeWindowOpensOverItsOwn()
{
    QFETCH(bool, otherActive);
    QScopedPointer<QWidget> trade(WT_FUNC_OPEN("frame-left", false));
    trade->resize(trade->minimumSizeHint()); // small enough for the test screen
    // Its own window a little larger than it, off the screen's centre.
    TwoWindows windows(trade->size() + QSize(40, 40));
    QVERIFY(windows.exposed());
    QApplication::setActiveWindow(otherActive ? windows.right.get() : nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), otherActive ? windows.right.get() : nullptr);
    trade->show();
    QVERIFY(QTest::qWaitForWindowExposed(trade.data()));
    const QPoint offset = trade->frameGeometry().center() - windows.left->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void TestRevod::runtimeEntriesResolveByAbsolutePath()
{
    QLibrary library(TestSupport::programDir() + QStringLiteral("/revod"));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    for (const char *name :
         {"WT_FUNC_INIT", "WT_FUNC_UNINIT", "WT_FUNC_OPEN", "WT_FUNC_MAINWND", "WT_FUNC_MODULE", "WT_FUNC_ISLOGIN"})
        QVERIFY2(library.resolve(name), name);
    auto module = reinterpret_cast<WtModuleFunc>(library.resolve("WT_FUNC_MODULE"));
    QScopedPointer<QWidget> widget(module(QJsonObject{{"module", "asset"}}));
    QVERIFY(qobject_cast<OlmTrade::CTradeWidget *>(widget.data()));

    QLibrary missing(TestSupport::programDir() + QStringLiteral("/no-such-revod"));
    QVERIFY(!missing.load());
}

HOST_TEST_MAIN(TestRevod)
#include "tst_revod.moc"
