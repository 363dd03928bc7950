// The three-level navigation of a main window, built from the shipped menu tree:
// the left switch and the bars of the two sub-navigation rows, what a click runs,
// and the item the navigation moves to when a view becomes current.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/LayoutDocuments.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/FrameNavigation.h"
#include "frame/MainFrameClient.h"
#include "frame/MenuCommandMap.h"
#include "pages/LayoutEditWidget.h"
#include "support/SilentPrompts.h"
#include "views/LayoutView.h"

#include <QStackedWidget>

namespace {

// Records the commands the navigation runs; runs them only when asked to.
class RecordingFrame : public FrameFixture::TestFrame
{
public:
    using TestFrame::TestFrame;

    bool executeCommand(QString cmd, QString title) override
    {
        commands << QStringList{cmd, title};
        return forward ? CMainFrame::executeCommand(cmd, title) : true;
    }

    QList<QStringList> commands;
    bool forward = false;
};

// The bar of a row whose items start with the given text.
Quillon::CSwitchEx *barStartingWith(QStackedWidget *row, const QString &text)
{
    for (int i = 0; i < row->count(); ++i) {
        auto *bar = qobject_cast<Quillon::CSwitchEx *>(row->widget(i));
        if (bar && bar->itemAt(0) && bar->itemAt(0)->text() == text)
            return bar;
    }
    return nullptr;
}

int barCount(QStackedWidget *row)
{
    int n = 0;
    for (int i = 0; i < row->count(); ++i)
        n += qobject_cast<Quillon::CSwitchEx *>(row->widget(i)) ? 1 : 0;
    return n;
}

QString selectedText(const Quillon::CSwitchEx *bar)
{
    const Quillon::SwitchItem *item = bar ? bar->itemAt(bar->GetCurSel()) : nullptr;
    return item ? item->text() : QString();
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

    TestSupport::SilentPrompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};
    QPointer<RecordingFrame> m_frame;

    QStackedWidget *row() const { return m_frame->client()->sub_navigate; }
    QStackedWidget *row2() const { return m_frame->client()->sub_navigate2; }
    QString leftSelection() const { return selectedText(m_frame->navigation().leftSwitch()); }
    bool shown(QWidget *w) const { return w->isVisibleTo(m_frame); }

private slots:
    void initTestCase() { m_case.initTestCase(); }

    void init()
    {
        m_case.init();
        m_prompts.warnings.clear();
        m_frame = new RecordingFrame();
        m_frame->resize(1280, 800);
        m_frame->show();
    }

    void cleanup()
    {
        m_case.cleanup();
        QVERIFY(!m_frame);
    }

    void cleanupTestCase() { m_case.cleanupTestCase(); }

    // Seven first-level positions (one separator), a bar for every type-0 item with
    // children, one third-level bar; the root's default child is selected after building.
    void builtFromTheMenuTree()
    {
        Quillon::CSwitchEx *left = m_frame->navigation().leftSwitch();
        QCOMPARE(left->count(), 7);
        QCOMPARE(left->itemAt(4), nullptr);
        QCOMPARE(left->width(), 77);
        QCOMPARE(left->height(), qMax(int(left->GetMaximumSize()), 77 * 7));
        QCOMPARE(left->itemSize(), 77);
        QCOMPARE(left->parentWidget(), m_frame->client()->NavigateBar);

        QCOMPARE(barCount(row()), 4);
        for (const char *first : {"行情报价", "证券交易", "到价提醒", "帮助手册"})
            QVERIFY2(barStartingWith(row(), QString::fromUtf8(first)), first);
        Quillon::CSwitchEx *quotes = barStartingWith(row(), "行情报价");
        // Type-1 children are left out; the separator keeps its position.
        QCOMPARE(quotes->count(), 11);
        QCOMPARE(quotes->itemAt(6), nullptr);
        QCOMPARE(quotes->itemAt(10)->text(), QStringLiteral("指数"));
        QCOMPARE(quotes->mode(), int(Quillon::CSwitchEx::NavigationBar));
        QCOMPARE(quotes->itemSize(), 100);
        QVERIFY(quotes->itemAt(0)->images().isEmpty());

        QCOMPARE(barCount(row2()), 1);
        QVERIFY(barStartingWith(row2(), "上证指数"));
        QCOMPARE(barStartingWith(row2(), "上证指数")->count(), 6);

        QCOMPARE(leftSelection(), QStringLiteral("行情"));
        QVERIFY(shown(row()));
        QCOMPARE(row()->currentWidget(), quotes);
        QVERIFY(!shown(row2()));
        // The menus and bars of a rebuilt navigation belong to the frame: no stray windows.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<Quillon::CSwitchEx *>(top), "a navigation bar is a window of its own");
    }

