/*
 * Serves the palette and the fonts by name. loadFonts() registers the font files and records the
 * family each one reports; font() looks the family up there and falls back to the system font. A
 * font asked for before loadFonts() has run is therefore the system one, and the QFont already
 * handed out does not change afterwards. The table of faces ties together the name, file and
 * weight that both methods rely on.
 */
#include "components/Theme.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace quenvia {

namespace {

struct Face
{
    const char *name;
    const char *file;
    QFont::Weight weight;
};

// The names are what callers pass to font(), matched exactly and with case; a new face needs its
// row here.
constexpr Face faces[] = {
    {"Montserrat-Bold", "Montserrat_700Bold.ttf", QFont::Bold},
    {"Montserrat-SemiBold", "Montserrat_600SemiBold.ttf", QFont::DemiBold},
    {"Montserrat", "Montserrat_400Regular.ttf", QFont::Normal},
};

// Registered families per face name; filled once at start-up on the main thread.
QHash<QString, QString> &loadedFaces()
{
    static QHash<QString, QString> map;
    return map;
}

const Face *findFace(const QString &name)
{
    for (const Face &face : faces) {
        if (name == QLatin1String(face.name))
            return &face;
    }
    return nullptr;
}

} // namespace

// PrimaryOverlayColor is PrimaryColor with alpha 0x66, 102 of 255, so 40% opaque.
QColor Theme::color(const QString &name)
{
    // Made once, shared for the run.
    static const QHash<QString, QColor> palette{
        {QStringLiteral("PrimaryColor"), QColor(0xFF, 0x6B, 0x2C)},
        {QStringLiteral("PrimaryOverlayColor"), QColor(0xFF, 0x6B, 0x2C, 0x66)},
        {QStringLiteral("BackgroundColor"), QColor(0x14, 0x16, 0x1C)},
        {QStringLiteral("BackgroundDarkestColor"), QColor(0x0B, 0x0C, 0x10)},
        {QStringLiteral("ProgressBarBackgroundColor"), QColor(0x3A, 0x3D, 0x46)},
        {QStringLiteral("TextMuted"), QColor(0x8A, 0x8F, 0x9C)},
        {QStringLiteral("TextMutedSelected"), QColor(0x1B, 0x1D, 0x23)},
        {QStringLiteral("UnselectedButton"), QColor(0x2A, 0x2D, 0x35)},
        {QStringLiteral("Grey"), QColor(0x9E, 0xA3, 0xAE)},
        {QStringLiteral("Black"), QColor(0x00, 0x00, 0x00)},
        {QStringLiteral("BlackMidnight"), QColor(0x0E, 0x10, 0x15)},
    };
    return palette.value(name);
}

QFont Theme::font(const QString &face, qreal size)
{
    const Face *known = findFace(face);
    const auto family = loadedFaces().constFind(face);
    // Both checks are needed: the name must be in the table for its weight, and its file must have
    // registered for its family.
    if (!known || family == loadedFaces().constEnd())
        return systemFont(size);
    QFont font(*family);
    // Several files can report the same family name, so the weight is what picks the face among
    // them.
    font.setWeight(known->weight);
    // Pixel sizes are whole and must be above zero: 23.5 becomes 24, and 0.2 rounds to 0 and is
    // raised to 1.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QFont Theme::systemFont(qreal size, int weight)
{
    QFont font = QGuiApplication::font();
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

int Theme::loadFonts(const QString &folder)
{
    int count = 0;
    const QDir dir(folder);
    for (const Face &face : faces) {
        const QString path = dir.filePath(QString::fromLatin1(face.file));
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        // addApplicationFont() returns -1 for a file it cannot load; such a face is skipped like a
        // missing one and font() falls back for it.
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            continue;
        // Keyed by face name, so loading again replaces the entry, though the face is counted
        // again in that call's result.
        loadedFaces().insert(QString::fromLatin1(face.name), families.first());
        ++count;
    }
    return count;
}

bool Theme::hasFace(const QString &face)
{
    return loadedFaces().contains(face);
}

} // namespace quenvia
