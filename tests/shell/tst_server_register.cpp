// A register on the county server: the conf that names it (and the ones refused), where it is
// looked for beside data.mdb, the start-up that cannot reach it, the first start's third choice,
// and a start on a real server (the throwaway cluster) that opens the main window on it.
#include "program_place_fixture.h"

#include "core/clock.h"
#include "core/process_list.h"
#include "core/program_dir.h"
#include "core/register_location.h"
#include "data/db_connection.h"
#include "data/server_conf.h"
#include "data/server_schema.h"
#include "data/statement.h"
#include "export/spreadsheet_opener.h"
#include "fenlark-db/register_maker.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/server_register.h"
#include "ui/dialogs.h"
#include "ui/egrid.h"
#include "ui/tree_box.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace fenlark;

namespace {

// Installed, or a program folder of its own (the default).
struct Fixture : ProgramPlace {
    explicit Fixture(bool installed = false) : ProgramPlace(installed ? Layout::Installed : Layout::Portable) {}
};

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The value of keyword in a "k=v k=v" connection string (the cluster's own, which has no quotes).
QString conninfoValue(const QString &conninfo, const QString &keyword)
{
    for (const QString &part : conninfo.split(u' ', Qt::SkipEmptyParts)) {
        if (part.startsWith(keyword + u'='))
            return part.mid(keyword.size() + 1);
    }
    return QString();
}

// A fresh database on the test cluster with the register's tables and a small tree; dropped at
// the end (after the windows that use it are gone).
class ServerDatabase {
public:
    ServerDatabase()
    {
        m_server = QString::fromLocal8Bit(qgetenv("FENLARK_TEST_PG"));
        if (qgetenv("FENLARK_TEST_ENGINE") != "postgresql" || m_server.isEmpty())
            return;
        static int made = 0;
        m_name = QStringLiteral("fenlark_shell_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        if (!m_cluster.connectServer(m_server) || !execScript(m_cluster, QStringLiteral("CREATE DATABASE ") + m_name))
            return;
        DBConnection county;
        m_ready = county.connectServer(uri()) && execScript(county, schema::createServerTablesSql());
        const char *const regions[][4] = {{"1", "国家", "中国", ""},
                                          {"2", "省", "北省", "中国"},
                                          {"3", "市", "东市", "北省"},
                                          {"4", "乡镇", "南乡", "东市"},
                                          {"5", "村委会", "一村", "南乡"}};
        for (const auto &region : regions) {
            Statement insert(county, QStringLiteral("INSERT INTO 区域管理 (标识, 区域, 单位名称, 直属管辖) "
                                                    "VALUES (?, ?, ?, ?)"));
            insert.bind(1, QString::fromUtf8(region[0]).toInt())
                .bind(2, QString::fromUtf8(region[1]))
                .bind(3, QString::fromUtf8(region[2]))
                .bind(4, QString::fromUtf8(region[3]));
            m_ready = m_ready && insert.exec();
        }
        m_ready = m_ready && execScript(county, QStringLiteral("INSERT INTO 年份管理 (年份) VALUES (2026)"));
    }
    ~ServerDatabase()
    {
        if (!m_name.isEmpty())
            execScript(m_cluster,
                       QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
    }
    bool onServer() const { return !m_server.isEmpty() && qgetenv("FENLARK_TEST_ENGINE") == "postgresql"; }
    bool ready() const { return m_ready; }
    QString uri() const { return m_server + QStringLiteral(" dbname=") + m_name; }
    QString name() const { return m_name; }
    QString server() const { return m_server; }

private:
    QString m_server;
    QString m_name;
    DBConnection m_cluster;
    bool m_ready = false;
};

} // namespace

class ServerRegisterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void confIsReadOrRefused_data();
    void confIsReadOrRefused();
    void serverIsNamedWithoutItsPassword();
    void lookupOrder_data();
    void lookupOrder();
    void unreachableServerEndsTheStart();
    void refusedConfEndsTheStart();
    void firstStartCannotReachTheServer();
    void firstStartConnectsToTheServer();
    void startsOnTheServerRegister();
    void passwordIsAskedWhenTheServerWantsOne_data();
    void passwordIsAskedWhenTheServerWantsOne();
};

void ServerRegisterTest::confIsReadOrRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("connection"); // what is used ("" when refused)
    QTest::addColumn<QString>("refusal");    // a part of the reason ("" when read)
    QTest::newRow("one line") << QByteArray("host=county port=5432 dbname=fenlark user=南乡\n")
                              << QStringLiteral("host=county port=5432 dbname=fenlark user=南乡") << QString();
    QTest::newRow("notes and lines") << QByteArray("# 县级服务器\nhost=county\n\n  dbname=fenlark  \n")
                                     << QStringLiteral("host=county dbname=fenlark") << QString();
    QTest::newRow("address form") << QByteArray("postgresql://clerk@county:5433/fenlark")
                                  << QStringLiteral("postgresql://clerk@county:5433/fenlark") << QString();
    QTest::newRow("password") << QByteArray("host=county dbname=fenlark password=secret") << QString()
                              << QStringLiteral("password=");
    QTest::newRow("quoted password") << QByteArray("host=county password='a b' dbname=fenlark") << QString()
                                     << QStringLiteral("password=");
    QTest::newRow("password in the address")
        << QByteArray("postgresql://clerk:secret@county/fenlark") << QString() << QStringLiteral("password=");
    QTest::newRow("empty") << QByteArray("") << QString() << QStringLiteral("没有服务器的连接信息");
    QTest::newRow("notes only") << QByteArray("# host=county\n\n") << QString()
                                << QStringLiteral("没有服务器的连接信息");
    QTest::newRow("not a connection string") << QByteArray("county server") << QString() << QStringLiteral("无法识别");
    QTest::newRow("unknown keyword") << QByteArray("host=county colour=red") << QString() << QStringLiteral("colour");
}

void ServerRegisterTest::confIsReadOrRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, connection);
    QFETCH(QString, refusal);
    const ServerConf conf = parseServerConf(content);
    if (refusal.isEmpty()) {
        QVERIFY2(conf.ok(), qPrintable(conf.error));
        QCOMPARE(conf.connectionString, connection);
    } else {
        QVERIFY(!conf.ok());
        QVERIFY2(conf.error.contains(refusal), qPrintable(conf.error));
    }
}

