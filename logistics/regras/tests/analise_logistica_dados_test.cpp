// The rows of the logistics analysis centre: one per product line of the documents of the
// company's loads in the period, branch and situations asked, with the computed figures.

#include "logistics/regras/analise_logistica_dados.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Company 1: load 500 (01/03, closed, vehicle 7 of 5000 kg, km 1000 to 1180) carries order 10
// of branch 1 (two lines of product 3) and invoice 77 of branch 2 (one line of product 4);
// load 501 (02/03, open) carries order 11 of branch 1. Company 2's load 900 is dated 01/03 too.
struct CargasAnalise {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    CargasAnalise()
    {
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'NORTE')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA, CAPAC_KG) VALUES"
                " (1, 7, 'VW 24.280', 'ABC1D23', 5000), (2, 7, 'OUTRO', 'XXX', 10)"_s);
        const QString carga =
            u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, ITNCOD, COD_VEI, SITUACAO, PESBRU,"
            " PESLIQ, KMINI, KMFIM, QTDENT, MDFE_SITUACAO) VALUES (?, ?, ?, 1, 7, ?, ?, ?, ?, ?, ?, ?)"_s;
        const QVariant nulo;
        db.exec(carga, {1, 500, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), u"2"_s, 1250, 1000,
                        1000, 1180, 2, 6});
        db.exec(carga, {1, 501, QDateTime(QDate(2025, 3, 2), QTime(0, 0)), u"0"_s, 300, 250, 50,
                        nulo, 1, nulo});
        db.exec(carga, {2, 900, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), u"2"_s, 1, 1, 1, 2, 1,
                        nulo});
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, UF,"
                " ATIVIDADE) VALUES (1, 5, 'MERCADO BOM LTDA', 'MERCADO BOM', 'SP', 2),"
                " (2, 5, 'OUTRO', 'OUTRO', 'RJ', 2)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) VALUES"
                " (1, 3, 'ARROZ 5KG', 'FD', 10), (1, 4, 'FEIJAO 1KG', 'CX', 4.5)"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '28 DIAS')"_s);
        db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (1, 2, 'VAREJO')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_LOTE, COD_PAGTO)"
                " VALUES (1, 10, 1, 5, 8, 3), (1, 11, 1, 5, NULL, NULL), (2, 10, 1, 5, NULL, 3)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_CUSTO,"
                " VR_TOTAL) VALUES (1, 10, 1, '3', 'FD', 2, 10.5, 30), (1, 10, 2, '3', 'FD', 1,"
                " 10.5, 15), (1, 11, 1, '3', 'FD', 1, 10.5, 14), (2, 10, 1, '3', 'UN', 9, 1, 9)"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
                " (1, 2, 40, 77, '1', 5)"_s);
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_TOTAL) VALUES (1, 2, 40, 1, '4', 4, 25)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, SEQ) VALUES (1, 500, 10, 'PD', '', 1, 1), (1, 500, 77, 'NF', '1', 2, 2),"
                " (1, 501, 11, 'PD', '', 1, 1), (2, 900, 10, 'PD', '', 1, 1)"_s);
    }

    db::RowSet consulta(bool aberto, bool andamento, bool fechado, bool bxLote, int filial = 0)
    {
        FiltroAnaliseLogistica f;
        f.inicio = QDate(2025, 3, 1);
        f.fim = QDate(2025, 3, 31);
        f.filial = filial;
        f.aberto = aberto;
        f.andamento = andamento;
        f.fechado = fechado;
        f.bxLote = bxLote;
        return ConsultaAnaliseLogistica(db, 1, f);
    }

    static QVariant valor(const db::RowSet &r, int linha, const QString &coluna)
    {
        return r.rows.at(linha).at(r.columns.indexOf(coluna));
    }
};

QList<int> cargasEDocumentos(const db::RowSet &r)
{
    QList<int> out;
    for (int i = 0; i < r.rows.size(); ++i)
        out << CargasAnalise::valor(r, i, u"ROMID"_s).toInt() * 100 +
                   CargasAnalise::valor(r, i, u"COD_PED"_s).toInt();
    return out;
}

TEST(AnaliseLogisticaDados, EveryRowCarriesTheSixtySevenColumns)
{
    CargasAnalise f;
    const db::RowSet r = f.consulta(true, true, true, true);
    ASSERT_EQ(r.columns.size(), 67);
    EXPECT_EQ(r.columns.first(), u"ATIVIDADE_CLI"_s);
    EXPECT_EQ(r.columns.last(), u"USUARIO_CADASTRO"_s);
    ASSERT_EQ(r.rows.size(), 4);
    for (const QVariantList &linha : r.rows)
        EXPECT_EQ(linha.size(), 67);
}

