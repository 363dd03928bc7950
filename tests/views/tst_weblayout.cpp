// "web" elements of layout descriptions: embedded web views, their bus peers and
// channel topic, and the keyboard wizard they may switch off for their view. Each web view
// is built when its place first shows, one per turn of the event loop once the windows
// waiting to show have shown and the loop is idle.

#include "LayoutFixture.h"
#include "support/TestSupport.h"
#include "core/HostContext.h"
#include "core/IdleWorkQueue.h"
#include "core/WindowShowQueue.h"
#include "views/LayoutImplement.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "views/WebViewHolder.h"
#include "web/WebEngineWidget.h"

#include <Quillon/Quillon.h>

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QSignalSpy>

#include <functional>

using namespace LayoutFixture;

namespace {

const QByteArray Frame = QByteArrayLiteral("{web-layout-frame}");

// Runs the event loop as the program does, waiting when there is nothing to do (the web
// views are built when it is idle), until every web view asked for is built.
bool waitForWebViews()
{
    CIdleWorkQueue &queue = CHostContext::instance().idleWorkQueue();
    if (queue.pending() == 0)
        return true;
    QSignalSpy drained(&queue, &CIdleWorkQueue::drained);
    return drained.wait(60000);
}

} // namespace

class TestWebLayout : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;

