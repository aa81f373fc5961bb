// The return link window: searching the customer's orders, typing the returned quantities,
// validating them into the received items' links and saving the "Gera Financeiro" choice.

#include "receipt/ui/frm_vincula_devolucao.h"

#include "framework/testing/layout_check.h"
#include "receipt/tests/processamento_nproc_fixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct JanelaDevolucao {
    MundoProcessamento m;
    QList<ItemXMLEntrada> itens;
    std::unique_ptr<TfrmVinculaDevolucao> janela;

    JanelaDevolucao()
    {
        m.exec("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA) VALUES"
               " (1, 123, 1, 20, 3, ?), (1, 456, 1, 20, 3, ?)",
               {QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                QDateTime(QDate(2026, 12, 2), QTime(0, 0))});
        m.exec("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL)"
               " VALUES (1, 123, 1, '100', 6, 5, 30), (1, 456, 3, '100', 8, 5, 40)");
        ItemXMLEntrada i;
        i.ProdutoVinc = 100;
        i.QtdVinc = 10;
        itens << i;
        janela = std::make_unique<TfrmVinculaDevolucao>(m.db(), itens);
        janela->FilialTexto = u"001-DISTRIBUIDORA TESTE MATRIZ"_s;
        janela->CodCliente = 20;
        janela->RazaoSocial = u"MERCADO DO CLIENTE LTDA"_s;
        janela->show();
        janela->dbedtDataInicial->setDate(QDate(2026, 12, 1));
        janela->dbedtDataFinal->setDate(QDate(2026, 12, 31));
    }

    void devolve(int linha, const QString &qtd)
    {
        janela->wwdbgridDocumentos->item(linha, 0)->setCheckState(Qt::Checked);
        janela->wwdbgridDocumentos->item(linha, 4)->setText(qtd);
    }
};

} // namespace

TEST(JanelaVinculaDevolucao, LinksTheItemAfterAValidatedSearchAndSavesTheChoice)
{
    JanelaDevolucao j;
    TfrmVinculaDevolucao &w = *j.janela;
    EXPECT_EQ(w.dbeCliente->text(), u"20 - MERCADO DO CLIENTE LTDA"_s);
    w.edtNumDoc->setText(u"123,456"_s);
    w.btnPesquisar->click();
    ASSERT_EQ(w.wwdbgridDocumentos->rowCount(), 2);
    EXPECT_EQ(w.FilialDevolucao, 1);
    j.m.caixas.clear();
    w.btnSalvar->click();
    EXPECT_EQ(j.m.caixas.texts(), QStringList{u"Validar Quantidade Devolvida antes de salvar!"_s});

    j.m.caixas.clear();
    j.devolve(0, u"7"_s); // above the order's 6
    EXPECT_EQ(w.documentos()[0].QtdDevolvida, 0);
    EXPECT_EQ(j.m.caixas.texts(),
              QStringList{u"Quantidade devolvida ultrapassou a quantidade original do documento!"
                          "\rImpossível continuar, necessário realizar alteração!"_s});
    j.devolve(0, u"6"_s);
    j.devolve(1, u"4"_s);
    j.m.caixas.clear();
    w.btbtnValidarDev->click();
    w.chkGeraFinanceiro->setChecked(false);
    w.btnSalvar->click();
    EXPECT_EQ(j.m.caixas.texts(), (QStringList{u"Validação efetuada com sucesso!"_s,
                                               u"Documento vinculado com sucesso para realizar a "
                                               "devolução!"_s}));
    EXPECT_EQ(j.itens[0].Cod_PedVda, u"456"_s);
    EXPECT_EQ(j.itens[0].Item_PedVda, 3);
    EXPECT_EQ(j.itens[0].Cod_Fil_PedVda, 1);
    ASSERT_TRUE(w.geraFinanceiro.has_value());
    EXPECT_FALSE(*w.geraFinanceiro);
}

TEST(JanelaVinculaDevolucao, RefusesAReversedPeriodAndTellsAnEmptySearch)
{
    JanelaDevolucao j;
    TfrmVinculaDevolucao &w = *j.janela;
    w.edtNumDoc->setText(u"999"_s);
    w.dbedtDataInicial->setDate(QDate(2026, 2, 5));
    w.dbedtDataFinal->setDate(QDate(2026, 2, 1));
    j.m.caixas.clear();
    w.btnPesquisar->click();
    EXPECT_EQ(j.m.caixas.texts(), QStringList{u"Período incorreto, ajustar! "_s});
    w.dbedtDataFinal->setDate(QDate(2026, 12, 31));
    j.m.caixas.clear();
    w.btnPesquisar->click();
    EXPECT_EQ(j.m.caixas.texts(), QStringList{u"Nenhum documento encontrado!"_s});
}

TEST(JanelaVinculaDevolucao, FitsTheClerksScreens)
{
    JanelaDevolucao j;
    tarvo::testing::expectFitsClerkScreens(j.janela.get(), u"TfrmVinculaDevolucao"_s);
}