TEST(AnaliseLogisticaDados, KeepsTheCompanyPeriodBranchAndWantedSituations)
{
    struct Caso {
        bool aberto, andamento, fechado, bxLote;
        int filial;
        QList<int> esperado;
    };
    const QList<Caso> casos{
        {true, true, true, true, 0, {50010, 50010, 50077, 50111}},
        {true, false, false, false, 0, {50111}},
        {false, false, true, false, 0, {50010, 50010, 50077}},
        {false, true, false, true, 0, {}},
        {false, false, false, false, 0, {}},
        {true, true, true, true, 2, {50077}},
    };
    CargasAnalise f;
    for (const Caso &c : casos) {
        QList<int> obtido = cargasEDocumentos(f.consulta(c.aberto, c.andamento, c.fechado, c.bxLote, c.filial));
        std::sort(obtido.begin(), obtido.end());
        EXPECT_EQ(obtido, c.esperado) << c.aberto << c.andamento << c.fechado << c.bxLote << c.filial;
    }
}

TEST(AnaliseLogisticaDados, ComputesCostValueDistanceAndOccupation)
{
    CargasAnalise f;
    const db::RowSet r = f.consulta(true, true, true, true);
    // First line of order 10: 2 × 10.50 against 30.00.
    EXPECT_DOUBLE_EQ(CargasAnalise::valor(r, 0, u"VR_CUSTO"_s).toDouble(), 21.0);
    EXPECT_DOUBLE_EQ(CargasAnalise::valor(r, 0, u"VR_VENDA"_s).toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(CargasAnalise::valor(r, 0, u"LUCRO_BRUTO"_s).toDouble(), 9.0);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"KM_PERCORRIDO"_s).toInt(), 180);
    EXPECT_DOUBLE_EQ(CargasAnalise::valor(r, 0, u"PERC_OCUPACAO_BRUTO"_s).toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(CargasAnalise::valor(r, 0, u"PERC_OCUPACAO_LIQ"_s).toDouble(), 20.0);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"MES_ANO"_s).toString(), u"03/2025"_s);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"SITUACAO_ROMANEIO"_s).toString(), u"FECHADO E CONFERIDO"_s);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"MDFE_SITUACAO"_s).toString(), u"AUTORIZADO"_s);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"PRODUTO"_s).toString(), u"ARROZ 5KG"_s);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"RAZAO_SOCIAL"_s).toString(), u"MERCADO BOM LTDA"_s);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"ITINERARIO"_s).toString(), u"NORTE"_s);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"PLACA"_s).toString(), u"ABC1D23"_s);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"COD_LOTE"_s).toInt(), 8);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"COND_PAGTO"_s).toString(), u"28 DIAS"_s);
    EXPECT_EQ(CargasAnalise::valor(r, 0, u"ATIVIDADE_CLI"_s).toString(), u"VAREJO"_s);
    // The invoice line costs at the product's purchase value: 4 × 4.50.
    EXPECT_DOUBLE_EQ(CargasAnalise::valor(r, 2, u"VR_CUSTO"_s).toDouble(), 18.0);
    EXPECT_EQ(CargasAnalise::valor(r, 2, u"NF"_s).toInt(), 77);
    EXPECT_EQ(CargasAnalise::valor(r, 2, u"UNID"_s).toString(), u"CX"_s);
    // The open load has no arrival odometer yet.
    EXPECT_EQ(CargasAnalise::valor(r, 3, u"KM_PERCORRIDO"_s).toInt(), 0);
    EXPECT_EQ(CargasAnalise::valor(r, 3, u"SITUACAO_ROMANEIO"_s).toString(), u"ABERTO"_s);
    EXPECT_TRUE(CargasAnalise::valor(r, 3, u"MDFE_SITUACAO"_s).isNull());
}

TEST(AnaliseLogisticaDados, EachLineCarriesItsOwnLoadsValues)
{
    CargasAnalise f;
    const db::RowSet r = f.consulta(true, true, true, true);
    ASSERT_EQ(r.rows.size(), 4);
    struct Esperado {
        int romId, km;
        double ocupacao;
        const char *situacao, *mesAno;
    };
    const Esperado carga500{500, 180, 25.0, "FECHADO E CONFERIDO", "03/2025"};
    const Esperado carga501{501, 0, 6.0, "ABERTO", "03/2025"};
    const Esperado esperado[] = {carga500, carga500, carga500, carga501};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Esperado &e = esperado[i];
        EXPECT_EQ(CargasAnalise::valor(r, i, u"ROMID"_s).toInt(), e.romId);
        EXPECT_EQ(CargasAnalise::valor(r, i, u"KM_PERCORRIDO"_s).toInt(), e.km);
        EXPECT_DOUBLE_EQ(CargasAnalise::valor(r, i, u"PERC_OCUPACAO_BRUTO"_s).toDouble(),
                         e.ocupacao);
        EXPECT_EQ(CargasAnalise::valor(r, i, u"SITUACAO_ROMANEIO"_s).toString(),
                  QString::fromUtf8(e.situacao));
        EXPECT_EQ(CargasAnalise::valor(r, i, u"MES_ANO"_s).toString(), QString::fromUtf8(e.mesAno));
        EXPECT_EQ(CargasAnalise::valor(r, i, u"DATA"_s).toDateTime().date(),
                  QDate(2025, 3, e.romId == 500 ? 1 : 2));
    }
}

