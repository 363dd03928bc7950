// The layout engine as an object: defaults, stock changes on the bus, spreading the
// stock list over panels, stepping and paging, attributes, schemes.

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "LayoutFixture.h"
#include "support/BusSpy.h"
#include "support/TestSupport.h"
#include "views/LayoutImplement.h"
#include "views/ViewContainer.h"

#include <Quillon/Quillon.h>

#include <QKeyEvent>
#include <QWidget>

using namespace LayoutFixture;
using Quillon::CQuillonWidget;
using Quillon::tagCodeWithName;

namespace {

// The container is given this screen group and the bus spies listen on it. The two must stay
// equal, or the spies hear nothing.
const QByteArray Frame = QByteArrayLiteral("{frame-engine-test}");

// Three intraday panels, the first of them the main panel.
const char *ThreePanels = "<View type='0' name='三图'>"
                          "<panel object='p1' type='7' style='2'/>"
                          "<panel object='p2' type='7' style='1'/>"
                          "<panel object='p3' type='7' style='1'/>"
                          "</View>";

// The same, showing three consecutive stocks of the list.
const char *ThreePagedPanels = "<View type='0' name='三股' page='3'>"
                               "<panel object='p1' type='7' style='2'/>"
                               "<panel object='p2' type='7' style='1'/>"
                               "<panel object='p3' type='7' style='1'/>"
                               "</View>";

// Returns the start of one market's list, so shorter results are prefixes of longer ones and tests
// can compare them by index. mid() gives fewer entries when the list is short, which initTestCase
// rules out for up to 7.
QVector<tagCodeWithName> firstStocks(int count)
{
    QVector<tagCodeWithName> all = Quillon::FilterStockCode(stock(1, "000001"));
    return all.mid(0, count);
}

// Reads the stock back from the panel itself, so it shows what really arrived there. A panel that
// never got a stock gives an empty string.
QString panelCode(CQuillonWidget *panel)
{
    return panel->panelAttribute(Quillon::PanelAttrStock).toObject().value(QStringLiteral("code")).toString();
}

} // namespace

// QTest::addColumn and QFETCH need these types known to the meta-type system. The declarations
// must stand outside any namespace.
Q_DECLARE_METATYPE(Quillon::tagCodeWithName)
Q_DECLARE_METATYPE(QVector<Quillon::tagCodeWithName>)

class TestLayoutImplement : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;
    // Created once in initTestCase and owned by the test object. The engines of all tests share
    // it, so their stock messages go out on the same screen group.
    CViewContainer *m_container = nullptr;

    // Members are destroyed in reverse order, so the engine goes before the host that holds its
    // widgets.
    struct Built
    {
        std::unique_ptr<QWidget> host;
        std::unique_ptr<CLayoutImplement> engine;
    };

    // A refused description does not stop the test here; it leaves a warning behind, for the check
    // in cleanupTestCase to find.
    Built build(const char *xml, int viewType = 3)
    {
        Built b;
        b.host.reset(new QWidget);
        b.engine.reset(new CLayoutImplement(m_container));
        auto e = element(xml);
        const bool ok = b.engine->loadXml(viewType, e.get(), b.host.get());
        if (!ok)
            qWarning("build failed");
        return b;
    }

