// The kit wizard over a new order in the customer-service entry window: its pages, the kit
// search, the composition and its price, the insertion through the entry's item call (whole or
// not at all), re-entry from the order, Cancel, the packaging dialog and the order copy.

#include "sales/ui/frm_assistente_composicao_kit.h"

#include "framework/core/format_float.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/testing/layout_check.h"
#include "sales/composicao_kit_pedido.h"
#include "sales/copia_pedido.h"
#include "sales/kits_pedido.h"
#include "sales/liberacao_desconto_lista.h"
#include "sales/pesquisa_historico_kit.h"
#include "sales/pesquisa_kit.h"
#include "sales/ui/frm_copia_ped.h"
#include "sales/ui/frm_embalagem_kit.h"
#include "sales/ui/frm_assistente_composicao_kit_grade.h"
#include "sales/ui/frm_pedido_atend_cli.h"
#include "sales/ui/sales_windows.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

namespace tarvo::sales::testing {

namespace {

// Products 1 VINHO (10,00), 2 PANETONE (5,00) and 3 CHOCOLATE (2,50) in list L1 (at most 10 %
// off), each with a stock of 100 at branch 1; kit 900 "CESTA NATAL" holds 1 × 1, 2 × 2 and
// 3 × 4 (30,00), kit 901 "CESTA BRINDE" holds 2 × 1. Product 4 is in the list but not in the
// register of products the entry accepts (no such product), so its item is refused.
class KitWizardTest : public PedidoJanelaTest {
protected:
    KitWizardTest()
    {
        cadastrosPedido();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM, PESO_BRUTO) VALUES"
                " (1, 1, '1', 'VINHO', 'UN', 10, 6, 'S', 1.2),"
                " (1, 2, '2', 'PANETONE', 'UN', 5, 3, 'S', 0.5),"
                " (1, 3, '3', 'CHOCOLATE', 'UN', 2.5, 1, 'S', 0.1),"
                " (1, 8, '8', 'CAIXA PRESENTE', 'UN', 3, 1, 'S', 0.2),"
                " (1, 900, '900', 'CESTA NATAL', 'UN', 0, 0, 'S', 0),"
                " (1, 901, '901', 'CESTA BRINDE', 'UN', 0, 0, 'S', 0)"_s);
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE, VR_VENDA) VALUES (1, 900, 1, 1, 10), (1, 900, 2, 2, 5),"
                " (1, 900, 3, 4, 2.5), (1, 901, 2, 1, 5)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                " PERCDESCONTOMAXIMO, DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES"
                " (1, 'L1', 'LISTA UM', 'S', 10, ?, ?), (1, 'L2', 'LISTA DOIS', 'S', 0, ?, ?)"_s,
                {QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                 QDateTime(QDate(2026, 12, 31), QTime(0, 0)),
                 QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                 QDateTime(QDate(2026, 12, 31), QTime(0, 0))});
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, 'L1', 1, 10), (1, 'L1', 2, 5), (1, 'L1', 3, 2.5), (1, 'L1', 4, 7),"
                " (1, 'L1', 8, 3), (1, 'L2', 1, 11), (1, 'L2', 2, 6)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 1, 100), (1, 1, 2, 100), (1, 1, 3, 100), (1, 1, 4, 100),"
                " (1, 1, 8, 100)"_s);
        db.exec(u"UPDATE TCLIENTES SET COD_LSTPRC = 'L1' WHERE COD_CLI = 7"_s);
    }

    // A new order of customer 7 in the customer-service window, seller 3 and movement type 1.
    std::unique_ptr<TfrmPedidoAtendCli> janela(Tdm_venda &dm, FakeLista &lista)
    {
        lista.novo = true;
        auto w = std::make_unique<TfrmPedidoAtendCli>(dm, lista);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->FCodClienteAtendimento = u"7"_s;
        w->show();
        dm.tbPedido.FieldByName(u"COD_VEND"_s).SetValue(3);
        dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(1);
        CriaComposicoesKitPedido(dm);
        return w;
    }

    static std::unique_ptr<TfrmAssistenteComposicaoKit> assistente(TF_pedido &w,
                                                                   EntregaAssistenteKit e = {})
    {
        e.pedido = &w;
        return std::make_unique<TfrmAssistenteComposicaoKit>(w, e);
    }

    // A composition of one product per row: (product, quantity per kit, spread price).
    static ComposicaoKit composicao(int numero, int kits,
                                    const QList<std::tuple<int, double, double>> &linhas)
    {
        ComposicaoKit c;
        c.NUM_COMP = numero;
        c.DESCRICAO_COMP = u"KIT %1"_s.arg(numero);
        c.QTD_COMP = kits;
        for (const auto &[produto, qtd, preco] : linhas) {
            ItemComposicaoKit i;
            i.COD_PROD = produto;
            i.DESCRICAO = u"PRODUTO %1"_s.arg(produto);
            i.UNID = u"UN"_s;
            i.QTD = qtd;
            i.VR_VENDA = i.VR_VENDA_ATUAL = preco;
            i.VR_TOTAL = i.VR_TOTAL_ATUAL = qtd * preco;
            c.itens << i;
            c.VR_COMP_INSERIDO += qtd * preco;
        }
        c.VR_COMP_ATUAL = c.VR_COMP_INSERIDO;
        c.VR_TOTAL = c.VR_COMP_INSERIDO * kits;
        c.QTD_ITENS = int(c.itens.size());
        return c;
    }

    // Order 70 alone, without compositions; its compositions are the test's.
    void soPedido70()
    {
        db.exec(u"DELETE FROM PV_PED_KIT_ITEM"_s);
        db.exec(u"DELETE FROM PV_PED_KIT"_s);
        db.exec(u"DELETE FROM PV_PEDIDO_ENDERECO"_s);
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        order(70, "D", 10, 0);
    }
    // The order list with order 70 and its compositions loaded, as the copy needs it.
    static TF_orcamentos *listaComPedido70()
    {
        auto *list = new TF_orcamentos;
        list->show();
        list->pgcPedidos->setCurrentWidget(list->tbsAtendCli);
        EXPECT_TRUE(list->AbrePedido(1, 70));
        EXPECT_TRUE(CarregaComposicoesKitPedido(list->Venda(), 70, 1));
        return list;
    }
    // The list and the new order's window the copy opened.
    static void fechaLista(TF_orcamentos *list)
    {
        if (list->Pedido()) {
            list->Pedido()->setAttribute(Qt::WA_DeleteOnClose, false);
            delete list->Pedido();
        }
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        delete list;
    }

    struct LinhaPedido {
        int item;
        int produto;
        double qtd;
        double preco;
        bool operator==(const LinhaPedido &) const = default;
    };
    static QList<LinhaPedido> itens(Tdm_venda &dm)
    {
        QList<LinhaPedido> out;
        db::Dataset &i = dm.tbPed_item;
        for (i.First(); !i.Eof(); i.Next())
            out << LinhaPedido{i.FieldByName(u"ITEM"_s).AsInteger(),
                               i.FieldByName(u"COD_PROD"_s).AsString().trimmed().toInt(),
                               i.FieldByName(u"QTD"_s).AsFloat(),
                               i.FieldByName(u"VR_UNIT"_s).AsFloat()};
        return out;
    }
    // An item already in the order, keyed as the clerk keys it.
    void itemDigitado(TfrmPedidoAtendCli &w, Tdm_venda &dm, const QString &produto,
                      const QString &qtd, const QString &preco)
    {
        ASSERT_TRUE(w.DBEdit3Enter()) << boxes.texts().join(u" | "_s).toStdString();
        w.DBEdit3->selectAll();
        QTest::keyClicks(w.DBEdit3, produto);
        w.DBEdit3Exit();
        w.DBEdit4Enter();
        const int lista = int(std::distance(
            w.adodtsLckLstPrc.begin(),
            std::find_if(w.adodtsLckLstPrc.begin(), w.adodtsLckLstPrc.end(),
                         [](const ListaPrecoProduto &l) { return l.COD_LSTPRC == u"L1"_s; })));
        w.wwlckListaPreco->setCurrentIndex(lista);
        w.wwlckListaPrecoClick(lista);
        itemSalvo(w, dm, qtd, preco);
        w.DBEdit3Esc();
    }
};

} // namespace

