#include "sales/ui/variantes_pedido.h"

#include "sales/parcelas_pedido.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

namespace tarvo::sales::testing {

namespace {

// Variant 2 over customer 7 (default term 10, "30 DIAS", state PR) with a second term 20
// ("A VISTA", moves no stock) and the product 100 with an ICMS of 18 %.
class Pedido2Test : public PedidoJanelaTest {
protected:
    Pedido2Test()
    {
        cadastrosPedido();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM, ICMS) VALUES (1, 100, '100', 'ARROZ 5KG', 'UN',"
                " 2.5, 1.5, 'S', 18)"_s);
        db.exec(u"UPDATE TCPG SET BXEST = 'S' WHERE COD_PAGTO = 10"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO, BXEST) VALUES"
                " (1, 20, 'A VISTA', 0, 'N')"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
                " (1, 20, 1, 0)"_s);
        db.exec(u"INSERT INTO VD_FRETE_FIXO (COD_EMP, UF, VR_FRETE) VALUES (1, 'PR', 35.4)"_s);
        db.exec(u"UPDATE TCLIENTES SET UF = 'PR' WHERE COD_CLI = 7"_s);
        db.exec(u"UPDATE TUSUARIOS SET HAB_ALTCPG_PEDVDA = 'S'"_s);
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '2', HABDESABALTCONDPAGTO = 'S'"_s);
    }

    std::unique_ptr<Tfrm_pedido2> novo(Tdm_venda &dm, FakeLista &lista)
    {
        lista.novo = true;
        auto w = std::make_unique<Tfrm_pedido2>(dm, lista);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // The user picks the term in the combo.
    static void escolhe(Tfrm_pedido2 &w, const QString &termo)
    {
        const int i = w.dblcboxCpg->findText(termo);
        ASSERT_GE(i, 0);
        w.dblcboxCpg->setCurrentIndex(i);
        Q_EMIT w.dblcboxCpg->activated(i);
    }
    QDate vencimento(Tdm_venda &dm)
    {
        return dm.tbPedido.FieldByName(u"DT_VECTO"_s).AsDateTime().date();
    }
    QDate entrega(Tdm_venda &dm)
    {
        return dm.tbPedido.FieldByName(u"DT_ENTREGA"_s).AsDateTime().date();
    }
};

// The customer's term is proposed; a term the user picks is written with its due date and its
// authorisation, and survives a reactivation; the delivery date keeps the combo's term.
TEST_F(Pedido2Test, ThePickedTermIsWrittenAndKept)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novo(dm, lista);
    EXPECT_TRUE(w->dblcboxCpg->isEnabled());
    EXPECT_FALSE(w->DBEdit11->isVisible());
    cliente7(*w, dm);
    EXPECT_EQ(w->dblcboxCpg->currentText(), u"30 DIAS"_s);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), 10);
    EXPECT_EQ(vencimento(dm), entrega(dm).addDays(30));

    escolhe(*w, u"A VISTA"_s);
    EXPECT_TRUE(w->FCondPagtoEscolhida);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), 20);
    EXPECT_EQ(vencimento(dm), entrega(dm));
    EXPECT_EQ(dm.tbPedido.FieldByName(u"AUTORIZACAO"_s).AsString(), u"SEMGERVDA"_s);

    // A lookup dialog closed: the window is activated again.
    w->hide();
    w->show();
    EXPECT_EQ(w->dblcboxCpg->currentText(), u"A VISTA"_s);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), 20);

    escolhe(*w, u"30 DIAS"_s);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"AUTORIZACAO"_s).AsString(), QString());
    const QDate nova = entrega(dm).addDays(3);
    dm.tbPedido.FieldByName(u"DT_ENTREGA"_s).SetValue(QDateTime(nova, QTime(0, 0)));
    w->DBEdit10Exit();
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), 10);
    EXPECT_EQ(vencimento(dm), nova.addDays(30));
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->close());
}

