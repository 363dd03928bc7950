/*
 * Builds the popup menu for screen arrangements and carries out its entries: adding screens, and
 * creating, copying, loading, renaming into a copy and deleting schemes. The menu is a snapshot of
 * the scheme names and open windows, while its actions go back to the shared scheme store when
 * triggered. Questions to the user let other windows go on working, so several methods repeat
 * their checks after an answer and read the data again. Failed saves are told to the user after
 * the attempt.
 */
#include "frame/SchemeMenu.h"

#include "core/ArrangementBounds.h"
#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/LayoutBounds.h"
#include "core/RestoreBudget.h"
#include "core/SaveFailure.h"
#include "core/SchemeStore.h"
#include "core/WindowHelper.h"
#include "frame/FramePages.h"
#include "frame/ISchemeWindow.h"
#include "views/LayoutView.h"
#include "views/WebViewHolder.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace {

// Scheme names have no length rule of their own: typing is held to what a name shows.
constexpr int kSchemeNameTyping = LayoutBounds::MaxNameLength;

IMainWindow *primaryWindow()
{
    return CHostContext::instance().primaryWindow();
}

IHostPrompts &prompts()
{
    return CHostContext::instance().prompts();
}

CSchemeStore &schemes()
{
    return CHostContext::instance().schemes();
}

// The line of the save-failure message for the arrangement saved under name.
QString notSaved(const QString &name)
{
    // Reads the store's last error, so it has to be called right after the failed save, before
    // another one is tried.
    return CSaveFailure::item(CSchemeMenu::tr("屏幕方案“%1”").arg(LayoutBounds::shownName(name)),
                              QStringLiteral("scheme.json"), schemes().lastSaveError());
}

} // namespace

