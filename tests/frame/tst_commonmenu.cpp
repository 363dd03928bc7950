// The common menu: the chooser's check tree and what it stores in "comm_menu.dat" (a list its
// next start would not read back is told and not taken), and the strip of buttons that runs
// the entries through its main window.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/MenuStore.h"
#include "frame/LeftToolButton.h"
#include "frame/NavWidget.h"
#include "frame/RecentlyMenuDlg.h"
#include "support/ConfigFolders.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedPrompts.h"
#include "widgets/ImageButton.h"
#include "widgets/MultiTreeItem.h"
#include "widgets/MultiTreeViewWidget.h"

#include <Quillon/UserListBounds.h>

#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using TestConfig::readFile;
using TestConfig::writeFile;

namespace {

// Builds one entry of "menu.json". A leaf gets no "children" key at all, not an empty array.
QJsonObject node(const QString &name, const QString &command, int type, const QJsonArray &children = {})
{
    QJsonObject o{{"name", name}, {"command", command}, {"type", type}};
    if (!children.isEmpty())
        o.insert("children", children);
    return o;
}

// Two columns with a nested group, a name used twice, a top-level leaf and a node
// without a command; the type-1 nodes are the defaults.
QJsonObject menuTree()
{
    // Seven leaves in tree order: 行情报价, 个股分析, 行业板块, 重复项, 重复项, 普通买入, 资讯. The two named "重复项" carry
    // different commands, "web:甲" and "web:乙", so a test can tell which of them ran.
    return node(
        "root", QString(), 0,
        {node("行情", "cmd:16,9002,-1,0,0", 0,
              {node("行情报价", "cmd:16,9002,-1,0,0", 1), node("个股分析", "cmd:16,9003,-1,0,0", 0),
               node("板块", QString(), 0, {node("行业板块", "cmd:16,9004,0,0,0", 1), node("重复项", "web:甲", 0)})}),
         node("交易", "trade", 0, {node("重复项", "web:乙", 0), node("普通买入", "trade", 1)}),
         node("资讯", "web:资讯", 1)});
}

// Records the commands it is asked to run instead of running them.
class RecordingFrame : public FrameFixture::TestFrame
{
public:
    // Pairs of command and title in the order in which they were asked for.
    QList<QPair<QString, QString>> commands;
    // Reports success, so the caller goes on as if the command had run, though no view opens.
    bool executeCommand(QString cmd, QString title) override
    {
        commands.append({cmd, title});
        return true;
    }
};

// Walks the tree depth first and gives the leaves in the order shown. A parent adds no text of its
// own even when it is checked, which matches what the chooser stores.
QStringList leafTexts(const QList<CMultiTreeItem *> &items, bool checkedOnly)
{
    QStringList texts;
    for (CMultiTreeItem *item : items) {
        if (item->childCount() == 0) {
            if (!checkedOnly || item->checkState() == Qt::Checked)
                texts << item->text();
        } else {
            texts += leafTexts(item->children(), checkedOnly);
        }
    }
    return texts;
}

QStringList buttonTexts(const CNavWidget &nav)
{
    QStringList texts;
    for (CLeftToolButton *button : nav.menuButtons())
        texts << button->text();
    return texts;
}

// One state for each button in strip order. Comparing the whole list also catches a second button
// that stayed checked.
QList<bool> checkedStates(const CNavWidget &nav)
{
    QList<bool> states;
    for (CLeftToolButton *button : nav.menuButtons())
        states << button->isChecked();
    return states;
}

} // namespace

// The chooser and the strip work on the one menu store of the host context, and on "menu.json" and
// "comm_menu.dat" in temporary folders. A test usually sets the custom list, acts on the dialog or
// the strip, and then compares the store, the file and the buttons. Since store and configuration
// outlive a test, init() resets the store, and a test that rewrites "menu.json" puts the usual
// tree back.
class TestCommonMenu : public QObject, private TestConfig::Folders
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void chooser_treeFollowsMenuAndList();
    void chooser_confirmWritesCheckedLeaves();
    void chooser_confirmNothingStoresEmptyList();
    void chooser_restoreDefaultThenCancelKeepsList();
    void chooser_enterSelectsAll();
    void chooser_listTheNextStartReadsOtherwiseStaysOpen_data();
    void chooser_listTheNextStartReadsOtherwiseStaysOpen();
    void chooser_fileNotWrittenIsToldAndTheListTaken();

    void button_shownText_data();
    void button_shownText();
    void button_setTextResetsKeys();

    void strip_buttonsFollowList();
    void strip_emptyListShowsOnlyFiller();
    void strip_rebuildLeavesNoWidgetsBehind();
    void strip_clickRunsCommand();
    void strip_clickWithoutFrameOrNodeRunsNothing();
    void strip_setMenus();
    void strip_selectMenus();
    void strip_chooserAcceptedRebuildsUnchecked();

