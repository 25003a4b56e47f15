#pragma once
#include <QObject>

namespace quenvia {

namespace PinCodeView {
Q_NAMESPACE

// The PIN code screen's mode; QML reads them as PinCodeView.Check, ….
enum class State { Check = 0, SetNew = 1, Reminder = 2 };
Q_ENUM_NS(State)

} // namespace PinCodeView

using PinCodeViewState = PinCodeView::State;

} // namespace quenvia
