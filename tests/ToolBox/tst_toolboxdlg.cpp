// The toolbox palette: its tabs and item buttons from the two configuration files
// and the menu rights, the opening paths, link groups and placement of new dialogs.

#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/TradeLibrary.h"
#include "support/ConfigFolders.h"
#include "ToolBox/ToolBoxDlg.h"
#include "ToolBoxTestSupport.h"
#include "widgets/CaptionBar.h"
#include "widgets/IconButton.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

using Rights = QMap<QString, QVector<QString>>;

// Records the definitions it is asked to open and answers with plain dialogs.
class RecordingContainer : public TestSupport::FakeViewContainer
{
public:
    // The container owns the dialogs it hands out, so neither the palette nor a test may delete
    // them.
    ~RecordingContainer() override { qDeleteAll(dialogs); }

    // Each request is recorded before it is decided, so opened also lists the refused ones, while
    // dialogs holds just those that were built.
    QDialog *openToolBoxDialog(const QJsonObject &definition) override
    {
        opened.append(definition);
        const int viewtype = definition.value(QStringLiteral("viewtype")).toInt();
        if (refused.contains(viewtype))
            return nullptr;
        // The settings dialog exists once: a second request returns the open one, found by the
        // viewtype property set below. settingsDialogCentredNotPlaced() relies on this to see an
        // open dialog being centred again.
        if (viewtype == 907) {
            for (QDialog *open : qAsConst(dialogs)) {
                if (open->property("viewtype").toInt() == 907)
                    return open;
            }
        }
        auto *dialog = new QDialog;
        // Without a frame, frameGeometry() equals geometry(), so the tests can expect exact
        // positions such as (200, 0) for a neighbour of a dialog 200 wide.
        dialog->setWindowFlags(Qt::FramelessWindowHint);
        dialog->setProperty("viewtype", viewtype);
        dialog->resize(size);
        dialogs.append(dialog);
        // Registers the link group with the host context, the same place related() uses to mark
        // letters as taken. A definition without a group registers an empty text.
        CHostContext::instance().setToolBoxDialogGroup(dialog, definition.value(QStringLiteral("group")).toString());
        return dialog;
    }
    // Copied one by one because a QList of QDialog pointers does not convert to a QList of QWidget
    // pointers. The pointers stay owned by the container.
    QList<QWidget *> toolBoxDialogs() const override
    {
        QList<QWidget *> list;
        for (QDialog *dialog : dialogs)
            list.append(dialog);
        return list;
    }

    // Requests in the order they came, with the definition exactly as the palette passed it on,
    // including any group it put in.
    QList<QJsonObject> opened;
    QList<QDialog *> dialogs;
    // View types answered with a null pointer, as for a dialog that cannot be built.
    QList<int> refused;
    // Size given to new dialogs; the centring and neighbour checks calculate with 200 by 150.
    QSize size{200, 150};
};

// A definition without a viewtype counts as 0, because toInt() falls back to that.
QList<int> openedIds(const RecordingContainer &container)
{
    QList<int> ids;
    for (const QJsonObject &definition : container.opened)
        ids.append(definition.value(QStringLiteral("viewtype")).toInt());
    return ids;
}

QStringList tabTitles(const CToolBoxDlg &palette)
{
    QStringList titles;
    for (int i = 0; i < palette.tabWidget()->count(); ++i)
        titles.append(palette.tabWidget()->tabText(i));
    return titles;
}

// The order is that of the page's child list, which the tests compare with the document order of
// the items.
QStringList buttonTexts(const CToolBoxDlg &palette, int tab)
{
    QStringList texts;
    for (CIconButton *button : palette.tabWidget()->widget(tab)->findChildren<CIconButton *>())
        texts.append(button->text());
    return texts;
}

} // namespace

// The palettes here read their two configuration files from a temporary program folder. The XML is
// rewritten for each palette, while the JSON starts as a copy of the sample and is shared by the
// tests, so a test that changes it must restore it.
class TestToolBoxDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sampleConfigAndRights();
    void window();
    void permissions_data();
    void permissions();
    void itemAttributes();
    void rowsSharedByAllTabs();
    void brokenFilesLeaveNoTabs();
    void definitions();
    void accountAssetSize_data();
    void accountAssetSize();

    void itemClick_idsAndGroups();
    void related_data();
    void related();
    void openPaths();
    void settingsDialogCentredNotPlaced();

    void placement_data();
    void placement();
    void placeDialog_besideOpenOnes();

private:
    // A palette of this frame reading the given XML (and the sample definitions).
    std::unique_ptr<CToolBoxDlg> palette(const QByteArray &xml);

    QTemporaryDir m_programDir;
    // Declared before m_frame, which holds a plain pointer to it: members are destroyed in reverse
    // order, so the frame goes first.
    std::unique_ptr<RecordingContainer> m_container;
    std::unique_ptr<TestSupport::FakeMainWindow> m_frame;
};