private:
    QString commMenuFile() const { return userFile("comm_menu.dat"); }
    // The same store that the dialogs and strips under test read and write, so a list set here is
    // what they show next.
    static CMenuStore &menus() { return CHostContext::instance().menus(); }
    // Finds the button by its object name, so a test does not depend on the label; null when there
    // is none.
    static QPushButton *buttonNamed(QWidget *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }
};

void TestCommonMenu::initTestCase()
{
    TestSupport::WarningGuard::install();
    // Frames built without the layout lookups show an empty default scheme.
    TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
    QVERIFY(m_systemDir.isValid() && m_userDir.isValid());
    // The tree is in the copied system folder before the program is pointed at that folder.
    QVERIFY(FrameFixture::copySystemDir(m_systemDir, {{"menu.json", menuTree()}}));
    FrameFixture::useFolders(m_systemDir.path(), m_userDir);
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestCommonMenu::init()
{
    // Collects the defaults again, as strip_emptyListShowsOnlyFiller() leaves none behind. clear()
    // then drops the custom list but keeps these defaults.
    menus().collectDefaultMenuItems();
    menus().clear();
    // Without the file left by an earlier test, its mere existence shows that the current test
    // caused a write.
    QFile::remove(commMenuFile());
}

void TestCommonMenu::cleanup()
{
    // Frames go before the check, so that warnings given while they are destroyed count too.
    FrameFixture::deleteFrames();
    HOST_VERIFY_NO_WARNINGS();
}

void TestCommonMenu::cleanupTestCase()
{
    forgetFolders();
}

void TestCommonMenu::chooser_treeFollowsMenuAndList()
{
    QCOMPARE(menus().defaultMenuItems(), (QStringList{"行情报价", "行业板块", "普通买入", "资讯"}));
    // Three cases in one list: a name found once, a name that two leaves carry and a name that is
    // not in the menu.
    QVERIFY(menus().setCustomMenuItems({"个股分析", "重复项", "不在菜单里"}));

    CRecentlyMenuDlg dialog;
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("常用菜单设置"));
    // Each top-level node is a column, and "资讯" is one although it has no children. In "交易" one of
    // two leaves is checked, which makes the column partially checked.
    const QList<CMultiTreeItem *> columns = dialog.tree()->topLevelItems();
    QCOMPARE(columns.size(), 3);
    QCOMPARE(columns.at(0)->text(), QStringLiteral("行情"));
    QCOMPARE(columns.at(2)->text(), QStringLiteral("资讯"));
    QCOMPARE(columns.at(2)->childCount(), 0);
    QCOMPARE(leafTexts(columns, false),
             (QStringList{"行情报价", "个股分析", "行业板块", "重复项", "重复项", "普通买入", "资讯"}));
    // One name checks every leaf that carries it.
    QCOMPARE(leafTexts(columns, true), (QStringList{"个股分析", "重复项", "重复项"}));
    // A column follows its leaves.
    QCOMPARE(columns.at(1)->checkState(), int(Qt::PartiallyChecked));
}

void TestCommonMenu::chooser_confirmWritesCheckedLeaves()
{
    // The list names "重复项" once, but both leaves of that name get checked, so the confirmed list
    // holds it twice. It is written in tree order, joined by ";".
    QVERIFY(menus().setCustomMenuItems({"行业板块", "重复项", "资讯", "不在菜单里"}));
    CRecentlyMenuDlg dialog;
    QPushButton *ok = buttonNamed(&dialog, "ok");
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("确认"));
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Checked parents ("板块") give nothing; unknown names drop out; duplicates stay.
    QCOMPARE(readFile(commMenuFile()), QStringLiteral("行业板块;重复项;重复项;资讯").toUtf8());
    QCOMPARE(menus().customMenuItems(), (QStringList{"行业板块", "重复项", "重复项", "资讯"}));

    // A second dialog starts from the list just stored; selecting all then gives the seven leaves
    // and none of their parents.
    CRecentlyMenuDlg all;
    buttonNamed(&all, "selectAll")->click();
    buttonNamed(&all, "ok")->click();
    QCOMPARE(readFile(commMenuFile()),
             QStringLiteral("行情报价;个股分析;行业板块;重复项;重复项;普通买入;资讯").toUtf8());
}

