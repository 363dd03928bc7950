// The in-process message bus: who hears what, when, on which thread, and that
// endpoints going away mid-traffic never hurt the others.

#include "support/BusSpy.h"
#include "support/TestSupport.h"

#include <EndPoint.h>

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

using LocalCommunication::EndPoint;

namespace {

// Numbered message for the order checks: seqPayload(3) gives {"cmd":"Seq","n":3}, and the receiver
// reads "n" back.
QByteArray seqPayload(int n)
{
    return QJsonDocument(QJsonObject{{"cmd", "Seq"}, {"n", n}}).toJson(QJsonDocument::Compact);
}

// Runs `body` on a fresh thread and waits for it.
void runOnWorker(const std::function<void()> &body)
{
    // wait() blocks the calling thread without running its event loop. Messages the worker sends
    // to endpoints on that thread therefore stay queued until the test itself runs the loop.
    std::unique_ptr<QThread> thread(QThread::create(body));
    thread->start();
    QVERIFY(thread->wait(20000));
}

} // namespace

// Checks the bus through pairs of EndPoint and BusSpy objects. The folder given to connect()
// decides which bus an endpoint joins, so a new temporary folder for each test function, or each
// data row, keeps their traffic apart.
class TestEndPoint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void exchangesWithTopicPayloadChannelOrder();
    void sameFolderSpeltDifferentlyIsOneBus();
    void otherFolderHearsNothing();
    void notConnectedEndpointRefusesEverything();
    void matchesChannelAndTopicExactly_data();
    void matchesChannelAndTopicExactly();
    void topicListSubscribesEach();
    void doubleSubscribeDeliversOnce();
    void unsubscribeStopsDelivery();
    void unsubscribeDropsAlreadyQueuedMessages();
    void disconnectLeavesTheBus();
    void reconnectMovesToTheNewFolder();
    void nothingArrivesBeforeTheEventLoop();
    void replyFromSlotDoesNotReenter();
    void deletingSubscribedEndpointMidTrafficIsSafe();
    void endpointDeletedInsideItsOwnSlot();
    void workerThreadSendArrivesOnGuiThread();
    void endpointOnWorkerThreadReceivesOnItsThread();
    void endpointsComeAndGoWhileWorkerSends();
    void manyMessagesKeepFifoOrder();
    void concurrentSendersKeepPerSenderOrder();
    void serviceAnswersOnTheSameThread();
    void serviceRunsOnOwnerThreadWhenCalledFromWorker();
    void serviceEndsWithItsOwner();
    void pendingServiceCallReleasedWhenOwnerDies();
    void busSpyRecordsJson();

private:
    // The folder that stands for the current test's bus. init() replaces it before each test, so a
    // path from folder() is good for one test.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
};

void TestEndPoint::initTestCase()
{
    TestSupport::WarningGuard::install();
}

void TestEndPoint::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which removes that folder from
    // disk.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestEndPoint::exchangesWithTopicPayloadChannelOrder()
{
    EndPoint a, b;
    QVERIFY(a.connect(folder()));
    QVERIFY(b.connect(folder()));
    QVERIFY(a.subscribe("frame-1", "Quillon"));
    QVERIFY(b.subscribe("frame-1", "Quillon"));
    QSignalSpy spyA(&a, &EndPoint::messageReceived);
    QSignalSpy spyB(&b, &EndPoint::messageReceived);

    QVERIFY(a.sendMessage("frame-1", "Quillon", R"({"cmd":"MainMax"})"));
    QTRY_COMPARE(spyB.count(), 1);
    // The signal's arguments come as topic, payload, channel, while sendMessage() takes channel,
    // topic, payload. takeFirst() also empties spyB, which the zero check at the end relies on.
    const QList<QVariant> args = spyB.takeFirst();
    QCOMPARE(args.at(0).toByteArray(), QByteArray("Quillon"));
    QCOMPARE(args.at(1).toByteArray(), QByteArray(R"({"cmd":"MainMax"})"));
    QCOMPARE(args.at(2).toByteArray(), QByteArray("frame-1"));

    // The sender is subscribed to the same pair but does not hear itself.
    QVERIFY(BusSpy::settle());
    // A zero means something only after settle(): checked right after the send, it would also hold
    // for a message still in the queue.
    QCOMPARE(spyA.count(), 0);

    // And the other way round.
    QVERIFY(b.sendMessage("frame-1", "Quillon", "{}"));
    QTRY_COMPARE(spyA.count(), 1);
    QCOMPARE(spyB.count(), 0);
}

