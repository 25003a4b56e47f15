#pragma once
#include <QByteArray>

namespace quenvia {

// Every byte for which keep() is false becomes "%" and two upper-case hex digits.
QByteArray percentEncode(const QByteArray &utf8, bool (*keep)(unsigned char));

// ASCII letters, digits and "-._~".
bool isUnreservedByte(unsigned char c);

} // namespace quenvia
