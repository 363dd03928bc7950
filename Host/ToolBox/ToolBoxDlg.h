#pragma once
// The toolbox palette of one main window: a tab per permitted class of
// "config/toolbox.xml", a grid of item buttons per tab, and the launcher through
// which the window opens floating toolbox dialogs by id ("config/toolbox.json").

#include <QByteArray>
#include <QDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>

class CAbstractViewContainer;
class CCaptionBar;
class CIconButton;
class QGridLayout;
class QTabWidget;

class CToolBoxDlg : public QDialog
{
    Q_OBJECT

public:
    // The palette's open limit, stamped into every definition as "allOpenNum".
    static constexpr int OpenLimit = 15;

    CToolBoxDlg(const QByteArray &frameId, QWidget *parent);

    // The program folder whose "config" the palettes read; the application's folder unless set.
    static QString programDir();
    static void setProgramDir(const QString &folder);

    QByteArray frameId() const { return m_frameId; }

    QWidget *openDialog(int viewtype);
    QWidget *openDefinitionInGroup(const QJsonObject &definition, const QString &group);
    QWidget *openDialogInGroup(int viewtype, const QString &group);
    QWidget *openDialogById(int viewtype);
    QWidget *openDefinitionInGroupNow(QJsonObject definition, const QString &group);

    // A copy of the definition of a dialog id; empty when there is none.
    QJsonObject definition(int viewtype) const { return m_definitions.value(viewtype); }

    bool loadToolBoxJson(const QFileInfo &file);
    bool loadToolBoxXml(const char *path);

    void placeDialog(QWidget *dialog);

    // The first link group no open toolbox dialog of any main window uses; empty when all are taken.
    static QString freeLinkGroup();
    // Where a new dialog of size `size` goes beside the others on the screens' available areas;
    // false when no screen gives it a place.
    static bool findPlacement(const QSize &size, QList<QRect> others, const QList<QRect> &areas, QPoint *place);

    QTabWidget *tabWidget() const { return m_tabs; }
    CCaptionBar *captionBar() const { return m_caption; }
    const QList<CIconButton *> &itemButtons() const { return m_buttons; }
    // The account asset widget of each tab page that has one.
    QMap<QWidget *, QWidget *> accountAssetWidgets() const { return m_assetWidgets; }

signals:
    void sigToClose();

public slots:
    void onItemClicked(const QString &dialogIds, int isWs, int related);

protected:
    void leaveEvent(QEvent *event) override;

private:
    void loadConfig();
    QWidget *createAccountAssetWidget(int dialogId);
    static void applyFixedSize(const QJsonObject &definition, QWidget *widget);
    CAbstractViewContainer *container() const;
    // The container's dialog of the definition, with a non-empty group written into it;
    // null for an empty definition or when nothing was built.
    QDialog *openInContainer(QJsonObject definition, const QString &group) const;

    QByteArray m_frameId;
    QMap<int, QJsonObject> m_definitions;
    QList<CIconButton *> m_buttons;
    QList<QGridLayout *> m_grids;
    QList<QWidget *> m_pages;
    QMap<QWidget *, QWidget *> m_assetWidgets;
    QTabWidget *m_tabs = nullptr;
    QGridLayout *m_outer = nullptr;
    CCaptionBar *m_caption = nullptr;
};