void TestEndPoint::sameFolderSpeltDifferentlyIsOneBus()
{
    QVERIFY(QDir(folder()).mkdir("bin"));
    const QString bin = folder() + "/bin";
    // "alias" is a symbolic link to bin. With the dotted path and the trailing slash, that makes
    // three spellings which must all resolve to the folder the sender joined.
    QVERIFY(QFile::link(bin, folder() + "/alias"));

    EndPoint sender;
    QVERIFY(sender.connect(bin));
    BusSpy viaDots(folder() + "/bin/../bin/.");
    BusSpy viaSlash(bin + "/");
    BusSpy viaLink(folder() + "/alias");
    for (BusSpy *spy : {&viaDots, &viaSlash, &viaLink})
        QVERIFY(spy->listen("Global", "Login"));

    sender.sendMessage("Global", "Login", "{}");
    QVERIFY(viaDots.waitForCount(1));
    QVERIFY(viaSlash.waitForCount(1));
    QVERIFY(viaLink.waitForCount(1));
}

void TestEndPoint::otherFolderHearsNothing()
{
    QTemporaryDir other;
    QVERIFY(other.isValid());
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy near(folder());
    BusSpy far(other.path());
    QVERIFY(near.listen("Global", "Login"));
    QVERIFY(far.listen("Global", "Login"));

    sender.sendMessage("Global", "Login", "{}");
    // Waiting for the near spy first proves that the message went out, so silence at the far spy
    // is due to its folder.
    QVERIFY(near.waitForCount(1));
    QVERIFY(BusSpy::settle());
    QCOMPARE(far.count(), 0);
}

void TestEndPoint::notConnectedEndpointRefusesEverything()
{
    EndPoint loose;
    QVERIFY(!loose.subscribe("c", "t"));
    QVERIFY(!loose.unsubscribe("c", "t"));
    QVERIFY(!loose.sendMessage("c", "t", "{}"));
    QVERIFY(
        !loose.registerService("OpenDialog", [](const QByteArray &, const QByteArray &) { return QByteArray("x"); }));
    QVERIFY(loose.callService("OpenDialog", "OpenDialog", "{}").isEmpty());
    QVERIFY(!loose.disconnect());

    // A folder that does not exist is no bus; a failed connect leaves the endpoint off any bus.
    EndPoint wrong;
    // Connects successfully first, so the refused send at the end shows that a failed connect()
    // also gives up the earlier membership instead of keeping the old bus.
    QVERIFY(wrong.connect(folder()));
    QVERIFY(!wrong.connect(folder() + "/missing"));
    QVERIFY(!wrong.connect(QString()));
    QVERIFY(!wrong.sendMessage("c", "t", "{}"));
}

void TestEndPoint::matchesChannelAndTopicExactly_data()
{
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QByteArray>("topic");
    QTest::addColumn<bool>("heard");

    // Subscribed pairs: ("screen", "PanelStockChanged") and ("screen", "") (an empty link group).
    QTest::newRow("exact") << QByteArray("screen") << QByteArray("PanelStockChanged") << true;
    // A default-constructed QByteArray is null but compares equal to an empty one. Here it has to
    // match the subscription to the empty topic and must not act as a wildcard.
    QTest::newRow("empty topic is a value") << QByteArray("screen") << QByteArray() << true;
    QTest::newRow("other topic") << QByteArray("screen") << QByteArray("TitleChange") << false;
    QTest::newRow("topic case matters") << QByteArray("screen") << QByteArray("panelstockchanged") << false;
    QTest::newRow("topic prefix") << QByteArray("screen") << QByteArray("PanelStock") << false;
    QTest::newRow("other channel") << QByteArray("screen2") << QByteArray("PanelStockChanged") << false;
    QTest::newRow("empty channel") << QByteArray() << QByteArray("PanelStockChanged") << false;
    // "screenP" + "anelStockChanged" and "screen" + "PanelStockChanged" join to the same string. A
    // lookup keyed on the bare concatenation would wrongly deliver this one.
    QTest::newRow("channel and topic glued alike") << QByteArray("screenP") << QByteArray("anelStockChanged") << false;
}

