#pragma once
#include <QObject>
#include <QString>

namespace quenvia {

// A code typed on the digit pad: up to a fixed number of digits, added and
// removed one at a time. Main thread only.
class DigitEntry : public QObject
{
    Q_OBJECT

public:
    explicit DigitEntry(int length, QObject *parent = nullptr);

    int length() const { return m_length; }
    const QString &text() const { return m_text; }
    int size() const { return int(m_text.size()); }
    bool isEmpty() const { return m_text.isEmpty(); }
    bool isFull() const { return m_text.size() >= m_length; }
    // A digit from 0 to 9 while there is room for it.
    bool accepts(int digit) const { return digit >= 0 && digit <= 9 && !isFull(); }

    // Adds the digit if accepts() it; true when the entry is then full.
    bool type(int digit);
    // Removes the last digit, if any.
    void erase();
    void clear();

Q_SIGNALS:
    void changed();

private:
    void setText(const QString &text);

    const int m_length;
    QString m_text;
};

} // namespace quenvia
