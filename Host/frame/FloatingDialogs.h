#pragma once
// The floating toolbox dialogs of one main window: its toolbox palette, the dialogs
// modules open together under one configuration identifier and feed with a stock, and
// the dialogs kept in "toolboxLayoutDlg.json" across runs.

#include "core/ArrangementBounds.h"
#include "core/RepeatedWarning.h"
#include "core/RestoreBudget.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class CAbstractViewContainer;
class CToolBoxDlg;
class CToolBoxLayoutDlg;
class CViewContainer;
class QDialog;
class QWidget;

class CFloatingDialogs : public QObject
{
    Q_OBJECT

public:
    // frame: the main window the palette belongs to and whose screen restored dialogs fall back on.
    CFloatingDialogs(QWidget &frame, const QByteArray &frameId, CViewContainer &views);
    ~CFloatingDialogs() override;

    // The palette, created hidden on first use.
    CToolBoxDlg *palette();
    // The caption button that opens the palette.
    void setPaletteAnchor(QWidget *button);
    // Shows a hidden palette, under the anchor on its screen when the anchor is visible.
    void showPalette();
    // Opens the palette as showPalette does the first time, then hides or shows it.
    void togglePalette();
    // A dialog of the palette, by number.
    QWidget *showDialog(int dialogNumber);
    // Brings every floating dialog of the window up, minimised and hidden ones too.
    void showAll();
    // Whether window is one of this main window's floating dialogs.
    bool holds(const QWidget *window) const;
    // The floating dialog of views that is the active window, if any.
    static CToolBoxLayoutDlg *activeDialog(const CAbstractViewContainer &views);

    // Dialogs opened together for one configuration identifier (replacing an earlier list,
    // whose dialogs still count as open until they finish); each leaves its group when it
    // finishes, an emptied group goes, and dialogs deleted without finishing drop out.
    void setGroup(const QString &id, const QList<QDialog *> &dialogs);
    QMap<QString, QList<QDialog *>> groups() const;
    void dialogFinished(QDialog *dialog);
    // Opens the "dialogs" of a configuration in one free link group and records them under
    // its "unique_id"; nothing when every link group is in use. Dialogs of configurations
    // open at once are at most MaxConfiguredDialogs: the rest are not opened, logged once a run.
    void openConfig(const QJsonObject &config);
    // A module's message may list any number of dialogs, each a window of its own: as many as
    // a start restores at the most.
    static constexpr int MaxConfiguredDialogs = CRestoreBudget::MaxDialogs;
    // The dialogs save() writes and their panels.
    ArrangementCounts arrangement() const;
    // The stock and parameters of a configuration handed to the panel of every dialog
    // recorded under id (CToolBoxLayoutDlg::takeStock).
    void feed(const QString &id, const QJsonObject &stock, const QJsonObject &param);

    // Reopens the dialogs of "toolboxLayoutDlg.json" as far as the restore budget allows;
    // those that cannot be opened in this run are kept to be written back as they were.
    void restore();
    // Writes the open dialogs, followed by those restore could not reopen. False (error
    // says why) when it failed.
    bool save(QString *error = nullptr);
    // Dialogs restored before the window first showed go over it once it is up.
    void raiseRestored();

private:
    QWidget &m_frame;
    QByteArray m_frameId;
    CViewContainer &m_views;
    QPointer<CToolBoxDlg> m_palette;
    QPointer<QWidget> m_anchor;
    QMap<QString, QList<QPointer<QDialog>>> m_groups;
    // Every dialog recorded for a configuration that has not finished, whether a later list
    // of its identifier replaced its own or not: what MaxConfiguredDialogs counts. One
    // deleted without finishing leaves by itself.
    QList<QPointer<QDialog>> m_configured;
    QJsonArray m_unrestored;
    QList<QPointer<QDialog>> m_toRaise;
    CRepeatedWarning m_warnings{QStringLiteral("floating dialogs")};
};
