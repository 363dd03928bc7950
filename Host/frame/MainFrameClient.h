#pragma once
// The central widget of a main window, built from the form "client": left
// strip, caption row, two navigation rows, the page stack and the status bar.
// Other code reaches the form's widgets directly.

#include "ui_client.h"

#include <QWidget>

class CMainFrameClient : public QWidget, public Ui::client
{
    Q_OBJECT

public:
    explicit CMainFrameClient(QWidget *parent = nullptr);
    ~CMainFrameClient() override;
};
