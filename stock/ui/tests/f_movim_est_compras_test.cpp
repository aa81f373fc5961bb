// The purchase-order links of the stock movement window: made in the item fiscal detail's
// grid (from the approved-order lookup or typed), conferred and saved; the linked orders
// reopened by Alter and given back their statuses by Cancel or by closing the window.

#include "stock/ui/f_movim_est.h"
#include "stock/ui/frm_lanc_fisc_itens.h"
#include "stock/ui/tf_ctrlcompra.h"
#include "stock/ui/vinculos_compra_item_model.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

using Col = VinculosCompraItemModel::Coluna;

// Expected from both ways of linking an order: picked in the lookup and typed into the grid.
const QString kUnidadeDifere = u"ATENÇÃO! Unidade do produto no pedido de compra difere da "
                               "unidade no lançamento. Impossível efetuar o vínculo!"_s;

// Company 1, branch 1 in SP; purchase CFOP 1102; supplier 5 and 6; product 10 (unit UN) at
// 5,00; movement 301 of supplier 5 with item 1 (2 of product 10). Approved orders of supplier
// 5 for product 10: 600 (3 UN at 5,00) and 601 (in boxes); 602 is supplier 6's, 603 finalised.
struct ComprasFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    payables::registerPayablesSchema, registerStockSchema,
                    catalogue::registerCatalogueSchema, receipt::registerReceiptSchema,
                    receivables::registerReceivablesSchema, treasury::registerTreasurySchema}};
    // Members are built in this order, so the module gets an open database, but before the
    // constructor body has set the context or seeded any row.
    db::Database &db = t.db();
    Tdm_est est{db};
    ScriptedMessages boxes;

    ComprasFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // Freezes the database clock on the day the new-entry test uses as its document dates, so
        // the result does not depend on when the test runs.
        db.setFixedClock(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                " VALUES (1, 7, 'ANA', 'ANA', 'N')"_s);
        // The three 'S' flags grant including, altering and excluding, without which New and Alter
        // could not be tested.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 2, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " FORA_ESTADO, TRANSFERENCIA, DEVOLUCAO_PEDVDA, LANCAMENTO_FISCAL) VALUES"
                " (1, 1, '1102', 'COMPRA', 'E', 'N', 'N', 'N', 'N', 'S')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 2, 'A VISTA')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF, CPG) VALUES"
                " (1, 5, 'CEREAIS', 'SP', 2), (1, 6, 'OUTRO', 'SP', 2)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CODBARRAS,"
                " VR_COMPRA, ESTOQUE, CST_IPI, ALIQ_PIS, CST_PIS, ALIQ_COFINS, CST_COFINS)"
                " VALUES (1, 10, 'ARROZ', 'UN', '10', 5, 40, '49', 0, '06', 0, '06')"_s);
        // 301 is the highest movement number, which is why the first new entry is expected to be
        // saved as 302.
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA, TIPO,"
                " MODELO, FISCAL, NF_COMPLEMENTAR) VALUES"
                " (1, 301, 1, 5, 'F', '1102', ?, '2', '55', 'N', 'N')"_s,
                {QDateTime(QDate(2026, 3, 15), QTime(0, 0))});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
                " COD_FIL_EST_FISICO) VALUES (1, 301, 1, '10', 2, 5, 10, 1)"_s);
        // 'P' is the approved status, the one the lookup accepts and Alter sets again; 'F' is
        // finalised. The order values match their single items: 3 x 5 = 15 and 2 x 5 = 10.
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO, RECEBTO_PARCIAL,"
                " VALOR, DATA) VALUES (1, 600, 5, 'P', 'S', 15, ?), (1, 601, 5, 'P', 'S', 10, ?),"
                " (1, 602, 6, 'P', 'S', 15, ?), (1, 603, 5, 'F', 'S', 15, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 1), QTime()),
                 QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 1), QTime())});
        // Order 601 differs from the product in its unit, 'CX' against 'UN', so it can be found
        // but not linked.
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " VR_TOTAL, UNID, SITUACAO) VALUES (1, 600, 1, '10', 3, 5, 15, 'UN', 'ABE'),"
                " (1, 601, 1, '10', 2, 5, 10, 'CX', 'ABE'), (1, 602, 1, '10', 3, 5, 15, 'UN', 'ABE'),"
                " (1, 603, 1, '10', 3, 5, 15, 'UN', 'ABE')"_s);
    }
    // Runs while the module and database still exist, so windows left open are destroyed before
    // what they use.
    ~ComprasFixture()
    {
        forgetFormClasses();
        // Windows of their own only: a combo's drop-down is a top-level child the combo still
        // points at, and goes with it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parent())
                w->deleteLater();
        // deleteLater() only posts the deletion. Without this delivery the windows would outlive
        // the fixture's members.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TF_movim_est> window()
    {
        auto w = std::make_unique<TF_movim_est>(&est);
        w->show();
        return w;
    }
    // Reads the table and not the window's copy, so it shows what was really written to the order.
    QString situacao(int pedido) const
    {
        return db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {pedido})
            .toString()
            .trimmed();
    }
    // Movement 301 opened and altered, its item being edited in the detail `comDetalhe` drives.
    void altera(TF_movim_est &w, const std::function<void(TfrmLancFiscItens &)> &comDetalhe)
    {
        // The movement must be on show before it can be altered, and the Yes must be queued before
        // AlterarExecute() asks for confirmation.
        w.MostraLancamento(301);
        boxes.answerYes();
        w.AlterarExecute();
        // A failed ASSERT leaves this helper only: the calling test goes on, but its detail
        // callback is not run.
        ASSERT_EQ(w.modo(), TF_movim_est::Modo::Alterando) << boxes.texts().join(u" | "_s).toStdString();
        // Drops the confirmation text, so that the callback sees just the messages it causes
        // itself.
        boxes.clear();
        // The hook takes the place of running the detail modally: the window is shown and driven
        // straight through. The callback is copied because the hook stays in the window after this
        // function returns.
        w.exibeDetalheFiscal = [comDetalhe](TfrmLancFiscItens &d) {
            d.show();
            comDetalhe(d);
            // The callback may already have closed the detail with its own close button.
            if (d.isVisible())
                d.close();
        };
        w.DetalheFiscalItem(false);
    }
};

