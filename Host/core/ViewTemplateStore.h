#pragma once
// View templates: the system ones ("default_view.json"), the user's own
// ("custom_view.json"), the JSON view layouts ("layout.json") and the copy items
// ("panel_editor_view.json") that page and panel descriptions share.

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Quillon {
class CSystemConfig;
}
class IHostPrompts;

class CViewTemplateStore : public QObject
{
    Q_OBJECT

public:
    CViewTemplateStore(Quillon::CSystemConfig &config, IHostPrompts *prompts);
    // Not owned; asks every question the store has.
    void setPrompts(IHostPrompts *prompts) { m_prompts = prompts; }

    // Reads the four documents; a missing or malformed one leaves its list empty.
    bool loadViews();
    void clear();

    QJsonArray defaultViews() const { return m_defaultViews; }
    QJsonArray customViews() const { return m_customViews; }
    QJsonArray layouts() const { return m_layouts; }

    QJsonObject findView(const QString &label) const;
    QJsonObject findCustomView(const QString &label) const;
    QJsonObject findLayout(int id) const;
    bool hasDefaultView(const QString &label) const;
    bool hasCustomView(const QString &label) const;
    bool hasLayout(int id) const;

    // Every change of the user's templates is written first and takes effect (and is
    // announced) only once written: a failed write leaves the list as it was, and the
    // user is told what was not saved and why.
    bool saveCustomViews();
    bool saveCustomView(QJsonObject view);
    // Asks first unless forced.
    bool deleteCustomView(QString label, bool force);
    // Asks before it replaces a template of the new name.
    bool renameCustomView(QString oldLabel, QString newLabel);
    bool renameCustomViewWithDialog(QString oldLabel, QString &newLabel);
    bool setCustomViewText(QString label, QString text);
    void exportCustomViews(QString label);
    bool exportView(QString name, QString folder, QJsonObject view);
    // Labels of the user templates saved within 7 days of the quote server's date.
    void recentCustomViews(QStringList &out) const;

    // The character rule of template labels and tab names: no white space and none of ^ ? ？ \ * | " ” < > : /.
    static bool hasNoSpecialCharacters(const QString &name);
    // A thumbnail's name must keep the file inside the user folder.
    static bool isPlainFileName(const QString &name);

    // Copy items: {"JsonObject": id} stands for the object copy item of that id.
    bool loadCopyItems(QJsonArray items);
    QJsonObject copyObject(QString id) const;
    QJsonArray copyArray(QString id) const;
    QJsonObject resolveCopyObject(QJsonObject object) const;

signals:
    void templateChanged(QJsonObject temp);
    void fileSaveEnd(QJsonObject view);
    void viewRenameEnd(QString old_label, QString new_label);
    void viewDelete(QString label);
    void viewReTextEnd(QString label, QString text);

private:
    int customViewIndex(const QString &label) const;
    // Replaces a template of the new name in the same write.
    bool relabelCustomView(const QString &oldLabel, const QString &newLabel);
    // Writes list and makes it the store's; on failure tells the user, naming the
    // template (label, when not empty) and the cause, and keeps the old list.
    bool commitCustomViews(const QJsonArray &list, const QString &label);

    Quillon::CSystemConfig &m_config;
    IHostPrompts *m_prompts = nullptr;
    QJsonArray m_defaultViews;
    QJsonArray m_customViews;
    QJsonArray m_layouts;
    QMap<QString, QJsonObject> m_copyObjects;
    QMap<QString, QJsonArray> m_copyArrays;
};
