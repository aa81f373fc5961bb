/*
 * Exercises the quotation window from entering a supplier and a batch to saving, altering and
 * deleting, and checks the grid, the messages and the rows written. The fixture's constructor
 * seeds the database but opens nothing, so a test can still change the data before abre() builds
 * the form. novaCotacao() then starts a quotation and generates its items, celula() edits the grid
 * and mostrado() reads it back. Saving moves the state of the batch and of its requisition lines,
 * which the tests follow with direct queries.
 */
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "purchasing/tests/requisition_fixture.h"
#include "purchasing/ui/frm_cad_cotacao.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Batch 7 of buyer 1 at STATUS 0 with products 100 and 200 (10 and 20 units), each asked by a
// requisition line in the batch; batch 8 of the same buyer already has its supplier chosen.
// Supplier 11 has no payment term.
struct QuotationWindow : tarvo::purchasing::testing::RequisitionFixture {
    ScriptedMessages boxes;
    // Null until abre() is called, so the helpers below that use the form need that call first.
    QPointer<TfrmCadCotacao> form;

    QuotationWindow()
    {
        // The menu entry and the rights of user 1 on it: insert, alter and delete are all granted.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, "
                "PRODUTO) VALUES ('Compras', 3, 3, 'Cadastro de Cotação', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                "INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Compras', 3, 3, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'LOJA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES "
                "(1, 200, 'FEIJAO 1KG', 'UN')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, ATIVO) "
                "VALUES (1, 11, 'SEM PRAZO LTDA', 'SEM PRAZO', 'S')"_s);
        // Batch 7 (STATUS 0) can be quoted. Batch 8 (STATUS 2) exists, yet the window must answer
        // that it was not found.
        db.exec(u"INSERT INTO CC_LOTE_COTA (COD_EMP, COD_LOTE_COTA, COD_DIV, STATUS, "
                "COD_COMPRADOR, PRIORIDADE) VALUES (1, 7, 2, 0, 1, 1), (1, 8, 2, 2, 1, 1)"_s);
        // Item 1 is 10 units of product 100 and item 2 is 20 units of product 200. The requisition
        // lines mirror the batch items and start at STATUS_COTACAO 2, which a saved quotation
        // raises to 3.
        int item = 0;
        for (int produto : {100, 200}) {
            ++item;
            db.exec(u"INSERT INTO CC_LOTE_COTA_ITEM (COD_EMP, COD_LOTE_COTA, ITEM, COD_PROD, "
                    "UNID, QTD) VALUES (1, 7, ?, ?, 'UN', ?)"_s,
                    {item, produto, 10 * item});
            db.exec(u"INSERT INTO CC_REQ_ITEM (COD_EMP, COD_REQ, ITEM, COD_PROD, UNID, QTD, "
                    "STATUS_COTACAO, COD_LOTE_COTA) VALUES (1, 1, ?, ?, 'UN', ?, 2, 7)"_s,
                    {item, produto, 10 * item});
        }
        // The application context is shared beyond this object and is given a pointer to this
        // fixture's database.
        db::TRyApplicationContext::SetConnections(&db);
    }
    ~QuotationWindow()
    {
        // The form goes first, while the connection is still set. The pointer is then cleared
        // because the database dies with the base class right after this destructor.
        delete form.data();
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    TfrmCadCotacao &abre()
    {
        form = new TfrmCadCotacao(db);
        form->resize(1280, 720);
        form->show();
        // FormShow is called by hand after show(); the tests rely on it having run by the time
        // abre() returns.
        form->FormShow();
        QCoreApplication::processEvents();
        return *form;
    }
    // A new quotation of supplier `fornecedor` on batch `lote`, its items generated.
    void novaCotacao(int fornecedor, int lote)
    {
        // The order matters: the new record is opened, then supplier and batch are looked up, and
        // the confirmation generates the items from that batch. setText does not emit
        // editingFinished, so the lookups are called directly. A refusal does not stop the
        // sequence; its message is left in boxes for the test to compare.
        form->actNovoExecute();
        form->edtCodForn->setText(QString::number(fornecedor));
        form->PreencheFornecedor();
        form->edtLote->setText(QString::number(lote));
        form->PreencheLoteCotacao(true);
        form->btnConfirmaLoteClick();
    }
    void celula(int linha, int coluna, const QString &texto)
    {
        // Changing the text of an existing item makes the table widget report a change, as an edit
        // by the user would, and that is what sets off the window's checks and sums. Rows and
        // columns count from 0, and the cell must already hold an item, since item() returns null
        // for an empty one.
        form->dbgItens->item(linha, coluna)->setText(texto);
    }
    QString mostrado(int linha, int coluna) const
    {
        // This is the text as formatted on screen, with decimal comma and fixed places, not the
        // stored number.
        return form->dbgItens->item(linha, coluna)->text();
    }
    QVariant valor(const QString &sql) { return db.scalar(sql); }
};

