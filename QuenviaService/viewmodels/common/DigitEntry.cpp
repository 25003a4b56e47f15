/*
 * Builds a digit string one key at a time, with type, erase and clear all going through setText,
 * the one place that changes it and emits changed().
 */
#include "viewmodels/common/DigitEntry.h"

namespace quenvia {

DigitEntry::DigitEntry(int length, QObject *parent) : QObject(parent), m_length(length) {}

bool DigitEntry::type(int digit)
{
    if (!accepts(digit))
        return false;
    // accepts() has bounded the digit to 0..9, so the sum stays within '0'..'9'.
    setText(m_text + QChar(u'0' + digit));
    return isFull();
}

void DigitEntry::erase()
{
    if (!m_text.isEmpty())
        setText(m_text.chopped(1));
}

void DigitEntry::clear()
{
    setText({});
}

void DigitEntry::setText(const QString &text)
{
    // Clearing an empty entry therefore emits nothing.
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT changed();
}

} // namespace quenvia
