#include "pricing/ui/tests/altera_preco_fixture.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace tarvo::pricing::testing;
using namespace Qt::StringLiterals;

TEST(TF_alteraprecoII, OpensByClassNameShowingTheWaitingItemsAndLiveLists)
{
    Janela j;
    registerPricingWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TF_alteraprecoII"_s));
    EXPECT_EQ(CriaFormPorNome(u"TF_alteraprecoII"_s), j.w.data());
    EXPECT_EQ(j.w->windowTitle(), u":: Precificação ::"_s);
    EXPECT_EQ(j.w->spnCasasDecimais->value(), 2);
    EXPECT_FALSE(j.w->spnCasasDecimais->isVisible());
    EXPECT_EQ(titulos(j.w->DBGrid1),
              (QStringList{u"Produto"_s,   u"Dt.Entrada"_s,   u"Vr.Entrada"_s, u"Custo Total"_s,
                           u"CMV"_s,       u"Fornecedor"_s,   u"CFOP"_s,       u"Vlr.Unit."_s,
                           u"Vlr.IPI"_s,   u"Vr.Sub.Trib."_s, u"Vr. ICMS"_s,   u"Vr.Frete"_s,
                           u"Frete CTe"_s, u"Vr.Seguro"_s,    u"Vr.Outras"_s,  u"Vr.Desc."_s,
                           u"Tipo"_s,      u"MVA/IVA-ST"_s,   u"Aliq.ICMS"_s,  u"%Red.BC ICMS"_s,
                           u"Nr.Docto"_s,  u"Lanc."_s,        u"Filial"_s}));
    EXPECT_EQ(
        titulos(j.w->wwdbgrdListas),
        (QStringList{u"Lista"_s, u"% Lucro"_s, u"Reajuste"_s, u"Vr. Venda"_s, u"Descto."_s,
                     u"Vr. Min."_s, u"% Comissão"_s, u"Ativo"_s, u"% Comissão\nMínima"_s,
                     u"% Comissão\nMáxima"_s, u"Destaque"_s, u"Obs."_s, u"Base de Reajuste"_s}));
    EXPECT_EQ(titulos(j.w->wwdbgrdPromCrit),
              (QStringList{u"Qtd.Min."_s, u"Unid.Mín."_s, u"Qtd.Máx."_s, u"Unid.Máx."_s, u"Reajuste (%)"_s,
                           u"Vlr. Venda"_s, u"Desc. (%)"_s, u"Vlr. Min."_s}));

    // Only the items of the operation that enables pricing, numbers to the right.
    QAbstractItemModel *itens = j.w->DBGrid1->model();
    ASSERT_EQ(itens->rowCount(), 2);
    EXPECT_EQ(itens->index(0, 5).data().toString(), u"DISTRIBUIDORA SUL"_s);
    EXPECT_EQ(itens->index(0, 20).data().toString(), u"5544"_s);
    EXPECT_EQ(itens->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(j.w->lblMargem->text(), u"Lucro %"_s);
    EXPECT_EQ(j.w->lblCusto->text(), u"Custo Anterior"_s);
    EXPECT_FALSE(j.w->btnCalculoCustoMedio->isVisible());
    // Print choices: blank list first, the branch, "Resumido" and "Argox".
    EXPECT_EQ(j.w->cbbListaPreco->itemText(0), QString());
    EXPECT_EQ(j.w->cbbListaPreco->count(), 3);
    EXPECT_EQ(j.w->cbbFilial->currentData().toInt(), 1);
    EXPECT_EQ(j.w->rdgTipoImpressaoItens->checkedId(), 0);
    EXPECT_EQ(j.w->rdgFormatacaoItens->checkedId(), 0);

    // The ARROZ item's product and its live list with its range, read-only.
    j.item(u"1"_s);
    EXPECT_EQ(j.w->edtDescProd->text(), u"ARROZ TIPO 1 5KG"_s);
    EXPECT_EQ(j.w->DBEdit1->text(), u"15,00"_s);
    EXPECT_EQ(j.w->DBEdit4->text(), u"20,00"_s);
    EXPECT_EQ(j.w->edtQtCompra->text(), u"10,000"_s);
    EXPECT_EQ(j.w->edtEstqAtual->text(), u"40,000"_s);
    QAbstractItemModel *listas = j.w->wwdbgrdListas->model();
    ASSERT_EQ(listas->rowCount(), 1);
    EXPECT_EQ(listas->index(0, 0).data().toString(), u"L1"_s);
    EXPECT_EQ(listas->index(0, 3).data().toString(), u"22,00"_s);
    EXPECT_EQ(listas->index(0, 1).data().toString(), u"46,67"_s); // 22.00 over the cost 15.00
    EXPECT_EQ(listas->index(0, 12).data().toString(), u"Vlr Venda Padrão"_s);
    QAbstractItemModel *faixas = j.w->wwdbgrdPromCrit->model();
    ASSERT_EQ(faixas->rowCount(), 1);
    EXPECT_EQ(faixas->index(0, 1).data().toString(), u"FD"_s);
    EXPECT_EQ(faixas->index(0, 7).data().toString(), u"20,58"_s);
    confereEstado(j, false);
    EXPECT_TRUE(j.boxes.empty());
}

TEST(TF_alteraprecoII, AnEmptyListDoesNothing)
{
    Janela j(false);
    EXPECT_EQ(j.w->DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(j.w->edtDescProd->text().isEmpty());
    j.w->bbAlterarClick();
    QTest::keyClick(j.w->DBGrid1, Qt::Key_Return);
    EXPECT_TRUE(j.boxes.empty());
    EXPECT_FALSE(j.w->editando());
    EXPECT_EQ(j.estagiados(), 0);
}

TEST(TF_alteraprecoII, StartsPricingAfterThePendingQuestion)
{
    struct Caso {
        bool pendente;
        MessageButton respostaPendente;
        bool edita;
    };
    for (const Caso &c :
         {Caso{false, MessageButton::None, true}, Caso{true, MessageButton::Yes, true},
          Caso{true, MessageButton::No, false}}) {
        SCOPED_TRACE(int(c.respostaPendente) + (c.pendente ? 100 : 0));
        Janela j;
        if (c.pendente)
            j.t.db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM_ALTPRECO (COD_EMP, COD_LSTPRC,"
                          " COD_PROD, VR_VENDA, VR_CUSTO_ATUAL, PERC_LUCRO, ATIVO, FLAG, USUARIO)"
                          " VALUES (1, 'L1', 1, 25, 20, 25, 'S', 'S', 'JOSE')"_s);
        j.item(u"1"_s);
        if (c.pendente)
            j.boxes.answer(c.respostaPendente);
        if (c.edita)
            j.boxes.answerYes();
        j.w->bbAlterarClick();
        confereEstado(j, c.edita);
        if (c.pendente) {
            const MessageRequest &pergunta = j.boxes.shown().at(0);
            EXPECT_EQ(pergunta.text, u"Já existe uma alteração pendente para o produto:\n1 - ARROZ"
                                     " TIPO 1 5KG\nDeseja criar uma nova alteração?"_s);
            EXPECT_EQ(pergunta.defaultButton, MessageButton::No);
        }
        if (!c.edita) {
            EXPECT_EQ(j.boxes.last().text, u"Para que as alterações pendentes sejam efetivadas,\n"
                                           "realize o processo de Imp.Alterações/Finalizar"_s);
            EXPECT_EQ(j.boxes.last().icon, MessageIcon::Information);
            EXPECT_EQ(j.estagiados(u" AND FLAG = 'S'"_s), 1); // the saved pricing stays
            continue;
        }
        const MessageRequest &alterar = j.boxes.last();
        EXPECT_EQ(alterar.caption, u"Confirmação do Sistema"_s);
        EXPECT_EQ(alterar.text, u"Alterar custo do produto?"_s);
        EXPECT_EQ(alterar.icon, MessageIcon::None);
        EXPECT_EQ(alterar.buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No,
                                                         MessageButton::Cancel}));
        // The product's live row staged afresh; the new cost is the item's 16.00.
        EXPECT_EQ(j.estagiados(), 1);
        EXPECT_EQ(j.estagiados(u" AND FLAG = 'S'"_s), 0);
        EXPECT_EQ(j.w->custo(), 16.0);
        EXPECT_EQ(j.w->DBEdit1->text(), u"16,00"_s);
        EXPECT_EQ(j.w->Edit1->text().trimmed(), u"20,00"_s);
        EXPECT_EQ(j.w->Edit2->text().trimmed(), u"15,00"_s);
        EXPECT_EQ(j.w->wwdbgrdListas->model()->rowCount(), 1);
        EXPECT_EQ(j.w->wwdbgrdListas->model()->index(0, 0).data().toString(), u"L1"_s);
    }
}

