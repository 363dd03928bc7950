// Saving a fixed view's state and putting it back: panels, stock, page step,
// host properties and switch selections.

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/SchemeStore.h"
#include "LayoutFixture.h"
#include "support/TestSupport.h"
#include "views/LayoutImplement.h"

#include <Quillon/Quillon.h>

#include <QJsonArray>
#include <QWidget>

using namespace LayoutFixture;
using Quillon::CQuillonWidget;
using Quillon::CSwitchEx;

namespace {

// Members are destroyed in reverse order of declaration, so the engine goes first, while the host
// widget it was loaded into still exists. Keep the host declared above it.
struct Built
{
    std::unique_ptr<QWidget> host{new QWidget};
    std::unique_ptr<CLayoutImplement> engine{new CLayoutImplement(nullptr)};
};

// Loads the element into a fresh host and gives null when loadXml fails. The load runs outside
// setUp, so with saving on it would count as a view the user opened; where that matters, use
// buildForScheme.
std::unique_ptr<Built> build(TiXmlElement *e, int type)
{
    std::unique_ptr<Built> b(new Built);
    if (!b->engine->loadXml(type, e, b->host.get()))
        return nullptr;
    return b;
}

// Made for a saved scheme as the container makes such a view: its build is part of setting
// it up (built outside, with saving on, it would be a view the user opened).
std::unique_ptr<Built> buildForScheme(TiXmlElement *e, int type)
{
    std::unique_ptr<Built> b(new Built);
    bool built = false;
    // The lambda hands its result out through a captured local, which stays false if the load
    // fails. The captures are references, so the load has to happen before this function returns.
    b->engine->setUp([&] { built = b->engine->loadXml(type, e, b->host.get()); });
    // The move is needed: b is an operand of ?: here and not the returned expression itself, so
    // without it the line would ask for a copy, which unique_ptr doesn't have.
    return built ? std::move(b) : nullptr;
}

// A missing key, an index past the end or a wrong type reads as an empty value at each step, so a
// panel that isn't in the scheme gives an empty array and no error.
QJsonArray attrsOf(const QJsonObject &scheme, int panel)
{
    return scheme.value("panels").toArray().at(panel).toObject().value("attrs").toArray();
}

// Counts entries because an attribute list is an array and could hold the same key twice, which a
// lookup of the first match wouldn't show. An entry without a key reads as key 0.
int countKey(const QJsonArray &attrs, int key)
{
    int n = 0;
    for (const QJsonValue &v : attrs)
        n += v.toObject().value("key").toInt() == key ? 1 : 0;
    return n;
}

// Gives the value of the first entry with the key. Undefined means no such entry and compares
// unequal to any array, so a comparison with an expected list also fails when the key is absent.
QJsonValue valueOf(const QJsonArray &attrs, int key)
{
    for (const QJsonValue &v : attrs) {
        if (v.toObject().value("key").toInt() == key)
            return v.toObject().value("value");
    }
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

// Each test builds its own views, but the configuration and the scheme store behind CHostContext
// are shared by the whole run. A test that changes them puts back what later tests could trip
// over, such as stored lines or a scheduled save.
class TestViewScheme : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;
    SampleLayout m_sample;

private slots:
    void initTestCase()
    {
        // The guard comes first so that warnings from setting up the folders count as well;
        // cleanupTestCase checks for them at the end. If a check fails here, Qt Test runs none of
        // the test functions.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        QVERIFY(m_sample.loaded());
    }

    // Changes one piece of each kind of state in a first view, saves it, and restores the result
    // into a second view built from the same element. The second view starts untouched, so the
    // values found there came through the scheme.
    void roundTrip()
    {
        auto first = build(m_sample.view(5), 5);
        QVERIFY(first);
        CLayoutImplement *engine = first->engine.get();
        const QVector<Quillon::tagCodeWithName> list = Quillon::FilterStockCode(stock(0, "399001"));
        // Entry 2 rather than the first, so a restore that merely falls back to the head of the
        // list is noticed. The filter result must therefore hold at least three stocks.
        engine->setPanelAttribute(Quillon::PanelAttrStock, stockToJson(list.at(2)));
        engine->setPageStep(3);
        first->host->setProperty("myCount", 42);
        first->host->setProperty("myRatio", 1.5);
        auto *bar = first->host->findChild<CSwitchEx *>(QStringLiteral("periodModes"));
        bar->SetCurSel(1, true);
        engine->findPanel(8, 2)->setPanelAttribute(Quillon::PanelAttrDayCount, 120);

        const QJsonObject scheme = engine->saveScheme();
        QCOMPARE(scheme.value("cmd").toObject().value("type").toInt(), 5);
        QCOMPARE(scheme.value("page").toInt(), 3);
        QCOMPARE(scheme.value("selection").toObject().value("periodModes").toInt(), 1);
        // Six is the number of panels in the sample's type 5 view, so a change to that layout
        // changes this number too.
        QCOMPARE(scheme.value("panels").toArray().size(), 6);

        auto second = build(m_sample.view(5), 5);
        QVERIFY(second);
        second->engine->restoreScheme(scheme);
        QCOMPARE(second->engine->pageStep(), 3);
        QVERIFY(second->engine->currentStock() == list.at(2));
        // The first view was handed a single stock, yet the restored one must hold the whole
        // filter result with that stock as the current one.
        QCOMPARE(second->engine->stockList(), list);
        auto *restoredBar = second->host->findChild<CSwitchEx *>(QStringLiteral("periodModes"));
        QCOMPARE(restoredBar->GetCurSel(), 1);
        // The item's action ran: the period strip shows four charts.
        QVERIFY(second->host->findChild<QWidget *>(QStringLiteral("period1m"))->isHidden());
        // JSON has one kind of number, so 42 could come back as a double. toInt() would give 42
        // either way; only the type check tells the two apart.
        QCOMPARE(second->host->property("myCount").type(), QVariant::Int);
        QCOMPARE(second->host->property("myCount").toInt(), 42);
        QCOMPARE(second->host->property("myRatio").toDouble(), 1.5);
        QCOMPARE(second->engine->findPanel(8, 2)->panelAttribute(Quillon::PanelAttrDayCount).toInt(), 120);
        // Saving the restored view must give an equal object, which also covers keys that the
        // checks above don't look at one by one.
        QCOMPARE(second->engine->saveScheme(), scheme);
    }

    // Building a view for a saved scheme and putting it back as it was saved (its first
    // switch pages, its stock, its chosen pages) is no edit of the user's: nothing is marked,
    // so a start saves nothing, even with saving on. The same switch made by the user
    // afterwards is one.
    void restoreMarksNothing()
    {
        // This view only supplies the scheme. It is built and changed before the store is cleared,
        // so marks left by these steps can't be taken for marks of the restore.
        auto saved = build(m_sample.view(2), 2);
        QVERIFY(saved);
        const QVector<Quillon::tagCodeWithName> list = Quillon::FilterStockCode(stock(0, "399001"));
        saved->engine->setCurrentStock(list.at(1));
        saved->host->findChild<CSwitchEx *>(QStringLiteral("detailPages"))->SetCurSel(2, true);
        const QJsonObject scheme = saved->engine->saveScheme();
        QVERIFY(scheme.contains("stock"));

        CSchemeStore &schemes = CHostContext::instance().schemes();
        schemes.clear();
        // Saving has to be on here: with it held off, finding no scheduled save after the restore
        // would prove nothing.
        schemes.setAutoSaveSchemeFlag(true);
        QVERIFY(CHostContext::instance().systemConfig().getSaveSchemeConfig());
        auto restored = buildForScheme(m_sample.view(2), 2);
        QVERIFY(restored);
        restored->engine->restoreScheme(scheme);
        auto *bar = restored->host->findChild<CSwitchEx *>(QStringLiteral("detailPages"));
        QCOMPARE(bar->GetCurSel(), 2);
        QVERIFY(restored->engine->currentStock() == list.at(1));
        QVERIFY(!schemes.hasScheduledSave());

        // The restore left the bar on page 2, so going to 0 is a real change. It uses the same
        // call as a user's choice, now outside any set-up or restore, and must schedule a save.
        bar->SetCurSel(0, true);
        QVERIFY(schemes.hasScheduledSave());
        schemes.clear();
    }

    // A freshly built type 18 view has no current stock, and the key is left out altogether
    // instead of being written empty. Its page step of 6 is the value missingPageKeepsStep falls
    // back on.
    void emptyStockIsNotWritten()
    {
        auto b = build(m_sample.view(18), 18);
        const QJsonObject scheme = b->engine->saveScheme();
        QVERIFY(!scheme.contains("stock"));
        QCOMPARE(scheme.value("page").toInt(), 6);
    }

    void chartDrawingLines()
    {
        auto e = element("<View type='0'><panel type='8' style='2'><attr key='4004' value='1'/></panel>"
                         "<panel type='7' style='1'/></View>");
        auto b = build(e.get(), 2);
        Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();

        // Nothing stored: the panel's own attributes as they are.
        config.setDrawLineData(QStringLiteral("view_type_chart"), {});
        config.setTradeDrawLineData(QStringLiteral("view_type_chart"), {});
        // Key 6022 in the saved list is this attribute. With no stored lines the panel's own value
        // goes out unchanged, and 6023 is not written at all.
        b->engine->findPanel(8, 0)->setPanelAttribute(Quillon::PanelAttrDrawLines, QJsonArray{QStringLiteral("own")});
        QJsonArray attrs = attrsOf(b->engine->saveScheme(), 0);
        QCOMPARE(valueOf(attrs, 6022), QJsonValue(QJsonArray{QStringLiteral("own")}));
        QCOMPARE(countKey(attrs, 6023), 0);

        const QJsonObject line{{"kind", "trend"}};
        config.setDrawLineData(QStringLiteral("view_type_chart"), {line});
        // One line in the first list and two in the second, so lists written under each other's
        // key would fail the comparisons below.
        config.setTradeDrawLineData(QStringLiteral("view_type_chart"), {line, line});
        attrs = attrsOf(b->engine->saveScheme(), 0);
        // The stored lines replace the panel's own entry. Were they appended instead, the key
        // would appear twice, which is why the count is checked besides the value.
        QCOMPARE(countKey(attrs, 6022), 1);
        QCOMPARE(valueOf(attrs, 6022), QJsonValue(QJsonArray{line}));
        QCOMPARE(valueOf(attrs, 6023), QJsonValue(QJsonArray{line, line}));
        QCOMPARE(countKey(attrsOf(b->engine->saveScheme(), 1), 6022), 0); // only charts carry lines
        // The configuration outlives this test, so both lists are emptied again; otherwise charts
        // saved by later tests would carry these lines.
        config.setDrawLineData(QStringLiteral("view_type_chart"), {});
        config.setTradeDrawLineData(QStringLiteral("view_type_chart"), {});
    }

    void restoreSkipsMismatchedPanels()
    {
        auto e = element("<View type='0'><panel type='7' style='2'/><panel type='7' style='1'/>"
                         "<panel type='5' style='1'/></View>");
        auto b = build(e.get(), 3);
        const auto entry = [](int type, int style, int days) {
            return QJsonObject{
                {"type", type}, {"style", style}, {"attrs", QJsonArray{panelAttributeToJson(4002, days)}}};
        };
        QJsonObject scheme;
        // Each entry has its own day count, so a value landing on the wrong panel shows. Entry (7,
        // 3) fits neither type 7 panel, whose styles are 2 and 1, and is skipped; (5, 1) after it
        // must still apply, and (9, 9) has no panel.
        scheme.insert("panels", QJsonArray{entry(7, 2, 11), entry(7, 3, 22), entry(5, 1, 33), entry(9, 9, 44)});
        b->engine->restoreScheme(scheme);
        const QList<CQuillonWidget *> panels = b->engine->panels();
        QCOMPARE(panels.at(0)->panelAttribute(Quillon::PanelAttrDayCount).toInt(), 11);
        // Undefined means the attribute was never set. Reading it with toInt() would give 0 and
        // hide the difference from a stored 0.
        QVERIFY(panels.at(1)->panelAttribute(Quillon::PanelAttrDayCount).isUndefined());
        QCOMPARE(panels.at(2)->panelAttribute(Quillon::PanelAttrDayCount).toInt(), 33);
    }

    // A scheme file only ever sets the host's own dynamic properties.
    void declaredPropertiesAreNotRestored()
    {
        auto b = build(m_sample.view(18), 18);
        // The host must be on screen first: a widget that was never shown is invisible anyway, and
        // a restored "visible": false would go unnoticed.
        b->host->show();
        QJsonObject scheme;
        // The names visible, styleSheet and enabled are declared properties of QWidget and must be
        // left alone. QWidget declares no "mine", so that one becomes a dynamic property and is
        // restored.
        scheme.insert("propertys", QJsonObject{{"visible", false},
                                               {"styleSheet", "QWidget { background: red; }"},
                                               {"enabled", false},
                                               {"mine", 5},
                                               {"bytes", QJsonValue(QJsonValue::Undefined)}});
        b->engine->restoreScheme(scheme);
        QVERIFY(b->host->isVisible());
        QVERIFY(b->host->isEnabled());
        QVERIFY(b->host->styleSheet().isEmpty());
        QCOMPARE(b->host->property("mine").toInt(), 5);
        b->host->hide();
    }

    // The view's own step is 6, so a row expecting 6 means the stored page was ignored. Only whole
    // numbers within int's range are taken, and 0 is raised to 1.
    void missingPageKeepsStep_data()
    {
        QTest::addColumn<QJsonValue>("page");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 6;
        QTest::newRow("text") << QJsonValue("2") << 6;
        QTest::newRow("fraction") << QJsonValue(2.5) << 6;
        QTest::newRow("zero") << QJsonValue(0) << 1;
        QTest::newRow("two") << QJsonValue(2) << 2;
        // Out of int's range: not a page step (and no undefined conversion on the way).
        QTest::newRow("1e308") << QJsonValue(1e308) << 6;
        QTest::newRow("-1e308") << QJsonValue(-1e308) << 6;
        // 2147483648 is one more than the largest int. It is a whole number, so only the range
        // check can turn it down.
        QTest::newRow("2^31") << QJsonValue(2147483648.0) << 6;
    }

    void missingPageKeepsStep()
    {
        QFETCH(QJsonValue, page);
        QFETCH(int, expected);
        auto b = build(m_sample.view(18), 18);
        QJsonObject scheme;
        if (!page.isUndefined())
            scheme.insert("page", page);
        b->engine->restoreScheme(scheme);
        QCOMPARE(b->engine->pageStep(), expected);
    }

    void selectionRunsItemAction()
    {
        auto b = build(m_sample.view(2), 2);
        auto *bar = b->host->findChild<CSwitchEx *>(QStringLiteral("detailPages"));
        QJsonObject scheme;
        // No bar is called noSuchBar. The entry must be passed over without a warning, since
        // cleanupTestCase fails on any.
        scheme.insert("selection", QJsonObject{{"detailPages", 2}, {"noSuchBar", 1}});
        b->engine->restoreScheme(scheme);
        QCOMPARE(bar->GetCurSel(), 2);
        // The host is never shown, so isVisible() would be false for both pages. isVisibleTo()
        // asks whether the page would appear if the host did.
        QVERIFY(b->host->findChild<QWidget *>(QStringLiteral("明细"))->isVisibleTo(b->host.get()));
        QVERIFY(!b->host->findChild<QWidget *>(QStringLiteral("分笔"))->isVisibleTo(b->host.get()));
    }

    // Two bars named alike: the one a search of the host by name meets first, a child of the
    // host, takes the pages and the saved choice, though the nested one was built first.
    void barsSharingANameTheOneFoundByName()
    {
        auto e = element("<View type='0'><widget object='box' type='0'><switch object='pg'/></widget>"
                         "<layout type='3' switch='pg'><panel object='a'/><panel object='b'/></layout>"
                         "<switch object='pg'/></View>");
        auto b = build(e.get(), 0);
        QVERIFY(b);
        auto *found = b->host->findChild<CSwitchEx *>(QStringLiteral("pg"));
        // Reached through its parent box, since a search of the host by name gives the other bar.
        // The check below makes sure they really are two bars.
        auto *nested = b->host->findChild<QWidget *>(QStringLiteral("box"))->findChild<CSwitchEx *>();
        QVERIFY(found && nested && found != nested);
        QCOMPARE(found->count(), 2);
        QCOMPARE(nested->count(), 0);

        QJsonObject scheme;
        scheme.insert("selection", QJsonObject{{"pg", 1}});
        b->engine->restoreScheme(scheme);
        QCOMPARE(found->GetCurSel(), 1);
        // The nested bar has no items, so its selection stays at -1 and the saved choice must not
        // touch it.
        QCOMPARE(nested->GetCurSel(), -1);
        QVERIFY(b->host->findChild<QWidget *>(QStringLiteral("b"))->isVisibleTo(b->host.get()));
    }

    // Each key holds a JSON type other than the one restoreScheme reads there. All must count as
    // empty, so a save afterwards equals the one taken before.
    void wrongTypesReadAsEmpty()
    {
        auto b = build(m_sample.view(2), 2);
        const QJsonObject before = b->engine->saveScheme();
        QJsonObject scheme;
        scheme.insert("panels", "nope");
        scheme.insert("stock", QJsonArray{1});
        scheme.insert("propertys", 3);
        scheme.insert("selection", QJsonArray{});
        b->engine->restoreScheme(scheme);
        QCOMPARE(b->engine->saveScheme(), before);
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_MAIN(TestViewScheme)
#include "tst_viewscheme.moc"