void TestToolBoxDlg::initTestCase()
{
    TestSupport::WarningGuard::install();
    QVERIFY(m_programDir.isValid());
    QVERIFY(QDir(m_programDir.path()).mkpath(QStringLiteral("config")));
    // A copy, because accountAssetSize() overwrites the file and the sample must stay as it is.
    QFile::copy(TestSupport::programDir() + QStringLiteral("/config/toolbox.json"),
                m_programDir.filePath(QStringLiteral("config/toolbox.json")));
    // The folder is static and applies to palettes built from here on, until
    // sampleConfigAndRights() switches it for a moment.
    CToolBoxDlg::setProgramDir(m_programDir.path());
}

void TestToolBoxDlg::init()
{
    m_container.reset(new RecordingContainer);
    // The id is the link between the two sides: a palette built with the same "{palette-frame}"
    // opens its dialogs in this frame's container.
    m_frame.reset(new TestSupport::FakeMainWindow(QByteArrayLiteral("{palette-frame}"), m_container.get()));
    // The rights are global to the process. Emptied here, they cannot carry over from the test
    // before, and a test that wants tabs has to set its own.
    CHostContext::instance().setMenuRights({});
}

void TestToolBoxDlg::cleanup()
{
    // The frame goes before the container it points to. The warnings are checked last, so that
    // those from tearing down count as well.
    m_frame.reset();
    m_container.reset();
    HOST_VERIFY_NO_WARNINGS();
}

std::unique_ptr<CToolBoxDlg> TestToolBoxDlg::palette(const QByteArray &xml)
{
    // The file has to be written first, because the constructor already reads it and builds the
    // tabs. It stays on disk, so a test can load it once more by hand.
    TestConfig::writeFile(m_programDir.filePath(QStringLiteral("config/toolbox.xml")), xml);
    return std::make_unique<CToolBoxDlg>(QByteArrayLiteral("{palette-frame}"), nullptr);
}

void TestToolBoxDlg::sampleConfigAndRights()
{
    QFile rights(TestSupport::sourceDir() + QStringLiteral("/platform/revod/data/menurights.json"));
    QVERIFY(rights.open(QIODevice::ReadOnly));
    // Rights have to be in place before the palette is built, since tabs and items are filtered
    // while it loads.
    CHostContext::instance().setMenuRights(jsonToMenuRights(QJsonDocument::fromJson(rights.readAll()).object()));
    CToolBoxDlg::setProgramDir(TestSupport::programDir());
    CToolBoxDlg sample(QByteArrayLiteral("{palette-frame}"), nullptr);
    // Switched back before the first check: a failing check returns at once and would leave later
    // tests reading the sample folder.
    CToolBoxDlg::setProgramDir(m_programDir.path());

    QCOMPARE(tabTitles(sample), (QStringList{QStringLiteral("常用工具"), QStringLiteral("账户")}));
    QCOMPARE(buttonTexts(sample, 0),
             (QStringList{QStringLiteral("闪电下单"), QStringLiteral("分时走势"), QStringLiteral("交易设置")}));
    QCOMPARE(buttonTexts(sample, 1), QStringList{QStringLiteral("资金账户")});
    QCOMPARE(sample.definition(900).value(QStringLiteral("label")).toString(), QStringLiteral("闪电下单"));

    // Clicking the quick-order tile opens its definition in the window's container.
    CIconButton *order = sample.findChild<CIconButton *>(QStringLiteral("btnFastOrder"));
    QVERIFY(order);
    order->click();
    QCOMPARE(openedIds(*m_container), QList<int>{900});
    QVERIFY(m_container->dialogs.first()->isVisible());
    // A click on an item marks the dialog as active; opening by id does not, as openPaths()
    // checks.
    QVERIFY(m_container->dialogs.first()->property("__active_state__").toBool());
}

void TestToolBoxDlg::window()
{
    // Without a classCount no class is read, so the window can be checked without any tab.
    auto dlg = palette("<ToolBox/>");
    QVERIFY(dlg->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("工具箱"));
    QCOMPARE(dlg->size(), QSize(420, 446));
    QCOMPARE(dlg->captionBar()->objectName(), QStringLiteral("caption"));
    QCOMPARE(dlg->captionBar()->height(), 30);
    QCOMPARE(dlg->tabWidget()->tabBar()->property("ToolBox"), QVariant(QStringLiteral("true")));
    QCOMPARE(dlg->layout()->contentsMargins(), QMargins(1, 1, 1, 1));
    QCOMPARE(dlg->tabWidget()->count(), 0);
}

