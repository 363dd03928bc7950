// The view container: finding and reusing views, the recent list and going
// back, custom pages by label, scheme restore, dialogs and tearing down.

#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "views/LayoutImplement.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "web/WebEngineWidget.h"

#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <tinyxml.h>

#include <memory>

namespace {

// Extra views beside the shipped ones: type 4 is an ordinary (not single-view)
// type, so its views are told apart by all five numbers.
const char *const kExtraLayouts = R"(<config>
  <View id="4" name="测试视图" type="0" margin="0">
    <panel object="main" type="1" style="2" policy="Expanding,Expanding"/>
  </View>
  <View id="6" name="坏视图"/>
</config>)";

// Holds the parsed layouts and hands them to a container as lookup functions. The tables point
// into the two documents, and the functions point at the fixture itself, so it must stay where it
// is and outlive any container that uses it.
struct LayoutFixture
{
    TiXmlDocument shipped;
    TiXmlDocument extra;
    QHash<int, TiXmlElement *> views;
    QHash<int, TiXmlElement *> dialogs;
    QHash<QString, QJsonObject> templates;
    int viewLookups = 0;

    // Stops at the first document that cannot be read or parsed and reports false. The tables are
    // filled only after both are in order, so a failed load leaves them empty.
    bool load()
    {
        const QString path = TestSupport::sourceDir() + QStringLiteral("/sample/program/quillon/system/layout.xml");
        if (!shipped.LoadFile(path.toLocal8Bit().constData()))
            return false;
        extra.Parse(kExtraLayouts);
        if (extra.Error())
            return false;
        collect(shipped.RootElement());
        // Collected after the shipped layouts, so an extra element with an id already taken
        // replaces the shipped one.
        collect(extra.RootElement());
        return true;
    }

    // Views and dialogs go into separate tables, so a view and a dialog may share an id. Elements
    // with another name, or without a whole number as id, are passed over.
    void collect(TiXmlElement *root)
    {
        for (TiXmlElement *e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            int id = 0;
            if (e->QueryIntAttribute("id", &id) != TIXML_SUCCESS)
                continue;
            // Value() gives a C string. Without the std::string, == would compare addresses
            // instead of text.
            if (std::string(e->Value()) == "View")
                views.insert(id, e);
            else if (std::string(e->Value()) == "Dialog")
                dialogs.insert(id, e);
        }
    }

    // The functions capture the fixture by pointer and read its tables at the time of the call.
    // Anything not found comes back as a null element or an empty object, which the container has
    // to take as "not there".
    CViewContainer::Lookups lookups()
    {
        CViewContainer::Lookups l;
        l.viewElement = [this](int id) {
            ++viewLookups;
            return views.value(id);
        };
        l.dialogElement = [this](int id) { return dialogs.value(id); };
        l.findView = [this](const QString &label) { return templates.value(label); };
        // No view has a JSON layout by default. createViewFromJson installs its own function in
        // place of this one.
        l.findLayout = [](int) { return QJsonObject(); };
        return l;
    }
};

// Left-out parameters are 0, which matters for type 4: command(4, 1) and command(4, 1, 0, 0, 0)
// ask for the same view.
Quillon::ViewCommand command(int type, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0)
{
    Quillon::ViewCommand cmd;
    cmd.type = type;
    cmd.param1 = p1;
    cmd.param2 = p2;
    cmd.param3 = p3;
    cmd.param4 = p4;
    return cmd;
}

// Serves both as a template and as a saved page, since the two have the same shape. The tests give
// them different texts, "tpl:" plus the name against "saved", and so see which of the two a page
// was built from.
QJsonObject pageTemplate(const QString &label, const QString &text)
{
    return QJsonObject{{QStringLiteral("label"), label}, {QStringLiteral("text"), text}};
}

} // namespace

// Lets the command be a column of a data table and be read by QFETCH. The macro has to stand
// outside any namespace and before the first use of the type as a metatype.
Q_DECLARE_METATYPE(Quillon::ViewCommand)

class TestViewContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openView_reusesView_data();
    void openView_reusesView();
    void createView_withoutElementGivesNull();
    void createViewFromJson();
    void recentViews_keepTenNewestWithoutRepeat();
    void goBack_walksRecentViews();
    void cmdChanged_followsPanels();
    void restoreLayoutView_reusesEqualView();
    void restoreLayoutView_createsAndRestores();
    void editWidget_byLabelAndIndex();
    void editWidget_followsATemplateRename();
    void editWidget_visualTrading();
    void editWidget_visualTradingWithoutTemplate_data();
    void editWidget_visualTradingWithoutTemplate();
    void restoreEditWidget();
    void restoringMarksNothing_openingMarks_data();
    void restoringMarksNothing_openingMarks();
    void customView_createdOnce();
    void webUrl_schemes_data();
    void webUrl_schemes();
    void openWebView_refusesForeignScheme();
    void webViews_byTitleAndBack();
    void layoutDialog_cachedUntilFinished();
    void toolBoxDialog_failedBuildRecordsNothing();
    void removeView_fromDyingViews();
    void closeAllViews_deletesEachOnce();
    void destroyingContainer_deletesViews();

private:
    QTemporaryDir m_userDir;
    // Declared before the container and therefore destroyed after it, because the container's
    // lookups point here.
    LayoutFixture m_layouts;
    std::unique_ptr<CViewContainer> m_container;
};

