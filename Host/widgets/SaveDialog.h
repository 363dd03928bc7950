#pragma once
// Small fixed-size frameless notice: caption with a title, one centred line of text and
// the buttons "关闭" and "前往设置". Both buttons only close / hide it; an owner that
// wants to open a settings page connects its own reaction to "set_btn".

#include "ui_SaveDialog.h"

#include <QDialog>

class CCaptionBar;

class SaveDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SaveDialog(QWidget *parent = nullptr);
    ~SaveDialog() override;

    void setTitle(const QString &title);
    void setText(const QString &text);

private:
    CCaptionBar *m_caption = nullptr;
    Ui_SaveDialog m_ui;
};