private slots:
    void initTestCase()
    {
        // Installed before the folders and the container are set up, so warnings from those steps
        // are caught too.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        m_container = new CViewContainer(this);
        m_container->setScreenGroup(Frame);
        // 7 is the longest list the tests ask of firstStocks. If the market had fewer stocks,
        // later index accesses would run past the end.
        QVERIFY(firstStocks(7).size() == 7);
    }

    // An engine that has loaded nothing already answers its getters with usable values: a page
    // step of 1, the host's empty stock and a generated message group that differs for each
    // engine.
    void newEngineDefaults()
    {
        CLayoutImplement engine(m_container);
        const Quillon::ViewCommand cmd = engine.viewCommand();
        QCOMPARE(cmd.type, 0);
        // -1 rather than 0 marks the first parameter as not set.
        QCOMPARE(cmd.param1, -1);
        QCOMPARE(cmd.param2 + cmd.param3 + cmd.param4, 0);
        QCOMPARE(engine.pageStep(), 1);
        QVERIFY(engine.currentStock() == CHostContext::instance().emptyStock());
        QVERIFY(engine.stockList().isEmpty());
        QCOMPARE(engine.title(), QStringLiteral("文档视图"));
        QVERIFY(engine.messageGroup().startsWith('{'));
        QVERIFY(engine.messageGroup() != CLayoutImplement(m_container).messageGroup());
    }

    // Setting a stock visits it, sends exactly one NowStock and shows it in every panel.
    void setStockVisitsAndAnnounces()
    {
        BusSpy spy;
        // The spy must listen before the stock is set, or the message would be gone.
        QVERIFY(spy.listen(Frame, QByteArrayLiteral("Stock")));
        Built b = build(ThreePanels, 5);
        const tagCodeWithName s = stock(0, "399001");

        b.engine->setCurrentStock(s);
        QVERIFY(Quillon::CurrentVisitStock() == s);
        // Waiting stops at the first message. Settling afterwards gives a surplus one time to
        // arrive, so the count of 1 proves there was exactly one.
        QVERIFY(spy.waitForCount(1));
        QVERIFY(BusSpy::settle());
        QCOMPARE(spy.count(), 1);
        const BusSpy::Message m = spy.last();
        QCOMPARE(m.channel, Frame);
        QCOMPARE(m.topic, QByteArrayLiteral("Stock"));
        // The payload is compared byte for byte. QJsonObject keeps its keys sorted, which is why
        // they appear in alphabetical order.
        QCOMPARE(m.payload,
                 QByteArray("{\"cmd\":\"NowStock\",\"code\":\"399001\",\"name\":\"深证成指\",\"setcode\":0}"));
        for (CQuillonWidget *panel : b.engine->panels())
            QCOMPARE(panelCode(panel), QStringLiteral("399001"));
        // The title is made of the layout's name, the code and the stock's name in brackets.
        QCOMPARE(b.host->windowTitle(), QStringLiteral("三图-399001(深证成指)"));

        // The same stock again with page step 1: no message, no retitle.
        b.host->setWindowTitle(QStringLiteral("unchanged"));
        spy.clear();
        b.engine->setCurrentStock(s);
        QVERIFY(BusSpy::settle());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(b.host->windowTitle(), QStringLiteral("unchanged"));
    }

    void emptyStockPayloadWritesMinusOne()
    {
        const QJsonObject json =
            QJsonDocument::fromJson(CLayoutImplement::nowStockPayload(CHostContext::instance().emptyStock())).object();
        // toInt() gives 0 for a missing key, so -1 proves the field is really written.
        QCOMPARE(json.value(QStringLiteral("setcode")).toInt(), -1);
        QCOMPARE(json.value(QStringLiteral("code")).toString(), QString());
    }

    // The panels show consecutive stocks starting at the current one, and the index wraps at the
    // end of the list. The list and the step are in place before the stock is set, so that
    // spreading can use both.
    void spreadsListWithWrapAround()
    {
        Built b = build(ThreePanels);
        const QVector<tagCodeWithName> list = firstStocks(7);
        b.engine->setStockList(list);
        b.engine->setPageStep(3);
        b.engine->setCurrentStock(list.at(5));
        const QList<CQuillonWidget *> panels = b.engine->panels();
        // With 7 stocks and a start at 5, panel i shows index (5 + i) % 7, which gives 5, 6 and 0.
        QCOMPARE(panelCode(panels.at(0)), code(list.at(5)));
        QCOMPARE(panelCode(panels.at(1)), code(list.at(6)));
        QCOMPARE(panelCode(panels.at(2)), code(list.at(0)));

        // More panels than stocks: the list repeats.
        b.engine->setStockList(firstStocks(2));
        // The new list no longer holds the current stock. Replacing the list alone leaves the
        // panels as they are.
        QCOMPARE(panelCode(panels.at(0)), code(list.at(5)));
        b.engine->setCurrentStock(list.at(1));
        // With two stocks and a start at 1 the indexes are 1, 0 and 1.
        QCOMPARE(panelCode(panels.at(0)), code(list.at(1)));
        QCOMPARE(panelCode(panels.at(1)), code(list.at(0)));
        QCOMPARE(panelCode(panels.at(2)), code(list.at(1)));
    }

    // With a page step above 1, a stock missing from the list has no position to spread from. It
    // is still visited and announced on the bus, but the panels and the title keep their old
    // stock.
    void stockOutsideListStopsAfterAnnouncing()
    {
        BusSpy spy;
        QVERIFY(spy.listen(Frame, QByteArrayLiteral("Stock")));
        Built b = build(ThreePanels, 5);
        const QVector<tagCodeWithName> list = firstStocks(4);
        b.engine->setStockList(list);
        b.engine->setPageStep(2);
        b.engine->setCurrentStock(list.at(0));
        // The first announcement must have arrived before the spy is cleared, or it could be
        // counted as the second one.
        QVERIFY(spy.waitForCount(1));
        const QString title = b.host->windowTitle();
        spy.clear();

        const tagCodeWithName outside = stock(2, "00005");
        b.engine->setCurrentStock(outside);
        QVERIFY(Quillon::CurrentVisitStock() == outside);
        QVERIFY(spy.waitForCount(1));
        QCOMPARE(spy.last().json.value(QStringLiteral("code")).toString(), QStringLiteral("00005"));
        for (CQuillonWidget *panel : b.engine->panels())
            QVERIFY(panelCode(panel) != QStringLiteral("00005"));
        QCOMPARE(b.host->windowTitle(), title);
    }

    // The target is (from + step) modulo the list size, brought back to zero or above. From 0, a
    // step of -4 in a list of 3 gives -4 % 3 = -1 in C++, and adding 3 gives 2.
    void stepStock_data()
    {
        QTest::addColumn<int>("listSize");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("back beyond the list") << 3 << 1 << -7 << 0;
        QTest::newRow("forward beyond the list") << 3 << 1 << 5 << 0;
        QTest::newRow("back from the first") << 3 << 0 << -4 << 2;
        QTest::newRow("one forward") << 7 << 6 << 1 << 0;
        // 3 + 2147483647 overflows an int, so both the engine and the expected value need wider
        // arithmetic. The remainder of 2147483647 by 7 is 1, so the target is 3 + 1 = 4.
        QTest::newRow("huge step") << 7 << 3 << 2147483647 << int((3 + 2147483647LL) % 7);
        // Going back by the same amount gives 3 - 1 = 2.
        QTest::newRow("huge step back") << 7 << 3 << -2147483647 << int(((3 - 2147483647LL) % 7 + 7) % 7);
    }

    void stepStock()
    {
        QFETCH(int, listSize);
        QFETCH(int, from);
        QFETCH(int, step);
        QFETCH(int, expected);
        Built b = build(ThreePanels);
        const QVector<tagCodeWithName> list = firstStocks(listSize);
        b.engine->setStockList(list);
        b.engine->setCurrentStock(list.at(from));
        b.engine->stepStock(step);
        QVERIFY(b.engine->currentStock() == list.at(expected));
    }

    // A current stock that is not in the list has no index to count from, so any step lands on the
    // first entry. Even a step of 0 does so, which would otherwise mean staying put.
    void stepFromOutsideTakesFirst()
    {
        Built b = build(ThreePanels);
        b.engine->stepStock(3); // empty list: nothing
        QVERIFY(b.engine->currentStock() == CHostContext::instance().emptyStock());
        const QVector<tagCodeWithName> list = firstStocks(3);
        b.engine->setStockList(list);
        b.engine->stepStock(0);
        QVERIFY(b.engine->currentStock() == list.at(0));
    }

    // A page key moves by the page step, not by one, and wraps like stepStock. Back from 0 by 4 in
    // a list of 3 gives 2, and forward from there (2 + 4) % 3 gives 0.
    void pageKeys()
    {
        Built b = build(ThreePanels);
        const QVector<tagCodeWithName> list = firstStocks(3);
        b.engine->setStockList(list);
        b.engine->setCurrentStock(list.at(0));
        b.engine->setPageStep(4);

        QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QVERIFY(b.engine->pageKeyEvent(&up));
        QVERIFY(b.engine->currentStock() == list.at(2));
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QVERIFY(b.engine->pageKeyEvent(&down));
        QVERIFY(b.engine->currentStock() == list.at(0));
        // A false result tells the caller that the key was not used. Key releases are refused as
        // well, or one keystroke would page twice.
        QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QVERIFY(!b.engine->pageKeyEvent(&other));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
        QVERIFY(!b.engine->pageKeyEvent(&release));
    }

    // The main panel's type normally decides, but some view types override it.
    void pagingGate()
    {
        // A quote list as main panel has no paging bit; view types 18 and 5 page anyway.
        const char *list = "<View type='0'><panel type='1' style='2'/></View>";
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        Built plain = build(list, 3);
        QVERIFY(!plain.engine->supportsPaging(1));
        QVERIFY(!plain.engine->pageKeyEvent(&down));
        // This view has neither panels nor stocks, so the key is accepted on the view type alone.
        Built multi = build("<View type='0'/>", 18);
        QVERIFY(multi.engine->pageKeyEvent(&down));
        Built chart = build(ThreePanels, 3);
        QVERIFY(chart.engine->supportsPaging(1));
    }

    // A step of 0 would make paging stand still and a negative one would reverse the keys, so the
    // lower bound of 1 is kept on each route: the setter, the attribute and the XML. Attribute
    // 4012 sets the engine's step, and a value that is no number counts as 1.
    void pageStepBelowOneCountsAsOne()
    {
        Built b = build(ThreePanels);
        b.engine->setPageStep(0);
        QCOMPARE(b.engine->pageStep(), 1);
        b.engine->setPageStep(-3);
        QCOMPARE(b.engine->pageStep(), 1);
        b.engine->setPanelAttribute(4012, QStringLiteral("x"));
        QCOMPARE(b.engine->pageStep(), 1);
        b.engine->setPanelAttribute(4012, 6);
        QCOMPARE(b.engine->pageStep(), 6);
    }

    void xmlPageAttribute_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << QString() << 1;
        QTest::newRow("number") << QStringLiteral("4") << 4;
        // The number may carry a 0x prefix, so a plain decimal conversion would not do.
        QTest::newRow("hex") << QStringLiteral("0x6") << 6;
        QTest::newRow("not a number") << QStringLiteral("abc") << 1;
        QTest::newRow("zero") << QStringLiteral("0") << 1;
        QTest::newRow("negative") << QStringLiteral("-5") << 1;
    }

    void xmlPageAttribute()
    {
        QFETCH(QString, page);
        QFETCH(int, expected);
        // A null string means that the attribute is left out altogether, which is a different case
        // from page=''.
        const QByteArray xml = page.isNull() ? QByteArray("<View type='0'><panel type='7' style='2'/></View>")
                                             : QByteArray("<View type='0' page='") + page.toUtf8()
                                                   + "'><panel type='7' style='2'/></View>";
        Built b = build(xml.constData());
        QCOMPARE(b.engine->pageStep(), expected);
    }

    // The current stock is not in the new list, yet it stays current. Changing the list is not a
    // change of stock, so nothing is sent on the bus.
    void replacingListKeepsCurrentStock()
    {
        BusSpy spy;
        QVERIFY(spy.listen(Frame, QByteArrayLiteral("Stock")));
        Built b = build(ThreePanels);
        const tagCodeWithName s = stock(2, "00001");
        b.engine->setCurrentStock(s);
        QVERIFY(spy.waitForCount(1));
        spy.clear();
        const QVector<tagCodeWithName> list = firstStocks(5);
        b.engine->setStockList(list);
        QVERIFY(BusSpy::settle());
        QCOMPARE(spy.count(), 0);
        QVERIFY(b.engine->currentStock() == s);
        QCOMPARE(b.engine->stockList().size(), 5);
    }

    // A several-stock view opened with a list and a stock: every panel browses the list, the
    // panels show consecutive stocks from the stock on, and the view pages through them. A
    // stock outside the list brings its market's list; without a stock the list's first leads.
    void attributesForMultiStockView_data()
    {
        QTest::addColumn<QVector<tagCodeWithName>>("list");
        QTest::addColumn<tagCodeWithName>("given");
        QTest::addColumn<QVector<tagCodeWithName>>("spread"); // the list the view pages through
        QTest::addColumn<int>("first");                       // the index the first panel shows
        const QVector<tagCodeWithName> five = firstStocks(5);
        const tagCodeWithName shenzhen = stock(0, "399001");
        // Taken from the same function the engine is expected to match, since a market's contents
        // are not fixed by the test.
        const QVector<tagCodeWithName> shenzhenMarket = Quillon::FilterStockCode(shenzhen);
        QTest::newRow("stock in the list") << five << five.at(3) << five << 3;
        QTest::newRow("first stock of the list") << five << five.at(0) << five << 0;
        QTest::newRow("last stock of the list") << five << five.at(4) << five << 4;
        // The given list has only two stocks and not this one, so it must be passed over in favour
        // of the stock's own market. The start index is looked up, because the stock can stand
        // anywhere in it.
        QTest::newRow("stock outside the list") << firstStocks(2) << shenzhen << shenzhenMarket
                                                << int(shenzhenMarket.indexOf(shenzhen));
        QTest::newRow("no stock") << five << CHostContext::instance().emptyStock() << five << 0;
    }

    void attributesForMultiStockView()
    {
        QFETCH(QVector<tagCodeWithName>, list);
        QFETCH(tagCodeWithName, given);
        QFETCH(QVector<tagCodeWithName>, spread);
        QFETCH(int, first);
        // With only three stocks, a page of three would lead back to the same stocks and paging
        // would prove nothing. A start of -1 would mean the stock is missing from its own market's
        // list.
        QVERIFY(spread.size() > 3 && first >= 0);
        Built b = build(ThreePagedPanels, 18);
        const QJsonValue many = stockListToJson(list);
        // Both attributes go in one call, because neither alone decides which list the view pages
        // through.
        CLayoutImplement::PanelAttributeHash attrs;
        attrs.insert(Quillon::PanelAttrStock, stockToJson(given));
        attrs.insert(Quillon::PanelAttrStockList, many);
        b.engine->setPanelAttributes(attrs);
        QCOMPARE(b.engine->stockList(), spread);
        QVERIFY(b.engine->currentStock() == spread.at(first));
        const QList<CQuillonWidget *> panels = b.engine->panels();
        QCOMPARE(panels.size(), 3);
        for (int round = 0; round < 2; ++round) {
            // For five stocks and a start at 3, the first round shows 3, 4 and 0. After paging by
            // three the lead is (3 + 3) % 5 = 1, so the second round shows 1, 2 and 3.
            const int lead = (first + round * 3) % spread.size();
            for (int i = 0; i < panels.size(); ++i) {
                QCOMPARE(panelCode(panels.at(i)),
                         QString::fromUtf8(spread.at((lead + i) % spread.size()).code));
                // The panels keep the list as it was given, even in the row where the view itself
                // pages through the market's list.
                QCOMPARE(panels.at(i)->panelAttribute(Quillon::PanelAttrStockList), many);
            }
            b.engine->pageDown();
        }
    }

    // A stock given without a list brings the list of its own market, so stepping works at once.
    void stockAttributeUsesMarketList()
    {
        Built b = build(ThreePanels, 5);
        b.engine->setPanelAttribute(Quillon::PanelAttrStock, stockToJson(stock(2, "00005")));
        QVERIFY(b.engine->currentStock() == stock(2, "00005"));
        QCOMPARE(b.engine->stockList(), Quillon::FilterStockCode(stock(2, "00005")));
        // An unknown stock changes nothing.
        b.engine->setPanelAttribute(Quillon::PanelAttrStock, stockToJson(qint16(1), QStringLiteral("999999")));
        QVERIFY(b.engine->currentStock() == stock(2, "00005"));
        // Other attributes reach every panel.
        b.engine->setPanelAttribute(Quillon::PanelAttrPeriod, 3);
        for (CQuillonWidget *panel : b.engine->panels())
            QCOMPARE(panel->panelAttribute(Quillon::PanelAttrPeriod).toInt(), 3);
    }

    // A type of 0 matches any type. A style of 0 prefers a panel of exactly that style, so (0, 0)
    // finds "b" although "a" comes first.
    void findPanel()
    {
        Built b = build("<View type='0'>"
                        "<panel object='a' type='7' style='1'/>"
                        "<panel object='b' type='8' style='0'/>"
                        "<panel object='c' type='8' style='2'/>"
                        "</View>");
        QCOMPARE(b.engine->findPanel(0, 0)->objectName(), QStringLiteral("b"));
        QCOMPARE(b.engine->findPanel(0, 2)->objectName(), QStringLiteral("c"));
        QCOMPARE(b.engine->findPanel(8, 0)->objectName(), QStringLiteral("b"));
        QCOMPARE(b.engine->findPanel(8, 2)->objectName(), QStringLiteral("c"));
        QVERIFY(!b.engine->findPanel(9, 0));
        QCOMPARE(b.engine->panels(8).size(), 2);
        QCOMPARE(b.engine->panels().size(), 3);

        // A panel that is gone is skipped, never dereferenced.
        delete b.engine->findPanel(0, 0);
        QCOMPARE(b.engine->panels().size(), 2);
        // No panel of style 0 is left among those of type 8, so the search settles for "c" with
        // style 2.
        QCOMPARE(b.engine->findPanel(8, 0)->objectName(), QStringLiteral("c"));
    }

    // The result is a set of bits: 5 for type 24 combines the 1 that type 2 has with the 4 that
    // type 18 has. Types without an entry, including 0 and negative ones, give 0, so callers need
    // no range check first.
    void capabilities_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bits");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("75") << 75 << 0;
        QTest::newRow("24") << 24 << 5;
        QTest::newRow("14") << 14 << 5;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("64") << 64 << 1;
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("18") << 18 << 4;
        QTest::newRow("70") << 70 << 8;
        QTest::newRow("63") << 63 << 16;
        QTest::newRow("44") << 44 << 0;
        QTest::newRow("-1") << -1 << 0;
    }

    void capabilities()
    {
        QFETCH(int, type);
        QFETCH(int, bits);
        QCOMPARE(CLayoutImplement::panelCapabilities(type), bits);
    }

    // The four arguments fill param1 to param4, and the type keeps the value from loading. The
    // engine passes the change on exactly once, even though the signal comes from a panel that is
    // not the main one.
    void commandChangesFromPanels()
    {
        Built b = build(ThreePanels, 7);
        QSignalSpy relay(b.engine.get(), &CLayoutImplement::CmdChangedSignal);
        emit b.engine->panels().at(1)->CmdChangedSignal(4, 5, 6, 7);
        QCOMPARE(relay.count(), 1);
        const Quillon::ViewCommand cmd = b.engine->viewCommand();
        QCOMPARE(cmd.type, 7);
        QCOMPARE(cmd.param1, 4);
        QCOMPARE(cmd.param4, 7);
    }

    // A rename from a panel changes only the window title. An empty name brings back the layout's
    // own name, which works because viewName() is never overwritten.
    void panelRenames()
    {
        Built b = build(ThreePanels, 3);
        emit b.engine->panels().at(0)->RenameSignal(QStringLiteral("新名"));
        QCOMPARE(b.host->windowTitle(), QStringLiteral("新名"));
        emit b.engine->panels().at(0)->RenameSignal(QString());
        QCOMPARE(b.host->windowTitle(), QStringLiteral("三图"));
        QCOMPARE(b.engine->viewName(), QStringLiteral("三图"));
    }

    // Also catches the warning build() leaves when a description was refused.
    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

// As the class with Q_OBJECT stands in this source file, its moc output is included after it.
HOST_TEST_MAIN(TestLayoutImplement)
#include "tst_layoutimplement.moc"
