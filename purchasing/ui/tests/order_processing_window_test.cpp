/*
 * Drives the window that turns approved requisition lines and freely typed items into a purchase
 * order, and the search for chosen quotations. The fixtures seed a requisition, a product with
 * several packings and a set of quotations, and helpers bring the window to the point where a test
 * begins. The window expects an order of steps: start, confirm the branch, confirm the supplier,
 * search the lines, pick or type items, then save with the password. Tests check the messages, the
 * lists in the window and the rows written to the tables.
 */
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/tests/requisition_fixture.h"
#include "purchasing/ui/frm_cons_cotacao.h"
#include "purchasing/ui/frm_processa_pd_compra.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Buyer 1 (password "ABC") of branch 2; approved requisition 1 not for quotation with line 1 of
// product 100 (last price 4.125) and line 2 of product 300, which comes in pallets of 40 and
// boxes of 12.
struct ProcessingWindow : tarvo::purchasing::testing::RequisitionFixture {
    // Answers have to be scripted before the call that asks. Texts accumulate until clear(), so
    // the helpers and tests clear them before comparing.
    ScriptedMessages boxes;
    // The window under test, owned by the fixture; null until abre() is called.
    QPointer<TfrmProcessaPDCompra> form;

    ProcessingWindow()
    {
        // The window compares the typed password with a derived value, so the table gets the
        // output of GeraCredencialSenha and not "ABC" itself.
        db.exec(u"UPDATE CC_COMPRADOR SET SENHA = ?"_s, {GeraCredencialSenha(u"ABC"_s)});
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'LOJA')"_s);
        // Three decimals on purpose: 3 units make 12.375, which shows how a line total is rounded.
        db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 4.125 WHERE COD_PROD = 100"_s);
        // Two packings over the same stock unit, so that one product can test the box factor 12
        // and the pallet factor 40.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATORUN, FATOR, "
                "PE_UNID, PE_QTD, VR_COMPRA) VALUES (1, 300, 'OLEO 900ML', 'UN', 'CX', 12, 'PL', "
                "40, 2.5)"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, 'UN', "
                "'UNIDADE'), (1, 'CX', 'CAIXA'), (1, 'PL', 'PALETE')"_s);
        db.exec(u"UPDATE TFORNECEDOR SET EMAIL = 'vendas@forn.com.br', TELEFONES = '1133334444'"_s);
        db.exec(u"INSERT INTO CC_REQUISICAO (COD_EMP, COD_REQ, COD_DIV, STATUS, DATA) VALUES "
                "(1, 1, 2, 4, ?)"_s,
                {QDateTime(QDate(2026, 12, 10), QTime(9, 0))});
        // Both lines start uncancelled, outside quotation and with quotation status 0; creating an
        // order raises the status of the picked line to 5.
        for (const auto &[item, produto, qtd] :
             QList<std::tuple<int, int, double>>{{1, 100, 3}, {2, 300, 5}})
            db.exec(u"INSERT INTO CC_REQ_ITEM (COD_EMP, COD_REQ, ITEM, COD_PROD, UNID, QTD, "
                    "COTACAO, CANCELADO, STATUS_COTACAO) VALUES (1, 1, ?, ?, 'UN', ?, 'N', 'N', "
                    "0)"_s,
                    {item, produto, qtd});
        db::TRyApplicationContext::SetConnections(&db);
    }
    // The window is deleted while the database and the connection are still there; the base class
    // that owns the database is destroyed afterwards.
    ~ProcessingWindow()
    {
        delete form.data();
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    // Returns a reference to a window the fixture deletes. A second call in one test would replace
    // the pointer and leave the first window undeleted.
    TfrmProcessaPDCompra &abre()
    {
        form = new TfrmProcessaPDCompra(db);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        return *form;
    }
    // "Novo", branch 2 and supplier 10 confirmed (its term and seller not taken), lines searched.
    TfrmProcessaPDCompra &prepara()
    {
        // The steps must keep this order, because the page of requisition lines stays disabled
        // until branch and supplier are both confirmed.
        TfrmProcessaPDCompra &w = abre();
        w.actNovo->trigger();
        w.dblckFilial->setCurrentIndex(w.dblckFilial->findData(2));
        w.ConfirmaFilial();
        w.edtCodForn->setText(u"10"_s);
        // Called directly because setText() moves no focus, so leaving the field would not happen
        // by itself.
        w.edtCodFornExit();
        // Answers the question that ConfirmaFornecedor asks. With No the payment term stays unset,
        // so a test that saves has to choose one itself.
        boxes.answerNo();
        w.ConfirmaFornecedor();
        boxes.clear();
        w.PesquisaItens();
        return w;
    }
    // A free item typed in: product, unit, quantity and price as texts.
    void avulso(TfrmProcessaPDCompra &w, int produto, const QString &unid, const QString &qtd,
                const QString &vrUnit)
    {
        // Follows the entry as a user makes it: new item, product, unit, quantity, price, save.
        // The ASSERT below leaves this helper alone, so after a failure the calling test goes on
        // without the item.
        w.actNovo_Item->trigger();
        ASSERT_TRUE(w.CarregaProdutoAvulso(produto));
        w.dblckUnidade->setCurrentIndex(w.dblckUnidade->findData(unid));
        w.edtQuantidade->setText(qtd);
        w.edtVrUnit->setText(vrUnit);
        w.actSalvar_Item->trigger();
    }
    // Lists the product codes in dataset order, empty if the dataset is closed. It ends on the
    // first row again, which matters because MoveBaixo works on the current line.
    QList<int> produtos(db::Dataset &lista)
    {
        QList<int> r;
        if (!lista.Active())
            return r;
        for (lista.First(); !lista.Eof(); lista.Next())
            r << lista.FieldByName(u"COD_PROD"_s).AsInteger();
        lista.First();
        return r;
    }
};