private slots:
    void initTestCase() { startTestCase(m_userDir); }

    void webElements()
    {
        CViewContainer container;
        container.setScreenGroup(Frame);
        CLayoutView view(&container);
        auto e = element("<View type='0'>"
                         "<web object='news' title='资讯中心' event='a,,b' keyguy='1' stretch='3' policy='Expanding'/>"
                         "<web object='bare' title='getCode'/>"
                         "<web object='untitled'/>"
                         "<web object='hidden' title='资讯中心' show='false'/>"
                         "</View>");
        QVERIFY(view.layoutImplement()->loadXml(2, e.get(), &view));
        // Their places only, until shown; the wizard is off for the view already.
        QCOMPARE(view.layoutImplement()->webViewHolders().size(), 4);
        QVERIFY(view.findChildren<CWebEngineWidget *>().isEmpty());
        {
            QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
            QVERIFY(!view.filterEvent(&six));
        }

        view.resize(800, 600);
        view.show();
        QVERIFY(waitForWebViews());
        QCOMPARE(view.findChildren<CWebEngineWidget *>().size(), 4);
        const QList<CWebEngineWidget *> webs = view.layoutImplement()->webViews();
        QCOMPARE(webs.size(), 2);
        // Registered as built: the hidden one did not wait to be shown.
        CWebEngineWidget *news = view.findChild<CWebEngineWidget *>(QStringLiteral("news"));
        QVERIFY(webs.contains(news));
        QVERIFY(webs.contains(view.findChild<CWebEngineWidget *>(QStringLiteral("hidden"))));
        QCOMPARE(news->objectName(), QStringLiteral("news"));
        QVERIFY(!news->isKeyGuyEnabled());
        QCOMPARE(news->title(), QStringLiteral("资讯中心"));
        QCOMPARE(news->windowTitle(), QStringLiteral("资讯中心"));
        QCOMPARE(news->property("__panel_title__").toString(), QStringLiteral("资讯中心"));
        QCOMPARE(news->property("__event__").toStringList(), QStringList({"a", "b"}));
        QCOMPARE(news->stockPeer(), Frame);
        QCOMPARE(news->channelPeer(), view.layoutImplement()->messageGroup());
        QCOMPARE(news->channelTopic(), QByteArrayLiteral("view_type_chart"));
        QCOMPARE(news->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

        // Unconfigured or untitled functions give bare views outside the engine's list.
        auto *bare = view.findChild<CWebEngineWidget *>(QStringLiteral("bare"));
        QVERIFY(!bare); // object info is applied only to configured views
        auto *hidden = view.findChild<CWebEngineWidget *>(QStringLiteral("hidden"));
        QVERIFY(hidden->isHidden());
        QVERIFY(hidden->isKeyGuyEnabled());
        // Its place takes no room while it is hidden, and shows with it.
        QVERIFY(hidden->parentWidget()->isHidden());
        hidden->setExternVisible(true);
        QVERIFY(hidden->isVisible());
        QVERIFY(hidden->parentWidget()->isVisible());
        hidden->setExternVisible(false);
        QVERIFY(hidden->parentWidget()->isHidden());

        // The layout holds the places, each with the element's object name, policy and limits.
        auto *box = qobject_cast<QBoxLayout *>(view.layout());
        QWidget *newsPlace = news->parentWidget();
        QVERIFY(qobject_cast<CWebViewHolder *>(newsPlace));
        QCOMPARE(newsPlace->objectName(), QStringLiteral("news"));
        QCOMPARE(newsPlace->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(box->stretch(box->indexOf(newsPlace)), 0);
        QTRY_COMPARE(news->geometry(), newsPlace->rect());

        // A view holding a web view without wizard takes no typing and no paging keys.
        QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        QVERIFY(!view.filterEvent(&six));
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QVERIFY(!view.filterEvent(&down));
    }

    void channelTopicPerBuild()
    {
        QWidget host;
        CLayoutImplement engine(nullptr);
        auto e = element("<View type='2'><web object='w' title='资讯中心' col='5' row='5'/>"
                         "<panel object='p' col='0' row='0'/></View>");
        QVERIFY(engine.loadXml(3, e.get(), &host));
        host.show();
        QVERIFY(waitForWebViews());
        CWebEngineWidget *web = engine.webViews().value(0);
        QVERIFY(web);
        QVERIFY(web->channelTopic().startsWith('{'));
        QCOMPARE(web->channelTopic(), engine.panels().first()->innerGroup());
        auto *grid = qobject_cast<QGridLayout *>(host.layout());
        int row = -1, col = -1, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(web->parentWidget()), &row, &col, &rs, &cs);
        QCOMPARE(row, 0); // the next free position, not (5, 5)
        QVERIFY(col != 5);
        QVERIFY(!web->setChannelTopic(QByteArray()));
        QVERIFY(web->channelTopic().isEmpty());
    }

    void splitterIgnoresWeb()
    {
        QWidget host;
        CLayoutImplement engine(nullptr);
        auto e = element("<View type='0'><splitter object='s'><web title='资讯中心'/><panel/></splitter></View>");
        QVERIFY(engine.loadXml(3, e.get(), &host));
        QVERIFY(engine.webViews().isEmpty());
        QVERIFY(engine.webViewHolders().isEmpty());
        QCOMPARE(host.findChildren<CWebEngineWidget *>().size(), 0);
    }

    // The web views of a view are built one per turn of the event loop once the windows
    // still to show have shown and the loop is idle, each shown in its turn: what is posted
    // meanwhile (paints, input) is handled first. A place not shown yet builds nothing.
    void builtOnePerTurnWhenIdle()
    {
        CWindowShowQueue &windows = CHostContext::instance().windowShowQueue();
        CIdleWorkQueue &queue = CHostContext::instance().idleWorkQueue();
        QCOMPARE(windows.pending(), 0);
        QCOMPARE(queue.pending(), 0);
        QStringList turns;
        const auto mark = [&turns](const QString &what) {
            turns << what;
            // Handled in the next turn of the loop, before the one after it.
            QMetaObject::invokeMethod(qApp, [&turns] { turns << QStringLiteral("turn"); }, Qt::QueuedConnection);
        };
        // A window due a little later: the loop is idle while it waits, and it still goes first.
        QWidget window;
        windows.enqueue(
            &window,
            [&mark](QWidget &shown) {
                mark(QStringLiteral("window"));
                shown.show();
            },
            200);

        CViewContainer container;
        container.setScreenGroup(Frame);
        CLayoutView shownView(&container);
        CLayoutView otherView(&container);
        auto e = element("<View type='0'><web object='a' title='资讯中心'/><web object='b'/><web object='c'/></View>");
        QVERIFY(shownView.layoutImplement()->loadXml(2, e.get(), &shownView));
        QVERIFY(otherView.layoutImplement()->loadXml(2, e.get(), &otherView));
        for (CWebViewHolder *holder : shownView.layoutImplement()->webViewHolders()) {
            connect(holder, &CWebViewHolder::built, this, [&mark, holder](CWebEngineWidget *web) {
                QVERIFY(web->isVisible());
                QCOMPARE(web->parentWidget(), holder);
                mark(web->objectName().isEmpty() ? QStringLiteral("web") : web->objectName());
            });
        }
        shownView.resize(800, 600);
        shownView.show();
        QVERIFY(shownView.findChildren<CWebEngineWidget *>().isEmpty());
        QCOMPARE(queue.pending(), 3);
        // The loop kept busy a while: each step posts the next.
        int steps = 0;
        std::function<void()> busy = [&] {
            turns << QStringLiteral("busy");
            if (++steps < 5)
                QMetaObject::invokeMethod(qApp, busy, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(qApp, busy, Qt::QueuedConnection);

        QSignalSpy drained(&queue, &CIdleWorkQueue::drained);
        QVERIFY(drained.wait(60000));
        QTRY_COMPARE(turns.count(QStringLiteral("turn")), 4);
        const int firstWeb = int(turns.indexOf(QStringLiteral("a")));
        QVERIFY2(firstWeb > turns.lastIndexOf(QStringLiteral("busy")) && firstWeb > turns.indexOf(QStringLiteral("window")),
                 qPrintable(turns.join(QLatin1Char(' '))));
        QCOMPARE(turns.mid(firstWeb), (QStringList{"a", "turn", "web", "turn", "web", "turn"}));
        QCOMPARE(shownView.findChildren<CWebEngineWidget *>().size(), 3);
        QCOMPARE(shownView.layoutImplement()->webViews().size(), 1);

        // Never shown: nothing asked for, nothing built; shown, built in turn.
        const QList<CWebViewHolder *> others = otherView.layoutImplement()->webViewHolders();
        QCOMPARE(others.size(), 3);
        for (CWebViewHolder *holder : others)
            QVERIFY(!holder->isRequested() && !holder->webView());
        otherView.show();
        QCOMPARE(queue.pending(), 3);
        QVERIFY(drained.wait(60000));
        QCOMPARE(otherView.findChildren<CWebEngineWidget *>().size(), 3);
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_MAIN(TestWebLayout)
#include "tst_weblayout.moc"
