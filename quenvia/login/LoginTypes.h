/*
 * Maps the sign-in classes to QML names through empty structs that are never instantiated. The
 * base and the digit pad are types only, while the three screen view models can be created in QML.
 */
#pragma once
#include "viewmodels/common/DigitPadModel.h"
#include "viewmodels/login/AuthByPhoneViewModel.h"
#include "viewmodels/login/AuthPhoneCodeViewModel.h"
#include "viewmodels/login/AuthViewModel.h"

#include <QtQml/qqmlregistration.h>

// The sign-in view models under their QML names; the screens create their own.
namespace quenvia::qml {

// The name lets shared QML code accept any of the view models derived from this base.
struct LoginViewModelBaseType
{
    Q_GADGET
    QML_FOREIGN(quenvia::LoginViewModelBase)
    QML_NAMED_ELEMENT(LoginViewModelBase)
    QML_UNCREATABLE("The sign-in screens' common part.")
};

struct AuthViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::AuthViewModel)
    QML_NAMED_ELEMENT(AuthViewModel)
};

struct AuthByPhoneViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::AuthByPhoneViewModel)
    QML_NAMED_ELEMENT(AuthByPhoneViewModel)
};

struct AuthPhoneCodeViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::AuthPhoneCodeViewModel)
    QML_NAMED_ELEMENT(AuthPhoneCodeViewModel)
};

// Only the view model can supply a pad, so QML binds to the one it is given.
struct DigitPadModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::DigitPadModel)
    QML_NAMED_ELEMENT(DigitPadModel)
    QML_UNCREATABLE("A digit pad comes with its view model.")
};

} // namespace quenvia::qml
