// Framework stand-in: the simulated quote connection and the watch list.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include <Quillon/QuillonConnection.h>
#include <Quillon/QuillonFunctions.h>
#include <Quillon/SystemConfig.h>
#include <Quillon/UserListBounds.h>

#include <EndPoint.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace Quillon;

class TestQuillonConnection : public QObject
{
    Q_OBJECT

private:
    // The pace of the simulated sequence here.
    static constexpr int kStepMs = 1;
    // The simulated quotes' tick.
    static constexpr int kTickMs = 1500;
    // What a wait for the ticks may take on a loaded machine: it ends as soon as they came.
    static constexpr int kTickWaitMs = 60000;

    std::unique_ptr<QTemporaryDir> m_user;
    QStringList m_log;
    QVector<QMetaObject::Connection> m_connections;

    static CQuillonConnection &connection() { return CQuillonConnection::Instance(); }

    static tagCodeWithName stockOf(const char *code)
    {
        tagCodeWithName stock;
        GetStock(1, code, stock);
        return stock;
    }

    void record()
    {
        CQuillonConnection *c = &connection();
        m_connections << QObject::connect(c, &CQuillonConnection::initializeProgress, this,
                                          [this](const QString &, int total, int done) {
                                              m_log << QStringLiteral("progress %1/%2").arg(done).arg(total);
                                          });
        m_connections << QObject::connect(c, &CQuillonConnection::updateCodeListFinished, this,
                                          [this] { m_log << QStringLiteral("codes"); });
        m_connections << QObject::connect(c, &CQuillonConnection::connected, this,
                                          [this] { m_log << QStringLiteral("connected"); });
        m_connections << QObject::connect(c, &CQuillonConnection::complete, this, [this](bool ok) {
            m_log << (ok ? QStringLiteral("complete true") : QStringLiteral("complete false"));
        });
        m_connections << QObject::connect(c, &CQuillonConnection::disconnected, this,
                                          [this](const QString &) { m_log << QStringLiteral("disconnected"); });
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
        CQuillonConnection::setStepInterval(kStepMs);
    }

    void init()
    {
        m_user.reset(new QTemporaryDir);
        QVERIFY(m_user->isValid());
        CSystemConfig::setUserConfigDir(m_user->path());
        CQuillonConnection::setSimulatedFailure(false);
        QVERIFY2(connection().Initialize(nullptr), qPrintable(connection().errorMsg()));
        m_log.clear();
        record();
    }

    void cleanup()
    {
        for (const QMetaObject::Connection &c : qAsConst(m_connections))
            QObject::disconnect(c);
        m_connections.clear();
        connection().Disconnect();
    }

    void connectRunsTheSequence()
    {
        QSignalSpy complete(&connection(), &CQuillonConnection::complete);
        QVERIFY(connection().Connect(QString(), 1));
        QVERIFY(connection().IsConnecting());
        QVERIFY(m_log.isEmpty()); // nothing happens before the event loop runs

        // A second connect while the first runs does not start and says why.
        QVERIFY(!connection().Connect(QString(), 2));
        QVERIFY(!connection().errorMsg().isEmpty());

        QVERIFY(complete.wait(5000));
        QCOMPARE(complete.count(), 1);
        QCOMPARE(complete.at(0).at(0).toBool(), true);
        QVERIFY(connection().IsConnected());
        QVERIFY(!connection().IsConnecting());

        QVERIFY(m_log.size() > 4);
        QCOMPARE(m_log.first(), QStringLiteral("progress 0/0"));
        QCOMPARE(m_log.count(QStringLiteral("codes")), 1);
        const int codes = m_log.indexOf(QStringLiteral("codes"));
        // Download steps count up to the total before the code list is ready.
        QVERIFY(m_log.at(codes - 1).startsWith(QStringLiteral("progress ")));
        const QStringList last = m_log.at(codes - 1).mid(9).split(QLatin1Char('/'));
        QCOMPARE(last.at(0), last.at(1));
        QVERIFY(last.at(1).toInt() > 0);
        QCOMPARE(m_log.mid(codes),
                 (QStringList{QStringLiteral("codes"), QStringLiteral("connected"), QStringLiteral("complete true")}));

        // Nothing more arrives afterwards: a step still due would come before the probe.
        const int size = m_log.size();
        QVERIFY(TestSupport::passTimers(kStepMs));
        QCOMPARE(m_log.size(), size);

        // Connecting again (the login button pressed twice) runs the sequence again.
        QVERIFY(connection().Connect(QString(), 1));
        QVERIFY(complete.wait(5000));
        QCOMPARE(m_log.count(QStringLiteral("codes")), 2);
    }