// The wizard opens on the start page with its greeting and the customer's list chosen; Next
// goes to the summary, from which there is no way back to the start.
TEST_F(KitWizardTest, StartPageAndRouteToTheSummary)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    auto a = assistente(*w);
    EXPECT_EQ(a->windowTitle(), u":: Composição de Kit ::"_s);
    EXPECT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwInicio);
    EXPECT_TRUE(a->stepSubtitle(0).endsWith(
        u"ANA SOUZA, seja bem vindo ao Assistente de Composição de Kits !"_s));
    EXPECT_EQ(a->cbxListaPreco->currentText(), u"L1-LISTA UM"_s);
    EXPECT_EQ(a->edtCodCliente->text(), u"7"_s);
    EXPECT_EQ(a->nextButton()->text(), u"Próximo >"_s);
    EXPECT_EQ(a->finishButton()->text(), u"Inserir no Pedido"_s);
    EXPECT_EQ(a->cancelButton()->text(), u"Fechar"_s);
    EXPECT_FALSE(a->finishButton()->isEnabled());
    a->cbxListaPreco->setCurrentText(u"L2-LISTA DOIS"_s);
    ASSERT_TRUE(a->goNext());
    EXPECT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwResumoPedidoAtual);
    EXPECT_EQ(a->CodListaPreco(), u"L2"_s);
    EXPECT_EQ(a->nextButton()->text(), u"Concluir >"_s);
    EXPECT_FALSE(a->backButton()->isEnabled());
    EXPECT_TRUE(a->finishButton()->isEnabled());
    EXPECT_EQ(a->edtResumoCodCli->text(), u"7"_s);
    boxes.clear();
    a->finish();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há composição à ser inserida no pedido!"_s});
    a->btnNovaComposicaoClick();
    EXPECT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwBusca);
    EXPECT_EQ(a->nextButton()->text(), u"Compor >"_s);
    EXPECT_EQ(a->NumComposicao(), 1);
    ASSERT_TRUE(a->goBack());
    EXPECT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwResumoPedidoAtual);
    boxes.answerNo();
    EXPECT_FALSE(a->cancel());
    EXPECT_TRUE(w->isVisible());
}

// The search needs three characters; two ticked kits make one composition named after the
// first; 27,00 for a kit of 30,00 spreads to 9,00 / 4,50 / 2,25; two kits go into the order as
// three items through the entry, the release flag cleared.
TEST_F(KitWizardTest, SearchComposeSpreadAndInsertIntoTheOrder)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    auto a = assistente(*w);
    ASSERT_TRUE(a->goNext());
    a->btnNovaComposicaoClick();
    a->edtFiltroDesc->setText(u"ce"_s);
    a->btnPesquisarClick();
    EXPECT_FALSE(a->lblAvisoFiltro->isHidden());
    EXPECT_TRUE(a->cdsKitPadrao.isEmpty());
    a->edtFiltroDesc->setText(u"ces"_s);
    a->btnPesquisarClick();
    ASSERT_EQ(a->cdsKitPadrao.size(), 2) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(a->lblAvisoFiltro->isHidden());
    // Nothing ticked: the page stays.
    boxes.clear();
    EXPECT_FALSE(a->goNext());
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Necessário selecionar ao menos um produto para composição!"_s});
    // The kits come by description: BRINDE, then NATAL.
    EXPECT_EQ(a->cdsKitPadrao[0].COD_PROD, 901);
    a->MarcaKit(1, true);
    a->MarcaKit(0, true);
    ASSERT_TRUE(a->goNext()) << a->currentId() << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwComposicao);
    EXPECT_EQ(a->nextButton()->text(), u"Incluir >"_s);
    EXPECT_EQ(a->cdsComposicao.DESCRICAO_COMP, u"CESTA BRINDE"_s);
    EXPECT_EQ(a->cdsComposicao.itens.size(), 4);

    // Only the Christmas basket: entering the search again starts from an empty list.
    ASSERT_TRUE(a->goTo(TfrmAssistenteComposicaoKit::jvwBusca, false));
    EXPECT_TRUE(a->cdsKitPadrao.isEmpty());
    a->btnPesquisarClick();
    a->MarcaKit(1, true);
    ASSERT_TRUE(a->goNext());
    EXPECT_EQ(a->cdsComposicao.DESCRICAO_COMP, u"CESTA NATAL"_s);
    ASSERT_EQ(a->cdsComposicao.itens.size(), 3);
    EXPECT_DOUBLE_EQ(a->cdsComposicao.VR_COMP_ATUAL, 30);
    a->dbedtVrInserido->setText(u"27,00"_s);
    a->dbedtVrInseridoExit();
    QList<double> precos;
    for (const ItemComposicaoKit &i : a->cdsComposicao.itens)
        precos << i.VR_VENDA_ATUAL;
    EXPECT_EQ(precos, (QList<double>{9.0, 4.5, 2.25}));
    EXPECT_EQ(a->dbedtDiferencaKit->text(), u"-3,00"_s);
    a->dbedtQtdComp->setText(u"2"_s);
    a->dbedtQtdCompExit();
    EXPECT_EQ(a->dbedtVrTotalKit->text(), u"54,00"_s);
    boxes.clear();
    boxes.answerYes(); // no packaging: go on
    ASSERT_TRUE(a->goNext()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(boxes.texts().last(), u"Composição foi incluída no pedido!"_s);
    EXPECT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwResumoPedidoAtual);
    EXPECT_EQ(a->lblValorTotal->text(), u"54,00"_s);

    boxes.clear();
    ASSERT_TRUE(a->finish()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(itens(dm), (QList<LinhaPedido>{{1, 1, 2, 9}, {2, 2, 4, 4.5}, {3, 3, 8, 2.25}}));
    EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VR_PEDIDO"_s).AsFloat(), 54);
    db::Dataset &i = dm.tbPed_item;
    ASSERT_TRUE(i.Locate(u"ITEM"_s, 2));
    EXPECT_EQ(i.FieldByName(u"COD_LSTPRC"_s).AsString().trimmed(), u"L1"_s);
    EXPECT_DOUBLE_EQ(i.FieldByName(u"VR_VENDA_ORIG"_s).AsFloat(), 5);
    EXPECT_DOUBLE_EQ(i.FieldByName(u"VR_CUSTO"_s).AsFloat(), 3);
    EXPECT_DOUBLE_EQ(i.FieldByName(u"QTD_SOLIC"_s).AsFloat(), 4);
    // Each composition item knows its order item; later items are checked as usual.
    EXPECT_EQ(ItensKitDoPedido(dm), (QList<int>{1, 2, 3}));
    EXPECT_FALSE(a->DescontoListaLiberado());
    EXPECT_FALSE(w->Estado().ComposicaoKitAplicada);
    EXPECT_EQ(dm.tbPed_item.Tag(), 0);
}

