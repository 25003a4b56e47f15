#pragma once
#include <QUuid>
#include <QtGlobal>

#include <vector>

namespace quenvia {

// One key of a digit pad: a number with an identity of its own, so that two
// keys of the same number are still two keys. No equality of its own.
struct Unique
{
    qint64 value = 0;
    QUuid id;

    // Written as an integer literal: every value made gets a fresh id.
    Unique(qint64 value) : value(value), id(QUuid::createUuid()) {}

    // The pad's keys in their order: 1 to 9, then 0.
    static std::vector<Unique> digitPad()
    {
        std::vector<Unique> digits;
        digits.reserve(10);
        for (qint64 d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
            digits.emplace_back(d);
        return digits;
    }
};

} // namespace quenvia
