/*
 * Fills a window's caption row with buttons and pops up a menu under a given button on request.
 * addButtons creates the buttons and keeps the pointers that the accessors return; until then they
 * are null, and a show function given a null button does nothing. Each show function fills a new
 * menu, directly or through the two shared builders, and passes it to popUpUnder, which returns
 * while the menu is still open. The work is done later, in handlers that run a menu command, call
 * the caller's function, or act on the window, the settings or the end point.
 */
#include "frame/CaptionMenus.h"

#include "core/HostContext.h"
#include "core/IMenuCommands.h"
#include "login/RegisterDlg.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButtonEX.h"
#include "widgets/ImageButtonEXItem.h"

#include <QAction>
#include <QActionGroup>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <Skin.h>

// Only texts of exactly 11 characters are masked; any other length, the empty text included, comes
// back unchanged. Positions 3 to 7 are overwritten, so the length stays the same: "abcdefghijk"
// becomes "abc*****ijk".
QString maskAccountNumber(const QString &text)
{
    if (text.size() != 11)
        return text;
    QString masked = text;
    masked.replace(3, 5, QStringLiteral("*****"));
    return masked;
}

// Keeps references only, so all three objects must outlive this one.
CCaptionMenus::CCaptionMenus(IMenuCommands &commands, QWidget &window, LocalCommunication::EndPoint &endPoint)
    : m_commands(commands)
    , m_window(window)
    , m_endPoint(endPoint)
{
}

// Meant to run once per window: a second call would create another set of buttons and point the
// accessors at those.
void CCaptionMenus::addButtons(CCaptionBar *caption)
{
    QWidget *window = &m_window;
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();

    auto *toolBox = new QPushButton(window);
    toolBox->setObjectName(QStringLiteral("ToolBoxBtn"));
    toolBox->setCursor(Qt::PointingHandCursor);
    toolBox->setToolTip(tr("工具箱"));
    toolBox->setText(tr("工具箱"));
    toolBox->setIcon(skin.GetIcon(QStringLiteral("toolButton/ToolBoxIcon"), false));
    toolBox->setFixedSize(70, 30);
    toolBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_toolBoxButton = toolBox;
    caption->addButton(toolBox, 0, Qt::AlignVCenter);

    auto *filler = new QWidget();
    filler->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    caption->addButton(filler, 3, Qt::AlignVCenter);

    m_historyButton = new CImageButtonEX();
    m_historyButton->setText(tr("历史页签"));
    m_historyButton->setFixedSize(84, 22);
    m_historyButton->setBackgroundKey(QStringLiteral("ToolButtonBG"));
    m_historyButton->setForegroundKey(QStringLiteral("ToolButtonFG"));
    m_historyButton->setBorderKey(QStringLiteral("ToolButtonBorder"));
    m_historyButton->setHoverBorder(1.0);
    // The items fill the button from its parts: 7 + 56 + 4 + 7 = 74 of the fixed width of 84. A
    // longer translated text needs both the text item and the button widened.
    m_historyButton->addItem(CImageButtonEXItem::Spacer, QString(), 7, 14);
    m_historyButton->addItem(CImageButtonEXItem::Text, tr("历史页签"), 56, 20);
    m_historyButton->addItem(CImageButtonEXItem::Spacer, QString(), 4, 14);
    m_historyButton->addItem(CImageButtonEXItem::Image, QStringLiteral("Button/DownArrow"), 7, 5);
    m_historyButton->setRadius(2.0);
    caption->addButton(m_historyButton, 0, Qt::AlignVCenter);

    // The account name is read once, when the buttons are made; a later change of user does not
    // reach this text by itself.
    const QString accountText =
        QStringLiteral(" ") + maskAccountNumber(CHostContext::instance().systemConfig().getCurrentUserName());
    m_accountButton = new CImageButtonEX();
    m_accountButton->setText(accountText);
    // The extra 24 is the room for the picture (20) and the spacer (4) added below: a text 80 wide
    // gives a button 104 wide.
    m_accountButton->setFixedSize(m_accountButton->fontMetrics().boundingRect(accountText).width() + 24, 22);
    m_accountButton->setForegroundKey(QStringLiteral("ToolButtonAccount"));
    m_accountButton->setHoverBorder(1.0);
    m_accountButton->addItem(CImageButtonEXItem::Image, QStringLiteral("Button/userIco"), 20, 20);
    m_accountButton->addItem(CImageButtonEXItem::Spacer, QString(), 4, 14);
    const QSizeF textSize = skin.textSize(window, QStringLiteral("ImageButtonEXText"), accountText);
    m_accountButton->addItem(CImageButtonEXItem::Text, accountText, textSize.width(), textSize.height());
    caption->addButton(m_accountButton, 0, Qt::AlignVCenter);

    auto *settings = m_settingsButton = new CImageButtonEX();
    settings->setFixedSize(36, 22);
    settings->setBackgroundKey(QStringLiteral("ToolButtonBG"));
    settings->setBorderKey(QStringLiteral("ToolButtonBorder"));
    settings->setHoverBorder(1.0);
    // The items take 7 + 14 + 4 + 7 = 32 of the fixed width of 36; the help button below uses the
    // same measures.
    settings->addItem(CImageButtonEXItem::Spacer, QString(), 7, 14);
    settings->addItem(CImageButtonEXItem::Image, QStringLiteral("Button/Setting"), 14, 14);
    settings->addItem(CImageButtonEXItem::Spacer, QString(), 4, 14);
    settings->addItem(CImageButtonEXItem::Image, QStringLiteral("Button/DownArrow"), 7, 5);
    settings->setRadius(2.0);
    settings->setToolTip(tr("设置"));
    caption->addButton(settings, 0, Qt::AlignVCenter);

    auto *help = m_helpButton = new CImageButtonEX();
    help->setText(tr("帮助"));
    help->setFixedSize(36, 22);
    help->setRadius(2.0);
    help->setBackgroundKey(QStringLiteral("ToolButtonBG"));
    help->setBorderKey(QStringLiteral("ToolButtonBorder"));
    help->setHoverBorder(1.0);
    help->addItem(CImageButtonEXItem::Spacer, QString(), 7, 14);
    help->addItem(CImageButtonEXItem::Image, QStringLiteral("Button/Help"), 14, 14);
    help->addItem(CImageButtonEXItem::Spacer, QString(), 4, 14);
    help->addItem(CImageButtonEXItem::Image, QStringLiteral("Button/DownArrow"), 7, 5);
    help->setToolTip(tr("帮助"));
    caption->addButton(help, 0, Qt::AlignVCenter);

    auto *space = new QLabel();
    space->setText(QStringLiteral("|"));
    space->setFixedSize(15, 15);
    space->setProperty("MainFrameSpace", true);
    caption->addButton(space, 0, Qt::AlignVCenter);
}

