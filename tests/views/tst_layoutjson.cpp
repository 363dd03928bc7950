// JSON view layouts and the sizing of toolbox windows.

#include "LayoutFixture.h"
#include "support/TestSupport.h"
#include "views/LayoutImplement.h"

#include <Quillon/Quillon.h>

#include <QBoxLayout>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QStackedLayout>
#include <QWidget>

using namespace LayoutFixture;
using Quillon::CQuillonWidget;
using Quillon::CSwitchEx;

namespace {

// Malformed text gives a null document whose object() is empty, so a typo in a test's JSON would
// reach the engine as "{}" and be refused there for want of a type.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Loads the layout into the fixture's own host and keeps the outcome in ok without asserting it,
// so rootType can expect a refusal as well. The returned Built has to stay in scope for as long as
// a test uses widgets found through it.
std::unique_ptr<Built> build(const QJsonObject &layout, int type = 3)
{
    std::unique_ptr<Built> b(new Built);
    b->ok = b->engine->loadJson(type, layout, b->host.get());
    return b;
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data runs before its namesake and
// supplies the rows that QFETCH reads by column name.
class TestLayoutJson : public QObject
{
    Q_OBJECT

private:
    // QTemporaryDir removes its folder when destroyed; as a member it lasts until the tests have
    // run.
    QTemporaryDir m_userDir;

private slots:
    void initTestCase() { startTestCase(m_userDir); }

    // The root type must be a JSON number that names a known layout. Text is not converted, 0.5 is
    // not cut down to 0, which would give a vertical box, and 4 is refused.
    void rootType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("absent") << QByteArray("{}") << false;
        QTest::newRow("text") << QByteArray("{\"type\": \"0\"}") << false;
        QTest::newRow("fraction") << QByteArray("{\"type\": 0.5}") << false;
        QTest::newRow("four") << QByteArray("{\"type\": 4}") << false;
        QTest::newRow("vbox") << QByteArray("{\"type\": 0}") << true;
    }

    void rootType()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        auto b = build(parse(json.constData()));
        QCOMPARE(b->ok, ok);
        // One comparison serves both outcomes: a refused layout must also leave no vertical box on
        // the host, since the cast of a null layout is null and matches ok being false.
        QCOMPARE(qobject_cast<QVBoxLayout *>(b->host->layout()) != nullptr, ok);
    }

    // Mixes entries that are built with entries that are passed over, and the load still has to
    // succeed. Targets match by exact case, so "Panel" makes nothing, and neither does "web". The
    // last array element is a bare 7 rather than an object and must do no harm.
    void children()
    {
        auto b =
            build(parse("{\"type\": 0, \"name\": \"J\", \"page\": 3, \"content\": ["
                        "{\"target\": \"panel\", \"object\": \"p\", \"type\": 7, \"style\": 2, \"stretch\": 2,"
                        " \"attribute\": [{\"key\": 4004, \"value\": 5}]},"
                        "{\"target\": \"Panel\", \"object\": \"capital\"},"
                        "{\"target\": \"web\", \"object\": \"w\"},"
                        "{\"target\": \"switch\", \"object\": \"s\", \"item\": [{\"label\": \"x\", \"show\": \"p,s\"},"
                        " {\"label\": 1, \"show\": \"p\"}]},"
                        "7"
                        "]}"));
        QVERIFY(b->ok);
        QCOMPARE(b->engine->viewName(), QStringLiteral("J"));
        QCOMPARE(b->engine->pageStep(), 3);
        auto *p = qobject_cast<CQuillonWidget *>(b->child("p"));
        QVERIFY(p);
        // The value given under key 4004 in the JSON is read back here through the named constant.
        QCOMPARE(p->panelAttribute(Quillon::PanelAttrPeriod).toInt(), 5);
        QVERIFY(p->innerGroup().startsWith('{'));
        auto *box = qobject_cast<QBoxLayout *>(b->host->layout());
        // QBoxLayout keeps the stretch with its item, not with the widget, so the panel's index is
        // looked up first.
        QCOMPARE(box->stretch(box->indexOf(p)), 2);
        QVERIFY(!b->child("capital"));
        QVERIFY(!b->child("w"));
        auto *bar = qobject_cast<CSwitchEx *>(b->child("s"));
        QVERIFY(bar);
        // Two items are listed but one is kept: the second has the number 1 as its label, not
        // text.
        QCOMPARE(bar->count(), 1);
        // The JSON gives this switch no orientation, mode or show, so the checks from here on pin
        // the defaults.
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(bar->mode(), 2);
        QVERIFY(!bar->isHidden());
    }

