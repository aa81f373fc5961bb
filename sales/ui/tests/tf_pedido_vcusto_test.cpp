#include "sales/ui/tf_orcamentos_vcusto.h"

#include "framework/db/schema.h"
#include "framework/testing/layout_check.h"
#include "payables/payables_schema.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QSqlQuery>
#include <QTimer>

namespace tarvo::sales::testing {

namespace {

// The internal movement routine over pseudo-customer 50 ("USO PROPRIO": no sale, no
// receivable, 5 % discount), the movement type 8 that moves stock and makes no sale, and product
// 300 (bar code "789300", cost 4,00, sold at 10,00, boxes "CX" of 12).
class MovimentoInternoJanelaTest : public PedidoJanelaTest {
protected:
    MovimentoInternoJanelaTest()
    {
        // The payables a movement writes and its reopening removes.
        payables::registerPayablesSchema();
        db::applySchema(db);
        cadastrosPedido();
        db.exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'N'"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
                " (1, 'CX', 'CAIXA', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " FATORUN, FATOR, VR_VENDA, VR_COMPRA, INC_ICM) VALUES (1, 300, '789300',"
                " 'PAPEL TOALHA', 'UN', 'CX', 12, 10, 4, 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CLIGERVDA,"
                " CLIGERCR, VENDEDOR, DESCONTO) VALUES (1, 50, 'USO PROPRIO', 'USO PROPRIO', 'N',"
                " 'N', 3, 5)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
                " HAB_ESTOQUE, DEVOLUCAO) VALUES (1, 8, 'USO PROPRIO', 'S', 'S', 'N', 'S', 'N')"_s);
        db.exec(u"UPDATE TUSUARIOS SET EDIT_PRECO_PEDVENDA = 'N'"_s);
    }
};

// "Novo" keys a movement for the pseudo-customer: its authorisation, the product at cost, the
// boxes in the base unit, its discount and the running totals.
TEST_F(MovimentoInternoJanelaTest, ANewMovementKeysItsItemAtCost)
{
    auto *lista = new TF_orcamentos_vcusto;
    lista->show();
    lista->tbnovoClick();
    TF_pedido_vcusto *w = lista->Entrada();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Movimento - incluindo"_s);
    Tdm_venda &dm = w->Dados();
    EXPECT_EQ(dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).AsInteger(), 8);
    EXPECT_FALSE(w->DBEdit6->isEnabled());
    QTest::keyClicks(w->dbcod_cli, u"50"_s);
    w->dbcod_cliExit();
    w->DBEdit8Enter();
    EXPECT_EQ(dm.tbPedido.FieldByName(u"AUTORIZACAO"_s).AsString(), u"SEMGERVDA"_s);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_VEND"_s).AsInteger(), 3);
    EXPECT_EQ(w->lblAutorizacao->text(), u"SEMGERVDA"_s);