// A found kit expands in place into its components (red where price or stock is missing),
// built once: expanding it again shows the same grid; expanding does not untick it.
TEST_F(KitWizardTest, FoundKitsExpandInPlaceIntoTheirComponents)
{
    db.exec(u"UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = 0 WHERE COD_PROD = 3"_s);
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    EntregaAssistenteKit e;
    e.abreResumo = true;
    auto a = assistente(*w, e);
    a->btnNovaComposicaoClick();
    a->edtFiltroDesc->setText(u"ces"_s);
    // Searched by the button's click, as the seller does.
    QTest::mouseClick(a->btnPesquisar, Qt::LeftButton);
    ASSERT_EQ(a->cdsKitPadrao.size(), 2);
    QTreeView *grade = a->grdKits;
    const QModelIndex natal = grade->model()->index(1, 0);
    ASSERT_EQ(grade->model()->index(1, 2).data().toString(), u"CESTA NATAL"_s);
    EXPECT_EQ(detalheDaLinha(grade, 1), nullptr);
    grade->model()->setData(natal, Qt::Checked, Qt::CheckStateRole);
    ASSERT_TRUE(a->cdsKitPadrao[1].CH);
    grade->expand(natal);
    QTableView *componentes = detalheDaLinha(grade, 1);
    ASSERT_NE(componentes, nullptr);
    EXPECT_TRUE(a->cdsKitPadrao[1].CH);
    struct Componente {
        QString codigo;
        QString qtd;
        bool vermelho;
        bool operator==(const Componente &) const = default;
    };
    QList<Componente> vistos;
    for (int r = 0; r < componentes->model()->rowCount(); ++r)
        vistos << Componente{componentes->model()->index(r, 0).data().toString(),
                             componentes->model()->index(r, 3).data().toString(),
                             componentes->model()
                                     ->index(r, 0)
                                     .data(Qt::ForegroundRole)
                                     .value<QBrush>()
                                     .color() == QColor(Qt::red)};
    EXPECT_EQ(vistos, (QList<Componente>{{u"1"_s, u"1,000"_s, false},
                                         {u"2"_s, u"2,000"_s, false},
                                         {u"3"_s, u"4,000"_s, true}}));
    grade->collapse(natal);
    grade->expand(natal);
    EXPECT_EQ(detalheDaLinha(grade, 1), componentes);
    // The other kit is not built until it is expanded.
    EXPECT_EQ(detalheDaLinha(grade, 0), nullptr);
}

// A kit price 15 % under the list with a list maximum of 10 % and no release is refused and
// set back to the list value.
TEST_F(KitWizardTest, BelowTheListMaximumWithoutAReleaseIsReset)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    auto a = assistente(*w);
    a->cdsComposicao = composicao(1, 1, {{1, 1, 10}, {2, 2, 5}, {3, 4, 2.5}});
    a->goTo(TfrmAssistenteComposicaoKit::jvwComposicao, false);
    boxes.clear();
    a->dbedtVrInserido->setText(u"25,50"_s);
    a->dbedtVrInseridoExit();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Valor da composição inserido supera o limite de desconto"
                                 " permitido na lista de preço! Impossível continuar!"_s);
    EXPECT_DOUBLE_EQ(a->cdsComposicao.VR_COMP_INSERIDO, 30);
    EXPECT_EQ(a->cdsComposicao.itens[0].VR_VENDA_ATUAL, 10);
    EXPECT_FALSE(a->DescontoListaLiberado());
}

