// The K270 correction window of a production record: the period refused before anything is
// written, the corrected product and input saved, reopened and deleted, and the window left
// only through its buttons.

#include "production/ui/frm_pcp_correcao_apontamento.h"

#include "janelas_fixture.h"

#include "framework/testing/layout_check.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Record 4, dated 15 March 2024, made 10 of product 10 from 5 of input 30. The date fixes which
// correction periods are refused, and these two products are the only ones that can be corrected.
struct CorrecaoFixture : CadastrosFixture {
    CorrecaoFixture()
    {
        auto &db = t.db();
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'PCP', 3, 1, 'S', 'S', 'S')"_s);
        for (auto [cod, desc] : {std::pair{10, u"PAO DE QUEIJO"_s}, std::pair{30, u"POLVILHO"_s}})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                    " VALUES (1, ?, ?, 'KG', '04')"_s,
                    {cod, desc});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PLANO_PROD, COD_POSTO, DT_HR_APONT, CONSIDERA_EST) VALUES (1, 1, 4, 9, 1, ?,"
                " 'S')"_s,
                {QDateTime(QDate(2024, 3, 15), QTime(9, 0))});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PROD, UNID, QTD_PROD_LIQ, QTD_PERDA) VALUES (1, 1, 4, 10, 'KG', 10, 0)"_s);
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_APONT_PROD, COD_PROD, UNID, QTD, PERDA) VALUES (1, 1, 4, 10, 30, 'KG', 5,"
                " 0)"_s);
    }
    // Reads the record again on each call, so a second window shows what the first one stored.
    // Record 4 must exist, as the result is dereferenced; the constructor has inserted it by then.
    std::unique_ptr<TfrmPCPCorrecaoApontamento> janela()
    {
        auto w = std::make_unique<TfrmPCPCorrecaoApontamento>(t.db(),
                                                              *LeApontamento(t.db(), 1, 4));
        w->show();
        return w;
    }
};

} // namespace

TEST(TfrmPCPCorrecaoApontamento, APeriodAfterTheRecordSavesTheCorrectedProductAndInput)
{
    CorrecaoFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(),
              u":: PCP - Correção de Apontamento - SPED Fiscal - Registro K270 ::"_s);
    // No correction is stored yet, so there is nothing to delete.
    EXPECT_FALSE(w->btnExcluir->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_correcao_apontamento"_s);

    // An input is corrected as part of a produced item, so one added before any item is refused.
    w->AdicionaInsumo(30);
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Necessário informar o item produzido do insumo consumido!"_s});
    f.caixas.clear();
    // Product 20 is not among the record's items; a correction can only concern what the record
    // holds.
    w->AdicionaItem(20);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Produto selecionado (20) não relacionado a este"
                                            " Apontamento, impossível continuar."_s});
    f.caixas.clear();
    // The item comes first and so becomes the one that input 30 is attached to.
    w->AdicionaItem(10);
    w->AdicionaInsumo(30);
    ASSERT_EQ(w->grdItens->rowCount(), 1);
    EXPECT_EQ(w->grdItens->item(0, 1)->text(), u"PAO DE QUEIJO"_s);
    ASSERT_EQ(w->grdInsumos->rowCount(), 1);
    EXPECT_EQ(w->grdInsumos->item(0, 1)->text(), u"POLVILHO"_s);
    // Column 3 takes the corrected quantity in both grids: 9,5 instead of 10 produced, and 4
    // instead of 5 consumed.
    w->grdItens->item(0, 3)->setText(u"9,5"_s);
    w->grdInsumos->item(0, 3)->setText(u"4"_s);

    // March 2024 is the record's own month, and the correction must be booked in a different
    // period.
    w->edtMes->setText(u"3"_s);
    w->edtAno->setText(u"2024"_s);
    EXPECT_FALSE(w->Salvar());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"O PERÍODO de escrituração do registro K270 não pode"
                                            " ser IGUAL ao do Apontamento de Produção!"_s});
    // The period is checked before the first write, so the refusal leaves no header row behind.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_CORRECAO"_s), 0);
    f.caixas.clear();

    // The window's close keeps it open.
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Necessário utilizar o botão de SALVAR, CANCELAR ou EXCLUIR!"_s});
    f.caixas.clear();

    // Only the month changes; with the year still 2024 the period is April, after the record's.
    w->edtMes->setText(u"4"_s);
    EXPECT_TRUE(w->Salvar());
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // A successful save closes the window by itself, unlike the close attempted above.
    EXPECT_FALSE(w->isVisible());
    // The input's correction is stored under product 10 in COD_APONT_PROD, the item it was
    // consumed for.
    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT QTD_CORRIGIDA FROM PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO"
                          " WHERE COD_EMP = 1 AND COD_APONT = 4 AND COD_APONT_PROD = 10"_s)
                  .toDouble(),
              4);

    // A new window on the same record loads the stored correction: month 4, the quantity 9,5 shown
    // as "9,500", and the delete button now enabled.
    auto outra = f.janela();
    EXPECT_EQ(outra->edtMes->text(), u"4"_s);
    ASSERT_EQ(outra->grdItens->rowCount(), 1);
    EXPECT_EQ(outra->grdItens->item(0, 3)->text(), u"9,500"_s);
    ASSERT_TRUE(outra->btnExcluir->isEnabled());
    f.caixas.answerYes();
    outra->btnExcluir->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"ANA, deseja realmente excluir este registro?"_s});
    // The header and its items must both be gone, or a later correction would meet leftover rows.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_CORRECAO"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO"_s), 0);
    EXPECT_FALSE(outra->isVisible());
}