void TestCommonMenu::chooser_confirmNothingStoresEmptyList()
{
    QVERIFY(menus().setCustomMenuItems({"个股分析"}));
    CRecentlyMenuDlg dialog;
    dialog.tree()->uncheckAll();
    dialog.onConfirm();
    // Confirming an empty choice writes an empty file; it does not remove the file.
    QVERIFY(QFile::exists(commMenuFile()));
    QCOMPARE(readFile(commMenuFile()), QByteArray());
    // An empty list serves the defaults again.
    QCOMPARE(menus().customMenuItems(), menus().defaultMenuItems());
}

void TestCommonMenu::chooser_restoreDefaultThenCancelKeepsList()
{
    QVERIFY(menus().setCustomMenuItems({"个股分析", "重复项"}));
    const QByteArray stored = readFile(commMenuFile());
    CRecentlyMenuDlg dialog;
    // The button only changes the check marks in the tree. Nothing reaches the store or the file
    // before a confirm, so cancelling keeps both.
    buttonNamed(&dialog, "restoreDefault")->click();
    QCOMPARE(leafTexts(dialog.tree()->topLevelItems(), true), menus().defaultMenuItems());
    buttonNamed(&dialog, "cancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(readFile(commMenuFile()), stored);
    QCOMPARE(menus().customMenuItems(), (QStringList{"个股分析", "重复项"}));
}

// Return presses the button that selects everything and not the one that confirms: the dialog
// stays open with all seven leaves checked, and no file is written.
void TestCommonMenu::chooser_enterSelectsAll()
{
    CRecentlyMenuDlg dialog;
    dialog.show();
    // Waits until the dialog is really on the screen before the key is sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(leafTexts(dialog.tree()->topLevelItems(), true).size(), 7);
    QVERIFY(!QFile::exists(commMenuFile()));
}

void TestCommonMenu::chooser_listTheNextStartReadsOtherwiseStaysOpen_data()
{
    // The leaves of the tree's one column; a separator follows it at the top level.
    QTest::addColumn<QStringList>("leaves");
    // The reason told at the first confirm of every leaf; none when it is taken.
    QTest::addColumn<QString>("cause");
    // The list stored at last: every named leaf, or the first alone once the rest are unchecked.
    QTest::addColumn<QStringList>("stored");
    // The empty name stands for a separator inside the column. It is no leaf, so selecting all
    // stores only the two names around it and the list is taken.
    QTest::newRow("separators") << QStringList{"行情报价", "", "资讯"} << QString() << QStringList{"行情报价", "资讯"};
    QStringList many;
    // The loop includes the limit itself, so it makes one entry too many: 201 names for a limit of
    // 200.
    for (int i = 0; i <= CMenuStore::MaxCustomMenuItems; ++i)
        many << QStringLiteral("菜单%1").arg(i);
    QTest::newRow("201 entries") << many << QStringLiteral("保存后将有201项，超过下次启动能读取的200项。请减少一些菜单项。")
                                 << QStringList{"菜单0"};
    // The file joins the names with ";", so this one name would come back as the two entries "甲"
    // and "乙".
    QTest::newRow("a name with the separator")
        << QStringList{"行情报价", "甲;乙"} << QStringLiteral("菜单项“甲;乙”含有分隔符“;”，下次启动会把它读成几项。")
        << QStringList{"行情报价"};
    // "行情报价" and the separator take 13 bytes.
    const qint64 maxBytes = Quillon::UserListBounds::maxFileBytes(CMenuStore::MaxCustomMenuItems,
                                                                  CMenuStore::MaxCustomMenuItemBytes);
    // The first name has four characters of three bytes each, 12 in all, and the separator adds
    // one. With a second name of maxBytes - 12 bytes, the file would have 13 + maxBytes - 12 =
    // maxBytes + 1 bytes.
    QTest::newRow("names a byte past the file's bound")
        << QStringList{"行情报价", QString(int(maxBytes) - 12, QLatin1Char('x'))}
        << QStringLiteral("保存后文件将有%1字节，超过下次启动能读取的%2字节。请减少一些菜单项。")
               .arg(maxBytes + 1)
               .arg(maxBytes)
        << QStringList{"行情报价"};
}

// Confirms a list of every leaf. Where the next start could not read it back, the reason is told,
// the store and the file keep the old list, and the dialog stays open until a shorter choice is
// confirmed. Finally the file is loaded again as a start would do it.
void TestCommonMenu::chooser_listTheNextStartReadsOtherwiseStaysOpen()
{
    QFETCH(QStringList, leaves);
    QFETCH(QString, cause);
    QFETCH(QStringList, stored);
    QJsonArray column;
    for (const QString &leaf : leaves)
        column.append(leaf.isEmpty() ? QJsonObject{{"name", ""}, {"separator", true}} : node(leaf, "cmd:1,6,14,1,0", 0));
    const QJsonObject separator{{"name", ""}, {"separator", true}};
    writeFile(systemFile("menu.json"),
              QJsonDocument(node("root", QString(), 0, {node("行情", QString(), 0, column), separator})).toJson());
    // The configuration is held in memory, so the rewritten "menu.json" counts only after a
    // reload.
    Quillon::CSystemConfig::reload();
    // Runs on every way out, including a failed check, so that the following tests find the usual
    // tree again.
    const auto restore = qScopeGuard([this] {
        writeFile(systemFile("menu.json"), QJsonDocument(menuTree()).toJson());
        Quillon::CSystemConfig::reload();
    });

    // A known list to start from, which a refused confirm must leave untouched in the store and in
    // the file.
    QVERIFY(menus().setCustomMenuItems({"资讯"}));
    const QByteArray before = readFile(commMenuFile());
    TestSupport::ScriptedPrompts prompts;
    RecordingFrame frame;
    auto *nav = new CNavWidget(&frame);
    // Has to be set up before the click below, which does not return until the dialog is closed.
    // The function runs inside the dialog's modal loop.
    TestSupport::AnswerModal<CRecentlyMenuDlg> answer([&](CRecentlyMenuDlg *dialog) {
        // Never left waiting, whatever failed.
        const auto close = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        dialog->selectAllButton()->click();
        dialog->okButton()->click();
        if (cause.isEmpty())
            return;
        // Told over the dialog, not taken: the dialog stays for entries to be unchecked.
        QCOMPARE(prompts.seen, QStringList{QCoreApplication::applicationName()
                                           + QStringLiteral("|以下内容未能保存：\n常用菜单 (comm_menu.dat): ") + cause});
        QCOMPARE(prompts.parents, QList<QWidget *>{dialog});
        QVERIFY(dialog->isVisible());
        QCOMPARE(readFile(commMenuFile()), before);
        QCOMPARE(menus().customMenuItems(), QStringList{"资讯"});
        // Unchecks everything and then checks only the names in "stored" under the first column,
        // which makes the second confirm acceptable.
        dialog->tree()->uncheckAll();
        dialog->applyCheckState(stored, dialog->tree()->topLevelItem(0));
        dialog->okButton()->click();
    });
    nav->settingButton()->click();
    // Without this a dialog that never opened would go unnoticed, since the checks inside the
    // function would not have run.
    QVERIFY(answer.answered());
    HOST_VERIFY_NO_WARNINGS();
    // One message at most: the second confirm with the shorter list adds none.
    QCOMPARE(prompts.seen.size(), cause.isEmpty() ? 0 : 1);
    QCOMPARE(readFile(commMenuFile()), stored.join(QLatin1Char(';')).toUtf8());
    // The accepted dialog made the strip rebuild its buttons from the new list.
    QCOMPARE(buttonTexts(*nav), stored);
    // The next start reads what was stored.
    menus().clear();
    QVERIFY(menus().loadCustomMenuItems());
    QCOMPARE(menus().customMenuItems(), stored);
}

// A failed write is treated differently from a list that cannot be read back: the user is told,
// but the dialog is accepted and the list holds for this run, while the file keeps the old one.
void TestCommonMenu::chooser_fileNotWrittenIsToldAndTheListTaken()
{
    QVERIFY(menus().setCustomMenuItems({"资讯"}));
    const QByteArray before = readFile(commMenuFile());
    TestSupport::ScriptedPrompts prompts;
    CRecentlyMenuDlg dialog;
    dialog.tree()->uncheckAll();
    // Checks a leaf other than the stored "资讯", so that the list in memory and the one in the file
    // can be told apart afterwards.
    dialog.applyCheckState({"行情报价"}, dialog.tree()->topLevelItem(0));
    // Announced beforehand, because the failed write logs this warning and the check for warnings
    // would otherwise fail.
    TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file: ") + commMenuFile());
    {
        // The disk is full only within this block, so nothing after the confirm is affected.
        TestConfig::FullDisk full;
        dialog.okButton()->click();
    }
    HOST_VERIFY_NO_WARNINGS();
    QCOMPARE(prompts.seen, QStringList{QCoreApplication::applicationName()
                                       + QStringLiteral("|以下内容未能保存：\n常用菜单 (comm_menu.dat): ")
                                       + TestConfig::FullDisk::cause()
                                       + QStringLiteral("\n\n新的常用菜单在本次运行中有效，下次启动不会保留。")});
    QCOMPARE(prompts.parents, QList<QWidget *>{&dialog});
    // In effect for this run; the file as it was.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(menus().customMenuItems(), QStringList{"行情报价"});
    QCOMPARE(readFile(commMenuFile()), before);
}

// Up to five characters are shown whole; from six on, the first four are followed by "...". The
// rule counts characters and not their width, so "Portfolio" becomes "Port...".
void TestCommonMenu::button_shownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("five characters whole") << "沪深A股行"
                                           << "沪深A股行";
    QTest::newRow("six characters cut") << "沪深A股行情"
                                        << "沪深A股...";
    QTest::newRow("long latin") << "Portfolio"
                                << "Port...";
}

