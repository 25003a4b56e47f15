/*
 * Checks which signals views receive when the rows of a RowListModel are replaced, extended or
 * cleared. Entries is a small model on that base, Changes writes down its signals as short texts,
 * and texts() reads the rows back. Both tests compare the recorded signals with an exact list, so
 * the order of the signals counts as well as their ranges.
 */
#include "viewmodels/common/RowListModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace quenvia;

namespace {

// The id says which row an entry is, the text what it shows. The same id with a new text is a
// changed row, not a new one.
struct Entry
{
    int id = 0;
    QString text;
};

// The smallest list model on the base: entries keyed by id, their text the one role.
class Entries : public RowListModel
{
public:
    using RowListModel::RowListModel;

    int count() const override { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // isRow() has to come first: it keeps an index outside the list from reaching the vector.
        // Such an index, like a role other than display, gives an invalid QVariant.
        return isRow(index) && role == Qt::DisplayRole ? m_rows[size_t(index.row())].text : QVariant();
    }

    // The vector is handed to the base instead of being assigned here, because views must be told
    // about each edit through the base's model signals.
    void set(std::vector<Entry> rows) { syncRows(m_rows, std::move(rows), sameId); }
    void add(std::vector<Entry> rows) { appendRows(m_rows, std::move(rows)); }
    void clear() { clearRows(m_rows); }

private:
    std::vector<Entry> m_rows;
};

// "1a 2b": entries 1 and 2 with the texts "a" and "b".
std::vector<Entry> entries(const QString &spec)
{
    // The last character of a part is the text and what stands before it the id, so "12x" gives id
    // 12 and text "x". An empty spec gives no rows, since empty parts are skipped.
    std::vector<Entry> rows;
    for (const QString &part : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.push_back({part.left(part.size() - 1).toInt(), part.right(1)});
    return rows;
}

// Reads through rowCount() and data() as a view would, so rows "x" and "y" come out as "xy".
QString texts(const Entries &model)
{
    QString all;
    for (int row = 0; row < model.rowCount(); ++row)
        all += model.data(model.index(row), Qt::DisplayRole).toString();
    return all;
}

// Every change the views heard, in order: "reset", "insert 2-3", "remove 1-2", "change 0-1".
class Changes
{
public:
    explicit Changes(Entries &model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context, [this] { m_heard << QStringLiteral("reset"); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context, [this](const QModelIndex &, int first, int last) {
            // Both ends are inclusive, so a single row inserted at 2 reads "insert 2-2".
            m_heard << QStringLiteral("insert %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context, [this](const QModelIndex &, int first, int last) {
            m_heard << QStringLiteral("remove %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context, [this](const QModelIndex &from, const QModelIndex &to) {
            m_heard << QStringLiteral("change %1-%2").arg(from.row()).arg(to.row());
        });
    }
    QStringList heard() const { return m_heard; }

private:
    // Receiver of the connections above. They end when it is destroyed, so a model that outlives
    // this object does not call into it.
    QObject m_context;
    QStringList m_heard;
};

} // namespace

class RowListModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows the views keep are those at the head that stay; only a list with no such head starts afresh.
    void rowsFollowANewList_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<bool>("countChanged");

        QTest::newRow("first rows") << "" << "1a 2b" << QStringList{"insert 0-1"} << true;
        QTest::newRow("the same rows, new texts") << "1a 2b" << "1x 2y" << QStringList{"change 0-1"} << false;
        QTest::newRow("more rows") << "1a 2b" << "1a 2b 3c" << QStringList{"change 0-1", "insert 2-2"} << true;
        QTest::newRow("fewer rows") << "1a 2b 3c" << "1a 2b" << QStringList{"remove 2-2", "change 0-1"} << true;
        // Entry 1 is the shared head. Rows 1-2 go first, then the kept row 0 is refreshed, then
        // entry 4 comes in at row 1. The count falls from 3 to 2.
        QTest::newRow("another tail") << "1a 2b 3c" << "1a 4d" << QStringList{"remove 1-2", "change 0-0", "insert 1-1"} << true;
        // The list shrinks to one row and grows back to two, yet countChanged must stay silent
        // because the final count is the same.
        QTest::newRow("another tail of the same length") << "1a 2b" << "1a 5e" << QStringList{"remove 1-1", "change 0-0", "insert 1-1"} << false;
        // The ids are the same but the first one differs, so no head is shared and the list is
        // reset.
        QTest::newRow("another head") << "1a 2b" << "2b 1a" << QStringList{"reset"} << false;
        QTest::newRow("no rows left") << "1a 2b" << "" << QStringList{"reset"} << true;
        QTest::newRow("none before, none after") << "" << "" << QStringList{} << false;
    }

    void rowsFollowANewList()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, heard);
        QFETCH(bool, countChanged);

        Entries model;
        model.set(entries(before));
        // Attached after the first set(), so just the change under test is recorded.
        Changes changes(model);
        QSignalSpy counts(&model, &RowListModel::countChanged);
        model.set(entries(after));
        QCOMPARE(changes.heard(), heard);
        QCOMPARE(counts.size(), countChanged ? 1 : 0);
        QString expected;
        for (const Entry &entry : entries(after))
            expected += entry.text;
        QCOMPARE(texts(model), expected);
        // Read by name through the property system, the way QML sees it.
        QCOMPARE(model.property("count").toInt(), int(entries(after).size()));
    }

    // A page arrives at the end; an empty one changes nothing; clearing is one reset.
    void pagesAppendAndClearResets()
    {
        Entries model;
        Changes changes(model);
        model.add(entries("1a 2b"));
        model.add({});
        model.add(entries("3c"));
        QCOMPARE(texts(model), QStringLiteral("abc"));
        model.clear();
        // The second clear finds no rows and must stay silent: the list below holds one "reset".
        model.clear();
        QCOMPARE(changes.heard(), (QStringList{"insert 0-1", "insert 2-2", "reset"}));
        QCOMPARE(model.rowCount(), 0);
        // An empty model has no row 0, so the index is invalid and data() must answer with an
        // invalid value.
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    }
};

QTEST_GUILESS_MAIN(RowListModelTest)
#include "tst_rowlistmodel.moc"