// Follows one order from the idle window to the stored rows, with one requisition line and one
// free item in it.
TEST(OrderProcessingWindow, PicksALineAddsAFreeItemAndCreatesTheOrder)
{
    ProcessingWindow f;
    TfrmProcessaPDCompra &w = f.abre();
    EXPECT_EQ(w.windowTitle(), u":: Processar Pedido de Compra ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmProcessaPDCompra"_s);
    // The approved-quotations page is built but never shown.
    EXPECT_FALSE(w.pgcPrincipal->isTabVisible(0));
    EXPECT_EQ(w.pgcPrincipal->tabText(1), u"   Fazer Cotação \"N\"   "_s);
    EXPECT_EQ(w.grbComprador->title(), u"Comprador"_s);
    EXPECT_EQ(w.edtNome->text(), u"ANA SOUZA"_s);
    EXPECT_FALSE(w.actSalvar->isEnabled());
    EXPECT_FALSE(w.grbFilial->isEnabled());

    w.actNovo->trigger();
    w.dblckFilial->setCurrentIndex(w.dblckFilial->findData(2));
    w.ConfirmaFilial();
    EXPECT_FALSE(w.tbsItensSemCota->isEnabled()); // the supplier is still missing
    w.edtCodForn->setText(u"10"_s);
    w.edtCodFornExit();
    EXPECT_EQ(w.edtNomeForn->text(), u"FORNECEDOR LTDA"_s);
    EXPECT_EQ(w.edtEmail->text(), u"vendas@forn.com.br"_s);
    EXPECT_EQ(w.edtFones->text(), u"1133334444"_s);
    // Yes takes over the supplier's own payment term and seller, which is why term 3 and JOSE
    // appear below without being typed.
    f.boxes.answerYes();
    w.ConfirmaFornecedor();
    f.boxes.clear();
    EXPECT_EQ(w.dblckCPG->currentData().toInt(), 3);
    EXPECT_EQ(w.edtVendedor->text(), u"JOSE"_s);
    EXPECT_TRUE(w.tbsItensSemCota->isEnabled());
    EXPECT_TRUE(w.tbsItensAvulsos->isEnabled());

    w.PesquisaItens();
    ASSERT_EQ(f.produtos(w.itensLivres()), (QList<int>{100, 300}));
    EXPECT_EQ(w.itensLivres().FieldByName(u"COD_PROD_EXIB"_s).AsString(), u"100"_s);
    // The list was left on its first row, so product 100 is the line that moves and 300 stays.
    w.MoveBaixo();
    EXPECT_EQ(f.produtos(w.itensLivres()), QList<int>{300});
    EXPECT_EQ(f.produtos(w.itensMarcados()), QList<int>{100});
    // A free item in pallets of 40: 3 become 120 in the stock unit, the price read "1.234,50".
    f.avulso(w, 300, u"PL"_s, u"3"_s, u"1.234,50"_s);
    ASSERT_EQ(w.avulsos().size(), 1);
    EXPECT_EQ(w.avulsos()[0].item, 1);
    EXPECT_EQ(w.avulsos()[0].dados.unid, u"UN"_s);
    EXPECT_DOUBLE_EQ(w.avulsos()[0].dados.qtd, 120);
    // The price counts per stock unit and not per pallet: 120 x 1234.50 = 148140, where 3 pallets
    // at that price would give 3703.50.
    EXPECT_DOUBLE_EQ(w.avulsos()[0].dados.vrTotal, 148140);
    // The grid shows the converted quantity with three decimals, not the 3 that was typed.
    EXPECT_EQ(w.dbgAvulsos->item(0, 4)->text(), u"120,000"_s);
    // The line of the same product is refused now.
    w.MoveBaixo();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não é possível adicionar um item repetido!"_s});
    f.boxes.clear();

    w.mskPrevEntrega->setText(u"28/12/26"_s);
    w.chkRecebParcial->setChecked(true);
    w.edtSenha->setText(u"ABC"_s);
    f.boxes.answerYes();
    w.actSalvar->trigger();
    // No message after the question: the window simply returns to idle.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Confirma processamento do pedido de compra?"_s});
    QSqlQuery p = f.db.exec(u"SELECT COD_PED, COD_FORN, COD_CPG, VENDEDOR, RECEBTO_PARCIAL, "
                            "VALOR FROM CC_PEDIDO"_s);
    ASSERT_TRUE(p.next());
    const int pedido = p.value(0).toInt();
    EXPECT_EQ(p.value(1).toInt(), 10);
    EXPECT_EQ(p.value(2).toInt(), 3);
    EXPECT_EQ(p.value(3).toString(), u"JOSE"_s);
    EXPECT_EQ(p.value(4).toString(), u"S"_s);
    // The requisition line is worth 3 x 4.125 = 12.375, rounded to 12.38 before it is added, so
    // the order comes to 148152.38.
    EXPECT_DOUBLE_EQ(p.value(5).toDouble(), 12.38 + 148140);
    QStringList itens;
    QSqlQuery i = f.db.exec(u"SELECT ITEM, COD_PROD, UNID, QTD, VR_TOTAL FROM CC_PED_ITEM "
                            "ORDER BY ITEM"_s);
    while (i.next())
        itens << u"%1 %2 %3 %4 %5"_s.arg(i.value(0).toInt())
                     .arg(i.value(1).toString(), i.value(2).toString())
                     .arg(i.value(3).toDouble())
                     .arg(i.value(4).toDouble());
    EXPECT_EQ(itens, (QStringList{u"1 100 UN 3 12.38"_s, u"2 300 UN 120 148140"_s}));
    // The requisition line keeps the number of the order that took it, which links the two.
    EXPECT_EQ(f.db.scalar(u"SELECT PD_COMPRA_COD FROM CC_REQ_ITEM WHERE ITEM = 1"_s).toInt(),
              pedido);
    EXPECT_EQ(f.db.scalar(u"SELECT STATUS_COTACAO FROM CC_REQ_ITEM WHERE ITEM = 1"_s).toInt(), 5);
    // Back to idle, the page emptied.
    EXPECT_TRUE(w.actNovo->isEnabled());
    // Saving ends the preparation, so a further order has to start from "Novo" again.
    EXPECT_FALSE(w.preparando());
    EXPECT_TRUE(w.avulsos().isEmpty());
}

