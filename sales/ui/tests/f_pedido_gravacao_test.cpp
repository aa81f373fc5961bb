#include "sales/ui/tests/pedido_janela_fixture.h"

#include "sales/ui/desbloqueios_pedido.h"
#include "sales/ui/frm_desbloq_ped_tp_movto.h"
#include "sales/verificacoes_pedido.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

using tarvo::sales::testing::FakeLista;

// The window's fixture with movement type 6, which must be released before invoicing.
class GravacaoPedidoJanelaTest : public tarvo::sales::testing::PedidoJanelaTest {
protected:
    GravacaoPedidoJanelaTest()
    {
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO,"
                " HAB_VENDA, DEVOLUCAO, EXIGE_LIB_FAT) VALUES"
                " (1, 6, 'VENDA COM LIBERACAO', 'S', 'S', 'S', 'N', 'S')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
    }
    void direito(const char *valor)
    {
        db.exec(u"UPDATE TUSUARIOS SET HAB_LIB_FAT_TP_MOVTO = ?"_s, {QString::fromLatin1(valor)});
    }
    std::unique_ptr<TF_pedido> existente(Tdm_venda &dm, FakeLista &lista, int numero)
    {
        order(numero, "D", 100, 0);
        db.exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 6, COD_PAGTO = 10 WHERE COD_PED = ?"_s,
                {numero});
        openExisting(dm, numero);
        auto w = window(dm, lista);
        w->show();
        return w;
    }
    // Answers the movement-type release dialog if one opens; records that it did.
    void respondeLiberacao(const QString &justificativa)
    {
        QTimer::singleShot(0, [this, justificativa] {
            auto *d = qobject_cast<TfrmDesbloqPedTpMovto *>(QApplication::activeModalWidget());
            if (!d)
                return;
            dialogoAberto = true;
            d->edtJustif->setText(justificativa);
            d->btnConfirmar->click();
        });
    }
    bool dialogoAberto = false;
    QString bloqueio(Tdm_venda &dm)
    {
        return dm.tbPedido.FieldByName(u"PED_BLOQUEADO_TPMOVTO"_s).AsString().trimmed();
    }
};

TEST_F(GravacaoPedidoJanelaTest, AnEmptyBranchComboStopsSaveAndFinalise)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    w->show();
    w->dblcboxFil->setCurrentIndex(-1);
    for (QPushButton *botao : {w->bbSalvar, w->bbFinaliza}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        boxes.clear();
        w->dblcboxFil->setCurrentIndex(-1);
        botao->click();
        EXPECT_EQ(boxes.texts(), QStringList{u"Necessário selecionar uma filial."_s});
        EXPECT_EQ(dm.tbPed_item.Tag(), 15);
    }
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
    EXPECT_TRUE(w->close());
}

// Save of a new order never runs the movement-type check; Save of an existing order does.
TEST_F(GravacaoPedidoJanelaTest, ANewOrdersSaveNeverRunsTheMovementTypeCheck)
{
    direito("S");
    {
        Tdm_venda dm(db);
        FakeLista lista(db);
        lista.novo = true;
        auto w = window(dm, lista);
        w->show();
        dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(6);
        dm.tbPedido.FieldByName(u"COD_CLI"_s).SetValue(7);
        w->bbSalvar->click();
        // The chain went past the movement type to the header, which lacks the payment term.
        EXPECT_EQ(boxes.texts(), QStringList{u"Informe a Condição de Pagamento"_s});
        EXPECT_TRUE(dm.tbPedido.FieldByName(u"PED_BLOQUEADO_TPMOVTO"_s).IsNull());
        EXPECT_FALSE(w->Estado().DesbloqueioTpMovtoPendente);
        EXPECT_TRUE(w->close());
    }
    boxes.clear();
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = existente(dm, lista, 50);
    w->btnDesbloqPed->setEnabled(false);
    w->bbSalvar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Necessário desbloquear o pedido, pelo tipo\rde "
                                         "movimento utilizado. Operação cancelada!"_s});
    EXPECT_EQ(bloqueio(dm), u"S"_s);
    EXPECT_TRUE(w->btnDesbloqPed->isEnabled());
    EXPECT_TRUE(w->Estado().DesbloqueioTpMovtoPendente);
    EXPECT_EQ(db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 50"_s).toString(), u"A"_s);
    EXPECT_TRUE(w->close());
}

