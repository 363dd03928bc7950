#pragma once
// Push button drawn entirely by the skin: one image chosen by the button's state
// (from a frame strip or from separate images), an optional translucent or rounded
// background and an optional centred text.

#include "core/PictureFiles.h"

#include <QHash>
#include <QImage>
#include <QPushButton>
#include <QString>

class QPainter;
class QRectF;

// Rules every skin-drawn button follows, so that CImageButtonEX looks and reacts
// exactly like CImageButton where the two overlap.
namespace SkinButton {
// What isHovered() answers for both buttons.
bool isCursorOver(const QWidget *button);
// A finite alpha fills the whole area translucently; otherwise the background is an
// opaque rounded rectangle.
void paintBackground(QPainter *painter, const QRectF &area, const QString &key, double alpha, double radius);
} // namespace SkinButton

class CImageButton : public QPushButton
{
    Q_OBJECT
public:
    // How the image is chosen; the frame count and index go to the skin.
    enum ImageButtonMode {
        NoImage = 0,
        SingleFrame = 1,   // one frame in every state
        PressedStrip = 2,  // normal, pressed
        HoverStrip = 3,    // normal, hover, pressed/checked
        FullStrip = 4,     // normal, hover, pressed/checked, disabled
        SeparateImages = 5 // one image per state
    };

    explicit CImageButton(QWidget *parent = nullptr);

    void setImage(const QString &image, int mode, bool flagA, bool flagB);
    void setImages(const QString &normal, const QString &hover, const QString &pressed, const QString &disabled);
    // Pictures from files (a template's picture in the user's folder), through the guard of
    // the user's files and decoded at the size the button shows them, in a turn of their own
    // (CPictureFiles): the button shows none until then. One larger than MaxFileImageSide on
    // a side is not decoded.
    void setImageFiles(const QString &normal, const QString &hover, const QString &pressed, const QString &disabled);
    static constexpr int MaxFileImageSide = CPictureFiles::MaxSide;
    // The file picture the current state shows as decoded: null while its turn has not come,
    // or when it cannot be shown. picturePending: the picture shown last still waits for its turn.
    QImage filePicture() const;
    bool picturePending() const;
    void setTextOffset(int offset);
    void setTextVisible(bool visible);
    void setColorKeys(const QString &textColorKey, const QString &backgroundKey);
    void setBackgroundAlpha(double alpha);
    void setRadius(double radius);
    // A labelled button in the skin's default button colours, slightly rounded.
    void setDefaultButtonLook();

    int imageMode() const { return m_imageMode; }
    // The image name, frame count and frame index the next paint uses for the current state.
    struct Frame
    {
        QString image;
        int count;
        int index;
    };
    Frame currentFrame() const;
    // Hover is worked out from the cursor, not from enter/leave bookkeeping, so that
    // a button that moved under a resting cursor still shows the right state.
    bool isHovered() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void checkStateSet() override;

private:
    void storeImages(const QString &normal, const QString &hover, const QString &pressed, const QString &disabled,
                     bool files);

    int m_imageMode = NoImage;
    QString m_normalImage;
    QString m_hoverImage;
    QString m_pressedImage;
    QString m_disabledImage;
    QString m_textColorKey;
    QString m_backgroundKey;
    bool m_flagA = false;
    bool m_flagB = false;
    bool m_imagesAreFiles = false;
    // The file picture shown, at the size it was last shown.
    CPictureFiles::Use filePictureFor(const QString &path);
    // The pictures of setImageFiles in use, by file name.
    QHash<QString, CPictureFiles::Use> m_fileImages;
    int m_textOffset = 0;
    bool m_textVisible = false;
    double m_configuredAlpha;
    double m_currentAlpha;
    double m_radius = 0.0;
};
