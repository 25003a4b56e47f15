/*
 * Registers the classes behind the detail pages with QML through empty carrier structs, leaving
 * the classes themselves free of registration macros. The page view models can be created in QML,
 * the row models and the shared asset base only referred to, and the texts are reached as a
 * singleton.
 */
#pragma once
// The detail pages' view models as QML sees them.
#include "viewmodels/details/AssetDetailViewModel.h"
#include "viewmodels/details/DetailTexts.h"
#include "viewmodels/details/MovieDetailViewModel.h"
#include "viewmodels/details/PersonViewModel.h"
#include "viewmodels/details/SeasonViewModel.h"
#include "viewmodels/details/SerialDetailViewModel.h"
#include "viewmodels/common/AssetRowModel.h"
#include "viewmodels/common/PersonRowModel.h"
#include "viewmodels/common/SeasonRowModel.h"

#include <QtQml/qqmlregistration.h>

namespace quenvia::qml {

// Registered although QML cannot create it, so that QML code can use it as a type.
struct AssetDetailViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::AssetDetailViewModel)
    QML_NAMED_ELEMENT(AssetDetailViewModel)
    QML_UNCREATABLE("The film and series pages make their own.")
};

struct MovieDetailViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::MovieDetailViewModel)
    QML_NAMED_ELEMENT(MovieDetailViewModel)
};

struct SerialDetailViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::SerialDetailViewModel)
    QML_NAMED_ELEMENT(SerialDetailViewModel)
};

struct SeasonViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::SeasonViewModel)
    QML_NAMED_ELEMENT(SeasonViewModel)
};

struct PersonViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::PersonViewModel)
    QML_NAMED_ELEMENT(PersonViewModel)
};

// A singleton is used by its name and has one instance per QML engine, so anything it holds is
// shared by all pages of that engine.
struct DetailTextsType
{
    Q_GADGET
    QML_FOREIGN(quenvia::DetailTexts)
    QML_NAMED_ELEMENT(DetailTexts)
    QML_SINGLETON
};

// QML gets instances from a view model; the name lets it declare properties of this type.
struct AssetRowModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::AssetRowModel)
    QML_NAMED_ELEMENT(AssetRowModel)
    QML_UNCREATABLE("Made by its view model.")
};

struct PersonRowModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::PersonRowModel)
    QML_NAMED_ELEMENT(PersonRowModel)
    QML_UNCREATABLE("Made by its view model.")
};

struct SeasonRowModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::SeasonRowModel)
    QML_NAMED_ELEMENT(SeasonRowModel)
    QML_UNCREATABLE("Made by its view model.")
};

} // namespace quenvia::qml