void TestViewContainer::initTestCase()
{
    TestSupport::WarningGuard::install();
    qRegisterMetaType<Quillon::ViewCommand>();
    QVERIFY(m_userDir.isValid());
    qputenv("KORVEX_USER_CONFIG_DIR", m_userDir.path().toLocal8Bit());
    // The web engine looks at this variable when it starts, so it has to be set before a test
    // opens the first web view.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("KORVEX_SYSTEM_CONFIG_DIR",
            (TestSupport::sourceDir() + QStringLiteral("/sample/program/quillon/system")).toLocal8Bit());
    QVERIFY(m_layouts.load());
    // The first five are the templates behind the visual trading page, and 盯盘 is an ordinary page
    // of its own. Each text contains the template's name, so a page's text shows which template it
    // came from.
    for (const QString &name : {QStringLiteral("定价买卖"), QStringLiteral("稳步买卖"), QStringLiteral("拉升买卖"),
                                QStringLiteral("低位买卖"), QStringLiteral("回调买卖"), QStringLiteral("盯盘")})
        m_layouts.templates.insert(name, pageTemplate(name, QStringLiteral("tpl:") + name));
}

void TestViewContainer::init()
{
    // A new container for each test: no views, no recent list and the standard lookups, whatever
    // the test before installed.
    m_container.reset(new CViewContainer);
    m_container->setScreenGroup(QByteArrayLiteral("{frame-under-test}"));
    m_container->setLookups(m_layouts.lookups());
}

void TestViewContainer::cleanup()
{
    // Destroyed before the check, because some warnings are only given when the container goes,
    // such as the count of repeated refusals.
    m_container.reset();
    HOST_VERIFY_NO_WARNINGS();
}

void TestViewContainer::openView_reusesView_data()
{
    QTest::addColumn<Quillon::ViewCommand>("first");
    QTest::addColumn<Quillon::ViewCommand>("second");
    QTest::addColumn<bool>("same");

    // Types 1, 2 and 16 have one view whatever the parameters. Types 4, 5 and 18 are compared by
    // the whole command, so a difference in param4 alone, 4 against 5, is enough for a second
    // view.
    QTest::newRow("single type 1, other params") << command(1, 6) << command(1, 2, 14, 1) << true;
    QTest::newRow("single type 2, other params") << command(2) << command(2, 300, 2) << true;
    QTest::newRow("single type 16") << command(16, 9002, -1) << command(16, 1) << true;
    QTest::newRow("type 4, same command") << command(4, 1, 2, 3, 4) << command(4, 1, 2, 3, 4) << true;
    QTest::newRow("type 4, param4 differs") << command(4, 1, 2, 3, 4) << command(4, 1, 2, 3, 5) << false;
    QTest::newRow("type 5, param1 differs") << command(5, 1) << command(5, 2) << false;
    QTest::newRow("type 18, same command") << command(18, 1) << command(18, 1) << true;
}

void TestViewContainer::openView_reusesView()
{
    QFETCH(Quillon::ViewCommand, first);
    QFETCH(Quillon::ViewCommand, second);
    QFETCH(bool, same);

    QSignalSpy created(m_container.get(), &CViewContainer::viewCreated);
    QSignalSpy activated(m_container.get(), &CViewContainer::viewActivated);

    QWidget *a = m_container->openView(first);
    QVERIFY(qobject_cast<CLayoutView *>(a));
    QWidget *b = m_container->openView(second);
    QVERIFY(qobject_cast<CLayoutView *>(b));

    QCOMPARE(a == b, same);
    QCOMPARE(created.count(), same ? 1 : 2);
    // The second argument of viewCreated says whether the new view is to be activated. openView()
    // passes true.
    QCOMPARE(created.first().at(1).toBool(), true);
    // Two activations in either case: finding an existing view again brings it to the front just
    // as creating one does.
    QCOMPARE(activated.count(), 2);
    QCOMPARE(activated.last().at(0).value<QWidget *>(), b);

    const QList<ViewEntry> entries = m_container->viewEntries();
    QCOMPARE(entries.size(), same ? 1 : 2);
    // A single-view type's entry takes the newest command.
    QVERIFY(entries.last().cmd == second);
    QCOMPARE(entries.last().view, static_cast<CLayoutView *>(b));
}

// Two ways to get no view: type 77 has no element, and type 6 has one without a panel. Neither may
// leave an entry, a recent view or a viewCreated signal behind.
void TestViewContainer::createView_withoutElementGivesNull()
{
    QSignalSpy created(m_container.get(), &CViewContainer::viewCreated);
    QVERIFY(!m_container->openView(command(77)));
    // An element that yields no layout: the half-built view is deleted.
    QVERIFY(!m_container->openView(command(6)));
    QCOMPARE(created.count(), 0);
    QVERIFY(m_container->viewEntries().isEmpty());
    QVERIFY(m_container->recentViews().isEmpty());
}

