// The floating toolbox dialog as the container and the layout engine assemble
// it: window set-up, stock, caption bar and search edit, key wizard, tool buttons.

#include "support/TestSupport.h"

#include "panels/PanelCaptionBar.h"
#include "panels/PanelFixture.h"
#include "support/BusSpy.h"
#include "ToolBox/ToolBoxLayoutDlg.h"
#include "views/LayoutImplement.h"

#include <Quillon/KeyGuy.h>

#include <QJsonArray>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

// Most cases build a CToolBoxLayoutDlg on the stack and call its assembly steps one at a time;
// builtPanel_showsWithItsDialog instead lets the layout engine do it from a JSON description.
// Steps depend on one another: the search edit comes with an attached panel, and the key wizard
// needs that edit.
class TestViewContainerToolBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void window_setUp();
    void stock_data();
    void stock();
    void attachPanel_leavesCaptionBarToItsPanel();
    void builtPanel_showsWithItsDialog();
    void createKeyGuy_needsSearchEdit();
    void addToolButtons();
    void watchListButton_sendsToggle();

private:
    QTemporaryDir m_userDir;
};

void TestViewContainerToolBox::initTestCase()
{
    TestSupport::WarningGuard::install();
    QVERIFY(m_userDir.isValid());
    // Both directories are set before a case builds its first dialog. User settings go to a
    // temporary directory that disappears with the test object, system settings come from the
    // sample tree.
    qputenv("KORVEX_USER_CONFIG_DIR", m_userDir.path().toLocal8Bit());
    qputenv("KORVEX_SYSTEM_CONFIG_DIR",
            (TestSupport::sourceDir() + QStringLiteral("/sample/program/quillon/system")).toLocal8Bit());
}

void TestViewContainerToolBox::cleanup()
{
    // Runs after each data row as well, so a warning in stock() is charged to the row that raised
    // it.
    HOST_VERIFY_NO_WARNINGS();
}

void TestViewContainerToolBox::window_setUp()
{
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    QCOMPARE(dialog.frameId(), QByteArrayLiteral("{frame}"));
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(dialog.focusPolicy(), Qt::ClickFocus);
    QVERIFY(dialog.layout());
    QCOMPARE(dialog.layout()->spacing(), 0);
    QCOMPARE(dialog.layout()->contentsMargins(), QMargins(2, 2, 2, 2));
    // The content holder is only a workbench: outside the window's layout and never shown.
    QVERIFY(dialog.contentWidget());
    QVERIFY(!dialog.contentWidget()->parent());
    QCOMPARE(dialog.layout()->count(), 0);
}

void TestViewContainerToolBox::stock_data()
{
    QTest::addColumn<int>("market");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("expectedMarket");
    QTest::addColumn<QString>("expectedCode");
    QTest::newRow("known") << 1 << QStringLiteral("600519") << 1 << QStringLiteral("600519");
    QTest::newRow("hong kong default") << 2 << QStringLiteral("00001") << 2 << QStringLiteral("00001");
    // Same market as the first row, so the code alone makes this stock unknown. The result is
    // market -1 and an empty code, not the values passed in.
    QTest::newRow("unknown keeps no stock") << 1 << QStringLiteral("999999") << -1 << QString();
}

void TestViewContainerToolBox::stock()
{
    QFETCH(int, market);
    QFETCH(QString, code);
    QFETCH(int, expectedMarket);
    QFETCH(QString, expectedCode);

    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    // Start values that differ from the expected -1 and empty string, so the check fails if
    // currentStock leaves its arguments untouched when there is no stock.
    int m = 0;
    QString c = QStringLiteral("x");
    dialog.currentStock(m, c);
    QCOMPARE(m, -1);
    QVERIFY(c.isEmpty());

    dialog.setStock(market, code);
    dialog.currentStock(m, c);
    QCOMPARE(m, expectedMarket);
    QCOMPARE(c, expectedCode);
    // Market -1 is the mark for no stock: the first two rows expect true here, the unknown one
    // false.
    QCOMPARE(dialog.hasStock(), expectedMarket != -1);
}

void TestViewContainerToolBox::attachPanel_leavesCaptionBarToItsPanel()
{
    // Declared before the dialog so that it outlives the panel, which is given its address and
    // ends up owned by the dialog.
    PanelFixture::TestPage page;
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    // Set before the panel is attached; the search edit that appears with the panel must already
    // show this code.
    dialog.setStock(1, QStringLiteral("600519"));
    auto *holder = new QWidget(dialog.contentWidget());
    // Starts two levels below the content holder, so the parent check after attachPanel proves a
    // real move.
    auto *panel = new CPanelEditor(&page, holder);
    CPanelCaptionBar *bar = panel->captionBar();

    dialog.attachPanel(panel);
    // The panel moves into the dialog; its caption bar stays its own and heads it.
    QCOMPARE(panel->parentWidget(), &dialog);
    QCOMPARE(dialog.layout()->indexOf(panel), 0);
    QCOMPARE(bar->parentWidget(), panel);
    QCOMPARE(panel->layout()->indexOf(bar), 0);
    QCOMPARE(bar->focusPolicy(), Qt::StrongFocus);

    QLineEdit *search = dialog.searchEdit();
    QVERIFY(search);
    // The edit is placed inside the panel's layout, directly below the caption bar at index 0.
    QCOMPARE(panel->layout()->indexOf(search), 1);
    QCOMPARE(search->height(), 25);
    QCOMPARE(search->placeholderText(), QStringLiteral("请输入名称/代码"));
    QCOMPARE(search->text(), QStringLiteral("600519"));
    // isVisibleTo tells whether the edit would show if the dialog did, so it works before show().
    // The edit stays hidden until createKeyGuy reveals it.
    QVERIFY(!search->isVisibleTo(&dialog));

    dialog.show();
    QVERIFY(dialog.isVisible());
    // Emitted directly in place of a mouse click. The dialog is on the stack and is read again
    // afterwards, so closing must not delete it.
    emit bar->clickClose();
    QVERIFY(!dialog.isVisible());
}

