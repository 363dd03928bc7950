#pragma once
// Frameless start-up dialog that connects the framework's quote connection, shows
// its progress and retries on failure: twice silently, then it asks the user.

#include "login/MovableUI.h"
#include "ui_Initialize.h"

#include <QDialog>
#include <QString>

#include <Quillon/Quillon.h>

class CInitializeDlg : public CMovableUI<QDialog>
{
    Q_OBJECT

public:
    explicit CInitializeDlg(Quillon::CQuillonConnection *connection);
    ~CInitializeDlg() override;

    void onInitializeProgress(const QString &text, int total, int done);
    void onComplete(bool ok);

    int failureCount() const { return m_failures; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void reconnect();

    Quillon::CQuillonConnection *m_connection;
    Ui_Initialize m_ui;
    // Per dialog, so that a later dialog again retries before it asks.
    int m_failures = 0;
};