void TestViewContainer::createViewFromJson()
{
    QFile file(TestSupport::sourceDir() + QStringLiteral("/sample/program/quillon/system/layout.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray layouts = QJsonDocument::fromJson(file.readAll()).array();
    CViewContainer::Lookups lookups = m_layouts.lookups();
    // Captures the local array by reference, so the function is good only until this test returns.
    // init() installs the standard lookups on a new container for the next test.
    lookups.findLayout = [&layouts](int id) {
        for (const QJsonValue &layout : layouts) {
            if (layout.toObject().value(QStringLiteral("id")).toInt() == id)
                return layout.toObject();
        }
        return QJsonObject();
    };
    m_container->setLookups(lookups);
    QSignalSpy created(m_container.get(), &CViewContainer::viewCreated);

    // With false the view is announced but stays out of the recent list.
    CLayoutView *view = m_container->createViewFromJson(command(2, 300, 2), false);
    QVERIFY(view);
    QCOMPARE(created.count(), 1);
    QVERIFY(m_container->recentViews().isEmpty());
    QVERIFY(view->panelByStyle(2));
    // The command is applied to a JSON-built view as well: param1 = 300 has turned the main panel
    // into type 8.
    QCOMPARE(view->panelByStyle(2)->panelType(), 8);
    // The JSON-built view is found like any other.
    QCOMPARE(m_container->openView(command(2)), view);
    QVERIFY(!m_container->createViewFromJson(command(77), true));
}

void TestViewContainer::recentViews_keepTenNewestWithoutRepeat()
{
    QList<QWidget *> views;
    for (int i = 0; i < 11; ++i)
        views.append(m_container->openView(command(4, i)));
    // Views 0 to 10 were opened and the list holds ten, so view 0 has dropped out and views 1 to
    // 10 remain, oldest first.
    QCOMPARE(m_container->recentViews(), views.mid(1));

    // Asking again for the newest view changes nothing.
    QCOMPARE(m_container->openView(command(4, 10)), views.last());
    m_container->activateView(views.last());
    QCOMPARE(m_container->recentViews(), views.mid(1));

    // An older view moves to the newest end; the list stays at ten.
    QCOMPARE(m_container->openView(command(4, 3)), views.at(3));
    const QList<QWidget *> recent = m_container->recentViews();
    QCOMPARE(recent.size(), 10);
    QCOMPARE(recent.last(), views.at(3));
    // The list was 1 to 10. Opening view 3 appends it, which makes eleven entries, and the oldest,
    // view 1, is dropped: 2, 3, 4 up to 10, then 3. The earlier entry for view 3 stays; had it
    // been removed, the list would still begin with view 1.
    QCOMPARE(recent.first(), views.at(2));
    // Only neighbours are compared, because a view may well appear twice as long as something lies
    // between the two entries.
    for (int i = 1; i < recent.size(); ++i)
        QVERIFY(recent.at(i) != recent.at(i - 1));
}

void TestViewContainer::goBack_walksRecentViews()
{
    QWidget *v1 = m_container->openView(command(4, 1));
    QWidget *v2 = m_container->openView(command(4, 2));
    QWidget *v3 = m_container->openView(command(4, 3));
    QSignalSpy activated(m_container.get(), &CViewContainer::viewActivated);

    // goBack() takes the view being left. From v1, v2, v3 it drops v3 and activates v2, and the
    // next call drops v2 and activates v1.
    QVERIFY(m_container->goBack(v3));
    QCOMPARE(activated.last().at(0).value<QWidget *>(), v2);
    QVERIFY(m_container->goBack(v2));
    QCOMPARE(activated.last().at(0).value<QWidget *>(), v1);
    // The views gone back to were not appended again. Otherwise the list would grow with each step
    // back and the user would swing between two views.
    QCOMPARE(m_container->recentViews(), QList<QWidget *>{v1});

    // One entry left: nothing to go back to, for any kind of view.
    QVERIFY(!m_container->goBack(v1));
    QCOMPARE(activated.count(), 2);
    // Opening the page makes the list v1, page, so there is something to go back to again, this
    // time from a page instead of a layout view.
    QWidget *page = m_container->openEditWidget(QStringLiteral("盯盘"));
    QVERIFY(page);
    QVERIFY(m_container->goBack(page));
    QCOMPARE(activated.last().at(0).value<QWidget *>(), v1);

    // The custom view does not take part in going back: the call is refused although the list
    // holds v1 and v2 at that point.
    CLayoutEditView *custom = m_container->switchToCustomView(QJsonObject(), false);
    m_container->openView(command(4, 2));
    QVERIFY(!m_container->goBack(custom));
    // An object that is no view, and null, are refused in the same way.
    QObject other;
    QVERIFY(!m_container->goBack(&other));
    QVERIFY(!m_container->goBack(nullptr));
}

void TestViewContainer::cmdChanged_followsPanels()
{
    auto *view = qobject_cast<CLayoutView *>(m_container->openView(command(4, 1, 2, 3, 4)));
    QVERIFY(view);
    Quillon::CQuillonWidget *panel = view->panelByStyle(2);
    QVERIFY(panel);
    // The four numbers replace param1 to param4 of the view's entry. The type is not part of the
    // signal and stays 4.
    emit panel->CmdChangedSignal(7, 8, 9, 10);

    const QList<ViewEntry> entries = m_container->viewEntries();
    QVERIFY(entries.first().cmd == command(4, 7, 8, 9, 10));
    // The view is now found under its new command, not the old one.
    QCOMPARE(m_container->openView(command(4, 7, 8, 9, 10)), view);
    // Still one entry, so the new command found the existing view and did not build another.
    QCOMPARE(m_container->viewEntries().size(), 1);
}

void TestViewContainer::restoreLayoutView_reusesEqualView()
{
    QWidget *view = m_container->openView(command(4, 1));
    QWidget *other = m_container->openView(command(4, 2));
    // Kept to show that restoring does not reorder the list: the view for (4, 2) stays the newest
    // even after the other one is activated.
    const QList<QWidget *> recent = m_container->recentViews();
    QSignalSpy created(m_container.get(), &CViewContainer::viewCreated);
    QSignalSpy activated(m_container.get(), &CViewContainer::viewActivated);

    // The scheme leaves out param2 to param4. They read as 0, so the description equals command(4,
    // 1) and matches the first view.
    QJsonObject scheme{
        {QStringLiteral("class"), QStringLiteral("CLayoutView")},
        {QStringLiteral("cmd"), QJsonObject{{QStringLiteral("type"), 4}, {QStringLiteral("param1"), 1}}}};
    QCOMPARE(m_container->restoreLayoutView(scheme, false), view);
    QCOMPARE(activated.count(), 0);
    QCOMPARE(m_container->restoreLayoutView(scheme, true), view);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().at(0).value<QWidget *>(), view);
    QCOMPARE(created.count(), 0);
    QCOMPARE(m_container->recentViews(), recent);
    QVERIFY(other);
}

void TestViewContainer::restoreLayoutView_createsAndRestores()
{
    // Restoring compares all five numbers even for a single-view type.
    QWidget *first = m_container->openView(command(1, 6));
    // The open view has param1 = 6 and the scheme 2. openView() would reuse the view for that, but
    // restoring builds a second one of type 1.
    QJsonObject scheme{{QStringLiteral("cmd"), QJsonObject{{QStringLiteral("type"), 1}, {QStringLiteral("param1"), 2}}},
                       {QStringLiteral("page"), 1}};
    QSignalSpy created(m_container.get(), &CViewContainer::viewCreated);
    QWidget *restored = m_container->restoreLayoutView(scheme, false);
    QVERIFY(qobject_cast<CLayoutView *>(restored));
    QVERIFY(restored != first);
    QCOMPARE(created.count(), 1);
    // The flag repeats the false passed to restoreLayoutView(): the view is created without being
    // brought forward.
    QCOMPARE(created.first().at(1).toBool(), false);
    QCOMPARE(m_container->viewEntries().size(), 2);

    // Type 77 has no element, so the restore gives null even though activation was asked for.
    QJsonObject missing{{QStringLiteral("cmd"), QJsonObject{{QStringLiteral("type"), 77}}}};
    QVERIFY(!m_container->restoreLayoutView(missing, true));
}

void TestViewContainer::editWidget_byLabelAndIndex()
{
    QSignalSpy created(m_container.get(), &CViewContainer::viewCreated);
    QSignalSpy activated(m_container.get(), &CViewContainer::viewActivated);
    QSignalSpy attribute(m_container.get(), &CViewContainer::viewAttributeChanged);

    // The label is in no template, and without one an ordinary page is not opened.
    QVERIFY(!m_container->openEditWidget(QStringLiteral("没有的模板")));
    // A lone comma without an open page opens nothing.
    QVERIFY(!m_container->openEditWidget(QStringLiteral("盯盘,")));
    QCOMPARE(created.count(), 0);

    auto *page = qobject_cast<CLayoutEditWidget *>(m_container->openEditWidget(QStringLiteral("盯盘")));
    QVERIFY(page);
    QCOMPARE(page->label(), QStringLiteral("盯盘"));
    QCOMPARE(page->viewId(), QStringLiteral("盯盘"));
    QCOMPARE(page->screenGroup(), QByteArrayLiteral("{frame-under-test}"));
    QCOMPARE(created.count(), 1);
    QCOMPARE(activated.count(), 1);

    QCOMPARE(m_container->openEditWidget(QStringLiteral("盯盘")), page);
    QCOMPARE(created.count(), 1);

    // With the page open, a lone comma finds it with index 0; a third part is ignored.
    QCOMPARE(m_container->openEditWidget(QStringLiteral("盯盘,")), page);
    // The part after the comma is empty and reads as index 0, which is passed on through
    // viewAttributeChanged.
    QCOMPARE(attribute.last().at(1).toInt(), 0);
    // The request splits into label 盯盘, index 4 and an ignored 9. The page is found by the label
    // alone.
    QCOMPARE(m_container->openEditWidget(QStringLiteral("盯盘,4,9")), page);
    QCOMPARE(attribute.last().at(0).value<QWidget *>(), page);
    QCOMPARE(attribute.last().at(1).toInt(), 4);
    QCOMPARE(m_container->editWidgets().size(), 1);
}

// A page of its own whose template is renamed (in the gallery, say) is found by the new name:
// opening it again brings the same page, not a second one.
void TestViewContainer::editWidget_followsATemplateRename()
{
    auto *page = qobject_cast<CLayoutEditWidget *>(m_container->openEditWidget(QStringLiteral("盯盘")));
    QVERIFY(page);
    // The signal is sent by hand, and the fixture's templates still know only the old name. Asking
    // for 新盯盘 can therefore succeed only by finding the open page, which must have taken over the
    // new name.
    emit CHostContext::instance().templates().viewRenameEnd(QStringLiteral("盯盘"), QStringLiteral("新盯盘"));
    QCOMPARE(page->label(), QStringLiteral("新盯盘"));
    QCOMPARE(page->viewId(), QStringLiteral("新盯盘"));
    QCOMPARE(m_container->openEditWidget(QStringLiteral("新盯盘")), page);
    QCOMPARE(m_container->editWidgets().size(), 1);
}

void TestViewContainer::editWidget_visualTrading()
{
    QSignalSpy created(m_container.get(), &CViewContainer::viewCreated);
    QSignalSpy activated(m_container.get(), &CViewContainer::viewActivated);
    QSignalSpy attribute(m_container.get(), &CViewContainer::viewAttributeChanged);

    // Index 3 picks the third of the five trading templates, 拉升买卖. The page's label is the part
    // before the comma, while its view id keeps the whole request.
    auto *page = qobject_cast<CLayoutEditWidget *>(m_container->openEditWidget(QStringLiteral("可视化交易,3")));
    QVERIFY(page);
    QCOMPARE(page->label(), QStringLiteral("可视化交易"));
    QCOMPARE(page->text(), QStringLiteral("tpl:拉升买卖"));
    QCOMPARE(page->viewId(), QStringLiteral("可视化交易,3"));
    QCOMPARE(created.count(), 1);
    // Unlike an ordinary page, which is activated once when it is opened, a new visual trading
    // page is announced and entered in the recent list without viewActivated being sent.
    QCOMPARE(activated.count(), 0);
    QCOMPARE(m_container->recentViews(), QList<QWidget *>{page});

    // Every index now finds the one page and only passes the index on.
    QCOMPARE(m_container->openEditWidget(QStringLiteral("可视化交易,5")), page);
    QCOMPARE(created.count(), 1);
    QCOMPARE(attribute.count(), 1);
    QCOMPARE(attribute.first().at(1).toInt(), 5);
    QCOMPARE(activated.count(), 1);
    // Index 5 does not rebuild the page: the text is still that of template 3. Whoever shows the
    // page has to act on the attribute signal.
    QCOMPARE(page->text(), QStringLiteral("tpl:拉升买卖"));
}

// The templates are numbered from 1 to 5, so 0 and 6 lie just outside on either side, and "x" is
// no number.
void TestViewContainer::editWidget_visualTradingWithoutTemplate_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("index 0") << QStringLiteral("可视化交易,0");
    QTest::newRow("index 6") << QStringLiteral("可视化交易,6");
    QTest::newRow("not a number") << QStringLiteral("可视化交易,x");
}