// Gives a row as the user reads it, one text for each column; for a link these are order, item,
// unit, quantity and remark.
QStringList linha(const QAbstractItemModel *m, int row)
{
    QStringList l;
    for (int c = 0; c < m->columnCount(); ++c)
        l << m->index(row, c).data().toString();
    return l;
}

// Answers the approved-order lookup once it shows: ticks `pedidos` and concludes.
void concluiConsulta(const QList<int> &pedidos, QStringList *listados)
{
    // The timer fires in the lookup's own event loop, as the lookup blocks its opener. The lambda
    // keeps only the pointer to listados, so that list must live until the lookup has closed.
    QTimer::singleShot(0, [pedidos, listados] {
        auto *consulta = qobject_cast<TF_ctrlcompra *>(QApplication::activeModalWidget());
        ASSERT_NE(consulta, nullptr);
        QAbstractItemModel *m = consulta->dbgPedidos->model();
        for (int row = 0; row < m->rowCount(); ++row) {
            const QString pedido = m->index(row, TF_ctrlcompra::Pedido).data().toString();
            *listados << pedido;
            // Each order is noted before this test, so listados holds what was offered, not just
            // what was ticked.
            if (pedidos.contains(pedido.toInt()))
                m->setData(m->index(row, TF_ctrlcompra::Seleciona), Qt::Checked,
                           Qt::CheckStateRole);
        }
        QTest::mouseClick(consulta->btnConcluir, Qt::LeftButton);
    });
}

} // namespace