// A kit price 20 % under the list stands on the customer's release of 10 % (list maximum 10 %):
// the token is asked, the release reserved and used only when the items stand; a refused item
// gives the reservation back. The flag never outlives Finish.
TEST_F(KitWizardTest, TheReleaseIsUsedAtFinishOnlyWhenTheItemsStand)
{
    db.exec(u"UPDATE VD_PARAMETRO SET PERMITE_DESC_FORA_LISTA = 'S'"_s);
    db.exec(u"UPDATE TUSUARIOS SET DESC_FORA_LISTA = 'S', DESC_FORA_LISTA_PERCENT_MAX = 50"_s);
    for (const bool recusa : {true, false}) {
        SCOPED_TRACE(recusa);
        db.exec(u"DELETE FROM VD_LIB_DESC_FORA_LISTA"_s);
        IncluiLiberacao(db, 1, 7, u"L1"_s, 1, QDate(2026, 12, 31), 10);
        Tdm_venda dm(db);
        FakeLista fake(db);
        auto w = janela(dm, fake);
        auto a = assistente(*w);
        int pedidas = 0;
        a->pedeSenhaLista = [&](const QString &lista) {
            ++pedidas;
            EXPECT_EQ(lista, u"L1"_s);
            return true;
        };
        QList<std::tuple<int, double, double>> linhas{{1, 1, 10}, {2, 2, 5}, {3, 4, 2.5}};
        if (recusa)
            linhas.append({4, 1, 10}); // no such product: the entry refuses it
        a->cdsComposicao = composicao(1, 1, linhas);
        a->goTo(TfrmAssistenteComposicaoKit::jvwComposicao, false);
        a->dbedtVrInserido->setText(formatFloat(a->cdsComposicao.VR_COMP_ATUAL * 0.8, 2, false));
        boxes.clear();
        boxes.answerYes(); // "… Inserir a senha?"
        a->dbedtVrInseridoExit();
        EXPECT_EQ(pedidas, 1);
        ASSERT_TRUE(a->DescontoListaLiberado()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_GT(a->Reserva(), 0);
        EXPECT_DOUBLE_EQ(a->cdsComposicao.itens[0].VR_VENDA_ATUAL, 8);
        boxes.answerYes(); // no packaging
        ASSERT_TRUE(a->goNext()) << boxes.texts().join(u" | "_s).toStdString();
        const auto liberacao = [&] {
            QSqlQuery q = db.exec(u"SELECT RESERVA, COD_USER_USO FROM VD_LIB_DESC_FORA_LISTA"_s);
            EXPECT_TRUE(q.next());
            return std::pair{q.value(0).toInt(), q.value(1)};
        };
        EXPECT_GT(liberacao().first, 0);
        EXPECT_EQ(a->finish(), !recusa) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_FALSE(a->DescontoListaLiberado());
        EXPECT_FALSE(w->Estado().ComposicaoKitAplicada);
        const auto [reserva, uso] = liberacao();
        EXPECT_EQ(reserva, 0);
        EXPECT_EQ(uso.isNull(), recusa);
        EXPECT_EQ(itens(dm).size(), recusa ? 0 : 3);
    }
}

// The same product at the same kit price in two compositions becomes one item, at two prices
// two; an item that was in the order before is never merged.
TEST_F(KitWizardTest, SameProductAndPriceMergeOnlyAmongTheNewItems)
{
    struct Caso {
        const char *nome;
        double segundoPreco;
        bool itemAnterior;
        QList<LinhaPedido> esperado;
    };
    const QList<Caso> casos{
        {"same price", 4.5, false, {{1, 2, 5, 4.5}}},
        {"two prices", 4.0, false, {{1, 2, 2, 4.5}, {2, 2, 3, 4.0}}},
        {"an earlier item", 4.5, true, {{1, 2, 1, 4.5}, {2, 2, 5, 4.5}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Tdm_venda dm(db);
        FakeLista fake(db);
        auto w = janela(dm, fake);
        if (c.itemAnterior)
            itemDigitado(*w, dm, u"2"_s, u"1"_s, u"4,50"_s);
        GravaComposicaoKitNoPedido(dm, composicao(1, 2, {{2, 1, 4.5}}));
        GravaComposicaoKitNoPedido(dm, composicao(2, 3, {{2, 1, c.segundoPreco}}));
        EntregaAssistenteKit e;
        e.abreResumo = true;
        auto a = assistente(*w, e);
        boxes.clear();
        ASSERT_TRUE(a->finish()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(itens(dm), c.esperado);
    }
}

// Re-entry with 3 kit items among 5: they leave (with their value), the other 2 become items 1
// and 2 and the kit items come from 3 on. A refused item puts everything back as it was.
TEST_F(KitWizardTest, ReentryRenumbersAndARefusedItemLeavesTheOrderAsBefore)
{
    for (const bool recusa : {false, true}) {
        SCOPED_TRACE(recusa);
        Tdm_venda dm(db);
        FakeLista fake(db);
        auto w = janela(dm, fake);
        for (const char *p : {"1", "2", "3", "1", "2"})
            itemDigitado(*w, dm, QString::fromLatin1(p), u"1"_s,
                         QString::fromLatin1(p) == u"1"_s   ? u"10,00"_s
                         : QString::fromLatin1(p) == u"2"_s ? u"5,00"_s
                                                            : u"2,50"_s);
        const QList<LinhaPedido> antes = itens(dm);
        ASSERT_EQ(antes.size(), 5) << boxes.texts().join(u" | "_s).toStdString();
        const double valorAntes = dm.tbPedido.FieldByName(u"VR_PEDIDO"_s).AsFloat();
        QList<std::tuple<int, double, double>> linhas{{1, 1, 9}, {3, 2, 2}};
        if (recusa)
            linhas.append({4, 1, 7}); // no such product: the entry refuses it
        GravaComposicaoKitNoPedido(dm, composicao(1, 1, linhas));
        EntregaAssistenteKit e;
        e.abreResumo = true;
        e.itensKit = {2, 3, 5};
        auto a = assistente(*w, e);
        boxes.clear();
        if (!recusa) {
            ASSERT_TRUE(a->finish()) << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(itens(dm), (QList<LinhaPedido>{
                                     {1, 1, 1, 10}, {2, 1, 1, 10}, {3, 1, 1, 9}, {4, 3, 2, 2}}));
            // 37,50 less the three kit items (5 + 2,50 + 5) plus the new 9 + 4.
            EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VR_PEDIDO"_s).AsFloat(),
                             valorAntes - 12.5 + 13);
            continue;
        }
        EXPECT_FALSE(a->finish());
        EXPECT_EQ(itens(dm), antes);
        EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VR_PEDIDO"_s).AsFloat(), valorAntes);
        EXPECT_TRUE(boxes.texts().last().startsWith(u"O produto 4 não pôde ser inserido"_s))
            << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(ItensKitDoPedido(dm).isEmpty());
        EXPECT_EQ(dm.tbPed_item.Tag(), 0);
        EXPECT_FALSE(w->Estado().ComposicaoKitAplicada);
    }
}

// "Editar Composição" shows a composition without its packaging; Excluir asks first.
TEST_F(KitWizardTest, EditAndRemoveACompositionFromTheSummary)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    ComposicaoKit c = composicao(1, 2, {{1, 1, 10}, {8, 1, 3}});
    c.itens[1].EMB = u"S"_s;
    GravaComposicaoKitNoPedido(dm, c);
    EntregaAssistenteKit e;
    e.abreResumo = true;
    auto a = assistente(*w, e);
    EXPECT_EQ(a->lblValorTotal->text(), u"26,00"_s);
    a->btnEditarComposicaoClick();
    EXPECT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwComposicao);
    ASSERT_EQ(a->cdsComposicao.itens.size(), 1);
    EXPECT_DOUBLE_EQ(a->cdsComposicao.VR_COMP_INSERIDO, 10);
    boxes.answerNo();
    EXPECT_FALSE(a->goBack());
    boxes.answerYes();
    ASSERT_TRUE(a->goBack());
    boxes.answerNo();
    a->btnExcluirComposicaoClick();
    EXPECT_EQ(ComposicoesKitDoPedido(dm).size(), 1);
    boxes.answerYes();
    a->btnExcluirComposicaoClick();
    EXPECT_TRUE(ComposicoesKitDoPedido(dm).isEmpty());
    boxes.clear();
    a->btnEditarComposicaoClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há composição à ser editada!"_s});
}

// A click on a title orders the summary's compositions by it (ascending, then descending,
// then ascending again); the buttons act on the composition the selected row shows.
TEST_F(KitWizardTest, TitleClicksOrderTheGridsAndTheRowsKeepTheirRecords)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    GravaComposicaoKitNoPedido(dm, composicao(1, 1, {{1, 1, 10}}));
    GravaComposicaoKitNoPedido(dm, composicao(2, 1, {{2, 1, 50}}));
    GravaComposicaoKitNoPedido(dm, composicao(3, 1, {{3, 1, 2.5}}));
    EntregaAssistenteKit e;
    e.abreResumo = true;
    auto a = assistente(*w, e);
    QTreeView *grade = a->grdComposicoes;
    const auto descricoes = [&] {
        QStringList out;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            out << grade->model()->index(r, 0).data().toString();
        return out;
    };
    ASSERT_EQ(descricoes(), (QStringList{u"KIT 1"_s, u"KIT 2"_s, u"KIT 3"_s}));
    struct Clique {
        const char *titulo;
        QStringList ordem;
        Qt::SortOrder seta;
    };
    // "Vr. Comp" (column 2) orders by value, not by its text ("50,00" after "10,00").
    const QList<Clique> cliques{
        {"Vr. Comp", {u"KIT 3"_s, u"KIT 1"_s, u"KIT 2"_s}, Qt::AscendingOrder},
        {"Vr. Comp", {u"KIT 2"_s, u"KIT 1"_s, u"KIT 3"_s}, Qt::DescendingOrder},
        {"Vr. Comp", {u"KIT 3"_s, u"KIT 1"_s, u"KIT 2"_s}, Qt::AscendingOrder},
        {"Descrição", {u"KIT 1"_s, u"KIT 2"_s, u"KIT 3"_s}, Qt::AscendingOrder},
        {"Descrição", {u"KIT 3"_s, u"KIT 2"_s, u"KIT 1"_s}, Qt::DescendingOrder},
    };
    for (const Clique &c : cliques) {
        SCOPED_TRACE(c.titulo);
        int coluna = -1;
        for (int i = 0; i < grade->model()->columnCount(); ++i)
            if (grade->model()->headerData(i, Qt::Horizontal).toString() ==
                QString::fromUtf8(c.titulo))
                coluna = i;
        ASSERT_GE(coluna, 0);
        Q_EMIT grade->header()->sectionClicked(coluna);
        EXPECT_EQ(descricoes(), c.ordem);
        EXPECT_EQ(grade->header()->sortIndicatorSection(), coluna);
        EXPECT_EQ(grade->header()->sortIndicatorOrder(), c.seta);
    }
    // KIT 3, KIT 2, KIT 1: the second row is composition 2, and expands into its items.
    grade->setCurrentIndex(grade->model()->index(1, 0));
    grade->expand(grade->model()->index(1, 0));
    QTableView *itensDoKit = detalheDaLinha(grade, 1);
    ASSERT_NE(itensDoKit, nullptr);
    ASSERT_EQ(itensDoKit->model()->rowCount(), 1);
    EXPECT_EQ(itensDoKit->model()->index(0, 0).data().toString(), u"2"_s);
    EXPECT_EQ(itensDoKit->model()->index(0, 1).data().toString(), u"PRODUTO 2"_s);
    // Removing it refills the grid in the same order.
    boxes.answerYes();
    a->btnExcluirComposicaoClick();
    QList<int> restantes;
    for (const ComposicaoKit &k : ComposicoesKitDoPedido(dm))
        restantes << k.NUM_COMP;
    EXPECT_EQ(restantes, (QList<int>{1, 3}));
    EXPECT_EQ(descricoes(), (QStringList{u"KIT 3"_s, u"KIT 1"_s}));
    grade->setCurrentIndex(grade->model()->index(0, 0));
    a->btnEditarComposicaoClick();
    EXPECT_EQ(a->NumComposicao(), 3);
}