// Here a page is opened even without a template, with the right label and an empty text, whereas
// an ordinary label without a template opens nothing.
void TestViewContainer::editWidget_visualTradingWithoutTemplate()
{
    QFETCH(QString, page);
    auto *widget = qobject_cast<CLayoutEditWidget *>(m_container->openEditWidget(page));
    QVERIFY(widget);
    QCOMPARE(widget->label(), QStringLiteral("可视化交易"));
    QVERIFY(widget->text().isEmpty());
}

void TestViewContainer::restoreEditWidget()
{
    QSignalSpy activated(m_container.get(), &CViewContainer::viewActivated);
    // A saved page whose label names no template opens nothing.
    QVERIFY(!m_container->restoreEditWidget(pageTemplate(QStringLiteral("旧页"), QStringLiteral("saved")), true));

    // "可视化交易" opens the saved description itself.
    auto *visual = qobject_cast<CLayoutEditWidget *>(
        m_container->restoreEditWidget(pageTemplate(QStringLiteral("可视化交易"), QStringLiteral("saved")), true));
    QVERIFY(visual);
    QCOMPARE(visual->text(), QStringLiteral("saved"));
    QCOMPARE(activated.last().at(0).value<QWidget *>(), visual);

    // Other labels come from the template, and an open page is reused.
    auto *page = qobject_cast<CLayoutEditWidget *>(
        m_container->restoreEditWidget(pageTemplate(QStringLiteral("盯盘"), QStringLiteral("saved")), false));
    QVERIFY(page);
    QCOMPARE(page->text(), QStringLiteral("tpl:盯盘"));
    // The saved text is empty this time and makes no difference, since the open page is found by
    // its label before any description is used.
    QCOMPARE(m_container->restoreEditWidget(pageTemplate(QStringLiteral("盯盘"), QString()), true), page);
}

