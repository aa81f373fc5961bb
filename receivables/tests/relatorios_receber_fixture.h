#pragma once

// A small company for the receivables reports: customers 10 (seller 3, city 5, active) and 11
// (seller 4, city 6, inactive with a credit-bureau history), open titles 100 (two instalments,
// the first carried by collection route 70 and both by delivery load 80) and 101, a paid title
// 102, and a title of company 2 that no report of company 1 may list. The server's date is
// 10/12/2026.

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/titulos_abertos.h"
#include "treasury/treasury_schema.h"

#include <QDateTime>

namespace tarvo::receivables::testing {

struct ReportsFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
         collection::registerCollectionSchema, treasury::registerTreasurySchema,
         payables::registerPayablesSchema}};
    db::Database &db = t.db();

    ReportsFixture()
    {
        using namespace Qt::StringLiterals;
        db.setFixedClock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        cliente(1, 10, u"ALFA"_s, 3, 5, u"S"_s, QString());
        cliente(1, 11, u"BETA"_s, 4, 6, u"N"_s, u"PROTESTO EM 2025"_s);
        cliente(2, 10, u"OUTRA"_s, 3, 5, u"S"_s, QString());
        parcela(1, 100, 10, 1, 150.00, QDate(2026, 12, 1));
        parcela(1, 100, 10, 2, 150.00, QDate(2027, 1, 1));
        parcela(1, 101, 11, 1, 80.50, QDate(2026, 12, 5));
        parcela(1, 102, 10, 1, 99.00, QDate(2026, 12, 2), QDate(2026, 12, 3));
        parcela(2, 100, 10, 1, 999.00, QDate(2026, 12, 1));
        db.exec(u"INSERT INTO CR_ROMANEIO_ITENS (COD_EMP, ROMID, COD_FIL, COD_PED, TIPO_DOCTO,"
                " SERIE, PARCELA) VALUES (1, 70, 1, 100, 'NF', '1', 1)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 80, 100, 'NF', '1', 1)"_s);
    }

    void cliente(int empresa, int codigo, const QString &nome, int vendedor, int cidade,
                 const QString &ativo, const QString &historico)
    {
        using namespace Qt::StringLiterals;
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, VENDEDOR,"
                " CIDADE, ATIVO, CLIHSTCRED, CLIVLRLIMCRD, CLIDATVLDLIMCRD) VALUES"
                " (?, ?, ?, ?, ?, ?, ?, ?, 1000, ?)"_s,
                {empresa, codigo, nome, nome + u" LTDA"_s, vendedor, cidade, ativo,
                 historico.isEmpty() ? QVariant() : QVariant(historico), QDate(2027, 6, 30)});
    }

    void parcela(int empresa, int titulo, int cliente, int parcela, double valor,
                 const QDate &vecto, const QDate &pagto = QDate())
    {
        using namespace Qt::StringLiterals;
        if (parcela == 1)
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                    " VALOR, COD_VEND, SITUACAO, OPERACAO, BOLETO) VALUES"
                    " (?, 1, ?, 'NF', '1', ?, ?, ?, 3, 'A', 'V', 'N')"_s,
                    {empresa, titulo, cliente, QDateTime(QDate(2026, 11, 1), QTime()), valor});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, SITUACAO, DT_PAGTO, VR_PAGO) VALUES"
                " (?, 1, ?, 'NF', '1', ?, ?, ?, 'A', ?, ?)"_s,
                {empresa, titulo, parcela, QDateTime(vecto, QTime()), valor,
                 pagto.isValid() ? QVariant(QDateTime(pagto, QTime())) : QVariant(),
                 pagto.isValid() ? QVariant(valor) : QVariant()});
    }
};

// The open titles of the fixture's months, of every customer, seller, city and document.
inline SP_ERP_CONSTITULOSABERTOS_Args titulosAbertosDosMeses()
{
    using namespace Qt::StringLiterals;
    return {.PCOD_EMP = 1,
            .PCOD_DIV = 0,
            .PCOD_CLI = 0,
            .PCOD_VEND = u"(0)"_s,
            .PSETOR = u"0"_s,
            .PCPG = 0,
            .PDT_INI = QDate(2026, 11, 1),
            .PDT_FINAL = QDate(2027, 1, 31),
            .PCOD_CID = u"(0)"_s,
            .PTP_DOC = u"00"_s,
            .PTIPO_ORDEM = 1,
            .PSITUACAO_CLI = u"T"_s,
            .PREGRA_CRED = 0,
            .PDT_REGRA_CRED = QDate(2026, 12, 10),
            .PINATIV_CLI = 0,
            .PFILTRO_TIT_BOL = 0,
            .PHAB_VIS_SUP = u"N"_s,
            .PCOD_USER = 1};
}

} // namespace tarvo::receivables::testing