// A new entry's item linked from the lookup, conferred, and saved: the link reaches
// CC_PEDCOMP_RECEBTO under the new movement's number and the order is finalised.
TEST(TF_movim_est_compras, AnOrderPickedInTheLookupIsLinkedConferredAndSaved)
{
    ComprasFixture f;
    auto w = f.window();
    QStringList listados, gradeLigada;
    QColor cor;
    // Set before the detail button is clicked, because the click runs it at once. It captures by
    // reference, so the variables above receive what the detail showed.
    w->exibeDetalheFiscal = [&](TfrmLancFiscItens &d) {
        d.show();
        ASSERT_TRUE(d.actNovaLinhaPedido->isEnabled());
        d.actNovaLinhaPedido->trigger();
        QAbstractItemModel *m = d.wwdbgrdPedCompra->model();
        ASSERT_EQ(m->rowCount(), 1);
        EXPECT_EQ(d.wwdbgrdPedCompra->currentIndex().column(), int(Col::Pedido));
        // Leaving "Pedido" of the empty row opens the lookup of the item's approved orders.
        d.wwdbgrdPedCompra->setCurrentIndex(m->index(0, Col::Item));
        // Leaving the cell just queues the lookup. It opens inside processEvents() below, and this
        // answer, queued after it, then finds it active.
        concluiConsulta({600, 601}, &listados);
        QCoreApplication::processEvents();
        // Two orders were ticked but there is still one row: 600 filled the empty row, and 601 was
        // refused for its unit.
        ASSERT_EQ(m->rowCount(), 1);
        gradeLigada = linha(m, 0);
        cor = m->index(0, Col::Obs).data(Qt::ForegroundRole).value<QBrush>().color();
        // A link not yet conferred does not stop the detail from closing; conferring is a later
        // step in the movement window.
        EXPECT_TRUE(d.tlbFecharClick());
    };
    w->NovoExecute();
    w->SaidaFilial();
    w->rdbMovInterno->click();
    w->dblckCFOCodFiscal->setCurrentIndex(w->dblckCFOCodFiscal->findData(u"1102"_s));
    // Setting a control from code does not count as the user leaving it, so the handlers for
    // choosing and leaving are called by hand, in the order a user would reach the fields.
    w->SelecionaCFOP(u"1102"_s);
    w->dbeCodForn->setText(u"5"_s);
    w->SaidaCodigoParceiro();
    f.est.tbMovim.FieldByName(u"DOC"_s).SetValue(555);
    w->dbeDoc->setText(u"555"_s);
    const QDateTime hoje(QDate(2026, 4, 2), QTime());
    for (const char *c : {"DATA", "DT_EMISSAO", "DT_SAIDA"})
        f.est.tbMovim.FieldByName(QString::fromLatin1(c)).SetValue(hoje);
    w->PreparaItem();
    w->dbeProduto->setText(u"10"_s);
    w->SaidaProduto();
    // 3 units at 5,00 are exactly what order 600 asks for, so the conference below can succeed and
    // the order can be finalised.
    w->dbeQtd->setText(u"3"_s);
    ASSERT_TRUE(w->SaidaQuantidade());
    w->dbeVrUnit->setText(u"5,00"_s);
    ASSERT_TRUE(w->SaidaValorUnitario());
    // Discards what filling in the entry may have said, so the check below sees the detail's
    // messages alone.
    f.boxes.clear();
    w->btnDetalheFiscal->click();

    // Supplier 5's approved orders of the product; the one in boxes is refused.
    EXPECT_EQ(listados, (QStringList{u"600"_s, u"601"_s}));
    EXPECT_EQ(f.boxes.texts(), QStringList{kUnidadeDifere});
    EXPECT_EQ(gradeLigada,
              (QStringList{u"600"_s, u"1"_s, u"UN"_s, u"3,000"_s, u"Ainda não conferido"_s}));
    EXPECT_EQ(cor, QColor(Qt::red));
    ASSERT_EQ(w->compras.cdsPedCompra.size(), 1);
    // The new entry has no number yet, so its link carries 0 until it is saved.
    EXPECT_EQ(w->compras.cdsPedCompra.first().COD_LANC_CE, 0);
    EXPECT_EQ(w->compras.cdsPedidosVinculados.size(), 1);
    EXPECT_FALSE(w->compras.validado());
    // The item is saved first; the links are conferred from the movement window once it is no
    // longer being edited.
    w->SalvarItem();
    ASSERT_FALSE(w->editandoItem()) << f.boxes.texts().join(u" | "_s).toStdString();

    f.boxes.clear();
    w->btnValidaCompras->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Validação de compras feita com sucesso!"_s});
    f.boxes.clear();
    // Saving follows the conference, which is what turns the remark from "Ainda não conferido"
    // into the "Vinculado OK" read below.
    w->actSalvar->trigger();
    ASSERT_EQ(f.boxes.texts(), QStringList{u"Gerado o lançamento número: 302"_s});

    QSqlQuery q = f.db.exec(u"SELECT COD_PED_CC, IT_COD_PED_CC, UNID, COD_PROD, IT_COD_LANC_CE,"
                            " QTD_REC, VR_UNIT, OBS, FLAG, SITUACAO, COD_PED_CC_NOVO FROM"
                            " CC_PEDCOMP_RECEBTO WHERE COD_EMP = 1 AND COD_LANC_CE = 302"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 600);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"UN"_s);
    EXPECT_EQ(q.value(3).toInt(), 10);
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 3);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 5);
    EXPECT_EQ(q.value(7).toString(), u"Vinculado OK"_s);
    EXPECT_EQ(q.value(8).toInt(), 0);
    // All 3 units ordered were received, so the order's item is finished and no further order is
    // noted beside it.
    EXPECT_EQ(q.value(9).toString().trimmed(), u"FIN"_s);
    EXPECT_TRUE(q.value(10).isNull());
    // Exactly one row: the refused order 601 leaves no trace, and its status below is still
    // approved.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(f.situacao(600), u"F"_s);
    EXPECT_EQ(f.situacao(601), u"P"_s);
    // Read back with the saved movement.
    ASSERT_EQ(w->compras.cdsPedCompra.size(), 1);
    // The 0 it had before saving has become the number of the new movement.
    EXPECT_EQ(w->compras.cdsPedCompra.first().COD_LANC_CE, 302);
}