// The right is checked again in the action and in the release itself, not only by the button.
TEST_F(GravacaoPedidoJanelaTest, TheMovementTypeReleaseIsRefusedToAUserWithoutTheRight)
{
    direito("N");
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = existente(dm, lista, 51);
    dm.tbPedido.FieldByName(u"PED_BLOQUEADO_TPMOVTO"_s).SetValue(u"S"_s);
    w->btnDesbloqPed->setEnabled(true);
    respondeLiberacao(u"Liberado pelo gerente"_s);
    w->actDesbloqPD->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(dialogoAberto);
    EXPECT_EQ(boxes.texts(), QStringList{MensagemSemPermissaoTipoMovimento()});
    EXPECT_EQ(bloqueio(dm), u"S"_s);

    boxes.clear();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    respondeLiberacao(u"Liberado pelo gerente"_s);
    EXPECT_FALSE(ExibeDesbloqueioTipoMovimento(db, w->Estado(), dm.tbPedido, usuario, w.get()));
    QApplication::processEvents();
    EXPECT_FALSE(dialogoAberto);
    EXPECT_EQ(boxes.texts(), QStringList{MensagemSemPermissaoTipoMovimento()});

    // With the right the dialog opens and writes the release into the header.
    direito("S");
    boxes.clear();
    respondeLiberacao(u"Liberado pelo gerente"_s);
    w->actDesbloqPD->trigger();
    EXPECT_TRUE(dialogoAberto);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(bloqueio(dm), u"N"_s);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"JUSTIF_DESBLOQ_TPMOVTO"_s).AsString(),
              u"Liberado pelo gerente"_s);
    EXPECT_TRUE(w->close());
}

} // namespace

namespace {

// A new order keyed through the window and saved: written once, and the window keeps it on
// screen with its number, locked and open for change; a second Save changes it, never writes
// another order.
TEST_F(GravacaoPedidoJanelaTest, SavingANewOrderKeepsItOnScreenWithItsNumber)
{
    db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, HAB_EMPENHO) VALUES ('N', 'N')"_s);
    db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
            " (1, 'UN', 'UNIDADE', 'N')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, VR_VENDA,"
            " VR_COMPRA, INC_ICM) VALUES (1, 100, '100', 'ARROZ 5KG', 'UN', 2.5, 1.5, 'S')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
            " (1, 10, '30 DIAS', 0)"_s);
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
            " (1, 10, 1, 30)"_s);
    db.exec(u"UPDATE TCLIENTES SET CPG = 10, VENDEDOR = 3 WHERE COD_CLI = 7"_s);
    db.exec(u"UPDATE TUSUARIOS SET EDIT_PRECO_PEDVENDA = 'S'"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    w->show();
    QTest::keyClicks(w->dbcod_cli, u"7"_s);
    w->dbcod_cliExit();
    dm.tbPedido.FieldByName(u"COD_VEND"_s).SetValue(3);
    dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(1);
    ASSERT_TRUE(w->DBEdit3Enter());
    w->DBEdit3->selectAll();
    QTest::keyClicks(w->DBEdit3, u"100"_s);
    w->DBEdit3Exit();
    w->DBEdit5Enter();
    w->DBEdit5->selectAll();
    QTest::keyClicks(w->DBEdit5, u"3"_s);
    ASSERT_TRUE(w->DBEdit5Exit());
    w->DBEdit6Enter();
    w->DBEdit6->selectAll();
    QTest::keyClicks(w->DBEdit6, u"2,50"_s);
    ASSERT_TRUE(w->DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 1) << boxes.texts().join(u" | "_s).toStdString();

    // Esc leaves the product code and gives the footer back.
    w->DBEdit3Esc();
    ASSERT_TRUE(w->bbSalvar->isEnabled());
    w->bbSalvar->click();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO"_s).toString().trimmed(), u"A"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 1);
    const int numero = db.scalar(u"SELECT COD_PED FROM PV_PEDIDO"_s).toInt();
    ASSERT_GT(numero, 0);
    EXPECT_EQ(dm.tbPedido.State(), db::DatasetState::Edit);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_PED"_s).AsInteger(), numero);
    EXPECT_EQ(w->DBEdit1->text(), QString::number(numero));
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 1);
    EXPECT_EQ(w->lbltotal->text(), u"7,50"_s);
    EXPECT_EQ(status(numero), u"B"_s);
    EXPECT_FALSE(w->dbcod_cli->isEnabled());
    EXPECT_TRUE(w->bbFinaliza->isEnabled());

    // Saved again, it is the same order changed; the window is then done with it.
    boxes.clear();
    w->bbSalvar->click();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 1);
    EXPECT_EQ(status(numero), u"D"_s);
    EXPECT_FALSE(w->isVisible());
}