// The rules behind the rows: a class or item shows when its text is part of a name in the rights,
// not the other way round, and classCount and count limit how many are shown.
void TestToolBoxDlg::permissions_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<Rights>("rights");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("firstTabItems");

    // QMap sorts its keys by code point, so "Quote" comes first here, ahead of the Chinese names.
    // The row with an empty classText depends on that.
    const Rights rights{{QStringLiteral("常用工具箱"), {QStringLiteral("闪电下单A"), QStringLiteral("分时")}},
                        {QStringLiteral("账户"), {QStringLiteral("资金账户")}},
                        {QStringLiteral("Quote"), {QStringLiteral("Depth")}}};
    // Under the first class of the rights, the first item passes as part of a longer name. The
    // second is longer than the name it resembles and fails, the third matches in full, the fourth
    // has no text and the fifth belongs to another class.
    const QByteArray items = "<ToolBoxItem text='闪电下单'/><ToolBoxItem text='分时走势'/><ToolBoxItem text='分时'/>"
                             "<ToolBoxItem/><ToolBoxItem text='资金账户'/>";

    // A missing classCount counts as 0, although the class itself is permitted.
    QTest::newRow("no classCount shows nothing")
        << QByteArray("<ToolBox><ToolBoxClass classText='账户' count='3'>" + items + "</ToolBoxClass></ToolBox>")
        << rights << QStringList() << QStringList();
    // A missing count likewise counts as 0, but the tab is still made, just without buttons.
    QTest::newRow("no count shows no item")
        << QByteArray("<ToolBox classCount='1'><ToolBoxClass classText='账户'>" + items + "</ToolBoxClass></ToolBox>")
        << rights << QStringList{QStringLiteral("账户")} << QStringList();
    QTest::newRow("substring of a rights name, items by substring too")
        << QByteArray("<ToolBox classCount='1'><ToolBoxClass classText='常用工具' count='9'>" + items
                      + "</ToolBoxClass></ToolBox>")
        << rights << QStringList{QStringLiteral("常用工具")}
        << QStringList{QStringLiteral("闪电下单"), QStringLiteral("分时")};
    // The first class has no toolbox right and uses up none of the two places. The next two
    // classes fill them, so Quote is left out although it is permitted. Within the first visible
    // tab, four items are passed over before the fifth takes the single place.
    QTest::newRow("hidden classes and items do not count")
        << QByteArray("<ToolBox classCount='2'><ToolBoxClass classText='行情' count='5'/>"
                      "<ToolBoxClass classText='账户' count='1'>"
                      + items + "</ToolBoxClass><ToolBoxClass classText='常用' count='1'>" + items
                      + "</ToolBoxClass><ToolBoxClass classText='Quote' count='1'/></ToolBox>")
        << rights << QStringList{QStringLiteral("账户"), QStringLiteral("常用")}
        << QStringList{QStringLiteral("资金账户")};
    // The lower-case class and item are hidden and do not count, so each count of 1 is still free
    // for the matching spelling.
    QTest::newRow("letter case matters") << QByteArray(
        "<ToolBox classCount='3'><ToolBoxClass classText='quote' count='1'/>"
        "<ToolBoxClass classText='Quote' count='1'><ToolBoxItem text='depth'/><ToolBoxItem text='Depth'/>"
        "</ToolBoxClass></ToolBox>") << rights
                                         << QStringList{QStringLiteral("Quote")}
                                         << QStringList{QStringLiteral("Depth")};
    // An empty text is part of any name, so the second class takes the first one, "Quote". Its one
    // right, "Depth", contains none of the item texts, hence a tab without buttons.
    QTest::newRow("without classText never shown, empty one matches the first name")
        << QByteArray("<ToolBox classCount='3'><ToolBoxClass count='1'/><ToolBoxClass classText='' count='9'>" + items
                      + "</ToolBoxClass></ToolBox>")
        << rights << QStringList{QString()} << QStringList();
    // The class text is part of both names. The A entry sorts first although B is listed first,
    // and the rights of the two are not merged: the item permitted under B stays hidden.
    QTest::newRow("the rights name that sorts first decides")
        << QByteArray("<ToolBox classCount='1'><ToolBoxClass classText='户' count='9'>" + items
                      + "</ToolBoxClass></ToolBox>")
        << Rights{{QStringLiteral("账户B"), {QStringLiteral("分时")}},
                  {QStringLiteral("账户A"), {QStringLiteral("资金账户")}}}
        << QStringList{QStringLiteral("户")} << QStringList{QStringLiteral("资金账户")};
    QTest::newRow("no toolbox rights, no tabs")
        << QByteArray("<ToolBox classCount='1'><ToolBoxClass classText='' count='1'/></ToolBox>") << Rights()
        << QStringList() << QStringList();
    // 0x10 is 16; read as a plain decimal it would end at the 0 and give no tab. 010 is octal for
    // 8, enough for the 4 permitted among the 10 items. In 1px the number ends at the first
    // letter.
    QTest::newRow("C number syntax and trailing text")
        << QByteArray("<ToolBox classCount='0x10'><ToolBoxClass classText='常用' count='010'>" + items + items
                      + "</ToolBoxClass><ToolBoxClass classText='账户' count='1px'>" + items
                      + "</ToolBoxClass></ToolBox>")
        << rights << QStringList{QStringLiteral("常用"), QStringLiteral("账户")}
        << QStringList{QStringLiteral("闪电下单"), QStringLiteral("分时"), QStringLiteral("闪电下单"),
                       QStringLiteral("分时")};
}

