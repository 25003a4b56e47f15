/*
 * Translates between mpv's tagged node trees and Qt values. Reading recurses through lists and
 * maps and copies what it finds, so the result does not depend on the node afterwards. Writing
 * covers one flat map of strings, laid out as parallel key and value arrays whose pointers lead
 * into storage the map object holds.
 */
#include "platform/media/MpvNode.h"

#include <QVariantList>
#include <QVariantMap>

#include <cstring>

namespace quenvia {

namespace {

QVariant variantOf(const mpv_node &node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return node.u.flag != 0;
    case MPV_FORMAT_INT64:
        return qlonglong(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i)
            list.append(variantOf(node.u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), variantOf(node.u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}

} // namespace

QVariant MpvNodeView::toVariant() const
{
    return variantOf(m_node);
}

// Compares keys in order and converts only the first match. A missing key and a value of an
// unhandled format both come back as a null QVariant.
QVariant MpvNodeView::mapValue(const char *key) const
{
    if (m_node.format != MPV_FORMAT_NODE_MAP)
        return {};
    for (int i = 0; i < m_node.u.list->num; ++i)
        if (std::strcmp(m_node.u.list->keys[i], key) == 0)
            return variantOf(m_node.u.list->values[i]);
    return {};
}

MpvStringMap::MpvStringMap(QList<std::pair<QByteArray, QByteArray>> entries)
    : m_entries(std::move(entries))
{
    for (auto &[key, value] : m_entries) {
        m_keys.push_back(key.data());
        mpv_node node{};
        node.format = MPV_FORMAT_STRING;
        node.u.string = value.data();
        m_values.push_back(node);
    }
    // The array addresses are taken only after the loop, since push_back may move the buffers
    // while they grow.
    m_list.num = int(m_entries.size());
    m_list.keys = m_keys.data();
    m_list.values = m_values.data();
    m_node.format = MPV_FORMAT_NODE_MAP;
    m_node.u.list = &m_list;
}

} // namespace quenvia