void TestCommonMenu::button_shownText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(CLeftToolButton::shownText(text), shown);
}

void TestCommonMenu::button_setTextResetsKeys()
{
    CLeftToolButton button;
    QVERIFY(button.text().isEmpty() && button.fontKey().isEmpty() && button.backgroundKey().isEmpty());
    // Set before setText() on purpose: setting the text must replace the secondary text and all
    // the keys with their defaults.
    button.setSecondaryText("次");
    button.setFontKey("F");
    button.setBackgroundKeys("A", "B");
    button.setText("行情报价");
    // The base text stays empty so that the style draws no text of its own.
    QVERIFY(button.QToolButton::text().isEmpty());
    QCOMPARE(button.text(), QStringLiteral("行情报价"));
    QCOMPARE(button.secondaryText(), QStringLiteral("行情报价"));
    QCOMPARE(button.fontKey(), QStringLiteral("LeftToolButtonFont"));
    QCOMPARE(button.backgroundKey(), QStringLiteral("LeftToolButtonBgColor"));
    QCOMPARE(button.selectedBackgroundKey(), QStringLiteral("LeftToolButtonBgSelColor"));
    // Set after setText(), a secondary text stays, so a caller that wants its own has to keep this
    // order.
    button.setSecondaryText("次");
    QCOMPARE(button.secondaryText(), QStringLiteral("次"));
    button.resize(90, 38);
    QImage image(button.size(), QImage::Format_ARGB32);
    button.setChecked(true);
    // Runs the painting code for the checked state. The picture is not compared; a warning given
    // while painting would fail the test in cleanup().
    button.render(&image);
}