// Double click on a red row's mark, with the grid ordered: the product lookup opens "Por
// similaridade" on that row's description, and that row takes the chosen product.
TEST_F(KitWizardTest, ReplacingARedRowLooksForProductsLikeIt)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    // 200 chocolates a kit, with 100 in stock: red.
    GravaComposicaoKitNoPedido(dm, composicao(1, 1, {{1, 1, 10}, {3, 200, 2.5}, {2, 2, 5}}));
    EntregaAssistenteKit e;
    e.abreResumo = true;
    auto a = assistente(*w, e);
    QList<std::pair<int, QString>> consultas;
    const auto anterior = ConsultaProdutoSimilarPedido;
    ConsultaProdutoSimilarPedido = [&](int filial, const QString &similar) {
        consultas << std::pair{filial, similar};
        return 8;
    };
    const auto restaura = qScopeGuard([&] { ConsultaProdutoSimilarPedido = anterior; });
    a->btnEditarComposicaoClick();
    ASSERT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwComposicao);
    QTableView *grade = a->wwdbgrdComposicao;
    // By code, descending: 3, 2, 1.
    for (int vez = 0; vez < 2; ++vez)
        Q_EMIT grade->horizontalHeader()->sectionClicked(1);
    ASSERT_EQ(grade->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    ASSERT_EQ(grade->model()->index(0, 1).data().toString(), u"3"_s);
    // A row that is not red asks nothing.
    Q_EMIT grade->doubleClicked(grade->model()->index(1, 0));
    EXPECT_TRUE(consultas.isEmpty());
    Q_EMIT grade->doubleClicked(grade->model()->index(0, 0));
    EXPECT_EQ(consultas, (QList<std::pair<int, QString>>{{a->CodFilial(), u"PRODUTO 3"_s}}));
    QList<int> produtos;
    for (const ItemComposicaoKit &i : a->cdsComposicao.itens)
        produtos << i.COD_PROD;
    EXPECT_EQ(produtos, (QList<int>{1, 8, 2}));
    EXPECT_DOUBLE_EQ(a->cdsComposicao.itens[1].QTD, 200);
}