void TestEndPoint::matchesChannelAndTopicExactly()
{
    QFETCH(QByteArray, channel);
    QFETCH(QByteArray, topic);
    QFETCH(bool, heard);

    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy spy(folder());
    QVERIFY(spy.listen("screen", "PanelStockChanged"));
    QVERIFY(spy.listen("screen", QByteArray()));

    // Both subscriptions are in place for every row, so a count of 1 also shows that a message
    // matching one pair isn't delivered for the other.
    sender.sendMessage(channel, topic, "{}");
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), heard ? 1 : 0);
    if (heard) {
        QCOMPARE(spy.last().channel, channel);
        QCOMPARE(spy.last().topic, topic);
    }
}

void TestEndPoint::topicListSubscribesEach()
{
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy frame(folder());
    QVERIFY(
        frame.listen("frame-1", QList<QByteArray>{"Quillon", "SwitchView", "GoToView", "OpenDialog", "PanelChanged"}));

    // Six topics go out and five are subscribed; "Other" must not be counted.
    for (const QByteArray topic : {"Quillon", "SwitchView", "GoToView", "OpenDialog", "PanelChanged", "Other"})
        sender.sendMessage("frame-1", topic, "{}");
    QVERIFY(frame.waitForCount(5));
    QVERIFY(BusSpy::settle());
    QCOMPARE(frame.count(), 5);
    // Index 3 is the fourth topic sent, so delivery follows the order of sending, across topics
    // too.
    QCOMPARE(frame.messages().at(3).topic, QByteArray("OpenDialog"));
}

void TestEndPoint::doubleSubscribeDeliversOnce()
{
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy spy(folder());
    QVERIFY(spy.listen("ToolBoxSet", "PriceNotice"));
    QVERIFY(spy.listen("ToolBoxSet", "PriceNotice"));

    sender.sendMessage("ToolBoxSet", "PriceNotice", "{}");
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 1);

    // One unsubscribe ends it: subscriptions are a set, not a count.
    QVERIFY(spy.stopListening("ToolBoxSet", "PriceNotice"));
    // If subscriptions were counted, one of the two would still be active here and this send would
    // raise the count to 2.
    sender.sendMessage("ToolBoxSet", "PriceNotice", "{}");
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 1);
}

void TestEndPoint::unsubscribeStopsDelivery()
{
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy spy(folder());
    QVERIFY(spy.listen("screen", "groupA"));
    QVERIFY(spy.listen("screen", "PanelStockChanged"));

    // Unsubscribing what was never subscribed is harmless.
    QVERIFY(spy.stopListening("screen", "never"));

    // A link-group change: old group out, new group in.
    QVERIFY(spy.stopListening("screen", "groupA"));
    QVERIFY(spy.listen("screen", "groupB"));
    // "A" is sent after the group was left, so the spy should hold just the commands "B" and "P",
    // in that order.
    sender.sendMessage("screen", "groupA", R"({"cmd":"A"})");
    sender.sendMessage("screen", "groupB", R"({"cmd":"B"})");
    sender.sendMessage("screen", "PanelStockChanged", R"({"cmd":"P"})");
    QVERIFY(spy.waitForCount(2));
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.commands(), QStringList({"B", "P"}));
}

void TestEndPoint::unsubscribeDropsAlreadyQueuedMessages()
{
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy spy(folder());
    QVERIFY(spy.listen("screen", "groupA"));
    // Nothing runs the event loop between this send and the unsubscribe, so the message is still
    // waiting when the subscription ends. Checking subscriptions at the time of sending alone
    // would let it through.
    sender.sendMessage("screen", "groupA", "{}");
    // Queued but not delivered yet: a receiver that has left the group must not get it late.
    QVERIFY(spy.stopListening("screen", "groupA"));
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 0);
}

