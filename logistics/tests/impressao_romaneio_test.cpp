#include "logistics/impressao_romaneio.h"

#include "logistics/canhotos_romaneio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/golden_file.h"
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

// Load 12 of company 1: an order to deliver, an invoice of order 4711 to deliver and collect,
// an order of no value, a title to collect and an order only to have signed.
class ImpressaoRomaneioTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    ImpressaoRomaneioTest()
    {
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, TIPO_IMP_ROM, ROM_IMP_HORA) VALUES"
                " (1, '1', 'S')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, ENDERECO,"
                " NUMERO, BAIRRO, CIDADE) VALUES"
                " (1, 7, 'MERCADO BOM LTDA', 'BOM', 'RUA DAS FLORES', '120', 'CENTRO', 10),"
                " (1, 8, 'EMPORIO SAO JOAO EIRELI', 'SAO JOAO', 'AV BRASIL', '9', 'VILA NOVA',"
                " 10)"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 2, 'A VISTA'),"
                " (1, 3, 'BOLETO *30 DIAS* FIM')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'CARLOS')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " DATA, VR_PEDIDO, OBS, CXAPAL, VOLUME, SERIE, NF, COD_FIL_NF) VALUES"
                " (1, 50, 1, 7, 5, 2, ?, 150.5, 'ENTREGAR CEDO', '2 CX', '3', '0', NULL, NULL),"
                " (1, 51, 1, 8, 5, 3, ?, 0, NULL, NULL, '1', '0', NULL, NULL),"
                " (1, 52, 1, 8, NULL, NULL, ?, 80, NULL, NULL, NULL, '0', NULL, NULL),"
                " (1, 4711, 1, 8, 5, 3, ?, 1200, NULL, NULL, '4', '0', 900, 1)"_s,
                {QDateTime(QDate(2026, 3, 2), QTime(14, 30)), QDateTime(QDate(2026, 3, 2), QTime()),
                 QDateTime(QDate(2026, 3, 3), QTime()), QDateTime(QDate(2026, 3, 1), QTime(9, 5))});
        db.exec(u"UPDATE PV_PEDIDO SET SERIE = '1' WHERE COD_PED = 4711"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, DATA, NF, SERIE, COD_CLI, VR_NF)"
                " VALUES (1, 1, 77, ?, 900, '1', 8, 1234.5)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime(10, 0))});
        db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                " (1, 1, 77, 4711)"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR) VALUES (1, 1, 300, 'DP', '', 7, ?, 99.9)"_s,
                {QDateTime(QDate(2026, 2, 1), QTime())});
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'NORTE')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES"
                " (1, 1, 'CARGO 816', 'ABC1D23')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_VEI, ITNCOD, SITUACAO)"
                " VALUES (1, 12, ?, 1, 3, '1')"_s,
                {QDateTime(QDate(2026, 3, 4), QTime())});
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO, SEQ, OBS) VALUES"
                " (1, 12, 50, 'PD', '0', 1, '0', 1, 'PORTAO AZUL'),"
                " (1, 12, 900, 'NF', '1', 1, '2', 2, NULL),"
                " (1, 12, 51, 'PD', '0', 1, '0', 3, NULL),"
                " (1, 12, 300, 'DP', '', 1, '1', 4, 'COBRAR'),"
                " (1, 12, 52, 'PD', '0', 1, '3', 5, NULL)"_s);
    }

    void layout(const QString &tipo)
    {
        db.exec(u"UPDATE TPARAMETROS SET TIPO_IMP_ROM = ? WHERE COD_EMP = 1"_s, {tipo});
    }

    static CabecalhoImpressaoRomaneio cabecalho(int romId = 12)
    {
        CabecalhoImpressaoRomaneio c;
        c.romId = romId;
        c.data = QDate(2026, 3, 4);
        c.veiculo = u"CARGO 816"_s;
        c.placa = u"ABC1D23"_s;
        c.motorista = u"JOSÉ DA SILVA"_s;
        c.itinerario = u"NORTE"_s;
        c.ajudante = u"PEDRO"_s;
        c.conferente = u"ANA"_s;
        c.datHorSai = u"04/03/2026 07:30"_s;
        c.kmIni = u"1000"_s;
        c.qtdEnt = u"4"_s;
        c.qtdEngSai = u"6"_s;
        return c;
    }

    QByteArray imprime(const QString &tipo, bool tela, int romId = 12)
    {
        layout(tipo);
        const ImpressaoRomaneio out = ImpRomaneio(db, 1, cabecalho(romId), {tela, 1});
        return tela ? out.tela : out.impressao.bytes();
    }
};

TEST_F(ImpressaoRomaneioTest, EveryLayoutMatchesItsFileOnPrinterAndScreen)
{
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        const QString tipo = QString::number(n);
        tarvo::testing::expectBytesMatchGolden(
            imprime(tipo, false), TARVO_TEST_DATA "/romaneio_layout"_L1 + tipo + u".prn"_s);
        tarvo::testing::expectBytesMatchGolden(
            imprime(tipo, true), TARVO_TEST_DATA "/romaneio_layout"_L1 + tipo + u"_tela.txt"_s);
    }
}

TEST_F(ImpressaoRomaneioTest, AnEmptyLoadPrintsOnlyTheFooterWithoutFormFeed)
{
    for (const QString &tipo : {u"1"_s, u"3"_s, u"5"_s}) {
        SCOPED_TRACE(tipo.toStdString());
        EXPECT_EQ(imprime(tipo, false, 99), "Total das Entregas...............R$      0,00\r\n");
    }
}

