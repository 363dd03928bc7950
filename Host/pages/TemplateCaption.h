#pragma once
// The hover strip of an editable gallery tile: delete, export and rename buttons.

#include <QWidget>

class CImageButton;

class CTemplateCaption : public QWidget
{
    Q_OBJECT

public:
    explicit CTemplateCaption(QWidget *parent);

    CImageButton *deleteButton() const { return m_delete; }
    CImageButton *exportButton() const { return m_export; }
    CImageButton *editButton() const { return m_edit; }

private:
    CImageButton *m_delete = nullptr;
    CImageButton *m_export = nullptr;
    CImageButton *m_edit = nullptr;
};
