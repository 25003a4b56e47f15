/*
 * Gives existing C++ classes their QML names without touching those classes. Each struct is an
 * empty carrier: QML_FOREIGN points the registration at the real class, and QML_NAMED_ELEMENT sets
 * the name that QML files write. Entries marked uncreatable can be used as property types and for
 * their enums, but QML cannot instantiate them; the others are created by the screens that declare
 * them.
 */
#pragma once
// The catalogue's view models as QML sees them. The types live in the service library, free of QML;
// this header alone names them for the QML module.
#include "viewmodels/catalogue/AssetCollectionViewModel.h"
#include "viewmodels/catalogue/CardListModel.h"
#include "viewmodels/catalogue/CatalogueCard.h"
#include "viewmodels/catalogue/ItemsetRowsModel.h"
#include "viewmodels/catalogue/ItemsetTabViewModel.h"
#include "viewmodels/catalogue/MyViewModel.h"
#include "viewmodels/catalogue/SectionViewModel.h"

#include <QJSEngine>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace quenvia::qml {

struct ItemsetTabViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::ItemsetTabViewModel)
    QML_NAMED_ELEMENT(ItemsetTabViewModel)
    QML_UNCREATABLE("Each tab screen makes its own view model.")
};

struct SectionViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::SectionViewModel)
    QML_NAMED_ELEMENT(SectionViewModel)
    QML_UNCREATABLE("Each tab screen makes its own view model.")
};

// With no uncreatable mark, QML instantiates this one itself, which works only while the class has
// a default constructor.
struct HomeViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::HomeViewModel)
    QML_NAMED_ELEMENT(HomeViewModel)
};

struct MoviesViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::MoviesViewModel)
    QML_NAMED_ELEMENT(MoviesViewModel)
};

struct SerialsViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::SerialsViewModel)
    QML_NAMED_ELEMENT(SerialsViewModel)
};

struct KidsViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::KidsViewModel)
    QML_NAMED_ELEMENT(KidsViewModel)
};

struct MyViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::MyViewModel)
    QML_NAMED_ELEMENT(MyViewModel)
};

struct AssetCollectionViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::AssetCollectionViewModel)
    QML_NAMED_ELEMENT(AssetCollectionViewModel)
};

// Registered so that QML can name the type of a model it receives from a view model.
struct ItemsetRowsModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::ItemsetRowsModel)
    QML_NAMED_ELEMENT(ItemsetRowsModel)
    QML_UNCREATABLE("Made by its view model.")
};

struct CardListModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::CardListModel)
    QML_NAMED_ELEMENT(CardListModel)
    QML_UNCREATABLE("Made by its view model.")
};

namespace CardKindType {
// A namespace has no class to carry a gadget, so Q_NAMESPACE supplies the meta-object that the
// registration hangs on.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quenvia::CardKind)
QML_NAMED_ELEMENT(CardKind)
} // namespace CardKindType

} // namespace quenvia::qml