// The menu must live on the heap, because popup() returns before the user has chosen. Closing
// deletes it; the window as parent covers a menu still open when the window goes.
QMenu *CCaptionMenus::newDropDownMenu()
{
    auto *menu = new QMenu(&m_window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void CCaptionMenus::popUpUnder(QMenu *menu, QPushButton *button)
{
    QWidget *parent = button->parentWidget();
    const QPoint corner = button->geometry().bottomLeft();
    // geometry() is in the parent's coordinates, so the parent has to map it; a button without a
    // parent maps its own rectangle instead. bottomLeft() is the last pixel row inside the button:
    // one at (200, 4) with height 22 gives (200, 25).
    menu->popup(parent ? parent->mapToGlobal(corner) : button->mapToGlobal(button->rect().bottomLeft()));
}

void CCaptionMenus::showAccountMenu(QPushButton *button)
{
    if (!button)
        return;
    // The window is the context of the connections, so they end with it. This class is no QObject
    // and cannot end them itself: it must stay alive as long as a menu entry can still be
    // triggered.
    QWidget *window = &m_window;
    QMenu *menu = newDropDownMenu();
    QObject::connect(menu->addAction(tr("修改密码")), &QAction::triggered, window,
                     [window]() { CRegisterDlg::showModal(window); });
    // CCommandInterpreter takes the kind from the prefix and the entry from the number after the
    // last colon, here 1. Account entries do not use the title, so it stays empty.
    QObject::connect(menu->addAction(tr("切换账号")), &QAction::triggered, window,
                     [this]() { m_commands.executeCommand(QStringLiteral("account:1"), QString()); });
    // close() goes through the window's close event, where the window can still refuse.
    QObject::connect(menu->addAction(tr("安全退出")), &QAction::triggered, window, &QWidget::close);
    popUpUnder(menu, button);
}

void CCaptionMenus::showSettingsMenu(QPushButton *button)
{
    if (!button)
        return;
    QMenu *menu = newDropDownMenu();
    QObject::connect(menu->addAction(tr("系统设置")), &QAction::triggered, &m_window,
                     &CCaptionMenus::openSystemSettings);
    menu->addSeparator();
    QAction *clipboard = menu->addAction(tr("监控剪贴板"));
    clipboard->setCheckable(true);
    // The menu is new each time, so the mark is set from the current flag. triggered comes only
    // from the user's choice, not from setChecked, so preparing the mark cannot toggle the
    // monitor.
    clipboard->setChecked(CHostContext::instance().isClipboardMonitorOn());
    QObject::connect(clipboard, &QAction::triggered, &m_window, [this] { toggleClipboardMonitor(); });
    popUpUnder(menu, button);
}

void CCaptionMenus::showHelpMenu(QPushButton *button)
{
    // The numbers must match the HelpEntry values that CCommandInterpreter::openHelp switches on.
    showCommandMenu(button,
                    {{tr("关于本系统"), QStringLiteral("help:3")}, {tr("常见快捷键"), QStringLiteral("help:4")}});
}

void CCaptionMenus::showToolsMenu(QPushButton *button)
{
    showCommandMenu(button, {{tr("阶段统计"), QStringLiteral("cmd:0,935")},
                             {tr("综合选股"), QStringLiteral("cmd:0,909,1")},
                             {tr("自定义板块管理"), QStringLiteral("cmd:0,941")},
                             {tr("公式管理器"), QStringLiteral("cmd:0,900")},
                             {tr("自定义数据管理"), QStringLiteral("cmd:0,901")},
                             {tr("数据下载"), QStringLiteral("cmd:0,933")}});
}

void CCaptionMenus::showSkinMenu(QPushButton *button, const Choose &choose)
{
    // Names and current choice are read at each click, so the menu follows the skin's present
    // state; changing the skin is left to choose.
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    showChoiceMenu(button, skin.SupportSkinTypes(), skin.skinName(), choose);
}

void CCaptionMenus::showStyleMenu(QPushButton *button, const Choose &choose)
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    showChoiceMenu(button, skin.SupportSkinStyles(), skin.styleName(), choose);
}

void CCaptionMenus::showCommandMenu(QPushButton *button, const QVector<QPair<QString, QString>> &entries)
{
    if (!button)
        return;
    QMenu *menu = newDropDownMenu();
    for (const auto &entry : entries) {
        // The handler needs its own copies: the callers pass a temporary list, which is gone
        // before the user clicks.
        const QString text = entry.first;
        const QString command = entry.second;
        QObject::connect(menu->addAction(text), &QAction::triggered, &m_window,
                         [this, command, text]() { m_commands.executeCommand(command, text); });
    }
    popUpUnder(menu, button);
}

// choose is copied into each entry and called without a test, so it must hold a function. Picking
// the entry already checked calls it again, since triggered is also sent for that one.
void CCaptionMenus::showChoiceMenu(QPushButton *button, const QStringList &names, const QString &current,
                                   const Choose &choose)
{
    if (!button)
        return;
    QMenu *menu = newDropDownMenu();
    // Owned by the menu, so the group disappears with it. It keeps at most one entry checked; when
    // current matches no name exactly, none is.
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const QString &name : names) {
        QAction *action = menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(name == current);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, &m_window, [name, choose]() { choose(name); });
    }
    popUpUnder(menu, button);
}

void CCaptionMenus::openSystemSettings()
{
    // Named so that it lasts until the configuration dialog returns; an unnamed temporary would
    // end before the dialog opened.
    const CModalWaits::Scope wait(CHostContext::instance().modalWaits());
    CHostContext::instance().systemConfig().openConfigDialog();
}

void CCaptionMenus::toggleClipboardMonitor()
{
    CHostContext &context = CHostContext::instance();
    // The flag is toggled before the message is built, because the command is chosen from the new
    // state: a monitor that was off is now on and sends "StartLookForClipboard".
    context.toggleClipboardFlag();
    const QJsonObject message{{QStringLiteral("cmd"), context.isClipboardMonitorOn()
                                                          ? QStringLiteral("StartLookForClipboard")
                                                          : QStringLiteral("StopLookForClipboard")}};
    m_endPoint.sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("CDoWithClipboard"),
                           QJsonDocument(message).toJson(QJsonDocument::Indented));
}