void TestEndPoint::disconnectLeavesTheBus()
{
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy spy(folder());
    QVERIFY(spy.listen("c", "t"));
    // Still queued when the endpoint disconnects on the next line, so leaving the bus must also
    // drop what is pending.
    sender.sendMessage("c", "t", "{}");
    QVERIFY(spy.endPoint().disconnect());
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 0);

    // Rejoining starts from no subscriptions.
    QVERIFY(spy.endPoint().connect(folder()));
    sender.sendMessage("c", "t", "{}");
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.listen("c", "t"));
    sender.sendMessage("c", "t", "{}");
    // Three messages were sent in this test, and just the last may arrive: the first was dropped
    // by the disconnect, the second found no subscription after rejoining.
    QVERIFY(spy.waitForCount(1));
}

void TestEndPoint::reconnectMovesToTheNewFolder()
{
    QTemporaryDir other;
    QVERIFY(other.isValid());
    EndPoint senderHere, senderThere;
    QVERIFY(senderHere.connect(folder()));
    QVERIFY(senderThere.connect(other.path()));

    BusSpy spy(folder());
    // connect() on an endpoint that is already connected moves it, with no disconnect() in
    // between. The subscription is made afterwards and so belongs to the new folder.
    QVERIFY(spy.endPoint().connect(other.path()));
    QVERIFY(spy.listen("c", "t"));
    senderHere.sendMessage("c", "t", R"({"cmd":"here"})");
    senderThere.sendMessage("c", "t", R"({"cmd":"there"})");
    QVERIFY(spy.waitForCount(1));
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.commands(), QStringList({"there"}));
}

void TestEndPoint::nothingArrivesBeforeTheEventLoop()
{
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy spy(folder());
    QVERIFY(spy.listen("c", "t"));

    for (int i = 0; i < 3; ++i)
        QVERIFY(sender.sendMessage("c", "t", seqPayload(i)));
    // The sends have returned true and the receiver lives on this same thread, yet nothing has
    // arrived: sendMessage() queues instead of calling the slot directly.
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.waitForCount(3));
}

void TestEndPoint::replyFromSlotDoesNotReenter()
{
    // Two peers that answer each other: each send must return before the other's slot runs,
    // or this would recurse without end inside the first sendMessage.
    EndPoint ping, pong;
    QVERIFY(ping.connect(folder()));
    QVERIFY(pong.connect(folder()));
    QVERIFY(ping.subscribe("c", "ping"));
    QVERIFY(pong.subscribe("c", "pong"));
    int depth = 0;
    int maxDepth = 0;
    int rounds = 0;
    // Shared slot body of both peers. depth is the number of calls in progress at once; if a send
    // ran the other peer's slot directly, that slot would start before --depth and maxDepth would
    // reach 2.
    auto answer = [&](EndPoint &self, const QByteArray &topic) {
        ++depth;
        maxDepth = qMax(maxDepth, depth);
        // Rounds 1 to 49 send a reply and round 50 doesn't, so the exchange ends by itself at
        // exactly 50.
        if (++rounds < 50)
            self.sendMessage("c", topic, "{}");
        --depth;
    };
    QObject::connect(&ping, &EndPoint::messageReceived, &ping, [&] { answer(ping, "pong"); });
    QObject::connect(&pong, &EndPoint::messageReceived, &pong, [&] { answer(pong, "ping"); });

    // Starts the exchange by addressing pong. rounds is still 0 right after, because no slot has
    // run yet.
    ping.sendMessage("c", "pong", "{}");
    QCOMPARE(rounds, 0);
    QTRY_COMPARE(rounds, 50);
    QCOMPARE(maxDepth, 1);
}

void TestEndPoint::deletingSubscribedEndpointMidTrafficIsSafe()
{
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy survivor(folder());
    QVERIFY(survivor.listen("c", "t"));
    // On the heap so that the test can choose the moment of destruction. It holds both a
    // subscription and a service, and both have to vanish with it.
    auto *doomed = new EndPoint;
    QVERIFY(doomed->connect(folder()));
    QVERIFY(doomed->subscribe("c", "t"));
    QVERIFY(doomed->registerService("svc", [](const QByteArray &, const QByteArray &) { return QByteArray("x"); }));
    int doomedHeard = 0;
    QObject::connect(doomed, &EndPoint::messageReceived, [&doomedHeard] { ++doomedHeard; });

    for (int i = 0; i < 20; ++i)
        sender.sendMessage("c", "t", seqPayload(i));
    // Destroyed without disconnect while 20 messages are queued for it.
    delete doomed;
    // These 20 are sent after the deletion, so the hub must already have forgotten the address.
    // The survivor gets both batches, 40 in all.
    for (int i = 20; i < 40; ++i)
        sender.sendMessage("c", "t", seqPayload(i));

    QVERIFY(survivor.waitForCount(40));
    QCOMPARE(doomedHeard, 0);
    // Its service went with it.
    QVERIFY(sender.callService("svc", "t", "{}").isEmpty());
}

