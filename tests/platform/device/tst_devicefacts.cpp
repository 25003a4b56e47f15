/*
 * Checks how DeviceFacts derives a device's name, model, OS name and OS version from system files.
 * The table-driven test writes a small imitation of a root file system into a temporary directory
 * with writeTree(), points readFrom() at it and compares the four facts. The rows differ in which
 * sources exist, and so pin down the order of preference among them. Two further tests cover an
 * empty tree and the real machine.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/device/DeviceFacts.h"

using namespace quenvia;

using Files = QMap<QString, QByteArray>;
Q_DECLARE_METATYPE(Files)

namespace {

// Keys are paths relative to root. Parent folders are made first because opening a file for
// writing does not create them, and each file is closed at the end of its pass, so the content is
// on disk before it is read.
void writeTree(const QString &root, const Files &files)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = QDir(root).filePath(it.key());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

// The expected OS name comes from NAME, although PRETTY_NAME stands before it.
const QByteArray debian = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                          "VERSION_ID=\"12\"\nID=debian\n";

} // namespace

class TstDeviceFacts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void factsFollowTheirSources_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<DeviceFacts>("facts");
        // The fallbacks shared by three rows: the host name serves when there is no pretty one,
        // the kernel release when there is no VERSION_ID.
        const Files kernel{{"proc/sys/kernel/hostname", "tvbox\n"}, {"proc/sys/kernel/osrelease", "6.1.0-18-amd64\n"}};

        Files full = kernel;
        full.insert("etc/machine-info", "PRETTY_HOSTNAME=\"Living Room TV\"\nCHASSIS=tv\n");
        full.insert("sys/class/dmi/id/product_name", "NUC8i5BEH\n");
        full.insert("etc/os-release", debian);
        QTest::newRow("all sources") << full
                                     << DeviceFacts{"Living Room TV", "NUC8i5BEH", "Debian GNU/Linux", "12"};

        Files board = kernel;
        // A placeholder left by the manufacturer must be passed over in favour of the device
        // tree's model.
        board.insert("sys/class/dmi/id/product_name", "To Be Filled By O.E.M.\n");
        // The text has 30 characters. The explicit length of 31 keeps the trailing NUL, which must
        // not appear in the model.
        board.insert("proc/device-tree/model", QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31));
        board.insert("proc/cpuinfo", "processor\t: 0\nHardware\t: BCM2835\nModel\t\t: Raspberry Pi 4\n");
        board.insert("usr/lib/os-release", "NAME='Raspbian GNU/Linux'\nVERSION_ID=\"11\"\n");
        QTest::newRow("board, os-release in /usr/lib")
            << board << DeviceFacts{"tvbox", "Raspberry Pi 4 Model B Rev 1.4", "Raspbian GNU/Linux", "11"};

        Files cpu = kernel;
        // The double space before N4020 must shrink to one in the expected model.
        cpu.insert("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\n"
                                   "model name\t: Intel(R) Celeron(R)  N4020 CPU @ 1.10GHz\n");
        // Escaped quotes are unescaped and the commented VERSION_ID is ignored, so the version
        // falls back to the kernel release.
        cpu.insert("etc/os-release", "NAME=\"Foo \\\"Box\\\" OS\"\n# VERSION_ID=1\n");
        QTest::newRow("cpu model, no version")
            << cpu << DeviceFacts{"tvbox", "Intel(R) Celeron(R) N4020 CPU @ 1.10GHz", "Foo \"Box\" OS", "6.1.0-18-amd64"};

        Files bare{{"etc/hostname", "fallback-host\n"}, {"proc/cpuinfo", "cpu model\t: MIPS 24Kc V7.4\n"},
                   {"proc/sys/kernel/osrelease", "5.10.0"}};
        // An empty PRETTY_HOSTNAME counts as absent, leaving etc/hostname to supply the name.
        bare.insert("etc/machine-info", "PRETTY_HOSTNAME=\n");
        QTest::newRow("nothing but the kernel")
            << bare << DeviceFacts{"fallback-host", "MIPS 24Kc V7.4", "Linux", "5.10.0"};
    }
    void factsFollowTheirSources()
    {
        QFETCH(Files, files);
        QFETCH(DeviceFacts, facts);
        QTemporaryDir root;
        writeTree(root.path(), files);
        const DeviceFacts read = DeviceFacts::readFrom(root.path());
        QCOMPARE(read.name, facts.name);
        QCOMPARE(read.model, facts.model);
        QCOMPARE(read.osName, facts.osName);
        QCOMPARE(read.osVersion, facts.osVersion);
    }

    void emptyTreeStillFillsEveryField()
    {
        QTemporaryDir root;
        const DeviceFacts read = DeviceFacts::readFrom(root.path());
        QVERIFY(!read.name.isEmpty());
        QVERIFY(!read.model.isEmpty());
        // With no sources at all, the OS name is the one value fixed in advance; the others just
        // have to be non-empty.
        QCOMPARE(read.osName, QStringLiteral("Linux"));
        QVERIFY(!read.osVersion.isEmpty());
    }

    void thisMachineDescribesItself()
    {
        const DeviceFacts facts = DeviceFacts::current();
        qInfo().noquote() << "name:" << facts.name << "| model:" << facts.model << "| os:" << facts.osName
                          << facts.osVersion;
        for (const QString &field : {facts.name, facts.model, facts.osName, facts.osVersion}) {
            QVERIFY(!field.isEmpty());
            // The real values differ between machines, so this checks their form: no whitespace at
            // the ends and no runs of it inside.
            QCOMPARE(field, field.simplified());
        }
    }
};

QTEST_GUILESS_MAIN(TstDeviceFacts)
#include "tst_devicefacts.moc"
