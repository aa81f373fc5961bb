#pragma once

// The warehouse's database for tests: schema integraitec with the return tables
// (data/integraitec_retornos.sql) and the least of the sent tables and products the returns
// read. On PostgreSQL a scratch database of the test server holding the schema; on SQLite a
// file of its own attached as integraitec to a scratch database.

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/testing/test_database.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#ifndef TARVO_LOGISTICS_DATA
#error "TARVO_LOGISTICS_DATA names the folder of the logistics test files"
#endif

namespace tarvo::logistics::testing {

inline const char *const kEnviadosIntegraitec = R"(
CREATE TABLE integraitec.entradadocsrec (
  id BIGINT NOT NULL PRIMARY KEY,
  numnota VARCHAR(10),
  cnpjcliente VARCHAR(20),
  cnpjfilial VARCHAR(20),
  cnpjfornecedor VARCHAR(20),
  divisao_nfe VARCHAR(10),
  serie VARCHAR(5),
  livre01 VARCHAR(256),
  livre04 DOUBLE PRECISION
);
CREATE TABLE integraitec.saidadocsrec (
  id BIGINT NOT NULL PRIMARY KEY,
  numnota VARCHAR(10),
  livre01 VARCHAR(256),
  livre04 DOUBLE PRECISION
);
CREATE TABLE integraitec.produtos (
  partnumber VARCHAR(30) NOT NULL PRIMARY KEY,
  descricao VARCHAR(100)
)
)";

class BancoWMSTeste {
public:
    BancoWMSTeste()
    {
        if (tarvo::testing::TestDatabase::onPostgres())
            t_.db().exec(QStringLiteral("CREATE SCHEMA integraitec"));
        else
            anexa(t_.db());
        QFile ddl(QStringLiteral(TARVO_LOGISTICS_DATA "/integraitec_retornos.sql"));
        if (!ddl.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Sem o arquivo ") + ddl.fileName());
        const QString texto = QString::fromUtf8(ddl.readAll()) + QStringLiteral(";") +
                              QString::fromUtf8(kEnviadosIntegraitec);
        for (const QString &comando : db::splitStatements(texto))
            t_.db().exec(comando);
    }

    db::Database &db() { return t_.db(); }

    // Another connection to the same warehouse database (a second workstation's).
    std::unique_ptr<db::Database> openAnother(const QString &purpose = QString()) const
    {
        std::unique_ptr<db::Database> outra = t_.openAnother(purpose);
        if (!tarvo::testing::TestDatabase::onPostgres())
            anexa(*outra);
        return outra;
    }

    int status(const QString &tabela, qint64 id)
    {
        return t_.db()
            .scalar(
                QStringLiteral("SELECT sis_status FROM integraitec.%1 WHERE id = ?").arg(tabela),
                {id})
            .toInt();
    }

private:
    void anexa(db::Database &db) const
    {
        db.exec(QStringLiteral("ATTACH DATABASE ? AS integraitec"),
                {dir_.filePath(QStringLiteral("integraitec.db"))});
    }

    tarvo::testing::TestDatabase t_;
    QTemporaryDir dir_;
};

} // namespace tarvo::logistics::testing
