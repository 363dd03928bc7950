#pragma once
// Modal dialog in which the logged-in user changes the trade password. The entries
// are checked while they are typed and again on OK; the change goes to the trade
// library, whose result comes back through a registered callback.

#include "ui_RegisterDlg.h"

#include <QDialog>
#include <QString>

class QThread;

class CRegisterDlg : public QDialog
{
    Q_OBJECT
public:
    // The argument does not become the dialog's parent: the dialog is a window of its own.
    explicit CRegisterDlg(QWidget *parent = nullptr);
    ~CRegisterDlg() override;

    // Builds a dialog, runs it and destroys it when it ends.
    static void showModal(QWidget *parent);

    // The form, for the tests.
    Ui::CRegisterDlg *form() { return &m_ui; }

public slots:
    void OnChangePasswordClicked();
    void OnLineTextChanged(QString text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend void modifyPasswordCallback(const char *json, void *user);

    bool validateField(QObject *sender);
    void submitPasswordChange();
    void setInputsEnabled(bool on);
    void setErrorText(const QString &text);
    void onModifyPasswordResult(const char *json);

    Ui::CRegisterDlg m_ui;
    QThread *const m_ownThread;
};

// Registered with the trade library; `user` is the dialog, null when it has withdrawn.
// A call on the dialog's thread is handled inside the call, any other is copied and
// queued, and dropped if the dialog is gone by then.
void modifyPasswordCallback(const char *json, void *user);
