#include "core/SchemeStore.h"

#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IMainWindow.h"
#include "core/JsonConvert.h"

#include <Quillon/SystemConfig.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

const char *const kToolBoxDlgFile = "toolboxLayoutDlg.json";
const char *const kSchemeFile = "scheme.json";
const char *const kDefaultSchemeFile = "default_scheme.json";

QJsonObject builtInDefaultScheme()
{
    Quillon::ViewCommand cmd{};
    cmd.type = ViewCommandType::MarketBoard;
    cmd.param1 = 9002;
    cmd.param2 = -1;
    QJsonObject view{{QStringLiteral("class"), QStringLiteral("CLayoutView")},
                     {QStringLiteral("cmd"), viewCommandToJson(cmd)},
                     {QStringLiteral("panels"), QJsonArray()},
                     {QStringLiteral("stock"), QJsonObject()},
                     {QStringLiteral("page"), 1},
                     {QStringLiteral("propertys"), QJsonObject()}};
    return QJsonObject{{QStringLiteral("current"), 0},
                       {QStringLiteral("views"), QJsonArray{view}},
                       {QStringLiteral("custom"), viewCommandToJson(Quillon::ViewCommand{})},
                       {QStringLiteral("menus"), QJsonArray{QJsonObject{{QStringLiteral("main_title_select"), 0}},
                                                            QJsonObject{{QStringLiteral("sub_title_select"), 0}}}}};
}

QList<QJsonObject> objectsOf(const QJsonArray &array)
{
    QList<QJsonObject> objects;
    for (const QJsonValue &value : array) {
        if (value.isObject())
            objects.append(value.toObject());
    }
    return objects;
}

} // namespace

CSchemeStore::CSchemeStore(CHostContext &context)
    : m_context(context)
{
}

QStringList CSchemeStore::schemeNames() const
{
    QStringList names;
    const QJsonArray list = m_document.value(QStringLiteral("names")).toArray();
    for (const QJsonValue &name : list)
        names << name.toString();
    return names;
}

QJsonObject CSchemeStore::scheme(QString name) const
{
    return m_document.value(name).toObject();
}

QString CSchemeStore::currentSchemeName() const
{
    return m_document.value(QStringLiteral("current")).toString();
}

void CSchemeStore::setCurrentScheme(QString name)
{
    if (!m_document.contains(name))
        return;
    m_document.insert(QStringLiteral("current"), name);
    saveSchemeFile();
}

void CSchemeStore::addScheme(QJsonObject scheme)
{
    const QString name = scheme.value(QStringLiteral("name")).toString();
    if (name == QLatin1String("current") || name == QLatin1String("names")) {
        qWarning().noquote() << "Scheme name reserved:" << name;
        return;
    }
    if (m_document.contains(name)) {
        m_document.insert(name, scheme);
    } else {
        const QStringList names = schemeNames() << name;
        m_document.insert(name, scheme);
        m_document.insert(QStringLiteral("names"), QJsonArray::fromStringList(names));
    }
    saveSchemeFile();
}

void CSchemeStore::removeScheme(QString name)
{
    if (!m_document.contains(name))
        return;
    QStringList names = schemeNames();
    names.removeOne(name);
    m_document.remove(name);
    m_document.insert(QStringLiteral("names"), QJsonArray::fromStringList(names));
    saveSchemeFile();
}

void CSchemeStore::saveCurrentScheme()
{
    if (!m_autoSave || !m_modified)
        return;
    m_collecting = true;
    QJsonArray frames;
    const QList<IMainWindow *> windows = m_context.mainWindows();
    for (IMainWindow *frame : windows)
        frames.append(frame->frameScheme());
    m_collecting = false;

    addScheme(QJsonObject{{QStringLiteral("name"), m_schemeName}, {QStringLiteral("frames"), frames}});
    setCurrentScheme(m_schemeName);
    qDebug().noquote() << "SaveCurrentScheme:name=" + m_schemeName;
}

void CSchemeStore::markSchemeModified()
{
    m_modified = true;
    if (m_context.systemConfig().getSaveSchemeConfig())
        saveCurrentScheme();
}

