#pragma once
// View templates: the system ones ("default_view.json"), the user's own
// ("custom_view.json"), the JSON view layouts ("layout.json") and the copy items
// ("panel_editor_view.json") that page and panel descriptions share.

#include "core/PictureNames.h"
#include "core/PictureSweep.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Quillon {
class CSystemConfig;
}
class CSaveFailure;
class IHostPrompts;
class QWidget;

class CViewTemplateStore : public QObject
{
    Q_OBJECT

public:
    // The most user templates read from custom_view.json, and the most the recent list names.
    // Each user template is two tiles of the gallery (three when recent), about 2 ms to build
    // and show (bench_gallery, bench_loginstart): a start can show a gallery in each of its
    // windows, and at these bounds all of them cost about one ordinary start. A trader keeps
    // tens. Past the first bound, the rest of the file is told once and kept whole beside it
    // by its next save. A save that would add a template past it is refused: what the next
    // start would not show is never taken.
    static constexpr int MaxUserTemplates = 100;
    static constexpr int MaxRecentTemplates = 50;

    CViewTemplateStore(Quillon::CSystemConfig &config, IHostPrompts *prompts);
    // Not owned; asks every question the store has. Failed writes are no questions: they
    // are handed back to the caller, which tells the user.
    void setPrompts(IHostPrompts *prompts) { m_prompts = prompts; }

    // Reads the four documents; a missing or malformed one leaves its list empty. Then starts
    // removing what no template needs (removeUnusedPictures).
    bool loadViews();
    // Stops the removal under way first.
    void clear();

    QJsonArray defaultViews() const { return m_defaultViews; }
    QJsonArray customViews() const { return m_customViews; }
    QJsonArray layouts() const { return m_layouts; }

    QJsonObject findView(const QString &label) const;
    QJsonObject findCustomView(const QString &label) const;
    QJsonObject findLayout(int id) const;
    bool hasDefaultView(const QString &label) const;
    bool hasCustomView(const QString &label) const;
    // The user's templates' file.
    QString customViewFilePath() const;
    // The file findView(label) reads its template from (the system's or the user's); empty
    // when there is none.
    QString templateFilePath(const QString &label) const;
    bool hasLayout(int id) const;

    // Every change of the user's templates is written first and takes effect (and is
    // announced) only once written: a failed write leaves the list as it was and hands
    // failure what was not saved and why. False when refused, declined or not written.
    bool saveCustomViews(CSaveFailure *failure = nullptr);
    // Refused (failure says why) when it would add a template past the bound: saveRefusal. The
    // template it replaces takes its picture along, unless a template still names it.
    bool saveCustomView(QJsonObject view, CSaveFailure *failure = nullptr);
    // Empty when a template of label may be saved: one of that label is replaced, and a new
    // one is added only while the user templates are fewer than MaxUserTemplates. Otherwise
    // what the user is told: the bound, and what to do. Asked before anything is written.
    QString saveRefusal(const QString &label) const;
    // The user templates the last read of the file left out past MaxUserTemplates.
    int droppedUserTemplates() const { return m_droppedTemplates; }
    // What the user is told of those: once per read that left some out, empty after that.
    QString takeDroppedNotice();
    // The functions that ask the user ask over parent, the window the user acts in.
    // Asks first unless forced. The template's picture goes with it.
    bool deleteCustomView(QWidget *parent, QString label, bool force, CSaveFailure *failure = nullptr);
    // Asks before it replaces a template of the new name.
    bool renameCustomView(QWidget *parent, QString oldLabel, QString newLabel, CSaveFailure *failure = nullptr);
    bool renameCustomViewWithDialog(QWidget *parent, QString oldLabel, QString &newLabel,
                                    CSaveFailure *failure = nullptr);
    bool setCustomViewText(QString label, QString text, CSaveFailure *failure = nullptr);
    // Exports to a file the user chooses; false when there is nothing to export, the user
    // cancelled or the file could not be written (failure says which and why).
    bool exportCustomViews(QWidget *parent, QString label, CSaveFailure *failure = nullptr);
    bool exportView(QWidget *parent, QString name, QString folder, QJsonObject view, CSaveFailure *failure = nullptr);
    // Labels of the user templates saved within 7 days of the quote server's date (or with no
    // date), in list order; of more than MaxRecentTemplates, the last ones (new templates are
    // appended).
    void recentCustomViews(QStringList &out) const;

    // The name rules of template labels and page (tab) names, each answered by the first
    // rule the name breaks, in this order. The callers show the message that belongs to the
    // verdict and decide what follows: Taken may be an offer to replace, TooLong a new try.
    enum class NameVerdict {
        Ok,
        Empty,
        BadCharacters, // white space or any of ^ ? ？ \ * | " ” < > : /
        TooLong,       // over kMaxNameLength
        Reserved,      // a system template's label
        Taken,         // a user template's label, or another page's name
    };
    Q_ENUM(NameVerdict)
    // In UTF-16 units, as QString::length counts them: a character outside the BMP takes two.
    static constexpr int kMaxNameLength = 10;
    enum class NameLength { Limited, Unlimited };

