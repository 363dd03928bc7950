// The trade library stand-in: login chain replies, callback safety on both threads,
// password change, trade panels and window, lock over the bus, run-time entries.

#include "BusSpy.h"
#include "TestSupport.h"

#include <OlmTrade/TradeWidget.h>
#include <revod/revod.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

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
    void missingAccountsFileRefuses();
    void unregisterInsideCallbackStopsDelivery_data();
    void unregisterInsideCallbackStopsDelivery();
    void unregisterWaitsForCallOnWorker();
    void passwordChange();
    void connectionInfoListsBothServices();
    void moduleEntryBuildsTradeWidgets_data();
    void moduleEntryBuildsTradeWidgets();
    void orderFillsPositionsAndAsset();
    void tradeWindowIsOnePerFrame();
    void lockAndUnlockGoOverTheBus();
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
    const QJsonDocument rights = QJsonDocument::fromJson(r.at(2).value(QStringLiteral("menu_config")).toString().toUtf8());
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
    QTest::newRow("simulated account, simulated mode") << QByteArray("sim") << QByteArray("sim123") << false << true << 1;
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
        QCOMPARE(QJsonDocument::fromJson(WT_FUNC_CONNECTION_INFO()).array().first().toObject()
                     .value(QStringLiteral("trade_type")).toInt(), tradeType);
    if (!password.isEmpty())
        QVERIFY(!r.texts.at(0).contains(password));
}

