// A main window's views as pages of its central stack, mirrored by the list of
// view pages and the history tab popup, and the "ViewChange" message.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/LayoutBounds.h"
#include "frame/FrameNavigation.h"
#include "frame/FramePages.h"
#include "frame/MainFrameClient.h"
#include "support/BusSpy.h"
#include "views/LayoutView.h"
#include "widgets/ImageButtonEX.h"

#include <QPointer>
#include <QStackedWidget>

using FrameFixture::TestFrame;

// Opens views by command string in a fresh window for each test, changes one of the stack, the
// tabs and the page list, and checks that the others follow. init() empties the new window, so
// index 0 belongs to the first view a test opens; cleanup() deletes the window and then checks for
// warnings. open() yields the page a command added, and verifyMirror() compares counts, members,
// cut titles and current index. Where a change must be announced once, the spies are attached
// after the views are open, so that they count that change alone.
class TestHistoryTabs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openedViews_getPagesAndTabs();
    void tabChoice_movesStackOnce();
    void stackChange_movesTabOnce();
    void tabChoice_movesNavigationWithoutRunning();
    void retitle_changesOnlyItsTab();
    void longTitles_showCut_data();
    void longTitles_showCut();
    void viewBehind_staysHidden();
    void closeFromTabBar_keepsMirrorAligned();
    void closeViewAt_byOtherCaller();
    void closeViewAt_withoutPageDoesNothing();
    void closeOtherViews_keepsCurrent();
    void pageDeletedElsewhere_leavesMirror();
    void popup_sizeAndPlace();

private:
    QStringList tabTexts() const;
    QStringList pageTitles() const;
    QStackedWidget *stack() const { return m_frame->client()->centralWidget; }
    Quillon::CTabBarEX *tabs() const { return m_frame->pages().historyTabBar(); }
    QWidget *open(const QString &cmd);
    void verifyMirror();

    // One folder serves the whole run: init() does not empty it, so what a window writes there is
    // still present for the next test.
    QTemporaryDir m_userDir;
    FrameFixture::Layouts m_layouts;
    // Turns null when the window is destroyed, which makes the delete in cleanup() harmless if
    // there is no window.
    QPointer<TestFrame> m_frame;
};