    // The form every name has: not empty, no special character, not too long.
    static NameVerdict checkNameForm(const QString &name, NameLength length = NameLength::Limited);
    // A label to save a user template under: the form, then no system template's label, then
    // no user template's label.
    NameVerdict checkTemplateName(const QString &name) const;
    // A page's name: the form, then none of taken (compared as they are, case and all).
    static NameVerdict checkPageName(const QString &name, const QStringList &taken,
                                     NameLength length = NameLength::Limited);
    // A template's picture is only ever a file the program named: "{" and a uuid's hex digits
    // and dashes "}", as QUuid writes it. No other name a file holds (one of the user's files,
    // a copy kept beside one, a save's temporary) is read, written or removed as a picture.
    static bool isPictureName(const QString &name);
    // The picture's file in the user folder; empty for a name that is no picture name. A
    // picture is read, written and removed only as a regular file under that name.
    QString picturePath(const QString &name) const;
    // The picture a template of label is saved with: icon when it is a picture name that no
    // template of another label names (nor one past the bound, nor one of a copy kept of the
    // templates' file) and whose place holds a regular file or nothing, else preferred when
    // that is one such, else a new one. A page saved from a copy or an import never writes over
    // another template's picture, and a link, a folder or a special file in a picture's place
    // stays as it is. No removal of unused pictures takes the name from then on.
    QString pictureNameFor(const QString &label, const QString &icon, const QString &preferred) const;
    // Writes the picture of that name, never through a link: false (and logged) when name is no
    // picture name or its place holds anything but a regular file. No removal of unused
    // pictures takes the name from then on, nor the write's temporaries meanwhile.
    bool writePicture(const QString &name, const QByteArray &content) const;
    // Starts removing, away from the GUI thread (CPictureSweep), the regular files of the user
    // folder that no template needs: a picture that no template names, in the templates' file
    // (past the bound too) or in any copy kept of it, and every picture write's temporary; a
    // picture the program names meanwhile stays. Nothing while the templates' file was not read
    // whole since the last load (a link that leads nowhere or to itself, an unreadable, too
    // large or damaged file), and no picture while it or a copy cannot be read whole now. At a
    // start (loadViews) and when a gallery opens; nothing when a removal is under way already.
    void removeUnusedPictures();
    // Waits until the removal under way has ended; stops it first (a quit).
    void waitForPictureSweep() { m_sweep.wait(); }
    void stopPictureSweep() { m_sweep.stop(); }

    // Copy items: {"JsonObject": id} stands for the object copy item of that id.
    bool loadCopyItems(QJsonArray items);
    QJsonObject copyObject(QString id) const;
    QJsonArray copyArray(QString id) const;
    QJsonObject resolveCopyObject(QJsonObject object) const;

signals:
    void templateChanged(QJsonObject temp);
    void fileSaveEnd(QJsonObject view);
    // Every open page that holds the template follows a rename (no page is looked for by the store).
    void viewRenameEnd(QString old_label, QString new_label);
    void viewDelete(QString label);
    void viewReTextEnd(QString label, QString text);

private:
    static bool hasNoSpecialCharacters(const QString &name);
    int customViewIndex(const QString &label) const;
    // The list becomes the store's, with the index of its labels.
    void setCustomViews(const QJsonArray &list);
    // The picture of a template that has left the list goes too, unless a template still names it.
    void removePictureOf(const QJsonObject &view) const;
    // Whether a user template names the picture, those of exceptLabel aside (none when null):
    // those past the bound and those of the copies kept of the templates' file too, and when
    // they cannot be read it is taken as named.
    bool isPictureNamed(const QString &name, const QString *exceptLabel) const;
    bool isNamedOutsideTheList(const QString &name, const QString *exceptLabel) const;
    // What the templates past the bound (while the file still holds them) and the kept copies
    // of the file name.
    CPictureNames readNamesOutsideTheList() const;
    // Replaces a template of the new name in the same write.
    bool relabelCustomView(const QString &oldLabel, const QString &newLabel, CSaveFailure *failure);
    // Writes list and makes it the store's; on failure hands failure the template (label,
    // when not empty) and the cause, and keeps the old list.
    bool commitCustomViews(const QJsonArray &list, const QString &label, CSaveFailure *failure);

    Quillon::CSystemConfig &m_config;
    IHostPrompts *m_prompts = nullptr;
    QJsonArray m_defaultViews;
    QJsonArray m_customViews;
    // The first index of each label of m_customViews: lookups by label cost the same
    // whatever the list holds.
    QHash<QString, int> m_customIndex;
    QJsonArray m_layouts;
    int m_droppedTemplates = 0;
    // The name the file as read is kept under, and whether the user was told of it.
    QString m_droppedCopy;
    bool m_droppedTold = false;
    // Whether the last load read the templates' file whole (or found none): only then does a
    // picture no template names go.
    bool m_picturesKnown = false;
    // What names pictures outside the list (readNamesOutsideTheList), read when first asked
    // and again after a save that kept a copy of the file.
    mutable std::optional<CPictureNames> m_namesOutsideTheList;
    // Every picture name the program took since the last load is kept from the sweep.
    mutable CPictureSweep m_sweep;
    QMap<QString, QJsonObject> m_copyObjects;
    QMap<QString, QJsonArray> m_copyArrays;
};