void TestViewContainer::restoringMarksNothing_openingMarks_data()
{
    // The expected mark follows from the two flags before it: a view or page marks the arrangement
    // only if it is opened rather than restored and saving is not held off.
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("restoring");
    QTest::addColumn<bool>("saving");
    QTest::addColumn<bool>("marks");
    // View 2 has switch bars, whose first pages are chosen as it is built.
    QTest::newRow("view opened") << false << false << true << true;
    QTest::newRow("view restored") << false << true << true << false;
    QTest::newRow("view opened, saving held off") << false << false << false << false;
    QTest::newRow("page opened") << true << false << true << true;
    QTest::newRow("page restored") << true << true << true << false;
    QTest::newRow("page opened, saving held off") << true << false << false << false;
}

// A view or page the user opens is new to the arrangement and marks it changed; one made
// for a saved scheme, or while saving is held off (an arrangement being rebuilt), does not.
void TestViewContainer::restoringMarksNothing_openingMarks()
{
    QFETCH(bool, page);
    QFETCH(bool, restoring);
    QFETCH(bool, saving);
    QFETCH(bool, marks);
    CSchemeStore &schemes = CHostContext::instance().schemes();
    // The scheme store belongs to the whole process, so marks left by an earlier test are cleared
    // first. The guard on the next line clears it again however the test ends, including on a
    // failing check.
    schemes.clear();
    const auto cleared = qScopeGuard([&schemes] { schemes.clear(); });
    // A precondition of the test: scheme saving has to be enabled in the configuration, or the
    // rows that expect no save would say nothing about marking.
    QVERIFY(CHostContext::instance().systemConfig().getSaveSchemeConfig());
    schemes.setAutoSaveSchemeFlag(saving);

    QWidget *opened = nullptr;
    if (page) {
        // The restoring calls also ask for activation, so the two branches differ in restoring
        // against opening and not in whether the view is brought forward.
        opened = restoring ? m_container->restoreEditWidget(pageTemplate(QStringLiteral("盯盘"), QString()), true)
                           : m_container->openEditWidget(QStringLiteral("盯盘"));
    } else {
        opened = restoring ? m_container->restoreLayoutView(
                     QJsonObject{{QStringLiteral("cmd"), QJsonObject{{QStringLiteral("type"), 2}}}}, true)
                           : m_container->openView(command(2));
    }
    QVERIFY(opened);
    // A change of the views schedules a save only once the arrangement was marked changed.
    schemes.setAutoSaveSchemeFlag(true);
    schemes.arrangementChanged(ArrangementChange::ViewsChanged);
    // In the rows where saving was held off, the flag is on again by now. A false result shows
    // that the mark was not made at the time and is not made up for later.
    QCOMPARE(schemes.hasScheduledSave(), marks);
}

