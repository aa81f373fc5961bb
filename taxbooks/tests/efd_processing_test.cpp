/*
 * Seeds a small company's invoices, entries and voided numbers, runs the EFD processing over one
 * month and reads back the work tables NF_C100, NF_C170, NF_C500 and NF_D100. Control goes from a
 * request (pedido) through PreparaProcessamentoEFD, which reports a refusal or what is already
 * processed, to ProcessaRegistrosEFD, which takes that preparation and a job control; processa
 * goes from the request to the result in one call. The tests cover refusals, identifiers, field
 * values, cleaning, failure, cancelling and two workstations at once. A test that records
 * statements attaches its recorder just before the run and detaches it right after, so its own
 * queries stay out of the record.
 */
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/named_lock.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/two_workstations.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/efd_work_tables.h"
#include "taxbooks/tests/efd_processing_fixture.h"

#include <QSet>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace tarvo::taxbooks::testing;

namespace {

using Efd = EfdFixture;

// Returns the first column of the query in the order the rows arrive, so a caller comparing a list
// of several rows needs an ORDER BY. A NULL reads as 0 through toLongLong and stays in the list,
// which lets a stray row without a number show up in a comparison.
QList<qlonglong> coluna(db::Database &db, const QString &sql, const QVariantList &v = {})
{
    QList<qlonglong> valores;
    QSqlQuery q = db.exec(sql, v);
    while (q.next())
        valores << q.value(0).toLongLong();
    return valores;
}

// One choice of branches and the refusal text expected for it, kept as UTF-8 because the messages
// carry accents.
struct CasoFiliais {
    QList<int> filiais;
    const char *recusa;
};

// A choice is judged by its branches together: 7, a virtual branch, is refused by itself for want
// of its head office. The second company then shows the case where there is no head office to add.
TEST_F(Efd, BranchChoicesAreRefusedBeforeAnythingRuns)
{
    // Company 2 has a virtual branch but no head office.
    filial(2, 1, "N", "N");
    filial(2, 5, "S", "N");
    const CasoFiliais casos[] = {
        {{}, "Filial não selecionada!"},
        {{7},
         "Não permitido apenas filial virtual para processamento. Realizar processamento"
         " junto a Matriz."},
        {{1, 7}, ""},
        {{3, 12}, ""},
    };
    // The list is printed with a failure, because the loop would otherwise not say which choice
    // went wrong.
    for (const CasoFiliais &c : casos)
        EXPECT_EQ(RecusaFiliaisEFD(db, pedido(c.filiais)), QString::fromUtf8(c.recusa))
            << ListaFiliaisEFD(c.filiais).toStdString();
    PedidoProcessamentoEFD semMatriz = pedido({1, 5});
    semMatriz.empresa = 2;
    EXPECT_EQ(RecusaFiliaisEFD(db, semMatriz),
              QStringLiteral("Nenhuma filial matriz cadastrada para a empresa."));
    // Company 2 still has no head office, yet branch 1 alone gives no refusal. What made the
    // request fail was the virtual branch 5 in it, not the state of the company by itself.
    semMatriz.filiais = {1};
    EXPECT_EQ(RecusaFiliaisEFD(db, semMatriz), QString());
}

// Guards the way the branch list travels: it is written as text such as "(3, 12)", but must select
// by whole codes and must not be pasted into a statement as it came.
TEST_F(Efd, BranchListCodesAreTakenWholeAndBound)
{
    EXPECT_EQ(ListaFiliaisEFD({3, 12}), QStringLiteral("(3, 12)"));
    EXPECT_EQ(ListaFiliaisEFD({}), QStringLiteral("()"));
    int lanc = 1;
    // Branches 1 and 123 share digits with 3 and 12, so a selection that compared pieces of the
    // text would let them in. With whole codes, of the four invoices just those of 3 and 12 reach
    // NF_C100.
    for (int div : {1, 3, 12, 123})
        nota(div, lanc++, 100 + div, dia(10));
    const ResultadoProcessamentoEFD r = processa(pedido({3, 12}));
    EXPECT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT COD_DIV FROM NF_C100 ORDER BY COD_DIV")),
              (QList<qlonglong>{3, 12}));
    // A text that is no list of codes never reaches the SQL.
    EXPECT_THROW(SP_ERP_CONSPER_NFC100(db, {.PCOD_EMP = 1,
                                            .PCOD_DIV = QStringLiteral("(3) OR 1=1"),
                                            .PDT_INI = dia(1),
                                            .PDT_FIM = dia(31),
                                            .PTIPO = 0}),
                 Error);
}

// The payment indicator takes only the values valid since 07/2012: 1 with a receivable (an
// invoice's RECEBER, an entry's COBRANCA), otherwise 2 "Outros", never the old 9.
TEST_F(Efd, PaymentIndicatorIsOneWithAReceivableAndTwoWithout)
{
    // Six cases, three for an invoice (nota true) and three for an entry. A nullptr is stored as
    // SQL NULL, so a flag that was never filled is tested apart from an explicit 'N'; both must
    // give 2.
    const struct {
        bool nota;
        const char *cobra;
        const char *esperado;
    } casos[] = {{true, "S", "1"}, {true, "N", "2"}, {true, nullptr, "2"},
                 {false, "S", "1"}, {false, "N", "2"}, {false, nullptr, "2"}};
    int lanc = 0;
    for (const auto &c : casos) {
        ++lanc;
        const QVariant cobra = c.cobra ? QVariant(QString::fromLatin1(c.cobra)) : QVariant();
        if (c.nota) {
            nota(3, lanc, 100 + lanc, dia(10));
            db.exec(QStringLiteral("UPDATE NF_LANC SET RECEBER = ? WHERE COD_LANC = ?"),
                    {cobra, lanc});
        } else {
            movimento(3, lanc, 100 + lanc, dia(10));
            db.exec(QStringLiteral("UPDATE CE_MOVIM SET COBRANCA = ? WHERE LANC = ?"),
                    {cobra, lanc});
        }
    }
    ASSERT_TRUE(processa(pedido({3})).sucesso());
    // The numbering starts again and follows the same order as the seeding loop, so case n is
    // found by the key it was stored with: the first entry, for example, is the fourth case and
    // has LANC 4.
    lanc = 0;
    for (const auto &c : casos) {
        ++lanc;
        // The origin table is part of the search because ID_RELACAO is a key within its own table:
        // NF_LANC and CE_MOVIM may both hold the same number.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT IND_PGTO FROM NF_C100 WHERE TAB_RELACAO = ?"
                                           " AND ID_RELACAO = ?"),
                            {c.nota ? QStringLiteral("NF_LANC") : QStringLiteral("CE_MOVIM"), lanc})
                      .toString()
                      .trimmed(),
                  QString::fromLatin1(c.esperado))
            << lanc;
    }
}