void TestToolBoxDlg::permissions()
{
    QFETCH(QByteArray, xml);
    QFETCH(Rights, rights);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, firstTabItems);

    MenuRightsTree tree;
    // Empty rights leave the toolbox branch out altogether rather than adding an empty one.
    if (!rights.isEmpty())
        tree.insert(QStringLiteral("工具箱"), rights);
    // A second branch of the menu rights, naming a class and an item that also occur in the rows.
    // It must not permit anything in the toolbox.
    tree.insert(QStringLiteral("行情"), {{QStringLiteral("行情"), {QStringLiteral("闪电下单")}}});
    CHostContext::instance().setMenuRights(tree);
    auto dlg = palette("<?xml version='1.0' encoding='UTF-8'?>" + xml);
    QCOMPARE(tabTitles(*dlg), tabs);
    // Without a tab there is no page for buttonTexts() to search, and widget(0) would be null.
    if (!tabs.isEmpty())
        QCOMPARE(buttonTexts(*dlg, 0), firstTabItems);
}

void TestToolBoxDlg::itemAttributes()
{
    // The single right "abcdefg" contains each of the one-letter item texts, so the rights hide
    // none of the six items.
    CHostContext::instance().setMenuRights(
        {{QStringLiteral("工具箱"), {{QStringLiteral("T"), {QStringLiteral("abcdefg")}}}}});
    auto dlg = palette("<ToolBox classCount='1' font='Serif'><ToolBoxClass classText='T' count='9'>"
                       "<ToolBoxItem text='a' name='n1' tooltip='tip' normalImage='FastOrder' iconSize='24*24'/>"
                       "<ToolBoxItem text='b' normalImage='Trend' iconSize='24x24'/>"
                       "<ToolBoxItem text='c' normalImage='Trend' iconSize='24*24*1'/>"
                       "<ToolBoxItem text='d' normalImage='Trend' iconSize=''/>"
                       "<ToolBoxItem text='e' normalImage='Trend' iconSize='a*24'/>"
                       "<ToolBoxItem text='f' iconSize='24*24'/>"
                       "</ToolBoxClass></ToolBox>");
    const QList<CIconButton *> &buttons = dlg->itemButtons();
    QCOMPARE(buttons.size(), 6);
    QCOMPARE(buttons.at(0)->objectName(), QStringLiteral("n1"));
    QCOMPARE(buttons.at(0)->toolTip(), QStringLiteral("tip"));
    QCOMPARE(buttons.at(0)->size(), QSize(84, 74));
    // The font is given once on the root element and reaches the buttons from there.
    QCOMPARE(buttons.at(0)->font().family(), QStringLiteral("Serif"));
    QCOMPARE(buttons.at(0)->iconSize(), QSize(24, 24));
    // An iconSize counts only if it has exactly two parts separated by an asterisk. "24x24" has
    // one part, "24*24*1" three and the empty text no pair, so all of these get 32 by 32.
    QCOMPARE(buttons.at(1)->iconSize(), QSize(32, 32));
    QCOMPARE(buttons.at(2)->iconSize(), QSize(32, 32));
    QCOMPARE(buttons.at(3)->iconSize(), QSize(32, 32));
    // "a*24" does have two parts, so it is used as it stands; the part that is no number reads as
    // 0.
    QCOMPARE(buttons.at(4)->iconSize(), QSize(0, 24));
    // Without an image the size is not applied either.
    QVERIFY(buttons.at(5)->icon().isNull());
    QCOMPARE(buttons.at(5)->iconSize(), CIconButton().iconSize());

    // Four to a row, in document order.
    auto *grid = dlg->tabWidget()->widget(0)->findChild<QGridLayout *>();
    // getItemPosition() writes through four pointers. The spans are needed for the call but not
    // checked.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(buttons.at(4)), &row, &column, &rowSpan, &columnSpan);
    // Index 4 is the fifth button: row 4 / 4 = 1, column 0. The points here are (column, row), the
    // reverse of the order getItemPosition() uses.
    QCOMPARE(QPoint(column, row), QPoint(0, 1));
    grid->getItemPosition(grid->indexOf(buttons.at(3)), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QPoint(column, row), QPoint(3, 0));
    QCOMPARE(grid->columnMinimumWidth(3), 74);
    QCOMPARE(grid->columnStretch(3), 1);
    // The page carries a bool under this name, while the tab bar carries the text "true", as
    // window() checks.
    QCOMPARE(dlg->tabWidget()->widget(0)->property("ToolBox"), QVariant(true));
}

