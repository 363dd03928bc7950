#include "core/ViewTemplateStore.h"

#include "core/FileAccess.h"
#include "core/IHostPrompts.h"
#include "core/JsonArrayHead.h"
#include "core/LayoutBounds.h"
#include "core/SaveFailure.h"

#include <Quillon/QuillonFunctions.h>
#include <Quillon/SystemConfig.h>

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegExp>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {

const char *const kLayoutJsonFile = "layout.json";
const char *const kDefaultViewFile = "default_view.json";
const char *const kCopyItemFile = "panel_editor_view.json";
const char *const kCustomViewFile = "custom_view.json";
// A user template saved within this many days of the quote server's date is recent.
const int kRecentDays = 7;

QString labelOf(const QJsonValue &value)
{
    return value.toObject().value(QStringLiteral("label")).toString();
}

int indexOfLabel(const QJsonArray &list, const QString &label)
{
    for (int i = 0; i < list.size(); ++i) {
        if (labelOf(list.at(i)) == label)
            return i;
    }
    return -1;
}

// A name proposed as a file name must not lead out of the folder it is proposed in.
QString safeFileBaseName(QString name)
{
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

} // namespace

CViewTemplateStore::CViewTemplateStore(Quillon::CSystemConfig &config, IHostPrompts *prompts)
    : m_config(config)
    , m_prompts(prompts)
{
}

bool CViewTemplateStore::loadViews()
{
    const QDir system = m_config.systemConfigPath();
    const QDir user = m_config.userConfigPath();
    QByteArray data;
    QJsonDocument doc;

    if (readWholeFile(system.absoluteFilePath(QLatin1String(kLayoutJsonFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isArray())
        m_layouts = doc.array();
    if (readWholeFile(system.absoluteFilePath(QLatin1String(kDefaultViewFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isArray())
        m_defaultViews = doc.array();
    if (readWholeFile(system.absoluteFilePath(QLatin1String(kCopyItemFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isArray())
        loadCopyItems(doc.array());

    // The user's own templates: a damaged file is kept as ".bad" by the next save.
    const QString custom = user.absoluteFilePath(QLatin1String(kCustomViewFile));
    // The names kept from the removal of unused pictures are the list's read now.
    m_sweep.stop();
    m_sweep.forgetKept();
    m_droppedTemplates = 0;
    m_droppedCopy.clear();
    m_droppedTold = false;
    m_namesOutsideTheList.reset();
    m_picturesKnown = false;
    QString error;
    // Only the head is kept of the text: a file of thousands of templates is walked through
    // a chunk at a time, never held whole before the login.
    JsonArrayHeadReader reader(MaxUserTemplates);
    JsonArrayHead head;
    SaveFile::ReadStatus status = SaveFile::readFileInChunks(
        custom, [&reader](const char *chunk, qint64 size) { reader.add(chunk, size); }, &error);
    // What the walk cannot vouch for is parsed whole, read again for it.
    const bool whole = status == SaveFile::ReadStatus::Read && !reader.finish(&head);
    if (whole)
        status = SaveFile::readFile(custom, data, &error);
    switch (status) {
    case SaveFile::ReadStatus::Missing:
        // A link that leads nowhere or to itself is no missing file: a synced folder or a
        // mount not there yet holds the templates it leads to.
        m_picturesKnown = !QFileInfo(custom).isSymLink();
        break;
    case SaveFile::ReadStatus::TooLarge: break;
    case SaveFile::ReadStatus::Unreadable:
        qWarning().noquote() << "Fail to read file:" << custom << ",error=" << error;
        break;
    case SaveFile::ReadStatus::Read: {
        // The first ones: new templates are appended, so those past the bound are the ones
        // added by hand beyond it, not the ones the user has long worked with. Only they are
        // parsed; the file keeps the rest.
        if (whole) {
            doc = QJsonDocument::fromJson(data);
            if (!doc.isArray()) {
                SaveFile::markDamaged(custom, QStringLiteral("not a JSON array"));
                break;
            }
            head.elements = doc.array();
            head.total = head.elements.size();
            while (head.elements.size() > MaxUserTemplates)
                head.elements.removeLast();
        }
        const int dropped = head.total - MaxUserTemplates;
        if (dropped > 0) {
            m_droppedTemplates = dropped;
            m_droppedCopy = SaveFile::reportTrimmedList(
                custom, QStringLiteral("%1 user templates (at most %2)").arg(dropped).arg(MaxUserTemplates));
        }
        setCustomViews(head.elements);
        // Kept whole: pages find their templates by label. Only the gallery shows them cut.
        QStringList labels;
        for (const QJsonValue &view : qAsConst(m_customViews))
            labels << labelOf(view);
        LayoutBounds::reportLongNames(labels, "template labels", custom);
        m_picturesKnown = true;
        break;
    }
    }
    removeUnusedPictures();
    return true;
}

QString CViewTemplateStore::customViewFilePath() const
{
    return m_config.userConfigPath().absoluteFilePath(QLatin1String(kCustomViewFile));
}

void CViewTemplateStore::setCustomViews(const QJsonArray &list)
{
    m_customViews = list;
    m_customIndex.clear();
    m_customIndex.reserve(list.size());
    // From the end, so that the first of a label is the one kept.
    for (int i = list.size() - 1; i >= 0; --i) {
        m_customIndex.insert(labelOf(list.at(i)), i);
        // A removal under way read the file before this list was written.
        const QString icon = list.at(i).toObject().value(QStringLiteral("icon")).toString();
        if (isPictureName(icon))
            m_sweep.keep(icon);
    }
}

QString CViewTemplateStore::templateFilePath(const QString &label) const
{
    if (hasDefaultView(label))
        return m_config.systemConfigPath().absoluteFilePath(QLatin1String(kDefaultViewFile));
    return hasCustomView(label) ? customViewFilePath() : QString();
}

QString CViewTemplateStore::takeDroppedNotice()
{
    if (m_droppedTemplates <= 0 || m_droppedTold)
        return QString();
    m_droppedTold = true;
    return tr("用户模板文件“%1”中的模板超过%2个：只显示前%2个，其后的%3个未显示。保存模板时，该文件会原样保留为“%4”。")
        .arg(QDir::toNativeSeparators(customViewFilePath()))
        .arg(MaxUserTemplates)
        .arg(m_droppedTemplates)
        .arg(QDir::toNativeSeparators(m_droppedCopy));
}

void CViewTemplateStore::clear()
{
    m_sweep.stop();
    m_sweep.forgetKept();
    m_droppedTemplates = 0;
    m_droppedCopy.clear();
    m_droppedTold = false;
    m_namesOutsideTheList.reset();
    m_picturesKnown = false;
    setCustomViews(QJsonArray());
    m_defaultViews = QJsonArray();
    m_layouts = QJsonArray();
}

bool CViewTemplateStore::loadCopyItems(QJsonArray items)
{
    m_copyObjects.clear();
    m_copyArrays.clear();
    for (const QJsonValue &value : qAsConst(items)) {
        const QJsonObject item = value.toObject();
        const QString id = item.value(QStringLiteral("CopyItemID")).toString();
        if (id.isEmpty())
            continue;
        const QString type = item.value(QStringLiteral("Type")).toString();
        const QJsonValue content = item.value(QStringLiteral("Value"));
        if (type == QLatin1String("JsonObject"))
            m_copyObjects.insert(id, content.toObject());
        else if (type == QLatin1String("JsonArray"))
            m_copyArrays.insert(id, content.toArray());
    }
    return true;
}

QJsonObject CViewTemplateStore::copyObject(QString id) const
{
    return m_copyObjects.value(id);
}

QJsonArray CViewTemplateStore::copyArray(QString id) const
{
    return m_copyArrays.value(id);
}

QJsonObject CViewTemplateStore::resolveCopyObject(QJsonObject object) const
{
    const auto it = object.constFind(QStringLiteral("JsonObject"));
    if (it == object.constEnd())
        return object;
    return copyObject(it.value().toString());
}

QJsonObject CViewTemplateStore::findView(const QString &label) const
{
    int i = indexOfLabel(m_defaultViews, label);
    if (i >= 0)
        return m_defaultViews.at(i).toObject();
    i = customViewIndex(label);
    return i >= 0 ? m_customViews.at(i).toObject() : QJsonObject();
}

QJsonObject CViewTemplateStore::findCustomView(const QString &label) const
{
    const int i = customViewIndex(label);
    return i >= 0 ? m_customViews.at(i).toObject() : QJsonObject();
}

QJsonObject CViewTemplateStore::findLayout(int id) const
{
    for (const QJsonValue &value : m_layouts) {
        QJsonObject layout = value.toObject();
        if (layout.value(QStringLiteral("id")).toInt() == id)
            return layout;
    }
    return QJsonObject();
}

bool CViewTemplateStore::hasDefaultView(const QString &label) const
{
    return indexOfLabel(m_defaultViews, label) >= 0;
}

bool CViewTemplateStore::hasCustomView(const QString &label) const
{
    return customViewIndex(label) >= 0;
}

bool CViewTemplateStore::hasLayout(int id) const
{
    for (const QJsonValue &value : m_layouts) {
        if (value.toObject().value(QStringLiteral("id")).toInt() == id)
            return true;
    }
    return false;
}

int CViewTemplateStore::customViewIndex(const QString &label) const
{
    return m_customIndex.value(label, -1);
}

bool CViewTemplateStore::saveCustomViews(CSaveFailure *failure)
{
    return commitCustomViews(m_customViews, QString(), failure);
}

bool CViewTemplateStore::commitCustomViews(const QJsonArray &list, const QString &label, CSaveFailure *failure)
{
    const QString path = m_config.userConfigPath().absoluteFilePath(QLatin1String(kCustomViewFile));
    // A copy the write keeps of the file names pictures too.
    const bool keepsCopy = SaveFile::isMarkedDamaged(path) || SaveFile::isMarkedTrimmed(path);
    QString cause;
    if (!writeFileAtomically(path, QJsonDocument(list).toJson(), true, &cause)) {
        if (failure) {
            const QString what =
                label.isEmpty() ? tr("用户模板") : tr("用户模板“%1”").arg(LayoutBounds::shownName(label));
            *failure = CSaveFailure(what, QLatin1String(kCustomViewFile), cause);
        }
        return false;
    }
    if (keepsCopy)
        m_namesOutsideTheList.reset();
    setCustomViews(list);
    return true;
}

QString CViewTemplateStore::saveRefusal(const QString &label) const
{
    if (hasCustomView(label) || m_customViews.size() < MaxUserTemplates)
        return QString();
    return tr("用户模板最多%1个，已经存满，新模板不能保存。请先在模板库中删除一个模板，或用已有模板的名称保存（覆盖该模板）。")
        .arg(MaxUserTemplates);
}

bool CViewTemplateStore::saveCustomView(QJsonObject view, CSaveFailure *failure)
{
    const QString label = view.value(QStringLiteral("label")).toString();
    const QString refusal = saveRefusal(label);
    if (!refusal.isEmpty()) {
        if (failure)
            *failure = CSaveFailure(tr("用户模板“%1”").arg(LayoutBounds::shownName(label)),
                                    QLatin1String(kCustomViewFile), refusal);
        return false;
    }
    QJsonArray list = m_customViews;
    const int i = indexOfLabel(list, label);
    const QJsonObject replaced = i >= 0 ? list.at(i).toObject() : QJsonObject();
    if (i >= 0)
        list.replace(i, view);
    else
        list.append(view);
    if (!commitCustomViews(list, label, failure))
        return false;
    if (i >= 0)
        removePictureOf(replaced);
    emit fileSaveEnd(view);
    return true;
}

bool CViewTemplateStore::deleteCustomView(QWidget *parent, QString label, bool force, CSaveFailure *failure)
{
    if (customViewIndex(label) < 0)
        return false;
    const QString question = tr("确认永久删除模板 %1 吗？").arg(LayoutBounds::shownName(label));
    if (!force && !(m_prompts && m_prompts->confirm(parent, question)))
        return false;
    // The list may have changed while the question was open.
    QJsonArray list = m_customViews;
    const int i = indexOfLabel(list, label);
    if (i < 0)
        return false;
    const QJsonObject deleted = list.at(i).toObject();
    list.removeAt(i);
    if (!commitCustomViews(list, label, failure))
        return false;
    removePictureOf(deleted);
    emit viewDelete(label);
    return true;
}

void CViewTemplateStore::removePictureOf(const QJsonObject &view) const
{
    // Only a picture the program named; one another template still names stays.
    const QString icon = view.value(QStringLiteral("icon")).toString();
    const QString path = picturePath(icon);
    if (path.isEmpty() || isPictureNamed(icon, nullptr))
        return;
    const QFileInfo picture(path);
    // Whatever else has taken the picture's name (a link, a folder, a FIFO) is not the template's.
    if (picture.isSymLink() || !picture.isFile())
        return;
    // Not reported: the template is gone either way; a picture left behind costs only room.
    if (!QFile::remove(path))
        qWarning().noquote() << "Cannot remove the picture of a deleted template:" << path;
}

bool CViewTemplateStore::isPictureNamed(const QString &name, const QString *exceptLabel) const
{
    for (const QJsonValue &other : m_customViews) {
        if (other.toObject().value(QStringLiteral("icon")).toString() == name
            && !(exceptLabel && labelOf(other) == *exceptLabel))
            return true;
    }
    return isNamedOutsideTheList(name, exceptLabel);
}

bool CViewTemplateStore::isNamedOutsideTheList(const QString &name, const QString *exceptLabel) const
{
    if (!m_namesOutsideTheList)
        m_namesOutsideTheList = readNamesOutsideTheList();
    const CPictureNames &names = *m_namesOutsideTheList;
    return !names.known() || (exceptLabel ? names.namesApartFrom(name, *exceptLabel) : names.names(name));
}

CPictureNames CViewTemplateStore::readNamesOutsideTheList() const
{
    // Asked only when a picture may go or be written, which is rare: the files are parsed
    // whole then, not at the start. Those the last read left out are in the templates' file
    // itself until its first save, then in the copy that save kept; every copy names the
    // pictures of all its templates. A templates' file the last read did not take (damaged,
    // unreadable) is the copy its next save keeps.
    const QString custom = customViewFilePath();
    CPictureNames names;
    if (!m_picturesKnown)
        names.addKeptCopy(custom);
    else if (m_droppedTemplates > 0 && SaveFile::isMarkedTrimmed(custom))
        names.addTemplatesFile(custom);
    names.addKeptCopies(custom);
    if (!names.known())
        qWarning().noquote() << "Pictures the kept copies of the templates may name are kept: cannot read"
                             << names.unknownFile() << "," << names.unknownCause();
    return names;
}

void CViewTemplateStore::removeUnusedPictures()
{
    if (m_picturesKnown)
        m_sweep.start(customViewFilePath());
}

bool CViewTemplateStore::relabelCustomView(const QString &oldLabel, const QString &newLabel, CSaveFailure *failure)
{
    QJsonArray list = m_customViews;
    // A template of the new name is one the user agreed to replace: it goes in the same
    // write, so that a failed write costs neither.
    const int replaced = indexOfLabel(list, newLabel);
    const QJsonObject replacedView = replaced >= 0 ? list.at(replaced).toObject() : QJsonObject();
    if (replaced >= 0)
        list.removeAt(replaced);
    const int i = indexOfLabel(list, oldLabel);
    if (i < 0)
        return false;
    QJsonObject view = list.at(i).toObject();
    view.insert(QStringLiteral("label"), newLabel);
    list.replace(i, view);
    if (!commitCustomViews(list, oldLabel, failure))
        return false;
    if (replaced >= 0) {
        removePictureOf(replacedView);
        emit viewDelete(newLabel);
    }
    emit viewRenameEnd(oldLabel, newLabel);
    return true;
}

bool CViewTemplateStore::renameCustomView(QWidget *parent, QString oldLabel, QString newLabel, CSaveFailure *failure)
{
    // Checked before anything is deleted, so that a rename that cannot happen
    // never costs the template of the new name.
    if (oldLabel == newLabel || customViewIndex(oldLabel) < 0)
        return false;
    if (customViewIndex(newLabel) >= 0) {
        const QString question = tr("模板 %1 已存在，确定要覆盖吗？").arg(LayoutBounds::shownName(newLabel));
        if (!(m_prompts && m_prompts->confirm(parent, question)))
            return false;
    }
    return relabelCustomView(oldLabel, newLabel, failure);
}

bool CViewTemplateStore::renameCustomViewWithDialog(QWidget *parent, QString oldLabel, QString &newLabel,
                                                    CSaveFailure *failure)
{
    if (!m_prompts) {
        qWarning() << "No one to ask for a template name";
        return false;
    }
    QString name;
    for (;;) {
        if (!m_prompts->inputName(parent, tr("编辑"), tr("输入新的模板名称"), oldLabel, kMaxNameLength, name))
            return false;
        switch (checkNameForm(name)) {
        case NameVerdict::Empty: m_prompts->warn(parent, tr("模板"), tr("模板名不允许为空！")); return false;
        case NameVerdict::BadCharacters:
            m_prompts->warn(parent, tr("模板"), tr("模板名称不允许包含特殊字符！"));
            return false;
        case NameVerdict::TooLong:
            // Asked again, showing the old label, not the refused one.
            m_prompts->warn(parent, tr("模板"), tr("模板名长度不正确，请限制在1-10个字符！"));
            continue;
        case NameVerdict::Ok:
        case NameVerdict::Reserved: // not the form's verdicts
        case NameVerdict::Taken: break;
        }
        break;
    }

    if (name == oldLabel || customViewIndex(oldLabel) < 0)
        return false;
    if (customViewIndex(name) >= 0) {
        if (!m_prompts->confirm(parent, tr("模板 %1 已存在，确定要覆盖吗？").arg(name)))
            return false;
    }
    if (!relabelCustomView(oldLabel, name, failure))
        return false;
    newLabel = name;
    return true;
}

bool CViewTemplateStore::hasNoSpecialCharacters(const QString &name)
{
    static const QRegExp allowed(QStringLiteral("[^\\^\\?？\\*\\|”<>:/\\\\\"\\s]*"), Qt::CaseSensitive);
    return allowed.exactMatch(name);
}

CViewTemplateStore::NameVerdict CViewTemplateStore::checkNameForm(const QString &name, NameLength length)
{
    if (name.isEmpty())
        return NameVerdict::Empty;
    if (!hasNoSpecialCharacters(name))
        return NameVerdict::BadCharacters;
    if (length == NameLength::Limited && name.length() > kMaxNameLength)
        return NameVerdict::TooLong;
    return NameVerdict::Ok;
}

CViewTemplateStore::NameVerdict CViewTemplateStore::checkTemplateName(const QString &name) const
{
    const NameVerdict form = checkNameForm(name);
    if (form != NameVerdict::Ok)
        return form;
    if (hasDefaultView(name))
        return NameVerdict::Reserved;
    if (hasCustomView(name))
        return NameVerdict::Taken;
    return NameVerdict::Ok;
}

CViewTemplateStore::NameVerdict CViewTemplateStore::checkPageName(const QString &name, const QStringList &taken,
                                                                  NameLength length)
{
    const NameVerdict form = checkNameForm(name, length);
    if (form != NameVerdict::Ok)
        return form;
    return taken.contains(name) ? NameVerdict::Taken : NameVerdict::Ok;
}

bool CViewTemplateStore::isPictureName(const QString &name)
{
    static const QRegularExpression form(
        QStringLiteral("\\A\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}\\z"));
    return form.match(name).hasMatch();
}

QString CViewTemplateStore::picturePath(const QString &name) const
{
    return isPictureName(name) ? m_config.userConfigPath().absoluteFilePath(name) : QString();
}

QString CViewTemplateStore::pictureNameFor(const QString &label, const QString &icon, const QString &preferred) const
{
    for (const QString &name : {icon, preferred}) {
        if (!isPictureName(name))
            continue;
        const QFileInfo place(picturePath(name));
        if (!place.isSymLink() && (place.isFile() || !place.exists()) && !isPictureNamed(name, &label)) {
            m_sweep.keep(name);
            return name;
        }
    }
    const QString name = QUuid::createUuid().toString();
    m_sweep.keep(name);
    return name;
}

bool CViewTemplateStore::writePicture(const QString &name, const QByteArray &content) const
{
    const QString path = picturePath(name);
    if (path.isEmpty()) {
        qWarning().noquote() << "Not a picture's name, nothing written:" << name;
        return false;
    }
    SaveFile::WriteOptions options;
    options.links = SaveFile::Links::Refuse;
    return m_sweep.writeKept(name, [&] { return SaveFile::writeFile(path, content, options); });
}

bool CViewTemplateStore::setCustomViewText(QString label, QString text, CSaveFailure *failure)
{
    QJsonArray list = m_customViews;
    const int i = indexOfLabel(list, label);
    if (i < 0)
        return false;
    QJsonObject view = list.at(i).toObject();
    view.insert(QStringLiteral("text"), text);
    list.replace(i, view);
    if (!commitCustomViews(list, label, failure))
        return false;
    emit viewReTextEnd(label, text);
    return true;
}

bool CViewTemplateStore::exportCustomViews(QWidget *parent, QString label, CSaveFailure *failure)
{
    if (customViewIndex(label) < 0 || !m_prompts)
        return false;
    const QJsonObject view = findCustomView(label);
    const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    const QString path = m_prompts->saveFileName(
        parent, tr("导出"),
        desktop.absoluteFilePath(safeFileBaseName(LayoutBounds::shownName(label)) + QStringLiteral(".json")),
        tr("JSON FILES(*.json)"));
    if (path.isEmpty())
        return false;
    QString cause;
    if (writeFileAtomically(path, QJsonDocument(QJsonArray{view}).toJson(), true, &cause))
        return true;
    if (failure)
        *failure = CSaveFailure(tr("导出的模板“%1”").arg(LayoutBounds::shownName(label)), path, cause);
    return false;
}

bool CViewTemplateStore::exportView(QWidget *parent, QString name, QString folder, QJsonObject view,
                                    CSaveFailure *failure)
{
    if (view.isEmpty() || !m_prompts)
        return false;
    const QString path = m_prompts->saveFileName(
        parent, tr("导出"),
        QDir(folder).absoluteFilePath(safeFileBaseName(LayoutBounds::shownName(name)) + QStringLiteral(".json")),
        tr("JSON FILES(*.json)"));
    if (path.isEmpty())
        return false;
    QString cause;
    if (writeFileAtomically(path, QJsonDocument(view).toJson(), true, &cause))
        return true;
    if (failure)
        *failure = CSaveFailure(
            tr("导出的页面“%1”").arg(LayoutBounds::shownName(view.value(QStringLiteral("label")).toString())), path,
            cause);
    return false;
}

void CViewTemplateStore::recentCustomViews(QStringList &out) const
{
    const auto toDate = [](int d) { return QDate(d / 10000, (d % 10000) / 100, d % 100); };
    const QDate server = toDate(Quillon::GetHQServerDate());
    // From the end of the list, the newest first, until the bound is reached.
    QStringList recent;
    for (int i = m_customViews.size() - 1; i >= 0 && recent.size() < MaxRecentTemplates; --i) {
        const QJsonObject view = m_customViews.at(i).toObject();
        const QDate date = toDate(view.value(QStringLiteral("date")).toInt());
        // QDate::daysTo is 0 when either date is invalid: a template without a date is recent.
        if (date.daysTo(server) <= kRecentDays)
            recent << view.value(QStringLiteral("label")).toString();
    }
    std::reverse(recent.begin(), recent.end());
    out << recent;
}