// A month holding nothing but a voided number is refused at the preparation, for types 0, 1 and 2
// alike, and leaves NF_C100 empty. The tests that expect a voided number to be written therefore
// seed an invoice beside it.
TEST_F(Efd, VoidedNumbersAloneAreNoMovement)
{
    inutilizada(1, 1, 200, dia(5));
    for (int tipo : {0, 1, 2}) {
        const PreparacaoEFD prep = PreparaProcessamentoEFD(db, pedido({1}, tipo));
        EXPECT_EQ(prep.recusa, QStringLiteral("Não há nenhum movimento a ser processado para o"
                                              " período desejado."))
            << tipo;
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100")), 0);
}

// One cancellation state: the ERP's record (FLAG 'C') and the authority's (NFE_STATUS '1',
// before the reversal) are both COD_SIT 02; a voided number is model 55 with no key.
TEST_F(Efd, EachOwnDocumentTakesItsSituationModelAndKey)
{
    const char *chave = "35260312345678000195550010000000101000000019";
    // The first four rows cross the two marks of cancellation: neither gives 00, and FLAG 'C'
    // alone, NFE_STATUS '1' alone or both give 02. The fifth, status '2' with situation '8', gives
    // 04. All five are expected to keep their key, the cancelled ones included.
    const struct {
        int nf;
        const char *flag, *status, *situacao, *codSit, *codMod;
    } casos[] = {{10, "I", "0", "5", "00", "55"}, {11, "C", "0", "5", "02", "55"},
                 {12, "I", "1", "5", "02", "55"}, {13, "C", "1", "5", "02", "55"},
                 {14, "I", "2", "8", "04", "55"}};
    for (const auto &c : casos) {
        nota(1, c.nf, c.nf, dia(3));
        db.exec(QStringLiteral("UPDATE NF_LANC SET FLAG = ?, NFE_STATUS = ?, NFE_SITUACAO = ?,"
                               " NFE_CHAVEACESSO = ? WHERE COD_LANC = ?"),
                {QString::fromLatin1(c.flag), QString::fromLatin1(c.status),
                 QString::fromLatin1(c.situacao), QString::fromLatin1(chave), c.nf});
    }
    // The number the ERP voided kept the key its rejected invoice was given.
    inutilizada(1, 20, 20, dia(5));
    db.exec(QStringLiteral("UPDATE NF_LANC_INU SET NFE_CHAVEACESSO = ? WHERE COD_LANC = 20"),
            {QString::fromLatin1(chave)});

    const ResultadoProcessamentoEFD r = processa(pedido({1}));
    ASSERT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();
    // A document that was not written comes back as an empty list, so the comparison fails with
    // its number instead of reading from a query that has no row.
    const auto documento = [&](int nf) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_SIT, COD_MOD, CHV_NFE FROM NF_C100"
                                             " WHERE NUM_DOC = ?"),
                              {nf});
        return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(),
                                      q.value(2).toString()}
                        : QStringList();
    };
    for (const auto &c : casos)
        EXPECT_EQ(documento(c.nf), (QStringList{QString::fromLatin1(c.codSit),
                                                 QString::fromLatin1(c.codMod),
                                                 QString::fromLatin1(chave)}))
            << c.nf;
    EXPECT_EQ(documento(20), (QStringList{QStringLiteral("05"), QStringLiteral("55"), QString()}));
}

// Every voided number is a document of its own: the numbers of a range the authority confirmed
// in the month that no invoice ever held, the one NF_LANC_INU archived (once, though its range
// holds it too) and the one an invoice still holds before the ERP's reversal (never live).
TEST_F(Efd, EveryNumberOfAConfirmedVoidedRangeIsOneVoidedDocument)
{
    inutilizada(1, 20, 30, dia(5));
    nota(1, 21, 33, dia(6));
    // Stores a range as granted: situation 'C' with a protocol date. Both ends belong to the
    // range, so 30 to 32 stands for three numbers and 33 to 33 for one. The date of the grant
    // decides the month, which is why 40 and 41 stay out.
    const auto faixa = [&](int inicio, int fim, QDate concedida) {
        db.exec(QStringLiteral("INSERT INTO NF_INUTILIZACAO_DADOS (INUT_COD_EMP, INUT_COD_DIV,"
                               " INUT_SERIE, INUT_INICIO, INUT_FIM, INUT_SITUACAO,"
                               " INUT_DTHR_PROTOCOLO) VALUES (1, 1, '1', ?, ?, 'C', ?)"),
                {inicio, fim, QDateTime(concedida, QTime(11, 0))});
    };
    faixa(30, 32, dia(7));
    faixa(33, 33, dia(8));
    faixa(40, 41, dia(1).addMonths(1)); // granted the next month
    db.exec(QStringLiteral("INSERT INTO NF_INUTILIZACAO_DADOS (INUT_COD_EMP, INUT_COD_DIV,"
                           " INUT_SERIE, INUT_INICIO, INUT_FIM, INUT_SITUACAO) VALUES"
                           " (1, 1, '1', 50, 50, 'R')")); // asked, never granted

    const ResultadoProcessamentoEFD r = processa(pedido({1}));
    ASSERT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();
    QSqlQuery q = db.exec(QStringLiteral("SELECT NUM_DOC, COD_SIT, COD_MOD, SER, CHV_NFE FROM"
                                         " NF_C100 ORDER BY NUM_DOC"));
    // Each document becomes one line of five fields, so a single comparison checks numbers, order,
    // duplicates and contents. The line ends in a bar because the key, its last field, is empty:
    // "30|05|55|1|". Number 33 must read 05 although invoice 21 still holds it.
    QStringList documentos;
    while (q.next())
        documentos << QStringList{q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).toString(), q.value(3).toString().trimmed(),
                                  q.value(4).toString()}
                          .join(u'|');
    EXPECT_EQ(documentos, (QStringList{QStringLiteral("30|05|55|1|"), QStringLiteral("31|05|55|1|"), QStringLiteral("32|05|55|1|"),
                                       QStringLiteral("33|05|55|1|")}));
}