// Grid columns the tests type into.
constexpr int kVrUnit = 6, kVrIpi = 9, kOneraIpi = 10, kLiqTotal = 26, kCancelado = 27,
              kMotivo = 28, kVrImposto = 22;

TEST(QuotationEntryWindow, TypedQuotationSavedWithTheBatchAndLinesMoved)
{
    QuotationWindow f;
    TfrmCadCotacao &w = f.abre();
    EXPECT_EQ(w.windowTitle(), u":: Cadastro de Cotação ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmCadCotacao"_s);
    // The contact data is written before the supplier is looked up, because the lookup is what
    // fills the read-only fields.
    f.db.exec(u"UPDATE TFORNECEDOR SET EMAIL = 'vendas@forn.com.br', TELEFONES = "
              "'1133334444' WHERE COD_FORN = 10"_s);
    f.novaCotacao(10, 7);
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    // The supplier's contact, e-mail and phones, read only.
    EXPECT_EQ(w.edtContato->text(), u"JOSE"_s);
    EXPECT_EQ(w.edtEmail->text(), u"vendas@forn.com.br"_s);
    EXPECT_EQ(w.edtFones->text(), u"1133334444"_s);
    EXPECT_TRUE(w.edtEmail->isReadOnly());
    ASSERT_EQ(w.dbgItens->rowCount(), 2);
    EXPECT_EQ(f.mostrado(1, 2), u"FEIJAO 1KG"_s);
    EXPECT_EQ(w.edtComprador->text(), u"ANA SOUZA"_s);
    EXPECT_EQ(w.edtPrioridade->text(), u"Normal"_s);
    EXPECT_EQ(w.edtLoteInfo->text(), u"AGUARDANDO COTAÇÃO"_s);
    // Once the items are generated, the batch can no longer be confirmed a second time, but it can
    // be removed.
    EXPECT_FALSE(w.btnConfirmaLote->isEnabled());
    EXPECT_TRUE(w.btnExcluiLote->isEnabled());
    // 20 × 2,5 plus an IPI of 3,00 that burdens, and one that does not on the first item.
    f.celula(1, kVrUnit, u"2,5"_s);
    f.celula(1, kVrIpi, u"3,00"_s);
    f.celula(0, kVrUnit, u"1"_s);
    f.celula(0, kVrIpi, u"1,50"_s);
    f.celula(0, kOneraIpi, u"Não"_s);
    EXPECT_EQ(f.mostrado(1, kLiqTotal), u"53,0000000000"_s);
    // With the IPI marked as not burdening, the 1,50 stays out of the tax and of the net total: 10
    // × 1 = 10.
    EXPECT_EQ(f.mostrado(0, kVrImposto), u"0,00"_s);
    EXPECT_EQ(f.mostrado(0, kLiqTotal), u"10,0000000000"_s);
    // An amount over the digit limit is refused and the cell shows the item as it was.
    f.celula(0, kVrIpi, u"12345678901234"_s);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Valor não pode ser maior que 9.999.999.999.999,99 para Vr. IPI"_s});
    EXPECT_EQ(f.mostrado(0, kVrIpi), u"1,50"_s);
    f.boxes.clear();
    // The tax total takes the burdening 3,00 alone, and the net total is 53 + 10 = 63.
    w.actCalcTotaisExecute();
    EXPECT_EQ(w.edtImposto->text(), u"3,00"_s);
    EXPECT_EQ(w.edtTotalLiq->text(), u"63,00"_s);
    w.actSalvarExecute();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CC_COTACAO_ITEM WHERE COD_COTACAO = 1"_s).toInt(), 2);
    // The saved header adds up the IPI of both items, burdening or not: 3,00 + 1,50 = 4,5. It
    // therefore differs from the 3,00 shown as tax on screen.
    EXPECT_EQ(f.valor(u"SELECT VR_IPI FROM CC_COTACAO WHERE COD_COTACAO = 1"_s).toDouble(), 4.5);
    EXPECT_EQ(f.valor(u"SELECT STATUS FROM CC_LOTE_COTA WHERE COD_LOTE_COTA = 7"_s).toInt(), 1);
    // The lowest value being 3 proves that no line was left at 2.
    EXPECT_EQ(f.valor(u"SELECT MIN(STATUS_COTACAO) FROM CC_REQ_ITEM"_s).toInt(), 3);
    EXPECT_EQ(w.cotacoes().RecordCount(), 1);
    EXPECT_EQ(w.edtCodigo->text(), u"1"_s);
    EXPECT_EQ(w.edtStatus->text(), u"COTAÇÃO VÁLIDA"_s);
    EXPECT_FALSE(w.grbFornecedor->isEnabled());
}

