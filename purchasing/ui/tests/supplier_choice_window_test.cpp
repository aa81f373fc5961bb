/*
 * Drives the supplier choice window through its own edits, buttons and save action, then checks
 * the messages it gave and the rows it left in the database. The ChoiceWindow fixture stores one
 * batch with a valid and an expired quotation, and abre() opens the window on that database.
 * Messages go to a scripted recorder, so an answer has to be queued before the call that asks the
 * question. The tests cover a full choice that ends in an order, the refusals on the way there,
 * and a user who may not choose.
 */
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "purchasing/cotacao.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/tests/requisition_fixture.h"
#include "purchasing/ui/frm_escolha_fornecedor.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Batch 7 of buyer 1 (password "ABC") quoted: quotation 6 of supplier 10 valid until today with
// products 100 and 200 (the second cancelled), quotation 7 expired yesterday. Requisition lines
// 1 and 2 ask for the two products.
struct ChoiceWindow : tarvo::purchasing::testing::RequisitionFixture {
    ScriptedMessages boxes;
    // QPointer turns null if the window is destroyed elsewhere, so the delete in the destructor
    // cannot hit a dead object.
    QPointer<TfrmEscolhaFornecedor> form;

    ChoiceWindow()
    {
        // The table keeps the generated credential, not the plain text; the tests type "ABC" into
        // the window and let it do the comparison.
        db.exec(u"UPDATE CC_COMPRADOR SET SENHA = ?"_s, {GeraCredencialSenha(u"ABC"_s)});
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'LOJA')"_s);
        // The batch starts at STATUS 1. A completed choice must move it to 2, and a declined one
        // must leave it at 1.
        db.exec(u"INSERT INTO CC_LOTE_COTA (COD_EMP, COD_LOTE_COTA, COD_DIV, STATUS, "
                "COD_COMPRADOR, PRIORIDADE) VALUES (1, 7, 2, 1, 1, 1)"_s);
        for (const auto &[numero, validade] :
             QList<std::pair<int, QDate>>{{6, QDate(2026, 12, 18)}, {7, QDate(2026, 12, 17)}})
            db.exec(u"INSERT INTO CC_COTACAO (COD_EMP, COD_DIV, COD_COTACAO, COD_LOTE_COTA, "
                    "COD_COMPRADOR, COD_FORN, DATA, DATA_VALIDADE, DATA_PREV_ENTREGA, FLAG, CPG, "
                    "VR_TOTAL_LIQ, FRETE_POR_CONTA) VALUES (1, 2, ?, 7, 1, 10, ?, ?, ?, 0, 3, 25, "
                    "0)"_s,
                    {numero, QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                     QDateTime(validade, QTime(0, 0)), QDateTime(validade, QTime(0, 0))});
        // Quotation 6 alone gets items, 10 units at 2.5 making 25 for each product. Both
        // requisition lines start at STATUS_COTACAO 3, so a later change shows which of them was
        // ordered.
        for (const auto &[item, produto, cancelado] :
             QList<std::tuple<int, int, const char *>>{{1, 100, "N"}, {2, 200, "S"}}) {
            db.exec(u"INSERT INTO CC_COTACAO_ITEM (COD_EMP, COD_COTACAO, ITEM, COD_PROD, UNID, "
                    "QTD, VR_UNIT, VR_TOTAL, VR_LIQXQTD, VR_LIQ_TOTAL, CANCELADO) VALUES "
                    "(1, 6, ?, ?, 'UN', 10, 2.5, 25, 2.5, 25, ?)"_s,
                    {item, produto, QString::fromLatin1(cancelado)});
            db.exec(u"INSERT INTO CC_REQ_ITEM (COD_EMP, COD_REQ, ITEM, COD_PROD, UNID, QTD, "
                    "STATUS_COTACAO, COD_LOTE_COTA) VALUES (1, 1, ?, ?, 'UN', 10, 3, 7)"_s,
                    {item, produto});
        }
        db::TRyApplicationContext::SetConnections(&db);
    }
    ~ChoiceWindow()
    {
        // The window goes first, while the database and the message recorder it uses still exist.
        // The shared context is then emptied so that no later test finds a pointer to this
        // fixture's database.
        delete form.data();
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    // Call it once per fixture, since a second call would replace the pointer and leave the first
    // window undeleted. Pending events are run so that the work done on showing is finished before
    // the test looks.
    TfrmEscolhaFornecedor &abre()
    {
        form = new TfrmEscolhaFornecedor(db);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        return *form;
    }
    // Walks the list from first row to last and puts the cursor back on the first, which the
    // callers rely on when they then call Next() or click. A closed list gives an empty result
    // instead of being read.
    QList<int> cotacoes(db::Dataset &lista)
    {
        QList<int> r;
        if (!lista.Active())
            return r;
        for (lista.First(); !lista.Eof(); lista.Next())
            r << lista.FieldByName(u"COD_COTACAO"_s).AsInteger();
        lista.First();
        return r;
    }
    QVariant valor(const QString &sql) { return db.scalar(sql); }
};

