#pragma once
#include <QByteArray>
#include <QList>
#include <QVariant>

#include <mpv/client.h>

#include <utility>
#include <vector>

namespace quenvia {

// A read-only view of an mpv_node that mpv owns.
class MpvNodeView
{
public:
    explicit MpvNodeView(const mpv_node &node) : m_node(node) {}
    // Strings, numbers, flags, lists and maps as their QVariant forms; anything else null.
    QVariant toVariant() const;
    // The value under key when the node is a map, else null.
    QVariant mapValue(const char *key) const;

private:
    const mpv_node &m_node;
};

// A map of strings built for mpv (a key-value option such as demuxer-lavf-o); owns its storage.
class MpvStringMap
{
public:
    explicit MpvStringMap(QList<std::pair<QByteArray, QByteArray>> entries);
    MpvStringMap(const MpvStringMap &) = delete;
    MpvStringMap &operator=(const MpvStringMap &) = delete;
    mpv_node *node() { return &m_node; }

private:
    QList<std::pair<QByteArray, QByteArray>> m_entries;
    std::vector<char *> m_keys;
    std::vector<mpv_node> m_values;
    mpv_node_list m_list{};
    mpv_node m_node{};
};

} // namespace quenvia
