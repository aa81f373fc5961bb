#pragma once

// One delivery batch for the goods-for-loading band layouts, their routines' tests and their
// page dumps.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/mercadorias_carregamento.h"
#include "logistics/regras/mercadorias_carregamento_relatorios.h"
#include "logistics/regras/mercadorias_carregamento_rotinas.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

namespace tarvo::logistics::fixtures {

using namespace Qt::StringLiterals;

// Batch 5 of company 1 (NORTE, CARGO 816 driven by JOSE): order 50 finalised with invoice 9001
// (customer 7: items 103, 101, 102 and kit "KIT CHURRASCO" twice, its seasoning from two lots),
// order 51 open without invoice (customer 8: 101, 103, a cancelled 102 and "KIT LANCHE"), order
// 54 finalised with invoice 0 (customer 8: 102), order 52 cancelled. Sector 1 "SECOS" (abbrev
// A01: 102, 103, 301, 302), sector 2 "FRIOS" (B02: 101). 101 packs 6 to a "FD" and 2 to a "PC",
// 103 20 to a "CX", 102 no pack. Batch 7 holds only whole packs; an order of company 2 names
// batch 5 too.
struct FixtureFaixasMercCarreg {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    FixtureFaixasMercCarreg()
    {
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'NORTE')"_s);
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 4, 'JOSE'),"
                " (2, 4, 'OUTRO')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA, COD_MOTPDR) VALUES"
                " (1, 1, 'CARGO 816', 'ABC1D23', 4)"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO)"
                " VALUES (1, 5, 3, 1, '1'), (1, 7, 3, 1, '1')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
                " (1, 1, 'SECOS', 'A01'), (1, 2, 'FRIOS', 'B02')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET, CLASSE,"
                " PE_UNID, PE_QTD, FATORUN, FATOR, PESO_BRUTO, PESO_LIQ) VALUES"
                " (1, 101, 'ARROZ TIPO 1 5KG', 'UN', 2, 1, 'FD', 6, 'PC', 2, 5.2, 5),"
                " (1, 102, 'FEIJAO CARIOCA 1KG', 'UN', 1, 3, NULL, NULL, NULL, NULL, 1.1, 1),"
                " (1, 103, 'OLEO SOJA 900ML', 'UN', 1, 2, 'CX', 20, NULL, NULL, 0.95, 0.9),"
                " (1, 301, 'TEMPERO 50G', 'UN', 1, 1, NULL, NULL, NULL, NULL, 0.05, 0.05),"
                " (1, 302, 'CESTA PAPELAO', 'UN', 1, 1, NULL, NULL, NULL, NULL, 1.2, 1),"
                " (2, 101, 'OUTRA EMPRESA', 'UN', 1, 1, NULL, NULL, NULL, NULL, 1, 1)"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 1, 'MACEIO', 'AL')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, ENDERECO,"
                " NUMERO, BAIRRO, CIDADE, UF, TELEFONES) VALUES"
                " (1, 7, 'BOM', 'MERCADO BOM LTDA', 'RUA A', '10', 'CENTRO', 1, 'AL',"
                " '82 3333-0000'),"
                " (1, 8, 'SAO JOAO', 'EMPORIO SAO JOAO', 'RUA B', NULL, NULL, 1, 'AL', NULL),"
                " (2, 9, 'ALHEIO', 'ALHEIO SA', NULL, NULL, NULL, NULL, NULL, NULL)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, COD_LOTE, NF, OBS,"
                " TIPO_MOVTO, COD_VEND, DT_ENTREGA) VALUES"
                " (1, 50, 7, 'F', 5, 9001, 'ENTREGAR CEDO', 1, 3, '2026-03-05 00:00:00'),"
                " (1, 51, 8, 'A', 5, NULL, NULL, 2, 3, '2026-03-06 00:00:00'),"
                " (1, 52, 7, 'C', 5, NULL, NULL, 1, 3, NULL),"
                " (1, 54, 8, 'F', 5, 0, NULL, 1, 4, NULL),"
                " (1, 70, 7, 'F', 7, 9100, NULL, 1, 3, NULL),"
                " (2, 60, 9, 'F', 5, 5, NULL, 1, 1, NULL)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, FATOR_QTD,"
                " FATOR_UND, PE_QTD, PE_UND, CANCELADO, QTD_VOLUMES_IT) VALUES"
                " (1, 50, 1, '103', 'UN', 40, NULL, NULL, 20, 'CX', 'N', NULL),"
                " (1, 50, 2, '101', 'UN', 15, 2, 'PC', 6, 'FD', 'N', 1),"
                " (1, 50, 3, '102', 'UN', 3, NULL, NULL, NULL, NULL, NULL, 2),"
                " (1, 51, 1, '101', 'UN', 2, 2, 'PC', 6, 'FD', 'N', 0),"
                " (1, 51, 2, '103', 'UN', 20, NULL, NULL, 20, 'CX', 'N', NULL),"
                " (1, 51, 3, '102', 'UN', 100, NULL, NULL, NULL, NULL, 'S', NULL),"
                " (1, 52, 1, '101', 'UN', 1000, NULL, NULL, NULL, NULL, 'N', NULL),"
                " (1, 54, 1, '102', 'UN', 1, NULL, NULL, NULL, NULL, 'N', NULL),"
                " (1, 70, 1, '103', 'UN', 40, NULL, NULL, 20, 'CX', 'N', NULL),"
                " (2, 60, 1, '101', 'UN', 700, NULL, NULL, NULL, NULL, 'N', NULL)"_s);
        db.exec(u"INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP, QTD_COMP, DESCRICAO_COMP)"
                " VALUES (1, 50, 1, 2, 'KIT CHURRASCO'), (1, 51, 1, 1, 'KIT LANCHE'),"
                " (2, 60, 1, 9, 'KIT ALHEIO')"_s);
        db.exec(u"INSERT INTO PV_PED_KIT_ITEM (COD_EMP, COD_PED, NUM_COMP, ITEM, COD_PROD,"
                " QTD_PROD) VALUES (1, 50, 1, 10, 301, 3), (1, 50, 1, 11, 302, 1),"
                " (1, 51, 1, 5, 301, 2), (2, 60, 1, 1, 101, 1)"_s);
        db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                " NUM_LOTE, DT_VALIDADE) VALUES (900, 1, 1, 301, 4455, '2027-01-31'),"
                " (901, 1, 1, 301, 4456, '2027-03-31')"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM_LOTVAL (COD_EMP, COD_PED, COD_PROD, ITEM, NUM_LOTE,"
                " QTD_UTILIZ_LOTE) VALUES (1, 50, 301, 10, 900, 4), (1, 50, 301, 10, 901, 2)"_s);
    }

    static DadosFaixasMercCarreg dados()
    {
        DadosFaixasMercCarreg d;
        d.lote = 5;
        d.loteTexto = u" 5 "_s;
        d.itinerario = u"NORTE"_s;
        d.usuario = u"ANA SEPARADORA"_s;
        d.emissao = QDateTime(QDate(2026, 3, 4), QTime(9, 30));
        return d;
    }

    db::RowSet produtos(int ordenacao, const QString &situacao, int origemVolumes = 0, int lote = 5)
    {
        FiltroMercCarreg f;
        f.lote = lote;
        f.ordenacao = ordenacao;
        f.pedAberto = situacao;
        f.origemVolumes = origemVolumes;
        return ConsultaMercadoriasCarregamento(db, 1, f);
    }
};

inline QStringList coluna(const db::RowSet &rows, const QString &c)
{
    QStringList out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << (rows.value(i, c).isNull() ? QString() : rows.value(i, c).toString());
    return out;
}

} // namespace tarvo::logistics::fixtures