// With the order's own instalments open, a picked term leaves the due date alone; a customer
// without a default term gets no proposal.
TEST_F(Pedido2Test, OwnInstalmentsOrNoDefaultTermLeaveTheDueDate)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novo(dm, lista);
    cliente7(*w, dm);
    const QDate antes = vencimento(dm);
    PreparaParcelasPedido(dm.tbpedido_parc);
    escolhe(*w, u"A VISTA"_s);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), 20);
    EXPECT_EQ(vencimento(dm), antes);
    dm.tbpedido_parc.Close();
    EXPECT_TRUE(w->close());

    db.exec(u"UPDATE TCLIENTES SET CPG = 0 WHERE COD_CLI = 7"_s);
    Tdm_venda dm2(db);
    FakeLista lista2(db);
    auto w2 = novo(dm2, lista2);
    cliente7(*w2, dm2);
    EXPECT_TRUE(dm2.tbPedido.FieldByName(u"COD_PAGTO"_s).IsNull());
    EXPECT_EQ(w2->dblcboxCpg->currentIndex(), -1);
    EXPECT_TRUE(w2->close());
}

// The combo may change the term only where the parameter and the user allow it.
TEST_F(Pedido2Test, TheComboFollowsTheParameterAndTheUser)
{
    const struct {
        const char *parametro;
        const char *usuario;
        bool habilitado;
    } casos[] = {{"S", "S", true}, {"S", "N", false}, {"N", "S", false}, {"", "S", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.parametro) + "/" + c.usuario);
        db.exec(u"UPDATE VD_PARAMETRO SET HABDESABALTCONDPAGTO = ?"_s,
                {QString::fromLatin1(c.parametro)});
        db.exec(u"UPDATE TUSUARIOS SET HAB_ALTCPG_PEDVDA = ?"_s, {QString::fromLatin1(c.usuario)});
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = novo(dm, lista);
        EXPECT_EQ(w->dblcboxCpg->isEnabled(), c.habilitado);
        EXPECT_TRUE(w->close());
    }
}

// The user's term privilege is his row of the current company: the same code's row of another
// company, read first, does not open the combo.
TEST_F(Pedido2Test, TheTermPrivilegeIsTheCurrentCompanysRow)
{
    db.exec(u"UPDATE VD_PARAMETRO SET HABDESABALTCONDPAGTO = 'S'"_s);
    db.exec(u"DELETE FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND COD_USER = 1"_s);
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, HAB_ALTCPG_PEDVDA)"
            " VALUES (2, 1, 'ANA OUTRA', 'S', 'S')"_s);
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, TIPO_MOVTO_PADRAO,"
            " HAB_ALTCPG_PEDVDA) VALUES (1, 1, 'ANA SOUZA', 'S', 5, 'N')"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novo(dm, lista);
    EXPECT_FALSE(w->dblcboxCpg->isEnabled());
    EXPECT_TRUE(w->close());
}