TEST(TF_alteraprecoII, NoTakesTheItemOutAndCancelLeavesIt)
{
    Janela j;
    j.item(u"2"_s);
    j.boxes.answer(MessageButton::Cancel);
    j.w->bbAlterarClick();
    confereEstado(j, false);
    EXPECT_EQ(j.flag(100, 2), u"A"_s);
    EXPECT_EQ(j.w->DBGrid1->model()->rowCount(), 2);

    j.boxes.answerNo();
    j.w->bbAlterarClick();
    confereEstado(j, false);
    EXPECT_EQ(j.flag(100, 2), QString());
    EXPECT_EQ(j.valor(u"SELECT USUARIO_PRECIFICACAO FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND"
                      " LANC = 100 AND ITEM = 2"_s)
                  .toString(),
              u"ALTERAR CUSTO - NAO"_s);
    EXPECT_EQ(j.w->DBGrid1->model()->rowCount(), 1);
    EXPECT_TRUE(j.w->Edit1->text().isEmpty());
    EXPECT_EQ(j.w->edtDescProd->text(), u"ARROZ TIPO 1 5KG"_s); // the now current item's
}

TEST(TF_alteraprecoII, SaveAsksAboutAPriceBelowCostFirst)
{
    Janela j;
    j.item(u"1"_s);
    j.inicia();
    // A price of 15.00 under the new cost of 16.00.
    j.w->DBEdit4->setText(u"15,00"_s);
    j.w->DBEdit4->setModified(true);
    j.w->DBEdit4Exit();
    EXPECT_EQ(j.w->venda(), 15.0);
    j.boxes.clear();
    j.boxes.answerNo();
    j.w->bbsalvarClick();
    ASSERT_EQ(j.boxes.count(), 1);
    EXPECT_EQ(j.boxes.last().text, u"Valor de venda PADRÃO inferior ao valor de compra do produto!"
                                   " Deseja continuar mesmo assim ?"_s);
    EXPECT_EQ(j.boxes.last().defaultButton, MessageButton::No);
    // Nothing written: still editing, the staged rows not saved.
    confereEstado(j, true);
    EXPECT_EQ(j.flag(100, 1), u"A"_s);
    EXPECT_EQ(j.estagiados(u" AND FLAG = 'S'"_s), 0);

    j.boxes.answerYes();
    j.w->bbsalvarClick();
    confereEstado(j, false);
    EXPECT_EQ(j.flag(100, 1), u"I"_s);
    EXPECT_EQ(j.valor(u"SELECT VR_VENDA FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = 100 AND"
                      " ITEM = 1"_s)
                  .toDouble(),
              15.0);
    EXPECT_EQ(j.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
                  .toDouble(),
              16.0);
    EXPECT_EQ(j.estagiados(u" AND FLAG = 'S'"_s), 1);
    EXPECT_EQ(j.w->DBGrid1->model()->rowCount(), 1); // the saved item left the list
    EXPECT_TRUE(j.w->Edit1->text().isEmpty());
    // Back on the live rows of the now current item's product, which is in no list.
    EXPECT_EQ(j.w->edtDescProd->text(), u"FEIJAO CARIOCA 1KG"_s);
    EXPECT_TRUE(j.w->listasVivas().Active());
    EXPECT_EQ(j.w->wwdbgrdListas->model()->rowCount(), 0);
}