void TestEndPoint::endpointDeletedInsideItsOwnSlot()
{
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy survivor(folder());
    QVERIFY(survivor.listen("c", "t"));

    auto *selfDestructing = new EndPoint;
    QVERIFY(selfDestructing->connect(folder()));
    QVERIFY(selfDestructing->subscribe("c", "t"));
    // QPointer turns null when the object is destroyed, so the test can check the deletion without
    // touching the dead pointer.
    QPointer<EndPoint> watch(selfDestructing);
    int heard = 0;
    // The receiver is destroyed while its own messageReceived is being emitted, so the delivering
    // code must not use the object once the signal returns.
    QObject::connect(selfDestructing, &EndPoint::messageReceived, [&heard, selfDestructing] {
        ++heard;
        delete selfDestructing;
    });

    for (int i = 0; i < 10; ++i)
        sender.sendMessage("c", "t", seqPayload(i));
    QVERIFY(survivor.waitForCount(10));
    QVERIFY(watch.isNull());
    // Ten messages were sent to it and the first one deleted it, so the remaining nine must be
    // discarded. The survivor still gets its full ten.
    QCOMPARE(heard, 1);

    // The hub holds no stale address afterwards.
    sender.sendMessage("c", "t", seqPayload(10));
    QVERIFY(survivor.waitForCount(11));
}

void TestEndPoint::workerThreadSendArrivesOnGuiThread()
{
    BusSpy spy(folder());
    QVERIFY(spy.listen("ToolBoxSet", "PriceNotice"));
    QThread *gui = QThread::currentThread();
    EndPoint guiSender;
    QVERIFY(guiSender.connect(folder()));

    const QString dir = folder();
    // The sending endpoint is a local of the worker's function and is destroyed when that returns.
    // Its ten messages must outlive it in the queue.
    runOnWorker([dir] {
        EndPoint worker;
        worker.connect(dir);
        for (int i = 0; i < 10; ++i)
            worker.sendMessage("ToolBoxSet", "PriceNotice", seqPayload(i));
        // Gone before the GUI thread has even run its loop.
    });
    // An endpoint that lives on the GUI thread may also be used to send from a worker.
    runOnWorker([&guiSender] {
        for (int i = 10; i < 20; ++i)
            guiSender.sendMessage("ToolBoxSet", "PriceNotice", seqPayload(i));
    });

    // Both workers ran while this thread was blocked in wait(), so nothing has been delivered yet.
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.waitForCount(20));
    // The second worker started after the first had finished, so the numbers run from 0 to 19
    // without a break. m.thread must be the GUI thread although both batches were sent from
    // elsewhere.
    for (int i = 0; i < 20; ++i) {
        const BusSpy::Message &m = spy.messages().at(i);
        QCOMPARE(m.thread, gui);
        QCOMPARE(m.json.value("n").toInt(), i);
    }
}

void TestEndPoint::endpointOnWorkerThreadReceivesOnItsThread()
{
    QThread worker;
    worker.start();
    auto *remote = new EndPoint;
    QVERIFY(remote->connect(folder()));
    QVERIFY(remote->subscribe("c", "t"));
    // Moved after connecting and subscribing, so the thread to deliver on has to follow the
    // endpoint and can't be fixed at the time of subscribing.
    remote->moveToThread(&worker);
    QAtomicPointer<QThread> ranOn(nullptr);
    QAtomicInt heard(0);
    QObject::connect(remote, &EndPoint::messageReceived, remote, [&] {
        // The thread is stored before the counter goes up with release order. Once the test reads
        // heard as 1 with acquire order, ranOn is sure to be visible too.
        ranOn.storeRelease(QThread::currentThread());
        heard.fetchAndAddRelease(1);
    });

    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    sender.sendMessage("c", "t", "{}");
    QTRY_COMPARE(heard.loadAcquire(), 1);
    QCOMPARE(ranOn.loadAcquire(), &worker);

    // Deleted on its own thread while the GUI thread keeps sending.
    QMetaObject::invokeMethod(remote, [remote] { delete remote; });
    // Races with the deletion on the worker: some sends may find the endpoint alive, others not.
    // No count is checked, since either outcome is right.
    for (int i = 0; i < 200; ++i)
        sender.sendMessage("c", "t", "{}");
    worker.quit();
    // The slot refers to ranOn and heard on this stack, so the thread has to end before the
    // function returns.
    QVERIFY(worker.wait(10000));
}