void TestToolBoxDlg::rowsSharedByAllTabs()
{
    CHostContext::instance().setMenuRights(
        {{QStringLiteral("工具箱"),
          {{QStringLiteral("A"), {QStringLiteral("12345")}}, {QStringLiteral("B"), {QStringLiteral("1")}}}}});
    // Tab A has five items and so needs two rows of four; tab B has one. Both grids get the two
    // rows, so the buttons keep their place and height when the tab changes.
    auto dlg =
        palette("<ToolBox classCount='2'><ToolBoxClass classText='A' count='9'>"
                "<ToolBoxItem text='1'/><ToolBoxItem text='2'/><ToolBoxItem text='3'/><ToolBoxItem text='4'/>"
                "<ToolBoxItem text='5'/></ToolBoxClass><ToolBoxClass classText='B' count='9'><ToolBoxItem text='1'/>"
                "</ToolBoxClass></ToolBox>");
    for (int tab = 0; tab < 2; ++tab) {
        auto *grid = dlg->tabWidget()->widget(tab)->findChild<QGridLayout *>();
        QCOMPARE(grid->rowMinimumHeight(0), 74);
        QCOMPARE(grid->rowMinimumHeight(1), 74);
        QCOMPARE(grid->rowStretch(1), 1);
        QCOMPARE(grid->rowCount(), 2);
    }
    // Without an account asset widget the grid is followed by a stretch.
    auto *column = qobject_cast<QVBoxLayout *>(dlg->tabWidget()->widget(1)->layout());
    // The column holds the grid and, after it, the stretch that takes up the remaining height.
    QCOMPARE(column->count(), 2);
    QVERIFY(column->itemAt(1)->spacerItem());
}

void TestToolBoxDlg::brokenFilesLeaveNoTabs()
{
    // The rights permit the class and item used below, so a missing tab can only come from the
    // file.
    CHostContext::instance().setMenuRights(
        {{QStringLiteral("工具箱"), {{QStringLiteral("A"), {QStringLiteral("1")}}}}});
    // An element left open, an empty file and plain text. The first contains a complete, permitted
    // class tag, which must not leave a tab behind when the parser fails later on.
    for (const QByteArray &xml : {QByteArray("<ToolBox classCount='1'><ToolBoxClass classText='A' count='1'>"),
                                  QByteArray(), QByteArray("not xml at all")}) {
        auto dlg = palette(xml);
        QCOMPARE(dlg->tabWidget()->count(), 0);
        // The constructor cannot report the failure, so the same file is loaded again for the
        // return value.
        QVERIFY(!dlg->loadToolBoxXml(QFile::encodeName(m_programDir.filePath(QStringLiteral("config/toolbox.xml")))));
    }
    // The name of the root element is not checked: any well-formed root with the right attributes
    // and children works.
    auto dlg = palette(
        "<Any classCount='1'><ToolBoxClass classText='A' count='1'><ToolBoxItem text='1'/></ToolBoxClass></Any>");
    QCOMPARE(dlg->tabWidget()->count(), 1);
    QVERIFY(!dlg->loadToolBoxXml("/nonexistent/toolbox.xml"));
}

// "w" and "h" of the account asset widget's definition fix its size, bounded: a damaged
// toolbox.json does not hand the window system a surface no screen shows.
void TestToolBoxDlg::accountAssetSize_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QSize>("expected"); // empty: not fixed
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("as shipped") << 400 << 80 << QSize(400, 80) << QStringList();
    // Width and height are bounded separately, each with its own warning. In the next row the
    // width of 400 is kept while just the height drops from 9000 to 8192.
    QTest::newRow("huge") << 100000 << 2147483647 << QSize(8192, 8192)
                          << QStringList{"layout: w = 100000 out of range [0, 8192], 8192 used",
                                         "layout: h = 2147483647 out of range [0, 8192], 8192 used"};
    QTest::newRow("one huge") << 400 << 9000 << QSize(400, 8192)
                              << QStringList{"layout: h = 9000 out of range [0, 8192], 8192 used"};
    // If either side is zero or negative, neither is fixed, and no warning is given. The valid 80
    // or 400 beside it is not used on its own.
    QTest::newRow("zero") << 0 << 80 << QSize() << QStringList();
    QTest::newRow("negative") << 400 << -2147483647 << QSize() << QStringList();
}

