#pragma once
// A tile of the panel toolbox: a small picture button over a centred name, with a hover frame.

#include "pages/GridTile.h"

#include <QString>

class CImageButton;
class QLabel;

class CGridToolBoxItem : public CGridTile
{
    Q_OBJECT

public:
    CGridToolBoxItem(const QString &icon, const QString &label, const QString &tooltip, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    CImageButton *iconButton() const { return m_icon; }
    QLabel *textLabel() const { return m_textLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setupForm();

    CImageButton *m_icon = nullptr;
    QLabel *m_textLabel = nullptr;
    QString m_label;
};