// While the items go in, the wait panel lies over the wizard with each step's text; it is gone
// once they are in.
TEST_F(KitWizardTest, TheWaitPanelLiesOverTheWizardWhileTheItemsGoIn)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    GravaComposicaoKitNoPedido(dm, composicao(1, 2, {{1, 1, 10}, {2, 2, 5}}));
    GravaComposicaoKitNoPedido(dm, composicao(2, 1, {{1, 1, 10}}));
    EntregaAssistenteKit e;
    e.abreResumo = true;
    auto a = assistente(*w, e);
    a->resize(1280, 720);
    a->show();
    EXPECT_TRUE(a->pnlAguarde->isHidden());
    struct Passo {
        QString texto;
        bool visivel;
        bool dentro;
    };
    QList<Passo> passos;
    QObject::connect(a.get(), &TfrmAssistenteComposicaoKit::ProgressoInsercao, a.get(),
                     [&](const QString &texto) {
                         passos << Passo{texto, a->pnlAguarde->isVisible(),
                                         a->rect().contains(a->pnlAguarde->geometry())};
                         if (passos.size() == 1) {
                             tarvo::testing::salvaFoto(a->grab().toImage(),
                                                       u"assistente_kit_aguarde"_s);
                         }
                     });
    boxes.clear();
    ASSERT_TRUE(a->finish()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(passos.size(), 3);
    // Product 1 at 10,00 in both compositions is one item, grouped as soon as it is in.
    const QStringList inicios{u"Inserindo Item 1 - "_s, u"Agrupando Item 1 - "_s,
                              u"Inserindo Item 2 - "_s};
    for (int i = 0; i < passos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(passos[i].texto.startsWith(inicios[i])) << passos[i].texto.toStdString();
        EXPECT_TRUE(passos[i].texto.endsWith(u"!"_s));
        EXPECT_TRUE(passos[i].visivel);
        EXPECT_TRUE(passos[i].dentro);
    }
    EXPECT_TRUE(a->pnlAguarde->isHidden());
    EXPECT_TRUE(a->lblProgresso->text().isEmpty());
}

// Cancel answered No keeps everything; Yes closes the order window too.
TEST_F(KitWizardTest, CancelYesClosesTheOrderWindow)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    auto a = assistente(*w);
    a->show();
    boxes.answerNo();
    EXPECT_FALSE(a->cancel());
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(boxes.last().text.startsWith(u"ANA SOUZA, todos os dados da Composição"_s));
    boxes.answerYes();
    EXPECT_TRUE(a->cancel());
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(w->isVisible()) << boxes.texts().join(u" | "_s).toStdString();
}

// A packaging whose stock covers the kits is taken without a question; one unit less asks.
TEST_F(KitWizardTest, PackagingDialogAsksOnlyWhenItsStockIsShort)
{
    db::RowSet rows;
    rows.columns = {u"COD_EMB"_s,        u"DESCRICAO_EMB"_s, u"COD_PROD"_s,
                    u"DESCRICAO_PROD"_s, u"VR_VENDA"_s,      u"SALDO_ESTOQUE"_s};
    rows.rows = {{1, u"CAIXA P"_s, 8, u"CAIXA PRESENTE"_s, 3.0, 5.0}};
    struct Caso {
        int kits;
        bool pergunta;
        std::optional<bool> resposta;
        int escolhida;
    };
    for (const Caso &c :
         {Caso{5, false, {}, 0}, Caso{6, true, true, 0}, Caso{6, true, false, -1}}) {
        SCOPED_TRACE(c.kits * 10 + c.resposta.value_or(false));
        boxes.clear();
        if (c.resposta)
            boxes.answer(*c.resposta ? MessageButton::Yes : MessageButton::No);
        TfrmEmbalagemKit d(rows, c.kits);
        EXPECT_EQ(d.windowTitle(), u":: Composição de Kit - Embalagem ::"_s);
        d.EscolheLinha(0);
        EXPECT_EQ(d.Escolhida(), c.escolhida);
        EXPECT_EQ(boxes.count(), c.pergunta ? 1 : 0);
    }
}

// The copy: no customer creates nothing; one old composition opens the composition page priced
// in the chosen list without its packaging; missing products ask in the singular or plural.
TEST_F(KitWizardTest, OrderCopyPricesTheOldCompositionAgain)
{
    struct Copia {
        const char *nome;
        QList<int> produtos;
        QString pergunta;
        QList<int> linhas;
    };
    const QList<Copia> copias{
        {"all found", {1, 2}, {}, {1, 2}},
        {"one missing",
         {1, 2, 3},
         u"O produto 3,  não foi encontrado na lista de preço L2. Deseja continuar sem incluir o"
         " produto?"_s,
         {1, 2}},
        {"two missing",
         {1, 3, 4},
         u"Os produtos 3, 4,  não foram encontrados na lista de preço L2. Deseja continuar sem"
         " incluir os produtos?"_s,
         {1}},
    };
    for (const Copia &c : copias) {
        SCOPED_TRACE(c.nome);
        soPedido70();
        db.exec(u"INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP, QTD_COMP, DESCRICAO_COMP)"
                " VALUES (1, 70, 1, 2, 'CESTA VELHA')"_s);
        int item = 0;
        for (int produto : c.produtos + QList<int>{8})
            db.exec(
                u"INSERT INTO PV_PED_KIT_ITEM (COD_EMP, COD_PED, NUM_COMP, ITEM, COD_PROD,"
                " QTD_PROD, VR_VENDA, VR_VENDA_ORIG, EMB) VALUES (1, 70, 1, ?, ?, 1, 4, 4, ?)"_s,
                {++item, produto, produto == 8 ? u"S"_s : u"N"_s});
        TF_orcamentos *list = listaComPedido70();
        TfrmCopiaPed copia(*list, LeDadosCopiaPedido(list->Venda()));
        EXPECT_EQ(copia.windowTitle(), u":: Cópia de Pedido ::"_s);
        if (c.linhas.size() == 2 && c.pergunta.isEmpty()) {
            copia.show();
            QCoreApplication::processEvents();
            tarvo::testing::expectFitsClerkScreens(&copia, u"copia_pedido"_s);
            tarvo::testing::salvaFoto(copia.grab().toImage(), u"copia_pedido"_s);
        }
        EXPECT_EQ(copia.lblQtdComposicoes->text(), u"Quantidade composições: 2"_s);
        ASSERT_EQ(copia.Exibicao().size(), 1);
        copia.cbxListaPreco->setCurrentText(u"L2-LISTA DOIS"_s);
        // Another branch, chosen once "Filial" is unticked.
        copia.chkFilial->setChecked(false);
        copia.chkFilialClick();
        EXPECT_TRUE(copia.cbxFilial->isEnabled());
        copia.cbxFilial->setCurrentIndex(copia.cbxFilial->findData(10));
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) SELECT"
                " COD_EMP, 10, COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_FIL = 1 AND NOT"
                " EXISTS (SELECT 1 FROM CE_ESTOQUEFILIAL X WHERE X.COD_FIL = 10)"_s);
        // No customer: nothing is created.
        copia.chkCliente->setChecked(false);
        copia.chkClienteClick();
        copia.edtCodCliente->clear();
        boxes.clear();
        copia.btnCriarPedidoClick();
        EXPECT_EQ(boxes.texts(), QStringList{u"Informe o cliente."_s});
        EXPECT_EQ(list->Pedido(), nullptr);
        copia.edtCodCliente->setText(u"7"_s);
        boxes.clear();
        if (!c.pergunta.isEmpty())
            boxes.answerYes();
        copia.btnCriarPedidoClick();
        if (!c.pergunta.isEmpty()) {
            EXPECT_TRUE(boxes.texts().contains(c.pergunta))
                << boxes.texts().join(u" | "_s).toStdString();
        }
        TfrmAssistenteComposicaoKit *a = copia.Assistente();
        ASSERT_NE(a, nullptr) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwComposicao);
        EXPECT_EQ(a->CodListaPreco(), u"L2"_s);
        EXPECT_EQ(a->CodFilial(), 10);
        EXPECT_EQ(list->Venda().tbPedido.FieldByName(u"COD_DIV"_s).AsInteger(), 10);
        EXPECT_EQ(list->Venda().tbPedido.FieldByName(u"COD_CLI"_s).AsInteger(), 7);
        EXPECT_EQ(list->Venda().tbPedido.FieldByName(u"TIPO_MOVTO"_s).AsInteger(), 1);
        QList<int> linhas;
        for (const ItemComposicaoKit &i : a->cdsComposicao.itens)
            linhas << i.COD_PROD;
        EXPECT_EQ(linhas, c.linhas);
        EXPECT_EQ(a->cdsComposicao.QTD_COMP, 2);
        EXPECT_DOUBLE_EQ(a->cdsComposicao.itens[0].VR_VENDA_ATUAL, 11);
        // The old item of the chosen product beside it.
        EXPECT_FALSE(a->btnExibirCopiados->isHidden());
        a->btnExibirCopiadosClick();
        EXPECT_FALSE(a->grbCopiados->isHidden());
        ASSERT_EQ(a->grdItensCopiados->model()->rowCount(), 1);
        EXPECT_EQ(a->grdItensCopiados->model()->index(0, 1).data().toString(), u"1"_s);
        EXPECT_EQ(a->grdItensCopiados->model()->index(0, 7).data().toString(), u"4,00"_s);
        if (c.pergunta.isEmpty()) {
            a->resize(1280, 720);
            QCoreApplication::processEvents();
            tarvo::testing::expectFitsClerkScreens(a, u"assistente_kit_copia"_s);
            tarvo::testing::salvaFoto(a->grab().toImage(), u"assistente_kit_copia"_s);
        }
        delete a;
        fechaLista(list);
    }
}