    void forcedFailure()
    {
        CQuillonConnection::setSimulatedFailure(true);
        QSignalSpy complete(&connection(), &CQuillonConnection::complete);
        QVERIFY(connection().Connect(QString(), 2));
        QVERIFY(complete.wait(5000));
        QCOMPARE(complete.at(0).at(0).toBool(), false);
        QVERIFY(!connection().errorMsg().isEmpty());
        QVERIFY(!connection().IsConnected());
        QCOMPARE(m_log.count(QStringLiteral("codes")), 0);
        QCOMPARE(m_log.count(QStringLiteral("connected")), 0);

        // The retry after a failure may start at once.
        CQuillonConnection::setSimulatedFailure(false);
        QVERIFY(connection().Connect(QString(), 2));
        QVERIFY(complete.wait(5000));
        QCOMPARE(complete.last().at(0).toBool(), true);
    }

    void disconnectWhileConnecting()
    {
        QVERIFY(connection().Connect(QString(), 1));
        connection().Disconnect();
        QCOMPARE(m_log, QStringList{QStringLiteral("disconnected")});
        QVERIFY(TestSupport::passTimers(kStepMs));
        QCOMPARE(m_log, QStringList{QStringLiteral("disconnected")});
        QVERIFY(!connection().IsConnected());
        // Disconnecting what is not connected reports nothing.
        connection().Disconnect();
        QCOMPARE(m_log.size(), 1);
    }

    void initializeWithoutSystemFolder()
    {
        QTemporaryDir empty;
        CSystemConfig::setSystemConfigDir(empty.path() + QStringLiteral("/missing"));
        QVERIFY(!connection().Initialize(nullptr));
        QVERIFY(connection().errorMsg().contains(QStringLiteral("系统配置目录不可用")));
        QVERIFY(!connection().Connect(QString(), 1));
        CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
        QVERIFY(connection().Initialize(nullptr));
    }

    void connectionInfoAndTime()
    {
        const QuoteServerInfo info = connection().GetConnectionInfo();
        QVERIFY(!info.quoteAddress.isEmpty());
        QVERIFY(info.quotePort > 0);
        QVERIFY(connection().GetServerTime().isValid());
        const QDate today = GetHQServerTime().date();
        QCOMPARE(GetHQServerDate(), today.year() * 10000 + today.month() * 100 + today.day());

        QSignalSpy type(&connection(), &CQuillonConnection::quoteTypeChanged);
        connection().setQuoteType(2);
        connection().setQuoteType(2);
        connection().setQuoteType(1);
        QCOMPARE(type.count(), 2);
    }

    void watchList()
    {
        tagCodeWithName moutai;
        QVERIFY(GetStock(1, "600519", moutai));
        QSignalSpy changed(&connection(), &CQuillonConnection::zxgChanged);
        QVERIFY(!IsInZXG(moutai.key));
        QVERIFY(connection().addToOptional(moutai));
        QVERIFY(IsInZXG(moutai.key));
        QVERIFY(connection().isOptional(moutai));
        QCOMPARE(changed.count(), 1);
        QVERIFY(AddZxg(moutai, 1)); // already there: nothing changes
        QCOMPARE(connection().getAllOptional().size(), 1);
        QCOMPARE(changed.count(), 1);

        tagCodeWithName unknown;
        unknown.setcode = 1;
        qstrcpy(unknown.code, "999999");
        QVERIFY(!connection().addToOptional(unknown));
        QVERIFY(!connection().isOptional(unknown));

        // The list is the user's: it survives a restart.
        CSystemConfig::reload();
        QVERIFY(IsInZXG(moutai.key));
        QVERIFY(DeleteZxg(moutai.key));
        QVERIFY(!IsInZXG(moutai.key));
        QVERIFY(!connection().delFromOptional(moutai));
        QCOMPARE(changed.count(), 2);
        QVERIFY(!IsInZXG(0));
    }