// The month was processed for transport alone: of the three seeded work rows, the one in NF_D100
// lies inside both the month and the branch. The NF_C100 row is of another month and the NF_C500
// row of another branch, so neither may be reported or removed.
TEST_F(Efd, AnAlreadyProcessedTransportPeriodIsCleanedAloneBeforeTheRun)
{
    nota(1, 1, 10, dia(3));
    movimento(1, 70, 700, dia(4), "57");
    db.exec(QStringLiteral("INSERT INTO NF_D100 (COD_EMP, COD_DIV, ID_D100, DT_A_P) VALUES"
                           " (1, 1, 900, ?)"),
            {dia(2)});
    // Rows outside the run's branches or month stay.
    db.exec(QStringLiteral("INSERT INTO NF_C100 (COD_EMP, COD_DIV, ID_C100, DT_TRIB) VALUES"
                           " (1, 1, 40, ?)"),
            {dia(20, 2)});
    db.exec(QStringLiteral("INSERT INTO NF_C500 (COD_EMP, COD_DIV, ID_C500, DT_ENT) VALUES"
                           " (1, 12, 41, ?)"),
            {dia(2)});
    // The flags tell which tables already hold rows of the request, table by table. One flag set
    // is enough for jaProcessado, and a month already processed is not a refusal: recusa stays
    // empty and the question about reprocessing is left to the caller.
    const PreparacaoEFD prep = PreparaProcessamentoEFD(db, pedido({1}));
    EXPECT_TRUE(prep.recusa.isEmpty());
    EXPECT_TRUE(prep.jaProcessado());
    EXPECT_TRUE(prep.temD100);
    EXPECT_FALSE(prep.temC100);
    EXPECT_FALSE(prep.temC500);
    EXPECT_EQ(PerguntaReprocessamentoEFD(),
              QStringLiteral("Período com notas de saídas já processadas. Deseja reprocessar ?"));
    jobs::JobControl controle;
    EXPECT_TRUE(ProcessaRegistrosEFD(db, pedido({1}), prep, controle).sucesso());
    // The seeded row 900 has no NUM_DOC, so if it had survived, coluna would return a 0 beside
    // 700. The single 700 proves both the removal and the new row.
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT NUM_DOC FROM NF_D100")), (QList<qlonglong>{700}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100 WHERE ID_C100 = 40")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C500 WHERE ID_C500 = 41")), 1);
}

// The work tables already hold a document 500 and an item 1000 from another month, while no
// counter is set by the test. New identifiers must start above what the tables hold, at 501 and
// 1001, or they would collide with the earlier month.
TEST_F(Efd, IdentifiersContinueAboveTheTablesAndItemsAreNumberedAgain)
{
    db.exec(QStringLiteral("INSERT INTO NF_C100 (COD_EMP, COD_DIV, ID_C100, DT_TRIB) VALUES"
                           " (1, 1, 500, ?)"),
            {dia(15, 1)});
    db.exec(QStringLiteral("INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100) VALUES"
                           " (1, 1, 1000, 500)"));
    nota(1, 1, 10, dia(3));
    nota(1, 2, 11, dia(4));
    inutilizada(1, 3, 12, dia(5));
    movimento(1, 80, 800, dia(6));
    // Invoice 10 gets items 3, 7 and 9, with gaps on purpose. Item 3 is product 1 with quantity
    // 1.234, item 7 is product 2 with 2.0 and item 9 is product 1 with 2.0; the three decimals of
    // the first must come through unrounded.
    for (int item : {3, 7, 9})
        itemNota(1, 1, item, item == 7 ? 2 : 1, item == 3 ? 1.234 : 2.0);
    itemNota(1, 2, 1, 3, 5.0);

    const ResultadoProcessamentoEFD r = processa(pedido({1}));
    ASSERT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();
    EXPECT_EQ(coluna(db,
                     QStringLiteral("SELECT ID_C100 FROM NF_C100 WHERE DT_TRIB >= ?"
                                    " ORDER BY ID_C100"),
                     {dia(1)}),
              (QList<qlonglong>{501, 502, 503, 504}));
    // Read by identifier, the numbers show the order of writing: the issued invoices 10 and 11,
    // then the voided 12, then the entry 800. A change in the order of the passes would show here.
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT NUM_DOC FROM NF_C100 WHERE ID_C100 > 500"
                                        " ORDER BY ID_C100")),
              (QList<qlonglong>{10, 11, 12, 800}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COD_SIT FROM NF_C100 WHERE NUM_DOC = 12")),
              QVariant(QStringLiteral("05")));
    // The participant's code carries a prefix, FOR for a supplier and CLI for a customer, so that
    // equal codes in the two registers stay apart.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COD_PART FROM NF_C100 WHERE NUM_DOC = 800")),
              QVariant(QStringLiteral("FOR9")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COD_PART FROM NF_C100 WHERE NUM_DOC = 10")),
              QVariant(QStringLiteral("CLI50")));

    QSqlQuery q = db.exec(QStringLiteral("SELECT ID_C170, NUM_ITEM, QTD, COD_ITEM, IND_APUR, CFOP"
                                         " FROM NF_C170 WHERE ID_C100 = 501 ORDER BY ID_C170"));
    // The stored item numbers 3, 7 and 9 become 1, 2 and 3, and the identifiers rise in the same
    // order.
    const QList<std::tuple<qlonglong, int, double, QString>> esperados{
        {1001, 1, 1.234, QStringLiteral("1")},
        {1002, 2, 2.0, QStringLiteral("2")},
        {1003, 3, 2.0, QStringLiteral("1")}};
    for (const auto &[id, numero, qtd, produto] : esperados) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toLongLong(), id);
        EXPECT_EQ(q.value(1).toInt(), numero);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), qtd);
        EXPECT_EQ(q.value(3).toString(), produto);
        // No parameters row for the company: an empty indicator.
        EXPECT_TRUE(q.value(4).toString().isEmpty());
        EXPECT_EQ(q.value(5).toInt(), 5102);
    }
    EXPECT_FALSE(q.next());
    // The item of the second invoice follows directly on the first invoice's block: 1001 to 1003
    // are taken, so it gets 1004.
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT ID_C170 FROM NF_C170 WHERE ID_C100 = 502")),
              (QList<qlonglong>{1004}));
}