void ServerRegisterTest::serverIsNamedWithoutItsPassword()
{
    QCOMPARE(describeServer(QStringLiteral("host=county port=5433 dbname=fenlark user=clerk password=secret")),
             QStringLiteral("host=county port=5433 dbname=fenlark"));
    QCOMPARE(describeServer(QStringLiteral("dbname=fenlark")), QStringLiteral("host=默认 port=默认 dbname=fenlark"));
    QVERIFY(
        !describeServer(QStringLiteral("postgresql://clerk:secret@county/fenlark")).contains(QStringLiteral("secret")));
    // The first start's fields, quoted so a blank or a quote in them stays one value.
    const QString made = serverConnectionString(QStringLiteral(" county "), QStringLiteral("5433"),
                                                QStringLiteral("县 库"), QStringLiteral("o'neil"));
    QCOMPARE(made, QStringLiteral("host='county' port='5433' dbname='县 库' user='o\\'neil'"));
    QVERIFY(parseServerConf(made.toUtf8()).ok());
    QCOMPARE(describeServer(made), QStringLiteral("host=county port=5433 dbname=县 库"));
}

void ServerRegisterTest::lookupOrder_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("files"); // made before the start: "bin/…" or "data/…"
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("inDataFolder");
    const QString mdb = QStringLiteral("data.mdb");
    const QString conf = QStringLiteral("fenlark-server.conf");
    QTest::newRow("portable, conf") << false << QStringList{QStringLiteral("bin/") + conf} << true << true << false;
    QTest::newRow("portable, file before conf")
        << false << QStringList{QStringLiteral("bin/") + mdb, QStringLiteral("bin/") + conf} << true << false << false;
    QTest::newRow("portable ignores the data folder's conf")
        << false << QStringList{QStringLiteral("data/") + conf} << false << false << false;
    QTest::newRow("installed, conf beside the program before the data folder's file")
        << true << QStringList{QStringLiteral("bin/") + conf, QStringLiteral("data/") + mdb} << true << true << false;
    QTest::newRow("installed, conf in the data folder")
        << true << QStringList{QStringLiteral("data/") + conf} << true << true << true;
    QTest::newRow("installed, file in the data folder before its conf")
        << true << QStringList{QStringLiteral("data/") + mdb, QStringLiteral("data/") + conf} << true << false << true;
    QTest::newRow("installed, none") << true << QStringList{} << false << false << true;
}