    // What the watch list cannot show (a stock the code table lacks, an entry that is no
    // stock at all) stays in its file: each entry is written back as it was read, after the
    // stock it followed, or at the end once that stock has left the list.
    void watchListKeepsWhatItCannotShow()
    {
        const QString path = QDir(m_user->path()).absoluteFilePath(QStringLiteral("optional.json"));
        const QJsonValue first = QJsonObject{{"setcode", 9}, {"code", "X1"}, {"note", "kept"}};
        const QJsonValue unlisted = QJsonObject{{"setcode", 1}, {"code", "999999"}};
        const QJsonValue number = 42;
        const auto stock = [](const char *code) { return QJsonObject{{"setcode", 1}, {"code", code}}; };
        TestConfig::writeFile(path, QJsonDocument(QJsonObject{{"stocks", QJsonArray{first, stock("600519"), unlisted,
                                                                                    stock("600000"), number}}})
                                        .toJson());
        CSystemConfig::reload();
        const QVector<tagCodeWithName> shown = connection().getAllOptional();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(QByteArray(shown.at(0).code), QByteArray("600519"));
        QCOMPARE(QByteArray(shown.at(1).code), QByteArray("600000"));

        const auto saved = [&] {
            return QJsonDocument::fromJson(TestConfig::readFile(path)).object().value("stocks").toArray();
        };
        QVERIFY(connection().addToOptional(stockOf("000001")));
        QCOMPARE(saved(), (QJsonArray{first, stock("600519"), unlisted, stock("600000"), number, stock("000001")}));
        QVERIFY(connection().delFromOptional(stockOf("600519")));
        QCOMPARE(saved(), (QJsonArray{first, stock("600000"), number, stock("000001"), unlisted}));

        // Read again, the list shows the same and keeps the rest.
        CSystemConfig::reload();
        QCOMPARE(connection().getAllOptional().size(), 2);
        QVERIFY(connection().delFromOptional(stockOf("000001")));
        QCOMPARE(saved(), (QJsonArray{first, stock("600000"), number, unlisted}));
        QVERIFY(!QFile::exists(path + QStringLiteral(".full")));
    }

    // The watch list's file holds at most its bound, entries the code table lacks among them:
    // an addition that would take it past is refused and says why, and a restart shows the
    // same list from the same file. Below the bound there is room for one more.
    void watchListAtItsBoundRefusesTheNext_data()
    {
        QTest::addColumn<int>("kept");  // entries the code table lacks
        QTest::addColumn<int>("shown"); // entries of 600519
        QTest::addColumn<bool>("room");
        QTest::addColumn<QString>("refusal");
        const QString withHidden =
            QStringLiteral("自选股最多保存2000只，这样将有2001只（其中%1只代码表中没有，不显示）。请先删除一只。");
        QTest::newRow("kept entries fill it") << 1999 << 1 << false << withHidden.arg(1999);
        QTest::newRow("shown entries fill it")
            << 0 << 2000 << false << QStringLiteral("自选股最多保存2000只，这样将有2001只。请先删除一只。");
        QTest::newRow("room for one") << 1998 << 1 << true << withHidden.arg(1998);
    }