void TestToolBoxDlg::accountAssetSize()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QSize, expected);
    QFETCH(QStringList, warnings);
    CTradeLibrary &trade = CHostContext::instance().tradeLibrary();
    // The library stays loaded for the process, so later rows skip the load.
    QVERIFY(trade.isLoaded() || trade.load(TestSupport::programDir() + QStringLiteral("/librevod.so")));
    const QString definitions = m_programDir.filePath(QStringLiteral("config/toolbox.json"));
    // Kept in memory to be written back as soon as the palette is built, since this file serves
    // the other tests too.
    const QByteArray shipped = TestConfig::readFile(definitions);
    TestConfig::writeFile(
        definitions,
        QJsonDocument(
            QJsonObject{{"Layout", QJsonArray{QJsonObject{
                                       {"viewtype", 904},
                                       {"label", "资金账户"},
                                       {"w", w},
                                       {"h", h},
                                       {"content", QJsonObject{{"PanelType", "Trade"},
                                                               {"params", QJsonObject{{"module", "asset"}}}}}}}}})
            .toJson());
    CHostContext::instance().setMenuRights(
        {{QStringLiteral("工具箱"), {{QStringLiteral("A"), {QStringLiteral("1")}}}}});
    // Announced before the palette is built, because the warnings come while the constructor reads
    // the definition.
    for (const QString &warning : warnings)
        TestSupport::WarningGuard::expect(warning);
    // attachAccountAssetWidget refers to the viewtype of the definition written above, here 904.
    auto dlg = palette("<ToolBox classCount='1'><ToolBoxClass classText='A' count='1' attachAccountAssetWidget='904'>"
                       "<ToolBoxItem text='1'/></ToolBoxClass></ToolBox>");
    // Written back before any check that could return early and leave the altered file to the next
    // test.
    TestConfig::writeFile(definitions, shipped);
    HOST_VERIFY_NO_WARNINGS();
    QCOMPARE(dlg->accountAssetWidgets().size(), 1);
    const QWidget *asset = dlg->accountAssetWidgets().first();
    if (expected.isEmpty()) {
        // QWIDGETSIZE_MAX is Qt's default maximum, so this means that no size was fixed.
        QCOMPARE(asset->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {
        QCOMPARE(asset->minimumSize(), expected);
        QCOMPARE(asset->maximumSize(), expected);
    }
}

void TestToolBoxDlg::definitions()
{
    auto dlg = palette("<ToolBox/>");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("toolbox.json"));
    // One entry of each kind: a repeated viewtype, where the later entry wins, a number in place
    // of an object, which is passed over, and an object without a viewtype, which is filed under
    // 0.
    TestConfig::writeFile(file, R"({"Layout": [{"viewtype": 5, "label": "old"}, 7, {"viewtype": 5, "label": "new",
                                     "allOpenNum": 2}, {"label": "no id"}]})");
    QVERIFY(dlg->loadToolBoxJson(QFileInfo(file)));
    QCOMPARE(dlg->definition(5).value(QStringLiteral("label")).toString(), QStringLiteral("new"));
    // The file says 2, but loading stamps 15 over it, and does the same where the key is missing.
    QCOMPARE(dlg->definition(5).value(QStringLiteral("allOpenNum")).toInt(), 15);
    QCOMPARE(dlg->definition(0).value(QStringLiteral("label")).toString(), QStringLiteral("no id"));
    QCOMPARE(dlg->definition(0).value(QStringLiteral("allOpenNum")).toInt(), 15);
    // An unknown id gives an empty object, which openDialog() can tell from a definition.
    QVERIFY(dlg->definition(6).isEmpty());
    // The sample file's definitions are stamped too.
    QCOMPARE(dlg->definition(901).value(QStringLiteral("allOpenNum")).toInt(), 15);

    // Valid JSON, but the root has to be an object. A folder and a missing file are refused in the
    // same way.
    TestConfig::writeFile(file, "[1, 2]");
    QVERIFY(!dlg->loadToolBoxJson(QFileInfo(file)));
    QVERIFY(!dlg->loadToolBoxJson(QFileInfo(dir.path())));
    QVERIFY(!dlg->loadToolBoxJson(QFileInfo(dir.filePath(QStringLiteral("missing.json")))));
}

void TestToolBoxDlg::itemClick_idsAndGroups()
{
    auto dlg = palette("<ToolBox/>");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("toolbox.json"));
    // The definition with viewtype 0 is there for the "x" below, which is no number and so reads
    // as 0.
    TestConfig::writeFile(file, R"({"Layout": [{"viewtype": 0, "label": "zero"}, {"label": "q", "viewtype": 902}]})");
    QVERIFY(dlg->loadToolBoxJson(QFileInfo(file)));

    // 903 has no definition and 901 cannot be built: the remaining ids still open.
    m_container->refused = {901};
    dlg->onItemClicked(QStringLiteral("901,,903,902,x"), 1, 0);
    // The empty part between the commas is skipped, or 0 would appear twice. 903 never reaches the
    // container, while 901 does and is refused there, so three requests leave two dialogs.
    QCOMPARE(openedIds(*m_container), (QList<int>{901, 902, 0}));
    QCOMPARE(m_container->dialogs.size(), 2);
    // Not related: the definitions keep their own group (none here).
    for (const QJsonObject &definition : qAsConst(m_container->opened))
        QVERIFY(!definition.contains(QStringLiteral("group")));
}