// The strip makes one button for each entry of the list, the repeated name included, and starts
// with nothing selected, which is index -1.
void TestCommonMenu::strip_buttonsFollowList()
{
    QVERIFY(menus().setCustomMenuItems({"行情报价", "重复项", "重复项"}));
    CNavWidget nav;
    QCOMPARE(buttonTexts(nav), (QStringList{"行情报价", "重复项", "重复项"}));
    QCOMPARE(nav.currentIndex(), -1);
    QVERIFY(nav.settingButton()->isHidden());
    QCOMPARE(nav.settingButton()->text(), QStringLiteral("常用菜单"));
    for (CLeftToolButton *button : nav.menuButtons()) {
        QVERIFY(button->isCheckable() && !button->isChecked());
        QVERIFY(button->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(button->height(), 38);
    }
}

void TestCommonMenu::strip_emptyListShowsOnlyFiller()
{
    QVERIFY(menus().setCustomMenuItems({}));
    // The store serves the defaults for an empty list; an empty default list is the case here.
    writeFile(systemFile("menu.json"), "{}");
    // The defaults are collected from the configuration, so the reload has to come first.
    Quillon::CSystemConfig::reload();
    menus().collectDefaultMenuItems();
    CNavWidget nav;
    auto *layout = nav.findChild<QVBoxLayout *>("verticalLayout_3");
    QVERIFY(layout);
    // The one item left is the widget that fills the space below the buttons.
    QCOMPARE(layout->count(), 1);
    QVERIFY(layout->itemAt(0)->widget());
    QVERIFY(nav.menuButtons().isEmpty());

    // Only the file and the configuration are put back here; the store collects its defaults again
    // in the next init().
    writeFile(systemFile("menu.json"), QJsonDocument(menuTree()).toJson());
    Quillon::CSystemConfig::reload();
}

void TestCommonMenu::strip_rebuildLeavesNoWidgetsBehind()
{
    QVERIFY(menus().setCustomMenuItems({"行情报价", "资讯"}));
    CNavWidget nav;
    auto *contents = nav.findChild<QWidget *>("scrollAreaContents");
    QVERIFY(contents);
    // Two buttons and the filler, so three children, and still three after five rebuilds.
    const int before = contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size();
    for (int i = 0; i < 5; ++i)
        nav.rebuildButtons();
    // Replaced buttons are only marked for deletion and would still be counted before these events
    // are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), before);
    QCOMPARE(before, 3);
}

void TestCommonMenu::strip_clickRunsCommand()
{
    QVERIFY(menus().setCustomMenuItems({"行情报价", "重复项", "重复项", "资讯"}));
    RecordingFrame frame;
    // A plain widget lies between the strip and the frame, so the strip has to look further up
    // than its direct parent to find its main window.
    auto *nav = new CNavWidget(new QWidget(&frame));
    QCOMPARE(nav->mainFrame(), &frame);

    QList<CLeftToolButton *> buttons = nav->menuButtons();
    // The entry is looked up by name, so the third button runs "web:甲", the command of the first
    // node called "重复项", and the index becomes 1. The check mark stays on the button that was
    // clicked.
    buttons.at(2)->click();
    // The index of the first entry of that name.
    QCOMPARE(nav->currentIndex(), 1);
    QCOMPARE(frame.commands, (QList<QPair<QString, QString>>{{"web:甲", "重复项"}}));
    QCOMPARE(checkedStates(*nav), (QList<bool>{false, false, true, false}));

    buttons.at(3)->click();
    // A second click on the checked button runs the command again and leaves it checked, though a
    // checkable button would normally switch off.
    buttons.at(3)->click();
    QCOMPARE(frame.commands.size(), 3);
    QCOMPARE(frame.commands.last(), qMakePair(QStringLiteral("web:资讯"), QStringLiteral("资讯")));
    QCOMPARE(checkedStates(*nav), (QList<bool>{false, false, false, true}));
    QCOMPARE(nav->currentIndex(), 3);

    nav->clearSelection();
    QCOMPARE(nav->currentIndex(), -1);
    QCOMPARE(checkedStates(*nav), (QList<bool>{false, false, false, false}));
}

void TestCommonMenu::strip_clickWithoutFrameOrNodeRunsNothing()
{
    QVERIFY(menus().setCustomMenuItems({"行情报价", "不在菜单里"}));
    // Without a main window there is nothing to run the command, so the click leaves no button
    // checked and the index at -1.
    CNavWidget alone;
    QVERIFY(!alone.mainFrame());
    alone.menuButtons().at(0)->click();
    QCOMPARE(checkedStates(alone), (QList<bool>{false, false}));
    QCOMPARE(alone.currentIndex(), -1);

    RecordingFrame frame;
    auto *nav = new CNavWidget(&frame);
    nav->menuButtons().at(0)->click();
    QCOMPARE(nav->currentIndex(), 0);
    // The list may hold a name that the menu does not know; it gets a button all the same, and
    // clicking it also takes the check mark off the button used before.
    nav->menuButtons().at(1)->click();
    // No node of that name: nothing runs, nothing stays checked, the index stays.
    QCOMPARE(frame.commands.size(), 1);
    QCOMPARE(checkedStates(*nav), (QList<bool>{false, false}));
    QCOMPARE(nav->currentIndex(), 0);
}

void TestCommonMenu::strip_setMenus()
{
    QVERIFY(menus().setCustomMenuItems({"资讯"}));
    RecordingFrame frame;
    auto *nav = new CNavWidget(&frame);

    const QStringList names{"行情报价", "行业板块"};
    // With two names the index 2 is past the end, and the whole call is refused: the store and the
    // buttons keep the old list.
    nav->setMenus(names, names.size());
    QCOMPARE(menus().customMenuItems(), QStringList{"资讯"});
    QCOMPARE(buttonTexts(*nav), QStringList{"资讯"});

    // -1 is a valid index that selects nothing; the new list is stored, written and shown.
    nav->setMenus(names, -1);
    QCOMPARE(readFile(commMenuFile()), QStringLiteral("行情报价;行业板块").toUtf8());
    QCOMPARE(buttonTexts(*nav), names);
    QCOMPARE(checkedStates(*nav), (QList<bool>{false, false}));
    QCOMPARE(nav->currentIndex(), -1);

    // setMenus() checks the button of the index but runs no command, which the empty record below
    // confirms.
    nav->setMenus(names, 1);
    QCOMPARE(checkedStates(*nav), (QList<bool>{false, true}));
    QCOMPARE(nav->currentIndex(), 1);
    QVERIFY(frame.commands.isEmpty());
}

void TestCommonMenu::strip_selectMenus()
{
    QVERIFY(menus().setCustomMenuItems({"资讯"}));
    RecordingFrame frame;
    auto *nav = new CNavWidget(&frame);
    const QStringList names{"行情报价", "行业板块"};

    // An empty list and an index past the end are both ignored, even when asked to run the
    // command.
    nav->selectMenus({}, 0, true);
    nav->selectMenus(names, 2, true);
    QCOMPARE(buttonTexts(*nav), QStringList{"资讯"});

    // The last argument decides whether the command runs; with false the list is taken and the
    // button checked, nothing more.
    nav->selectMenus(names, 1, false);
    QVERIFY(frame.commands.isEmpty());
    QCOMPARE(nav->currentIndex(), 1);
    QCOMPARE(checkedStates(*nav), (QList<bool>{false, true}));

    nav->selectMenus(names, 0, true);
    QCOMPARE(frame.commands, (QList<QPair<QString, QString>>{{"cmd:16,9002,-1,0,0", "行情报价"}}));
    QCOMPARE(nav->currentIndex(), 0);

    // The same list and index: not even a rebuild.
    const QList<CLeftToolButton *> buttons = nav->menuButtons();
    // With the file removed, a needless write by the next call would show, just as new button
    // pointers would show a rebuild.
    QFile::remove(commMenuFile());
    nav->selectMenus(names, 0, true);
    QCOMPARE(nav->menuButtons(), buttons);
    QCOMPARE(frame.commands.size(), 1);
    QVERIFY(!QFile::exists(commMenuFile()));
}

void TestCommonMenu::strip_chooserAcceptedRebuildsUnchecked()
{
    QVERIFY(menus().setCustomMenuItems({"行情报价", "资讯"}));
    RecordingFrame frame;
    auto *nav = new CNavWidget(&frame);
    nav->menuButtons().at(1)->click();
    QCOMPARE(nav->currentIndex(), 1);

    // The chooser runs modally: answer it from inside its loop.
    TestSupport::AnswerModal<CRecentlyMenuDlg> answer([](CRecentlyMenuDlg *dialog) {
        // Each call covers one column, so all three are needed. It also unchecks leaves whose
        // names are not listed, which is how "行情报价" drops out; the result follows the tree and not
        // the order given here.
        dialog->applyCheckState({"个股分析", "资讯", "普通买入"}, dialog->tree()->topLevelItem(0));
        dialog->applyCheckState({"个股分析", "资讯", "普通买入"}, dialog->tree()->topLevelItem(1));
        dialog->applyCheckState({"个股分析", "资讯", "普通买入"}, dialog->tree()->topLevelItem(2));
        dialog->findChild<QPushButton *>("ok")->click();
    });
    nav->settingButton()->click();
    QCOMPARE(buttonTexts(*nav), (QStringList{"个股分析", "普通买入", "资讯"}));
    QCOMPARE(checkedStates(*nav), (QList<bool>{false, false, false}));
    // The rebuild after the chooser leaves no button checked but does not reset the index, unlike
    // clearSelection().
    QCOMPARE(nav->currentIndex(), 1);
}

HOST_TEST_MAIN(TestCommonMenu)

#include "tst_commonmenu.moc"