void TestEndPoint::endpointsComeAndGoWhileWorkerSends()
{
    // Receivers join, subscribe and die on the GUI thread while a worker floods the pair.
    QAtomicInt stop(0);
    QAtomicInt sent(0);
    const QString dir = folder();
    std::unique_ptr<QThread> worker(QThread::create([&stop, &sent, dir] {
        EndPoint ep;
        ep.connect(dir);
        // The acquire load pairs with the storeRelease below that ends the flood.
        while (!stop.loadAcquire()) {
            ep.sendMessage("c", "t", "{}");
            sent.fetchAndAddRelaxed(1);
        }
    }));
    worker->start();
    // Makes sure the flood is under way before the first receiver joins; otherwise the rounds
    // could be over before the worker sends anything.
    QTRY_VERIFY(sent.loadAcquire() > 0);

    // Counted but not compared: how many messages a short-lived receiver gets depends on timing.
    int heard = 0;
    for (int round = 0; round < 200; ++round) {
        auto *ep = new EndPoint;
        ep->connect(dir);
        ep->subscribe("c", "t");
        QObject::connect(ep, &EndPoint::messageReceived, [&heard] { ++heard; });
        QCoreApplication::processEvents();
        // Odd rounds leave the bus before the deletion, even rounds are deleted while still
        // connected, so both ways out are tried 100 times each.
        if (round % 2)
            ep->disconnect();
        delete ep;
    }
    stop.storeRelease(1);
    QVERIFY(worker->wait(10000));
    QCoreApplication::processEvents();

    // The bus still works for newcomers.
    BusSpy spy(dir);
    QVERIFY(spy.listen("c", "t"));
    EndPoint sender;
    QVERIFY(sender.connect(dir));
    sender.sendMessage("c", "t", "{}");
    QVERIFY(spy.waitForCount(1));
}

void TestEndPoint::manyMessagesKeepFifoOrder()
{
    EndPoint sender;
    QVERIFY(sender.connect(folder()));
    BusSpy spy(folder());
    QVERIFY(spy.listen("c", "a"));
    QVERIFY(spy.listen("c", "b"));

    const int total = 2000;
    // Multiples of 3 go to "b" and the rest to "a": b, a, a, b, and so on. Order must therefore
    // hold across the two subscriptions of one receiver, not just within a topic.
    for (int i = 0; i < total; ++i)
        sender.sendMessage("c", i % 3 ? "a" : "b", seqPayload(i));
    QVERIFY(spy.waitForCount(total, 20000));
    for (int i = 0; i < total; ++i)
        QCOMPARE(spy.messages().at(i).json.value("n").toInt(), i);
}

void TestEndPoint::concurrentSendersKeepPerSenderOrder()
{
    BusSpy spy(folder());
    QVERIFY(spy.listen("c", "t"));
    const int threads = 4;
    // const with a constant initializer, which lets the worker's lambda read it without capturing
    // it.
    const int perThread = 500;
    const QString dir = folder();

    std::vector<std::unique_ptr<QThread>> workers;
    for (int w = 0; w < threads; ++w) {
        workers.emplace_back(QThread::create([dir, w] {
            EndPoint ep;
            ep.connect(dir);
            for (int i = 0; i < perThread; ++i)
                ep.sendMessage("c", "t", QJsonDocument(QJsonObject{{"w", w}, {"n", i}}).toJson(QJsonDocument::Compact));
        }));
    }
    // The threads are started in a loop of their own, after all are built, so that their sends
    // overlap as much as possible.
    for (auto &t : workers)
        t->start();
    for (auto &t : workers)
        QVERIFY(t->wait(20000));

    QVERIFY(spy.waitForCount(threads * perThread, 20000));
    // next[w] is the number expected next from sender w. Senders may interleave freely: w0 n0, w1
    // n0, w0 n1 passes, while w0 n1 before w0 n0 fails.
    QVector<int> next(threads, 0);
    for (const BusSpy::Message &m : spy.messages()) {
        const int w = m.json.value("w").toInt();
        QCOMPARE(m.json.value("n").toInt(), next[w]);
        ++next[w];
    }
}

