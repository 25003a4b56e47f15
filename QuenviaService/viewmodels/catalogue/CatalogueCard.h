#pragma once
#include "models/AssetCollectionModel.h"
#include "models/AssetModel.h"
#include "models/PersonModel.h"
#include "viewmodels/common/QuenviaRoute.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <variant>

namespace quenvia {

namespace CardKind {
Q_NAMESPACE

// Which card component draws one entry of a row or grid.
enum Kind {
    // The large carousel banner of an asset.
    Banner,
    // The wide continue-watching card with its progress bar.
    ContinueWatching,
    // The portrait poster card of an asset.
    Poster,
    // The text tile of an asset collection.
    Collection,
    // The "Смотреть все" tile after the cards, opening the row's whole collection.
    SeeAll,
    // The portrait card of a person.
    Person,
};
Q_ENUM_NS(Kind)

} // namespace CardKind

// The collection a "Смотреть все" tile opens.
struct SeeAllTarget
{
    QString uri;
    QString title;
};

// One entry of a row or grid: the card to draw and the value it is built from.
struct CatalogueCard
{
    CardKind::Kind kind = CardKind::Poster;
    std::variant<AssetModel, AssetCollectionModel, PersonModel, SeeAllTarget> value;

    static CatalogueCard ofAsset(CardKind::Kind kind, const AssetModel &asset) { return {kind, asset}; }
    static CatalogueCard ofCollection(const AssetCollectionModel &collection)
    {
        return {CardKind::Collection, collection};
    }
    static CatalogueCard ofPerson(const PersonModel &person) { return {CardKind::Person, person}; }
    static CatalogueCard seeAll(const QString &uri, const QString &title)
    {
        return {CardKind::SeeAll, SeeAllTarget{uri, title}};
    }

    // What the entry stands for: the asset, collection or person id; the null id for a "see all" tile.
    // Two entries with the same kind and key are the same card, whatever else changed.
    QUuid key() const;
    bool isSameCard(const CatalogueCard &other) const { return kind == other.kind && key() == other.key(); }
    // What selecting the card opens: an asset's page (the player at the resume position for a
    // continue-watching card), the collection of a tile, the person's page.
    QuenviaRoute route() const;
};

} // namespace quenvia
