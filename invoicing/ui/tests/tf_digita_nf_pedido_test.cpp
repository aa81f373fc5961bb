#include "invoicing/ui/tf_digita_nf.h"

#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

constexpr int kUsuario = 3;

// A branch of 20 lines with the routine's rights, customer 15 on condition 4 "30 DIAS" and its
// finalised order 500 of two units of product 100 at 10.00 with 6.00 of freight.
struct PedidoJanela : ::testing::Test {
    FiscalDatabase f;
    ScriptedMessages caixas;
    db::Database &db() { return f.db(); }

    void SetUp() override
    {
        db().exec(u"DELETE FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
        db().exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, TOTAL_IT) VALUES (1, 1, 20)"_s);
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                  " ('Nota Fiscal', 1, 2, 'Digitação de NF')"_s);
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, ?, 'Nota Fiscal', 1, 2, 'S', 'S', 'S')"_s,
                  {kUsuario});
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ, CPG, UF, RAZAO_SOCIAL) VALUES"
                  " (1, 15, '11222333000181', 4, 'SP', 'CLIENTE QUINZE')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, '30 DIAS')"_s);
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_DIV, COD_PED, COD_CLI, COD_VEND, SITUACAO,"
                  " TIPO_MOVTO, TIPO_CALC_FRETE, VLR_FRETE) VALUES (1, 1, 500, 15, 1, 'F', 10, 0, 6)"_s);
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                  " TIPO_OPER) VALUES (1, 500, 1, '100', 2, 10, 'VDA')"_s);
    }

    void novaComCliente(invoicing::TF_digita_nf &w)
    {
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        w.tbnovo->trigger();
        w.DBEdit6->setText(u"15"_s);
        w.DBEdit6Exit();
    }
};

TEST_F(PedidoJanela, ThePanelLinksAnOrderAndShowsItsLinesAndNode)
{
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    novaComCliente(w);
    w.BitBtn3Click();
    EXPECT_TRUE(w.pnorc->isVisible());
    EXPECT_EQ(w.grupoTipoInt->checkedId(), 0);
    EXPECT_FALSE(w.edtFP->isVisible());

    // Without a factor row "Cópia" shows no factor.
    w.grupoTipoInt->button(1)->click();
    EXPECT_FALSE(w.edtFP->isVisible());
    w.grupoTipoInt->button(0)->click();

    w.E_orc->setText(u"500"_s);
    caixas.answerYes(); // "Incluir itens ?"
    w.cxbtnConfPedVendaClick();
    EXPECT_EQ(caixas.texts(), QStringList{u"Incluir itens ?"_s});
    EXPECT_FALSE(w.pnorc->isVisible());
    ASSERT_EQ(w.dbgItens->rowCount(), 1);
    EXPECT_EQ(w.dbgItens->item(0, 3)->text(), u"2,000"_s);
    ASSERT_EQ(w.lborc->topLevelItemCount(), 1);
    EXPECT_EQ(w.lborc->topLevelItem(0)->text(0), u"500"_s);
    EXPECT_EQ(w.dbvrfrete->text(), u"6,00"_s);
    // The totals ran over the imported line: 20.00 of goods and the freight.
    EXPECT_EQ(w.dbeVrNf->text(), u"26,00"_s);

    // Escape in the product edit drops the line being keyed and sums the invoice again.
    caixas.clear();
    w.bb_incluiClick();
    EXPECT_GT(w.linhaEmDigitacao(), 0);
    QTest::keyClick(w.DBEdit37, Qt::Key_Escape);
    EXPECT_EQ(w.linhaEmDigitacao(), 0);
    EXPECT_EQ(w.nota().itens.size(), 1u);
    EXPECT_EQ(w.dbeVrNf->text(), u"26,00"_s);

    // The same order again is refused.
    w.BitBtn3Click();
    w.E_orc->setText(u"500"_s);
    w.cxbtnConfPedVendaClick();
    EXPECT_EQ(caixas.texts(),
              QStringList{u"Pedido de venda já vinculado a esta N.F. ! Vínculo não permitido !"_s});
    EXPECT_FALSE(w.pnorc->isVisible());
    EXPECT_EQ(w.lborc->topLevelItemCount(), 1);

    // A new invoice forgets the orders counted.
    w.tbcancelar->trigger();
    EXPECT_TRUE(w.nota().PedidosVinculados.isEmpty());
}