TEST(SupplierChoiceWindow, ExpiredRefusedTheValidOneChosenAndTheOrderCreated)
{
    ChoiceWindow f;
    TfrmEscolhaFornecedor &w = f.abre();
    EXPECT_EQ(w.windowTitle(), u":: Escolha do Fornecedor ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmEscolhaFornecedor"_s);
    EXPECT_EQ(w.edtNome->text(), u"ANA SOUZA"_s);
    w.edtLote->setText(u"7"_s);
    w.CarregaLoteEscolha();
    // An ASSERT, because the colour checks below take rows 0 and 1 as quotations 6 and 7.
    ASSERT_EQ(f.cotacoes(w.disponiveis()), (QList<int>{6, 7}));
    const QModelIndex primeira = w.dbGridMainSup->model()->index(0, 0);
    const QModelIndex segunda = w.dbGridMainSup->model()->index(1, 0);
    EXPECT_EQ(primeira.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkBlue));
    EXPECT_EQ(segunda.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(w.itens().RecordCount(), 2);
    // The trade name at the default display preference, the freight mode and term as texts.
    EXPECT_EQ(w.disponiveis().FieldByName(u"DESC_FORN"_s).AsString(), u"FORNECEDOR"_s);
    EXPECT_EQ(w.disponiveis().FieldByName(u"DESC_FRETE"_s).AsString(), u"0-Fornecedor"_s);
    EXPECT_EQ(w.disponiveis().FieldByName(u"DESC_CPG"_s).AsString(),
              f.valor(u"SELECT DESCRICAO FROM TCPG WHERE COD_PAGTO = 3"_s).toString());
    // Row 1 is product 200, the cancelled item: it is still listed, but in red.
    EXPECT_EQ(w.dbgItens->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    // cotacoes() left the cursor on quotation 6, so one step lands on 7, the expired one.
    w.disponiveis().Next();
    w.spbBaixo->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cotação 7 está vencida. Operação cancelada!"_s});
    f.boxes.clear();
    w.disponiveis().First();
    w.spbBaixo->click();
    EXPECT_EQ(f.cotacoes(w.escolhida()), QList<int>{6});
    // Quotation 6 is already chosen, so this click must meet the one-choice rule and not the
    // expiry message seen before.
    w.spbBaixo->click();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(u"Somente uma cotação pode ser escolhida."_s));
    f.boxes.clear();

    w.edtMotivo->setText(u"MELHOR PRECO E PRAZO"_s);
    w.edtSenha->setText(u"XYZ"_s);
    // The yes is queued first because the question comes up inside actSalvarExecute. A wrong
    // password then clears the password but keeps the typed reason, and no order is written.
    f.boxes.answerYes();
    w.actSalvarExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Senha incorreta!"_s);
    EXPECT_TRUE(w.edtSenha->text().isEmpty());
    EXPECT_EQ(w.edtMotivo->text(), u"MELHOR PRECO E PRAZO"_s);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CC_PEDIDO"_s).toInt(), 0);
    f.boxes.clear();
    w.edtSenha->setText(u"ABC"_s);
    f.boxes.answerYes();
    w.actSalvarExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Escolha do Fornecedor realizada com sucesso!"_s);
    const int pedido = f.valor(u"SELECT COD_PED FROM CC_PEDIDO"_s).toInt();
    EXPECT_GT(pedido, 0);
    // Two items were quoted and one is cancelled, so the order holds a single line.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CC_PED_ITEM"_s).toInt(), 1);
    // Both quotations started at FLAG 0: the chosen one ends at 3 and the one passed over at 1.
    EXPECT_EQ(f.valor(u"SELECT FLAG FROM CC_COTACAO WHERE COD_COTACAO = 6"_s).toInt(), 3);
    EXPECT_EQ(f.valor(u"SELECT FLAG FROM CC_COTACAO WHERE COD_COTACAO = 7"_s).toInt(), 1);
    EXPECT_EQ(f.valor(u"SELECT STATUS FROM CC_LOTE_COTA"_s).toInt(), 2);
    // Ordered by ITEM, the first row is product 100, which moves from 3 to 5 and carries the order
    // number. The second, whose quoted item was cancelled, stays at 3.
    QSqlQuery q = f.db.exec(u"SELECT STATUS_COTACAO, PD_COMPRA_COD FROM CC_REQ_ITEM ORDER BY ITEM"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(q.value(1).toInt(), pedido);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    // After a success the window is emptied, with the list closed and the batch number blank.
    EXPECT_FALSE(w.disponiveis().Active());
    EXPECT_TRUE(w.edtLote->text().isEmpty());
}

TEST(SupplierChoiceWindow, RefusalsBeforeTheConfirmation)
{
    ChoiceWindow f;
    TfrmEscolhaFornecedor &w = f.abre();
    w.edtLote->setText(u"8"_s);
    w.CarregaLoteEscolha();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Lote informado não encontrado!"_s});
    f.boxes.clear();
    w.edtLote->setText(u"7"_s);
    w.CarregaLoteEscolha();
    w.spbBaixo->click();
    // Two spaces count as no reason at all. "MELHOR PRECO E" has 14 characters, one short of the
    // minimum of 15.
    for (const auto &[motivo, mensagem] : QList<std::pair<QString, QString>>{
             {u"  "_s, u"Informe o motivo da escolha!"_s},
             {u"MELHOR PRECO E"_s, u"Motivo da escolha deve ter pelo menos 15 caracteres!"_s}}) {
        w.edtMotivo->setText(motivo);
        f.boxes.answerYes();
        w.actSalvarExecute();
        EXPECT_EQ(f.boxes.texts().last(), mensagem);
        f.boxes.clear();
    }
    // Declining the question changes nothing; taking the quotation back returns it to valid.
    f.boxes.answerNo();
    w.actSalvarExecute();
    w.spbCima->click();
    EXPECT_EQ(f.cotacoes(w.escolhida()), QList<int>{});
    // A maximum of 0 shows that neither quotation kept a mark from the choice that was taken back.
    EXPECT_EQ(f.valor(u"SELECT MAX(FLAG) FROM CC_COTACAO"_s).toInt(), 0);
    EXPECT_EQ(f.valor(u"SELECT STATUS FROM CC_LOTE_COTA"_s).toInt(), 1);
}

TEST(SupplierChoiceWindow, UserWithoutBuyerOrAuthoriserSeesItDisabled)
{
    ChoiceWindow f;
    // The buyer is made inactive before the window opens, as the test expects the refusal during
    // opening: one error message, with the window still shown but its batch group and save action
    // disabled.
    f.db.exec(u"UPDATE CC_COMPRADOR SET ATIVO = 'N'"_s);
    TfrmEscolhaFornecedor &w = f.abre();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_FALSE(w.grbLote->isEnabled());
    EXPECT_FALSE(w.actSalvar->isEnabled());
}

} // namespace