// An order and item typed into a new row: refused when they are no approved line of the
// supplier for the product, refused by unit, linked otherwise; then the row removed.
TEST(TF_movim_est_compras, ATypedOrderIsSearchedLinkedOrRefusedAndARowCanBeRemoved)
{
    ComprasFixture f;
    auto w = f.window();
    struct Caso {
        int pedido;
        QStringList mensagens;
        QStringList grade; // the item's rows after leaving "Item"
    };
    // The order of the cases matters. A row refused as unknown stays, so 602 and 603 are typed
    // over 999 in the same row; the refusal by unit removes the row, so 600 starts in a new one.
    // 602 fails by supplier and 603 by status.
    const QList<Caso> casos{
        {999, {u"Não existe pedido APROVADO com este código e item para este fornecedor e para "
               "este produto!"_s},
         {u"999"_s}},
        {602, {u"Não existe pedido APROVADO com este código e item para este fornecedor e para "
               "este produto!"_s},
         {u"602"_s}},
        {603, {u"Não existe pedido APROVADO com este código e item para este fornecedor e para "
               "este produto!"_s},
         {u"603"_s}},
        {601, {kUnidadeDifere}, {}},
        {600, {}, {u"600"_s}},
    };
    f.altera(*w, [&](TfrmLancFiscItens &d) {
        QAbstractItemModel *m = d.wwdbgrdPedCompra->model();
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.pedido);
            f.boxes.clear();
            // True for the first case and again for 600, after 601's row has been removed.
            if (m->rowCount() == 0)
                d.NovoVinculoPedido();
            const int row = m->rowCount() - 1;
            ASSERT_TRUE(m->flags(m->index(row, Col::Pedido)) & Qt::ItemIsEditable);
            ASSERT_TRUE(m->setData(m->index(row, Col::Pedido), QString::number(c.pedido)));
            ASSERT_TRUE(m->setData(m->index(row, Col::Item), u"1"_s));
            // setData() opens no editor, so leaving the "Item" column, which starts the search, is
            // signalled by hand.
            d.wwdbgrdPedCompraColExit(row, Col::Item);
            EXPECT_EQ(f.boxes.texts(), c.mensagens);
            QStringList pedidos;
            for (int r = 0; r < m->rowCount(); ++r)
                pedidos << m->index(r, Col::Pedido).data().toString();
            EXPECT_EQ(pedidos, c.grade);
        }
        // The linked row is the order's, no longer typed.
        EXPECT_EQ(linha(m, 0), (QStringList{u"600"_s, u"1"_s, u"UN"_s, u"3,000"_s,
                                            u"Ainda não conferido"_s}));
        // Once linked, the order number can no longer be overwritten; to change it the row has to
        // be removed.
        EXPECT_FALSE(m->flags(m->index(0, Col::Pedido)) & Qt::ItemIsEditable);
        ASSERT_EQ(w->compras.cdsPedCompra.size(), 1);
        // Movement 301 already exists, so the link carries its number at once, unlike the 0 of a
        // new entry.
        EXPECT_EQ(w->compras.cdsPedCompra.first().COD_LANC_CE, 301);
        EXPECT_EQ(w->compras.cdsPedidosVinculados.size(), 1);

        // Ctrl+Del removes the current row, and the order with its last row.
        d.wwdbgrdPedCompra->setCurrentIndex(m->index(0, Col::Obs));
        d.actExcluiLinhaPedido->trigger();
        EXPECT_EQ(m->rowCount(), 0);
        // The list of linked orders shrinks with the rows: this was order 600's last one.
        EXPECT_TRUE(w->compras.cdsPedidosVinculados.isEmpty());

        // No approved order left for the product: told, the lookup never opens.
        f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C' WHERE COD_PED IN (600, 601)"_s);
        f.boxes.clear();
        d.NovoVinculoPedido();
        // The row is still empty when "Pedido" is left, the step that would open the lookup. With
        // 600 and 601 at 'C', 602 of another supplier and 603 finalised, there is nothing to
        // offer.
        d.wwdbgrdPedCompraColExit(0, Col::Pedido);
        EXPECT_EQ(f.boxes.texts(),
                  QStringList{u"Não existem mais pedidos APROVADOS para este fornecedor e para "
                              "este produto!"_s});
    });
    // The blank row added last was never linked, so closing the detail dropped it.
    EXPECT_TRUE(w->compras.cdsPedCompra.isEmpty());
}