// The documents' lines follow one another, and each takes its own document's customer, batch,
// payment term and invoice: order 10 of customer 5, invoice 77, then order 11 of customer 6.
TEST(AnaliseLogisticaDados, EachLineTakesItsOwnDocumentsCustomerBatchAndTerm)
{
    CargasAnalise f;
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 6, 'PADARIA SOL')"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET COD_CLI = 6 WHERE COD_EMP = 1 AND COD_PED = 11"_s);
    const db::RowSet r = f.consulta(true, true, true, true);
    ASSERT_EQ(r.rows.size(), 4);
    struct Caso {
        int linha;
        const char *cliente;
        QVariant lote, prazo, nf;
    };
    const QVariant nulo;
    for (const Caso &c : {Caso{0, "MERCADO BOM LTDA", 8, u"28 DIAS"_s, nulo},
                          Caso{1, "MERCADO BOM LTDA", 8, u"28 DIAS"_s, nulo},
                          Caso{2, "MERCADO BOM LTDA", nulo, nulo, 77},
                          Caso{3, "PADARIA SOL", nulo, nulo, nulo}}) {
        SCOPED_TRACE(c.linha);
        EXPECT_EQ(CargasAnalise::valor(r, c.linha, u"RAZAO_SOCIAL"_s).toString(),
                  QString::fromUtf8(c.cliente));
        for (const auto &[coluna, esperado] : {std::pair{u"COD_LOTE"_s, c.lote},
                                               std::pair{u"COND_PAGTO"_s, c.prazo},
                                               std::pair{u"NF"_s, c.nf}}) {
            const QVariant v = CargasAnalise::valor(r, c.linha, coluna);
            EXPECT_EQ(v.isNull(), esperado.isNull()) << qPrintable(coluna);
            // A null of a number's type reads "0" on PostgreSQL: only a value's text is compared.
            EXPECT_EQ(v.isNull() ? QString() : v.toString(), esperado.toString())
                << qPrintable(coluna);
        }
    }
}

// Order 10 was delivered with occurrence 4 and its title has one of two instalments paid; the
// invoice's title is paid whole; order 11 has neither an occurrence nor a title. Another
// company's occurrence and title of the same codes are not read.
TEST(AnaliseLogisticaDados, TheDocumentsOccurrenceTitleValueAndSituation)
{
    CargasAnalise f;
    f.db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO) VALUES"
              " (1, 4, 'ENTREGUE COM AVARIA'), (2, 4, 'OUTRA EMPRESA')"_s);
    f.db.exec(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = 4 WHERE ROMID IN (500, 900)"
              " AND TIPO_DOCTO = 'PD'"_s);
    const QString parcela =
        u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR,"
        " DT_PAGTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s;
    const QVariant aberto;
    const QDateTime pago(QDate(2025, 3, 20), QTime(0, 0));
    f.db.exec(parcela, {1, 1, 10, u"PD"_s, u""_s, 1, 22.5, pago});
    f.db.exec(parcela, {1, 1, 10, u"PD"_s, u""_s, 2, 22.5, aberto});
    f.db.exec(parcela, {1, 2, 77, u"NF"_s, u"1"_s, 1, 25.0, pago});
    f.db.exec(parcela, {2, 1, 10, u"PD"_s, u""_s, 1, 999.0, aberto});
    // The order's number in another branch is another title.
    f.db.exec(parcela, {1, 3, 10, u"PD"_s, u""_s, 1, 500.0, aberto});
    const db::RowSet r = f.consulta(true, true, true, true);
    ASSERT_EQ(r.rows.size(), 4);
    struct Caso {
        int linha;
        QVariant ocorrencia, situacao, valor;
    };
    for (const Caso &c : QList<Caso>{{0, u"ENTREGUE COM AVARIA"_s, u"PARCIAL"_s, 45.0},
                                     {1, u"ENTREGUE COM AVARIA"_s, u"PARCIAL"_s, 45.0},
                                     {2, QVariant(), u"QUITADO"_s, 25.0},
                                     {3, QVariant(), QVariant(), QVariant()}}) {
        EXPECT_EQ(CargasAnalise::valor(r, c.linha, u"OCORRENCIA"_s), c.ocorrencia) << c.linha;
        EXPECT_EQ(CargasAnalise::valor(r, c.linha, u"SITUACAO_FINANC"_s), c.situacao) << c.linha;
        EXPECT_EQ(CargasAnalise::valor(r, c.linha, u"VR_TITULO"_s).isNull(), c.valor.isNull());
        EXPECT_DOUBLE_EQ(CargasAnalise::valor(r, c.linha, u"VR_TITULO"_s).toDouble(),
                         c.valor.toDouble())
            << c.linha;
    }
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = NULL WHERE COD_EMP = 1"_s);
    EXPECT_EQ(CargasAnalise::valor(f.consulta(true, true, true, true), 0, u"SITUACAO_FINANC"_s),
              QVariant(u"EM ABERTO"_s));
}