// Branch 7 is virtual and reports to head office 1. Its invoice and its entry must appear in
// NF_C100 under branch 1, while its bill, of model 06, goes to NF_C500 under its own code.
TEST_F(Efd, VirtualBranchDocumentsGoToTheHeadOfficeWithItsDates)
{
    // The date type is set on the head office, though the documents belong to branch 7. The
    // document date that comes out as day 4 for an invoice of day 3 therefore shows that the
    // setting was read from branch 1.
    db.exec(QStringLiteral("UPDATE TDIVISAO SET TIPO_DATAFISCAL = 1 WHERE COD_DIV = 1"));
    nota(7, 1, 10, dia(3));
    movimento(7, 80, 800, dia(6));
    movimento(7, 81, 810, dia(7), "06");
    ASSERT_TRUE(processa(pedido({1, 7})).sucesso());
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV, DT_DOC, DT_E_S, DT_TRIB FROM NF_C100"
                                         " ORDER BY NUM_DOC"));
    // The invoice: the head office's date type gives DT_E_S as DT_DOC; NF_LANC's tax date is
    // its issue date.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(db::toDate(q.value(1)), dia(4));
    EXPECT_EQ(db::toDate(q.value(3)), dia(3));
    // The entry keeps its issue date; its tax date is the entry date.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(db::toDate(q.value(1)), dia(4));
    EXPECT_EQ(db::toDate(q.value(3)), dia(6));
    // The bill keeps the virtual branch.
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT COD_DIV FROM NF_C500")), (QList<qlonglong>{7}));
}

// The request names 3 and 7 but not 1, the head office of 7. Branch 1 is processed along with
// them, so its own invoice 20 is written as well.
TEST_F(Efd, AVirtualBranchWithoutItsHeadOfficeTakesTheHeadOfficeAlong)
{
    nota(7, 1, 10, dia(3));
    itemNota(7, 1, 1, 1, 1.0);
    nota(1, 2, 20, dia(4));
    nota(3, 3, 30, dia(5));
    // The first round finds nothing processed and the second finds the rows of the first. Those of
    // branch 7 were stored under branch 1, so a search or a cleaning limited to the codes asked
    // for would miss them, and invoices 10 and 20 would stand twice after the second round.
    for (int vez = 0; vez < 2; ++vez) {
        const PreparacaoEFD prep = PreparaProcessamentoEFD(db, pedido({3, 7}));
        EXPECT_EQ(prep.temC100, vez == 1);
        jobs::JobControl controle;
        ASSERT_TRUE(ProcessaRegistrosEFD(db, pedido({3, 7}), prep, controle).sucesso());
    }
    // The virtual branch's invoice and its item were found again under the head office, and the
    // second run replaced the first instead of adding to it.
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT NUM_DOC FROM NF_C100 ORDER BY NUM_DOC")),
              (QList<qlonglong>{10, 20, 30}));
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT COD_DIV FROM NF_C100 ORDER BY NUM_DOC")),
              (QList<qlonglong>{1, 1, 3}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C170")), 1);
}

// Two runs over the same month must end with one document and two items. Items left behind by the
// first run would make four; the last query also makes sure that the two which remain hang on a
// document that exists.
TEST_F(Efd, ReprocessingRemovesTheItemsOfTheRemovedDocuments)
{
    nota(1, 1, 10, dia(3));
    itemNota(1, 1, 1, 1, 1.0);
    itemNota(1, 1, 2, 2, 1.0);
    ASSERT_TRUE(processa(pedido({1})).sucesso());
    ASSERT_TRUE(processa(pedido({1})).sucesso());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C170")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C170 I WHERE NOT EXISTS (SELECT 1"
                                   " FROM NF_C100 D WHERE D.ID_C100 = I.ID_C100)")),
              0);
}

// The documents a cleaning may meet, each with one item: the period's exits of branch 1 (more
// than two batches of keys), its entries and consumer coupons, and exits it must leave alone.
enum class Tipo { Saida, Entrada, Cupom, OutroMes, OutraFilial, OutraEmpresa };

// Each kind differs from a plain exit in one respect: an entry in IND_OPER, a coupon in its model
// 65, and the last three in month, branch or company. A cleaning that ignores one of these
// conditions is thus caught by one kind of row. The other dates spread over days 1 to 28 by the
// identifier.
void documentoComItem(db::Database &db, qint64 id, Tipo tipo)
{
    const bool outraEmpresa = tipo == Tipo::OutraEmpresa;
    db.exec(QStringLiteral("INSERT INTO NF_C100 (COD_EMP, COD_DIV, ID_C100, IND_OPER, COD_MOD,"
                           " DT_TRIB) VALUES (?, ?, ?, ?, ?, ?)"),
            {outraEmpresa ? 2 : 1, tipo == Tipo::OutraFilial ? 3 : 1, id,
             QString::fromLatin1(tipo == Tipo::Entrada ? "0" : "1"),
             QString::fromLatin1(tipo == Tipo::Cupom ? "65" : "55"),
             tipo == Tipo::OutroMes ? dia(28, 2) : dia(1 + int(id % 28))});
    // The item is stored under branch 1 even when its document is of branch 3, so the right items
    // can be told by their document's key and not by their own branch. Ten times the document's
    // identifier keeps the item keys unique and different from the document keys.
    db.exec(QStringLiteral("INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100, NUM_ITEM)"
                           " VALUES (?, 1, ?, ?, 1)"),
            {outraEmpresa ? 2 : 1, id * 10, id});
}