void TestHistoryTabs::initTestCase()
{
    TestSupport::WarningGuard::install();
    // Frames built without the layout lookups show an empty default scheme.
    TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
    QVERIFY(m_userDir.isValid());
    FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
    QVERIFY(m_layouts.load());
    // Each test gets rid of its window. By default Qt quits the application once the last visible
    // window is closed, which would disturb the event loops later tests wait in.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestHistoryTabs::init()
{
    m_frame = new TestFrame();
    m_frame->viewContainer()->setLookups(m_layouts.lookups());
    // The tests address pages by fixed index and compare viewPages() with exact lists, so the
    // window has to start with no page.
    m_frame->clearViews();
    m_frame->resize(1280, 800);
    m_frame->show();
}

void TestHistoryTabs::cleanup()
{
    delete m_frame;
    // Objects released with deleteLater() are destroyed here instead of during the next test. The
    // warning check comes last so that it covers their destructors too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HOST_VERIFY_NO_WARNINGS();
}

QStringList TestHistoryTabs::tabTexts() const
{
    QStringList texts;
    for (int i = 0; i < tabs()->Count(); ++i)
        texts << tabs()->TabText(i);
    return texts;
}

QStringList TestHistoryTabs::pageTitles() const
{
    QStringList titles;
    for (int i = 0; i < stack()->count(); ++i)
        titles << stack()->widget(i)->windowTitle();
    return titles;
}

// Returns the new page only if the command added exactly one: with 2 pages before, 3 afterwards
// gives the current page, while 2 (the view was already open) gives nullptr, as does a refused
// command. A new page is taken to be the current one.
QWidget *TestHistoryTabs::open(const QString &cmd)
{
    const int before = stack()->count();
    if (!m_frame->executeCommand(cmd, QString()))
        return nullptr;
    return stack()->count() == before + 1 ? stack()->currentWidget() : nullptr;
}

// A failed check returns from this helper only; the calling test is marked as failed but runs on.
void TestHistoryTabs::verifyMirror()
{
    QCOMPARE(tabs()->Count(), stack()->count());
    // viewPages() is compared by size and membership, not by order. As the pages of a stack are
    // distinct, both together prove that the two hold the same set.
    QCOMPARE(m_frame->viewPages().size(), stack()->count());
    for (int i = 0; i < stack()->count(); ++i)
        QVERIFY(m_frame->viewPages().contains(stack()->widget(i)));
    QStringList shown;
    for (const QString &title : pageTitles())
        shown << LayoutBounds::shownName(title);
    QCOMPARE(tabTexts(), shown);
    QCOMPARE(tabs()->CurrentIndex(), stack()->currentIndex());
}

void TestHistoryTabs::openedViews_getPagesAndTabs()
{
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QWidget *b = open(QStringLiteral("cmd:16,9002,-1,0,0"));
    QWidget *c = open(QStringLiteral("cmd:5"));
    QVERIFY(a && b && c);
    QCOMPARE(m_frame->viewPages(), (QList<QWidget *>{a, b, c}));
    QCOMPARE(stack()->currentWidget(), c);
    QCOMPARE(m_frame->pages().currentLayoutView(), c);
    for (QWidget *page : {a, b, c})
        QVERIFY(!page->windowTitle().isEmpty());
    verifyMirror();

    // Opening an open view again makes it current without a new page.
    QVERIFY(m_frame->executeCommand(QStringLiteral("CMD:2,0,0,0,0"), QString()));
    // The command above has its prefix in capitals, unlike the one that opened a, and must still
    // find the same view.
    QCOMPARE(stack()->count(), 3);
    QCOMPARE(stack()->currentWidget(), a);
    QCOMPARE(m_frame->pages().currentLayoutView(), a);
    verifyMirror();
}

void TestHistoryTabs::tabChoice_movesStackOnce()
{
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QWidget *b = open(QStringLiteral("cmd:16,9002,-1,0,0"));
    QWidget *c = open(QStringLiteral("cmd:5"));
    QVERIFY(a && b && c);

    BusSpy spy;
    QVERIFY(spy.listen(m_frame->frameId(), QByteArrayLiteral("ViewChange")));
    QSignalSpy activated(m_frame->viewContainer(), &CViewContainer::viewActivated);

    tabs()->SetCurrentIndex(0);
    QCOMPARE(stack()->currentWidget(), a);
    // The signal may come more than once, and only the first one's argument is checked; the bus
    // message below must come exactly once.
    QVERIFY(activated.count() >= 1);
    QCOMPARE(activated.first().at(0).value<QWidget *>(), a);
    QCOMPARE(m_frame->viewContainer()->recentViews().last(), a);
    QVERIFY(spy.waitForCount(1));
    // waitForCount() is satisfied by the first message. Settling before the exact count gives a
    // surplus one the chance to show up.
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().payload, QByteArrayLiteral("{\"cmd\":\"ViewChange\"}"));
    QCOMPARE(spy.last().channel, m_frame->frameId());
    verifyMirror();

    tabs()->SetCurrentIndex(2);
    QCOMPARE(stack()->currentWidget(), c);
    QVERIFY(spy.waitForCount(2));
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 2);
    verifyMirror();
}

void TestHistoryTabs::stackChange_movesTabOnce()
{
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QWidget *b = open(QStringLiteral("cmd:16,9002,-1,0,0"));
    QVERIFY(a && b);

    BusSpy spy;
    QVERIFY(spy.listen(m_frame->frameId(), QByteArrayLiteral("ViewChange")));
    QSignalSpy tabChanged(tabs(), &Quillon::CTabBarEX::currentChanged);

    // The tab bar emits currentChanged as it follows the stack, just as it does for a user's
    // choice. One signal and one message show that the change does not travel back to the stack
    // and start a second round.
    stack()->setCurrentIndex(0);
    QCOMPARE(tabs()->CurrentIndex(), 0);
    QCOMPARE(tabChanged.count(), 1);
    QVERIFY(spy.waitForCount(1));
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 1);
    verifyMirror();

    // Making the current page current again changes nothing and sends nothing.
    m_frame->pages().activate(a);
    QVERIFY(BusSpy::settle());
    QCOMPARE(tabChanged.count(), 1);
    QCOMPARE(spy.count(), 1);
}

void TestHistoryTabs::tabChoice_movesNavigationWithoutRunning()
{
    QWidget *quotes = open(QStringLiteral("cmd:16,9002,-1,0,0"));
    QWidget *chart = open(QStringLiteral("cmd:2,0,0,0,0"));
    QVERIFY(quotes && chart);
    Quillon::CSwitchEx *left = m_frame->navigation().leftSwitch();
    QVERIFY(left->count() > 2);
    // Moves the selection away from item 0 first; otherwise the check for 0 below could pass
    // without anything having been selected.
    left->SetCurSel(2, false);

    // The quotes view belongs to the first item of the shipped menu; choosing its tab
    // selects that item and opens nothing more.
    tabs()->SetCurrentIndex(0);
    QCOMPARE(stack()->currentWidget(), quotes);
    QCOMPARE(left->GetCurSel(), 0);
    QCOMPARE(stack()->count(), 2);
}