// After "Salvar" the items are read again with the first one current: the stock shown beside
// it is its own, not the last product typed.
TEST_F(GravacaoPedidoJanelaTest, AfterSavingTheStockShownIsTheCurrentItemsOwn)
{
    db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, HAB_EMPENHO) VALUES ('N', 'N')"_s);
    db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
            " (1, 'UN', 'UNIDADE', 'N')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, VR_VENDA,"
            " VR_COMPRA, INC_ICM) VALUES (1, 100, '100', 'ARROZ 5KG', 'UN', 2.5, 1.5, 'S'),"
            " (1, 101, '101', 'ACUCAR 1KG', 'UN', 4.0, 3.0, 'S')"_s);
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
            " (1, 1, 100, 120), (1, 1, 101, 150)"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
            " (1, 10, '30 DIAS', 0)"_s);
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
            " (1, 10, 1, 30)"_s);
    db.exec(u"UPDATE TCLIENTES SET CPG = 10, VENDEDOR = 3 WHERE COD_CLI = 7"_s);
    db.exec(u"UPDATE TUSUARIOS SET EDIT_PRECO_PEDVENDA = 'S'"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    w->show();
    QTest::keyClicks(w->dbcod_cli, u"7"_s);
    w->dbcod_cliExit();
    dm.tbPedido.FieldByName(u"COD_VEND"_s).SetValue(3);
    dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(1);
    const auto item = [&](const QString &produto, const QString &preco) {
        ASSERT_TRUE(w->DBEdit3Enter());
        w->DBEdit3->selectAll();
        QTest::keyClicks(w->DBEdit3, produto);
        w->DBEdit3Exit();
        w->DBEdit5Enter();
        w->DBEdit5->selectAll();
        QTest::keyClicks(w->DBEdit5, u"2"_s);
        ASSERT_TRUE(w->DBEdit5Exit());
        w->DBEdit6Enter();
        w->DBEdit6->selectAll();
        QTest::keyClicks(w->DBEdit6, preco);
        ASSERT_TRUE(w->DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
        w->BitBtn1Click();
    };
    item(u"100"_s, u"2,50"_s);
    item(u"101"_s, u"4,00"_s);
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 2) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->DBEdit12->text(), u"150,000"_s);
    w->DBEdit3Esc();
    ASSERT_TRUE(w->bbSalvar->isEnabled());
    w->bbSalvar->click();
    ASSERT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 2)
        << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_FALSE(dm.tbPed_item.IsEmpty());
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"COD_PROD"_s).AsInteger(), 100);
    EXPECT_EQ(w->DBEdit12->text(), u"120,000"_s);
}

// With digitation batches on, a new order keyed in the list's batch is placed by the batch
// rules when saved: after the batch's highest position (an order another desk put there since
// the window read ULT_SEQ), with ULT_SEQ raised and the entry audit of the order entry.
TEST_F(GravacaoPedidoJanelaTest, ANewOrderOfTheDigitationBatchTakesTheBatchsNextPosition)
{
    cadastrosPedido();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, VR_VENDA,"
            " VR_COMPRA, INC_ICM) VALUES (1, 100, '100', 'ARROZ 5KG', 'UN', 2.5, 1.5, 'S')"_s);
    db.exec(u"UPDATE VD_PARAMETRO SET HABLOTDIG = 'S'"_s);
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, SITUACAO, ULT_SEQ)"
            " VALUES (1, 33, '0', 2)"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    lista.lote = 33;
    auto w = window(dm, lista);
    w->show();
    EXPECT_EQ(dm.tbPedido.FieldByName(u"SEQ_ENTREGA"_s).AsInteger(), 3) << "ULT_SEQ + 1 shown";
    order(90, "D", 10, 0);
    db.exec(u"UPDATE PV_PEDIDO SET COD_LOTE = 33, SEQ_ENTREGA = 5 WHERE COD_PED = 90"_s);
    cliente7(*w, dm);
    produtoDigitado(*w, u"100"_s);
    itemSalvo(*w, dm, u"3"_s, u"2,50"_s);
    w->DBEdit3Esc();
    w->bbSalvar->click();
    const QVariant numero =
        db.scalar(u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_PED <> 90"_s);
    ASSERT_FALSE(numero.isNull()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COD_LOTE || '/' || SEQ_ENTREGA FROM PV_PEDIDO WHERE COD_PED = ?"_s,
                        {numero})
                  .toString(),
              u"33/6"_s);
    EXPECT_EQ(db.scalar(u"SELECT ULT_SEQ FROM VD_LOTE_CADPED WHERE COD_LOTE = 33"_s).toInt(), 6);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = ?"
                        " AND ACAO = 'ENTRADA - LOTE' AND JANELA_ENTRADA = 'PEDIDO DE VENDA'"_s,
                        {numero})
                  .toInt(),
              1);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"SEQ_ENTREGA"_s).AsInteger(), 6);
}