// The cleaning goes by the keys of the period's documents of the type, in batches: exactly those
// documents and their items go, whatever keys lie between them.
TEST_F(Efd, CleaningRemovesThePeriodsDocumentsOfTheTypeWithTheirItemsAndNoOthers)
{
    // Counts all the documents, not just the exits: the other kinds stand at n = 3, 10 and so on
    // up to 1200, which makes 172 of them and leaves 1031 exits.
    constexpr int kSaidas = 1203;
    const Tipo outros[] = {Tipo::Entrada, Tipo::Cupom, Tipo::OutroMes, Tipo::OutraFilial,
                           Tipo::OutraEmpresa};
    // Gives for each PTIPO the kinds that must go: 1 the exits, 2 the entries, 3 the consumer
    // coupons, and 0 all three. Rows of another month, branch or company are in none of the lists
    // and must outlive every case.
    const struct {
        int tipo;
        QList<Tipo> removidos;
    } casos[] = {{1, {Tipo::Saida}},
                 {2, {Tipo::Entrada}},
                 {3, {Tipo::Cupom}},
                 {0, {Tipo::Saida, Tipo::Entrada, Tipo::Cupom}}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        // Each case starts from empty tables and identifier 1. The thousands of inserts share one
        // transaction, which is committed before the cleaning is called, so the cleaning works on
        // stored rows.
        db::Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM NF_C170"));
        db.exec(QStringLiteral("DELETE FROM NF_C100"));
        // every seventh key is one of the others, so they lie among the exits' keys
        QList<qlonglong> ficam;
        qint64 id = 1;
        for (int n = 0; n < kSaidas; ++n, ++id) {
            // The other kinds take turns: n = 3 is an entry, n = 10 a coupon, n = 17 a document of
            // another month, and after five of them, at n = 38, an entry again. The identifier is
            // n + 1, so the first entry has key 4.
            const Tipo tipo = n % 7 == 3 ? outros[(n / 7) % 5] : Tipo::Saida;
            documentoComItem(db, id, tipo);
            if (!caso.removidos.contains(tipo))
                ficam << id;
        }
        tx.commit();

        SP_ERP_LIMPEZA_NFC100(
            db, {.PCOD_EMP = 1, .PCOD_DIV = QStringLiteral("(1)"), .PDT_INI = dia(1),
                 .PDT_FIM = dia(31), .PTIPO = caso.tipo});
        // The survivors were collected in ascending order, hence the ORDER BY. With one item to a
        // document, the same list must come from NF_C170: an extra key there is an orphaned item,
        // a missing one an item lost from a document that stays.
        EXPECT_EQ(coluna(db, QStringLiteral("SELECT ID_C100 FROM NF_C100 ORDER BY ID_C100")),
                  ficam);
        EXPECT_EQ(coluna(db, QStringLiteral("SELECT ID_C100 FROM NF_C170 ORDER BY ID_C100")),
                  ficam);
    }
}

// The items' identifiers are taken from the counter before the items are written, and the
// counter moves on by the items written: the items are never counted by a pass of their own.
TEST_F(Efd, TheItemCounterMovesOnByTheItemsWritten)
{
    nota(1, 1, 10, dia(3));
    for (int item : {1, 2, 3})
        itemNota(1, 1, item, item, 1.0);
    const auto contador = [this] {
        return db::counterValue(db, QStringLiteral("NF_C170"), QString());
    };

    // Recording covers the first run alone. The check further down looks for a statement that has
    // both COUNT(*) and NF_LANC_ITEM, which would be an extra pass over the items just to count
    // them.
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_TRUE(processa(pedido({1})).sucesso());
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT ID_C170 FROM NF_C170 ORDER BY ID_C170")),
              (QList<qlonglong>{1, 2, 3}));
    EXPECT_EQ(contador(), 3);
    for (const db::RecordedStatement &c : gravador.statements())
        EXPECT_FALSE(c.sql.contains(QLatin1String("COUNT(*)")) &&
                     c.sql.contains(QLatin1String("NF_LANC_ITEM")))
            << c.sql.toStdString();

    // Processed again, the month's items continue above the counter.
    ASSERT_TRUE(processa(pedido({1})).sucesso());
    // The first run's items are gone by now, but their identifiers are not given out again: 1 to 3
    // are followed by 4 to 6.
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT ID_C170 FROM NF_C170 ORDER BY ID_C170")),
              (QList<qlonglong>{4, 5, 6}));
    EXPECT_EQ(contador(), 6);

    // A month whose documents have no items leaves the counter where it was.
    nota(1, 2, 11, dia(3, 4));
    // The request is filled by position: company, branches, first day, last day and type. It
    // covers the following month, so the three items of the earlier month must also still be
    // there.
    ASSERT_TRUE(processa({1, {1}, dia(1, 4), dia(30, 4), 0}).sucesso());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100 WHERE NUM_DOC = 11")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C170")), 3);
    EXPECT_EQ(contador(), 6);
}