void TestHistoryTabs::retitle_changesOnlyItsTab()
{
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QWidget *b = open(QStringLiteral("cmd:16,9002,-1,0,0"));
    QVERIFY(a && b);
    const QString before = tabs()->TabText(1);

    // b is the current page here, so the new title has to find its tab by the page's own index,
    // not by the current one.
    a->setWindowTitle(QStringLiteral("新标题"));
    QCOMPARE(tabs()->TabText(0), QStringLiteral("新标题"));
    QCOMPARE(tabs()->TabText(1), before);

    // A page that left the stack retitles no tab.
    stack()->removeWidget(a);
    a->setWindowTitle(QStringLiteral("再改"));
    QCOMPARE(tabs()->TabText(0), QStringLiteral("新标题"));
    QCOMPARE(tabs()->TabText(1), before);
    stack()->insertWidget(0, a);
}

// A tab shows a title cut to MaxNameLength, as it comes with a new view or later; the view
// keeps its whole title (a web view is found again by it).
void TestHistoryTabs::longTitles_showCut_data()
{
    const int most = LayoutBounds::MaxNameLength;
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tab");
    // A title of exactly the bound stays whole, without an ellipsis. The character takes three
    // bytes in UTF-8, so a bound counted in bytes would fail this row.
    QTest::newRow("at the bound") << QString(most, QChar(0x9875)) << QString(most, QChar(0x9875));
    // The ellipsis counts towards the bound: were it 10, 11 letters would become 9 letters and the
    // ellipsis, 10 characters again.
    QTest::newRow("one past") << QString(most + 1, QLatin1Char('t'))
                              << QString(most - 1, QLatin1Char('t')) + QChar(0x2026);
    QTest::newRow("1 MB") << QString(1024 * 1024, QLatin1Char('t'))
                          << QString(most - 1, QLatin1Char('t')) + QChar(0x2026);
}

void TestHistoryTabs::longTitles_showCut()
{
    QFETCH(QString, title);
    QFETCH(QString, tab);
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QVERIFY(a);
    a->setWindowTitle(title);
    QCOMPARE(tabs()->TabText(0), tab);
    QCOMPARE(a->windowTitle(), title);

    auto *added = new QWidget;
    added->setWindowTitle(title);
    // Above, an existing tab was retitled; here the title is already set when the tab is created.
    // The stack becomes the parent of the added widget and deletes it with the window.
    m_frame->onViewCreated(added, true);
    QCOMPARE(tabs()->TabText(1), tab);
    verifyMirror();
}

void TestHistoryTabs::viewBehind_staysHidden()
{
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QVERIFY(a);
    QJsonObject scheme{{QStringLiteral("cmd"), QJsonObject{{QStringLiteral("type"), 5}}}};
    QWidget *behind = m_frame->viewContainer()->restoreLayoutView(scheme, false);
    QVERIFY(behind);
    QCOMPARE(stack()->count(), 2);
    QCOMPARE(stack()->currentWidget(), a);
    QVERIFY(!behind->isVisible());
    QCOMPARE(m_frame->viewPages().last(), behind);
    // The two notions of current differ here: the stack still shows a, while currentLayoutView()
    // already gives the restored view.
    QCOMPARE(m_frame->pages().currentLayoutView(), behind);
    verifyMirror();
}

void TestHistoryTabs::closeFromTabBar_keepsMirrorAligned()
{
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QWidget *b = open(QStringLiteral("cmd:16,9002,-1,0,0"));
    QWidget *c = open(QStringLiteral("cmd:5"));
    QVERIFY(a && b && c);
    QPointer<QWidget> closing = b;

    // The tab bar drops a tab whose close button was clicked before it asks.
    tabs()->RemoveTab(1);
    // Index 1 is b's place from before its tab went; in the tab bar it is now c's. The handler
    // must close page 1 of the stack without removing another tab, or c would lose its own.
    emit tabs()->tabCloseRequested(1);

    QCOMPARE(m_frame->viewPages(), (QList<QWidget *>{a, c}));
    verifyMirror();
    // The page leaves the lists at once but is destroyed later, from the event loop. The mirror is
    // checked again afterwards because the destruction must not remove a second entry.
    QTRY_VERIFY(!closing);
    verifyMirror();
}

