#pragma once

// Commissions on settled receivables: sellers 3 (ANA) and 4 (BIA, with a supervisor share of
// her own, 2 %) under supervisor 2 (JOSE, 1.5 %). Settled in December 2026 with a commission:
// 500/1 (1000.00, discount 50.00, commission 50.00, on 05/12), 500/2 (1000.00, interest
// 20.00, commission 50.00, on 10/12 at 23:00) of ANA; 503/1 (200.00, commission 6.00, on
// 06/12) of BIA; 502/1 of ANA whose commission is already paid. Not listed: 501/1 settled on
// 11/12, 504/1 without commission, 505/1 unpaid, and company 2's copy of 500/1.

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/comissao_liquidacao.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <QDateTime>

namespace tarvo::receivables::testing {

struct ComissaoFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
         collection::registerCollectionSchema, treasury::registerTreasurySchema,
         payables::registerPayablesSchema}};
    db::Database &db = t.db();
    const QDate ini{2026, 12, 1};
    const QDate fim{2026, 12, 10};

    ComissaoFixture()
    {
        using namespace Qt::StringLiterals;
        // The sales orders' columns a settlement writes.
        db.exec(u"CREATE TABLE PV_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL,"
                " COD_FIL_NF INTEGER, NF INTEGER, SERIE VARCHAR(3), DT_PG TIMESTAMP,"
                " DT_BX TIMESTAMP, PRIMARY KEY (COD_EMP, COD_PED))"_s);
        db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME, PERC_COM) VALUES"
                " (1, 2, 'JOSE', 1.5)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, COD_SUP_VDA,"
                " PERC_COM_SUP) VALUES (1, 3, 'ANA', 'S', 2, NULL), (1, 4, 'BIA', 'S', 2, 2)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, 10, 'MERCADO ALFA', 'ALFA COMERCIO LTDA'), (2, 10, 'OUTRA', 'OUTRA')"_s);
        const QDateTime dez5(QDate(2026, 12, 5), QTime(10, 0));
        parcela(1, 500, 1, 3, 1000, 50, 0, 50, dez5);
        parcela(1, 500, 2, 3, 1000, 0, 20, 50, QDateTime(QDate(2026, 12, 10), QTime(23, 0)));
        parcela(1, 501, 1, 3, 100, 0, 0, 5, QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
        parcela(1, 502, 1, 3, 300, 0, 0, 9, dez5, QDateTime(QDate(2026, 12, 7), QTime(8, 0)));
        parcela(1, 503, 1, 4, 200, 0, 0, 6, QDateTime(QDate(2026, 12, 6), QTime(9, 0)));
        parcela(1, 504, 1, 3, 100, 0, 0, 0, dez5);
        parcela(1, 505, 1, 3, 100, 0, 0, 5, QDateTime());
        parcela(2, 500, 1, 3, 1000, 0, 0, 50, dez5);
    }

    void parcela(int empresa, int titulo, int parcela, int vendedor, double valor,
                 double desconto, double juros, double comissao, const QDateTime &pagto,
                 const QDateTime &baixaComissao = QDateTime())
    {
        using namespace Qt::StringLiterals;
        if (parcela == 1)
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                    " DATA, VALOR, COD_VEND, SITUACAO) VALUES (?, 1, ?, 'NF', '1', 10, ?, ?, ?,"
                    " 'A')"_s,
                    {empresa, titulo, QDateTime(QDate(2026, 11, titulo - 480), QTime()), valor,
                     vendedor});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, SITUACAO, DT_PAGTO, VR_PAGO, DESCONTO, JUROS, VR_COMISSAO,"
                " DT_BX_COMISSAO) VALUES (?, 1, ?, 'NF', '1', ?, ?, ?, 'A', ?, ?, ?, ?, ?, ?)"_s,
                {empresa, titulo, parcela, QDateTime(QDate(2026, 12, 1), QTime()), valor,
                 pagto.isValid() ? QVariant(pagto) : QVariant(),
                 pagto.isValid() ? QVariant(valor - desconto + juros) : QVariant(), desconto,
                 juros, comissao, baixaComissao.isValid() ? QVariant(baixaComissao) : QVariant()});
    }

    db::RowSet consulta(int vendedor, const QString &tipoCons = QStringLiteral("1"),
                        int supervisor = 0, int tipo = 0, int ordenacao = 1, int tipoNome = 0)
    {
        return SP_ERP_CONSCOMISSAOCR_LIQUIDACAO(db, {.PCOD_EMP = 1,
                                                     .PDT_INI = ini,
                                                     .PDT_FIM = fim,
                                                     .PCOD_VEND = vendedor,
                                                     .PTIPO_CONS = tipoCons,
                                                     .PORDENACAO = ordenacao,
                                                     .PTIPO_NOME = tipoNome,
                                                     .PSUPERVISOR = supervisor,
                                                     .PTIPO = tipo});
    }

    SP_ERP_BXCOMISSAOCR_LIQUIDACAO_Args marca(int vendedor, const db::RowSet &listadas)
    {
        using namespace Qt::StringLiterals;
        return {.PCOD_EMP = 1,
                .PDT_INI = ini,
                .PDT_FIM = fim,
                .PDT_BX = QDateTime(QDate(2026, 12, 15), QTime(14, 30)),
                .PCOD_VEND = vendedor,
                .PNOME_USER = u"CARLA"_s,
                .PCOD_USER = 7,
                .listadas = ComissoesListadas(listadas)};
    }

    // "500/1" of each open or paid commission row.
    static QStringList titulos(const db::RowSet &r)
    {
        using namespace Qt::StringLiterals;
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"TITULO"_s).toString() + u"/"_s +
                       r.value(i, u"PARCELA"_s).toString();
        return out;
    }
};

} // namespace tarvo::receivables::testing