    // Two items with one command: the map keeps the one visited last, depth first.
    void commandMapKeepsTheLastItem()
    {
        const Quillon::ViewCommand board = FrameFixture::command(16, 9002, -1);
        QCOMPARE(menuItemsByCommand().value(board), FrameFixture::menuItem("行情报价"));
        QCOMPARE(menuItemsByCommand().value(FrameFixture::command(2, 116)), FrameFixture::menuItem("创业板指"));
        QCOMPARE(menuItemLevel(FrameFixture::menuItem("创业板指")), 3);
        QCOMPARE(firstLevelAncestor(FrameFixture::menuItem("创业板指")), FrameFixture::menuItem("行情"));
    }

    // A click shows the children's bar, runs the default child's command and then the item's own.
    void clickShowsBarsAndRunsCommands()
    {
        QVERIFY(m_frame->navigation().onItemSelected(FrameFixture::menuItem("指数")));
        QCOMPARE(m_frame->commands, (QList<QStringList>{{"cmd:2,102,0,0,0", "上证指数"}, {"cmd:2,102,0,0,0", "指数"}}));
        QVERIFY(shown(row2()));
        QCOMPARE(row2()->currentWidget(), barStartingWith(row2(), "上证指数"));
        QCOMPARE(selectedText(barStartingWith(row2(), "上证指数")), QStringLiteral("上证指数"));

        m_frame->commands.clear();
        QVERIFY(m_frame->navigation().onItemSelected(FrameFixture::menuItem("工具")));
        QCOMPARE(m_frame->commands, (QList<QStringList>{{"", "工具"}}));
        QCOMPARE(row()->currentWidget(), barStartingWith(row(), "到价提醒"));
        QVERIFY(shown(row()));

        // A first-level item without children hides both rows.
        m_frame->commands.clear();
        QVERIFY(m_frame->navigation().onItemSelected(FrameFixture::menuItem("交易")));
        QCOMPARE(m_frame->commands, (QList<QStringList>{{"trade", "交易"}}));
        QVERIFY(!shown(row()));
        QVERIFY(!shown(row2()));

        // A third-level item changes no bar; a second-level item without children hides row 2.
        QVERIFY(m_frame->navigation().onItemSelected(FrameFixture::menuItem("指数")));
        QVERIFY(m_frame->navigation().onItemSelected(FrameFixture::menuItem("沪深300")));
        QVERIFY(shown(row2()));
        QVERIFY(m_frame->navigation().onItemSelected(FrameFixture::menuItem("港股")));
        QVERIFY(!shown(row2()));

        QVERIFY(!m_frame->navigation().onItemSelected(nullptr));
    }

    // Selecting an item's path runs nothing.
    void selectingAPathRunsNothing()
    {
        m_frame->navigation().selectItem(FrameFixture::menuItem("创业板指"));
        QVERIFY(m_frame->commands.isEmpty());
        QCOMPARE(leftSelection(), QStringLiteral("行情"));
        QVERIFY(shown(row()) && shown(row2()));
        QCOMPARE(selectedText(barStartingWith(row(), "行情报价")), QStringLiteral("指数"));
        QCOMPARE(selectedText(barStartingWith(row2(), "上证指数")), QStringLiteral("创业板指"));

        m_frame->navigation().selectItem(FrameFixture::menuItem("关于"));
        QCOMPARE(leftSelection(), QStringLiteral("帮助"));
        QCOMPARE(row()->currentWidget(), barStartingWith(row(), "帮助手册"));
        QVERIFY(!shown(row2()));

        // A second-level item of another type than 0 hides both rows.
        m_frame->navigation().selectItem(FrameFixture::menuItem("分时走势"));
        QVERIFY(!shown(row()) && !shown(row2()));
        QVERIFY(m_frame->commands.isEmpty());
    }

    // The navigation follows the current view, also when an older page comes back to the front.
    void currentViewSelectsItsItem()
    {
        m_frame->forward = true;
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:1,58,14,1,0"), QString()));
        QWidget *hongKong = m_frame->client()->centralWidget->currentWidget();
        QTRY_COMPARE(selectedText(barStartingWith(row(), "行情报价")), QStringLiteral("港股"));
        QVERIFY(!shown(row2()));

        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,116,0,0,0"), QString()));
        QTRY_COMPARE(selectedText(barStartingWith(row2(), "上证指数")), QStringLiteral("创业板指"));
        QCOMPARE(selectedText(barStartingWith(row(), "行情报价")), QStringLiteral("指数"));
        QVERIFY(shown(row2()));

        m_frame->navigation().selectItem(FrameFixture::menuItem("关于"));
        m_frame->client()->centralWidget->setCurrentWidget(hongKong);
        QTRY_COMPARE(leftSelection(), QStringLiteral("行情"));
        QCOMPARE(selectedText(barStartingWith(row(), "行情报价")), QStringLiteral("港股"));
        QVERIFY(!shown(row2()));
        // Only the two opened views ran commands.
        QCOMPARE(m_frame->commands.size(), 2);
    }

