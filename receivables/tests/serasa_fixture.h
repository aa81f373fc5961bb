#pragma once

// A branch that takes part in the credit bureau's reciprocity: branch 1 (CNPJ 11222333000181,
// daily, trade names, files in a temporary folder), branch 2 without parameters, and the
// titles of the first week of December 2026:
//   4711/NF/1 of ALFA (customer since 2020) in three open instalments issued on 01/12;
//   4712/NF/1 of BETA (customer since 2026) issued in November and paid on 03/12;
//   4713/DP/2 of GAMA (inactive) open, issued on 02/12;
//   4714/NF/1 of the person DELTA (CPF), open, issued on 02/12;
//   4715/NF/1 of the branch itself (same CNPJ), open, issued on 02/12;
//   4716 issued on 20/11 and open, 4717 paid on 30/11: outside the period.
// User 1 (ANA) may generate the files.

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_menu.h"
#include "receivables/receivables_schema.h"
#include "receivables/serasa_reciprocidade.h"
#include "treasury/treasury_schema.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace tarvo::receivables::testing {

struct SerasaFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
         collection::registerCollectionSchema, treasury::registerTreasurySchema,
         payables::registerPayablesSchema}};
    db::Database &db = t.db();
    QTemporaryDir pasta;

    SerasaFixture()
    {
        using namespace Qt::StringLiterals;
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'MATRIZ', '11222333000181'), (1, 2, 'FILIAL', '11222333000262')"_s);
        db.exec(u"INSERT INTO CR_PARAMETROS_SERASA (COD_EMP, COD_DIV, DIR_ARQ_REMESSA,"
                " PERIODO_ARQ, TIPO_CLI, DIR_ARQ_CONC) VALUES (1, 1, ?, 'D', 'F', ?)"_s,
                {pasta.path() + u"/remessa/"_s, pasta.path()});
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR) VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
                {kMenuSerasa, kItemReciprocidadeSerasa});
        cliente(100, u"J"_s, u"12345678000190"_s, u"S"_s, u"15/03/2020"_s, u"ALFA"_s);
        cliente(101, u"J"_s, u"98765432000110"_s, u"S"_s, u"10/01/2026"_s, u"BETA"_s);
        cliente(102, u"J"_s, u"55666777000188"_s, u"N"_s, u"05/06/2026"_s, u"GAMA"_s);
        cliente(103, u"F"_s, u"12345678909"_s, u"S"_s, u"01/02/2021"_s, u"DELTA"_s);
        cliente(104, u"J"_s, u"11222333000181"_s, u"S"_s, u"01/02/2021"_s, u"PROPRIA"_s);
        titulo(4711, u"NF"_s, u"1"_s, 100, QDate(2026, 12, 1), {150.10, 150.10, 150.11});
        titulo(4712, u"NF"_s, u"1"_s, 101, QDate(2026, 11, 1), {80}, QDate(2026, 12, 3));
        titulo(4713, u"DP"_s, u"2"_s, 102, QDate(2026, 12, 2), {12.34});
        titulo(4714, u"NF"_s, u"1"_s, 103, QDate(2026, 12, 2), {55.5});
        titulo(4715, u"NF"_s, u"1"_s, 104, QDate(2026, 12, 2), {10});
        titulo(4716, u"NF"_s, u"1"_s, 100, QDate(2026, 11, 20), {10});
        titulo(4717, u"NF"_s, u"1"_s, 100, QDate(2026, 11, 1), {10}, QDate(2026, 11, 30));
    }

    void cliente(int cod, const QString &pessoa, const QString &cnpj, const QString &ativo,
                 const QString &desde, const QString &nome)
    {
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, CNPJ, ATIVO,"
                               " DT_CADASTRO, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                               " (1, ?, ?, ?, ?, ?, ?, ?)"),
                {cod, pessoa, cnpj, ativo, desde, nome, nome + QStringLiteral(" LTDA")});
    }

    void titulo(int numero, const QString &tipo, const QString &serie, int cliente,
                const QDate &emissao, const QList<double> &valores, const QDate &pagto = {})
    {
        db.exec(QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                               " COD_CLI, DATA, SITUACAO) VALUES (1, 1, ?, ?, ?, ?, ?, 'A')"),
                {numero, tipo, serie, cliente, QDateTime(emissao, QTime(0, 0))});
        for (int i = 0; i < valores.size(); ++i)
            db.exec(QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO,"
                                   " SERIE, PARCELA, DT_VECTO, VR_PAR, DT_PAGTO) VALUES"
                                   " (1, 1, ?, ?, ?, ?, ?, ?, ?)"),
                    {numero, tipo, serie, i + 1, QDateTime(emissao.addDays(30 * (i + 1)), QTime()),
                     valores[i],
                     pagto.isValid() ? QVariant(QDateTime(pagto, QTime()))
                                     : QVariant(QMetaType(QMetaType::QDateTime))});
    }

    GeracaoSerasa geracao(bool conciliacao = false) const
    {
        GeracaoSerasa g;
        g.empresa = 1;
        g.filial = 1;
        g.conciliacao = conciliacao;
        g.inicio = QDate(2026, 12, 1);
        g.fim = QDate(2026, 12, 7);
        g.usuario = 1;
        g.apelido = QStringLiteral("ANA");
        g.agora = QDateTime(QDate(2026, 12, 8), QTime(9, 5, 30));
        return g;
    }

    QList<TituloSerasa> semana()
    {
        return BuscaTitulosRemessaNormal(db, 1, 1, QDate(2026, 12, 1), QDate(2026, 12, 7),
                                         QStringLiteral("F"));
    }

    int count(const QString &sql) { return db.scalar(sql).toInt(); }

    // Customers 5001 to 8000 more, of sellers 0 to 19: a register where a read of the company's
    // customers shows.
    void milharesDeClientes()
    {
        db.exec(QStringLiteral(
            "WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
            " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"));
    }
};

} // namespace tarvo::receivables::testing