void TestEndPoint::serviceAnswersOnTheSameThread()
{
    // The frame's "OpenDialog" service as a module calls it.
    EndPoint frame;
    QVERIFY(frame.connect(folder()));
    QByteArray seenTopic, seenPayload;
    // The service name and the topic are separate arguments of callService(). The name picks this
    // function and the topic is handed to it, so one service can tell several requests apart.
    QVERIFY(frame.registerService("OpenDialog", [&](const QByteArray &topic, const QByteArray &payload) {
        seenTopic = topic;
        seenPayload = payload;
        if (topic != "OpenDialog")
            return QByteArray();
        return QJsonDocument(QJsonObject{{"dlg_ptr", -123}, {"dlg_ptr_high", 1}}).toJson();
    }));

    EndPoint module;
    QVERIFY(module.connect(folder()));
    // The reply comes back as the return value, although this thread is the owner's and the test
    // doesn't run the event loop here.
    const QByteArray reply = module.callService("OpenDialog", "OpenDialog", R"({"dialog":942,"attrs":[]})");
    QCOMPARE(seenTopic, QByteArray("OpenDialog"));
    QCOMPARE(seenPayload, QByteArray(R"({"dialog":942,"attrs":[]})"));
    QCOMPARE(QJsonDocument::fromJson(reply).object().value("dlg_ptr").toInt(), -123);

    // "No result" stays empty; an unknown service or another folder's service answers nothing.
    QVERIFY(module.callService("OpenDialog", "Other", "{}").isEmpty());
    QVERIFY(module.callService("NoSuchService", "OpenDialog", "{}").isEmpty());
    QTemporaryDir other;
    EndPoint stranger;
    QVERIFY(stranger.connect(other.path()));
    QVERIFY(stranger.callService("OpenDialog", "OpenDialog", "{}").isEmpty());

    // A later registration of the name takes over (a new primary frame).
    EndPoint newFrame;
    // Joins the same folder while the first frame is still connected and registered, so the next
    // call has to choose between two owners of the name.
    QVERIFY(newFrame.connect(folder()));
    QVERIFY(newFrame.registerService("OpenDialog",
                                     [](const QByteArray &, const QByteArray &) { return QByteArray("new"); }));
    QCOMPARE(module.callService("OpenDialog", "OpenDialog", "{}"), QByteArray("new"));
    // A default-constructed Service has nothing to call, so registering it is refused.
    QVERIFY(!newFrame.registerService("Empty", EndPoint::Service()));
}

void TestEndPoint::serviceRunsOnOwnerThreadWhenCalledFromWorker()
{
    EndPoint frame;
    QVERIFY(frame.connect(folder()));
    QThread *gui = QThread::currentThread();
    QThread *ranOn = nullptr;
    // Records the thread it runs on: the call comes from the worker, but the function must run
    // where frame lives.
    QVERIFY(frame.registerService("OpenDialog", [&](const QByteArray &, const QByteArray &payload) {
        ranOn = QThread::currentThread();
        return "reply:" + payload;
    }));

    QByteArray reply;
    const QString dir = folder();
    std::unique_ptr<QThread> worker(QThread::create([&reply, dir] {
        EndPoint module;
        module.connect(dir);
        reply = module.callService("OpenDialog", "OpenDialog", "42");
    }));
    worker->start();
    // The worker blocks until the GUI thread's loop runs the service.
    QTRY_VERIFY(worker->isFinished());
    QCOMPARE(ranOn, gui);
    // The payload "42" went to the GUI thread and came back as "reply:42", so both directions
    // cross threads intact.
    QCOMPARE(reply, QByteArray("reply:42"));
}