TEST(TF_alteraprecoII, AFailingSaveStaysEditing)
{
    Janela j;
    j.item(u"1"_s);
    j.inicia();
    // The item disappears meanwhile: the save's writes are undone together.
    j.t.db().exec(u"DELETE FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = 100 AND ITEM = 1"_s);
    j.boxes.clear();
    j.w->bbsalvarClick();
    ASSERT_EQ(j.boxes.count(), 1);
    EXPECT_EQ(j.boxes.last().text, u"Item não mudou situação!"_s);
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::None);
    confereEstado(j, true);
    EXPECT_EQ(j.estagiados(u" AND FLAG = 'S'"_s), 0);
    EXPECT_EQ(j.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
                  .toDouble(),
              15.0);
}

TEST(TF_alteraprecoII, CancelGoesBackToBrowsingAndReloads)
{
    Janela j;
    j.item(u"1"_s);
    j.inicia();
    j.w->DBEdit3->setText(u"50"_s);
    j.w->DBEdit3->setModified(true);
    j.w->DBEdit3Exit();
    EXPECT_EQ(j.w->venda(), 24.0); // 16.00 + 50 %
    j.w->bbCancelarClick();
    confereEstado(j, false);
    EXPECT_EQ(j.w->DBEdit1->text(), u"15,00"_s);
    EXPECT_EQ(j.w->DBEdit4->text(), u"20,00"_s);
    EXPECT_TRUE(j.w->Edit2->text().isEmpty());
    EXPECT_EQ(j.flag(100, 1), u"A"_s);
    EXPECT_EQ(j.estagiados(), 1); // kept, not saved, until the next start
    EXPECT_EQ(j.estagiados(u" AND FLAG = 'S'"_s), 0);
    EXPECT_TRUE(j.boxes.empty() || j.boxes.count() == 1);
}