    void watchListAtItsBoundRefusesTheNext()
    {
        QFETCH(int, kept);
        QFETCH(int, shown);
        QFETCH(bool, room);
        QFETCH(QString, refusal);
        const QString path = QDir(m_user->path()).absoluteFilePath(QStringLiteral("optional.json"));
        QJsonArray stocks;
        for (int i = 0; i < kept; ++i)
            stocks.append(QJsonObject{{"setcode", 1}, {"code", QStringLiteral("9%1").arg(i, 5, 10, QLatin1Char('0'))}});
        for (int i = 0; i < shown; ++i)
            stocks.append(QJsonObject{{"setcode", 1}, {"code", "600519"}});
        TestConfig::writeFile(path, QJsonDocument(QJsonObject{{"stocks", stocks}}).toJson());
        CSystemConfig::reload();
        QCOMPARE(connection().getAllOptional().size(), shown);
        QSignalSpy changed(&connection(), &CQuillonConnection::zxgChanged);

        if (room) {
            QVERIFY(connection().addToOptional(stockOf("000001")));
            QVERIFY(connection().optionalError().isEmpty());
            ++shown;
        }
        const QByteArray full = TestConfig::readFile(path);
        QCOMPARE(QJsonDocument::fromJson(full).object().value("stocks").toArray().size(), 2000);
        // Refused, by the framework's entry and by the host's.
        QVERIFY(!connection().addToOptional(stockOf("600000")));
        QCOMPARE(connection().optionalError(), refusal);
        QVERIFY(!AddZxg(stockOf("600036"), 1));
        QVERIFY(!IsInZXG(stockOf("600000").key));
        QVERIFY(!IsInZXG(stockOf("600036").key));
        QCOMPARE(changed.count(), room ? 1 : 0);
        QCOMPARE(TestConfig::readFile(path), full);
        // A stock already on the list adds nothing and is no refusal.
        QVERIFY(connection().addToOptional(stockOf("600519")));
        QVERIFY(connection().optionalError().isEmpty());

        // The next start reads the whole file (it would warn of what it left out) and shows
        // the same list.
        CSystemConfig::reload();
        QCOMPARE(connection().getAllOptional().size(), shown);
        QVERIFY(IsInZXG(stockOf("600519").key));
        QCOMPARE(IsInZXG(stockOf("000001").key), room);
        HOST_VERIFY_NO_WARNINGS();

        // A stock removed makes room for the one refused.
        QVERIFY(connection().delFromOptional(stockOf("600519")));
        QVERIFY(connection().addToOptional(stockOf("600000")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".full")));
    }

    // The bus module's additions are refused the same way; the host is told why, once for
    // every stock refused for the same reason, beside the codes it does not know.
    void busAdditionPastTheBoundIsReported()
    {
        const QString path = QDir(m_user->path()).absoluteFilePath(QStringLiteral("optional.json"));
        QJsonArray stocks;
        for (int i = 0; i < UserListBounds::MaxWatchList; ++i)
            stocks.append(QJsonObject{{"setcode", 1}, {"code", "600519"}});
        TestConfig::writeFile(path, QJsonDocument(QJsonObject{{"stocks", stocks}}).toJson());
        CSystemConfig::reload();
        const QByteArray before = TestConfig::readFile(path);

        LocalCommunication::EndPoint host;
        QVERIFY(host.connect(QCoreApplication::applicationDirPath()));
        host.subscribe(QByteArrayLiteral("TradeData"), QByteArrayLiteral("ZXGInfo"));
        QSignalSpy received(&host, &LocalCommunication::EndPoint::messageReceived);
        const auto stock = [](const char *code) { return QJsonObject{{"setcode", 1}, {"code", code}}; };
        const QJsonObject add{{"cmd", "AddZxg"},
                              {"stocks", QJsonArray{stock("600000"), stock("999999"), stock("600036")}}};
        host.sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("Zxg"),
                         QJsonDocument(add).toJson(QJsonDocument::Compact));
        QTRY_COMPARE(received.count(), 1);
        const QJsonObject error = QJsonDocument::fromJson(received.at(0).at(1).toByteArray()).object();
        QCOMPARE(error.value("cmd").toString(), QStringLiteral("ZXGData"));
        QCOMPARE(error.value("type").toInt(), 49);
        QCOMPARE(error.value("error_info").toString(),
                 QStringLiteral("未知代码: 999999\n自选股最多保存2000只，这样将有2001只。请先删除一只。"));
        QVERIFY(!IsInZXG(stockOf("600000").key));
        QCOMPARE(TestConfig::readFile(path), before);
        host.disconnect();
    }

    // A change the file does not take is not made: the list stays as the file and the next
    // start have it, and the refusal names the file and the system's reason.
    void watchListChangeTheDiskRefusesIsNotMade()
    {
        const QString path = QDir(m_user->path()).absoluteFilePath(QStringLiteral("optional.json"));
        QVERIFY(connection().addToOptional(stockOf("600519")));
        const QByteArray before = TestConfig::readFile(path);
        QSignalSpy changed(&connection(), &CQuillonConnection::zxgChanged);
        const QString refusal =
            QStringLiteral("以下内容未能保存：\n自选股 (optional.json): ") + TestConfig::FullDisk::cause();
        // The failure, and its repeat once a write succeeds again.
        TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file: ") + path, 2);
        {
            TestConfig::FullDisk full;
            QVERIFY(!connection().addToOptional(stockOf("600000")));
            QCOMPARE(connection().optionalError(), refusal);
            QVERIFY(!connection().delFromOptional(stockOf("600519")));
            QCOMPARE(connection().optionalError(), refusal);
        }
        QCOMPARE(changed.count(), 0);
        QCOMPARE(connection().getAllOptional().size(), 1);
        QVERIFY(IsInZXG(stockOf("600519").key));
        QVERIFY(!IsInZXG(stockOf("600000").key));
        QCOMPARE(TestConfig::readFile(path), before);
        // Once the disk takes it, the same change is made.
        QVERIFY(connection().addToOptional(stockOf("600000")));
        QVERIFY(connection().optionalError().isEmpty());
        HOST_VERIFY_NO_WARNINGS();
    }

    // The price-notice check at each quote tick waits for the notices rather than reading them
    // (before the login that would hold up the login dialog): a notice that holds fires only
    // once the list has been read.
    void priceNoticeCheckWaitsForTheList()
    {
        LocalCommunication::EndPoint host;
        QVERIFY(host.connect(QCoreApplication::applicationDirPath()));
        host.subscribe(QByteArrayLiteral("ToolBoxSet"), QByteArrayLiteral("PriceNotice"));
        QSignalSpy received(&host, &LocalCommunication::EndPoint::messageReceived);
        const QString path = QDir(m_user->path()).absoluteFilePath(QStringLiteral("pricenotice.json"));
        const QJsonObject holds{
            {"uID", "holds"}, {"setcode", 1},  {"code", "600000"}, {"key", double(stockOf("600000").key)},
            {"condition", 1}, {"price", 0.01}, {"active", true}};
        TestConfig::writeFile(path, QJsonDocument(QJsonObject{{"notices", QJsonArray{holds}}}).toJson());
        CSystemConfig::reload();
        // A tick has come and gone (the ticks are 1.5 s apart): nothing fired, nothing written.
        const QByteArray before = TestConfig::readFile(path);
        QVERIFY(TestSupport::passTimers(kTickMs * 2, kTickWaitMs));
        QCOMPARE(received.count(), 0);
        QCOMPARE(TestConfig::readFile(path), before);

        // Read (the host reads it once its start is idle): the next tick fires it.
        while (CSystemConfig::readNextDeferredList()) {}
        QTRY_VERIFY_WITH_TIMEOUT(received.count() >= 1, kTickWaitMs);
        QCOMPARE(QJsonDocument::fromJson(received.at(0).at(1).toByteArray()).object().value("uID").toString(),
                 QStringLiteral("holds"));
    }

    void busModules()
    {
        LocalCommunication::EndPoint host;
        QVERIFY(host.connect(QCoreApplication::applicationDirPath()));
        host.subscribe(QByteArrayLiteral("ToolBoxSet"), QByteArrayLiteral("PriceNotice"));
        host.subscribe(QByteArrayLiteral("TradeData"), QByteArrayLiteral("ZXGInfo"));
        QSignalSpy received(&host, &LocalCommunication::EndPoint::messageReceived);

        // Price alerts: only active, unfired notices whose condition holds fire.
        CSystemConfig config;
        auto notice = [](const char *uID, const char *code, int condition, double price, bool active) {
            PriceNotice n;
            n.uID = uID;
            GetStock(1, code, n.stock);
            n.condition = condition;
            n.price = price;
            n.active = active;
            return n;
        };
        config.getPriceNotice() = {notice("rises", "600000", PriceRisesTo, 0.01, true),
                                   notice("falls", "600000", PriceFallsTo, 0.01, true),
                                   notice("off", "600036", PriceRisesTo, 0.01, false)};
        QTRY_VERIFY_WITH_TIMEOUT(received.count() >= 1, 6000);
        const QJsonObject fired = QJsonDocument::fromJson(received.at(0).at(1).toByteArray()).object();
        QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("PriceNotice"));
        QCOMPARE(received.at(0).at(2).toByteArray(), QByteArray("ToolBoxSet"));
        QCOMPARE(fired.value(QStringLiteral("cmd")).toString(), QStringLiteral("PriceNoticed"));
        QCOMPARE(fired.value(QStringLiteral("uID")).toString(), QStringLiteral("rises"));
        QVERIFY(
            QTime::fromString(fired.value(QStringLiteral("time")).toString(), QStringLiteral("hh:mm:ss")).isValid());
        const PriceNotice rises = config.getPriceNotice(QStringLiteral("rises"));
        QVERIFY(rises.fired && rises.noticed);
        QCOMPARE(rises.fireTime / 1000000000LL, qint64(GetHQServerDate()));
        QVERIFY(!config.getPriceNotice(QStringLiteral("falls")).fired);
        QVERIFY(!config.getPriceNotice(QStringLiteral("off")).fired);
        // Fired once: later ticks stay quiet, and the flags were saved. A notice added now
        // fires at the next tick, which looks at "rises" again.
        config.getPriceNotice().append(notice("later", "600036", PriceRisesTo, 0.01, true));
        QTRY_VERIFY_WITH_TIMEOUT(received.count() >= 2, 6000);
        QCOMPARE(received.count(), 2);
        QCOMPARE(QJsonDocument::fromJson(received.at(1).at(1).toByteArray()).object().value("uID").toString(),
                 QStringLiteral("later"));
        CSystemConfig::reload();
        QVERIFY(CSystemConfig().getPriceNotice(QStringLiteral("rises")).noticed);
        received.clear();

        // Watch-list requests from the host; unknown codes are reported back.
        QSignalSpy changed(&connection(), &CQuillonConnection::zxgChanged);
        const QJsonObject add{
            {QStringLiteral("cmd"), QStringLiteral("AddZxg")},
            {QStringLiteral("stocks"),
             QJsonArray{
                 QJsonObject{{QStringLiteral("setcode"), 1}, {QStringLiteral("code"), QStringLiteral("600000")}},
                 QJsonObject{{QStringLiteral("setcode"), 1}, {QStringLiteral("code"), QStringLiteral("999999")}}}}};
        host.sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("Zxg"),
                         QJsonDocument(add).toJson(QJsonDocument::Compact));
        QTRY_COMPARE(changed.count(), 1);
        tagCodeWithName stock;
        GetStock(1, "600000", stock);
        QVERIFY(IsInZXG(stock.key));
        QTRY_COMPARE(received.count(), 1);
        const QJsonObject error = QJsonDocument::fromJson(received.at(0).at(1).toByteArray()).object();
        QCOMPARE(error.value(QStringLiteral("cmd")).toString(), QStringLiteral("ZXGData"));
        QCOMPARE(error.value(QStringLiteral("type")).toInt(), 49);
        QVERIFY(error.value(QStringLiteral("error_info")).toString().contains(QStringLiteral("999999")));

        const QJsonObject del{
            {QStringLiteral("cmd"), QStringLiteral("DelZxg")},
            {QStringLiteral("stocks"), QJsonArray{QJsonObject{{QStringLiteral("setcode"), 1},
                                                              {QStringLiteral("code"), QStringLiteral("600000")}}}}};
        host.sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("Zxg"),
                         QJsonDocument(del).toJson(QJsonDocument::Compact));
        QTRY_VERIFY(!IsInZXG(stock.key));
        host.disconnect();
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_MAIN(TestQuillonConnection)
#include "tst_quillonconnection.moc"
