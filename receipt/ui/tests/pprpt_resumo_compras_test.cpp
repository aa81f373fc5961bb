// The purchase summary: the message without linked orders, the lines' marks and differences,
// the due dates, and the print with one shade per product (page dump).

#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "receipt/tests/nfe_entrada_fixture.h"
#include "receipt/ui/pprpt_resumo_compras.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

LinhaPedCompra vinculo(int itemNfe, int produto, int pedido, double qtdNfe, double qtd,
                       double vrNfe, double vr, const QString &obs, const QString &confQtd = u"N"_s)
{
    LinhaPedCompra l;
    l.COD_EMP = 1;
    l.PEDIDO = pedido;
    l.ITEM = itemNfe;
    l.COD_PROD = produto;
    l.ID_RELACAO = itemNfe;
    l.ITEM_NFE = itemNfe;
    l.QTD_NFE = qtdNfe;
    l.QTD = qtd;
    l.VR_UNIT_NFE = vrNfe;
    l.VR_UNIT = vr;
    l.DESC_UNIT_NFE = 0.10;
    l.COD_PROD_NFE = u"F-"_s + QString::number(produto);
    l.DESC_PROD_NFE = u"PRODUTO DO FORNECEDOR "_s + QString::number(produto);
    l.DESC_PROD_VINC = u"PRODUTO "_s + QString::number(produto);
    l.OBS = obs;
    l.CONF_QTD = confQtd;
    return l;
}

struct Resumo : ::testing::Test {
    MundoNFeEntrada m;
    NFeEntrada r{m.db()};

    void SetUp() override
    {
        CabecalhoXMLEntrada c;
        c.NF = 4512;
        c.DtEmissao = QDate(2026, 12, 1);
        r.cdsdtsXMLEntrada = c;
        r.codigoParceiro = u" 10 "_s;
        r.nomeParceiro = u"ALIMENTOS "_s;
        m.exec("INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_CPG) VALUES (1, 77, 3)");
        m.exec("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
               " (1, 3, 1, 30), (1, 3, 2, 60)");
    }

    void vincula()
    {
        r.vinculoPedidosCompra.cdsPedidosVinculados = {{1, 77, u"N"_s}};
        r.vinculoPedidosCompra.cdsPedCompra = {
            vinculo(3, 300, 77, 5, 5, 7.00, 7.00, u"Vinculado OK"_s),
            vinculo(1, 100, 77, 12, 10, 10.50, 10.00, u"Vinculado, gerado novo pedido"_s),
            vinculo(2, 100, 77, 8, 10, 10.00, 10.00, u"Ainda não conferido"_s, u"F"_s),
        };
    }
};

TEST_F(Resumo, WithoutLinkedOrdersNothingPrints)
{
    EXPECT_FALSE(MontaResumoCompras(r).has_value());
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Lançamento não possui vínculo com Compras!"_s});
}

TEST_F(Resumo, LinesInItemOrderWithMarksDifferencesAndDueDates)
{
    vincula();
    const std::optional<ResumoCompras> s = MontaResumoCompras(r);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->fornecedor, u"10 - ALIMENTOS"_s);
    EXPECT_EQ(s->nfe, u"4512"_s);
    EXPECT_EQ(s->vencimentosPedido, u": 31/12/2026 | 30/01/2027"_s);
    EXPECT_EQ(s->vencimentosNFe, u"Não informado no XML"_s);
    ASSERT_EQ(s->linhas.size(), 3);
    EXPECT_EQ(s->linhas[0].vinculo.ITEM_NFE, 1);
    EXPECT_EQ(s->linhas[0].marca, u" ! "_s);
    EXPECT_DOUBLE_EQ(s->linhas[0].diferencaQtd, 2);
    EXPECT_DOUBLE_EQ(s->linhas[0].diferencaValor, 0.50); // TIPO_VALOR 0: the plain difference
    EXPECT_EQ(s->linhas[1].marca, u" # "_s);
    EXPECT_DOUBLE_EQ(s->linhas[1].diferencaQtd, 0); // "F": no quantity difference
    EXPECT_EQ(s->linhas[2].marca, u"   "_s);
    EXPECT_DOUBLE_EQ(s->totalDiferencaQtd, 2);
    EXPECT_DOUBLE_EQ(s->totalDiferencaValor, 0.50);

    // TIPO_VALOR 2 takes the unit discount off.
    m.exec("DELETE FROM CC_PARAMETROS");
    m.exec("INSERT INTO CC_PARAMETROS (COD_EMP, TIPO_VALOR) VALUES (1, 2)");
    EXPECT_DOUBLE_EQ(MontaResumoCompras(r)->linhas[0].diferencaValor, 0.40);
}

TEST(ResumoComprasVencimentos, ThreeDuplicatesAndNone)
{
    EXPECT_EQ(VencimentosNFe(QList<QString>{u"2026-12-10"_s, u"2027-01-10"_s, u"2027-02-10"_s}),
              u": 10/12/2026 | 10/01/2027 | 10/02/2027"_s);
    EXPECT_EQ(VencimentosNFe(QList<QString>{}), u"Não informado no XML"_s);
}

TEST_F(Resumo, ThePrintShadesOneRunPerProduct)
{
    vincula();
    const std::optional<ResumoCompras> s = MontaResumoCompras(r);
    ASSERT_TRUE(s.has_value());
    const report::Document d = pprptResumoCompras(*s, QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
    tarvo::testing::expectMatchesGolden(report::dumpPages(d),
                                        TARVO_RECEIPT_DADOS "/resumo_compras.txt"_L1);
    // Items 1 and 2 are product 100 (one shade), item 3 product 300 (none).
    int sombras = 0;
    for (const report::Element &e : d.pages.at(0).elements)
        if (e.kind == report::ElementKind::Shade)
            ++sombras;
    EXPECT_EQ(sombras, 2);
}

} // namespace
