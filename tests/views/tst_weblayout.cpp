// "web" elements of layout descriptions: embedded web views, their bus peers and
// channel topic, and the keyboard wizard they may switch off for their view.

#include "LayoutFixture.h"
#include "support/TestSupport.h"
#include "views/LayoutImplement.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "web/WebEngineWidget.h"

#include <Quillon/Quillon.h>

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QSignalSpy>

using namespace LayoutFixture;

namespace {

const QByteArray Frame = QByteArrayLiteral("{web-layout-frame}");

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

        const QList<CWebEngineWidget *> webs = view.layoutImplement()->webViews();
        QCOMPARE(webs.size(), 2);
        CWebEngineWidget *news = webs.first();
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
        QCOMPARE(view.findChildren<CWebEngineWidget *>().size(), 4);
        QVERIFY(view.findChild<CWebEngineWidget *>(QStringLiteral("hidden"))->isHidden());
        QVERIFY(view.findChild<CWebEngineWidget *>(QStringLiteral("hidden"))->isKeyGuyEnabled());

        auto *box = qobject_cast<QBoxLayout *>(view.layout());
        QCOMPARE(box->stretch(box->indexOf(news)), 0);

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
        CWebEngineWidget *web = engine.webViews().value(0);
        QVERIFY(web);
        QVERIFY(web->channelTopic().startsWith('{'));
        QCOMPARE(web->channelTopic(), engine.panels().first()->innerGroup());
        auto *grid = qobject_cast<QGridLayout *>(host.layout());
        int row = -1, col = -1, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(web), &row, &col, &rs, &cs);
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
        QCOMPARE(host.findChildren<CWebEngineWidget *>().size(), 0);
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_MAIN(TestWebLayout)
#include "tst_weblayout.moc"
