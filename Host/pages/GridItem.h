#pragma once
// A tile of the template gallery: a picture button, a name, a one-line description
// (editable in place on user tiles), a hover frame and, for editable tiles, the hover
// strip with delete, export and rename buttons.

#include "pages/GridTile.h"

#include <QRect>
#include <QString>

class CImageButton;
class CTemplateCaption;
class QLabel;
class QLineEdit;

class CGridItem : public CGridTile
{
    Q_OBJECT

public:
    // editable: hover strip and an editable description; user: the picture is an image
    // file of the user configuration folder, not a skin image; hideText: no description line.
    CGridItem(const QString &icon, const QString &label, const QString &text, const QString &tooltip, bool editable,
              bool user, bool hideText, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    // The whole description; the line shows it cut while the user is not editing it.
    QString text() const { return m_text; }
    // A changed description is announced as the user's edit is.
    void setText(const QString &text);
    // The stored description shown again after an edit that could not be stored, without
    // announcing it: nothing changed that needs storing.
    void restoreText(const QString &stored);
    bool isEditable() const { return m_editable; }
    // The hover strip of an editable tile, made when first wanted (most tiles are never
    // hovered); null for the others.
    CTemplateCaption *caption();

    CImageButton *iconButton() const { return m_icon; }
    QLabel *textLabel() const { return m_textLabel; }
    QLineEdit *lineEdit() const { return m_lineEdit; }

signals:
    void textChanged(QString text, QWidget *item);
    void onDeleteClicked(QString label, QWidget *item);
    void onExportClicked(QString label, QWidget *item);
    void onEditClicked(QString label, QWidget *item);
    // The user went into the description line (not back to it from a box or a popup): an
    // edit begins.
    void editStarted();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupForm();
    // What the line shows for a stored description: the placeholder when there is none.
    static QString shownText(const QString &stored);
    // The description into the line, quietly: whole while it is edited, else cut.
    void showText();
    void setEditing(bool editing);
    // Where the hover strip lies in the tile.
    QRect captionRect() const;

    CImageButton *m_icon = nullptr;
    QLabel *m_textLabel = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QString m_label;
    QString m_text;
    bool m_editing = false;
    bool m_editable = false;
    CTemplateCaption *m_caption = nullptr;
};