// On TIPOFORMPED "5" with the order expense, the customer's state brings its fixed freight; a
// negative freight is stored as 0; "2" never shows the freight.
TEST_F(Pedido2Test, FixedFreightOfTheStateOnTypeFive)
{
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_DESP_PEDVENDA = 'S'"_s);
    const struct {
        const char *tipo;
        bool frete;
    } casos[] = {{"5", true}, {"2", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = ?"_s, {QString::fromLatin1(c.tipo)});
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = novo(dm, lista);
        EXPECT_EQ(w->dbedtDespPD->isVisible(), c.frete);
        EXPECT_EQ(w->lblDespPD->isVisible(), c.frete);
        cliente7(*w, dm);
        const db::Field &frete = dm.tbPedido.FieldByName(u"VR_DESPESA_PED"_s);
        if (c.frete) {
            EXPECT_DOUBLE_EQ(frete.AsFloat(), 35.4);
            EXPECT_EQ(w->dbedtDespPD->text(), u"35,40"_s);
            dm.tbPedido.FieldByName(u"VR_DESPESA_PED"_s).SetValue(-5);
            w->dbedtDespPDExit();
            EXPECT_DOUBLE_EQ(frete.AsFloat(), 0.0);
        } else {
            EXPECT_TRUE(frete.IsNull() || frete.AsFloat() == 0);
        }
        EXPECT_TRUE(w->close());
    }
}

// The item takes the product's ICMS when its description is entered, and keeps it saved.
TEST_F(Pedido2Test, TheItemTakesTheProductsIcms)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novo(dm, lista);
    cliente7(*w, dm);
    produtoDigitado(*w, u"100"_s);
    EXPECT_EQ(w->dbeIcms->text(), u"18,00"_s);
    itemSalvo(*w, dm, u"2"_s, u"2,50"_s);
    w->DBEdit3Esc();
    w->bbSalvar->click();
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT PERC_ICMS FROM PV_PED_ITEM"_s).toDouble(), 18.0)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COD_PAGTO FROM PV_PEDIDO"_s).toInt(), 10);
    EXPECT_TRUE(w->close());
}

// The item's ICMS may be keyed only where the installation allows it.
TEST_F(Pedido2Test, TheIcmsFollowsTheParameter)
{
    for (const char *valor : {"S", "N"}) {
        SCOPED_TRACE(valor);
        db.exec(u"UPDATE VD_PARAMETRO SET HABDESABICMSDETPEDVEN = ?"_s,
                {QString::fromLatin1(valor)});
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = novo(dm, lista);
        EXPECT_EQ(w->dbeIcms->isEnabled(), *valor == 'S');
        EXPECT_TRUE(w->close());
    }
}

// Variant 5 changes an order of "5" with the state's fixed freight when it has none.
TEST_F(Pedido2Test, VariantFiveBringsTheFixedFreightOfAnOrderWithout)
{
    db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '5', HAB_DESP_PEDVENDA = 'S'"_s);
    order(70, "D", 10, 0);
    Tdm_venda dm(db);
    FakeLista lista(db);
    openExisting(dm, 70);
    auto w = CriaJanelaPedido(u"Tfrm_pedido5"_s, dm, lista);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    auto *cinco = qobject_cast<Tfrm_pedido5 *>(w.get());
    ASSERT_NE(cinco, nullptr);
    EXPECT_TRUE(cinco->dbedtDespPD->isVisible());
    EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VR_DESPESA_PED"_s).AsFloat(), 35.4);
    EXPECT_TRUE(w->close());
}

// Where stock is lowered at the sector's branch, "2" keys the item's sector, whose branch then
// serves the item.
TEST_F(Pedido2Test, TheStockSectorGivesTheBranchOfTheStock)
{
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_BXEST_FIL_POR_VDA = 'S'"_s);
    db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, COD_FIL, DESCRICAO, SETOR_ABREV)"
            " VALUES (1, 3, 10, 'DEPOSITO DA LOJA', 'DLJ')"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novo(dm, lista);
    EXPECT_TRUE(w->dblckFilEst->isVisible());
    EXPECT_EQ(w->lblSetorEstoque->text(), u"Setor Estoque"_s);
    cliente7(*w, dm);
    produtoDigitado(*w, u"100"_s);
    const int i = w->dblckFilEst->findText(u"3 - DLJ"_s);
    ASSERT_GE(i, 0);
    w->dblckFilEst->setCurrentIndex(i);
    Q_EMIT w->dblckFilEst->activated(i);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"COD_SET"_s).AsInteger(), 3);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"COD_FIL_EST_FISICO"_s).AsInteger(), 10);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());

    db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '5'"_s);
    Tdm_venda dm5(db);
    FakeLista lista5(db);
    auto w5 = novo(dm5, lista5);
    EXPECT_FALSE(w5->dblckFilEst->isVisible());
    EXPECT_TRUE(w5->close());
}

} // namespace

} // namespace tarvo::sales::testing