// Closing the detail: a row with only its order typed keeps it open with the error message;
// rows not linked are removed once it closes.
TEST(TF_movim_est_compras, ClosingTheDetailRefusesAHalfTypedRowAndDropsUnlinkedOnes)
{
    ComprasFixture f;
    auto w = f.window();
    f.altera(*w, [&](TfrmLancFiscItens &d) {
        QAbstractItemModel *m = d.wwdbgrdPedCompra->model();
        d.NovoVinculoPedido();
        d.NovoVinculoPedido();
        // Row 0 stays entirely blank and row 1 gets an order without an item; it is the half-typed
        // row that blocks closing.
        ASSERT_EQ(m->rowCount(), 2);
        m->setData(m->index(1, Col::Pedido), u"600"_s);
        d.wwdbgrdPedCompra->setCurrentIndex(m->index(1, Col::Pedido));
        EXPECT_FALSE(d.tlbFecharClick());
        EXPECT_TRUE(d.isVisible());
        // The message count matters too: a single text for the whole grid, however many rows it
        // has.
        ASSERT_EQ(f.boxes.texts(),
                  QStringList{u"Existe(m) pedido(s) de compra inválido(s) vinculado(s) ao "
                              "produto, verifique antes de continuar!"_s});
        EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
        // Order and item typed but never looked up: not linked, dropped on closing.
        m->setData(m->index(1, Col::Item), u"1"_s);
        EXPECT_TRUE(d.tlbFecharClick());
    });
    // Both rows are gone, the blank one and the one typed but not searched for.
    EXPECT_TRUE(w->compras.cdsPedCompra.isEmpty());
}

