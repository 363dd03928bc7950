#include "frame/SchemeMenu.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/SaveFailure.h"
#include "core/SchemeStore.h"
#include "core/WindowHelper.h"
#include "frame/MainFrame.h"
#include "frame/MainFrameClient.h"
#include "views/LayoutView.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>

namespace {

CMainFrame *primaryFrame()
{
    return dynamic_cast<CMainFrame *>(CHostContext::instance().primaryWindow());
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
    return CSaveFailure::item(CMainFrame::tr("屏幕方案“%1”").arg(name), QStringLiteral("scheme.json"),
                              schemes().lastSaveError());
}

} // namespace

QMenu *CSchemeMenu::create(CMainFrame &frame)
{
    auto *menu = new QMenu(&frame);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    CMainFrame *self = &frame;
    menu->addAction(CMainFrame::tr("新建空白屏幕"), self, [self] { self->addBlankScreen(); });
    menu->addAction(CMainFrame::tr("复制当前屏幕"), self, [self] { self->addCopyOfCurrentScreen(); });
    menu->addAction(CMainFrame::tr("新建空白方案"), self, [] {
        if (CMainFrame *primary = primaryFrame())
            primary->newScheme();
    });
    menu->addAction(CMainFrame::tr("复制当前方案"), self, [] {
        if (CMainFrame *primary = primaryFrame())
            primary->copyScheme();
    });
    menu->addSeparator();

    const QString current = schemes().schemeName();
    const QStringList names = schemes().schemeNames();
    for (const QString &name : names) {
        QMenu *sub = menu->addMenu(name);
        sub->addAction(CMainFrame::tr("加载"), self, [name] {
            if (CMainFrame *primary = primaryFrame())
                primary->LoadScheme(name);
        });
        sub->addAction(CMainFrame::tr("另存为"), self, [self, name] { self->saveSchemeAs(name); });
        sub->addAction(CMainFrame::tr("删除"), self, [self, name] { self->deleteScheme(name); });
        if (name == current) {
            sub->setTitle(name + CMainFrame::tr("[当前]"));
            sub->addSeparator();
            frame.showScreenMenu(sub);
        }
    }
    return menu;
}

void CSchemeMenu::addScreenEntries(CMainFrame &frame, QMenu *menu)
{
    const QList<IMainWindow *> windows = CHostContext::instance().mainWindows();
    IMainWindow *primary = CHostContext::instance().primaryWindow();
    for (IMainWindow *window : windows) {
        auto *other = dynamic_cast<CMainFrame *>(window);
        if (!other)
            continue;
        QString title = window == primary
                            ? CMainFrame::tr("主屏")
                            : CMainFrame::tr("副屏-屏幕%1").arg(QGuiApplication::screens().indexOf(other->screen()));
        if (other == &frame)
            title += CMainFrame::tr("[当前]");
        QMenu *sub = menu->addMenu(title);
        QPointer<CMainFrame> target(other);
        sub->addAction(CMainFrame::tr("关闭"), other, [target] {
            if (target)
                target->close();
        });
        sub->addSeparator();
        QWidget *currentPage = other->client()->centralWidget->currentWidget();
        const QList<QWidget *> pages = other->viewPages();
        for (QWidget *page : pages) {
            if (auto *view = qobject_cast<CLayoutView *>(page))
                view->updateTitle();
            QAction *entry = sub->addAction(page->windowTitle());
            if (page == currentPage) {
                entry->setCheckable(true);
                entry->setChecked(true);
            }
        }
    }
}

void CSchemeMenu::addBlankScreen(CMainFrame &frame)
{
    if (!prompts().confirm(&frame, CMainFrame::tr("是否在当前加载的方案中增加一个屏幕？")))
        return;
    CMainFrame::createSubFrame(schemes().defaultScheme(), findFreeScreen());
}

void CSchemeMenu::addCopyOfCurrentScreen(CMainFrame &frame)
{
    if (!prompts().confirm(&frame, CMainFrame::tr("是否在当前加载的方案中增加一个屏幕？")))
        return;
    CMainFrame *copy = CMainFrame::createSubFrame(frame.frameScheme(), findFreeScreen());
    if (frame.tradeWindow())
        copy->toggleTradeWindow();
}

