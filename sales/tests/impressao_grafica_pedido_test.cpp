#include "sales/impressao_grafica_pedido.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/qt_printers.h"
#include "sales/tests/impressao_grafica_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class ImpressaoGrafica : public ::testing::Test, public sales::testing::ImpressaoGraficaBase {};

// Null, a number or a date as expected.
void confere(const QVariant &v, const QVariant &esperado, const char *campo)
{
    if (esperado.isNull())
        EXPECT_TRUE(v.isNull()) << campo;
    else if (esperado.typeId() == QMetaType::Double)
        EXPECT_DOUBLE_EQ(v.toDouble(), esperado.toDouble()) << campo;
    else
        EXPECT_EQ(v.toString(), esperado.toString()) << campo;
}

QStringList coluna(const db::RowSet &dados, const QString &nome)
{
    QStringList valores;
    for (int r = 0; r < dados.size(); ++r)
        valores << dados.value(r, nome).toString();
    return valores;
}

// The invoiced order prints its invoice's instalments, the other its forecast title's (an
// instalment the title lacks has no number either); the cancelled item is left out and the
// items follow their item order.
TEST_F(ImpressaoGrafica, ParcelasDaNotaOuDoPedidoSemItensCancelados)
{
    struct Caso {
        int pedido;
        QStringList produtos;
        QList<QVariant> vencimentos;
        QList<QVariant> valores;
        double bruto;
    };
    const Caso casos[] = {
        {500,
         {u"FEIJAO 1KG"_s, u"ARROZ 5KG"_s},
         {QDate(2027, 1, 9), QDate(2027, 2, 8), QVariant()},
         {40.85, 40.85, QVariant()},
         85.70},
        {600,
         {u"ARROZ 5KG"_s},
         {QDate(2027, 1, 11), QDate(2027, 2, 10), QDate(2027, 3, 12)},
         {22.90, 22.90, 22.90},
         68.70},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pedido);
        const db::RowSet d = CarregaDadosPedido(db, 1, c.pedido);
        EXPECT_EQ(coluna(d, u"PRODUTO"_s), c.produtos);
        for (int r = 0; r < d.size(); ++r) {
            for (int n = 0; n < 3; ++n) {
                confere(d.value(r, u"DT_VECTO_%1"_s.arg(n + 1)), c.vencimentos[n], "DT_VECTO");
                confere(d.value(r, u"VR_PAR_%1"_s.arg(n + 1)), c.valores[n], "VR_PAR");
                confere(d.value(r, u"PARCELA_%1"_s.arg(n + 1)),
                        c.valores[n].isNull() ? QVariant() : QVariant(n + 1), "PARCELA");
            }
            EXPECT_DOUBLE_EQ(d.value(r, u"VR_BRUTO"_s).toDouble(), c.bruto);
        }
    }
}

TEST_F(ImpressaoGrafica, LinhaLevaCabecalhoClienteEVizinhos)
{
    const db::RowSet d = CarregaDadosPedido(db, 1, 500);
    ASSERT_EQ(d.size(), 2);
    const std::pair<const char *, QVariant> esperados[] = {
        {"COD_PED", 500},
        {"DATA", QDate(2026, 12, 10)},
        {"DT_VECTO", QDate(2027, 1, 9)},
        {"VR_PEDIDO", 81.70},
        {"VR_DESC", 4.00},
        {"OBS", u"ENTREGAR PELA MANHA"_s},
        {"CXAPAL", u"2 CX"_s},
        {"RAZAO_SOCIAL", u"MERCADO BOA VISTA LTDA"_s},
        {"CIDADE", u"CAMPINAS"_s},
        {"NOME", u"JOAO VENDAS"_s},
        {"DESCRICAO", u"VENDA MERCANTIL"_s},
        {"CPG_DESCRICAO", u"30/60 DIAS"_s},
        {"DIV_FONE", u"(19) 3200-1000"_s},
        {"MODELO", u"VW DELIVERY 9.170"_s},
        {"ITINERARIO", u"ROTA NORTE"_s},
        {"ITEM", 1},
        {"COD_PROD", u"102"_s},
        {"QTD", 2.0},
        {"VR_UNIT", 8.50},
        {"VR_TOTAL", 17.00},
        {"PERC_ICMS", 18.0},
        {"CNPJ", u"12.345.678/0001-95"_s},
        {"CEP", u"13010-000"_s},
        {"EMPRESA_NOME", u"DISTRIBUIDORA BOA ENTREGA LTDA"_s},
        {"EMPRESA_ENDERECO",
         u"AV JOHN BOYD DUNLOP, 3900 - JARDIM IPAUSSURAMA - VALINHOS/SP - CEP 13060-904"_s},
        {"EMPRESA_DOCUMENTOS", u"CNPJ: 11.222.333/0001-81   I.E.: 244555666777"_s},
    };
    for (const auto &[campo, valor] : esperados)
        confere(d.value(0, QLatin1String(campo)), valor, campo);

    // A branch without an address prints the company's.
    db.exec(u"UPDATE TDIVISAO SET ENDERECO = NULL WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    EXPECT_EQ(CarregaDadosPedido(db, 1, 500).value(0, u"EMPRESA_ENDERECO"_s).toString(),
              u"RUA DO COMERCIO, 10 - CENTRO - VALINHOS/SP - CEP 13270-100"_s);
}