TEST(QuotationEntryWindow, RefusalsOfTheHeaderAndOfTheItems)
{
    // One refused quotation: what is entered, what is typed afterwards and the messages expected.
    // An empty digita means nothing more is typed, and nome tells the cases apart in a failure
    // report.
    struct Caso {
        const char *nome;
        int fornecedor;
        int lote;
        std::function<void(QuotationWindow &)> digita;
        QStringList mensagens;
    };
    // The message lists are complete and in order, covering both the lookups and the save. Batch
    // 8, for instance, yields three: the lookup finds nothing, and the later steps miss the batch.
    // The validity case needs a quotation date later than 17/12/2026.
    const QList<Caso> casos = {
        {"batch with its supplier chosen", 10, 8, {},
         {u"Lote informado não encontrado!"_s, u"Pesquise o lote de cotação!"_s,
          u"Informe o lote de cotação"_s}},
        {"supplier without payment term", 11, 7, {},
         {u"Fornecedor não possui condição de pagamento cadastrada!"_s,
          u"Informe a condição de pagamento"_s}},
        {"cancelled item with a 15-character reason", 10, 7,
         [](QuotationWindow &f) {
             f.celula(0, kCancelado, u"Sim"_s);
             // This is 15 characters with the trailing space, one short of what is accepted.
             f.celula(0, kMotivo, u"SEM ESTOQUE NO "_s);
         },
         {u"Motivo do cancelamento deve ter mais de 15 caracteres!"_s}},
        {"validity before the quotation date", 10, 7,
         [](QuotationWindow &f) { f.form->edtValidade->setDate(QDate(2026, 12, 17)); },
         {u"Data de Validade não pode ser menor que a data de cadastro"_s}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new fixture for each case gives an untouched database and an empty message list, so no
        // case sees the effects of the one before.
        QuotationWindow f;
        f.abre();
        f.novaCotacao(caso.fornecedor, caso.lote);
        // Calling an empty std::function would throw, hence the test.
        if (caso.digita)
            caso.digita(f);
        f.form->actSalvarExecute();
        const QStringList texts = f.boxes.texts();
        EXPECT_EQ(texts, caso.mensagens);
        // A refusal must leave no trace: no quotation, the batch still at 0 and, the highest value
        // being 2, no requisition line moved on.
        EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CC_COTACAO"_s).toInt(), 0);
        EXPECT_EQ(f.valor(u"SELECT STATUS FROM CC_LOTE_COTA WHERE COD_LOTE_COTA = 7"_s).toInt(),
                  0);
        EXPECT_EQ(f.valor(u"SELECT MAX(STATUS_COTACAO) FROM CC_REQ_ITEM"_s).toInt(), 2);
    }
}

TEST(QuotationEntryWindow, CancelledItemWithSixteenCharactersLeavesItsLineAlone)
{
    QuotationWindow f;
    f.abre();
    f.novaCotacao(10, 7);
    f.celula(0, kCancelado, u"Sim"_s);
    // The sixteenth character makes the reason long enough.
    f.celula(0, kMotivo, u"SEM ESTOQUE NO M"_s);
    EXPECT_EQ(f.form->dbgItens->item(0, 0)->foreground().color(), QColor(Qt::red));
    f.form->actSalvarExecute();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    QSqlQuery q = f.db.exec(u"SELECT STATUS_COTACAO FROM CC_REQ_ITEM ORDER BY ITEM"_s);
    QList<int> status;
    while (q.next())
        status << q.value(0).toInt();
    // The line behind the cancelled item 1 stays at 2 and can be quoted again, while the line of
    // item 2 moves to 3.
    EXPECT_EQ(status, (QList<int>{2, 3}));
    EXPECT_EQ(f.valor(u"SELECT USUARIO_CANC_ITEM FROM CC_COTACAO_ITEM WHERE ITEM = 1"_s).toString(),
              u"ANA SOUZA"_s);
}

TEST(QuotationEntryWindow, AlterAndDeleteOnlyWhileValid)
{
    QuotationWindow f;
    TfrmCadCotacao &w = f.abre();
    f.novaCotacao(10, 7);
    w.actSalvarExecute();
    ASSERT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    // The flag is changed behind the window's back, so the dataset has to be refreshed before the
    // window can see it.
    f.db.exec(u"UPDATE CC_COTACAO SET FLAG = 2"_s);
    w.cotacoes().Refresh();
    w.actAlterarExecute();
    w.actExcluirExecute();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Alteração só é permitida para cotação com status igual a \"Válida\""_s,
                           u"Só é permitida exclusão para cotação com status \"Válida\"!"_s}));
    f.boxes.clear();
    // FLAG 0 is the valid state, in which both actions are allowed again.
    f.db.exec(u"UPDATE CC_COTACAO SET FLAG = 0"_s);
    w.cotacoes().Refresh();
    w.actAlterarExecute();
    // An alteration keeps the quotation on its batch: the batch group is locked, while the
    // supplier group is open.
    EXPECT_FALSE(w.grbLote->isEnabled());
    EXPECT_TRUE(w.grbFornecedor->isEnabled());
    f.form->edtPrevEntrega->setDate(QDate(2026, 12, 28));
    w.actSalvarExecute();
    ASSERT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.valor(u"SELECT DATA_PREV_ENTREGA FROM CC_COTACAO"_s).toDate(), QDate(2026, 12, 28));
    // Still two items: saving again must not add the lines a second time.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CC_COTACAO_ITEM"_s).toInt(), 2);
    // The deletion asks for confirmation, so the Yes is queued first. Header and items must both
    // go.
    f.boxes.answerYes();
    w.actExcluirExecute();
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CC_COTACAO"_s).toInt(), 0);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CC_COTACAO_ITEM"_s).toInt(), 0);
}

TEST(QuotationEntryWindow, UserWithoutBuyerRecordSeesItDisabled)
{
    QuotationWindow f;
    // This has to come before abre(), because the buyer is looked up while the window opens.
    f.db.exec(u"UPDATE CC_COMPRADOR SET ATIVO = 'N'"_s);
    TfrmCadCotacao &w = f.abre();
    // An assertion that stops the test, since last() and first() below need at least one message.
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(u"Seu usuário não possui privilégios"_s));
    EXPECT_FALSE(w.pgcPrincipal->isEnabled());
    // The handler is called directly, past the disabled page. The dataset staying inactive shows
    // that no new record was begun.
    w.actNovoExecute();
    EXPECT_EQ(w.cotacoes().State(), db::DatasetState::Inactive);
}

} // namespace
