// Panel editor: its form, link groups and the picker, the keyboard wizard and the
// panel bus messages, the strategy switch, caption handlers, the trade lock and
// the unlock press, key routing, painting and the drawing-line store.

#include "PanelFixture.h"
#include "panels/PanelCaptionBar.h"
#include "panels/SelectGroupDlg.h"
#include "panels/TradeLockedEffect.h"
#include "support/BusSpy.h"
#include "support/ScriptedPrompts.h"
#include "support/TradeLockScope.h"
#include "widgets/KeyGuyDialog.h"
#include "widgets/PaintRecorder.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/SwitchEx.h>
#include <Quillon/UserListBounds.h>
#include <Skin.h>

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

using namespace PanelFixture;

namespace {

// What the wizard hands over when a stock is chosen. Tests pass it to keyguyFinished or send it
// through the wizard's signal, and expect its setcode and code back in the caption, in the quote
// widget's stock attribute and in the messages on the bus.
const QJsonObject kStockContent{{QStringLiteral("content_type"), 3},
                                {QStringLiteral("setcode"), 1},
                                {QStringLiteral("code"), QStringLiteral("600000")}};

// Makes a panel owned by the page and builds its content from the description. With
// WA_DeleteOnClose a closed panel deletes itself, which closeReleasesTheViewType waits for; a
// panel that is not closed goes with the page, its parent.
CPanelEditor *makePanel(TestPage &page, const QJsonObject &description)
{
    auto *panel = new CPanelEditor(&page, &page);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->createWidget(description);
    return panel;
}

// Describes a panel whose whole content is one quote item. The group is written as given, so an
// empty one is still present in the description rather than left out.
QJsonObject quotePanel(const QString &group, int type = 1)
{
    return QJsonObject{{QStringLiteral("group"), group},
                       {QStringLiteral("content"), quote(type, QStringLiteral("报价"))}};
}

// A trade module's widget and a quote panel side by side.
QJsonObject tradePanel()
{
    // One description gives both kinds of widget: the quote shows up in quoteWidgets(), the trade
    // widget is found as a child, and the trade item is what makes the panel follow the trade
    // lock.
    return json(R"({"content": {"PanelType": "Layout", "layout": "hbox", "items": [
        {"PanelType": "Trade", "params": {"module": "order"}},
        {"PanelType": "Quote", "type": 3}]}})");
}

// Hands the key straight to dispatchKeyEvent, past Qt's own focus and shortcut handling, so the
// panel needs neither focus nor a shown window. True means that the panel took the key.
bool sendKey(CPanelEditor *panel, int key, Qt::KeyboardModifiers modifiers, const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    return CPanelEditor::dispatchKeyEvent(panel, &event);
}

// Gives the panel a left press as if it had been seen on watched, which may be the panel or a
// widget inside it. The position is in the panel's coordinates in both cases, and the global point
// is worked out from the panel too.
bool press(CPanelEditor *panel, QObject *watched, const QPoint &pos)
{
    QMouseEvent event(QEvent::MouseButtonPress, pos, panel->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    return panel->handleMouseEvent(watched, &event);
}

// GetStock fills the record through its last argument. It is needed where a caption or watch list
// call takes the framework's own type; messages and takeStock use JSON instead.
Quillon::tagCodeWithName stockOf(int market, const char *code)
{
    Quillon::tagCodeWithName stock;
    Quillon::GetStock(short(market), code, stock);
    return stock;
}

// Looks for one outline that matches in both rectangle and colour. Its place among the operations
// does not matter, so a test can also use it to show that a frame is missing.
bool hasOutline(const QVector<PaintOp> &ops, const QRectF &rect, const QColor &color)
{
    for (const PaintOp &op : ops) {
        if (op.kind == PaintOp::Outline && op.rect == rect && op.color == color)
            return true;
    }
    return false;
}

} // namespace

