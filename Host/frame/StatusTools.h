#pragma once
// Tools a main window opens from its own buttons, and the notices the notice store
// announces: the news centre (stock announcements), the condition-alert dialog and the
// popup notice, fetched from the notice server and shown in a web dialog.

#include "core/InfoProvider.h"
#include "core/RepeatedWarning.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class CImageButton;
class CViewContainer;
class QWidget;

class CStatusTools
{
    // One of the main window's controllers: its texts stay in the window's translation
    // context, where the catalogues keep them.
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    // frame: the main window the buttons, messages and dialogs belong to.
    CStatusTools(QWidget &frame, CViewContainer &views);
    ~CStatusTools();
    Q_DISABLE_COPY(CStatusTools)

    // Neither button sits in a layout of the window; they go with this object.
    CImageButton *newsButton() const;
    CImageButton *alertButton() const;

    void openNewsCenter();
    // Asks to start the condition alerts when they are off, then shows what they picked.
    void openStockAlert();
    // A popup notice the user has not opened yet is marked opened and shown once the
    // notice store's thread, which waits for this call, has gone on.
    void onNewInfoNotify(InfoProviderNotifyType type);

private:
    void showNoticePopup(const QString &id);

    QWidget &m_frame;
    CViewContainer &m_views;
    // The notice server's answers may be refused one after another.
    CRepeatedWarning m_warnings{QStringLiteral("notices")};
    QPointer<CImageButton> m_newsButton;
    QPointer<CImageButton> m_alertButton;
};