void CSchemeMenu::newScheme(CMainFrame &frame)
{
    QString name;
    if (!prompts().inputName(nullptr, CMainFrame::tr("新建方案"), CMainFrame::tr("请输入方案名称"), QString(), name))
        return;
    if (!checkSchemeName(frame, name))
        return;
    CSchemeStore &store = schemes();
    store.setAutoSaveSchemeFlag(false);
    CMainFrame::closeSubFrames();
    frame.clearViews();
    store.setAutoSaveSchemeFlag(true);

    store.setSchemeName(name);
    frame.setFrameScheme(store.defaultScheme());
    // Stored even when nothing else changed in this run.
    store.arrangementChanged(ArrangementChange::Edited);
    QStringList failed;
    if (!store.saveCurrentScheme())
        failed << notSaved(name);
    CSaveFailure::warn(prompts(), &frame, failed);
}

void CSchemeMenu::copyScheme(CMainFrame &frame)
{
    CSchemeStore &store = schemes();
    QString name;
    if (!prompts().inputName(nullptr, CMainFrame::tr("复制方案"), CMainFrame::tr("请输入方案名称"),
                             store.schemeName() + CMainFrame::tr("-副本"), name))
        return;
    if (!checkSchemeName(frame, name))
        return;
    store.arrangementChanged(ArrangementChange::Edited);
    QStringList failed;
    if (!store.saveCurrentScheme())
        failed << notSaved(store.schemeName());
    store.setSchemeName(name);
    if (!store.saveCurrentScheme())
        failed << notSaved(name);
    CSaveFailure::warn(prompts(), &frame, failed);
}

void CSchemeMenu::saveSchemeAs(CMainFrame &frame, const QString &name)
{
    CSchemeStore &store = schemes();
    QJsonObject stored = store.scheme(name);
    if (stored.isEmpty())
        return;
    QString text;
    if (!prompts().inputName(nullptr, CMainFrame::tr("另存方案"), CMainFrame::tr("请输入方案名称"), QString(), text))
        return;
    if (text.isEmpty()) {
        prompts().warn(&frame, QString(), CMainFrame::tr("方案名称不允许为空!"));
        return;
    }
    if (isReservedName(text)) {
        prompts().warn(&frame, QString(), CMainFrame::tr("该方案名称已存在!"));
        return;
    }
    if (store.schemeNames().contains(text)
        && !prompts().confirm(&frame, CMainFrame::tr("该方案名称已存在，是否覆盖？")))
        return;
    stored.insert(QStringLiteral("name"), text);
    CSaveFailure failure;
    if (!store.addScheme(stored, &failure))
        failure.warn(prompts(), &frame);
}

void CSchemeMenu::deleteScheme(CMainFrame &frame, const QString &name)
{
    CSchemeStore &store = schemes();
    if (name == store.currentSchemeName()) {
        prompts().warn(&frame, QString(), CMainFrame::tr("当前方案正在使用，不允许删除！"));
        return;
    }
    if (!prompts().confirm(&frame, CMainFrame::tr("是否删除屏幕方案'%1'？").arg(name)))
        return;
    CSaveFailure failure;
    if (!store.removeScheme(name, &failure))
        failure.warn(prompts(), &frame);
}

bool CSchemeMenu::checkSchemeName(CMainFrame &frame, const QString &name)
{
    if (name.isEmpty()) {
        prompts().warn(&frame, QString(), CMainFrame::tr("方案名称不允许为空!"));
        return false;
    }
    if (isReservedName(name) || schemes().schemeNames().contains(name)) {
        prompts().warn(&frame, QString(), CMainFrame::tr("该方案名称已存在!"));
        return false;
    }
    return true;
}

bool CSchemeMenu::isReservedName(const QString &name)
{
    return name == QLatin1String("current") || name == QLatin1String("names");
}