// Quantities are kept in the stock unit whatever unit was typed, and an item's number is not given
// out again after a deletion.
TEST(OrderProcessingWindow, FreeItemUnitsAndNumbering)
{
    ProcessingWindow f;
    TfrmProcessaPDCompra &w = f.prepara();
    struct Caso {
        const char *unid;
        const char *qtd;
        double esperada;
    };
    // Box of 12, pallet of 40, and the stock unit as typed.
    for (const Caso &c : {Caso{"CX", "2", 24}, Caso{"PL", "3", 120}, Caso{"UN", "7", 7}})
        f.avulso(w, 300, QString::fromLatin1(c.unid), QString::fromLatin1(c.qtd), u"2,5"_s);
    ASSERT_EQ(w.avulsos().size(), 3);
    // The numbers follow the order of entry from 1, and the unit kept is "UN" even for the items
    // typed in boxes and pallets.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(w.avulsos()[n].item, n + 1);
        EXPECT_EQ(w.avulsos()[n].dados.unid, u"UN"_s);
    }
    // 2 boxes of 12 make 24, 3 pallets of 40 make 120, and 7 single units stay 7.
    EXPECT_DOUBLE_EQ(w.avulsos()[0].dados.qtd, 24);
    EXPECT_DOUBLE_EQ(w.avulsos()[1].dados.qtd, 120);
    EXPECT_DOUBLE_EQ(w.avulsos()[2].dados.qtd, 7);
    // 120 stock units at 2.5 each.
    EXPECT_DOUBLE_EQ(w.avulsos()[1].dados.vrTotal, 300);
    // Item 2 deleted: the next one is number 4.
    w.dbgAvulsos->setCurrentCell(1, 0);
    // Items 1 and 3 remain. A number taken from the count would be 3 again and clash with an
    // existing item, so the next one must be 4.
    w.actExcluir_Item->trigger();
    f.avulso(w, 100, u"UN"_s, u"1"_s, u"4,125"_s);
    ASSERT_EQ(w.avulsos().size(), 3);
    EXPECT_EQ(w.avulsos().last().item, 4);
    // Checks before an item is kept, then a zero quantity.
    w.actNovo_Item->trigger();
    // Saved with nothing filled in, so the missing product is reported first. The refusal keeps
    // the entry open, and the product is then loaded without another "Novo".
    w.actSalvar_Item->trigger();
    ASSERT_TRUE(w.CarregaProdutoAvulso(300));
    w.edtQuantidade->setText(u"0"_s);
    w.actSalvar_Item->trigger();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Informe o código do produto"_s,
                           u"Quantidade não pode ser menor ou igual a zero!"_s}));
    // Neither refused attempt added an item.
    EXPECT_EQ(w.avulsos().size(), 3);
    EXPECT_TRUE(w.actSalvar_Item->isEnabled()); // still being entered
}