// Only the closed loads 500 and 502 asked for: the open load 501 between them carries order 10
// too and order 11, and neither its lines, its orders nor its copy of order 10's title count.
TEST(AnaliseLogisticaDados, ALoadNotAskedForBetweenTheAskedOnesCountsNothing)
{
    CargasAnalise f;
    f.db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES (1, 502, ?, '2')"_s,
              {QDateTime(QDate(2025, 3, 3), QTime(0, 0))});
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI) VALUES (1, 12, 1, 5)"_s);
    f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_CUSTO,"
              " VR_TOTAL) VALUES (1, 12, 1, '4', 1, 4, 6)"_s);
    f.db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
              " COD_FIL, SEQ) VALUES (1, 502, 12, 'PD', '', 1, 1), (1, 501, 10, 'PD', '', 1, 2)"_s);
    const QString parcela = u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                            " PARCELA, VR_PAR) VALUES (1, 1, ?, 'PD', '', ?, ?)"_s;
    f.db.exec(parcela, {10, 1, 22.5});
    f.db.exec(parcela, {10, 2, 22.5});
    f.db.exec(parcela, {11, 1, 14.0});
    f.db.exec(parcela, {12, 1, 6.0});
    const db::RowSet r = f.consulta(false, false, true, false);
    EXPECT_EQ(cargasEDocumentos(r), (QList<int>{50010, 50010, 50077, 50212}));
    struct Caso {
        int linha;
        double valor;
    };
    for (const Caso &c : {Caso{0, 45.0}, Caso{1, 45.0}, Caso{3, 6.0}}) {
        EXPECT_DOUBLE_EQ(CargasAnalise::valor(r, c.linha, u"VR_TITULO"_s).toDouble(), c.valor)
            << c.linha;
        EXPECT_EQ(CargasAnalise::valor(r, c.linha, u"SITUACAO_FINANC"_s), QVariant(u"EM ABERTO"_s))
            << c.linha;
    }
}

TEST(AnaliseLogisticaDados, TheGridFieldsShowTheResultColumnsInOrder)
{
    const QList<report::PivotField> campos = CamposAnaliseLogistica();
    ASSERT_EQ(campos.size(), 67);
    QStringList colunas, ids;
    for (const report::PivotField &c : campos) {
        colunas << c.column;
        ids << c.id;
        EXPECT_FALSE(c.visible) << c.id.toStdString();
        EXPECT_EQ(c.area, report::PivotArea::Filter);
    }
    EXPECT_EQ(colunas, ColunasAnaliseLogistica());
    EXPECT_EQ(ids.removeDuplicates(), 0);
    struct Caso {
        int posicao;
        QString id, titulo, mascara;
    };
    for (const Caso &c : QList<Caso>{{0, u"dbpvtAtividade"_s, u"ENTREGA-Atividade"_s, QString()},
                                     {29, u"dbpvtMDFeSituacao"_s, u"MDFe-Situação"_s, QString()},
                                     {42, u"dbpvtCapacVeiculo"_s, u"ROM-Capacidade Veic(KG)"_s,
                                      u"#,##0.000"_s},
                                     {57, u"dbpvtPesoBruto"_s, u"ROM-Peso Bruto"_s, u"#,##0.000"_s},
                                     {66, u"dbpvtUsuCad"_s, u"ROM-Usuário Cadastro"_s, QString()}}) {
        EXPECT_EQ(campos.at(c.posicao).id, c.id);
        EXPECT_EQ(campos.at(c.posicao).caption, c.titulo);
        EXPECT_EQ(campos.at(c.posicao).mask, c.mascara);
    }
}

TEST(AnaliseLogisticaDados, RefusesAStartAfterTheEnd)
{
    const QDate dia(2025, 3, 10);
    EXPECT_EQ(RecusaPeriodoAnaliseLogistica(dia.addDays(1), dia),
              std::optional<QString>(u"Data inicial não pode ser maior que a data final!"_s));
    EXPECT_FALSE(RecusaPeriodoAnaliseLogistica(dia, dia).has_value());
    EXPECT_FALSE(RecusaPeriodoAnaliseLogistica(dia.addDays(-1), dia).has_value());
}

} // namespace
