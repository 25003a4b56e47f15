#include "api/ApiPath.h"

#include "api/ApiParameters.h"
#include "api/PercentEncoding.h"

namespace quenvia {

ApiPath &ApiPath::append(QStringView literal)
{
    m_text += literal;
    return *this;
}

ApiPath &ApiPath::segment(const QString &value)
{
    // These would name another resource however they were escaped: URL
    // parsers resolve dot segments and an empty one drops a path level.
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String(".."))
        m_problem = QStringLiteral("empty or dot path segment");
    m_text += QString::fromLatin1(percentEncodeSegment(value.toUtf8()));
    return *this;
}

ApiPath &ApiPath::segment(const QUuid &id)
{
    m_text += ApiParameters::uuidText(id);
    return *this;
}

ApiPath &ApiPath::segment(qint64 number)
{
    m_text += QString::number(number);
    return *this;
}

QString ApiPath::withoutQuery() const
{
    const qsizetype q = m_text.indexOf(QLatin1Char('?'));
    return q < 0 ? m_text : m_text.left(q);
}

QByteArray ApiPath::percentEncodeSegment(const QByteArray &utf8)
{
    return percentEncode(utf8, isUnreservedByte);
}

} // namespace quenvia