// Covers the refusals on saving, which must not lose what was prepared, and the branch change,
// which gives up the picked lines once confirmed.
TEST(OrderProcessingWindow, RefusalsLeaveThePreparationAndTheBranchChangeReleasesPicks)
{
    ProcessingWindow f;
    TfrmProcessaPDCompra &w = f.prepara();
    // Free items only.
    f.avulso(w, 300, u"UN"_s, u"1"_s, u"2,5"_s);
    w.mskPrevEntrega->setText(u"28/12/26"_s);
    // prepara() answered No to the supplier's payment term, so it is chosen here.
    w.dblckCPG->setCurrentIndex(w.dblckCPG->findData(3));
    w.edtSenha->setText(u"ABC"_s);
    f.boxes.answerYes();
    w.actSalvar->trigger();
    // The question comes before the check for requisition lines, so the refusal is the second text
    // even though the answer was Yes.
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Confirma processamento do pedido de compra?"_s,
                                            msgProcessamentoSemItens()}));
    f.boxes.clear();
    // The refusal brings the requisition lines to the front, where the missing pick has to be
    // made.
    EXPECT_EQ(w.pgcPrincipal->currentWidget(), w.tbsItensSemCota);
    // A wrong password empties only the password.
    w.MoveBaixo();
    w.edtSenha->setText(u"XYZ"_s);
    f.boxes.answerYes();
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Senha incorreta!"_s);
    f.boxes.clear();
    EXPECT_TRUE(w.edtSenha->text().isEmpty());
    EXPECT_EQ(w.avulsos().size(), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PEDIDO"_s), 0);
    // Picking a line marks it in the table at once, not when the order is saved, and the refused
    // save leaves the mark. That is why a branch change must release it.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE PD_COMPRA_FLAG = 'S'"_s), 1);
    // Changing the branch asks (No keeps the picks), then releases them.
    f.boxes.answerNo();
    w.AlteraFilial();
    // After No the branch stays locked, so the picked lines still belong to the branch shown.
    EXPECT_FALSE(w.dblckFilial->isEnabled());
    f.boxes.answerYes();
    w.AlteraFilial();
    // One question for each of the two attempts; the texts were not cleared in between.
    EXPECT_EQ(f.boxes.count(), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE PD_COMPRA_FLAG = 'S'"_s), 0);
    EXPECT_TRUE(w.dblckFilial->isEnabled());
    // The lines page closes together with the branch, since its lines were searched for the old
    // one.
    EXPECT_FALSE(w.tbsItensSemCota->isEnabled());
}

TEST(OrderProcessingWindow, AUserNeitherBuyerNorAuthoriserGetsADisabledWindow)
{
    ProcessingWindow f;
    // The role is checked as the window opens, so the buyer's row has to go before abre().
    f.db.exec(u"DELETE FROM CC_COMPRADOR"_s);
    TfrmProcessaPDCompra &w = f.abre();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Seu usuário não possui privilégios de comprador e/ou autorizador!\r"
                          "Operações do formulário serão desabilitadas."_s});
    for (QAction *a : {w.actNovo, w.actSalvar, w.actCancelar})
        EXPECT_FALSE(a->isEnabled());
}

} // namespace