TEST(TF_alteraprecoII, FinalisationAppliesAndRebuilds)
{
    Janela j;
    j.item(u"1"_s);
    j.inicia();
    // Margin 50 % on the new cost 16.00: standard price 24.00, and L1 (on the standard price,
    // readjustment 10 %) re-priced to 26.40.
    j.w->DBEdit3->setText(u"50"_s);
    j.w->DBEdit3->setModified(true);
    j.w->DBEdit3Exit();
    EXPECT_EQ(j.w->venda(), 24.0);
    EXPECT_EQ(j.w->wwdbgrdListas->model()->index(0, 3).data().toString(), u"26,40"_s);
    j.boxes.clear();
    j.w->bbsalvarClick();
    ASSERT_FALSE(j.w->editando());
    ASSERT_EQ(j.flag(100, 1), u"I"_s);
    j.boxes.clear();
    j.w->bbFinalizarClick();
    EXPECT_EQ(j.flag(100, 1), QString());
    EXPECT_EQ(j.estagiados(), 0);
    EXPECT_EQ(j.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
                  .toDouble(),
              24.0);
    EXPECT_EQ(j.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                      " COD_LSTPRC = 'L1' AND COD_PROD = 1"_s)
                  .toDouble(),
              26.4);
    // The other waiting item of ARROZ (another entry) left pricing with it; FEIJAO remains.
    ASSERT_EQ(j.w->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(j.w->DBGrid1->model()->index(0, 0).data().toString(), u"2"_s);
    confereEstado(j, false);
    for (const MessageRequest &m : j.boxes.shown())
        EXPECT_NE(m.icon, MessageIcon::Error) << m.text.toStdString();
}

TEST(TF_alteraprecoII, Picture)
{
    Janela j;
    j.w->resize(1280, 720);
    j.item(u"1"_s);
    j.foto(u"f_altera_preco_ii_navegando"_s);
    j.inicia();
    j.w->rdgTipoSTItens->button(1)->click();
    j.foto(u"f_altera_preco_ii_editando"_s);
}

