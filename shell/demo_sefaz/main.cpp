// The demo company's tax authority on this machine: the loopback fake authority of the tests,
// answering NF-e services in homologation. It waits for the home folder's demo database, checks
// that it is the demo company in homologation, writes the demo certificate and CA (owner-only)
// where the demo's NF-e settings look for them, points [NFE_AUTORIZADORES] of KELM.INI at itself
// and serves until it is stopped.
//   tarvo-demo-sefaz [--home DIR]
// With --retorno-banco it serves nothing: it writes the demo bank's return file for a remittance
// of the demo portfolio into the portfolio's return folder and ends.
//   tarvo-demo-sefaz [--home DIR] --retorno-banco REMESSA

#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/ry_connection_config.h"
#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/test_pki.h"
#include "shell/demo_bank_answer.h"
#include "shell/demo_sefaz_settings.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <exception>

namespace {

using namespace tarvo;
using namespace Qt::StringLiterals;

// Only the demo company in homologation on the embedded database gets this authority.
std::unique_ptr<db::Database> abreBanco()
{
    db::TRyIniParameters settings;
    db::TRyConnectionConfig::ReadIniFile(settings);
    if (settings.Driver != db::Engine::Sqlite)
        return nullptr;
    return db::Database::open(db::TRyConnectionConfig::MakeConnectionParameters(settings).Settings,
                              u"demo_sefaz"_s);
}

QString recusaBanco()
{
    std::unique_ptr<db::Database> db = abreBanco();
    if (!db)
        return u"O banco de dados não é o de demonstração."_s;
    if (db->scalar(u"SELECT RAZAO_SOCIAL FROM TEMPRESA WHERE COD_EMP = ?"_s, {shell::DemoCompany})
            .toString() != u"Distribuidora Demonstração Ltda"_s)
        return u"A empresa não é a de demonstração."_s;
    if (db->scalar(u"SELECT AMBIENTE FROM NFE_STATUS"_s).toString().trimmed() != u"2"_s)
        return u"A NF-e da empresa não está em homologação."_s;
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QString remessa;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == u"--home"_s && i + 1 < arguments.size()) {
            setHomeFolder(QDir(arguments.at(++i)).absolutePath());
        } else if (arguments.at(i) == u"--retorno-banco"_s && i + 1 < arguments.size()) {
            remessa = arguments.at(++i);
        } else {
            std::fprintf(stderr, "Uso: tarvo-demo-sefaz [--home PASTA] [--retorno-banco REMESSA]\n");
            return 2;
        }
    }
    try {
        if (!remessa.isEmpty()) {
            if (shell::isFirstStart() || !QFile::exists(db::TRyConnectionConfig::IniFilePath())) {
                std::fprintf(stderr, "Banco de demonstração: o programa ainda não criou o banco.\n");
                return 1;
            }
            if (const QString recusa = recusaBanco(); !recusa.isEmpty()) {
                std::fprintf(stderr, "Banco de demonstração: %s\n", recusa.toUtf8().constData());
                return 1;
            }
            std::unique_ptr<db::Database> db = abreBanco();
            const QString retorno = shell::RespondeRemessaDemonstracao(
                *db, shell::DemoCompany, remessa, QDate::currentDate());
            std::printf("Arquivo de retorno do banco de demonstração: %s\n",
                        QDir::toNativeSeparators(retorno).toUtf8().constData());
            return 0;
        }
        // The first start of the program makes the database; the settings file is its last
        // step.
        while (shell::isFirstStart() || !QFile::exists(db::TRyConnectionConfig::IniFilePath()))
            QThread::sleep(1);
        QThread::sleep(1);
        if (const QString recusa = recusaBanco(); !recusa.isEmpty()) {
            std::fprintf(stderr, "SEFAZ de demonstração não iniciada: %s\n",
                         recusa.toUtf8().constData());
            return 1;
        }

        // The authority's RSA keys are kept in the home folder between its starts, owner-only.
        const QString pasta = homePath(u"demo-sefaz"_s);
        QDir().mkpath(pasta);
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
        const QString chaves = QDir(pasta).filePath(u"tarvo-demo-sefaz.pki.pem"_s);
        nfe::testing::setTestPkiKeyFile(chaves);
        nfe::testing::FakeAuthority autoridade;
        QFile::setPermissions(chaves, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        shell::ApontaAutoridadeDemonstracao(
            autoridade.caPem(), autoridade.certificadoCliente(),
            [&autoridade](const QString &autorizador, const QString &servico) {
                return autoridade.url(autorizador, servico);
            });

        std::printf("SEFAZ de demonstração (homologação) em https://127.0.0.1:%u\n",
                    unsigned(autoridade.porta()));
        std::fflush(stdout);
        return QCoreApplication::exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "SEFAZ de demonstração: %s\n", e.what());
        return 1;
    }
}