void TestToolBoxDlg::related_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none open") << QString() << QStringLiteral("1");
    QTest::newRow("1 and 3 open") << QStringLiteral("13") << QStringLiteral("2");
    // Taken here are the six single characters 1, [, 2, -, 9 and ]. If they were read as a
    // pattern, 3 would count as taken too.
    QTest::newRow("a pattern character is one letter") << QStringLiteral("1[2-9]") << QStringLiteral("3");
    // All 63 letters are held: ten digits, twice 26 letters and the slash. Nothing is left, so the
    // result is empty.
    QTest::newRow("all taken") << QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz/")
                               << QString();
}

void TestToolBoxDlg::related()
{
    QFETCH(QString, taken);
    QFETCH(QString, expected);
    // The holders must live through the click, since they keep the letters taken. They go at the
    // end of the row, and the next row expects the letters to be free again: 3 is held in the
    // second row and is the answer in the third.
    std::vector<std::unique_ptr<QWidget>> holders;
    for (const QChar letter : taken) {
        holders.push_back(std::make_unique<QWidget>());
        CHostContext::instance().setToolBoxDialogGroup(holders.back().get(), QString(letter));
    }
    QCOMPARE(CToolBoxDlg::freeLinkGroup(), expected);

    // Both dialogs of one related click share the group; its own group is replaced only by a chosen one.
    auto dlg = palette("<ToolBox/>");
    dlg->onItemClicked(QStringLiteral("901,900"), 0, 1);
    // The letter is chosen once per click. The container registers it for the first dialog, so a
    // choice made per dialog would give the second one another letter.
    QCOMPARE(openedIds(*m_container), (QList<int>{901, 900}));
    for (const QJsonObject &definition : qAsConst(m_container->opened))
        QCOMPARE(definition.value(QStringLiteral("group")).toString(), expected);
}

void TestToolBoxDlg::openPaths()
{
    auto dlg = palette("<ToolBox/>");
    // An unknown id and an empty definition both give null before the container is asked.
    QVERIFY(!dlg->openDialog(12345));
    QVERIFY(!dlg->openDefinitionInGroup(QJsonObject(), QStringLiteral("1")));
    QVERIFY(m_container->opened.isEmpty());

    QWidget *byId = dlg->openDialog(901);
    QVERIFY(byId && byId->isVisible());
    // Opened by id: no group and no active-state mark.
    QVERIFY(!m_container->opened.last().contains(QStringLiteral("group")));
    QVERIFY(!byId->property("__active_state__").isValid());

    // A definition handed over directly need not be in toolbox.json; 77 is not looked up. The
    // group argument replaces the definition's B, while an empty argument, as in the next call,
    // leaves it.
    QWidget *given = dlg->openDefinitionInGroup(
        QJsonObject{{QStringLiteral("viewtype"), 77}, {QStringLiteral("group"), QStringLiteral("B")}},
        QStringLiteral("C"));
    QVERIFY(given && given->isVisible());
    QCOMPARE(m_container->opened.last().value(QStringLiteral("group")).toString(), QStringLiteral("C"));
    dlg->openDefinitionInGroup(
        QJsonObject{{QStringLiteral("viewtype"), 78}, {QStringLiteral("group"), QStringLiteral("B")}}, QString());
    QCOMPARE(m_container->opened.last().value(QStringLiteral("group")).toString(), QStringLiteral("B"));
    // Placed beside each other.
    QCOMPARE(byId->pos(), QPoint(0, 0));
    QVERIFY(!given->frameGeometry().intersects(byId->frameGeometry()));
}

void TestToolBoxDlg::settingsDialogCentredNotPlaced()
{
    auto dlg = palette("<ToolBox/>");
    // An ordinary dialog is opened first, so the settings dialog would land beside it if it were
    // placed like the others.
    QWidget *other = dlg->openDialogInGroup(901, QString());
    QVERIFY(other);
    const QRect area = m_frame->window.screen()->availableGeometry();
    // 200 by 150 is the container's dialog size. On an area of 1920 by 1080 at the origin the
    // centre position is (860, 465).
    const QPoint centre(area.left() + (area.width() - 200) / 2, area.top() + (area.height() - 150) / 2);

    QWidget *settings = dlg->openDialogInGroup(907, QString());
    QVERIFY(settings && settings->isVisible());
    QCOMPARE(settings->pos(), centre);
    // Moved away, so that the second opening has to centre the same dialog again and not just
    // return it.
    settings->move(3, 4);
    QCOMPARE(dlg->openDialogInGroup(907, QString()), settings);
    QCOMPARE(settings->pos(), centre);
    QCOMPARE(m_container->dialogs.size(), 2);

    // Opened by id it stays where it is.
    settings->move(5, 6);
    QCOMPARE(dlg->openDialog(907), settings);
    QCOMPARE(settings->pos(), QPoint(5, 6));
}