void TestViewContainer::customView_createdOnce()
{
    // The frame is declared first and so destroyed last: the container takes itself out of it
    // before it goes.
    QWidget frame;
    CViewContainer container(&frame);
    container.setLookups(m_layouts.lookups());
    QSignalSpy created(&container, &CViewContainer::viewCreated);
    QSignalSpy activated(&container, &CViewContainer::viewActivated);

    CLayoutEditView *view = container.switchToCustomView(QJsonObject(), true);
    QVERIFY(view);
    QCOMPARE(view->parentWidget(), &frame);
    // An empty description still gives one page, so the custom view does not start out bare.
    QCOMPARE(view->pageCount(), 1);
    QCOMPARE(container.switchToCustomView(QJsonObject(), false), view);
    // On a view that already exists the empty description adds no page and removes none.
    QCOMPARE(view->pageCount(), 1);
    QCOMPARE(created.count(), 1);
    // One activation from the first call. The second passed false and only returned the view.
    QCOMPARE(activated.count(), 1);
    QVERIFY(container.recentViews().isEmpty());

    // The page index in "current" counts from 0, so 1 selects 乙.
    QJsonObject pages{{QStringLiteral("panels"), QJsonArray{pageTemplate(QStringLiteral("甲"), QString()),
                                                            pageTemplate(QStringLiteral("乙"), QString())}},
                      {QStringLiteral("current"), 1}};
    container.switchToCustomView(pages, true);
    // Two pages and not three: the pages described replace the blank one the view began with.
    QCOMPARE(view->pageCount(), 2);
    QCOMPARE(view->currentPage()->label(), QStringLiteral("乙"));
    QCOMPARE(container.customView(), view);

    // A new page of the custom view takes the lowest free default number.
    CLayoutEditWidget blank(container.screenGroup(), &container);
    QCOMPARE(blank.windowTitle(), QStringLiteral("自定义(1)"));
}

// The upper-case row shows that the scheme is compared without regard to case. The relative and
// the empty address have no scheme at all and are refused like the unlisted schemes.
void TestViewContainer::webUrl_schemes_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("http") << QStringLiteral("http://example.com/a") << true;
    QTest::newRow("https upper case") << QStringLiteral("HTTPS://example.com/") << true;
    QTest::newRow("mrlo") << QStringLiteral("mrlo://page/index.html") << true;
    QTest::newRow("mrlossl") << QStringLiteral("mrlossl://page/") << true;
    QTest::newRow("mrlofile") << QStringLiteral("mrlofile://docs/help.html") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://example.com/") << false;
    QTest::newRow("data") << QStringLiteral("data:text/html,<b>x</b>") << false;
    QTest::newRow("relative") << QStringLiteral("help/index.html") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestViewContainer::webUrl_schemes()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(CViewContainer::isAllowedWebUrl(url), allowed);
}

void TestViewContainer::openWebView_refusesForeignScheme()
{
    QSignalSpy created(m_container.get(), &CViewContainer::viewCreated);
    // A module may ask again and again: the second is counted, and told when the container goes.
    TestSupport::WarningGuard::expect(QStringLiteral("openWebView: refused an address with scheme file"));
    // Only the first refusal is written out. The second request below, whose url is a number and
    // not a string, is the "1 more" reported when the container is destroyed.
    TestSupport::WarningGuard::expect(QStringLiteral("views: the warning from here came 1 more times"));
    QVERIFY(
        !m_container->openWebView(QJsonObject{{QStringLiteral("url"), QStringLiteral("file:///etc/passwd")}}, true));
    QVERIFY(!m_container->openWebView(QJsonObject{{QStringLiteral("url"), 12}}, true));
    QCOMPARE(created.count(), 0);
    QVERIFY(m_container->webViews().isEmpty());
    QVERIFY(m_container->recentViews().isEmpty());
    // Without a title there is nothing to find.
    QVERIFY(!m_container->findWebViewByTitle(QJsonObject()));
    QVERIFY(!m_container->openF10View(true));
    QVERIFY(!m_container->homeWebView());
    // Destroyed here and not in cleanup(), so that the report of the repeats arrives while the
    // test can still check for it. The reset in cleanup() then has nothing left to do.
    m_container.reset();
    // awaits() would be true if the expected warning were still outstanding.
    QVERIFY(!TestSupport::WarningGuard::awaits(QStringLiteral("views: the warning from here came 1 more times")));
}