// An old order of several compositions: every one's rows go into the composition list, priced
// in the new list, its header starting again after each (the last one's name and number of
// kits over all the rows); the wizard opens on the summary. Only an empty list after an old
// composition stops the copy.
TEST_F(KitWizardTest, OrderCopyOfSeveralCompositionsKeepsEveryOnesRows)
{
    struct Caso {
        const char *nome;
        QList<QList<int>> composicoes; // products of each old composition
        QList<int> linhas;             // products in the list, empty: the copy stops
        QString mensagem;
    };
    const QList<Caso> casos{
        {"both found", {{1}, {2}}, {1, 2}, {}},
        {"second not in the list",
         {{1, 2}, {3}},
         {1, 2},
         u"O produto 3,  não foi encontrado na lista de preço L2. Deseja continuar sem incluir o"
         " produto?"_s},
        {"first not in the list", {{3}, {1}}, {}, u"Nenhum produto foi encontrado para essa lista"
                                                  " de preço"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        soPedido70();
        int item = 0;
        for (int n = 1; n <= c.composicoes.size(); ++n) {
            db.exec(u"INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP, QTD_COMP,"
                    " DESCRICAO_COMP) VALUES (1, 70, ?, ?, ?)"_s,
                    {n, n + 1, u"CESTA %1"_s.arg(n)});
            for (int produto : c.composicoes[n - 1])
                db.exec(u"INSERT INTO PV_PED_KIT_ITEM (COD_EMP, COD_PED, NUM_COMP, ITEM, COD_PROD,"
                        " QTD_PROD, VR_VENDA, VR_VENDA_ORIG, EMB) VALUES (1, 70, ?, ?, ?, 1, 4, 4,"
                        " 'N')"_s,
                        {n, ++item, produto});
        }
        TF_orcamentos *list = listaComPedido70();
        TfrmCopiaPed copia(*list, LeDadosCopiaPedido(list->Venda()));
        ASSERT_EQ(copia.Exibicao().size(), c.composicoes.size());
        copia.cbxListaPreco->setCurrentText(u"L2-LISTA DOIS"_s);
        boxes.clear();
        // The missing product's question, answered to go on.
        if (!c.linhas.isEmpty() && !c.mensagem.isEmpty())
            boxes.answerYes();
        copia.btnCriarPedidoClick();
        if (!c.mensagem.isEmpty()) {
            EXPECT_TRUE(boxes.texts().contains(c.mensagem))
                << boxes.texts().join(u" | "_s).toStdString();
        }
        TfrmAssistenteComposicaoKit *a = copia.Assistente();
        if (c.linhas.isEmpty()) {
            EXPECT_TRUE(a == nullptr || !a->isVisible());
        } else {
            ASSERT_NE(a, nullptr) << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(a->currentId(), TfrmAssistenteComposicaoKit::jvwResumoPedidoAtual);
            QList<int> linhas;
            for (const ItemComposicaoKit &i : a->cdsComposicao.itens)
                linhas << i.COD_PROD;
            EXPECT_EQ(linhas, c.linhas);
            const int ultima = int(c.composicoes.size());
            EXPECT_EQ(a->cdsComposicao.DESCRICAO_COMP, u"CESTA %1"_s.arg(ultima));
            EXPECT_EQ(a->cdsComposicao.NUM_COMP, ultima);
            EXPECT_EQ(a->cdsComposicao.QTD_COMP, ultima + 1);
            EXPECT_EQ(a->cdsComposicao.QTD_ITENS, int(c.linhas.size()));
            // Products 1 and 2 cost 11,00 and 6,00 in L2.
            EXPECT_DOUBLE_EQ(a->cdsComposicao.VR_COMP_ATUAL, 17);
            EXPECT_DOUBLE_EQ(a->cdsComposicao.VR_TOTAL, 17 * (ultima + 1));
        }
        delete a;
        fechaLista(list);
    }
}

// Kits sold before: a seller user finds only himself in the seller filter, also after switching
// twice, and an order range 100 to 50 is refused before any search.
TEST_F(KitWizardTest, PreviousKitFiltersOfASellerUser)
{
    db.exec(u"UPDATE TUSUARIOS SET COD_VEND = 3"_s);
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
            " (1, 4, 'BRUNO', 'S')"_s);
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    auto a = assistente(*w);
    a->goNext();
    a->btnNovaComposicaoClick();
    for (int vez = 0; vez < 2; ++vez) {
        a->TipoBuscaChange(1);
        a->TipoBuscaChange(0);
    }
    a->TipoBuscaChange(1);
    EXPECT_TRUE(a->rbKitAnterior->isChecked());
    ASSERT_EQ(a->cbxVendedores->itemCount(), 1);
    EXPECT_EQ(a->cbxVendedores->text(), u"003-CARLA"_s);
    EXPECT_EQ(a->dtpInicial->date(), QDate(2026, 12, 11));
    EXPECT_EQ(a->dtpFinal->date(), QDate(2026, 12, 18));
    // Only customers with an order of the seller.
    order(60, "D", 10, 0, 7);
    struct Caso {
        const char *codigo;
        QString nome;
        QStringList mensagens;
    };
    for (const Caso &c :
         {Caso{"12", {}, {u"Cliente inexistente ou não está acessível para o Usuário Logado!"_s}},
          Caso{"7", u"MERCADO SETE"_s, {}}}) {
        SCOPED_TRACE(c.codigo);
        boxes.clear();
        a->edtCodCliFiltro->setText(QString::fromLatin1(c.codigo));
        a->edtCodCliFiltroExit();
        EXPECT_EQ(boxes.texts(), c.mensagens);
        EXPECT_EQ(a->edtNomeCliFiltro->text(), c.nome);
    }
    a->edtCodCliFiltro->clear();
    a->edtPedidoDe->setText(u"100"_s);
    a->edtPedidoAte->setText(u"50"_s);
    boxes.clear();
    a->btnPesquisarClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Pedido inicial menor que o pedido final!"_s});
    a->edtPedidoDe->clear();
    a->edtPedidoAte->clear();
    boxes.clear();
    a->btnPesquisarClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não há histórico de kits para os filtros selecionados!"_s});
}

