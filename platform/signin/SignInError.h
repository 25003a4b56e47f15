#pragma once
#include <QString>

#include <stdexcept>

namespace quenvia {

// A failure reported by the platform's account sign-in (the user closed the
// sheet, the platform account is not available, the platform failed).
// The text is English for logs; it never holds a token.
class SignInError : public std::runtime_error
{
public:
    enum class Code {
        // The user dismissed the sheet.
        canceled,
        // This device offers no platform account sign-in.
        unavailable,
        // The platform's own request failed.
        failed,
        unknown,
    };

    SignInError(Code code, const QString &description);

    Code code() const { return m_code; }
    QString description() const { return QString::fromUtf8(what()); }

private:
    Code m_code;
};

} // namespace quenvia
