/*
 * Formats a season count and a shortened description for display, keeping no state between calls.
 */
#include "viewmodels/details/DetailTexts.h"

#include "helpers/StringHelper.h"

#include <QTextBoundaryFinder>

namespace quenvia {

QString DetailTexts::seasonCountText(int count)
{
    return StringHelper::pluralize(count, QStringLiteral("Сезон"), QStringLiteral("Сезона"), QStringLiteral("Сезонов"));
}

QString DetailTexts::shortDescription(const QString &description)
{
    constexpr int shownCharacters = 300;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, description);
    int shown = 0;
    qsizetype end = 0;
    while (shown < shownCharacters) {
        const qsizetype next = graphemes.toNextBoundary();
        // A negative boundary means the text ended within the limit, so short and empty texts come
        // back unchanged.
        if (next < 0)
            return description;
        end = next;
        ++shown;
    }
    // A text of exactly 300 clusters ends at size() and gets no dots.
    return end >= description.size() ? description : description.left(end) + QStringLiteral("...");
}

} // namespace quenvia