    ASSERT_TRUE(w->DBEdit3Enter());
    digita(w->DBEdit3, u"789300"_s);
    w->DBEdit3Exit();
    ASSERT_TRUE(w->ProdutoAtual());
    w->DBEdit4Enter();
    EXPECT_DOUBLE_EQ(dm.tbPed_item.FieldByName(u"VR_UNIT"_s).AsFloat(), 4.0);
    w->lcbunid->setCurrentIndex(w->lcbunid->findData(u"CX"_s));
    Q_EMIT w->lcbunid->activated(w->lcbunid->currentIndex());
    digita(w->DBEdit5, u"2"_s);
    ASSERT_TRUE(w->DBEdit5Exit());
    EXPECT_DOUBLE_EQ(dm.tbPed_item.FieldByName(u"QTD"_s).AsFloat(), 24.0);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"UNID"_s).AsString(), u"UN"_s);
    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 1) << boxes.texts().join(u" | "_s).toStdString();
    // 5 % of the product's 10,00 per unit, on 24 units at 4,00.
    EXPECT_DOUBLE_EQ(dm.tbPed_item.FieldByName(u"DESCONTO"_s).AsFloat(), 0.50);
    EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VR_PEDIDO"_s).AsFloat(), 84.00);
    EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VR_DESC"_s).AsFloat(), 12.00);
    EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VR_CUSTO"_s).AsFloat(), 96.00);
    EXPECT_EQ(w->lblTotalBruto->text(), u"96,00"_s);
    EXPECT_EQ(w->lblTotalLiquido->text(), u"84,00"_s);
    EXPECT_FALSE(w->bbFinaliza->isEnabled());
    w->DBEdit3Esc();
    EXPECT_TRUE(w->bbFinaliza->isEnabled());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lista->Entrada(), nullptr);
    EXPECT_FALSE(lista->tbnovo->isChecked());
    EXPECT_TRUE(lista->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The user's price privilege and movement-type lock are his row of the current company: a row
// of another company under the same code, read first, changes nothing here.
TEST_F(MovimentoInternoJanelaTest, TheUsersPrivilegesComeFromTheCurrentCompanysRow)
{
    db.exec(u"DELETE FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND COD_USER = 1"_s);
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, EDIT_PRECO_PEDVENDA,"
            " BLOQ_ALT_TIPOMOVTO) VALUES (2, 1, 'ANA OUTRA', 'S', 'S', 'N')"_s);
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, TIPO_MOVTO_PADRAO,"
            " EDIT_PRECO_PEDVENDA, BLOQ_ALT_TIPOMOVTO) VALUES (1, 1, 'ANA SOUZA', 'S', 5, 'N',"
            " 'S')"_s);
    auto *lista = new TF_orcamentos_vcusto;
    lista->show();
    lista->tbnovoClick();
    TF_pedido_vcusto *w = lista->Entrada();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->DBEdit6->isEnabled()) << "price editing granted by another company's row";
    EXPECT_FALSE(w->dblckTipoMovto->isEnabled()) << "the movement type lock did not hold";
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without the lock the movement type may be chosen.
    db.exec(u"UPDATE TUSUARIOS SET BLOQ_ALT_TIPOMOVTO = 'N' WHERE COD_EMPRESA = 1"_s);
    auto *livre = new TF_orcamentos_vcusto;
    livre->show();
    livre->tbnovoClick();
    TF_pedido_vcusto *m = livre->Entrada();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->dblckTipoMovto->isEnabled());
    EXPECT_TRUE(m->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(livre->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A customer that generates a sale and a receivable is sent to the order windows; an unknown
// product and a missing quantity are refused.
TEST_F(MovimentoInternoJanelaTest, OrdinaryCustomersAndBadItemsAreRefused)
{
    auto *lista = new TF_orcamentos_vcusto;
    lista->show();
    lista->tbnovoClick();
    TF_pedido_vcusto *w = lista->Entrada();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->dbcod_cli, u"7"_s);
    w->DBEdit8Enter();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Cliente não pode ser utilizado nesta rotina, utilize janela de"
                          " orçamentos"_s});
    EXPECT_FALSE(w->DBEdit3Enter());
    boxes.clear();
    w->Dados().tbPedido.FieldByName(u"COD_CLI"_s).SetValue(50);
    ASSERT_TRUE(w->DBEdit3Enter());
    digita(w->DBEdit3, u"123"_s);
    w->DBEdit3Exit();
    EXPECT_EQ(boxes.texts(), QStringList{u"Produto não cadastrado/inativo !"_s});
    boxes.clear();
    digita(w->DBEdit3, u"789300"_s);
    w->DBEdit3Exit();
    w->DBEdit4Enter();
    w->BitBtn1Click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe a quantidade do Produto"_s});
    EXPECT_EQ(w->Dados().tbPed_item.State(), db::DatasetState::Insert);
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The list holds the company's open movements of pseudo-customers only; its refresh waits while
// a movement is keyed.
TEST_F(MovimentoInternoJanelaTest, TheListShowsOpenMovementsOfPseudoCustomers)
{
    order(80, "D", 10, 0, 50);
    order(81, "D", 10, 0, 7);
    order(82, "D", 10, 0, 50);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 82"_s);
    auto *lista = new TF_orcamentos_vcusto;
    lista->resize(1280, 720);
    lista->show();
    EXPECT_EQ(lista->adodtsMovimentos.RecordCount(), 1);
    EXPECT_EQ(lista->adodtsMovimentos.FieldByName(u"COD_PED"_s).AsInteger(), 80);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(lista, u"tf_orcamentos_vcusto"_s);
    tarvo::testing::salvaFoto(lista->grab().toImage(), u"tf_orcamentos_vcusto"_s);
    lista->tbnovoClick();
    TF_pedido_vcusto *w = lista->Entrada();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(lista->Timer1->isActive());
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 80"_s);
    lista->Timer1Timer();
    EXPECT_EQ(lista->adodtsMovimentos.RecordCount(), 1);
    w->resize(1280, 720);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w, u"tf_pedido_vcusto"_s);
    tarvo::testing::salvaFoto(w->grab().toImage(), u"tf_pedido_vcusto"_s);
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista->Timer1->isActive());
    EXPECT_EQ(lista->adodtsMovimentos.RecordCount(), 0);
    EXPECT_TRUE(lista->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opened as the menu opens it, at its own size, the list shows its title beside the frame's
// buttons and each open movement's number, date and customer whole.
TEST_F(MovimentoInternoJanelaTest, TheListOpensWideEnoughForItsTitleAndItsRows)
{
    order(80, "D", 10, 0, 50);
    auto *lista = new TF_orcamentos_vcusto;
    lista->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(lista->adodtsMovimentos.RecordCount(), 1);
    // The frame's icon and its three buttons take about 100 px beside the title; the opener
    // gives the window what its layout asks for.
    const int titulo = lista->fontMetrics().horizontalAdvance(lista->windowTitle()) + 100;
    EXPECT_GE(lista->sizeHint().expandedTo(lista->minimumSizeHint()).width(), titulo);
    EXPECT_GE(lista->width(), titulo);
    const QAbstractItemModel *model = lista->grdMovimentos->model();
    const QHeaderView *header = lista->grdMovimentos->horizontalHeader();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (lista->grdMovimentos->isColumnHidden(c))
            continue;
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        const QString shown = model->index(0, c).data().toString();
        EXPECT_GE(header->sectionSize(c),
                  std::max(header->fontMetrics().horizontalAdvance(title),
                           lista->grdMovimentos->fontMetrics().horizontalAdvance(shown)))
            << title.toStdString() << ": " << shown.toStdString();
    }
    EXPECT_TRUE(lista->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A stock entry's lines are keyed as the clerk would key them: priced at cost and converted.
TEST_F(MovimentoInternoJanelaTest, AnEntrysLinesAreImportedAsKeyed)
{
    // The stock entries belong to the inventory's tables.
    db.exec(u"CREATE TABLE CE_MOVIM_ITEM (COD_EMP INTEGER, LANC INTEGER, ITEM INTEGER,"
            " PRODUTO CHAR(25), QTD NUMERIC(12,3))"_s);
    db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD) VALUES"
            " (1, 900, 1, '789300', 5), (1, 900, 2, '789300', 7), (2, 900, 1, '789300', 99)"_s);
    auto *lista = new TF_orcamentos_vcusto;
    lista->show();
    lista->tbnovoClick();
    TF_pedido_vcusto *w = lista->Entrada();
    ASSERT_NE(w, nullptr);
    w->btnExportlancEntrClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o código do cliente"_s});
    boxes.clear();
    QTest::keyClicks(w->dbcod_cli, u"50"_s);
    w->dbcod_cliExit();
    w->DBEdit8Enter();
    digita(w->edtNumLanc, u"901"_s);
    w->btnExportlancEntrClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Lançamento não encontrado"_s});
    boxes.clear();
    digita(w->edtNumLanc, u"900"_s);
    w->btnExportlancEntrClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    Tdm_venda &dm = w->Dados();
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VR_CUSTO"_s).AsFloat(), 48.0);
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "&Finaliza" writes the movement finalised, tells its number and starts the next one; the list
// reopens a finalised movement for alteration.
// The note field is as wide as the order's note: a note at its longest (301) is kept whole.
TEST_F(MovimentoInternoJanelaTest, TheNoteTakesTheOrdersLongestNoteWhole)
{
    auto *lista = new TF_orcamentos_vcusto;
    lista->show();
    lista->tbnovoClick();
    TF_pedido_vcusto *w = lista->Entrada();
    ASSERT_NE(w, nullptr);
    const QString nota = u"USO NA LOJA 2: "_s.leftJustified(301, u'Ç');
    w->DBEdit8->setText(nota);
    EXPECT_EQ(w->DBEdit8->text(), nota);
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MovimentoInternoJanelaTest, AMovementIsFinalisedAndReopened)
{
    db.exec(u"UPDATE TCLIENTES SET DESCONTO = 0 WHERE COD_CLI = 50"_s);
    // The item keeps the code keyed, which the stock knows the product by.
    db.exec(u"UPDATE CE_PRODUTOS SET CODBARRAS = '300' WHERE COD_PROD = 300"_s);
    auto *lista = new TF_orcamentos_vcusto;
    lista->show();
    lista->tbnovoClick();
    TF_pedido_vcusto *w = lista->Entrada();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->dbcod_cli, u"50"_s);
    w->dbcod_cliExit();
    w->DBEdit8Enter();
    ASSERT_TRUE(w->DBEdit3Enter());
    digita(w->DBEdit3, u"300"_s);
    w->DBEdit3Exit();
    w->DBEdit4Enter();
    digita(w->DBEdit5, u"3"_s);
    ASSERT_TRUE(w->DBEdit5Exit());
    w->BitBtn1Click();
    w->DBEdit3Esc();
    boxes.clear();
    boxes.answerNo(); // "Inclui contas a receber?": the pseudo-customer has no term
    w->bbFinaliza->click();
    QSqlQuery q = db.exec(u"SELECT COD_PED, SITUACAO, VR_PEDIDO, VR_CUSTO FROM PV_PEDIDO"_s);
    ASSERT_TRUE(q.next()) << boxes.texts().join(u" | "_s).toStdString();
    const int numero = q.value(0).toInt();
    EXPECT_EQ(q.value(1).toString().trimmed(), u"F"_s);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 12.00);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 12.00);
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(boxes.texts().contains(u"Número do Movimento -> %1"_s.arg(numero)))
        << boxes.texts().join(u" | "_s).toStdString();
    // The window goes on with the next movement.
    EXPECT_EQ(w->Dados().tbPedido.State(), db::DatasetState::Insert);
    EXPECT_EQ(w->Dados().tbPed_item.RecordCount(), 0);
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    boxes.clear();
    boxes.type(QString::number(numero));
    boxes.answerYes();
    lista->tbalteraClick();
    ASSERT_NE(lista->Entrada(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(lista->Entrada()->windowTitle(), u"Movimento - alterando (%1)"_s.arg(numero));
    EXPECT_EQ(db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = ?"_s, {numero})
                  .toString()
                  .trimmed(),
              u"A"_s);
    EXPECT_TRUE(lista->Entrada()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

} // namespace tarvo::sales::testing
