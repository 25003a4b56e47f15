#pragma once
#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <exception>

namespace quenvia {

// An error value that carries a message; it can be thrown and caught like any other error.
// The error view checks whether the error of a failed screen is one of these.
class ErrorModel : public std::exception
{
public:
    ErrorModel() = default;
    explicit ErrorModel(QString message);

    const QString &message() const { return m_message; }
    void setMessage(QString message);

    const char *what() const noexcept override;

    bool operator==(const ErrorModel &other) const { return m_message == other.m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

size_t qHash(const ErrorModel &error, size_t seed = 0) noexcept;

} // namespace quenvia

template <>
struct std::hash<quenvia::ErrorModel>
{
    size_t operator()(const quenvia::ErrorModel &error) const noexcept { return quenvia::qHash(error); }
};