void TestEndPoint::serviceEndsWithItsOwner()
{
    EndPoint module;
    QVERIFY(module.connect(folder()));
    {
        EndPoint frame;
        QVERIFY(frame.connect(folder()));
        QVERIFY(frame.registerService("OpenDialog",
                                      [](const QByteArray &, const QByteArray &) { return QByteArray("x"); }));
        QCOMPARE(module.callService("OpenDialog", "OpenDialog", "{}"), QByteArray("x"));
        QVERIFY(frame.disconnect());
        // The owner still exists but has left the bus, which is enough to end its service. After
        // reconnecting it registers again, and the reply changes from "x" to "y".
        QVERIFY(module.callService("OpenDialog", "OpenDialog", "{}").isEmpty());
        QVERIFY(frame.connect(folder()));
        QVERIFY(frame.registerService("OpenDialog",
                                      [](const QByteArray &, const QByteArray &) { return QByteArray("y"); }));
        QCOMPARE(module.callService("OpenDialog", "OpenDialog", "{}"), QByteArray("y"));
    }
    // The block ended without a disconnect(), so here it is the destructor that must have removed
    // the service.
    QVERIFY(module.callService("OpenDialog", "OpenDialog", "{}").isEmpty());
}

void TestEndPoint::pendingServiceCallReleasedWhenOwnerDies()
{
    auto *frame = new EndPoint;
    QVERIFY(frame->connect(folder()));
    bool ran = false;
    // Every copy of the service holds the token: the hub's, and one per queued request.
    const auto token = std::make_shared<int>();
    QVERIFY(frame->registerService("OpenDialog", [&ran, token](const QByteArray &, const QByteArray &) {
        ran = true;
        return QByteArray("x");
    }));
    // One reference is the local token, the other the copy of the lambda that the hub holds.
    QCOMPARE(token.use_count(), 2L);

    // Starts non-empty so that the check at the end proves that callService() really returned an
    // empty reply.
    QByteArray reply("unset");
    const QString dir = folder();
    std::unique_ptr<QThread> worker(QThread::create([&reply, dir] {
        EndPoint module;
        module.connect(dir);
        reply = module.callService("OpenDialog", "OpenDialog", "{}");
    }));
    worker->start();
    // Until the request is queued, without running the loop that would answer it.
    QDeadlineTimer deadline(10000);
    // A third reference appears once the worker's request carries its own copy of the service.
    // Sleeping instead of processing events keeps the request pending; the deadline ends the loop
    // if it never comes.
    while (token.use_count() < 3 && !deadline.hasExpired())
        QThread::msleep(1);
    QVERIFY(token.use_count() >= 3);
    // The worker is blocked in callService() at this point. Deleting the owner has to wake it, or
    // the wait below runs out.
    delete frame;
    QVERIFY(worker->wait(10000));
    QVERIFY(!ran);
    QVERIFY(reply.isEmpty());
    // The request went with its owner, unanswered.
    QCOMPARE(token.use_count(), 1L);
}

void TestEndPoint::busSpyRecordsJson()
{
    BusSpy module(folder());
    BusSpy frame(folder());
    QVERIFY(frame.listen("frame-1", "Quillon"));
    // QJsonObject keeps its keys sorted, so "code" comes before "setcode" in the payload checked
    // below, whatever the order here.
    QVERIFY(module.send("frame-1", "Quillon", QJsonObject{{"cmd", "NowStock"}, {"setcode", 1}, {"code", "600000"}}));
    QVERIFY(module.sendRaw("frame-1", "Quillon", "not json"));
    QVERIFY(frame.waitForCount(2));

    const BusSpy::Message first = frame.messages().at(0);
    QVERIFY(first.isJsonObject);
    QCOMPARE(first.cmd(), QString("NowStock"));
    QCOMPARE(first.json.value("code").toString(), QString("600000"));
    QCOMPARE(first.payload, QByteArray(R"({"cmd":"NowStock","code":"600000","setcode":1})"));
    QCOMPARE(frame.last().payload, QByteArray("not json"));
    // Text that isn't JSON is still recorded with its raw payload and counts as a message; just
    // the isJsonObject flag tells it apart.
    QVERIFY(!frame.last().isJsonObject);
    QCOMPARE(frame.messagesOn("frame-1", "Quillon").size(), 2);
    QCOMPARE(frame.messagesOn("frame-1", "Other").size(), 0);
}

HOST_TEST_GUILESS_MAIN(TestEndPoint)

#include "tst_endpoint.moc"
