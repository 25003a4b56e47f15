/*
 * Keeps the message beside its UTF-8 bytes, so what() can return a pointer without allocating.
 */
#include "models/ErrorModel.h"

namespace quenvia {

ErrorModel::ErrorModel(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

void ErrorModel::setMessage(QString message)
{
    m_message = std::move(message);
    // Must follow each message change; pointers from earlier what() calls become invalid.
    m_utf8 = m_message.toUtf8();
}

const char *ErrorModel::what() const noexcept
{
    return m_utf8.constData();
}

size_t qHash(const ErrorModel &error, size_t seed) noexcept
{
    return qHash(error.message(), seed);
}

} // namespace quenvia