    // Every JSON view has a group of its own, the chart type too: the XML charts' shared
    // group is not theirs, and two views of one type never share.
    void everyViewHasAFreshGroup_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("chart") << 2;
        QTest::newRow("other") << 3;
    }

    void everyViewHasAFreshGroup()
    {
        QFETCH(int, type);
        const QJsonObject layout = parse("{\"type\": 0, \"content\": [{\"target\": \"panel\", \"object\": \"a\"},"
                                         " {\"target\": \"panel\", \"object\": \"b\"}]}");
        auto first = build(layout, type);
        // The first view is still alive at this point, so the groups compared are those of two
        // views existing side by side.
        auto second = build(layout, type);
        QVERIFY(first->ok && second->ok);
        const QByteArray group = first->engine->panels().first()->innerGroup();
        QVERIFY2(group.startsWith('{'), group.constData());
        QCOMPARE(first->engine->panels().last()->innerGroup(), group);
        QVERIFY(second->engine->panels().first()->innerGroup().startsWith('{'));
        QVERIFY(second->engine->panels().first()->innerGroup() != group);
    }

    // A grid child needs both col and row. Panel a has them and lands at row 0, column 1, with
    // both spans defaulting to 1. Panel b has no row, so it is dropped with a warning rather than
    // placed in row 0.
    void gridChildren()
    {
        // Has to be registered before build, because the warning is raised while the layout loads.
        TestSupport::WarningGuard::expect(QStringLiteral("GridLayout child item MUST have col and row attributes."));
        auto b = build(parse("{\"type\": 2, \"content\": ["
                             "{\"target\": \"panel\", \"object\": \"a\", \"col\": 1, \"row\": 0},"
                             "{\"target\": \"panel\", \"object\": \"b\", \"col\": 1}]}"));
        auto *grid = qobject_cast<QGridLayout *>(b->host->layout());
        int row, col, rowSpan, colSpan;
        grid->getItemPosition(grid->indexOf(b->child("a")), &row, &col, &rowSpan, &colSpan);
        QCOMPARE(QVector<int>({row, col, rowSpan, colSpan}), QVector<int>({0, 1, 1, 1}));
        QVERIFY(!b->child("b"));
        HOST_VERIFY_NO_WARNINGS();
    }

    // A number does not pass for a boolean: show 1 hides the panel, while true, or no show at all,
    // does not. In a policy the horizontal name stands before the comma and the vertical one after
    // it; a single name, as in the row "one", serves both directions.
    void visibilityAndPolicy_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::newRow("show number") << QByteArray("\"show\": 1") << true << 0 << 0;
        QTest::newRow("show true") << QByteArray("\"show\": true") << false << 0 << 0;
        QTest::newRow("lone comma") << QByteArray("\"policy\": \",\"") << false << int(QSizePolicy::Fixed)
                                    << int(QSizePolicy::Fixed);
        QTest::newRow("two") << QByteArray("\"policy\": \"Expanding,Preferred\"") << false
                             << int(QSizePolicy::Expanding) << int(QSizePolicy::Preferred);
        QTest::newRow("one") << QByteArray("\"policy\": \"Expanding\"") << false << int(QSizePolicy::Expanding)
                             << int(QSizePolicy::Expanding);
    }

    void visibilityAndPolicy()
    {
        QFETCH(QByteArray, members);
        QFETCH(bool, hidden);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        // The row's members are spliced into the panel object after a comma, so a row holds bare
        // key and value pairs without braces.
        const QByteArray json =
            "{\"type\": 0, \"content\": [{\"target\": \"panel\", \"object\": \"p\", " + members + "}]}";
        auto b = build(parse(json.constData()));
        QWidget *p = b->child("p");
        // isHidden is asked because isVisible also needs every ancestor to be shown, and nothing
        // in this test shows the host.
        QCOMPARE(p->isHidden(), hidden);
        if (horizontal || vertical) {
            QCOMPARE(int(p->sizePolicy().horizontalPolicy()), horizontal);
            QCOMPARE(int(p->sizePolicy().verticalPolicy()), vertical);
        }
    }

    // The stack names its switch "pg" before that switch appears in the JSON, so the two must be
    // joined whatever their order. Of the four children only the two panels become pages; the
    // nested layout and the switch "inner" are left out. The bar lists no items itself and gets
    // one entry for each page. With no name on the root, the view is named after the title of the
    // first page.
    void stackedPagesAndSwitch()
    {
        auto b =
            build(parse("{\"type\": 0, \"content\": ["
                        "{\"target\": \"widget\", \"object\": \"box\", \"type\": 3, \"switch\": \"pg\", \"content\": ["
                        " {\"target\": \"panel\", \"object\": \"one\", \"title\": \"第一\"},"
                        " {\"target\": \"layout\", \"type\": 0},"
                        " {\"target\": \"switch\", \"object\": \"inner\"},"
                        " {\"target\": \"panel\", \"object\": \"two\"}]},"
                        "{\"target\": \"switch\", \"object\": \"pg\"}]}"));
        QVERIFY(b->ok);
        auto *stacked = qobject_cast<QStackedLayout *>(b->child("box")->layout());
        QCOMPARE(stacked->count(), 2);
        QVERIFY(!b->child("inner"));
        auto *bar = qobject_cast<CSwitchEx *>(b->child("pg"));
        QCOMPARE(bar->count(), 2);
        QCOMPARE(b->engine->viewName(), QStringLiteral("第一"));
        bar->SetCurSel(1, true);
        QCOMPARE(stacked->currentWidget()->objectName(), QStringLiteral("two"));
        // JSON pages move no focus.
        QVERIFY(!b->host->focusWidget());
    }

    // A widget can have only one layout, so when the host already has one the engine's layout is
    // nested in it as a further item. The label is item 0 and the new layout item 1.
    void hostWithLayoutGetsExtraItem()
    {
        QWidget host;
        auto *existing = new QVBoxLayout(&host);
        existing->addWidget(new QLabel(QStringLiteral("before")));
        // Declared after host, so it is destroyed first, while the host and the widgets in it
        // still exist.
        CLayoutImplement engine(nullptr);
        QVERIFY(engine.loadJson(3, parse("{\"type\": 1, \"content\": [{\"target\": \"panel\", \"object\": \"p\"}]}"),
                                &host));
        QCOMPARE(host.layout(), existing);
        QCOMPARE(existing->count(), 2);
        QVERIFY(existing->itemAt(1)->layout());
    }

    // In the first row the fixed width sets both limits to 300 and the maximum then rises to 500,
    // so the minimum stays 300 and the window ends at the larger width. An initial size counts
    // only if both sides are usable: with 400 by 0 the width is ignored too, and the window falls
    // back to its minimum of 120 by 90.
    void toolBoxSize_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("maxWidth");
        QTest::newRow("fixed then max") << QByteArray("{\"toolBoxW\": 300, \"toolBoxMaxW\": 500, \"toolBoxH\": 200}")
                                        << QSize(500, 200) << 300 << 500;
        QTest::newRow("initial size") << QByteArray("{\"toolBoxIniW\": 400, \"toolBoxIniH\": 250}") << QSize(400, 250)
                                      << 0 << QWIDGETSIZE_MAX;
        QTest::newRow("half an initial size")
            << QByteArray("{\"toolBoxIniW\": 400, \"toolBoxIniH\": 0, \"toolBoxMinW\": 120, \"toolBoxMinH\": 90}")
            << QSize(120, 90) << 120 << QWIDGETSIZE_MAX;
    }

    void toolBoxSize()
    {
        QFETCH(QByteArray, json);
        QFETCH(QSize, size);
        QFETCH(int, minWidth);
        QFETCH(int, maxWidth);
        // A bare window without a layout, so that nothing but the JSON decides its size and
        // limits.
        QWidget window;
        CLayoutImplement::applyToolBoxSize(&window, parse(json.constData()));
        QCOMPARE(window.size(), size);
        QCOMPARE(window.minimumWidth(), minWidth);
        QCOMPARE(window.maximumWidth(), maxWidth);
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

// The Q_OBJECT class is declared in a source file, so its moc output has to be included in this
// same file, after the class.
HOST_TEST_MAIN(TestLayoutJson)
#include "tst_layoutjson.moc"