bool CSchemeStore::saveSchemeFile()
{
    const QString path = m_context.systemConfig().userConfigPath().absoluteFilePath(QLatin1String(kSchemeFile));
    if (m_fileDamaged && QFile::exists(path)) {
        const QString aside = path + QStringLiteral(".bad");
        QFile::remove(aside);
        if (QFile::rename(path, aside)) {
            qWarning().noquote() << "Damaged scheme file kept as" << aside;
        } else {
            qWarning().noquote() << "Damaged scheme file cannot be kept aside:" << path;
            return false;
        }
    }
    m_fileDamaged = false;
    return writeFileAtomically(path, QJsonDocument(m_document).toJson(), false);
}

bool CSchemeStore::loadSchemeConfigure()
{
    Quillon::CSystemConfig &config = m_context.systemConfig();
    QByteArray data;
    QJsonDocument doc;
    if (readWholeFile(config.systemConfigPath().absoluteFilePath(QLatin1String(kDefaultSchemeFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isObject())
        m_defaultScheme = doc.object();
    else
        m_defaultScheme = builtInDefaultScheme();

    const QString path = config.userConfigPath().absoluteFilePath(QLatin1String(kSchemeFile));
    m_document = QJsonObject();
    m_fileDamaged = false;
    if (QFile::exists(path)) {
        qDebug().noquote() << path;
        if (readWholeFile(path, data)) {
            doc = QJsonDocument::fromJson(data);
            m_document = doc.object();
            m_fileDamaged = !doc.isObject();
            applyDrawLineData(scheme(QStringLiteral("默认")).value(QStringLiteral("frames")).toArray().at(0).toObject());
        }
    }
    return true;
}

void CSchemeStore::applyDrawLineData(const QJsonObject &frameScheme) const
{
    const QString group = QStringLiteral("view_type_chart");
    const QJsonArray views = frameScheme.value(QStringLiteral("views")).toArray();
    for (const QJsonValue &viewValue : views) {
        const QJsonObject view = viewValue.toObject();
        if (view.value(QStringLiteral("class")).toString() != QLatin1String("CLayoutView"))
            continue;
        Quillon::ViewCommand cmd{};
        jsonToViewCommand(view.value(QStringLiteral("cmd")).toObject(), cmd);
        if (cmd.type != ViewCommandType::Chart)
            continue;
        const QJsonArray panels = view.value(QStringLiteral("panels")).toArray();
        for (const QJsonValue &panelValue : panels) {
            const QJsonObject panel = panelValue.toObject();
            if (panel.value(QStringLiteral("type")).toInt() != Quillon::PanelTypeChart)
                continue;
            const QJsonArray attrs = panel.value(QStringLiteral("attrs")).toArray();
            for (const QJsonValue &attrValue : attrs) {
                const QJsonObject attr = attrValue.toObject();
                const int key = attr.value(QStringLiteral("key")).toInt();
                const QList<QJsonObject> lines = objectsOf(attr.value(QStringLiteral("value")).toArray());
                if (lines.isEmpty())
                    continue;
                if (key == Quillon::PanelAttrDrawLines)
                    m_context.systemConfig().setDrawLineData(group, lines);
                else if (key == Quillon::PanelAttrTradeDrawLines)
                    m_context.systemConfig().setTradeDrawLineData(group, lines);
            }
        }
    }
}

bool CSchemeStore::loadToolBoxLayoutDlg()
{
    const QString path = m_context.systemConfig().userConfigPath().absoluteFilePath(QLatin1String(kToolBoxDlgFile));
    if (!QFile::exists(path))
        return true;
    qDebug() << path;
    QByteArray data;
    if (readWholeFile(path, data))
        m_toolBoxLayoutDlgs = QJsonDocument::fromJson(data).array();
    return true;
}

bool CSchemeStore::saveToolBoxLayoutDlgs(const QJsonArray &dialogs)
{
    const QString path = m_context.systemConfig().userConfigPath().absoluteFilePath(QLatin1String(kToolBoxDlgFile));
    return writeFileAtomically(path, QJsonDocument(dialogs).toJson(), false);
}

void CSchemeStore::clear()
{
    m_autoSave = false;
    m_schemeName.clear();
    m_defaultScheme = QJsonObject();
    m_document = QJsonObject();
}