// The seller, the customer's city, the branch and the movement type must exist; the other
// neighbours only leave their columns empty.
TEST_F(ImpressaoGrafica, VizinhosObrigatoriosEOpcionais)
{
    struct Caso {
        const char *mudanca;
        int linhas;
        const char *vazia;
    };
    const Caso casos[] = {
        {"UPDATE PV_PEDIDO SET COD_VEND = 99 WHERE COD_EMP = 1 AND COD_PED = 500", 0, ""},
        {"UPDATE TCLIENTES SET CIDADE = 99 WHERE COD_EMP = 1", 0, ""},
        {"UPDATE PV_PEDIDO SET COD_CLI = 99 WHERE COD_EMP = 1 AND COD_PED = 500", 0, ""},
        {"UPDATE PV_PEDIDO SET COD_DIV = 9 WHERE COD_EMP = 1 AND COD_PED = 500", 0, ""},
        {"UPDATE PV_PEDIDO SET TIPO_MOVTO = 9 WHERE COD_EMP = 1 AND COD_PED = 500", 0, ""},
        {"UPDATE PV_PEDIDO SET COD_PAGTO = 99 WHERE COD_EMP = 1 AND COD_PED = 500", 2,
         "CPG_DESCRICAO"},
        {"UPDATE PV_PEDIDO SET COD_VEI = NULL WHERE COD_EMP = 1 AND COD_PED = 500", 2, "MODELO"},
        {"UPDATE PV_PEDIDO SET COD_LOTE = 41 WHERE COD_EMP = 1 AND COD_PED = 500", 2, "ITINERARIO"},
        {"UPDATE VD_LOTE_CADPED SET ITN_COD = 99 WHERE COD_EMP = 1", 2, "ITINERARIO"},
        {"DELETE FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'PD'", 2, "VR_PAR_1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mudanca);
        db::Transaction tr(db); // rolled back when the case ends
        db.exec(QString::fromLatin1(c.mudanca));
        const db::RowSet d = CarregaDadosPedido(db, 1, 500);
        EXPECT_EQ(d.size(), c.linhas);
        for (int r = 0; *c.vazia && r < d.size(); ++r) {
            EXPECT_TRUE(d.value(r, QLatin1String(c.vazia)).isNull());
        }
    }
}

// Another company's order of the same number prints nothing of this one, and the reverse.
TEST_F(ImpressaoGrafica, SoAEmpresaPedida)
{
    EXPECT_EQ(coluna(CarregaDadosPedido(db, 2, 500), u"PRODUTO"_s),
              QStringList{u"ARROZ OUTRA EMPRESA"_s});
    EXPECT_TRUE(CarregaDadosPedido(db, 2, 600).isEmpty());
    EXPECT_TRUE(CarregaDadosPedido(db, 1, 501).isEmpty());
}

// TIPO_IMP_PED_VDA and QTDVIASIMPGRAFPED choose the design.
TEST_F(ImpressaoGrafica, ParametrosEscolhemOModelo)
{
    struct Caso {
        QVariant tipo;
        QVariant vias;
        QString aposGravar;
        QString janela;
        QString janela2;
    };
    const Caso casos[] = {
        {u"04"_s, 1, ModeloPedidoVenda, ModeloPedidoVenda, ModeloPedidoVenda2},
        {u"04"_s, 2, ModeloPedidoVenda2, ModeloPedidoVenda, ModeloPedidoVenda2},
        {u"04"_s, 3, QString(), ModeloPedidoVenda, ModeloPedidoVenda2},
        {u"18"_s, 1, ModeloPedidoVenda2Vias, ModeloPedidoVenda2Vias, ModeloPedidoVenda2Vias},
        {u"18"_s, 2, ModeloPedidoVenda2Vias, ModeloPedidoVenda2Vias, ModeloPedidoVenda2Vias},
        {u"09"_s, 1, QString(), ModeloPedidoVenda, ModeloPedidoVenda2},
        {QVariant(), QVariant(), QString(), ModeloPedidoVenda, ModeloPedidoVenda2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo.toString().toStdString() + "/" + c.vias.toString().toStdString());
        db.exec(u"DELETE FROM VD_PARAMETRO"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPO_IMP_PED_VDA, QTDVIASIMPGRAFPED) VALUES (?, ?)"_s,
                {c.tipo, c.vias});
        const ParametrosImpressaoGrafica p = LeParametrosImpressaoGrafica(db);
        EXPECT_EQ(ModeloImpressaoAposGravar(p), c.aposGravar);
        EXPECT_EQ(ModeloImpressaoJanela(p, false), c.janela);
        EXPECT_EQ(ModeloImpressaoJanela(p, true), c.janela2);
    }
    EXPECT_TRUE(ModeloImprimeUsuario(ModeloPedidoVenda));
    EXPECT_TRUE(ModeloImprimeUsuario(ModeloPedidoVenda2));
    EXPECT_FALSE(ModeloImprimeUsuario(ModeloPedidoVenda2Vias));
    EXPECT_THROW(ModeloImpressaoGrafica(u"Pedido_Venda3"_s), Error);
}

// The built-in designs survive being stored as template text.
TEST_F(ImpressaoGrafica, ModelosGuardadosComoTexto)
{
    for (const QString &nome : ModelosImpressaoGrafica()) {
        SCOPED_TRACE(nome.toStdString());
        const report::ReportTemplate t = ModeloImpressaoGrafica(nome);
        const QString texto = report::templateToText(t);
        EXPECT_EQ(report::templateToText(report::templateFromText(texto)), texto);
        EXPECT_EQ(t.copiesPerSheet, nome == ModeloPedidoVenda2Vias ? 2 : 1);
    }
}

} // namespace