namespace {

// Quotations of buyer 1: 20..23 of supplier 10 at branch 2 with FLAG 0 to 3, 24 chosen for
// another supplier, 25 chosen at another branch. Quotation 23 has one cancelled item of two.
struct ApprovedQuotations : ProcessingWindow {
    ApprovedQuotations()
    {
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, ATIVO) VALUES "
                "(1, 11, 'OUTRO', 'S')"_s);
        // Quotation 23 alone meets all the conditions. The others each miss one: 20 to 22 by their
        // flag, 24 by its supplier and 25 by its branch, so a dropped condition shows up as an
        // extra code.
        for (const auto &[numero, filial, fornecedor, flag] :
             QList<std::tuple<int, int, int, int>>{{20, 2, 10, 0}, {21, 2, 10, 1}, {22, 2, 10, 2},
                                                   {23, 2, 10, 3}, {24, 2, 11, 3}, {25, 3, 10, 3}})
            db.exec(u"INSERT INTO CC_COTACAO (COD_EMP, COD_DIV, COD_COTACAO, COD_LOTE_COTA, "
                    "COD_COMPRADOR, COD_FORN, DATA, FLAG, USUARIO_CADASTRO) VALUES (1, ?, ?, 7, "
                    "1, ?, ?, ?, 'ANA')"_s,
                    {filial, numero, fornecedor, QDateTime(QDate(2026, 12, 15), QTime(8, 0)),
                     flag});
        for (const auto &[item, cancelado] :
             QList<std::pair<int, const char *>>{{1, "N"}, {2, "S"}})
            db.exec(u"INSERT INTO CC_COTACAO_ITEM (COD_EMP, COD_COTACAO, ITEM, COD_PROD, UNID, "
                    "QTD, CANCELADO) VALUES (1, 23, ?, 100, 'UN', 1, ?)"_s,
                    {item, QString::fromLatin1(cancelado)});
    }
    // Works like produtos(): empty for a closed dataset, and back on the first row at the end.
    QList<int> codigos(db::Dataset &lista)
    {
        QList<int> r;
        if (!lista.Active())
            return r;
        for (lista.First(); !lista.Eof(); lista.Next())
            r << lista.FieldByName(u"COD_COTACAO"_s).AsInteger();
        lista.First();
        return r;
    }
};

