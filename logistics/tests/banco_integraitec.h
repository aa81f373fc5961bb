#pragma once

// The WMS Via Express warehouse database of a test: on PostgreSQL a scratch database of the test
// server with schema integraitec; on SQLite a file that each warehouse connection attaches as
// integraitec. The tables come from DDL files of logistics/tests/data (integraitec_envio.sql by
// default). The branch's parameter row points at it, and abridor() opens it as the exchange
// does: over PostgreSQL field by field, or the SQLite file attached.

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/test_database.h"
#include "logistics/regras/conexao_wms_via_express.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::logistics::testing {

class BancoIntegraitec {
public:
    explicit BancoIntegraitec(const tarvo::testing::TestDatabase &erp,
                              const QStringList &ddl = {QStringLiteral("integraitec_envio.sql"),
                                                         QStringLiteral("integraitec_retornos.sql")})
    {
        if (tarvo::testing::TestDatabase::onPostgres()) {
            admin_ = erp.settings();
            admin_.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
            static QAtomicInteger<int> contador;
            nome_ = QStringLiteral("wms_%1_%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(contador.fetchAndAddRelaxed(1));
            {
                auto admin = db::Database::open(admin_, QStringLiteral("wms admin"));
                admin->exec(QStringLiteral("SET client_min_messages = warning"));
                admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome_));
                admin->exec(QStringLiteral("CREATE DATABASE %1").arg(nome_));
            }
            dados_.host = admin_.port > 0 ? admin_.host + u':' + QString::number(admin_.port)
                                          : admin_.host;
            dados_.usuario = admin_.user;
            // Trust authentication takes any password; the exchange refuses a blank one.
            dados_.senha = admin_.password.isEmpty() ? QStringLiteral("-") : admin_.password;
            dados_.banco = nome_;
            db_ = ConectaWMSViaExpress(dados_);
            db_->exec(QStringLiteral("SET client_min_messages = warning"));
            db_->exec(QStringLiteral("CREATE SCHEMA integraitec"));
        } else {
            arquivo_ = dir_.filePath(QStringLiteral("integraitec.db"));
            dados_ = {QStringLiteral("wms.local"), QStringLiteral("erp"), QStringLiteral("s3nh4"),
                      QStringLiteral("wms")};
            db_ = abreSqlite();
        }
        for (const QString &f : ddl)
            aplica(QStringLiteral(TARVO_LOGISTICS_DATA "/") + f);
    }

    ~BancoIntegraitec()
    {
        db_.reset();
        if (!nome_.isEmpty()) {
            try {
                auto admin = db::Database::open(admin_, QStringLiteral("wms admin"));
                admin->exec(QStringLiteral("SET client_min_messages = warning"));
                admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome_));
            } catch (...) {
            }
        }
    }

    // A connection of the test's own to look into the warehouse tables.
    db::Database &db() { return *db_; }
    const DadosConexaoWMSViaExpress &dados() const { return dados_; }

    // How the exchange opens the warehouse database.
    AbreBancoWMS abridor()
    {
        if (nome_.isEmpty())
            return [this](const DadosConexaoWMSViaExpress &) { return abreSqlite(); };
        return {};
    }

    // The branch's LG_PARAM_WMS_VIA_EXPRESS row pointing here, its password sealed.
    void gravaParametros(db::Database &erp, int empresa, int filial,
                         const QDateTime &dataInicial = QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                         const QString &enviaEan = QStringLiteral("S"))
    {
        erp.exec(QStringLiteral(
                     "INSERT INTO LG_PARAM_WMS_VIA_EXPRESS (COD_EMP, COD_DIV, WMS_VIA_EXP_HOST_BD,"
                     " WMS_VIA_EXP_USUARIO_BD, WMS_VIA_EXP_SENHA_BD, WMS_VIA_EXP_NOME_BD,"
                     " DATA_INICIAL, PEDIDO_ABERTO, PEDIDO_SEPARACAO, PEDIDO_EMPROCESSO,"
                     " ENVIA_EAN) VALUES (?, ?, ?, ?, ?, ?, ?, 'S', 'S', 'S', ?)"),
                 {empresa, filial, dados_.host, dados_.usuario,
                  db::sealCredential(erp, dados_.senha), dados_.banco, dataInicial, enviaEan});
    }

private:
    std::unique_ptr<db::Database> abreSqlite()
    {
        db::ConnectionSettings s;
        s.engine = db::Engine::Sqlite;
        s.sqliteFile = dir_.filePath(QStringLiteral("principal.db"));
        auto db = db::Database::open(s, QStringLiteral("WMS Via Express"));
        db->exec(QStringLiteral("ATTACH DATABASE ? AS integraitec"), {arquivo_});
        return db;
    }

    void aplica(const QString &arquivo)
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Arquivo não encontrado: ") + arquivo);
        QString sql;
        for (const QString &linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
            if (linha.trimmed().startsWith(QStringLiteral("--")))
                continue;
            sql += linha + u'\n';
        }
        for (const QString &comando : sql.split(u';'))
            if (!comando.trimmed().isEmpty())
                db_->exec(comando);
    }

    QTemporaryDir dir_;
    QString arquivo_;
    QString nome_;
    db::ConnectionSettings admin_;
    DadosConexaoWMSViaExpress dados_;
    std::unique_ptr<db::Database> db_;
};

} // namespace tarvo::logistics::testing
