#pragma once
#include <QByteArray>
#include <QObject>
#include <QUrl>

namespace quenvia {

// Holds one remote image's address and, once there is one, the image's encoded
// bytes. It loads nothing itself.
class ImageService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QByteArray image READ image CONSTANT)

public:
    explicit ImageService(QUrl url, QObject *parent = nullptr) : QObject(parent), m_url(std::move(url)) {}

    QUrl url() const { return m_url; }
    // Empty: no image.
    QByteArray image() const { return m_image; }

private:
    const QUrl m_url;
    QByteArray m_image;
};

} // namespace quenvia