void ServerRegisterTest::lookupOrder()
{
    QFETCH(bool, installed);
    QFETCH(QStringList, files);
    QFETCH(bool, found);
    QFETCH(bool, server);
    QFETCH(bool, inDataFolder);
    Fixture f(installed);
    for (const QString &file : files) {
        const QString folder = file.startsWith(QStringLiteral("bin/")) ? f.program : f.data;
        QVERIFY(writeFile(folder + u'/' + file.section(u'/', 1), "host=county dbname=fenlark\n"));
    }
    const RegisterLocation place = locateRegister(*f.location);
    QCOMPARE(place.found, found);
    QCOMPARE(place.server, server);
    QCOMPARE(place.folder, inDataFolder ? f.data : f.program);
}

void ServerRegisterTest::unreachableServerEndsTheStart()
{
    // Nothing listens on port 1: libpq's own reason is shown with the server, and the program
    // ends with exit code 0 after it.
    Fixture f;
    QVERIFY(writeFile(f.program + QStringLiteral("/fenlark-server.conf"),
                      "host=127.0.0.1 port=1 dbname=县库 user=clerk\n"));
    QCOMPARE(runProgram(*qApp, f.services()), 0);
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    const QString text = f.dialogs.lastText();
    QVERIFY2(text.startsWith(QStringLiteral("无法连接县级服务器,无法使用!")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("服务器：host=127.0.0.1 port=1 dbname=县库")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Connection refused")), qPrintable(text));
    QCOMPARE(f.dialogs.shown().front().icon, MessageIcon::Error);
    // Nothing written beside the program.
    QCOMPARE(QDir(f.program).entryList(QDir::Files), QStringList{QStringLiteral("fenlark-server.conf")});
}

void ServerRegisterTest::refusedConfEndsTheStart()
{
    Fixture f;
    const QString conf = f.program + QStringLiteral("/fenlark-server.conf");
    QVERIFY(writeFile(conf, "host=127.0.0.1 port=1 dbname=fenlark password=secret\n"));
    QVERIFY(!f.start());
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    const QString text = f.dialogs.lastText();
    QVERIFY2(text.startsWith(QStringLiteral("服务器配置文件无法使用")), qPrintable(text));
    QVERIFY(text.contains(QDir::toNativeSeparators(conf)));
    QVERIFY(text.contains(QStringLiteral("password=")));
    QVERIFY(!text.contains(QStringLiteral("secret")));
    QVERIFY(!f.window->connection().isOpen());
}

void ServerRegisterTest::firstStartCannotReachTheServer()
{
    // The third choice with a server that does not answer: the reason is shown, the window
    // stays, no conf is written, and the clerk can still quit.
    Fixture f(true);
    bool stayed = false;
    f.dialogs.onNextModal([&](QDialog *window) {
        f.dialogs.onNextModal([&](QDialog *ask) {
            QCOMPARE(ask->objectName(), QStringLiteral("连接县级服务器"));
            ask->findChild<QLineEdit *>(QStringLiteral("编辑框_主机"))->setText(QStringLiteral("127.0.0.1"));
            ask->findChild<QLineEdit *>(QStringLiteral("编辑框_端口"))->setText(QStringLiteral("1"));
            ask->findChild<QLineEdit *>(QStringLiteral("编辑框_数据库"))->setText(QStringLiteral("fenlark"));
            ask->findChild<QPushButton *>(QStringLiteral("按钮_连接"))->click();
        });
        window->findChild<QPushButton *>(QStringLiteral("按钮_服务器"))->click();
        stayed = window->isVisible();
        window->findChild<QPushButton *>(QStringLiteral("按钮_退出"))->click();
    });
    QVERIFY(!f.start());
    QVERIFY(stayed);
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QVERIFY2(f.dialogs.lastText().contains(QStringLiteral("host=127.0.0.1 port=1 dbname=fenlark")),
             qPrintable(f.dialogs.lastText()));
    QVERIFY(!QFileInfo::exists(f.data));
    QCOMPARE(QDir(f.program).entryList(QDir::Files), QStringList());
}

void ServerRegisterTest::firstStartConnectsToTheServer()
{
    ServerDatabase database;
    if (!database.onServer())
        QSKIP("a server register only (FENLARK_TEST_ENGINE=postgresql with FENLARK_TEST_PG)");
    QVERIFY(database.ready());
    {
        Fixture f(true);
        f.dialogs.onNextModal([&](QDialog *window) {
            f.dialogs.onNextModal([&](QDialog *ask) {
                const QString server = database.server();
                ask->findChild<QLineEdit *>(QStringLiteral("编辑框_主机"))
                    ->setText(conninfoValue(server, QStringLiteral("host")));
                ask->findChild<QLineEdit *>(QStringLiteral("编辑框_端口"))
                    ->setText(conninfoValue(server, QStringLiteral("port")));
                ask->findChild<QLineEdit *>(QStringLiteral("编辑框_数据库"))->setText(database.name());
                ask->findChild<QLineEdit *>(QStringLiteral("编辑框_用户"))
                    ->setText(conninfoValue(server, QStringLiteral("user")));
                ask->findChild<QPushButton *>(QStringLiteral("按钮_连接"))->click();
            });
            window->findChild<QPushButton *>(QStringLiteral("按钮_服务器"))->click();
        });
        QVERIFY(f.start());
        QVERIFY2(f.dialogs.shown().empty(), qPrintable(f.dialogs.lastText()));
        QVERIFY(f.window->connection().isServer());
        QCOMPARE(f.state.registerFolder, f.data);
        // The conf names the server and no password; no register file was made.
        const ServerConf conf = readServerConf(f.data + QStringLiteral("/fenlark-server.conf"));
        QVERIFY2(conf.ok(), qPrintable(conf.error));
        QVERIFY(conf.connectionString.contains(database.name()));
        QVERIFY(!QFileInfo::exists(f.data + QStringLiteral("/data.mdb")));
        QCOMPARE(QDir(f.program).entryList(QDir::Files), QStringList());
    }
}

void ServerRegisterTest::startsOnTheServerRegister()
{
    ServerDatabase database;
    if (!database.onServer())
        QSKIP("a server register only (FENLARK_TEST_ENGINE=postgresql with FENLARK_TEST_PG)");
    QVERIFY(database.ready());
    {
        Fixture f;
        QVERIFY(writeFile(f.program + QStringLiteral("/fenlark-server.conf"),
                          "# 县级服务器\n" + database.uri().toUtf8() + '\n'));
        QVERIFY(f.start());
        QVERIFY2(f.dialogs.shown().empty(), qPrintable(f.dialogs.lastText()));
        QVERIFY(f.window->connection().isServer());
        QCOMPARE(f.state.registerFolder, f.program);
        // The server's tree, region list and years are on screen.
        auto *tree = f.window->controls().control<TreeBox>(QStringLiteral("树型框1"));
        QStringList items;
        for (int i = 0; i < tree->itemCount(); ++i)
            items << tree->itemText(i);
        QVERIFY2(items.contains(QStringLiteral("南乡")) && items.contains(QStringLiteral("一村")),
                 qPrintable(items.join(u',')));
        auto *regions = f.window->controls().control<EGrid>(QStringLiteral("高级表格2"));
        QCOMPARE(regions->rowCount(), 6);
        QVERIFY(!QFileInfo::exists(f.program + QStringLiteral("/data.mdb")));

        // The 数据维护 page works on a register file (backups beside it, restore over it); on a
        // server it says where the server's backup is made instead of working on no file.
        f.window->onTopToolBarClicked(6);
        QVERIFY(!f.window->maintenancePage());
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QVERIFY2(f.dialogs.lastText().contains(QStringLiteral("fenlark-db backup")), qPrintable(f.dialogs.lastText()));
        QVERIFY(!QFileInfo::exists(f.program + QStringLiteral("/备份")));
    }
}

void ServerRegisterTest::passwordIsAskedWhenTheServerWantsOne_data()
{
    QTest::addColumn<QString>("typed"); // what the clerk types at the prompt (null: 取消)
    QTest::addColumn<bool>("inPgpass"); // the password is in the user's password file
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("prompts");
    QTest::newRow("right password typed") << QStringLiteral("geheim 密") << false << true << 1;
    QTest::newRow("wrong password typed") << QStringLiteral("falsch") << false << false << 1;
    QTest::newRow("prompt cancelled") << QString() << false << false << 1;
    QTest::newRow("password file, no prompt") << QString() << true << true << 0;
}

// The cluster wants a password of the role fenlark_password over TCP (tests/support/pg_cluster.sh).
void ServerRegisterTest::passwordIsAskedWhenTheServerWantsOne()
{
    QFETCH(QString, typed);
    QFETCH(bool, inPgpass);
    QFETCH(bool, connected);
    QFETCH(int, prompts);
    ServerDatabase server;
    if (!server.onServer())
        QSKIP("needs the throwaway PostgreSQL cluster");
    DBConnection cluster;
    QVERIFY(cluster.connectServer(server.server()));
    execScript(cluster, QStringLiteral("CREATE ROLE fenlark_password LOGIN"));
    QVERIFY(execScript(cluster, QStringLiteral("ALTER ROLE fenlark_password PASSWORD 'geheim 密'")));
    const QString port = conninfoValue(server.server(), QStringLiteral("port"));
    const QString tcp = QStringLiteral("host=127.0.0.1 port=%1 user=fenlark_password dbname=postgres").arg(port);

    QTemporaryDir home;
    const QString pgpass = home.filePath(QStringLiteral("pgpass"));
    QVERIFY(writeFile(pgpass, inPgpass
                                  ? QStringLiteral("127.0.0.1:%1:*:fenlark_password:geheim 密\n").arg(port).toUtf8()
                                  : QByteArray()));
    QFile::setPermissions(pgpass, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qputenv("PGPASSFILE", QFile::encodeName(pgpass));

    ScriptedDialogs dialogs;
    int shown = 0;
    QString label;
    for (int i = 0; i < 2; ++i)
        dialogs.onNextModal([&](QDialog *window) {
            ++shown;
            auto *prompt = qobject_cast<QInputDialog *>(window);
            QVERIFY(prompt);
            QCOMPARE(prompt->textEchoMode(), QLineEdit::Password);
            label = prompt->labelText();
            if (typed.isNull()) {
                prompt->reject();
                return;
            }
            prompt->setTextValue(typed);
            prompt->accept();
        });
    DBConnection connection;
    QString reason;
    QCOMPARE(connectAskingPassword(tcp, connection, dialogs, nullptr, reason), connected);
    qunsetenv("PGPASSFILE");
    QCOMPARE(shown, prompts);
    QCOMPARE(connection.isOpen(), connected);
    if (prompts)
        QVERIFY2(label.contains(QStringLiteral("127.0.0.1")), qPrintable(label));
    if (!connected)
        QVERIFY2(!reason.isEmpty(), "a refused connection says why");
    if (!connected && !typed.isNull())
        QVERIFY2(reason.contains(QStringLiteral("fenlark_password")), qPrintable(reason));
}

QTEST_MAIN(ServerRegisterTest)
#include "tst_server_register.moc"
