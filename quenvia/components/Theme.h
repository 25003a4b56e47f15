#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quenvia {

// The shared look: colours by name and the font rule.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primaryColor READ primaryColor CONSTANT)
    Q_PROPERTY(QColor primaryOverlayColor READ primaryOverlayColor CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    Q_PROPERTY(QColor backgroundDarkestColor READ backgroundDarkestColor CONSTANT)
    Q_PROPERTY(QColor progressBarBackgroundColor READ progressBarBackgroundColor CONSTANT)
    Q_PROPERTY(QColor textMuted READ textMuted CONSTANT)
    Q_PROPERTY(QColor textMutedSelected READ textMutedSelected CONSTANT)
    Q_PROPERTY(QColor unselectedButton READ unselectedButton CONSTANT)
    Q_PROPERTY(QColor grey READ grey CONSTANT)
    Q_PROPERTY(QColor black READ black CONSTANT)
    Q_PROPERTY(QColor blackMidnight READ blackMidnight CONSTANT)

public:
    using QObject::QObject;

    // A colour of the palette by its name ("PrimaryColor", …); an unknown name
    // gives an invalid colour.
    Q_INVOKABLE static QColor color(const QString &name);

    // The font rule: "Montserrat-Bold", "Montserrat-SemiBold" or "Montserrat"
    // at the size in points (one point is one logical pixel of the 1920 × 1080
    // scene); the system font at that size when the face is not loaded.
    Q_INVOKABLE static QFont font(const QString &face, qreal size);
    // The system font at the size, regular weight unless given.
    Q_INVOKABLE static QFont systemFont(qreal size, int weight = QFont::Normal);

    // Registers the bundled Montserrat faces found in the folder; missing files
    // are skipped. Returns the number of faces registered.
    static int loadFonts(const QString &folder);
    // Whether a face name is served by a registered font file.
    static bool hasFace(const QString &face);

    static QColor primaryColor() { return color(QStringLiteral("PrimaryColor")); }
    static QColor primaryOverlayColor() { return color(QStringLiteral("PrimaryOverlayColor")); }
    static QColor backgroundColor() { return color(QStringLiteral("BackgroundColor")); }
    static QColor backgroundDarkestColor() { return color(QStringLiteral("BackgroundDarkestColor")); }
    static QColor progressBarBackgroundColor() { return color(QStringLiteral("ProgressBarBackgroundColor")); }
    static QColor textMuted() { return color(QStringLiteral("TextMuted")); }
    static QColor textMutedSelected() { return color(QStringLiteral("TextMutedSelected")); }
    static QColor unselectedButton() { return color(QStringLiteral("UnselectedButton")); }
    static QColor grey() { return color(QStringLiteral("Grey")); }
    static QColor black() { return color(QStringLiteral("Black")); }
    static QColor blackMidnight() { return color(QStringLiteral("BlackMidnight")); }
};

} // namespace quenvia