void TestHistoryTabs::closeViewAt_byOtherCaller()
{
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QWidget *b = open(QStringLiteral("cmd:16,9002,-1,0,0"));
    QWidget *c = open(QStringLiteral("cmd:5"));
    QVERIFY(a && b && c);

    m_frame->pages().closeAt(2);
    QCOMPARE(m_frame->viewPages(), (QList<QWidget *>{a, b}));
    verifyMirror();
    // Closing a page in front of the remaining one moves b from index 1 to 0, and its tab has to
    // move with it.
    m_frame->pages().closeAt(0);
    QCOMPARE(m_frame->viewPages(), (QList<QWidget *>{b}));
    QCOMPARE(stack()->currentWidget(), b);
    verifyMirror();
}

void TestHistoryTabs::closeViewAt_withoutPageDoesNothing()
{
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QVERIFY(a);
    m_frame->pages().closeAt(5);
    m_frame->pages().closeAt(-1);
    QCOMPARE(m_frame->viewPages(), (QList<QWidget *>{a}));
    verifyMirror();
}

void TestHistoryTabs::closeOtherViews_keepsCurrent()
{
    // Guarded pointers, because four of these pages are destroyed during the test and are then
    // checked for null.
    QList<QPointer<QWidget>> pages;
    for (const QString &cmd : {QStringLiteral("cmd:2,0,0,0,0"), QStringLiteral("cmd:16,9002,-1,0,0"),
                               QStringLiteral("cmd:5"), QStringLiteral("cmd:18"), QStringLiteral("cmd:1,6,14,1,0")}) {
        QWidget *page = open(cmd);
        QVERIFY2(page, qPrintable(cmd));
        pages << page;
    }
    // A page in the middle is kept, so pages go on both sides of it and its index falls from 2 to
    // 0.
    tabs()->SetCurrentIndex(2);
    QCOMPARE(stack()->currentWidget(), pages.at(2).data());

    emit tabs()->tabBarEXClicked(2);
    QCOMPARE(m_frame->viewPages(), (QList<QWidget *>{pages.at(2)}));
    QCOMPARE(stack()->currentWidget(), pages.at(2).data());
    verifyMirror();
    QTRY_VERIFY(!pages.at(0) && !pages.at(1) && !pages.at(3) && !pages.at(4));
    QVERIFY(pages.at(2));
}

void TestHistoryTabs::pageDeletedElsewhere_leavesMirror()
{
    QWidget *a = open(QStringLiteral("cmd:2,0,0,0,0"));
    QWidget *b = open(QStringLiteral("cmd:16,9002,-1,0,0"));
    QWidget *c = open(QStringLiteral("cmd:5"));
    QVERIFY(a && b && c);

    // Deleted directly, not through closeAt(), and checked without running the event loop: the
    // lists must be up to date by the time the destructor returns.
    delete b;
    QCOMPARE(m_frame->viewPages(), (QList<QWidget *>{a, c}));
    verifyMirror();
    delete c; // the current page
    QCOMPARE(m_frame->viewPages(), (QList<QWidget *>{a}));
    QCOMPARE(stack()->currentWidget(), a);
    verifyMirror();
    // Either no view or the remaining one is accepted; what must not be left is a pointer to the
    // deleted c.
    QVERIFY(!m_frame->pages().currentLayoutView() || m_frame->pages().currentLayoutView() == a);
}

void TestHistoryTabs::popup_sizeAndPlace()
{
    QVERIFY(open(QStringLiteral("cmd:2,0,0,0,0")));
    Quillon::CTabBarEX *popup = tabs();
    QVERIFY(!popup->isVisible());
    QVERIFY(popup->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(popup->orientation(), Qt::Vertical);

    CImageButtonEX *history = nullptr;
    // The button is found by its text, so a changed label leaves history null and ends the test at
    // the check below.
    for (CImageButtonEX *button : m_frame->client()->caption->findChildren<CImageButtonEX *>()) {
        if (button->text() == QStringLiteral("历史页签"))
            history = button;
    }
    QVERIFY(history);
    history->click();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->width(), 200);
    QVERIFY(popup->height() >= 300 && popup->height() <= 900);
    // The popup's top-left corner lies on the button's bottom-left one: a button 20 pixels high at
    // global (500, 10) puts it at (500, 30).
    QCOMPARE(popup->pos(), history->mapToGlobal(QPoint(0, history->height())));
    history->click();
    QVERIFY(!popup->isVisible());
}

// The .moc include below is needed because the Q_OBJECT class is defined in a source file; without
// it the class would have no meta-object code to link.
HOST_TEST_MAIN(TestHistoryTabs)
#include "tst_historytabs.moc"