// The panel the engine builds shows with its dialog, from where it stays in it.
void TestViewContainerToolBox::builtPanel_showsWithItsDialog()
{
    // The window it builds owns it.
    auto *engine = new CLayoutImplement(nullptr);
    const QJsonObject description{
        {"viewtype", 101},
        {"label", QStringLiteral("分时走势")},
        {"content", QJsonObject{{"PanelType", "Quote"}, {"type", 7}, {"style", 2}, {"title", QStringLiteral("分时")}}}};
    std::unique_ptr<QDialog> dialog(engine->loadToolBoxDialog(description));
    QVERIFY(dialog);
    auto *window = qobject_cast<CToolBoxLayoutDlg *>(dialog.get());
    QVERIFY(window && window->panel());
    QCOMPARE(window->panel()->parentWidget(), window);
    // Qt hides a widget when its parent changes, so a panel moved into the window has to be shown
    // again. The window itself is never shown here, hence isVisibleTo and not isVisible.
    QVERIFY(window->panel()->isVisibleTo(window));
}

// The wizard is bound to the search edit. With no panel attached there is no edit, and the call
// must leave keyGuy() null without a warning.
void TestViewContainerToolBox::createKeyGuy_needsSearchEdit()
{
    CToolBoxLayoutDlg bare(QByteArrayLiteral("{frame}"));
    bare.createKeyGuy(3);
    QVERIFY(!bare.keyGuy());

    PanelFixture::TestPage page;
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    dialog.attachPanel(new CPanelEditor(&page, dialog.contentWidget()));
    dialog.createKeyGuy(3);
    QVERIFY(dialog.keyGuy());
    QCOMPARE(dialog.keyGuy()->keyGuyType(), 3);
    QCOMPARE(dialog.keyGuy()->boundEdit(), dialog.searchEdit());
    // Creating the wizard also reveals the edit, which attachPanel alone leaves hidden.
    QVERIFY(dialog.searchEdit()->isVisibleTo(&dialog));
}

void TestViewContainerToolBox::addToolButtons()
{
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    dialog.addToolButtons(QJsonArray());
    // An empty array with no second argument must not even leave an empty row in the layout.
    QVERIFY(dialog.findChildren<QPushButton *>(QStringLiteral("ToolBoxBtn")).isEmpty());
    QCOMPARE(dialog.layout()->count(), 0);

    dialog.addToolButtons(QJsonArray{QJsonObject{{QStringLiteral("icon"), QStringLiteral("zxg")},
                                                 {QStringLiteral("title"), QStringLiteral("自选")},
                                                 {QStringLiteral("viewid"), 906}},
                                     QJsonObject{{QStringLiteral("title"), QStringLiteral("分时")}}});
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>(QStringLiteral("ToolBoxBtn"));
    // One button from the array and one from the separate object make two, in that order.
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("自选"));
    QCOMPARE(buttons.at(0)->size(), QSize(60, 30));
    QCOMPARE(buttons.at(1)->iconSize(), QSize(16, 16));
    // Both buttons sit in one row, which counts as a single layout item.
    QCOMPARE(dialog.layout()->count(), 1);
}

void TestViewContainerToolBox::watchListButton_sendsToggle()
{
    BusSpy spy;
    // Listening starts before the click so that the message cannot be missed.
    QVERIFY(spy.listen(QByteArrayLiteral("Global"), QByteArrayLiteral("Zxg")));
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    dialog.setStock(1, QStringLiteral("600519"));
    // The entry has neither icon nor title; viewid 906 is enough to get a button that sends the
    // toggle.
    dialog.addToolButtons(QJsonArray{QJsonObject{{QStringLiteral("viewid"), 906}}});
    dialog.findChild<QPushButton *>(QStringLiteral("ToolBoxBtn"))->click();

    QVERIFY(spy.waitForCount(1));
    const BusSpy::Message message = spy.last();
    // Which command is sent depends on whether the stock is already on the watch list, a state
    // this case does not set, so either one passes.
    QVERIFY(message.cmd() == QStringLiteral("AddZxg") || message.cmd() == QStringLiteral("DelZxg"));
    const QJsonObject stock = message.json.value(QStringLiteral("stocks")).toArray().first().toObject();
    // The stock is the one given to setStock: market 1 travels as setcode, 600519 as code.
    QCOMPARE(stock.value(QStringLiteral("setcode")).toInt(), 1);
    QCOMPARE(stock.value(QStringLiteral("code")).toString(), QStringLiteral("600519"));
}

HOST_TEST_MAIN(TestViewContainerToolBox)
#include "tst_viewcontainer_toolbox.moc"
