/*
 * Keeps the description as UTF-8 in the base exception, from which description() decodes it.
 */
#include "platform/signin/SignInError.h"

namespace quenvia {

SignInError::SignInError(Code code, const QString &description)
    : std::runtime_error(description.toStdString()), m_code(code)
{
}

} // namespace quenvia