    // A click whose view does not open (here one past the views a start builds) leaves the
    // item of the view in front selected, not the item clicked.
    void aViewThatDoesNotOpenLeavesTheItemOfTheViewInFront()
    {
        m_frame->forward = true;
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:1,58,14,1,0"), QString()));
        for (int n = 0; CHostContext::instance().arrangement().views < CRestoreBudget::MaxViews; ++n)
            QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:5,%1,0,0,0").arg(1000 + n), QString()));
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:1,58,14,1,0"), QString()));
        QTRY_COMPARE(selectedText(barStartingWith(row(), "行情报价")), QStringLiteral("港股"));
        QWidget *front = m_frame->client()->centralWidget->currentWidget();
        QVERIFY(m_prompts.warnings.isEmpty());

        // Clicked in the bar, which selects the item before its command runs.
        Quillon::CSwitchEx *quotes = barStartingWith(row(), "行情报价");
        int clicked = -1;
        for (int i = 0; i < quotes->count(); ++i) {
            if (quotes->itemAt(i) && quotes->itemAt(i)->text() == QStringLiteral("多股同列"))
                clicked = i;
        }
        QVERIFY(clicked >= 0);
        quotes->SetCurSel(clicked, true);
        QCOMPARE(m_prompts.warnings.size(), 1);
        QVERIFY2(m_prompts.warnings.first().startsWith(QStringLiteral("无法打开视图“")),
                 qPrintable(m_prompts.warnings.first()));
        QCOMPARE(m_frame->client()->centralWidget->currentWidget(), front);
        QCOMPARE(selectedText(barStartingWith(row(), "行情报价")), QStringLiteral("港股"));
        QCOMPARE(leftSelection(), QStringLiteral("行情"));
    }

    // A chart no entry lists, reached while the second row is hidden, shows the list of its
    // stock's market: Hong Kong for market 2, the A shares for any other.
    void chartOutsideTheNavigationShowsItsMarketsList_data()
    {
        QTest::addColumn<int>("setcode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("entry");
        QTest::newRow("Hong Kong") << 2 << "00001"
                                   << "港股";
        QTest::newRow("Shanghai") << 1 << "600000"
                                  << "沪深A股";
        QTest::newRow("Shenzhen") << 0 << "000001"
                                  << "沪深A股";
    }

    void chartOutsideTheNavigationShowsItsMarketsList()
    {
        QFETCH(int, setcode);
        QFETCH(QString, code);
        QFETCH(QString, entry);
        m_frame->forward = true;
        QVERIFY(!menuItemsByCommand().contains(FrameFixture::command(2, 7)));
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,7,0,0,0"), QString()));
        auto *chart = qobject_cast<CLayoutView *>(m_frame->client()->centralWidget->currentWidget());
        QVERIFY(chart);
        QCOMPARE(chart->viewType(), 2);
        Quillon::tagCodeWithName stock;
        QVERIFY(Quillon::GetStock(short(setcode), code.toUtf8().constData(), stock));
        chart->layoutImplement()->setCurrentStock(stock);
        QCOMPARE(int(chart->layoutImplement()->currentStock().setcode), setcode);
        m_frame->navigation().selectItem(FrameFixture::menuItem("关于"));
        row()->hide();

        m_frame->viewContainer()->activateView(chart);
        QCOMPARE(leftSelection(), QStringLiteral("行情"));
        QVERIFY(shown(row()));
        QCOMPARE(selectedText(barStartingWith(row(), "行情报价")), entry);

        // With the second row in view the chart leaves the navigation where it is.
        m_frame->navigation().selectItem(FrameFixture::menuItem("创业板"));
        m_frame->viewContainer()->activateView(chart);
        QCOMPARE(selectedText(barStartingWith(row(), "行情报价")), QStringLiteral("创业板"));
    }

    // A custom page the third level does not list hides both rows when it comes to the front.
    void unlistedCustomPageHidesBothRows()
    {
        m_frame->forward = true;
        QVERIFY(m_frame->executeCommand(QStringLiteral("custom:盯盘看板"), QString()));
        auto *page = qobject_cast<CLayoutEditWidget *>(m_frame->client()->centralWidget->currentWidget());
        QVERIFY(page);
        // The second-level entry under "自定义"; no third-level entry carries its name.
        page->setViewId(QStringLiteral("证券交易"));
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,116,0,0,0"), QString()));
        QTRY_VERIFY(shown(row()) && shown(row2()));

        m_frame->client()->centralWidget->setCurrentWidget(page);
        QCOMPARE(leftSelection(), QStringLiteral("自定义"));
        QVERIFY(!shown(row()));
        QVERIFY(!shown(row2()));
    }

    // The custom workspace reached outside the navigation (a restored scheme, a command) shows
    // its own row, not the one of the view before it.
    void customWorkspaceShowsItsOwnRow()
    {
        m_frame->forward = true;
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,116,0,0,0"), QString()));
        QTRY_VERIFY(shown(row2()));

        QVERIFY(m_frame->executeCommand(QStringLiteral("custom:"), QString()));
        QTRY_COMPARE(leftSelection(), QStringLiteral("自定义"));
        QVERIFY(!shown(row2()));
        QVERIFY(shown(row()));
        QCOMPARE(
            row()->currentWidget(),
            barStartingWith(row(), QString::fromStdString(FrameFixture::menuItem("自定义")->children.front()->name)));
    }
};

HOST_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