// Drives panels from outside, with descriptions, wizard results, bus messages, keys and presses,
// and reads the outcome from the caption, the built widgets, the page's own records and a BusSpy.
// Bus messages do not arrive at once: tests use waitForCount for what must come, and settle before
// checking that something did not come.
class TestPanelEditor : public QObject
{
    Q_OBJECT

private:
    // Holds the user files of the run, such as the optional.json that
    // watchListShortcutTellsARefusal writes, and lasts as long as the test object.
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        // Trade content comes from a library loaded at run time. A failure here stops the run at
        // once, instead of leaving each test with trade content to fail by itself.
        QVERIFY(loadTradeLibrary());
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }

    // Pins down a panel that has not been given a description yet: caption and switch bar are
    // already in the column, while there is no content. The one-pixel margins leave the edge of
    // the panel free, which is where paintsBackgroundAndFocusFrame looks for the frame.
    void form()
    {
        TestPage page;
        CPanelEditor panel(&page, &page);
        QCOMPARE(panel.objectName(), QStringLiteral("CPanelEditor"));
        auto *layout = qobject_cast<QVBoxLayout *>(panel.layout());
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 1);
        QCOMPARE(layout->contentsMargins(), QMargins(1, 1, 1, 1));
        QCOMPARE(layout->indexOf(panel.captionBar()), 0);
        QCOMPARE(layout->indexOf(panel.switchBar()), 1);
        QCOMPARE(panel.captionBar()->maximumHeight(), 30);
        // The switch bar has its place in the layout from the start but stays hidden until it is
        // needed.
        QVERIFY(!panel.switchBar()->isVisibleTo(&panel));
        QCOMPARE(panel.lockRect().size(), QSize(154, 50));
        // QUuid turns text it cannot read into a null id, so this checks that the panel has an id
        // and that it is well formed. The id serves as the panel's own topic on the page's
        // channel.
        QVERIFY(!QUuid(panel.innerUuid()).isNull());
        QVERIFY(!panel.content());
        QVERIFY(panel.hasMouseTracking());
    }

    void wizardStockMessages_data()
    {
        // The topics column lists where the announcement must arrive, in order. The word "inner"
        // stands for the panel's own id, which is not known until the panel has been made.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("topics");
        QTest::newRow("no link group") << QString() << QStringList{"PanelStockChanged", "inner"};
        QTest::newRow("group A") << "A" << QStringList{"A", "PanelStockChanged", "inner"};
    }

    // A stock chosen in the wizard is announced on the screen group's channel, under the link
    // group if there is one and under PanelStockChanged, and then on the page's channel under the
    // panel's id. The panel's own caption and quote widget take the stock as well.
    void wizardStockMessages()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, topics);
        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(group));
        BusSpy spy;
        // Listening starts before the stock is chosen, so no message is missed. Topic A is watched
        // in the row without a group too, where a message on it would spoil the count.
        spy.listen(page.screenGroup(), QList<QByteArray>{"A", "PanelStockChanged"});
        spy.listen(page.messageGroup(), panel->innerUuid());

        panel->keyguyFinished(kStockContent);
        QVERIFY(spy.waitForCount(topics.size()));
        // waitForCount is content once enough messages are in. Settling afterwards lets a surplus
        // one arrive, which the exact count then catches.
        QVERIFY(BusSpy::settle());
        QCOMPARE(spy.count(), topics.size());
        for (int i = 0; i < topics.size(); ++i) {
            const BusSpy::Message m = spy.messages().at(i);
            QCOMPARE(QString::fromUtf8(m.topic),
                     topics[i] == "inner" ? QString::fromUtf8(panel->innerUuid()) : topics[i]);
            QCOMPARE(m.channel, topics[i] == "inner" ? page.messageGroup() : page.screenGroup());
            QCOMPARE(m.cmd(), QStringLiteral("StockChanged"));
            QCOMPARE(m.json.value("sender").toString(), QStringLiteral("PanelEditor"));
            QCOMPARE(m.json.value("group").toString(), group);
            QCOMPARE(m.json.value("stock").toObject().value("code").toString(), QStringLiteral("600000"));
            QCOMPARE(m.json.value("stock").toObject().value("setcode").toInt(), 1);
        }
        QCOMPARE(QString::fromUtf8(panel->captionBar()->stock().code), QStringLiteral("600000"));
        QCOMPARE(
            panel->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock).toObject().value("code").toString(),
            QStringLiteral("600000"));
    }

    // Three reasons for not following are tried in one go: another group, no group, and the same
    // group on another page.
    void linkedPanelsFollowAWizardStock()
    {
        TestPage page;
        CPanelEditor *chooser = makePanel(page, quotePanel("A"));
        CPanelEditor *linked = makePanel(page, quotePanel("A"));
        CPanelEditor *other = makePanel(page, quotePanel("B"));
        CPanelEditor *loose = makePanel(page, quotePanel(QString()));
        TestPage elsewhere;
        CPanelEditor *otherPage = makePanel(elsewhere, quotePanel("A"));
        // The stock comes through the wizard's own signal and not by a direct call of
        // keyguyFinished, so the connection made by initKeyGuy is tested along with the rest.
        chooser->initKeyGuy();
        emit chooser->keyGuy()->keyguyFinished(kStockContent);

        QTRY_COMPARE(QString::fromUtf8(linked->captionBar()->stock().code), QStringLiteral("600000"));
        QTRY_COMPARE(linked->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock).toObject().value("code"),
                     QJsonValue(QStringLiteral("600000")));
        // That a panel did not react can only be judged once the messages have had time to reach
        // it, so the bus settles before the three outsiders are checked.
        QVERIFY(BusSpy::settle(2));
        for (CPanelEditor *panel : {other, loose, otherPage}) {
            QVERIFY(panel->captionBar()->stock().isEmpty());
            QVERIFY(panel->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock).isUndefined());
        }
    }

    // Caption and attribute have a column each because the two topics act differently. On
    // PanelStockChanged the group in the message must equal the panel's, and then both change. On
    // the topic named after its group, a panel of group A shows the stock in its caption even
    // though the message names B, and its quote widget is left alone.
    void stockMessagesOfTheScreenGroup_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QByteArray>("topic");
        QTest::addColumn<QString>("sentGroup");
        QTest::addColumn<bool>("caption");
        QTest::addColumn<bool>("attribute");
        QTest::newRow("same group") << "A" << QByteArray("PanelStockChanged") << "A" << true << true;
        QTest::newRow("other group") << "A" << QByteArray("PanelStockChanged") << "B" << false << false;
        QTest::newRow("group topic") << "A" << QByteArray("A") << "B" << true << false;
        // Groups are compared with case: "a" and "A" are two different groups.
        QTest::newRow("groups differ in case") << "a" << QByteArray("PanelStockChanged") << "A" << false << false;
        // Two empty groups do not count as the same group; a panel in no group follows nobody.
        QTest::newRow("no group") << "" << QByteArray("PanelStockChanged") << "" << false << false;
    }

    void stockMessagesOfTheScreenGroup()
    {
        QFETCH(QString, group);
        QFETCH(QByteArray, topic);
        QFETCH(QString, sentGroup);
        QFETCH(bool, caption);
        QFETCH(bool, attribute);
        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(group));
        BusSpy peer;
        QJsonObject message{{"cmd", "StockChanged"}, {"group", sentGroup}, {"stock", stock(0, "000002")}};
        peer.send(page.screenGroup(), topic, message);
        QVERIFY(BusSpy::settle(2));
        QCOMPARE(QString::fromUtf8(panel->captionBar()->stock().code), caption ? QStringLiteral("000002") : QString());
        // The attribute is undefined as long as no stock has reached the quote widget, hence the
        // negation.
        QCOMPARE(panel->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock).isUndefined(), !attribute);
    }

    // The panel hears two topics of the page's channel, "0" and its own id. ChangeWindowTitle
    // works on both, while TitleChange works on the panel's id and is ignored on "0", as T4 shows.
    void titlesFromThePageChannel()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(QString()));
        BusSpy peer;
        // Sends one payload and reads the title once the bus has settled. If it does not settle,
        // the text returned matches no expected title, so a message still under way cannot pass
        // for a title that was rightly left alone.
        auto titleAfter = [&](const QByteArray &topic, const QByteArray &payload) {
            peer.sendRaw(page.messageGroup(), topic, payload);
            if (!BusSpy::settle(2))
                return QStringLiteral("<the marker did not come back>");
            return panel->captionBar()->title();
        };
        QCOMPARE(titleAfter("0", R"({"cmd":"ChangeWindowTitle","title":"T1"})"), QStringLiteral("T1"));
        QCOMPARE(titleAfter(panel->innerUuid(), R"({"cmd":"ChangeWindowTitle","title":"T2"})"), QStringLiteral("T2"));
        QCOMPARE(titleAfter(panel->innerUuid(), R"({"cmd":"TitleChange","title_change":"T3"})"), QStringLiteral("T3"));
        // A missing text is treated in two ways: TitleChange without title_change leaves the title
        // as it was, while ChangeWindowTitle without title, the last case, empties it.
        QCOMPARE(titleAfter(panel->innerUuid(), R"({"cmd":"TitleChange"})"), QStringLiteral("T3"));
        QCOMPARE(titleAfter("0", R"({"cmd":"TitleChange","title_change":"T4"})"), QStringLiteral("T3"));
        // The payload is valid JSON but an array and not an object, so it is ignored even though
        // the command's name is in it. The title is still the T3 of the earlier calls, as these
        // cases build on one another.
        QCOMPARE(titleAfter("0", R"(["cmd","ChangeWindowTitle"])"), QStringLiteral("T3"));
        QCOMPARE(titleAfter("0", R"({"cmd":"ChangeWindowTitle"})"), QString());
    }

    // A row gives the caption before, the index sent by the page, the caption after, the view id
    // the page is told and the command sent under the panel's id. In the first row index 3 turns
    // 定价买卖 into 拉升买卖, gives the view id "可视化交易,3" and sends the new title as the command.
    void strategySwitch_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("newTitle");
        QTest::addColumn<QString>("viewId");
        QTest::addColumn<QString>("cmd");
        QTest::newRow("retitled") << "定价买卖" << 3 << "拉升买卖"
                                  << "可视化交易,3"
                                  << "拉升买卖";
        QTest::newRow("already") << "拉升买卖" << 3 << "拉升买卖"
                                 << ""
                                 << "拉升买卖";
        // A title that is not one of the strategies is left alone and no view id is set, yet the
        // command for the index still goes out.
        QTest::newRow("other title") << "报价" << 1 << "报价"
                                     << ""
                                     << "定价买卖";
        QTest::newRow("five") << "低位买卖" << 5 << "回调买卖"
                              << "可视化交易,5"
                              << "回调买卖";
        // Index 9 has no strategy: caption and view id stay as they were, and the message that is
        // sent is an empty object.
        QTest::newRow("out of range") << "定价买卖" << 9 << "定价买卖"
                                      << ""
                                      << "";
    }

    void strategySwitch()
    {
        QFETCH(QString, title);
        QFETCH(int, index);
        QFETCH(QString, newTitle);
        QFETCH(QString, viewId);
        QFETCH(QString, cmd);
        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(QString()));
        // The caption is set before the signal because the switch depends on the title it finds
        // there.
        panel->captionBar()->setTitle(title);
        BusSpy spy;
        spy.listen(page.messageGroup(), panel->innerUuid());
        emit page.viewAttributeChanged(index);
        QVERIFY(spy.waitForCount(1));
        QCOMPARE(panel->captionBar()->title(), newTitle);
        QCOMPARE(page.viewId, viewId);
        // The payload is compared byte for byte in compact form. An empty cmd column means that
        // the key is missing from the object, not that it holds an empty text.
        QCOMPARE(spy.last().payload, cmd.isEmpty()
                                         ? QByteArray("{}")
                                         : QJsonDocument(QJsonObject{{"cmd", cmd}}).toJson(QJsonDocument::Compact));
    }

    // Covers the wizard results that are not stocks. Those with content_type 1 are commands and
    // end up in the page's container; the one with content_type 2 becomes the content attribute of
    // some of the quote widgets.
    void wizardCommandsAndContent()
    {
        TestPage page;
        FakeContainer container;
        page.container = &container;
        CPanelEditor *panel = makePanel(page, json(R"({"content": {"PanelType": "Layout", "layout": "vbox", "items": [
            {"PanelType": "Quote", "type": 7}, {"PanelType": "Quote", "type": 8}, {"PanelType": "Quote", "type": 1}]}})"));
        // param2 is set to 4 in each command, so the checks below can see where it is passed on.
        auto command = [](int type, int param1) {
            return QJsonObject{{"content_type", 1}, {"type", type}, {"param1", param1}, {"param2", 4}};
        };
        // Type 0 asks the container for the dialog numbered by param1, here 32, and type 6 for
        // F10. Types 16 and 2 both arrive as view commands, in the order they were sent.
        panel->keyguyFinished(command(0, 32));
        panel->keyguyFinished(command(6, 0));
        panel->keyguyFinished(command(16, 5));
        panel->keyguyFinished(command(2, 7));
        QCOMPARE(container.dialogs, QList<int>{32});
        QCOMPARE(container.dialogAttributes, QList<int>{0});
        QCOMPARE(container.f10, QList<bool>{true});
        QCOMPARE(container.views.size(), 2);
        // Apart from type and param1 this command keeps its defaults, and the view made from type
        // 16 has to equal it. For type 2 the test checks instead that the 4 in param2 came
        // through.
        Quillon::ViewCommand board;
        board.type = 16;
        board.param1 = 5;
        QVERIFY(container.views[0] == board);
        QCOMPARE(container.views[1].type, 2);
        QCOMPARE(container.views[1].param2, 4);

        const QJsonObject item{{"content_type", 2}, {"set", 1}, {"code", "600000"}};
        panel->keyguyFinished(item);
        panel->keyguyFinished(QJsonObject{{"content_type", 4}, {"whichType", 3}});
        const QList<Quillon::CQuillonWidget *> quotes = panel->quoteWidgets();
        QCOMPARE(quotes.size(), 3);
        // Quote types 7 and 8 take the item and type 1 does not. The content_type 4 result sent
        // afterwards leaves what they hold unchanged.
        QCOMPARE(quotes[0]->panelAttribute(Quillon::PanelAttrContent).toObject(), item);
        QCOMPARE(quotes[1]->panelAttribute(Quillon::PanelAttrContent).toObject(), item);
        QVERIFY(quotes[2]->panelAttribute(Quillon::PanelAttrContent).isUndefined());
    }

    // The floating dialog holding the panel keeps the stock the wizard chose.
    void wizardStockIsAnnounced()
    {
        TestPage page;
        QWidget dialog;
        // Page and parent differ here: the panel works with the page but belongs to the dialog, as
        // it would when floating.
        auto *panel = new CPanelEditor(&page, &dialog);
        panel->createWidget(quotePanel(QString()));
        QSignalSpy chosen(panel, &CPanelEditor::wizardStockChosen);
        // A command is not a stock, so it must pass without the signal.
        panel->keyguyFinished(QJsonObject{{"content_type", 1}, {"type", 6}});
        QCOMPARE(chosen.count(), 0);
        panel->keyguyFinished(kStockContent);
        QCOMPARE(chosen.count(), 1);
        // The signal carries the market number and the code, taken from setcode and code of the
        // wizard's result.
        QCOMPARE(chosen.at(0), (QList<QVariant>{1, QStringLiteral("600000")}));
    }

    void closeReleasesTheViewType()
    {
        TestPage page;
        QJsonObject description = quotePanel(QString());
        description.insert("viewtype", 104);
        QPointer<CPanelEditor> panel = makePanel(page, description);
        QCOMPARE(panel->viewType(), 104);
        // Building the panel may already have adjusted the page, so the check after closing looks
        // for growth from this count and not for a fixed number.
        const int adjusted = page.adjusted;
        // Stands for a click on the caption's close button. The view type is released and the page
        // adjusted before the emit returns; the panel itself is deleted later by the event loop,
        // which is why the last check polls.
        emit panel->captionBar()->clickClose();
        QCOMPARE(page.released, QList<int>{104});
        QVERIFY(page.adjusted > adjusted);
        QTRY_VERIFY(panel.isNull());
    }

    // Rebuilding the content lets the old framework and trade panels go on the next pass
    // of the event loop, out of the panel; a panel that is deleted takes them at once.
    void contentGoesLaterOrWithItsPanel()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, tradePanel());
        QPointer<Quillon::CQuillonWidget> quote = panel->quoteWidgets().value(0);
        QPointer<OlmTrade::CTradeWidget> trade = panel->findChild<OlmTrade::CTradeWidget *>();
        QVERIFY(quote && trade);
        panel->clearContent();
        // The widgets are out of the panel but still exist. Deferring the deletion lets code that
        // is still running inside one of them return before the widget goes.
        QVERIFY(quote && trade);
        QVERIFY(!quote->parent() && !trade->parent());
        QVERIFY(!panel->content() && panel->quoteWidgets().isEmpty());
        // Carries out the pending deletions alone, without a full turn of the event loop; the null
        // receiver means those of every object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!quote && !trade);

        QVERIFY(panel->createWidget(tradePanel()));
        quote = panel->quoteWidgets().value(0);
        trade = panel->findChild<OlmTrade::CTradeWidget *>();
        QVERIFY(quote && trade);
        // The rebuilt content is still the panel's own, so it goes in the panel's destructor with
        // no event loop needed.
        delete panel;
        QVERIFY(!quote && !trade);
    }

    // Content is never a window of its own: clearing or deleting the panels of a page nobody
    // sees, while the program runs with no window shown, is not the last window closing
    // (which would end the program).
    void hiddenContentIsNoLastWindow()
    {
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        TestPage page;
        QPointer<CPanelEditor> cleared = makePanel(page, tradePanel());
        QPointer<CPanelEditor> deleted = makePanel(page, tradePanel());
        QVERIFY(cleared->content() && deleted->content());
        // The work is done inside exec(), where the closing of a last window would end the
        // program. The inner timer quits one pass later, which leaves the deletions put off by
        // clearContent time to run first.
        QTimer::singleShot(0, qApp, [&] {
            cleared->clearContent();
            delete deleted;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        });
        QCoreApplication::exec();
        // Clearing removes the content and keeps the panel, while the other panel is gone
        // altogether; neither may have raised lastWindowClosed.
        QVERIFY(cleared && !cleared->content() && !deleted);
        QCOMPARE(lastClosed.count(), 0);
    }

    // The picker is made when the caption first asks for it. A choice closes it, sets the panel's
    // group, raises signalGroupChanged once and is written by configure().
    void groupPickerAndGroups()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, tradePanel());
        QSignalSpy changed(panel, &CPanelEditor::signalGroupChanged);
        QVERIFY(!panel->groupDialog());
        emit panel->captionBar()->clickGroup(QPoint(10, 20));
        CSelectGroupDlg *picker = panel->groupDialog();
        QVERIFY(picker && picker->isVisible());
        // The test relies on index 12 being group C.
        picker->selectIndex(12);
        QVERIFY(!picker->isVisible());
        QCOMPARE(panel->group(), QByteArray("C"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toByteArray(), QByteArray("C"));
        // The group has to reach framework and trade widgets alike.
        QCOMPARE(panel->quoteWidgets().first()->outerGroup(), QByteArray("C"));
        QCOMPARE(panel->findChild<OlmTrade::CTradeWidget *>()->outerGroup(), QByteArray("C"));
        QCOMPARE(panel->configure().value("group").toString(), QStringLiteral("C"));

        // The same signal opens and closes: with the picker hidden it opens, with the panel's
        // present group set in it, and sent again while the picker is open it closes it.
        emit panel->captionBar()->clickGroup(QPoint(10, 20));
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->group(), QByteArray("C"));
        emit panel->captionBar()->clickGroup(QPoint(10, 20));
        QVERIFY(!picker->isVisible());
    }

    // The panel reaches every framework and trade panel its content built, wherever it sits
    // in the content, "UI" panels included, and none that has gone.
    void builtPanelsTakeGroupAndStock()
    {
        // Loads a trade library whose widgets keep a list of the calls they get, read back with
        // callsOf. It is declared before the page because locals are destroyed in reverse order,
        // so the page and its trade widgets go before this scope ends.
        TradeLibraryScope recording(QStringLiteral(PANELS_RECORDING_REVOD));
        QVERIFY(recording.loaded);
        TestPage page;
        // The trade items sit one level further down than the quote, inside a nested item, to show
        // that the panel finds them there too.
        const QJsonObject nested{
            {"PanelType", "Widget"}, {"layout", "hbox"}, {"items", QJsonArray{recordingTrade(), recordingTrade()}}};
        CPanelEditor *mixed =
            makePanel(page, QJsonObject{{"content", QJsonObject{{"PanelType", "Layout"},
                                                                {"layout", "vbox"},
                                                                {"items", QJsonArray{quote(1), nested}}}}});
        CPanelEditor *ui = makePanel(page, json(R"({"content": {"PanelType": "UI", "type": 3}})"));
        // For a "UI" item the content is the framework widget itself and not a container around
        // it.
        auto *framework = qobject_cast<Quillon::CQuillonWidget *>(ui->content());
        QVERIFY(framework);
        const QList<OlmTrade::CTradeWidget *> trades = mixed->findChildren<OlmTrade::CTradeWidget *>();
        QCOMPARE(trades.size(), 2);
        // One trade panel closes by itself (it deletes on close): the panel forgets it.
        QPointer<OlmTrade::CTradeWidget> gone = trades.at(1);
        gone->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // From here on trades.at(1) points to a deleted widget; only trades.at(0) may still be
        // used. The group and stock calls that follow must skip the dead one by themselves.
        QVERIFY(!gone);

        mixed->setGroup("C");
        ui->setGroup("D");
        QCOMPARE(mixed->quoteWidgets().first()->outerGroup(), QByteArray("C"));
        QCOMPARE(trades.at(0)->outerGroup(), QByteArray("C"));
        QCOMPARE(framework->outerGroup(), QByteArray("D"));

        const QJsonObject given = stock(1, "600000");
        const QJsonObject param{{"price", 10.5}};
        mixed->takeStock(given, param);
        ui->takeStock(given, param);
        QCOMPARE(mixed->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock), QJsonValue(given));
        QCOMPARE(framework->panelAttribute(Quillon::PanelAttrStock), QJsonValue(given));
        for (CPanelEditor *panel : {mixed, ui})
            QCOMPARE(QString::fromUtf8(panel->captionBar()->stock().code), QStringLiteral("600000"));
        // The parameters first: the stock may depend on them.
        QCOMPARE(callsOf(trades.at(0)),
                 (QStringList{R"(param:{"price":10.5})", R"(stock:{"code":"600000","setcode":1})"}));

        // Only the panel with trade content locks. The one with "UI" content stays free, although
        // it took a group and a stock just like the other.
        TradeLockScope lock(true);
        QVERIFY(mixed->isLocked());
        QVERIFY(!trades.at(0)->isEnabled());
        QVERIFY(!ui->isLocked());
        lock.unlock();
        QVERIFY(trades.at(0)->isEnabled());
    }

    // A stock chosen in the panel's wizard goes to the caption, the linked framework panels and
    // the trade panels (without parameters); a "UI" panel keeps its own.
    void wizardStockReachesLinkedAndTradePanels()
    {
        TradeLibraryScope recording(QStringLiteral(PANELS_RECORDING_REVOD));
        QVERIFY(recording.loaded);
        TestPage page;
        CPanelEditor *mixed =
            makePanel(page, QJsonObject{{"content", QJsonObject{{"PanelType", "Layout"},
                                                                {"layout", "vbox"},
                                                                {"items", QJsonArray{quote(1), recordingTrade()}}}}});
        CPanelEditor *ui = makePanel(page, json(R"({"content": {"PanelType": "UI", "type": 3}})"));
        auto *framework = qobject_cast<Quillon::CQuillonWidget *>(ui->content());
        QVERIFY(framework);
        const QList<OlmTrade::CTradeWidget *> trades = mixed->findChildren<OlmTrade::CTradeWidget *>();
        QCOMPARE(trades.size(), 1);

        mixed->keyguyFinished(kStockContent);
        ui->keyguyFinished(kStockContent);
        const QJsonValue given = mixed->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock);
        QCOMPARE(given.toObject().value("code").toString(), QStringLiteral("600000"));
        QCOMPARE(callsOf(trades.first()), (QStringList{R"(stock:{"code":"600000","setcode":1})"}));
        // For a "UI" panel a wizard stock stops at the caption. The same kind of content does take
        // a stock from takeStock, as builtPanelsTakeGroupAndStock shows.
        QVERIFY(!framework->panelAttribute(Quillon::PanelAttrStock).isObject());
        for (CPanelEditor *panel : {mixed, ui})
            QCOMPARE(QString::fromUtf8(panel->captionBar()->stock().code), QStringLiteral("600000"));
    }

    // Clearing from the picker: the panel leaves its group, follows no one and writes no group.
    void clearedGroupFollowsNoOne()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(QStringLiteral("A")));
        QCOMPARE(panel->group(), QByteArray("A"));
        QSignalSpy changed(panel, &CPanelEditor::signalGroupChanged);
        emit panel->captionBar()->clickGroup(QPoint(10, 20));
        CSelectGroupDlg *picker = panel->groupDialog();
        QVERIFY(picker && picker->isVisible());
        // Delete pressed in the picker clears the group and closes the picker, just as a choice
        // does.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(picker, &del);
        QVERIFY(!picker->isVisible());
        QVERIFY(panel->group().isEmpty());
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed.at(0).at(0).toByteArray().isEmpty());
        QVERIFY(panel->quoteWidgets().first()->outerGroup().isEmpty());
        // The key is still written, with an empty text, so a description without a group can be
        // told from one that never had the key.
        QCOMPARE(panel->configure().value("group"), QJsonValue(QString()));

        // The old group's stock announcements no longer reach it, on either topic.
        BusSpy peer;
        const QJsonObject message{{"cmd", "StockChanged"}, {"group", "A"}, {"stock", stock(0, "000002")}};
        peer.send(page.screenGroup(), "PanelStockChanged", message);
        peer.send(page.screenGroup(), "A", message);
        QVERIFY(BusSpy::settle(2));
        QVERIFY(QString::fromUtf8(panel->captionBar()->stock().code).isEmpty());
        QVERIFY(panel->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock).isUndefined());

        // Built again from what it wrote: still in no group.
        TestPage restored;
        CPanelEditor *again = makePanel(restored, panel->configure());
        QVERIFY(again->group().isEmpty());
        QVERIFY(again->quoteWidgets().first()->outerGroup().isEmpty());
    }

    void pickerStaysOnTheScreen()
    {
        CPanelEditor panel(nullptr);
        const QRect area = panel.screen()->availableGeometry();
        // The panel starts 60 pixels left of the screen's corner and 40 above it. The point (40,
        // 30) inside it is therefore only 20 and 10 pixels from the edges, too near for the picker
        // to fit without being moved back.
        panel.setGeometry(area.right() - 60, area.bottom() - 40, 300, 200);
        panel.showGroupPopup(QPoint(40, 30));
        CSelectGroupDlg *picker = panel.groupDialog();
        QVERIFY(picker->isVisible());
        // right() and bottom() of a QRect name the last pixel inside it, one less than left plus
        // width or top plus height. The expected position is worked out from them as they are.
        QCOMPARE(picker->pos(), QPoint(area.right() - picker->width(), area.bottom() - picker->height()));
        picker->hide();
        // Now the point lies 100 pixels outside on the other two sides, and the picker must be
        // brought in to the top left corner of the area.
        panel.move(area.left() - 100, area.top() - 100);
        panel.showGroupPopup(QPoint(0, 0));
        QCOMPARE(picker->pos(), area.topLeft());
        picker->hide();
    }

    // An index of -1 names no page of the stack: it hides the content, and the next -1 shows it
    // again. isVisibleTo is used because the page is never shown.
    void pageSwitchMinusOneTogglesTheContent()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, json(R"({"content": {"PanelType": "Layout", "layout": "stacked",
            "items": [{"PanelType": "Quote", "type": 1, "title": "A"}]}})"));
        QVERIFY(panel->content()->isVisibleTo(panel));
        panel->onMultiTitleChanged(-1);
        QVERIFY(!panel->content()->isVisibleTo(panel));
        panel->onMultiTitleChanged(-1);
        QVERIFY(panel->content()->isVisibleTo(panel));
    }

    // Panels follow the program's trade lock by themselves; only trade content locks.
    void lockAffectsTradePanelsOnly()
    {
        // Lent to the captions, which never delete them: they outlive the page.
        QLabel lentLabel(QStringLiteral("caption widget"));
        QLabel tradeLentLabel(QStringLiteral("trade caption widget"));
        QLabel *lent = &lentLabel;
        QLabel *tradeLent = &tradeLentLabel;
        TestPage page;
        CPanelEditor *quotes = makePanel(page, quotePanel(QString()));
        quotes->captionBar()->insertCaptionWidget(lent);
        CPanelEditor *trade = makePanel(page, tradePanel());
        trade->captionBar()->insertCaptionWidget(tradeLent);
        auto *tradeWidget = trade->findChild<OlmTrade::CTradeWidget *>();
        QSignalSpy changes(trade, &CPanelEditor::tradeLockChanged);

        TradeLockScope lock(true);
        QVERIFY(!quotes->isLocked());
        // Without trade content there is no effect and the lent caption label stays usable; the
        // trade panel below gets the effect and has its caption label disabled.
        QVERIFY(!quotes->graphicsEffect());
        QVERIFY(lent->isEnabled());
        QVERIFY(trade->isLocked());
        QVERIFY(qobject_cast<CTradeLockedEffect *>(trade->graphicsEffect()));
        QVERIFY(!tradeWidget->isEnabled());
        QVERIFY(!tradeLent->isEnabled());
        // Locking again changes nothing.
        QPointer<QGraphicsEffect> first = trade->graphicsEffect();
        lock.lock();
        // Still the same effect object, and still a single signal: a repeated lock does not build
        // the effect again.
        QCOMPARE(trade->graphicsEffect(), first.data());
        QCOMPARE(changes.size(), 1);

        lock.unlock();
        QVERIFY(!trade->isLocked());
        QVERIFY(!trade->graphicsEffect());
        QVERIFY(tradeWidget->isEnabled());
        QVERIFY(tradeLent->isEnabled());
        // One signal came from locking, none from locking again and one from unlocking. The
        // argument is the new state, so the last one is false.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.last().first().toBool(), false);
    }

    void pressOnThePadlockAsksForTheUnlock()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, tradePanel());
        page.show();
        panel->resize(500, 400);
        // The panel must use the same rectangle as the effect, worked out from its present size,
        // so that the area that reacts to a press is where the padlock is drawn.
        QCOMPARE(panel->lockRect(), CTradeLockedEffect::lockRect(panel->rect(), QSize(154, 50)));
        BusSpy spy;
        spy.listen(page.screenGroup(), QByteArrayLiteral("Trade"));

        const QPoint onLock = panel->lockRect().center();
        // The first of three presses that must send nothing: on the padlock while nothing is
        // locked, then one pixel outside it while locked, then on it but seen by the content
        // instead of the panel.
        press(panel, panel, onLock);
        TradeLockScope lock(true);
        press(panel, panel, panel->lockRect().topLeft() - QPoint(1, 1));
        press(panel, panel->content(), onLock);
        // The bus settles once for the three presses together; a message from one of them would
        // show up in the count.
        QVERIFY(BusSpy::settle());
        QCOMPARE(spy.count(), 0);

        press(panel, panel, onLock);
        QVERIFY(spy.waitForCount(1));
        QCOMPARE(spy.last().payload, QByteArray(R"({"cmd":"UnlockTrade"})"));
        // The press just asks for the unlock. The panel stays locked until the program's trade
        // lock itself changes.
        QVERIFY(panel->isLocked());
    }

    // The lock is there before the panels are, so no change will tell them about it: a panel has
    // to look at the present state when it builds trade content. The unlock afterwards shows that
    // it follows later changes as well.
    void buildingWhileLockedLocks()
    {
        TestPage page;
        TradeLockScope lock(true);
        CPanelEditor *trade = makePanel(page, tradePanel());
        CPanelEditor *quotes = makePanel(page, quotePanel(QString()));
        QVERIFY(trade->isLocked());
        QVERIFY(!quotes->isLocked());
        lock.unlock();
        QVERIFY(!trade->isLocked());
    }

    // The page's current panel decides who gets a key. A panel that is not the current one refuses
    // it; with no current panel, the panel that was given the key takes it.
    void keysGoToTheSelectedPanel()
    {
        TestPage page;
        CPanelEditor *first = makePanel(page, quotePanel(QString()));
        CPanelEditor *second = makePanel(page, quotePanel(QString()));
        page.current = second;
        QVERIFY(!sendKey(first, Qt::Key_G, Qt::AltModifier));
        // The picker is made on demand, so not existing is as good an answer here as being hidden.
        QVERIFY(!first->groupDialog() || !first->groupDialog()->isVisible());
        QVERIFY(sendKey(second, Qt::Key_G, Qt::AltModifier));
        QVERIFY(second->groupDialog()->isVisible());
        second->groupDialog()->hide();

        page.current = nullptr;
        QVERIFY(sendKey(first, Qt::Key_G, Qt::AltModifier));
        QVERIFY(first->groupDialog()->isVisible());
        first->groupDialog()->hide();
        // Without a panel there is nobody to take a key, and the answer is false even when there
        // is no event either.
        QVERIFY(!CPanelEditor::dispatchKeyEvent(nullptr, nullptr));
    }

    void watchListShortcutToggles()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(QString()));
        const Quillon::tagCodeWithName stock = stockOf(0, "000858");
        // The list is shared by the whole process, so the stock is taken off first. Then the first
        // Alt+Z has to add the caption's stock and the second has to remove it.
        if (Quillon::IsInZXG(stock.key))
            Quillon::DeleteZxg(stock.key);
        panel->captionBar()->setStock(stock);
        QVERIFY(sendKey(panel, Qt::Key_Z, Qt::AltModifier));
        QVERIFY(Quillon::IsInZXG(stock.key));
        QVERIFY(sendKey(panel, Qt::Key_Z, Qt::AltModifier));
        QVERIFY(!Quillon::IsInZXG(stock.key));
        // Other shortcut ids end the search without taking the key.
        QVERIFY(!sendKey(panel, Qt::Key_T, Qt::ControlModifier));
    }

    // The shortcut's addition the framework refuses (the watch list at its bound) is told over
    // the window the key was pressed in, and the stock stays off the list.
    void watchListShortcutTellsARefusal()
    {
        const QString path = QDir(m_userDir.path()).absoluteFilePath(QStringLiteral("optional.json"));
        QJsonArray stocks;
        // Fills the list up to its bound by repeating one stock. The bound counts entries, not
        // different stocks, so the copies do the job, and one more would make the 2001 named in
        // the expected message.
        for (int i = 0; i < Quillon::UserListBounds::MaxWatchList; ++i)
            stocks.append(QJsonObject{{"setcode", 1}, {"code", "600519"}});
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"stocks", stocks}}).toJson());
        file.close();
        // Makes the framework read the file just written, which has to be closed by then so that
        // its contents are really on disk.
        Quillon::CSystemConfig::reload();
        // Puts the watch list back even when a failed check leaves the test early: the file is
        // removed and the settings are read again, so later tests do not start with a full list.
        struct Restore
        {
            QString path;
            ~Restore()
            {
                QFile::remove(path);
                Quillon::CSystemConfig::reload();
            }
        } restore{path};

        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(QString()));
        const Quillon::tagCodeWithName stock = stockOf(0, "000858");
        panel->captionBar()->setStock(stock);
        // Takes the place of the message boxes, which would otherwise wait for a user, and keeps
        // the text and the parent of each prompt.
        TestSupport::ScriptedPrompts prompts;
        // The key counts as taken even though the addition is refused; the refusal is told through
        // the prompt.
        QVERIFY(sendKey(panel, Qt::Key_Z, Qt::AltModifier));
        QVERIFY(!Quillon::IsInZXG(stock.key));
        QCOMPARE(prompts.seen, QStringList{QStringLiteral(
                                   "自选股信息|自选股添加失败：自选股最多保存2000只，这样将有2001只。请先删除一只。")});
        QCOMPARE(prompts.parents, QList<QWidget *>{panel->window()});
    }

    // The same F11 is sent three times and only the lock differs. The trade widget takes it before
    // and after, but not in between, so the lock stops the key and the unlock gives it back.
    void lockedTradeWidgetsTakeNoKeys()
    {
        TradeLibraryScope recording(QStringLiteral(PANELS_RECORDING_REVOD));
        QVERIFY(recording.loaded);
        TestPage page;
        CPanelEditor *panel = makePanel(page, QJsonObject{{"content", recordingTrade()}});
        QVERIFY(sendKey(panel, Qt::Key_F11, Qt::NoModifier));
        TradeLockScope lock(true);
        QVERIFY(!sendKey(panel, Qt::Key_F11, Qt::NoModifier));
        lock.unlock();
        QVERIFY(sendKey(panel, Qt::Key_F11, Qt::NoModifier));
    }

    // The wizard of a locked trade panel neither opens from typing nor stays open.
    void lockedTradePanelTakesNoWizardTyping()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, tradePanel());
        page.show();
        // Without this call there is no wizard to open, and the digit would be refused for that
        // reason and not because of the lock.
        panel->initKeyGuy(1);
        QVERIFY(sendKey(panel, Qt::Key_6, Qt::NoModifier, QStringLiteral("6")));
        QVERIFY(panel->keyGuy()->isVisible());

        TradeLockScope lock(true);
        // The wizard was opened before the lock; locking has to close it, and not just keep it
        // from opening again.
        QVERIFY(!panel->keyGuy()->isVisible());
        QVERIFY(!sendKey(panel, Qt::Key_6, Qt::NoModifier, QStringLiteral("6")));
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("浦发"));
        // Text from an input method arrives as another type of event than a key press, so the lock
        // has to hold for it separately.
        QVERIFY(!CPanelEditor::dispatchKeyEvent(panel, &typed));
        QVERIFY(!panel->keyGuy()->isVisible());

        lock.unlock();
        QVERIFY(sendKey(panel, Qt::Key_6, Qt::NoModifier, QStringLiteral("6")));
        QVERIFY(panel->keyGuy()->isVisible());
        panel->keyGuy()->hide();
    }

    void typingOpensTheWizard()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(QString()));
        // There is no wizard yet, so the digit is refused; the same key is taken once initKeyGuy
        // has run.
        QVERIFY(!sendKey(panel, Qt::Key_6, Qt::NoModifier, QStringLiteral("6")));
        panel->initKeyGuy(1);
        QCOMPARE(panel->keyGuy()->completeMode(), 1);
        QVERIFY(!panel->keyGuy()->alignToTopLevel());
        // A space does carry text but does not start the wizard.
        QVERIFY(!sendKey(panel, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        QVERIFY(sendKey(panel, Qt::Key_6, Qt::NoModifier, QStringLiteral("6")));
        QVERIFY(panel->keyGuy()->isVisible());
        panel->keyGuy()->hide();

        // An input method also sends events with no finished text in them. Such an event is
        // refused, while one with a commit string is taken.
        QInputMethodEvent empty;
        QVERIFY(!CPanelEditor::dispatchKeyEvent(panel, &empty));
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("浦发"));
        QVERIFY(CPanelEditor::dispatchKeyEvent(panel, &typed));
        panel->keyGuy()->hide();
    }

    void paintsBackgroundAndFocusFrame()
    {
        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(QString()));
        panel->resize(300, 200);
        // A one-pixel outline drawn from 0 to 299 and from 0 to 199 covers the last column and row
        // of a 300 by 200 panel, hence one less in each direction.
        const QRectF frame(0, 0, 299, 199);
        QVector<PaintOp> ops = PaintRecorder::record(panel);
        QCOMPARE(ops[0].kind, PaintOp::Fill);
        QCOMPARE(ops[0].color, skin.GetColor("PanelClient"));
        QVERIFY(!hasOutline(ops, frame, skin.GetColor("PanelBorder")));

        panel->setFocusVisible(true);
        QVERIFY(hasOutline(PaintRecorder::record(panel), frame, skin.GetColor("PanelBorder")));
        // Nothing is called on the panel itself: the frame changes from the border colour to the
        // focus colour because the page now names this panel as current.
        page.current = panel;
        QVERIFY(hasOutline(PaintRecorder::record(panel), frame, skin.GetColor("PanelFocus")));
    }

    void moveAndResizeAdjustThePage()
    {
        TestPage page;
        CPanelEditor *panel = makePanel(page, quotePanel(QString()));
        page.show();
        // Qt holds back the move and resize events of a hidden widget until it is shown, so the
        // page must be up before the counts mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // One move or resize may adjust the page more than once, so only growth is checked.
        int before = page.adjusted;
        panel->move(40, 40);
        QVERIFY(page.adjusted > before);
        before = page.adjusted;
        panel->resize(333, 222);
        QVERIFY(page.adjusted > before);
    }

    void drawLinesGoToTheStore()
    {
        TestPage page;
        Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
        const QJsonArray lines{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}};
        const QJsonArray tradeLines{QJsonObject{{"price", 9.5}}};
        QJsonObject chart = quote(8);
        chart.insert("attributes", QJsonArray{QJsonObject{{"key", 6022}, {"value", lines}},
                                              QJsonObject{{"key", 6023}, {"value", tradeLines}}});
        // A chart starts the store from the lines saved in its description.
        CPanelEditor *panel = makePanel(page, QJsonObject{{"content", chart}});
        // The store is kept by panel id, so the lines of one panel do not mix with those of
        // another.
        const QString key = QString::fromLatin1(panel->innerUuid());
        QCOMPARE(config.getPanelEditorDrawLineData(key), lines);
        QCOMPARE(config.getPanelEditorTradeDrawLineData(key), tradeLines);

        CPanelEditor *other = makePanel(page, quotePanel(QString(), 7));
        // One value is an empty array and the other is a number where an array belongs; the store
        // must stay empty for the lines.
        other->saveDrawLineData(
            QJsonObject{{"attributes", QJsonArray{QJsonObject{{"key", 6022}, {"value", QJsonArray{}}},
                                                  QJsonObject{{"key", 6023}, {"value", 5}}}}});
        QVERIFY(config.getPanelEditorDrawLineData(QString::fromLatin1(other->innerUuid())).isEmpty());
        // The earlier call without lines does not stand in the way: lines that come later are
        // stored under the same id.
        other->saveDrawLineData(QJsonObject{{"attributes", QJsonArray{QJsonObject{{"key", 6022}, {"value", lines}}}}});
        QCOMPARE(config.getPanelEditorDrawLineData(QString::fromLatin1(other->innerUuid())), lines);
    }

    void cleanupTestCase()
    {
        // The setting is static and would still name the temporary folder after m_userDir has
        // removed it, so it is reset first.
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestPanelEditor)
#include "tst_paneleditor.moc"