// What an item states as the invoice and the movement keep it: an invoice item of the header's
// own CFOP keeps none and takes the header's; an invoice item's total is net of its discount,
// which the item's value carries again; a movement's CST of two digits takes the goods' origin.
TEST_F(Efd, ItemsTakeTheHeadersCfopTheirValueBeforeDiscountAndTheOriginOfTheirCst)
{
    // Item 1 has no CFOP of its own and a net total of 9.5 with 0.5 of discount: it must state
    // 5102, from the header, and 9.5 + 0.5 = 10. Item 2 has its own CFOP 5405 and no discount, so
    // both its CFOP and its value stay as stored.
    nota(1, 1, 10, dia(3));
    itemNota(1, 1, 1, 1, 1.0);
    itemNota(1, 1, 2, 2, 1.0);
    db.exec(QStringLiteral("UPDATE NF_LANC SET CFOP = '5102' WHERE COD_LANC = 1"));
    db.exec(QStringLiteral("UPDATE NF_LANC_ITEM SET CFOP_NFS = NULL, VR_TOTAL = 9.5,"
                           " VR_DESCONTO = 0.5 WHERE COD_LANC = 1 AND ITEM = 1"));
    db.exec(QStringLiteral("UPDATE NF_LANC_ITEM SET CFOP_NFS = '5405' WHERE COD_LANC = 1"
                           " AND ITEM = 2"));
    movimento(1, 2, 555, dia(12));
    // Gives product 3 an origin for the second movement item, which has none itself. The three
    // items show the order of choice: '00' with its own origin '1' becomes 100, '00' without one
    // takes the product's '2' and becomes 200, and '060' already has three digits and is left
    // alone in spite of its origin '1'.
    db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET ORIG_MERC = '2' WHERE COD_PROD = 3"));
    db.exec(QStringLiteral("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO,"
                           " PRODUTO, QTD, VR_TOTAL, CST, CFOP_NFE, ORIG_MERC) VALUES"
                           " (1, 2, 1, 1, '1', 1, 80, '00', '1102', '1'),"
                           " (1, 2, 2, 1, '3', 1, 20, '00', '1102', NULL),"
                           " (1, 2, 3, 1, '2', 1, 10, '060', '1102', '1')"));
    ASSERT_TRUE(processa(pedido({1})).sucesso());
    // Writes each item as CFOP, value, discount and CST in one text. The numbers print in their
    // shortest form, 10 rather than 10.00, and an empty CST leaves the space at the end that the
    // invoice's expected texts show.
    const auto itens = [this](const char *tabela) {
        QStringList r;
        QSqlQuery q = db.exec(QStringLiteral("SELECT I.CFOP, I.VL_ITEM, I.VL_DESC, I.CST_ICMS"
                                             " FROM NF_C170 I JOIN NF_C100 D ON D.ID_C100 ="
                                             " I.ID_C100 WHERE D.TAB_RELACAO = ?"
                                             " ORDER BY I.NUM_ITEM"),
                              {QString::fromLatin1(tabela)});
        while (q.next())
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toDouble())
                     .arg(q.value(2).toDouble())
                     .arg(q.value(3).toString().trimmed());
        return r;
    };
    EXPECT_EQ(itens("NF_LANC"),
              (QStringList{QStringLiteral("5102 10 0.5 "), QStringLiteral("5405 10 0 ")}));
    EXPECT_EQ(itens("CE_MOVIM"),
              (QStringList{QStringLiteral("1102 80 0 100"), QStringLiteral("1102 20 0 200"),
                           QStringLiteral("1102 10 0 060")}));
}

// "XX" is how an item whose treatment charges no IPI keeps its IPI situation: no CST of the
// table, so the item goes with no IPI fields at all; an item with IPI keeps its own.
TEST_F(Efd, AnItemWithoutIpiGoesWithNoIpiFields)
{
    // The items marked 'XX' still have zeros stored, and the invoice's also a framing code 999.
    // None of that may come through: all five IPI columns have to be NULL.
    nota(1, 1, 10, dia(3));
    itemNota(1, 1, 1, 1, 1.0);
    itemNota(1, 1, 2, 2, 1.0);
    db.exec(QStringLiteral("UPDATE NF_LANC_ITEM SET CST_IPI = 'XX', PERC_IPI = 0, VR_IPI = 0,"
                           " COD_ENQUAD_IPI = '999' WHERE COD_LANC = 1 AND ITEM = 1"));
    db.exec(QStringLiteral("UPDATE NF_LANC_ITEM SET CST_IPI = '50', BC_IPI = 10, PERC_IPI = 10,"
                           " VR_IPI = 1, COD_ENQUAD_IPI = '999' WHERE COD_LANC = 1 AND ITEM = 2"));
    movimento(1, 2, 555, dia(12));
    db.exec(QStringLiteral("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO,"
                           " PRODUTO, QTD, VR_TOTAL, CST, CFOP_NFE, CST_IPI, PERC_IPI, VLR_IPI)"
                           " VALUES (1, 2, 1, 1, '1', 1, 80, '00', '1102', 'XX', 0, 0),"
                           " (1, 2, 2, 1, '2', 1, 20, '00', '1102', '49', 0, 0)"));
    ASSERT_TRUE(processa(pedido({1})).sucesso());
    QStringList ipi;
    QSqlQuery q = db.exec(QStringLiteral("SELECT D.TAB_RELACAO, I.CST_IPI, I.COD_ENQ, I.VL_BC_IPI,"
                                         " I.ALIQ_IPI, I.VL_IPI FROM NF_C170 I JOIN NF_C100 D"
                                         " ON D.ID_C100 = I.ID_C100"
                                         " ORDER BY D.TAB_RELACAO, I.NUM_ITEM"));
    while (q.next()) {
        QStringList campos{q.value(0).toString()};
        // A NULL is shown as "-" and a stored zero as "0", since that difference is what the test
        // is about. The movement's item with CST 49 gives "49 - - 0 0": its zero rate and value
        // are kept, while the code and the base, which were not filled, stay NULL.
        for (int c = 1; c <= 5; ++c)
            campos << (q.value(c).isNull() ? QStringLiteral("-")
                       : c >= 3        ? QString::number(q.value(c).toDouble())
                                       : q.value(c).toString().trimmed());
        ipi << campos.join(QLatin1Char(' '));
    }
    EXPECT_EQ(ipi, (QStringList{QStringLiteral("CE_MOVIM - - - - -"),
                                QStringLiteral("CE_MOVIM 49 - - 0 0"),
                                QStringLiteral("NF_LANC - - - - -"),
                                QStringLiteral("NF_LANC 50 999 10 10 1")}));
}

// The entries of models 06 and 57 would be written to NF_C500 and NF_D100 by a run of type 0.
// Types 1 and 3 must leave both tables empty, and the one NF_C100 row is the invoice, from the run
// of type 1.
TEST_F(Efd, ExitAndConsumerRunsWriteNoBillsNorTransport)
{
    nota(1, 1, 10, dia(3));
    movimento(1, 81, 810, dia(7), "06");
    movimento(1, 82, 820, dia(7), "57");
    for (int tipo : {1, 3}) {
        const PedidoProcessamentoEFD p = pedido({1}, tipo);
        const PreparacaoEFD prep = PreparaProcessamentoEFD(db, p);
        if (!prep.recusa.isEmpty())
            continue; // type 3: no consumer documents here
        jobs::JobControl controle;
        EXPECT_TRUE(ProcessaRegistrosEFD(db, p, prep, controle).sucesso()) << tipo;
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C500")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_D100")), 0);
}