// Each row gives the size of the new dialog, the rectangles already open and the screen areas,
// then whether a place is found and where.
void TestToolBoxDlg::placement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRect>>("others");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPoint>("place");

    const QList<QRect> one{QRect(0, 0, 1000, 800)};
    // The second screen begins at x = 1000, directly right of the first, and is smaller.
    const QList<QRect> two{QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)};
    QTest::newRow("first goes to the origin") << QSize(200, 100) << QList<QRect>() << one << true << QPoint(0, 0);
    // The new dialog takes the neighbour's top edge and ends where it begins: x = 300 - 200 = 100,
    // y = 50.
    QTest::newRow("left of the first when it fits")
        << QSize(200, 100) << QList<QRect>{QRect(300, 50, 200, 100)} << one << true << QPoint(100, 50);
    // Left of it would be x = -200, off the screen, so the right side is tried: 0 + 200 = 200.
    QTest::newRow("else right of it") << QSize(200, 100) << QList<QRect>{QRect(0, 0, 200, 100)} << one << true
                                      << QPoint(200, 0);
    // The lower dialog is listed first, but the one at (300, 0) is tried first because its top is
    // higher: 300 - 100 = 200.
    QTest::newRow("sorted by top, then left")
        << QSize(100, 100) << QList<QRect>{QRect(500, 300, 100, 100), QRect(300, 0, 100, 100)} << one << true
        << QPoint(200, 0);
    // Left gives -600 and right would end at 1100, past the width of 1000. Below, the new dialog
    // keeps the left edge and starts at y = 0 + 130; QRect::bottom() would be 129, the last row
    // still taken.
    QTest::newRow("below starts on the first row under the neighbour")
        << QSize(600, 100) << QList<QRect>{QRect(0, 0, 500, 130)} << one << true << QPoint(0, 130);
    // Right of the first dialog is inside the screen but covered by the second, so the search goes
    // on below the first.
    QTest::newRow("taken spots are skipped")
        << QSize(500, 100) << QList<QRect>{QRect(0, 0, 500, 100), QRect(500, 0, 500, 100)} << one << true
        << QPoint(0, 100);
    // A height of 900 fits nowhere on the first screen, which is 800 high. The second holds no
    // dialog, so its origin is used although it is just 600 high: the size is not tested on an
    // empty screen.
    QTest::newRow("second screen without a whole dialog")
        << QSize(600, 900) << QList<QRect>{QRect(0, 0, 500, 100)} << two << true << QPoint(1000, 0);
    QTest::newRow("no place anywhere") << QSize(600, 900) << QList<QRect>{QRect(0, 0, 500, 100)} << one << false
                                       << QPoint();
}

void TestToolBoxDlg::placement()
{
    QFETCH(QSize, size);
    QFETCH(QList<QRect>, others);
    QFETCH(QList<QRect>, areas);
    QFETCH(bool, found);
    QFETCH(QPoint, place);
    QPoint result;
    QCOMPARE(CToolBoxDlg::findPlacement(size, others, areas, &result), found);
    if (found) {
        QCOMPARE(result, place);
        // QRect::intersects() needs a shared pixel, so dialogs that merely touch edge to edge
        // pass.
        for (const QRect &other : qAsConst(others))
            QVERIFY(!QRect(result, size).intersects(other));
    }
}

void TestToolBoxDlg::placeDialog_besideOpenOnes()
{
    auto dlg = palette("<ToolBox/>");
    QList<QWidget *> opened;
    // The same definition is opened four times; the container builds a new dialog for each
    // request, unlike for 907.
    for (int i = 0; i < 4; ++i)
        opened.append(dlg->openDialogInGroup(900, QString()));
    for (int i = 0; i < opened.size(); ++i) {
        for (int j = i + 1; j < opened.size(); ++j)
            QVERIFY2(!opened.at(i)->frameGeometry().intersects(opened.at(j)->frameGeometry()),
                     qPrintable(QString::number(j)));
    }
    QCOMPARE(opened.first()->pos(), QPoint(0, 0));
    // Left of the first dialog at (0, 0) there is no room, so the second goes right of it, at its
    // width of 200.
    QCOMPARE(opened.at(1)->pos(), QPoint(200, 0));
}

HOST_TEST_MAIN(TestToolBoxDlg)
#include "tst_toolboxdlg.moc"