// The menu deletes itself once closed, so the caller must not keep the pointer beyond that.
QMenu *CSchemeMenu::create(ISchemeWindow &frame)
{
    QWidget *window = frame.windowWidget();
    auto *menu = new QMenu(window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The window is the context object of the actions: Qt drops their connections when it is
    // destroyed, so this pointer has to stay valid just as long as the window.
    ISchemeWindow *self = &frame;
    menu->addAction(tr("新建空白屏幕"), window, [self] { addBlankScreen(*self); });
    menu->addAction(tr("复制当前屏幕"), window, [self] { addCopyOfCurrentScreen(*self); });
    menu->addAction(tr("新建空白方案"), window, [window] {
        // The work is done on the primary window, while the questions appear over the window whose
        // menu was used.
        if (IMainWindow *primary = primaryWindow())
            newScheme(*primary, window);
    });
    menu->addAction(tr("复制当前方案"), window, [window] { copyScheme(window); });
    menu->addSeparator();

    const QString current = schemes().schemeName();
    const QStringList names = schemes().schemeNames();
    // Each action captures its own copy of the name, since this list is gone by the time an entry
    // is triggered.
    for (const QString &name : names) {
        // The entries act on the whole name; only their titles are cut.
        const QString shown = LayoutBounds::shownName(name);
        QMenu *sub = menu->addMenu(shown);
        // Loading acts on every main window alike, whichever runs it.
        sub->addAction(tr("加载"), window, [self, name] { self->LoadScheme(name); });
        sub->addAction(tr("另存为"), window, [self, name] { saveSchemeAs(*self, name); });
        sub->addAction(tr("删除"), window, [self, name] { deleteScheme(*self, name); });
        // Only the current scheme gets the screen entries, because the open windows belong to it.
        if (name == current) {
            sub->setTitle(shown + tr("[当前]"));
            sub->addSeparator();
            addScreenEntries(frame, sub);
        }
    }
    return menu;
}

// Adds one submenu per open main window. Secondary ones are titled by the position of their screen
// in Qt's list, counted from 0, so a window on the second screen shows 1, and two windows on one
// screen share a number.
void CSchemeMenu::addScreenEntries(IMainWindow &frame, QMenu *menu)
{
    const QList<IMainWindow *> windows = CHostContext::instance().mainWindows();
    IMainWindow *primary = primaryWindow();
    for (IMainWindow *other : windows) {
        QWidget *window = other->windowWidget();
        QString title =
            other == primary ? tr("主屏") : tr("副屏-屏幕%1").arg(QGuiApplication::screens().indexOf(window->screen()));
        if (other == &frame)
            title += tr("[当前]");
        QMenu *sub = menu->addMenu(title);
        // Turns null when the window is destroyed, so the entry cannot close a window that went
        // away while the menu was open.
        QPointer<QWidget> target(window);
        sub->addAction(tr("关闭"), window, [target] {
            if (target)
                target->close();
        });
        sub->addSeparator();
        QWidget *currentPage = other->currentPage();
        const QList<QWidget *> pages = other->viewPages();
        for (QWidget *page : pages) {
            // Layout views refresh their title before it is read below; other pages are listed
            // with the title they have.
            if (auto *view = qobject_cast<CLayoutView *>(page))
                view->updateTitle();
            QAction *entry = sub->addAction(LayoutBounds::shownName(page->windowTitle()));
            if (page == currentPage) {
                // Only the current page's entry is made checkable, so the mark appears there
                // alone.
                entry->setCheckable(true);
                entry->setChecked(true);
            }
        }
    }
}

void CSchemeMenu::addBlankScreen(ISchemeWindow &frame)
{
    // Refused before the question, and again after its wait: a window past what a start builds
    // is never added.
    const QJsonObject scheme = schemes().defaultScheme();
    const auto refused = [&frame, &scheme] {
        return CArrangementBounds::refused(frame.windowWidget(), tr("增加屏幕"), tr("增加屏幕", "what was refused"),
                                           CFramePages::schemeArrangement(scheme));
    };
    // The order of the operands matters: a refusal skips the question, and the second check runs
    // only after a yes.
    if (refused() || !prompts().confirm(frame.windowWidget(), tr("是否在当前加载的方案中增加一个屏幕？")) || refused())
        return;
    frame.addScreen(scheme, findFreeScreen());
}

void CSchemeMenu::addCopyOfCurrentScreen(ISchemeWindow &frame)
{
    // Refused before the question, and again after its wait.
    const auto refused = [&frame] {
        // Taken anew at each check, and once more when the screen is added, so changes made while
        // the question was open are part of the copy.
        const QJsonObject scheme = frame.frameScheme();
        if (CArrangementBounds::refused(frame.windowWidget(), tr("增加屏幕"), tr("复制当前屏幕", "what was refused"),
                                        CFramePages::schemeArrangement(scheme)))
            return true;
        // Nor past the web views a start builds, or the next start would leave some out: the
        // copy builds again those of the window.
        const int added = frame.webViewPlaces();
        // Places alive now plus those the copy would add: 5 alive and 2 in this window make 7,
        // refused when the limit is 6. A window without web views passes whatever the total is.
        const int webViews = CWebViewHolder::placesAlive() + added;
        if (added > 0 && webViews > CRestoreBudget::MaxWebViews) {
            prompts().warn(
                frame.windowWidget(), tr("增加屏幕"),
                tr("无法复制当前屏幕：程序同时最多打开%1个网页视图，复制后将有%2个。请先关闭一个含网页的视图。")
                    .arg(CRestoreBudget::MaxWebViews)
                    .arg(webViews));
            return true;
        }
        return false;
    };
    if (refused() || !prompts().confirm(frame.windowWidget(), tr("是否在当前加载的方案中增加一个屏幕？")) || refused())
        return;
    IMainWindow *copy = frame.addScreen(frame.frameScheme(), findFreeScreen());
    // A toggle, not a show, so it counts on the new screen starting without a trade window.
    if (frame.tradeWindow())
        copy->toggleTradeWindow();
}

// Asks and checks everything before it touches a window, so cancelling or a bad name leaves the
// running scheme as it was. Only then are the windows torn down, the name switched and the empty
// arrangement saved.
void CSchemeMenu::newScheme(IMainWindow &frame, QWidget *asker)
{
    // Every window but the primary one closes, and that one is rebuilt: a box that waits over
    // one is answered first, and it comes to the front instead.
    CHostContext &context = CHostContext::instance();
    if (context.raiseWaitingBox())
        return;
    QString name;
    if (!prompts().inputName(asker, tr("新建方案"), tr("请输入方案名称"), QString(), kSchemeNameTyping, name))
        return;
    if (!checkName(asker, name))
        return;
    // The other windows took input while the name was typed.
    if (context.raiseWaitingBox())
        return;
    CSchemeStore &store = schemes();
    // The old name is still current while windows close and views are cleared. Automatic saving is
    // off for that time so that the half-emptied arrangement does not replace the old scheme.
    store.setAutoSaveSchemeFlag(false);
    context.closeSubFrames();
    frame.clearViews();
    store.setAutoSaveSchemeFlag(true);

    // Set only after the teardown, so that what is saved from here on goes under the new name.
    store.setSchemeName(name);
    frame.setFrameScheme(store.defaultScheme());
    // Stored even when nothing else changed in this run.
    store.arrangementChanged(ArrangementChange::Edited);
    QStringList failed;
    if (!store.saveCurrentScheme())
        failed << notSaved(name);
    CSaveFailure::warn(prompts(), frame.windowWidget(), failed);
}

// Saves the arrangement twice, first under the old name and then under the new one, which stays
// current afterwards. A failure of the first save does not stop the second, and both are told in
// one message.
void CSchemeMenu::copyScheme(QWidget *asker)
{
    CSchemeStore &store = schemes();
    QString name;
    // The suggested name is the current one with a suffix: "A" gives "A-副本".
    if (!prompts().inputName(asker, tr("复制方案"), tr("请输入方案名称"), store.schemeName() + tr("-副本"),
                             kSchemeNameTyping, name))
        return;
    if (!checkName(asker, name))
        return;
    store.arrangementChanged(ArrangementChange::Edited);
    QStringList failed;
    if (!store.saveCurrentScheme())
        failed << notSaved(store.schemeName());
    store.setSchemeName(name);
    if (!store.saveCurrentScheme())
        failed << notSaved(name);
    CSaveFailure::warn(prompts(), asker, failed);
}

// Copies a stored scheme, not the open windows, and does not switch to the copy. Unlike newScheme
// and copyScheme, it may replace an existing scheme once the user agrees.
void CSchemeMenu::saveSchemeAs(IMainWindow &frame, const QString &name)
{
    CSchemeStore &store = schemes();
    if (store.scheme(name).isEmpty())
        return;
    QString text;
    if (!prompts().inputName(frame.windowWidget(), tr("另存方案"), tr("请输入方案名称"), QString(), kSchemeNameTyping,
                             text))
        return;
    if (text.isEmpty()) {
        prompts().warn(frame.windowWidget(), QString(), tr("方案名称不允许为空!"));
        return;
    }
    // Tested before the overwrite question, because a reserved name cannot be taken even with the
    // user's consent.
    if (isReservedName(text)) {
        prompts().warn(frame.windowWidget(), QString(), tr("该方案名称已存在!"));
        return;
    }
    if (store.schemeNames().contains(text)
        && !prompts().confirm(frame.windowWidget(), tr("该方案名称已存在，是否覆盖？")))
        return;
    // Taken after the questions' waits, as it is now.
    QJsonObject stored = store.scheme(name);
    // The source scheme may have been deleted while the questions were open; an empty object must
    // not be stored under the new name.
    if (stored.isEmpty())
        return;
    // addScheme is given no separate name, so the one inside the object has to be replaced or the
    // copy would carry the source's name.
    stored.insert(QStringLiteral("name"), text);
    CSaveFailure::warnAfter(prompts(), frame.windowWidget(),
                            [&](CSaveFailure *failure) { return store.addScheme(stored, failure); });
}

void CSchemeMenu::deleteScheme(IMainWindow &frame, const QString &name)
{
    CSchemeStore &store = schemes();
    // Asked before the question and again after its wait.
    const auto inUse = [&frame, &store, &name] {
        if (name != store.currentSchemeName())
            return false;
        prompts().warn(frame.windowWidget(), QString(), tr("当前方案正在使用，不允许删除！"));
        return true;
    };
    // The scheme may have been loaded while the question was open, so a yes alone is not enough to
    // delete it.
    if (inUse()
        || !prompts().confirm(frame.windowWidget(), tr("是否删除屏幕方案'%1'？").arg(LayoutBounds::shownName(name)))
        || inUse())
        return;
    CSaveFailure::warnAfter(prompts(), frame.windowWidget(),
                            [&](CSaveFailure *failure) { return store.removeScheme(name, failure); });
}

bool CSchemeMenu::checkSchemeName(IMainWindow &frame, const QString &name)
{
    return checkName(frame.windowWidget(), name);
}

// The rule for a scheme that is to be new: an existing name is refused outright, with no offer to
// overwrite. Each refusal is told over the given parent before false is returned.
bool CSchemeMenu::checkName(QWidget *parent, const QString &name)
{
    if (name.isEmpty()) {
        prompts().warn(parent, QString(), tr("方案名称不允许为空!"));
        return false;
    }
    if (isReservedName(name) || schemes().schemeNames().contains(name)) {
        prompts().warn(parent, QString(), tr("该方案名称已存在!"));
        return false;
    }
    return true;
}

// The comparison is exact: "current" is reserved, "Current" is not.
bool CSchemeMenu::isReservedName(const QString &name)
{
    return name == QLatin1String("current") || name == QLatin1String("names");
}