// The work table refusing document number 11, as a failing insert would.
void recusaDocumento11(db::Database &db)
{
    // Makes the database itself raise the error, so that the failure arrives in the middle of a
    // pass like a real one. PostgreSQL needs a function for the trigger to call, while SQLite
    // takes the RAISE in the trigger's body. Both use the text 'falha simulada', which the test
    // looks for in the reported error.
    if (db.engine() == db::Engine::Postgres) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION RECUSA_DOC_11() RETURNS trigger AS $$"
                               " BEGIN IF NEW.NUM_DOC = 11 THEN RAISE EXCEPTION 'falha simulada';"
                               " END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER RECUSA_DOC_11 BEFORE INSERT ON NF_C100 FOR EACH ROW"
                               " EXECUTE FUNCTION RECUSA_DOC_11()"));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER RECUSA_DOC_11 BEFORE INSERT ON NF_C100"
                               " WHEN NEW.NUM_DOC = 11 BEGIN SELECT RAISE(ABORT, 'falha simulada');"
                               " END"));
    }
}

// Document 10 is accepted by the trigger and 11 is refused, so the failing pass already had work
// to undo. Its rows must vanish together, invoice 10 and its item included, while the passes for
// voided numbers, bills and transport still keep theirs.
TEST_F(Efd, AFailingPassKeepsNoneOfItsRowsAndTheLaterStepsRun)
{
    nota(1, 1, 10, dia(3));
    nota(1, 2, 11, dia(4));
    itemNota(1, 1, 1, 1, 1.0);
    inutilizada(1, 3, 12, dia(5));
    movimento(1, 81, 810, dia(7), "06");
    movimento(1, 82, 820, dia(7), "57");
    recusaDocumento11(db);
    const ResultadoProcessamentoEFD r = processa(pedido({1}));
    EXPECT_FALSE(r.sucesso());
    // The run does not throw for a failed pass: it reports it in erros and goes on. One entry
    // means that the later passes added no error of their own.
    ASSERT_EQ(r.erros.size(), 1);
    EXPECT_TRUE(r.erros.constFirst().startsWith(
        QStringLiteral("Erro ao processar NFs Emitidas para SPED! Msg Org: ")));
    EXPECT_TRUE(r.erros.constFirst().contains(QStringLiteral("falha simulada")));
    // The issued pass wrote nothing; the voided numbers, bills and transport were written.
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT NUM_DOC FROM NF_C100")), (QList<qlonglong>{12}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C170")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C500")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_D100")), 1);
}

// Asks the run to stop at its first document written.
struct CancelaNoPrimeiro : jobs::JobObserver {
    void jobChanged(jobs::JobControl &c) override
    {
        // Waits until the position has moved, so that the cancel comes once writing is under way
        // and there is something to undo.
        if (c.position() > 0)
            c.requestCancel();
    }
};

// By the time the cancel arrives, the second run is already replacing the month. Its new rows must
// go and the earlier ones must be back, as if it had not been started.
TEST_F(Efd, ACancelLeavesTheEarlierProcessing)
{
    nota(1, 1, 10, dia(3));
    nota(1, 2, 11, dia(4));
    itemNota(1, 1, 1, 1, 1.0);
    ASSERT_TRUE(processa(pedido({1})).sucesso());
    // The identifiers are kept, not the count, because a second run carried through to its end
    // would also leave two documents.
    const QList<qlonglong> antes = coluna(db, QStringLiteral("SELECT ID_C100 FROM NF_C100"
                                                             " ORDER BY ID_C100"));
    const PreparacaoEFD prep = PreparaProcessamentoEFD(db, pedido({1}));
    ASSERT_TRUE(prep.temC100);
    CancelaNoPrimeiro observador;
    ResultadoProcessamentoEFD resultado;
    const jobs::JobOutcome fim =
        jobs::runJobHere(JobProcessamentoEFD(db, pedido({1}), prep, resultado), &observador);
    EXPECT_TRUE(fim.cancelado());
    EXPECT_EQ(coluna(db, QStringLiteral("SELECT ID_C100 FROM NF_C100 ORDER BY ID_C100")), antes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C170")), 1);
}

TEST_F(Efd, TwoWorkstationsProcessingTwoBranchesNeverShareIdentifiers)
{
    for (int n = 0; n < 6; ++n)
        for (int div : {3, 12}) {
            // The entry numbers are 300 to 305 for branch 3 and 1200 to 1205 for branch 12, so no
            // two invoices share one.
            const int lanc = div * 100 + n;
            nota(div, lanc, lanc, dia(2 + n));
            itemNota(div, lanc, 1, 1, 1.0);
            itemNota(div, lanc, 2, 2, 1.0);
        }
    // Each workstation takes one branch on its own connection, so both draw identifiers from the
    // same company's tables at the same time. A result with errors is thrown as an Error, so a
    // failed run is not mistaken for a finished one.
    tarvo::testing::onTwoWorkstations(t, QStringLiteral("EFD"), [](int w, db::Database &banco) {
        const PedidoProcessamentoEFD p{1, {w == 0 ? 3 : 12}, dia(1), dia(31), 0};
        jobs::JobControl controle;
        const ResultadoProcessamentoEFD r =
            ProcessaRegistrosEFD(banco, p, PreparaProcessamentoEFD(banco, p), controle);
        if (!r.sucesso())
            throw Error(r.erros.join(u'\n'));
    });
    for (const char *sql : {"SELECT ID_C100 FROM NF_C100", "SELECT ID_C170 FROM NF_C170"}) {
        const QList<qlonglong> ids = coluna(db, QString::fromLatin1(sql));
        // A set drops repeated values, so equal sizes mean that no identifier was given twice. The
        // totals checked next, 12 documents and 24 items, keep an empty or half-written table from
        // passing as free of duplicates.
        EXPECT_EQ(ids.size(), QSet<qlonglong>(ids.begin(), ids.end()).size()) << sql;
        EXPECT_EQ(ids.size(), QString::fromLatin1(sql).contains(u"C170") ? 24 : 12) << sql;
    }
}

// The lock is named by company and branch and is held here through a second connection, which has
// to stay open with the lock while processa runs. Branch 1 of the request is free, but one held
// branch refuses the whole request, and nothing is written for either.
TEST_F(Efd, ABranchBeingProcessedElsewhereIsRefused)
{
    nota(3, 1, 10, dia(3));
    const std::unique_ptr<db::Database> outra = t.openAnother(QStringLiteral("outra estação"));
    const auto trava = db::NamedLock::tryAcquire(*outra, QStringLiteral("PROCESSAMENTO_EFD/1/3"));
    ASSERT_NE(trava, nullptr);
    // This refusal comes as an exception and not in the result's erros, so a call that simply
    // returns has to be marked as a failure by hand.
    try {
        processa(pedido({1, 3}));
        ADD_FAILURE() << "processed a branch another workstation holds";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("A filial 3 já está sendo processada em outra estação."));
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100")), 0);
}

// Adds one product at a time, so each answer is tied to the row just inserted: type '07' does not
// count, nor does a '00' product of company 2. The '00' product of company 1 without an account
// turns the answer to true.
TEST_F(Efd, ProductsWithoutInventoryAccountAreFound)
{
    EXPECT_FALSE(ExistemProdutosSemContaInventario(db, 1));
    db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, TIPO_ITEM) VALUES"
                           " (1, 20, '07')"));
    EXPECT_FALSE(ExistemProdutosSemContaInventario(db, 1));
    db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, TIPO_ITEM) VALUES"
                           " (2, 21, '00')"));
    EXPECT_FALSE(ExistemProdutosSemContaInventario(db, 1));
    db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, TIPO_ITEM) VALUES"
                           " (1, 22, '00')"));
    EXPECT_TRUE(ExistemProdutosSemContaInventario(db, 1));
}

} // namespace

