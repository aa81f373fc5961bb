#pragma once

// Company 1 (state SP) with branch 3 related to the Mix Fiscal scenarios, three products with
// their fiscal lines of CFOP 1102 and 5102 for SP, fiscal texts of CST 00 and 60, and helpers
// that play the classification service by inserting correction rows.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/mix_fiscal_icms.h"
#include "taxbooks/mix_fiscal_relacao.h"
#include "taxbooks/taxbooks_schema.h"

#include <gtest/gtest.h>

namespace tarvo::taxbooks::testing {

using namespace Qt::StringLiterals;

struct MixFiscalFixture : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, catalogue::registerCatalogueSchema,
         commercial::registerCommercialSchema, purchasing::registerPurchasingSchema,
         invoicing::registerInvoicingSchema, registerTaxbooksSchema}};
    db::Database &db = t.db();
    jobs::JobControl controle;

    MixFiscalFixture()
    {
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, UF) VALUES (1, 'SP'), (2, 'MG')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 3, 'LOJA TRES', 'SP'), (1, 4, 'LOJA QUATRO', 'SP')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, MXF_FILIAL) VALUES (1, 'S')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 10, '5102', 'VENDA'), (1, 11, '5405', 'VENDA ST'),"
                " (2, 10, '6102', 'OUTRA EMPRESA')"_s);
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS) VALUES"
                " (1, 100, 'TRIBUTADO', '00'), (1, 160, 'ST', '60  '), (1, 101, 'SN', '102')"_s);
        for (int p : {1, 2, 3}) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CODBARRAS, NBM)"
                    " VALUES (1, ?, ?, ?, '00000000')"_s,
                    {p, u"PRODUTO %1"_s.arg(p), u"789000000000%1"_s.arg(p)});
            for (const char *cfop : {"1102", "5102", "5405"})
                db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                        " CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, COD_FISCAL, ST_PERC_MVA)"
                        " VALUES (1, ?, ?, 'SP', 12, '99', 0, '99', 0, 100, 10)"_s,
                        {p, QString::fromLatin1(cfop)});
        }
        // The same code in another company, which the lists must not show.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (2, 9, 'ALHEIO')"_s);
    }

    // The branch's relation, SAC on the 5102 treatment and SNC on 5405, with its objects.
    RelacaoMXF relaciona(int filial = 3)
    {
        RelacaoMXF r;
        r.empresa = 1;
        r.filial = filial;
        r.tratamento[0] = 10;
        r.tratamento[3] = 11;
        EXPECT_EQ(SalvaRelacaoMXF(db, r, std::nullopt, true), QString());
        return *LeRelacaoMXF(db, 1, filial);
    }

    ContextoRunMXF contexto(const RelacaoMXF &r)
    {
        ContextoRunMXF c;
        c.empresa = 1;
        c.filialLog = r.filial;
        c.usuario = u"MARIA SILVA"_s;
        c.relacao = r;
        return c;
    }

    void correcaoPisCofins(const RelacaoMXF &r, int produto, const char *ncm = "22021000")
    {
        db.exec(u"INSERT INTO %1 (CODIGO_PRODUTO, NCM, COD_NATUREZA_RECEITA, PIS_CST_E, PIS_ALQ_E,"
                " COFINS_CST_E, COFINS_ALQ_E, PIS_CST_S, PIS_ALQ_S, COFINS_CST_S, COFINS_ALQ_S,"
                " FUNDAMENTO_LEGAL) VALUES (?, ?, '101', '50', 1.65, '50', 7.6, '01', 1.65,"
                " '01', 7.6, 'Lei 10.833')"_s.arg(r.tmpPisCofins),
                {produto, QString::fromLatin1(ncm)});
    }

    // An exit correction with SAC and SNC under CST 00 and 60.
    void correcaoIcms(const RelacaoMXF &r, int produto, const char *tipoMva = "4")
    {
        db.exec(u"INSERT INTO %1 (CODIGO_PRODUTO, CEST, TIPO_MVA, MVA, FECP, SAC_CST, SAC_ALQ,"
                " SAC_RBC, SAC_ALQST, SAC_RBCST, SAS_CST, SVC_CST, SNC_CST, SNC_ALQ, SNC_RBC,"
                " SN_SSS_CSOSN, FUNDAMENTO_LEGAL) VALUES (?, '03.002.00', ?, 35.5, 2, '00', 18,"
                " 0, 0, 0, '00', '00', '60', 0, 0, '102', 'RICMS')"_s.arg(r.tmpIcmsSaida),
                {produto, QString::fromLatin1(tipoMva)});
    }

    QVariant linha(int produto, const char *cfop, const char *coluna)
    {
        return db.scalar(u"SELECT %1 FROM CE_PRODUTOS_TRIB WHERE COD_EMP = 1 AND COD_PROD = ?"
                         " AND CFOP = ? AND UF = 'SP'"_s.arg(QLatin1String(coluna)),
                         {produto, QString::fromLatin1(cfop)});
    }
    int conta(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

} // namespace tarvo::taxbooks::testing
