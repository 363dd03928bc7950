#pragma once
// The frameless "about this system" box: logo, rights, application name, version
// line and the notice on rights and technical risks.

#include "ui_AboutDlg.h"

#include <QDialog>

class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget *parent = nullptr);
    ~CAboutDlg() override;

    Ui::CAboutDlg *form() { return &m_ui; }

private:
    Ui::CAboutDlg m_ui;
};