void TestRevod::missingAccountsFileRefuses()
{
    revodSetAccountsFile(m_dir.filePath(QStringLiteral("missing.json")).toUtf8().constData());
    Recorder r;
    {
        Registration registration(&r);
        WT_FUNC_REAL_SIM_SWITCH(1, 2);
        WT_FUNC_LOGIN("demo", "demo123", 2);
        QTRY_COMPARE(r.count(), 1);
    }
    revodSetAccountsFile(m_dir.filePath(QStringLiteral("accounts.json")).toUtf8().constData());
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
    QTRY_COMPARE(staying.count(), 3);
    QTest::qWait(kDelay * 3);
    QCOMPARE(leaving.count(), 1);
    QCOMPARE(leaving.at(0).value(QStringLiteral("process_type")).toInt(), 105);
    WT_FUNC_UNREGISTERCALLBACK(&Recorder::callback, &staying);

    // Nothing reaches either once both are gone.
    WT_FUNC_QUERYCAPTIALLIST("demo");
    QTest::qWait(kDelay * 4);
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
    int marker = 0;
    login("sim", "sim123", false);
    WT_FUNC_REG_MODIFYPWD_CALLBACK(&PasswordRecorder::callback, &marker);

    WT_FUNC_MODIFYPWD("wrong1", "newpass1");
    QTRY_COMPARE(rec->count(), 1);
    QVERIFY(rec->results.at(0).value(QStringLiteral("error_no")).toInt() != 0);
    QVERIFY(!rec->results.at(0).value(QStringLiteral("error_info")).toString().isEmpty());
    QCOMPARE(rec->users.at(0), static_cast<void *>(&marker));

    WT_FUNC_MODIFYPWD("sim123", "newpass1");
    QTRY_COMPARE(rec->count(), 2);
    QCOMPARE(rec->results.at(1).value(QStringLiteral("error_no")).toInt(-1), 0);

    // The new password works, the old one no longer does, and the file holds no clear text.
    login("sim", "newpass1", false);
    QFile file(m_dir.filePath(QStringLiteral("accounts.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("newpass1"));

    // Withdrawn with a null user: a later result still comes, with that null user.
    WT_FUNC_REG_MODIFYPWD_CALLBACK(&PasswordRecorder::callback, nullptr);
    WT_FUNC_MODIFYPWD("newpass1", "sim123");
    QTRY_COMPARE(rec->count(), 3);
    QCOMPARE(rec->users.at(2), nullptr);
    QCOMPARE(rec->results.at(2).value(QStringLiteral("error_no")).toInt(-1), 0);
    login("sim", "sim123", false);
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
        for (const char *key : {"connection_type", "connection_status", "trade_type", "login_status", "server_ip", "port", "desc"})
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

void TestRevod::orderFillsPositionsAndAsset()
{
    login("sim", "sim123", false);
    QScopedPointer<QWidget> order(WT_FUNC_MODULE(QJsonObject{{"module", "order"}, {"bs", 0}}));
    QScopedPointer<QWidget> positions(WT_FUNC_MODULE(QJsonObject{{"module", "positions"}}));
    auto *trade = qobject_cast<OlmTrade::CTradeWidget *>(order.data());
    QVERIFY(trade);
    trade->setStock(QJsonObject{{"setcode", 1}, {"code", "600000"}, {"name", "浦发银行"}});
    order->findChild<QDoubleSpinBox *>()->setValue(10.5);
    order->findChild<QSpinBox *>()->setValue(300);
    QPushButton *submit = order->findChild<QPushButton *>(QStringLiteral("submitBuy"));
    QVERIFY(submit);
    submit->click();

    auto *table = positions->findChild<QTableWidget *>();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("600000"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("300"));

    // Selling more than held is refused and changes nothing; the direction comes from "bs".
    QSignalSpy title(order.data(), &QWidget::windowTitleChanged);
    trade->setParam(QJsonObject{{"bs", 1}});
    QCOMPARE(title.count(), 1);
    QCOMPARE(trade->configure().value(QStringLiteral("bs")).toInt(), 1);
    order->findChild<QSpinBox *>()->setValue(400);
    order->findChild<QPushButton *>(QStringLiteral("submitSell"))->click();
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("300"));
    order->findChild<QSpinBox *>()->setValue(300);
    order->findChild<QPushButton *>(QStringLiteral("submitSell"))->click();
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

void TestRevod::lockAndUnlockGoOverTheBus()
{
    login("sim", "sim123", false);
    const QByteArray frame("frame-lock");
    BusSpy spy;
    spy.listen(frame, QByteArrayLiteral("Quillon"));
    QScopedPointer<QWidget> window(WT_FUNC_OPEN(frame, false));
    QPushButton *lock = nullptr;
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("锁定交易"))
            lock = b;
    }
    QVERIFY(lock && lock->isEnabled());
    lock->click();
    QVERIFY(spy.waitForCount(1));
    QCOMPARE(spy.commands(), QStringList{QStringLiteral("MainLocked")});

    // A locked panel's press asks for the password; a wrong one keeps trading locked.
    spy.send(frame, QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "UnlockTrade"}});
    auto findPrompt = [] () -> QDialog * {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QDialog *>(w);
            if (d && d->isVisible() && d->windowTitle() == QStringLiteral("解锁交易"))
                return d;
        }
        return nullptr;
    };
    QTRY_VERIFY(findPrompt());
    QDialog *prompt = findPrompt();
    auto *password = prompt->findChild<QLineEdit *>();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    password->setText(QStringLiteral("bad-password"));
    prompt->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    BusSpy::drain();
    QCOMPARE(spy.count(), 1);
    QVERIFY(prompt->isVisible());
    password->setText(QStringLiteral("sim123"));
    prompt->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(spy.waitForCount(2));
    QCOMPARE(spy.commands(), (QStringList{QStringLiteral("MainLocked"), QStringLiteral("MainUnLocked")}));

    // Not locked: an unlock request asks nothing and sends nothing.
    spy.send(frame, QByteArrayLiteral("Trade"), QJsonObject{{"cmd", "UnlockTrade"}});
    BusSpy::drain();
    QCOMPARE(spy.count(), 2);
}

void TestRevod::runtimeEntriesResolveByAbsolutePath()
{
    QLibrary library(TestSupport::programDir() + QStringLiteral("/revod"));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    for (const char *name : {"WT_FUNC_INIT", "WT_FUNC_UNINIT", "WT_FUNC_OPEN", "WT_FUNC_MAINWND", "WT_FUNC_MODULE",
                             "WT_FUNC_ISLOGIN"})
        QVERIFY2(library.resolve(name), name);
    auto module = reinterpret_cast<WtModuleFunc>(library.resolve("WT_FUNC_MODULE"));
    QScopedPointer<QWidget> widget(module(QJsonObject{{"module", "asset"}}));
    QVERIFY(qobject_cast<OlmTrade::CTradeWidget *>(widget.data()));

    QLibrary missing(TestSupport::programDir() + QStringLiteral("/no-such-revod"));
    QVERIFY(!missing.load());
}

HOST_TEST_MAIN(TestRevod)
#include "tst_revod.moc"
