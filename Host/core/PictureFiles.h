#pragma once
// The pictures of files that buttons show (the template gallery's pictures in the user's
// folder): regular files only, never through a link. Each is decoded at the size it is shown (QImageReader::setScaledSize), once for
// every button that shows that file at that size, and kept while one of them shows it. A
// decode waits for its own turn of the event loop, one picture per turn: a gallery of large
// pictures paints at once and fills in, and input (a quit among it) is served between
// pictures. A picture whose buttons have all left the screen by its turn (a gallery scrolled
// past it) waits for the next paint that asks for it. The pictures held at once take at
// most MaxBytes together: past it a picture is not decoded, its buttons show none, and a
// warning says so once per run of such pictures. Owned by CHostContext; GUI thread only.

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>

#include <memory>

class QWidget;

class CPictureFiles : public QObject
{
    Q_OBJECT

public:
    // A file larger than this on either side is not decoded at all.
    static constexpr int MaxSide = 2048;
    // Far above what the gallery at its bounds holds: 100 pictures of a tile's size take
    // about 4 MB, 16 MB at twice the pixel density.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    class Picture
    {
    public:
        enum class State {
            Waiting, // its turn to be decoded has not come
            Shown,   // decoded: image holds it
            None,    // missing, unreadable, past MaxSide or past the bytes left
        };
        State state() const { return m_state; }
        const QImage &image() const { return m_image; }
        QSize size() const { return m_size; }
        ~Picture();

    private:
        friend class CPictureFiles;
        Picture(CPictureFiles *owner, const QString &path, const QSize &size);

        QPointer<CPictureFiles> m_owner;
        QString m_path;
        QSize m_size;
        State m_state = State::Waiting;
        bool m_queued = false;
        QImage m_image;
        // Repainted when the picture has had its turn.
        QList<QPointer<QWidget>> m_viewers;
    };
    using Use = std::shared_ptr<Picture>;

    explicit CPictureFiles(qint64 maxBytes = MaxBytes, QObject *parent = nullptr);
    ~CPictureFiles() override;

    // The picture of the file at path shown at size (in device pixels), for viewer, which is
    // repainted once it is decoded. Shared with every other use of that file at that size. A
    // viewer asks at each paint while the picture waits.
    Use use(const QString &path, const QSize &size, QWidget *viewer);

    // The bytes of the pictures held now, and the files decoded so far.
    qint64 bytesHeld() const { return m_bytes; }
    int decodes() const { return m_decodes; }
    int waiting() const { return int(m_waiting.size()); }

private:
    void decodeNext();
    void decode(Picture &picture);
    void forget(Picture &picture);

    const qint64 m_maxBytes;
    qint64 m_bytes = 0;
    int m_decodes = 0;
    // While set, pictures past the bytes left are not told again.
    bool m_refusing = false;
    QHash<QString, std::weak_ptr<Picture>> m_pictures;
    QList<std::weak_ptr<Picture>> m_waiting;
    // A timer, not a posted call: paints and input that came meanwhile go first.
    QTimer m_turn;
};