TEST(TF_alteraprecoII, ListGridRulesWhileEditing)
{
    Janela j;
    j.item(u"1"_s);
    j.inicia();
    QTableView *grade = j.w->wwdbgrdListas;
    QAbstractItemModel *m = grade->model();
    // "Reajuste" typed: the price over the list's base, the standard price 20.00.
    ASSERT_TRUE(m->setData(m->index(0, 2), 20.0, Qt::EditRole));
    EXPECT_EQ(m->index(0, 3).data().toString(), u"24,00"_s);
    EXPECT_EQ(j.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE COD_EMP = 1 AND"
                      " COD_LSTPRC = 'L1' AND COD_PROD = 1"_s)
                  .toDouble(),
              24.0);
    // "Descto." typed: the minimum value follows.
    ASSERT_TRUE(m->setData(m->index(0, 4), 10.0, Qt::EditRole));
    EXPECT_EQ(m->index(0, 5).data().toString(), u"21,60"_s);
    // "% Lucro" typed: the price over the cost being edited, 16.00, then the readjustment.
    ASSERT_TRUE(m->setData(m->index(0, 1), u"30"_s, Qt::EditRole));
    EXPECT_EQ(m->index(0, 3).data().toString(), u"20,80"_s);
    EXPECT_EQ(m->index(0, 2).data().toString(), u"4,00"_s);

    // A key in a band commission column of a fixed-commission list is refused.
    j.boxes.clear();
    grade->setFocus();
    grade->setCurrentIndex(m->index(0, 8));
    QTest::keyClick(grade, Qt::Key_5);
    ASSERT_EQ(j.boxes.count(), 1);
    EXPECT_EQ(j.boxes.last().text, u"Lista de Preço está configurada para COMISSÃO FIXA!\n"
                                   "Impossível alterar os campos de COMISSÃO MÍNIMA e COMISSÃO"
                                   " MÁXIMA!"_s);
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Information);
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_TRUE(j.valor(u"SELECT COMISSAO_MIN FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE COD_EMP = 1"
                        " AND COD_LSTPRC = 'L1' AND COD_PROD = 1"_s)
                    .isNull());

    // The only staged row cannot be deleted.
    j.boxes.clear();
    grade->setCurrentIndex(m->index(0, 0));
    QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(j.boxes.count(), 1);
    EXPECT_EQ(j.boxes.last().text,
              u"Obrigatório utilização de ao menos uma lista de preço para o produto!!"_s);
    EXPECT_EQ(j.estagiados(), 1);
    EXPECT_EQ(m->rowCount(), 1);

    // Insert offers the lists not staged yet; the chosen one starts at the standard price.
    QTest::keyClick(grade, Qt::Key_Insert);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(j.w->estagio().ListasOferecidas(), QStringList{u"L2"_s});
    ASSERT_TRUE(m->setData(m->index(1, 0), u"L2"_s, Qt::EditRole));
    EXPECT_EQ(m->index(1, 3).data().toString(), u"20,00"_s);
    EXPECT_EQ(m->index(1, 7).data().toString(), u"Sim"_s);
    EXPECT_EQ(m->index(1, 7).data(Qt::EditRole).toString(), u"S"_s);
    j.boxes.clear();
    j.w->bbsalvarClick();
    EXPECT_FALSE(j.w->editando());
    EXPECT_EQ(j.estagiados(u" AND FLAG = 'S'"_s), 2);
}

