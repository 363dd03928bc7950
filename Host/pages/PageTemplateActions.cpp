#include "pages/PageTemplateActions.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/SaveFailure.h"
#include "core/ViewTemplateStore.h"
#include "pages/LayoutEditWidget.h"
#include "panels/PanelEditor.h"

#include <SaveFile.h>
#include <Skin.h>

#include <QBuffer>
#include <QDebug>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

const int kThumbnailWidth = 400;
const int kThumbnailHeight = 220;

} // namespace

CPageTemplateActions::CPageTemplateActions(CLayoutEditWidget &page)
    : m_page(page)
{
}

bool CPageTemplateActions::hasPanels() const
{
    return m_page.findChild<CPanelEditor *>() != nullptr;
}

bool CPageTemplateActions::saveAsUserTemplate()
{
    if (!acceptName())
        return false;
    CHostContext &context = CHostContext::instance();
    CViewTemplateStore &templates = context.templates();
    const QString label = m_page.label();
    // Only a name the program gives its pictures, and none another template's picture has:
    // whatever else an imported or edited page names (a user file, a path, a link) gives way.
    const QString icon =
        templates.pictureNameFor(label, m_page.icon(), QString::fromUtf8(m_page.messageGroup()));
    QJsonObject view = m_page.configure();
    view.insert(QStringLiteral("icon"), icon);
    // A page built in part holds less than the template of its name may: the templates'
    // file is kept aside whole before this replaces it.
    if (m_page.m_builtInPart && templates.hasCustomView(label))
        SaveFile::markTrimmed(templates.customViewFilePath());
    CSaveFailure failure;
    if (!templates.saveCustomView(view, &failure)) {
        failure.warn(context.prompts(), m_page.window());
        return false;
    }
    m_page.m_builtInPart = false;
    // The scheme names the page's picture as its template does.
    if (icon != m_page.icon()) {
        m_page.m_icon = icon;
        m_page.edited();
    }
    // Written once the template is saved: a refused, declined or failed save leaves every
    // picture as it was. Not reported: the template is worth saving without its picture (the
    // writer logs why), and a full disk keeps the old picture instead of an empty file.
    const QByteArray picture = thumbnail();
    if (!picture.isEmpty())
        templates.writePicture(icon, picture);
    return true;
}

bool CPageTemplateActions::acceptName()
{
    CHostContext &context = CHostContext::instance();
    IHostPrompts &prompts = context.prompts();
    CViewTemplateStore &templates = context.templates();
    const QString title = tr("模板");
    // The page may go while the question waits: false once it has.
    const QPointer<CLayoutEditWidget> self(&m_page);
    // The label the user agreed to save over.
    QString replacing;
    for (;;) {
        if (!hasPanels()) {
            prompts.warn(&m_page, title, tr("不允许保存空模板！"));
            return false;
        }
        const QString label = m_page.label();
        // A new template past the bound is refused before anything is written.
        if (const QString refusal = templates.saveRefusal(label); !refusal.isEmpty()) {
            prompts.warn(&m_page, title, refusal);
            return false;
        }
        using NameVerdict = CViewTemplateStore::NameVerdict;
        switch (templates.checkTemplateName(label)) {
        case NameVerdict::Ok: return true;
        case NameVerdict::Empty: prompts.warn(&m_page, title, tr("用户模板名称不允许为空！")); return false;
        case NameVerdict::BadCharacters:
            prompts.warn(&m_page, title, tr("用户模板名称不允许包含特殊字符！"));
            return false;
        case NameVerdict::TooLong:
            prompts.warn(&m_page, title, tr("用户模板名长度不正确，请限制在1-10个字符！"));
            return false;
        case NameVerdict::Reserved:
            prompts.warn(&m_page, title, tr("方案名 %1 与系统方案重名!").arg(label));
            return false;
        case NameVerdict::Taken:
            if (label == replacing)
                return true;
            if (!prompts.confirm(&m_page, tr("方案 %1 已存在，确认覆盖吗？").arg(label)) || !self)
                return false;
            // Asked again of the page and the templates as they are after the wait.
            replacing = label;
            break;
        }
    }
}