TEST_F(ImpressaoRomaneioTest, AnInvoiceOfAnOrderPrintsTheOrderAsPDInLayoutsThreeAndFive)
{
    for (const QString &tipo : {u"3"_s, u"5"_s}) {
        SCOPED_TRACE(tipo.toStdString());
        const QByteArray texto = imprime(tipo, false);
        EXPECT_TRUE(texto.contains("\r\n2  |4711   |PD  |SAO JOAO"));
        EXPECT_FALSE(texto.contains("900    |NF"));
    }
    // Layout 1 keeps the invoice's own number and type.
    EXPECT_TRUE(imprime(u"1"_s, false).contains("\r\n2  |900    |NF  |SAO JOAO"));
}

TEST_F(ImpressaoRomaneioTest, AnAmountWiderThanItsFieldPrintsWhole)
{
    db.exec(u"UPDATE NF_LANC SET VR_NF = 1234567.89"_s);
    const QByteArray texto = imprime(u"1"_s, false);
    EXPECT_TRUE(texto.contains("Total das Entregas...............R$ 1.234.718,39\r\n"));
    EXPECT_TRUE(texto.contains("|1.234.567,89|"));
}

TEST_F(ImpressaoRomaneioTest, ALayoutOutsideOneToSevenIsRefused)
{
    for (const QString &tipo : {QString(), u"8"_s, u"9"_s, u"X"_s}) {
        SCOPED_TRACE(tipo.toStdString());
        layout(tipo);
        try {
            ImpRomaneio(db, 1, cabecalho(), {});
            ADD_FAILURE() << "no refusal";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Layout de impressão do romaneio não configurado"_s);
        }
    }
}

TEST_F(ImpressaoRomaneioTest, LayoutSixPrintsItsHeaderOnlyOnTheFirstPage)
{
    // 14 more deliveries: 4 lines each pass line 59 on the first page.
    for (int p = 0; p < 14; ++p) {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO, SERIE)"
                " VALUES (1, ?, 1, 7, 10, '0')"_s,
                {600 + p});
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO, SEQ) VALUES (1, 12, ?, 'PD', '0', 1, '0', ?)"_s,
                {600 + p, 10 + p});
    }
    const QByteArray texto = imprime(u"6"_s, false);
    EXPECT_EQ(texto.count("CONTROLE DE ENTREGAS"), 1);
    EXPECT_EQ(texto.count("ENTREGAS:\r\n"), 2);
    EXPECT_EQ(texto.count("\x0c\r\n"), 2); // the second page and the end
}

TEST(CortaTextoCobranca, CutsFromTheFirstStarAsWritten)
{
    const struct {
        QString texto, esperado;
    } casos[] = {
        {u"A VISTA"_s, u"A VISTA"_s}, {u"BOLETO *30 DIAS* FIM"_s, u"BOLETO S"_s},
        {u"*X*"_s, QString()},        {u"SEM*BRANCO"_s, u"SEM"_s},
        {QString(), QString()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CortaTextoCobranca(c.texto), c.esperado) << c.texto.toStdString();
}

// The texts of a page that start with `inicio`.
int conta(const report::Page &page, const QString &inicio)
{
    int n = 0;
    for (const report::Element &e : page.elements)
        n += e.kind == report::ElementKind::Text && e.text.startsWith(inicio) ? 1 : 0;
    return n;
}

TEST_F(ImpressaoRomaneioTest, TheStubsListTheLoadsInvoicesOnly)
{
    const QList<CanhotoRomaneio> c = ConsultaCanhotos(db, 1, 12);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].NF, 900);
    EXPECT_EQ(c[0].ITNDES, u"NORTE"_s);
    EXPECT_EQ(c[0].MSG, u"RECEBEMOS DE MATRIZ OS PRODUTOS CONSTANTES DA NOTA FISCAL"_s);
    EXPECT_EQ(c[0].CLIENTE, u"CLIENTE 8 - EMPORIO SAO JOAO EIRELI | VALOR: 1234,5"_s);
    EXPECT_TRUE(ConsultaCanhotos(db, 1, 99).isEmpty());
    EXPECT_EQ(mensagemSemCanhotos(99),
              u"Não existem registros no romaneio 99 para geração de Canhotos Fiscais"_s);
    // No invoice parameter row: the survey variant.
    EXPECT_TRUE(CanhotosComPesquisa(db, 1));
    db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, IMP_PESQ_SATISFACAO) VALUES (1, 'N')"_s);
    EXPECT_FALSE(CanhotosComPesquisa(db, 1));
}

TEST_F(ImpressaoRomaneioTest, AStubBlockNeverSplitsAcrossPages)
{
    QList<CanhotoRomaneio> c = ConsultaCanhotos(db, 1, 12);
    for (int i = 1; i < 12; ++i) {
        c.push_back(c.first());
        c.back().NF = 900 + i;
    }
    for (const bool pesquisa : {false, true}) {
        SCOPED_TRACE(pesquisa);
        const report::Document d =
            RelacaoCanhotos(c, 12, pesquisa, QDateTime(QDate(2026, 3, 4), QTime(8, 0)));
        int blocos = 0;
        for (const report::Page &p : d.pages) {
            const int n = conta(p, u"IDENTIFICAÇÃO E ASSINATURA DO RECEPTOR"_s);
            EXPECT_EQ(conta(p, u"SÉRIE:"_s), n);
            EXPECT_EQ(conta(p, u"CLIENTE 8 - "_s), n);
            EXPECT_EQ(conta(p, u"AVALIE NOSSOS SERVIÇOS - DE 0 A 5"_s), pesquisa ? n : 0);
            EXPECT_EQ(conta(p, u"Itinerário: NORTE"_s), 1);
            blocos += n;
        }
        EXPECT_EQ(blocos, 12);
        EXPECT_GT(d.pages.size(), 1u);
        EXPECT_EQ(conta(d.pages.back(), u"Total de Registros: 12"_s), 1);
    }
}

} // namespace
