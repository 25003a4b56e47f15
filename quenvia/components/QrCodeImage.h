#pragma once
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quenvia {

// Draws a text as a QR code, scaled to fit without smoothing so the modules
// stay sharp; when no code can be made it draws the failure picture (a cross
// in a circle) instead.
class QrCodeImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY textChanged)
    Q_PROPERTY(int modules READ modules NOTIFY textChanged)

public:
    explicit QrCodeImage(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isValid() const { return !m_code.isNull(); }
    // Modules per side of the symbol, quiet zone included; 0 without a code.
    int modules() const { return m_code.width(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
    QImage m_code;
};

} // namespace quenvia