// Each imported line's fiscal stock is read: with the balance required and none in stock, every
// imported row is painted red, not only the current one.
TEST_F(PedidoJanela, EveryImportedLineShowsItsFiscalStock)
{
    db().exec(u"UPDATE NF_PARAMETROS SET INFFATSLDNEG = 'S' WHERE COD_EMP = 1"_s);
    ASSERT_EQ(db().scalar(u"SELECT INFFATSLDNEG FROM NF_PARAMETROS WHERE COD_EMP = 1"_s).toString(),
              u"S"_s);
    db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
              " TIPO_OPER) VALUES (1, 500, 2, '100', 1, 10, 'VDA'), (1, 500, 3, '100', 3, 10,"
              " 'VDA')"_s);
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    novaComCliente(w);
    w.BitBtn3Click();
    w.E_orc->setText(u"500"_s);
    caixas.answerYes(); // "Incluir itens ?"
    w.cxbtnConfPedVendaClick();
    ASSERT_EQ(w.dbgItens->rowCount(), 3);
    for (int linha = 0; linha < 3; ++linha)
        EXPECT_EQ(w.dbgItens->item(linha, 0)->foreground().color(), QColor(Qt::red)) << linha;
    EXPECT_EQ(w.dbeEstoq->text(), u"0,000"_s);
}

TEST_F(PedidoJanela, TheProductSearchFollowsTheParameterWithTheBranch)
{
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    QList<QPair<bool, int>> chamadas;
    w.pesquisaProduto = [&chamadas](bool tabProd, int filial) {
        chamadas.append({tabProd, filial});
        return 100;
    };
    novaComCliente(w);
    db().exec(u"INSERT INTO TPARAMETROS (COD_EMP, BUSCA_PRODUTO) VALUES (1, 'C')"_s);
    struct Caso {
        const char *busca;
        bool tabProd;
    };
    for (const Caso &c : {Caso{"C", true}, Caso{"N", false}}) {
        SCOPED_TRACE(c.busca);
        db().exec(u"UPDATE TPARAMETROS SET BUSCA_PRODUTO = ?"_s, {QString::fromLatin1(c.busca)});
        chamadas.clear();
        w.bb_incluiClick();
        w.DBEdit37->clear();
        w.DBEdit37Exit();
        ASSERT_EQ(chamadas.size(), 1);
        EXPECT_EQ(chamadas[0], qMakePair(c.tabProd, 1));
        EXPECT_EQ(w.DBEdit38->text(), u"ARROZ TIPO 1 5KG"_s);
        w.abandonaLinha();
    }
}

TEST_F(PedidoJanela, ThePartyCompletesTheConditionAndAnOpenedInvoiceShowsItsParty)
{
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    novaComCliente(w);
    // Leaving the CFOP of a new invoice clears its condition; the party's name completes it.
    w.dbcfoExit();
    EXPECT_TRUE(w.nota().cabecalho.value(u"CPG"_s).isNull());
    w.dbrazaoEnter();
    EXPECT_EQ(w.nota().cabecalho.value(u"CPG"_s).toInt(), 4);
    EXPECT_EQ(w.dbeDescCpg->text(), u"30 DIAS"_s);
    EXPECT_TRUE(caixas.empty());

    db().exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000100' WHERE COD_CLI = 15"_s);
    w.dbcfoExit();
    w.dbrazaoEnter();
    EXPECT_EQ(caixas.texts(), QStringList{u"CNPJ/CPF invalido"_s});
    EXPECT_TRUE(w.nota().TipoParticipante.isEmpty());
    w.tbcancelar->trigger();

    // Opened from the list: the condition shown is the party's when the header has none.
    db().exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000181' WHERE COD_CLI = 15"_s);
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, CFOP, COD_CLI, CPG, FLAG)"
              " VALUES (1, 1, 50, 0, '5102', 15, 0, 'A'), (1, 1, 51, 0, '5102', 77, 4, 'A')"_s);
    caixas.clear();
    w.abreDaLista(1, 50);
    EXPECT_EQ(w.nota().codLanc, 50);
    EXPECT_EQ(w.dbeDescCpg->text(), u"30 DIAS"_s);
    EXPECT_EQ(w.nota().TipoParticipante, u"C"_s);
    EXPECT_TRUE(caixas.empty());
    EXPECT_EQ(w.nota().cabecalho.value(u"CPG"_s).toInt(), 0); // the header is not changed

    w.abreDaLista(1, 51);
    EXPECT_EQ(caixas.texts(), QStringList{u"Cliente não cadastrado"_s});
    EXPECT_EQ(w.dbeDescCpg->text(), u"30 DIAS"_s);
}

} // namespace