// A new order saved without its delivery address has the customer's addresses read again inside
// the save; the freight read of the address's state tells its own failure and goes on. The box
// waits until the order's transaction has ended, and the order is saved with its address.
TEST_F(GravacaoPedidoJanelaTest, AFailedFreightReadInTheSaveIsToldOnceTheOrdersTransactionHasEnded)
{
    cadastrosPedido();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, VR_VENDA,"
            " VR_COMPRA, INC_ICM) VALUES (1, 100, '100', 'ARROZ 5KG', 'UN', 2.5, 1.5, 'S')"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    w->show();
    cliente7(*w, dm);
    produtoDigitado(*w, u"100"_s);
    itemSalvo(*w, dm, u"3"_s, u"2,50"_s);
    w->DBEdit3Esc();
    ASSERT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    dm.tbPedido.FieldByName(u"COD_ENDERECO"_s).SetValue(QVariant());
    db.exec(u"ALTER TABLE T_ESTADOS RENAME TO T_ESTADOS_FORA"_s);
    w->bbSalvar->click();
    db.exec(u"ALTER TABLE T_ESTADOS_FORA RENAME TO T_ESTADOS"_s);
    EXPECT_FALSE(db.inTransaction());
    ASSERT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_ENDERECO"_s).toInt(), 1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.texts().first().startsWith(
        u"ERRO ao pesquisar valor de frete para a UF do destinatário!\rMsg.Original: "_s))
        << boxes.texts().join(u" | "_s).toStdString();
}

// The same reload finding no active address stops the save: what it tells waits until the
// order's transaction has rolled back, before the save's own failure, and nothing is kept.
TEST_F(GravacaoPedidoJanelaTest, AnAddressReloadThatFindsNoneIsToldOnceTheOrderHasRolledBack)
{
    cadastrosPedido();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, VR_VENDA,"
            " VR_COMPRA, INC_ICM) VALUES (1, 100, '100', 'ARROZ 5KG', 'UN', 2.5, 1.5, 'S')"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    w->show();
    cliente7(*w, dm);
    produtoDigitado(*w, u"100"_s);
    itemSalvo(*w, dm, u"3"_s, u"2,50"_s);
    w->DBEdit3Esc();
    ASSERT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    dm.tbPedido.FieldByName(u"COD_ENDERECO"_s).SetValue(QVariant());
    db.exec(u"UPDATE TCLIENTES_ENDERECOS SET ATIVO = 'N' WHERE COD_CLI = 7"_s);
    w->bbSalvar->click();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 0);
    // Each failure is told with the note of its saved log after it.
    ASSERT_EQ(boxes.count(), 4) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(boxes.texts().at(0).startsWith(
        u"ATENÇÃO! Não foi possível localizar os endereços do cliente"_s))
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(boxes.texts().at(2).startsWith(
        u"ERRO ao gravar endereço do pedido de venda!\rMsg.Original: "_s))
        << boxes.texts().join(u" | "_s).toStdString();
}

} // namespace

namespace {

// A new order saved without its delivery address takes the customer's default one on the reload
// inside the save: the header names the address the order's delivery copy was written from.
TEST_F(GravacaoPedidoJanelaTest, TheAddressReloadedInTheSaveIsTheOneTheHeaderNames)
{
    cadastrosPedido();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, VR_VENDA,"
            " VR_COMPRA, INC_ICM) VALUES (1, 100, '100', 'ARROZ 5KG', 'UN', 2.5, 1.5, 'S')"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    w->show();
    cliente7(*w, dm);
    produtoDigitado(*w, u"100"_s);
    itemSalvo(*w, dm, u"3"_s, u"2,50"_s);
    w->DBEdit3Esc();
    ASSERT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    // The customer's default address is now a second one.
    db.exec(u"UPDATE TCLIENTES_ENDERECOS SET PADRAO = 'N' WHERE COD_CLI = 7"_s);
    db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO, NUMERO,"
            " BAIRRO, COD_CID, UF, TIPO, PADRAO, ATIVO) VALUES"
            " (1, 7, 2, 'AV DAS ENTREGAS', '900', 'PORTO', 1, 'PR', 'E', 'S', 'S')"_s);
    dm.tbPedido.FieldByName(u"COD_ENDERECO"_s).SetValue(QVariant());
    w->bbSalvar->click();
    EXPECT_FALSE(db.inTransaction());
    ASSERT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT ENDERECO FROM PV_PEDIDO_ENDERECO"_s).toString().trimmed(),
              u"AV DAS ENTREGAS"_s);
    EXPECT_EQ(db.scalar(u"SELECT COD_ENDERECO FROM PV_PEDIDO"_s).toInt(), 2);
}

} // namespace