// A browsed item's grid shows its links read-only.
TEST(TF_movim_est_compras, ABrowsedItemsGridCannotBeChanged)
{
    ComprasFixture f;
    // Written straight to the table before the movement is shown, since the links are read along
    // with it.
    f.db.exec(u"INSERT INTO CC_PEDCOMP_RECEBTO (COD_EMP, COD_PED_CC, IT_COD_PED_CC, UNID, COD_PROD,"
              " QTD_REC, VR_UNIT, COD_LANC_CE, IT_COD_LANC_CE, OBS, FLAG, SITUACAO) VALUES"
              " (1, 600, 1, 'UN', 10, 3, 5, 301, 1, 'Vinculado OK', 0, 'FIN')"_s);
    auto w = f.window();
    w->MostraLancamento(301);
    // Set at the end of the hook, so the test cannot pass when the detail was not opened or when
    // an ASSERT left the hook early.
    bool verificado = false;
    w->exibeDetalheFiscal = [&](TfrmLancFiscItens &d) {
        d.show();
        QAbstractItemModel *m = d.wwdbgrdPedCompra->model();
        ASSERT_EQ(m->rowCount(), 1);
        // A conferred link is green, where one still to be conferred is red.
        EXPECT_EQ(m->index(0, Col::Obs).data(Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(Qt::darkGreen));
        EXPECT_EQ(d.wwdbgrdPedCompra->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_FALSE(d.actNovaLinhaPedido->isEnabled());
        EXPECT_FALSE(d.actExcluiLinhaPedido->isEnabled());
        // A disabled action ignores trigger(), so the row must survive.
        d.actExcluiLinhaPedido->trigger();
        EXPECT_EQ(m->rowCount(), 1);
        verificado = true;
        d.close();
    };
    // No AlterarExecute() before this call: the window is still browsing, and that alone makes the
    // grid read-only.
    w->DetalheFiscalItem(false);
    EXPECT_TRUE(verificado);
    EXPECT_EQ(w->compras.cdsPedCompra.size(), 1);
}

// Alter approves the linked orders again; Cancel, or closing the window, gives each the
// status it was read with, unless someone else changed it since; New starts with no links.
TEST(TF_movim_est_compras, AlterReopensTheLinkedOrdersAndCancelOrClosingRestoresThem)
{
    ComprasFixture f;
    // The two orders start from different statuses, 'D' and 'F', so giving both the same one on
    // Cancel would be noticed.
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'D' WHERE COD_PED = 601"_s);
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 600"_s);
    f.db.exec(u"INSERT INTO CC_PEDCOMP_RECEBTO (COD_EMP, COD_PED_CC, IT_COD_PED_CC, UNID, COD_PROD,"
              " QTD_REC, VR_UNIT, COD_LANC_CE, IT_COD_LANC_CE, OBS, FLAG, SITUACAO) VALUES"
              " (1, 600, 1, 'UN', 10, 1, 5, 301, 1, 'Vinculado OK', 0, 'FIN'),"
              " (1, 601, 1, 'CX', 10, 1, 5, 301, 1, 'Vinculado OK', 0, 'DIQ')"_s);
    auto w = f.window();
    w->MostraLancamento(301);
    ASSERT_EQ(w->compras.cdsPedidosVinculados.size(), 2);

    f.boxes.answerYes();
    w->AlterarExecute();
    ASSERT_EQ(w->modo(), TF_movim_est::Modo::Alterando);
    // Both orders go back to approved in the table itself as soon as the alteration begins, which
    // is why leaving it has to undo this.
    EXPECT_EQ(f.situacao(600), u"P"_s);
    EXPECT_EQ(f.situacao(601), u"P"_s);
    // Altering also withdraws the conference, so the links must be validated again before saving.
    EXPECT_FALSE(w->compras.validado());
    // What the alteration does to the links is discarded by Cancel.
    w->compras.ExcluiVinculo(0);
    w->CancelarExecute();
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Navegando);
    EXPECT_EQ(f.situacao(600), u"F"_s);
    EXPECT_EQ(f.situacao(601), u"D"_s);
    // The link removed above is back: the removal touched the window's list, and Cancel reads the
    // saved links again.
    EXPECT_EQ(w->compras.cdsPedCompra.size(), 2);

    f.boxes.answerYes();
    w->AlterarExecute();
    ASSERT_EQ(w->modo(), TF_movim_est::Modo::Alterando);
    EXPECT_EQ(f.situacao(600), u"P"_s);
    // Another user cancels order 601 meanwhile: that stands.
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 601"_s);
    // Closes in the middle of the alteration, without Cancel, and must restore the orders all the
    // same.
    w->close();
    // Order 600 still has the 'P' that Alter gave it, so it returns to 'F'. Order 601 was changed
    // to 'C' in between, so its old 'D' is not written over that.
    EXPECT_EQ(f.situacao(600), u"F"_s);
    EXPECT_EQ(f.situacao(601), u"C"_s);

    auto outra = f.window();
    outra->MostraLancamento(301);
    // Closing the first window left both saved links in place, so a second window reads them
    // again.
    ASSERT_EQ(outra->compras.cdsPedCompra.size(), 2);
    // New empties the links in the window only. Cancelling it returns to movement 301, and the two
    // links come back with it.
    outra->NovoExecute();
    EXPECT_TRUE(outra->compras.cdsPedCompra.isEmpty());
    EXPECT_TRUE(outra->compras.cdsPedidosVinculados.isEmpty());
    outra->CancelarExecute();
    EXPECT_EQ(outra->compras.cdsPedCompra.size(), 2);
}