// The company's limit is stored in seconds and set on the PostgreSQL session in milliseconds: 45
// becomes "45000". When the run is over the session must be back at 0, no limit, or later work on
// the same connection would inherit it.
TEST_F(Efd, TheRunHoldsTheCompanysTimeLimit)
{
    nota(1, 1, 10, dia(3));
    db.exec(QStringLiteral("INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, TMP_TIME_OUT) VALUES (1, 45)"));
    const PreparacaoEFD prep = PreparaProcessamentoEFD(db, pedido({1}));
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    jobs::JobControl controle;
    EXPECT_TRUE(ProcessaRegistrosEFD(db, pedido({1}), prep, controle).sucesso());
    db.setStatementRecorder(nullptr);
    if (db.engine() != db::Engine::Postgres)
        return; // SQLite's limit is a progress handler, no statement
    // Collects the first bound value of the statements that set the limit, in the order they ran.
    // The first one has to be the company's limit; those that follow are not checked.
    QVariantList limites;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(QStringLiteral("statement_timeout")) && s.sql.contains(QStringLiteral("set_config")))
            limites << s.firstValues.value(0);
    ASSERT_FALSE(limites.isEmpty());
    EXPECT_EQ(limites.first().toString(), QStringLiteral("45000"));
    EXPECT_EQ(db.scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("0"));
}

// A deferral's item (CST 51) states the ICMS the invoice charges, its deferred part left out:
// the invoice's header (its C100) and its NF-e say 12,00 and 12,72, so its items do, and C190
// adds up to C100. The other item keeps its ICMS as stored.
TEST_F(Efd, ADeferredItemStatesTheIcmsTheInvoiceChargesLessItsDeferredPart)
{
    nota(1, 1, 10, dia(3));
    for (int item : {1, 2, 3})
        itemNota(1, 1, item, item, 1.0);
    struct Item {
        int item;
        const char *sitTrib;
        double bc, icms, diferido; // as the invoice's computation stored them
        double vlIcms;             // what the item states
    };
    // Worked through: 18.00 - 6.00 = 12.00 and 19.08 - 6.36 = 12.72, while the third item has
    // nothing deferred and keeps 1.80. Together they make 26.52, the ICMS stored in the header
    // below, and the bases 100 + 106 + 10 make its 216.
    const Item itens[] = {{1, "051", 100.00, 18.00, 6.00, 12.00},
                          {2, "051", 106.00, 19.08, 6.36, 12.72},
                          {3, "000", 10.00, 1.80, 0.00, 1.80}};
    // A deferred part of zero is stored as NULL, so the third item also shows that a missing value
    // does not wipe out the ICMS in the subtraction.
    for (const Item &i : itens)
        db.exec(QStringLiteral("UPDATE NF_LANC_ITEM SET SIT_TRIB = ?, ICMS = 18, BC_ICMS = ?,"
                               " VR_ICMS = ?, VR_ICMS_DIFERIDO = ? WHERE COD_LANC = 1 AND"
                               " ITEM = ?"),
                {QString::fromLatin1(i.sitTrib), i.bc, i.icms,
                 i.diferido > 0 ? QVariant(i.diferido) : QVariant(), i.item});
    db.exec(QStringLiteral("UPDATE NF_LANC SET BASE_ICMS = 216, VR_ICMS = 26.52 WHERE"
                           " COD_LANC = 1"));
    ASSERT_TRUE(processa(pedido({1})).sucesso());
    QSqlQuery q = db.exec(QStringLiteral("SELECT I.VL_BC_ICMS, I.VL_ICMS FROM NF_C170 I"
                                         " JOIN NF_C100 D ON D.ID_C100 = I.ID_C100"
                                         " WHERE D.TAB_RELACAO = 'NF_LANC' ORDER BY I.NUM_ITEM"));
    double soma = 0;
    for (const Item &i : itens) {
        SCOPED_TRACE(i.item);
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), i.bc);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), i.vlIcms);
        soma += q.value(1).toDouble();
    }
    EXPECT_FALSE(q.next());
    // The sum of the items is rounded to two places before the comparison, because adding doubles
    // can leave a remainder far below a cent that the stored header value does not have.
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT VL_ICMS FROM NF_C100"
                                              " WHERE TAB_RELACAO = 'NF_LANC'"))
                         .toDouble(),
                     ArredondaValor(soma, 2));
}