// "Editar Composição" of the entry window opens the wizard on its summary with the order's kit
// items and their list; without an order handed over the class opens nothing.
TEST_F(KitWizardTest, TheEntryWindowOpensTheWizardOnItsSummary)
{
    forgetFormClasses();
    registerSalesWindows();
    const auto esquece = qScopeGuard([] { forgetFormClasses(); });
    AssistenteKitEntregue() = {};
    EXPECT_EQ(CriaFormPorNome(u"TfrmAssistenteComposicaoKit"_s), nullptr);
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    GravaComposicaoKitNoPedido(dm, composicao(1, 1, {{1, 1, 10}}));
    {
        auto a = assistente(*w, [] {
            EntregaAssistenteKit e;
            e.abreResumo = true;
            return e;
        }());
        ASSERT_TRUE(a->finish()) << boxes.texts().join(u" | "_s).toStdString();
    }
    w->btnEditaComposicaoClick();
    TfrmAssistenteComposicaoKit *aberto = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *k = qobject_cast<TfrmAssistenteComposicaoKit *>(top); k && k->isVisible())
            aberto = k;
    ASSERT_NE(aberto, nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(aberto->currentId(), TfrmAssistenteComposicaoKit::jvwResumoPedidoAtual);
    EXPECT_EQ(aberto->ItensKit(), QList<int>{1});
    EXPECT_EQ(aberto->CodListaPreco(), u"L1"_s);
    aberto->setAttribute(Qt::WA_DeleteOnClose, false);
    delete aberto;
}

// The four pages and the packaging dialog fit a clerk's screen.
TEST_F(KitWizardTest, Picture)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    GravaComposicaoKitNoPedido(dm, composicao(1, 2, {{1, 1, 9}, {2, 2, 4.5}, {3, 4, 2.25}}));
    auto a = assistente(*w);
    a->resize(1280, 720);
    a->show();
    const auto foto = [&](QWidget *janela, const char *nome) {
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(janela, QString::fromLatin1(nome));
        tarvo::testing::salvaFoto(janela->grab().toImage(), QString::fromLatin1(nome));
    };
    foto(a.get(), "assistente_kit_inicio");
    a->goNext();
    a->grdComposicoes->expand(a->grdComposicoes->model()->index(0, 0));
    foto(a.get(), "assistente_kit_resumo");
    a->btnNovaComposicaoClick();
    a->edtFiltroDesc->setText(u"cesta"_s);
    a->btnPesquisarClick();
    a->grdKits->expand(a->grdKits->model()->index(1, 0));
    foto(a.get(), "assistente_kit_busca");
    a->MarcaKit(1, true);
    a->goNext();
    // Ordered by "Descrição", descending.
    for (int vez = 0; vez < 2; ++vez)
        Q_EMIT a->wwdbgrdComposicao->horizontalHeader()->sectionClicked(2);
    foto(a.get(), "assistente_kit_composicao");
    db::RowSet rows;
    rows.columns = {u"COD_EMB"_s,        u"DESCRICAO_EMB"_s, u"COD_PROD"_s,
                    u"DESCRICAO_PROD"_s, u"VR_VENDA"_s,      u"SALDO_ESTOQUE"_s};
    rows.rows = {{1, u"CAIXA P"_s, 8, u"CAIXA PRESENTE"_s, 3.0, 5.0},
                 {2, u"CAIXA G"_s, 8, u"CAIXA PRESENTE"_s, 3.0, 1.0}};
    TfrmEmbalagemKit emb(rows, 2);
    emb.show();
    foto(&emb, "assistente_kit_embalagem");
    boxes.clear();
}

// Texts order by their letters, accents and case aside: "Água" beside "Agua", before "Banana".
TEST(KitWizardGrid, AccentedTextsOrderBesideTheirLetters)
{
    QWidget pai;
    QTableView *grade = criaGrade(&pai, u"grade"_s);
    auto *model = new QStandardItemModel(grade);
    grade->setModel(model);
    QList<LinhaGrade> linhas;
    for (const char *t : {"Zebra", "Água", "banana", "Abacate", "Ébano", "agua"})
        linhas << LinhaGrade{{QString::fromUtf8(t)}, false};
    preencheGrade(grade, model, {{u"Descrição"_s, ColunaGrade::Texto}}, linhas);
    ordenaPeloTitulo(grade);
    Q_EMIT grade->horizontalHeader()->sectionClicked(0);
    QStringList ordem;
    for (int r = 0; r < model->rowCount(); ++r)
        ordem << model->index(r, 0).data().toString();
    ASSERT_EQ(ordem.size(), 6);
    EXPECT_EQ(ordem.first(), u"Abacate"_s);
    EXPECT_EQ(QSet<QString>(ordem.begin() + 1, ordem.begin() + 3),
              (QSet<QString>{u"Água"_s, u"agua"_s}));
    EXPECT_EQ(ordem.mid(3), (QStringList{u"banana"_s, u"Ébano"_s, u"Zebra"_s}));
}

} // namespace tarvo::sales::testing