QByteArray CPageTemplateActions::thumbnail() const
{
    QWidget *canvas = m_page.m_scrollContents;
    const QRect area = canvas->childrenRect();
    const QPixmap shot = area.isEmpty() ? canvas->grab() : canvas->grab(area);
    QPixmap thumbnail = shot.scaled(kThumbnailWidth, kThumbnailHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    {
        QPainter painter(&thumbnail);
        QuillonSkin::CSkin::Instance().drawRect(&painter, QRectF(0, 0, kThumbnailWidth, kThumbnailHeight),
                                                QStringLiteral("PopupBorder"), Qt::SolidLine, 1.0);
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !thumbnail.save(&buffer, "png")) {
        qWarning() << "Cannot encode the thumbnail of" << m_page.label();
        return QByteArray();
    }
    return png;
}

bool CPageTemplateActions::renameTab(const QString &oldName, const QStringList &taken, QString &newName)
{
    CHostContext &context = CHostContext::instance();
    if (!hasPanels()) {
        context.prompts().warn(&m_page, tr("面板"), tr("不允许修改空自定义页签名称！"));
        return false;
    }
    CViewTemplateStore &templates = context.templates();
    // The page may go while a question waits: false once it has.
    const QPointer<CLayoutEditWidget> self(&m_page);
    if (!templates.hasCustomView(oldName)) {
        m_page.m_label = oldName;
        if (!inputTabName(oldName, taken, newName) || !self)
            return false;
        m_page.m_label = newName;
        m_page.edited();
        return true;
    }
    if (!inputTabName(oldName, taken, newName) || !self)
        return false;
    const QPointer<QWidget> owner = m_page.window();
    CSaveFailure failure;
    const bool renamed = templates.renameCustomView(owner, oldName, newName, &failure);
    if (owner)
        failure.warn(context.prompts(), owner);
    if (!renamed || !self)
        return false;
    m_page.m_label = newName;
    m_page.edited();
    return true;
}

bool CPageTemplateActions::inputTabName(const QString &oldName, const QStringList &taken, QString &newName)
{
    IHostPrompts &prompts = CHostContext::instance().prompts();
    const QString title = tr("页签");
    // Asked over the page's window, which may go while a question waits: nothing more is asked then.
    const QPointer<QWidget> owner = m_page.window();
    for (;;) {
        QString name;
        if (!owner
            || !prompts.inputName(owner, tr("编辑"), tr("输入新的页签名称"), oldName,
                                  CViewTemplateStore::kMaxNameLength, name))
            return false;
        newName = name;
        // The page's own tab is among them: its old name counts as taken.
        using NameVerdict = CViewTemplateStore::NameVerdict;
        switch (CViewTemplateStore::checkPageName(name, taken)) {
        case NameVerdict::Ok: return true;
        case NameVerdict::Empty: prompts.warn(owner, title, tr("页签名不允许为空！")); return false;
        case NameVerdict::BadCharacters: prompts.warn(owner, title, tr("页签名不允许包含特殊字符！")); return false;
        case NameVerdict::TooLong: prompts.warn(owner, title, tr("页签名长度不正确，请限制在1-10个字符！")); break;
        case NameVerdict::Taken:
        case NameVerdict::Reserved: // pages reserve no names
            prompts.warn(owner, title, tr("页签:%1,已存在！").arg(name));
            break;
        }
    }
}

bool CPageTemplateActions::deleteTemplate()
{
    CHostContext &context = CHostContext::instance();
    // The page may go while the question waits: nothing of it is used after.
    const QPointer<QWidget> owner = m_page.window();
    CSaveFailure failure;
    if (context.templates().deleteCustomView(owner, m_page.label(), false, &failure))
        return true;
    if (owner)
        failure.warn(context.prompts(), owner);
    return false;
}

bool CPageTemplateActions::exportPage()
{
    CHostContext &context = CHostContext::instance();
    IHostPrompts &prompts = context.prompts();
    if (!hasPanels()) {
        prompts.warn(&m_page, tr("提示"), tr("导出的内容不能为空！"));
        return false;
    }
    const QString folder = prompts.existingDirectory(&m_page, tr("请选择导出路径..."), QStringLiteral("./"));
    if (folder.isEmpty()) {
        prompts.warn(&m_page, tr("导出路径"), tr("路径不能为空！"));
        return false;
    }
    CSaveFailure failure;
    if (context.templates().exportView(&m_page, QString(), folder, m_page.configure(), &failure))
        return true;
    failure.warn(prompts, m_page.window());
    return false;
}