// Runs the search dialog by itself with a filter built by hand, then the quotation field on the
// window's own page, which has to apply the same conditions.
TEST(ApprovedQuotationsPage, OnlyChosenQuotationsOfTheBranchAndSupplierAreFound)
{
    ApprovedQuotations f;
    TfrmProcessaPDCompra &w = f.prepara();
    // The dialog fills this dataset by reference, so it is declared first and therefore destroyed
    // after the dialog.
    db::Dataset lista(f.db);
    FiltroCotacoesEscolhidas filtro;
    filtro.empresa = 1;
    filtro.filial = 2;
    filtro.fornecedor = 10;
    filtro.comprador = 1;
    TfrmConsCotacao consulta(lista, filtro, &w);
    EXPECT_EQ(consulta.windowTitle(), u":: Consulta de Cotações ::"_s);
    tarvo::testing::expectFitsClerkScreens(&consulta, u"TfrmConsCotacao"_s);
    EXPECT_TRUE(consulta.ckbPorSemelhanca->isChecked());
    // Each seeded code contains a 2, so the text narrows nothing and the filter alone has to leave
    // 23.
    consulta.edtPesquisa->setText(u"2"_s);
    consulta.actPesquisarExecute();
    EXPECT_EQ(f.codigos(lista), QList<int>{23});
    consulta.rdbPeriodo->setChecked(true);
    EXPECT_TRUE(consulta.edtPesquisa->isHidden());
    // December covers the date shared by the seeded quotations, so here too the filter makes the
    // choice and not the period.
    consulta.mskDtIni->setText(u"01/12/26"_s);
    consulta.mskDtFim->setText(u"31/12/26"_s);
    consulta.actPesquisarExecute();
    EXPECT_EQ(f.codigos(lista), QList<int>{23});
    // An empty date stops at the period check.
    lista.Close();
    // The dataset was closed just before, so finding it still closed afterwards proves that no
    // query ran.
    consulta.mskDtFim->clear();
    consulta.actPesquisarExecute();
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_FALSE(lista.Active());
    f.boxes.clear();

    // On the page: a quotation not chosen is not found; the chosen one is listed with only its
    // uncancelled item.
    w.edtCotacao->setText(u"22"_s);
    // Quotation 22 matches branch and supplier but has flag 2, so the page must treat it as not
    // found.
    w.edtCotacaoExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cotação informada não encontrada!"_s});
    w.edtCotacao->setText(u"23"_s);
    w.edtCotacaoExit();
    EXPECT_EQ(w.edtUsuarioCot->text(), u"ANA"_s);
    // Leaving the field only loads the quotation; confirming it puts it in the approved list.
    w.ConfirmaCotacao();
    EXPECT_EQ(w.aprovadas(), QList<int>{23});
    // Of the two items of quotation 23 the second is cancelled, so one row is left.
    EXPECT_EQ(w.dbgItensCota->model()->rowCount(), 1);
    // The page stays hidden, and "Novo" empties its list.
    EXPECT_FALSE(w.pgcPrincipal->isTabVisible(0));
    // The preparation begun by prepara() is cancelled first, so that "Novo" starts from the idle
    // window.
    w.actCancelar->trigger();
    w.actNovo->trigger();
    EXPECT_TRUE(w.aprovadas().isEmpty());
}

} // namespace