void TestViewContainer::webViews_byTitleAndBack()
{
    // (The offscreen platform has no OpenGL for the web engine, which says so once for the
    // process: noise the guard leaves aside. The views still work.)
    QWidget frame;
    m_container->setViewParent(&frame);
    QSignalSpy created(m_container.get(), &CViewContainer::viewCreated);
    QSignalSpy activated(m_container.get(), &CViewContainer::viewActivated);

    QWidget *news = m_container->openWebView(QJsonObject{{QStringLiteral("title"), QStringLiteral("资讯")}}, false);
    QVERIFY(qobject_cast<CWebEngineWidget *>(news));
    QCOMPARE(news->parentWidget(), &frame);
    QCOMPARE(news->windowTitle(), QStringLiteral("资讯"));
    // In the background it is announced and remembered, but not activated.
    QCOMPARE(created.count(), 1);
    // The false passed to openWebView() comes back as the flag of the signal.
    QCOMPARE(created.first().at(1).toBool(), false);
    QCOMPARE(activated.count(), 0);
    QCOMPARE(m_container->recentViews(), QList<QWidget *>{news});

    // One recent entry and no history: nothing to go back to.
    QVERIFY(!m_container->goBack(news));

    const QJsonObject byTitle{{QStringLiteral("title"), QStringLiteral("资讯")}};
    // The web view is found by its title and brought forward. Unlike in openWebView(), the false
    // given here does not keep it in the background.
    QCOMPARE(m_container->openWebViewByTitle(byTitle, false), news);
    QCOMPARE(activated.last().at(0).value<QWidget *>(), news);
    QCOMPARE(created.count(), 1);

    QWidget *other =
        m_container->openWebViewByTitle(QJsonObject{{QStringLiteral("title"), QStringLiteral("公告")}}, false);
    QVERIFY(other && other != news);
    // No view has this title yet, so one is built, and it is announced for activation despite the
    // false.
    QCOMPARE(created.last().at(1).toBool(), true);
    QCOMPARE(m_container->webViews(), (QList<QWidget *>{news, other}));

    // Without history a web view steps back through the recent views.
    QVERIFY(m_container->goBack(other));
    QCOMPARE(activated.last().at(0).value<QWidget *>(), news);

    // The pointer turns null when the widget is deleted, so the check after closeAllViews() does
    // not touch a dead object.
    QPointer<QWidget> guard = other;
    m_container->closeAllViews();
    QVERIFY(!guard);
    QVERIFY(m_container->webViews().isEmpty());
}

void TestViewContainer::layoutDialog_cachedUntilFinished()
{
    CViewContainer::PanelAttributeHash attrs;
    // The attributes given with the request are handed to the dialog's panels as they are built,
    // so 4008 must read 3 below.
    attrs.insert(static_cast<Quillon::PanelAttibute>(4008), 3);
    QPointer<QWidget> dialog = m_container->openLayoutDialog(942, attrs);
    QVERIFY(dialog);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(dialog->findChild<CLayoutImplement *>());
    auto *panel = dialog->findChild<Quillon::CQuillonWidget *>();
    QVERIFY(panel);
    QCOMPARE(panel->panelAttribute(static_cast<Quillon::PanelAttibute>(4008)).toInt(), 3);

    // An open type is returned unchanged, other attributes or not.
    attrs.insert(static_cast<Quillon::PanelAttibute>(4008), 9);
    QCOMPARE(m_container->openLayoutDialog(942, attrs), dialog.data());
    QCOMPARE(panel->panelAttribute(static_cast<Quillon::PanelAttibute>(4008)).toInt(), 3);
    QCOMPARE(m_container->layoutDialog(942), dialog.data());
    // There is no dialog element with this id, so the request gives null.
    QVERIFY(!m_container->openLayoutDialog(4242, attrs));

    // Finishing drops it from the cache; the next request builds a new one.
    QPointer<CLayoutImplement> engine = dialog->findChild<CLayoutImplement *>();
    // Two things happen at different times: the cache forgets the dialog at once, while the widget
    // goes later through the event loop because it deletes itself on close. Hence the plain check
    // on the cache and the waiting one on the pointer.
    qobject_cast<QDialog *>(dialog.data())->done(QDialog::Accepted);
    QVERIFY(!m_container->layoutDialog(942));
    QTRY_VERIFY(!dialog);
    QVERIFY(!engine);
    QWidget *again = m_container->openLayoutDialog(942, {});
    // The new dialog is not compared with the old one's address, because a freed address may be
    // handed out again.
    QVERIFY(again);
    QVERIFY(m_container->layoutDialog(942) == again);
}