TEST(TF_alteraprecoII, AProductPricedInAnotherSessionIsRefusedUntilThatWindowCloses)
{
    Janela j;
    j.item(u"1"_s);
    j.inicia();
    std::unique_ptr<db::Database> outra = j.t.openAnother(u"outra"_s);
    EstagioListasPreco concorrente(*outra);
    ContextoEstagio ctx;
    ctx.empresa = 1;
    ctx.filial = 1;
    ctx.usuario = u"JOSE"_s;
    EXPECT_THROW(concorrente.Reserva(ctx, 1), Error);
    // Closing the window lets the product go.
    j.w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(j.w.isNull());
    EXPECT_NO_THROW(concorrente.Reserva(ctx, 1));

    // And the other way round: the window tells and stays browsing.
    Janela k;
    std::unique_ptr<db::Database> terceira = k.t.openAnother(u"terceira"_s);
    EstagioListasPreco dono(*terceira);
    dono.Reserva(ctx, 1);
    k.item(u"1"_s);
    k.w->bbAlterarClick();
    ASSERT_EQ(k.boxes.count(), 1);
    EXPECT_TRUE(k.boxes.last().text.startsWith(u"O produto 1 está sendo precificado"_s));
    confereEstado(k, false);
    dono.Libera();
}

TEST(TF_alteraprecoII, AverageCostUnlessTheStockIsNegative)
{
    struct Caso {
        double estoque;
        double custo;
        bool mensagem;
    };
    // Stock before the entry 40 - 10: (15.00 x 30 + 16.00 x 10) / 40 = 15.25.
    for (const Caso &c : {Caso{40, 15.25, false}, Caso{-5, 16.0, true}}) {
        SCOPED_TRACE(c.estoque);
        Janela j(true, [&c](db::Database &db) {
            db.exec(u"UPDATE CE_PARAMETRO SET HAB_PRECIFICACAO_CUSTO_MEDIO = 1"_s);
            db.exec(u"UPDATE CE_PRODUTOS SET ESTOQUE = ? WHERE COD_EMP = 1 AND COD_PROD = 1"_s,
                    {c.estoque});
        });
        EXPECT_EQ(j.w->lblCusto->text(), u"Custo Médio"_s);
        EXPECT_TRUE(j.w->btnCalculoCustoMedio->isVisible());
        j.item(u"1"_s);
        j.inicia();
        EXPECT_DOUBLE_EQ(j.w->custo(), c.custo);
        const bool avisou = j.boxes.texts().contains(MensagemCustoMedioNegativo());
        EXPECT_EQ(avisou, c.mensagem);
        if (avisou) {
            EXPECT_EQ(j.boxes.last().icon, MessageIcon::Information);
        }
    }
}

TEST(TF_alteraprecoII, AuxiliaryButtonsHandTheProductOn)
{
    Janela j;
    struct Chamada {
        int produto = 0;
        double aliq = 0;
        bool fora = false;
        double custoSemSt = 0;
        double valorSt = 0;
    } chamada;
    TF_alteraprecoII::abreSimulador = [&chamada](int produto, double aliq, bool fora,
                                                 double custoSemSt, double valorSt, QWidget *) {
        chamada = {produto, aliq, fora, custoSemSt, valorSt};
    };
    int calculadora = -1;
    j.w->abreCalculadora = [&calculadora](int produto) { calculadora = produto; };
    j.item(u"1"_s);
    j.w->btnFormacaoVendaClick(); // only while a product is being priced
    EXPECT_EQ(chamada.produto, 0);
    j.w->SpeedButton1Click();
    EXPECT_EQ(calculadora, 1);
    j.inicia();
    j.w->rdgTipoSTItens->button(1)->click();
    j.w->btnFormacaoVendaClick();
    EXPECT_EQ(chamada.produto, 1);
    EXPECT_EQ(chamada.aliq, 12.0);
    EXPECT_TRUE(chamada.fora);
    EXPECT_EQ(chamada.custoSemSt, 16.0);
    EXPECT_EQ(chamada.valorSt, 0.0);
    TF_alteraprecoII::abreSimulador = {};
    j.boxes.clear();
    j.w->btnCalculoCustoMedioClick();
    EXPECT_EQ(j.boxes.last().text, u"Forma de cálculo da precificação por custo médio: \n"
                                   "(Custo Ant. * Estoque Ant. + Custo Atual * Qtd.Entrada) /"
                                   " Estoque Atual"_s);
}
