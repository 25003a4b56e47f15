#pragma once
#include <QString>
#include <QUuid>

namespace quenvia {

// A path under the API base URL. Fixed text is taken as written; text that
// comes from data goes in through segment(), percent-encoded, so an id, key or
// uri can never change which endpoint is called.
class ApiPath
{
public:
    ApiPath() = default;
    ApiPath(const char *literal) : m_text(QString::fromUtf8(literal)) {}
    ApiPath(QString literal) : m_text(std::move(literal)) {}

    // Appends fixed text.
    ApiPath &append(QStringView literal);
    // Appends one data segment: letters, digits and "-._~" stay, all else is
    // %XX per UTF-8 byte. An empty, "." or ".." segment makes the path invalid.
    ApiPath &segment(const QString &value);
    // The upper-case 8-4-4-4-12 form.
    ApiPath &segment(const QUuid &id);
    ApiPath &segment(qint64 number);

    const QString &text() const { return m_text; }
    bool isValid() const { return m_problem.isEmpty(); }
    // Why the path is invalid; names no data.
    const QString &problem() const { return m_problem; }
    // The path without its query, for log lines.
    QString withoutQuery() const;

    static QByteArray percentEncodeSegment(const QByteArray &utf8);

private:
    QString m_text;
    QString m_problem;
};

} // namespace quenvia