void TestViewContainer::toolBoxDialog_failedBuildRecordsNothing()
{
    // The panel cannot be built: the half-made window is gone and nothing is recorded.
    // The page or the engine reports it.
    TestSupport::WarningGuard::expect(QStringLiteral("unsupport PanelType"));
    TestSupport::WarningGuard::expect(QStringLiteral("create panel fail"), 2);
    // The list of groups belongs to the process and may already hold entries, so the test compares
    // with the count before the call and not with 0.
    const int groupsBefore = CHostContext::instance().toolBoxDialogGroups().size();
    QJsonObject description{{QStringLiteral("viewtype"), 12},
                            {QStringLiteral("label"), QStringLiteral("盘口")},
                            {QStringLiteral("group"), QStringLiteral("A")}};
    QVERIFY(!m_container->openToolBoxDialog(description));
    QVERIFY(m_container->toolBoxDialogs().isEmpty());
    QCOMPARE(CHostContext::instance().toolBoxDialogGroups().size(), groupsBefore);
}

void TestViewContainer::removeView_fromDyingViews()
{
    QWidget *v1 = m_container->openView(command(4, 1));
    QWidget *v2 = m_container->openView(command(4, 2));
    QWidget *page = m_container->openEditWidget(QStringLiteral("盯盘"));
    // v1 is not the newest entry, so activating it appends it a second time and the list holds it
    // at both ends.
    m_container->activateView(v1);
    QCOMPARE(m_container->recentViews(), (QList<QWidget *>{v1, v2, page, v1}));

    // The view is deleted directly, without asking the container. Both of its entries in the
    // recent list have to go, or goBack() could later activate a dead widget.
    delete v1;
    QCOMPARE(m_container->viewEntries().size(), 1);
    QCOMPARE(m_container->recentViews(), (QList<QWidget *>{v2, page}));
    delete page;
    QVERIFY(m_container->editWidgets().isEmpty());
    QCOMPARE(m_container->recentViews(), QList<QWidget *>{v2});

    // A tab page that shares a label with an open page leaves that page registered.
    auto *open = m_container->openEditWidget(QStringLiteral("盯盘"));
    // Builds a tab page with the same label as the open page. The two are separate widgets, so the
    // container must tell them apart by object and not by label.
    CLayoutEditView *custom = m_container->switchToCustomView(
        QJsonObject{{QStringLiteral("panels"), QJsonArray{pageTemplate(QStringLiteral("盯盘"), QString())}}}, false);
    custom->closePage(0);
    // The closed page is deleted through a posted event. No event loop runs at this point, so the
    // event is delivered by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_container->editWidgets(), QList<QWidget *>{open});

    // Deleting the custom view from outside must clear the container's pointer to it.
    delete custom;
    QVERIFY(!m_container->customView());
}

void TestViewContainer::closeAllViews_deletesEachOnce()
{
    QWidget frame;
    // Made on the heap so that the test can delete it itself at the end, while the frame is still
    // alive.
    auto *container = new CViewContainer(&frame);
    container->setLookups(m_layouts.lookups());
    container->setViewParent(&frame);

    QList<QPointer<QWidget>> views;
    // The list gathers eight widgets of different kinds: three layout views, two pages, the custom
    // view and two dialogs.
    views << container->openView(command(1)) << container->openView(command(2)) << container->openView(command(4, 1));
    views << container->openEditWidget(QStringLiteral("盯盘"))
          << container->openEditWidget(QStringLiteral("可视化交易,1"));
    views << container->switchToCustomView(QJsonObject(), false);
    views << container->openLayoutDialog(942, {}) << container->openLayoutDialog(943, {});
    for (const QPointer<QWidget> &view : views)
        QVERIFY(view);

    int destroyed = 0;
    // The pointers alone show that the widgets are gone. Counting the signals also shows that
    // eight widgets gave eight deletions by the time closeAllViews() returns, so none of them is
    // left to a later event.
    for (const QPointer<QWidget> &view : views)
        QObject::connect(view.data(), &QObject::destroyed, [&destroyed] { ++destroyed; });

    container->closeAllViews();
    QCOMPARE(destroyed, views.size());
    for (const QPointer<QWidget> &view : views)
        QVERIFY(!view);
    QVERIFY(container->viewEntries().isEmpty());
    QVERIFY(container->editWidgets().isEmpty());
    QVERIFY(container->webViews().isEmpty());
    QVERIFY(container->recentViews().isEmpty());
    QVERIFY(container->toolBoxDialogs().isEmpty());
    QVERIFY(!container->customView());
    QVERIFY(!container->layoutDialog(942));

    // The container still works afterwards, and a second close is harmless.
    QVERIFY(container->openView(command(1)));
    // The first call removes the newly opened view, and the second finds an empty container.
    container->closeAllViews();
    container->closeAllViews();
    delete container;
}

void TestViewContainer::destroyingContainer_deletesViews()
{
    auto *frame = new QWidget;
    // The container is a child of the frame, so deleting the frame also destroys the container.
    auto *container = new CViewContainer(frame);
    container->setLookups(m_layouts.lookups());
    QPointer<QWidget> view = container->openView(command(16, 9002, -1));
    QPointer<QWidget> custom = container->switchToCustomView(QJsonObject(), false);
    QPointer<QWidget> page = container->openEditWidget(QStringLiteral("盯盘"));
    // The frame's page stack holds the view, as in the main window.
    view->setParent(frame);
    delete frame;
    QVERIFY(!view);
    QVERIFY(!custom);
    QVERIFY(!page);
}

HOST_TEST_MAIN(TestViewContainer)
#include "tst_viewcontainer.moc"
