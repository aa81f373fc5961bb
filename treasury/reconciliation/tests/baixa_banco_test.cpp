/*
 * Exercises settling a title out of the bank reconciliation, from a statement line or from an
 * existing cash entry, against a real test database. Each test builds its own Banco, makes a
 * settlement with baixa, wraps it with pedido, usually asks VerificaConciliacaoBanco for a verdict
 * and then writes with GravaConciliacaoBanco. The results are read back from the tables: the
 * settlement, the cash entry, the statement line and the batch must agree on amounts and numbers.
 * Refusals are checked for leaving nothing behind, also when the writer is called without heeding
 * the verdict.
 */
#include "treasury/reconciliation/baixa_banco.h"

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace tarvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Bank holder 4 of branch 1 (closed on 31/10/2026), bound to receivables and payables, posting
// "NF" titles of series "1" paid by form 1; settlement events "110" (receipts) and "210"
// (payments). Customer 20 owes receivable 4711 of 250,00 dated 20/11; expense account 31 owes
// payable 812 "DP" of 80,00. Line 31 is a credit of 250,00 and line 32 a debit of 80,00, both
// of 25/11; entry 51 a keyed credit of 250,00 that day. User 7 "ANA" may settle payables.
struct Banco {
    // Must stay the first member: db below is a reference into it, and members are initialised in
    // the order they are declared. The CREATE TABLE text adds a supplier table to the registered
    // schemas; it is left empty, so code 31 can only be found as an expense account.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
                    collection::registerCollectionSchema, treasury::registerTreasurySchema,
                    payables::registerPayablesSchema, stock::registerStockSchema,
                    sales::registerSalesSchema},
                   u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT"
                   " NULL, FANTASIA VARCHAR(40), RAZAO_SOCIAL VARCHAR(50), CNPJ VARCHAR(14),"
                   " PRIMARY KEY (COD_EMP, COD_FORN))"_s};
    db::Database &db = t.db();
    // Collects the messages shown during a test, so that assertions can compare them or print them
    // when a verdict is not the expected one.
    ScriptedMessages caixas;
    const QDateTime dia = QDate(2026, 11, 25).startOfDay();

    Banco()
    {
        // The company data is set through static calls and outlives this object, which is why the
        // destructor resets it.
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        // One day after the statement lines and six after the receivable's date, so a test can
        // tell which of the three dates a settlement was given.
        db.setFixedClock(QDateTime(QDate(2026, 11, 26), QTime(9, 0)));
        // Parameters, holder, events, parties and the user's rights go in first, each as a
        // statement of its own. Rows whose dates are bound as parameters follow separately.
        for (const char *sql : {
                 "INSERT INTO TPARAMETROS (COD_EMP, LOTE_CR, COD_BAIXA_CB, DESPESAS_EXTRAS) VALUES"
                 " (1, 100, 10, 900)",
                 "INSERT INTO CR_PARAMETROS (OBRIG_VINC_CXBC) VALUES ('N')",
                 "INSERT INTO CP_PARAMETROS (COD_EMP, OBRIG_VINC_CXBC) VALUES (1, 'N')",
                 "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1,"
                 " 'BOLETO', 'N')",
                 "INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, COD_BAN,"
                 " AGENCIA, CC, CONC_PORT, INTEGRA_CR, INTEGRA_CP, FPG_PAD, TIT_SERIE) VALUES (1,"
                 " 1, 4, 'BANCO', 341, '0123', '45678', 'S', 'S', 'S', 1, '1')",
                 "INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES (1,"
                 " 1, 4, '2026-10-31', 0)",
                 "INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, DESCRICAO, COD_FPG, TIPO_DOCTO,"
                 " COD_FIL, COD_PORT) VALUES (1, 1, 'BANCO', 1, 'NF', 1, 4)",
                 "INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, HAB_LANCPARTIDADOBRADA,"
                 " DT_INTEGRACAO, COD_CTA_LIQREC, COD_CTA_LIQPAG) VALUES (1, 1, 'N', 0, '110',"
                 " '210')",
                 "INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO) VALUES (1, 1, 1,"
                 " 'OPERACIONAL')",
                 "INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO, DEB_CRED,"
                 " HISTORICO_PADRAO) VALUES (1, 1, '110', 1, 'LIQ. RECEBER', 'C', 'RECEBIMENTO"
                 " DE TITULO'), (1, 1, '210', 1, 'LIQ. PAGAR', 'D', 'PAGAMENTO DE TITULO'), (1,"
                 " 1, '101', 1, 'DEPOSITOS', 'C', NULL)",
                 "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 20,"
                 " 'MERCADO SAO JOAO')",
                 "INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, 31,"
                 " 'ENERGIA')",
                 "INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'ANA')",
                 "INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                 " PRODUTO) VALUES ('Contas a Pagar', 1, 2, 'Baixa - C.P', 'S', 'S', 1)",
                 "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                 " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Contas a Pagar', 1, 2, 'S', 'S',"
                 " 'S')",
             })
            db.exec(QString::fromLatin1(sql));
        // Dated after the closing of 31/10, so the settlement is allowed; RefusalsWriteNothing
        // moves this date back onto the closing day.
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR, SITUACAO) VALUES (1, 1, 4711, 'NF', '1', 20, ?, 250, 'A')"_s,
                {QDate(2026, 11, 20).startOfDay()});
        // The only instalment carries the full 250,00. DT_PAGTO is left out and stays NULL, which
        // the tests read as "not settled yet".
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, DT_VECTO_ORIG, VR_PAR, SITUACAO) VALUES (1, 1, 4711, 'NF', '1', 1, ?,"
                " ?, 250, 'A')"_s,
                {QDate(2026, 12, 20).startOfDay(), QDate(2026, 12, 20).startOfDay()});
        // COD_FORN holds 31, the code of the expense account inserted above, not that of a
        // supplier.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, SITUACAO, FLAG, OPERACAO, SERIE) VALUES (1, 31, 812,"
                " 'DP', 1, ?, 80, 'A', 'D', 'E', '1')"_s,
                {QDate(2026, 11, 21)});
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG, SITUACAO) VALUES (1, 31, 812, 'DP', 1,"
                " 80, ?, ?, 'A')"_s,
                {QDate(2026, 12, 1), QDate(2026, 12, 1)});
        db.exec(u"INSERT INTO CX_EXTRATO (SEQ_EXT, COD_EMP, COD_FIL, COD_PORT, ID_TRANS,"
                " VALOR_TRANS, VR_TRANS, DEB_CRED, DT_TRANSACAO, FLAG) VALUES"
                " (31, 1, 1, 4, '00000004711', '250.00', 250, 'C', ?, 'N'),"
                " (32, 1, 1, 4, '812', '-80.00', -80, 'D', ?, 'N')"_s,
                {dia, dia});
        // Starts as type "N" on event 101, not on the receipts event 110, so that linking it to a
        // settlement shows as a change to type "A".
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO, FLAG_CONCILIACAO) VALUES (51, 1, 1, 4,"
                " '101', ?, 250, 'C', 'N', 'DEPOSITO', 'N')"_s,
                {dia});
    }
    // Keeps company 1 from leaking into the next test of the same process.
    ~Banco() { db::TRyApplicationContext::ResetForTesting(); }

    // Builds the settlement of one of the two fixture titles, always for its full amount in
    // ten-thousandths: 2500000 is 250,00 and 800000 is 80,00. A zero in seqExt or seq means that
    // there is no line or no entry behind it.
    BaixaBanco baixa(bool credito, qint64 seqExt, int seq = 0)
    {
        // This local hides the member t, the test database, for the rest of the method.
        const auto t = ProcuraTituloConciliacao(db, 1, 1, credito, credito ? 4711 : 812, u"1"_s,
                                                credito ? u"NF"_s : u"DP"_s,
                                                credito ? 2500000 : 800000);
        // A failed EXPECT does not stop the method, so value_or below hands over an empty title
        // instead of reading an empty optional.
        EXPECT_TRUE(t.has_value());
        return {.titulo = t.value_or(TituloConciliacao{}),
                .valor = credito ? 2500000 : 800000,
                .seq = seq,
                .seqExt = seqExt};
    }

    // Wraps one settlement in a request for holder 4, taking the direction from the title found.
    // The password is left unset, which only matters to a holder that has one.
    PedidoConciliacaoBanco pedido(BaixaBanco b)
    {
        PedidoConciliacaoBanco p;
        p.company = 1;
        p.codFil = 1;
        p.codPort = 4;
        p.credito = b.titulo.credito;
        if (b.seq != 0)
            p.lancamentos << b.seq;
        p.transacoes << (b.seqExt != 0 ? b.seqExt : 31);
        p.baixas << b;
        p.usuario = {7, u"ANA"_s, u"Ana Souza"_s};
        return p;
    }

    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
};

} // namespace

// A receivable of 250,00 settled from its credit line: one settlement of 250,00 on the holder's
// payment form dated on the title's date, one "A" entry on the receipts event with integration
// 1 and the settlement's batch and code, and one batch of the line and that entry.
TEST(ConciliacaoBanco, ReceivableSettledFromAStatementLine)
{
    Banco f;
    const PedidoConciliacaoBanco p = f.pedido(f.baixa(true, 31));
    // ASSERT stops the test here, so nothing is written after an unexpected verdict, and the
    // messages shown are printed to explain it.
    ASSERT_EQ(VerificaConciliacaoBanco(f.db, p).estado, VerificacaoBanco::Aceita)
        << f.caixas.texts().join(u'|').toStdString();
    const ResultadoConciliacaoBanco r = GravaConciliacaoBanco(f.db, p);
    ASSERT_GT(r.idConc, 0);
    ASSERT_EQ(r.lancamentosGravados.size(), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT VALOR_PAGO FROM CR_RECEBIMENTO_PAGTO"_s).toDouble(), 250);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_FPG FROM CR_RECEBIMENTO_PAGTO"_s).toInt(), 1);
    // 20/11 is the title's date; the line's would be 25/11 and the clock's 26/11.
    EXPECT_EQ(db::toDateTime(f.db.scalar(u"SELECT DATA_PAGTO FROM CR_RECEBIMENTO_PAGTO"_s)).date(),
              QDate(2026, 11, 20));
    const int seq = r.lancamentosGravados.first();
    // Read by the number handed back, because entry 51 of the fixture is in the same table.
    QSqlQuery e = f.db.exec(u"SELECT COD_CTA, VR_MOVIM, TIPO_MOVTO, TIPO_INTEGRACAO,"
                            " LOTE_INTEGRACAO, COD_BAIXA, FLAG_CONCILIACAO, ID_CONC FROM"
                            " CX_MOVIMENTO WHERE SEQ = ?"_s,
                            {seq});
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString().trimmed(), u"110"_s);
    EXPECT_EQ(e.value(1).toDouble(), 250);
    EXPECT_EQ(e.value(2).toString(), u"A"_s);
    EXPECT_EQ(e.value(3).toInt(), 1);
    // Entry and settlement must carry the same batch, and the same code just below. The scalar
    // reads need no filter, since exactly one settlement was counted above.
    EXPECT_EQ(e.value(4).toInt(),
              f.db.scalar(u"SELECT LOTE FROM CR_RECEBIMENTO_PAGTO"_s).toInt());
    EXPECT_EQ(e.value(5).toString(),
              f.db.scalar(u"SELECT COD_BAIXA FROM CR_RECEBIMENTO_PAGTO"_s).toString());
    EXPECT_EQ(e.value(6).toString(), u"S"_s);
    EXPECT_EQ(e.value(7).toLongLong(), r.idConc);
    // The line must bear the number of the same batch as the new entry, not one of its own.
    EXPECT_EQ(f.db.scalar(u"SELECT ID_CONC FROM CX_EXTRATO WHERE SEQ_EXT = 31"_s).toLongLong(),
              r.idConc);
    EXPECT_FALSE(f.db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 4711"_s).isNull());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_CONCILIACAO"_s), 1);
}

// From the existing entry: no new entry; the entry becomes "A" with integration 1 and the
// settlement's code and batch. A failure forced at that link leaves no settlement.
TEST(ConciliacaoBanco, ReceivableSettledFromAnEntryIsLinkedToIt)
{
    Banco f;
    const PedidoConciliacaoBanco p = f.pedido(f.baixa(true, 0, 51));
    ASSERT_EQ(VerificaConciliacaoBanco(f.db, p).estado, VerificacaoBanco::Aceita)
        << f.caixas.texts().join(u'|').toStdString();
    {
        // Makes updates of CX_MOVIMENTO fail, which hits the link to entry 51. The inner block
        // ends its life before the second attempt, which has to succeed.
        FalhaAoGravar falha(f.db, u"CX_MOVIMENTO"_s, u"disco cheio"_s, FalhaAoGravar::Altera);
        EXPECT_THROW(GravaConciliacaoBanco(f.db, p), std::exception);
    }
    // Settlement, batch and payment date must all be undone with the failed link, which holds only
    // if they share one transaction.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_CONCILIACAO"_s), 0);
    EXPECT_TRUE(f.db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 4711"_s).isNull());

    // The same request goes through unchanged, showing that the failed attempt left nothing that
    // blocks it.
    const ResultadoConciliacaoBanco r = GravaConciliacaoBanco(f.db, p);
    EXPECT_GT(r.idConc, 0);
    EXPECT_TRUE(r.lancamentosGravados.isEmpty());
    // Still only the fixture's entry 51: linking updates it and adds no second entry for the same
    // money.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);
    QSqlQuery e = f.db.exec(u"SELECT TIPO_MOVTO, TIPO_INTEGRACAO, LOTE_INTEGRACAO, COD_BAIXA,"
                            " ID_CONC FROM CX_MOVIMENTO WHERE SEQ = 51"_s);
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString(), u"A"_s);
    EXPECT_EQ(e.value(1).toInt(), 1);
    EXPECT_EQ(e.value(2).toInt(),
              f.db.scalar(u"SELECT LOTE FROM CR_RECEBIMENTO_PAGTO"_s).toInt());
    EXPECT_FALSE(e.value(3).toString().isEmpty());
    EXPECT_EQ(e.value(4).toLongLong(), r.idConc);
    // Closes the open read before the next call starts writing on the same connection.
    e.finish();
    // Settled once: a second try is refused and writes nothing.
    EXPECT_THROW(GravaConciliacaoBanco(f.db, p), Error);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 1);
}

// An expense title (not a supplier's) settled from a debit line; its entry on the payments
// event with integration 0.
TEST(ConciliacaoBanco, ExpenseTitleSettledFromADebitLine)
{
    Banco f;
    const PedidoConciliacaoBanco p = f.pedido(f.baixa(false, 32));
    ASSERT_EQ(VerificaConciliacaoBanco(f.db, p).estado, VerificacaoBanco::Aceita)
        << f.caixas.texts().join(u'|').toStdString();
    const ResultadoConciliacaoBanco r = GravaConciliacaoBanco(f.db, p);
    ASSERT_EQ(r.lancamentosGravados.size(), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CP_RECEBIMENTO_PAGTO"_s), 1);
    QSqlQuery e = f.db.exec(u"SELECT COD_CTA, VR_MOVIM, DEB_CRED, TIPO_INTEGRACAO, ID_CONC FROM"
                            " CX_MOVIMENTO WHERE SEQ = ?"_s,
                            {r.lancamentosGravados.first()});
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString().trimmed(), u"210"_s);
    // The entry keeps the amount unsigned although the line says -80; the direction is held by
    // DEB_CRED, checked next.
    EXPECT_EQ(e.value(1).toDouble(), 80);
    EXPECT_EQ(e.value(2).toString(), u"D"_s);
    EXPECT_EQ(e.value(3).toInt(), 0);
    EXPECT_EQ(e.value(4).toLongLong(), r.idConc);
}

// Refusals before anything is written: a branch without cash parameters, a title dated on
// the holder's last closing.
TEST(ConciliacaoBanco, RefusalsWriteNothing)
{
    // Each case is a statement that spoils the fixture and the exact message expected. The second
    // puts the title on 31/10, the closing day itself, to test the limit: equal is refused, only
    // later passes.
    const struct {
        const char16_t *preparo;
        const char16_t *mensagem;
    } casos[] = {
        {u"DELETE FROM CX_PARAMETROS",
         u"A filial não possui parâmetros para Conta de Liquidação de Recebimento e Pagamento"
         " cadastrados!\rPor favor, realize o cadastro dos Parâmetros para a filial!"},
        {u"UPDATE CR_TITULO SET DATA = '2026-10-31'",
         u"A data do pagamento deve ser maior que a data do último fechamento!"},
    };
    for (const auto &c : casos) {
        // A fresh database for each case, so that one case's damage cannot cause the next one's
        // refusal.
        Banco f;
        // Run before the title is looked up, so the request is built from the altered rows.
        f.db.exec(QString::fromUtf16(c.preparo));
        const PedidoConciliacaoBanco p = f.pedido(f.baixa(true, 31));
        const ResultadoVerificacaoBanco v = VerificaConciliacaoBanco(f.db, p);
        EXPECT_EQ(v.estado, VerificacaoBanco::Recusada);
        // Given back to show, or shown by the receivables settlement itself: once.
        QStringList ditas = f.caixas.texts();
        // Both routes are joined into one list and compared with a single message, so a text shown
        // and also given back would fail, as would silence.
        if (!v.mensagem.isEmpty())
            ditas << v.mensagem;
        EXPECT_EQ(ditas, QStringList{QString::fromUtf16(c.mensagem)});
        // The writer must refuse by itself, without relying on the caller having heeded the
        // verdict.
        EXPECT_THROW(GravaConciliacaoBanco(f.db, p), Error);
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 0);
        // The one entry left is number 51 of the fixture.
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_CONCILIACAO"_s), 0);
    }
}

// The title number of a statement identifier: whole up to 10 characters, else the 5th to
// 14th; digits only, within an integer.
TEST(ConciliacaoBanco, TitleNumberOfAnIdentifier)
{
    // The 20-digit identifier gives "1125000047" from its 5th to 14th characters, which still fits
    // an integer. Eleven nines are longer than 10, so reading starts at the 5th and seven nines
    // remain. "00009999999999" yields ten nines, too large for an integer, so there is no number.
    // A letter inside the part that is read also gives none.
    const struct {
        const char16_t *id;
        std::optional<int> numero;
    } casos[] = {
        {u" 4711   ", 4711},
        {u"20261125000047110001", 1125000047},
        {u"ABC1234", std::nullopt},
        {u"2026X1250000471100", std::nullopt},
        {u"99999999999", 9999999},
        {u"00009999999999", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NumeroTituloTransacao(QString::fromUtf16(c.id)), c.numero)
            << QString::fromUtf16(c.id).toStdString();
}

// Two workstations settling the same line: one settlement, one batch.
TEST(ConciliacaoBanco, TwoConnectionsSettlingOneLineSettleItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Banco f;
    const PedidoConciliacaoBanco p = f.pedido(f.baixa(true, 31));
    // Both workstations append to recusas, so each append is made under this lock. The request is
    // const and only read by them.
    std::mutex trava;
    QStringList recusas;
    onTwoWorkstations(f.t, u"baixa do banco"_s, [&](int, db::Database &db) {
        // Stays empty for the workstation that succeeds, so the list ends with one entry from
        // each.
        QString m;
        try {
            GravaConciliacaoBanco(db, p);
        } catch (const Error &e) {
            m = e.message();
        }
        std::lock_guard g(trava);
        recusas << m;
    });
    // Either workstation may win; sorting puts the winner's empty text first and makes the
    // comparison independent of who finished first.
    recusas.sort();
    EXPECT_EQ(recusas, (QStringList{QString(), u"A transação do extrato já está conciliada!"_s}));
    // The loser must have left no settlement behind, not merely have been denied a batch.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_CONCILIACAO"_s), 1);
}

// The reconciliation's reads join the statement-plan guard: the automatic pairs, a line's
// settlement and an entry's batch with its title check read the holder's rows and the titles
// by their keys, never a table whole.
TEST(ConciliacaoBanco, PlansReadByKey)
{
    Banco f;
    // The orders a title paid off marks have a size to plan by.
    tarvo::testing::FillAnotherCompany(f.db, {u"PV_PEDIDO"_s});
    // Attached after the filling, so that only the statements of the reconciliation are judged.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    // The pairs are thrown away; the call is made for the query it sends. The last value leaves
    // the event filter off.
    CandidatosConciliacaoAutomatica(f.db, {1, 1, 4, QString()});
    // The recorder is already attached, so the title lookup inside baixa is judged as well.
    PedidoConciliacaoBanco linha = f.pedido(f.baixa(true, 31));
    ASSERT_EQ(VerificaConciliacaoBanco(f.db, linha).estado, VerificacaoBanco::Aceita);
    GravaConciliacaoBanco(f.db, linha);
    PedidoConciliacaoBanco lote = f.pedido(f.baixa(false, 32));
    lote.baixas.clear();
    lote.lancamentos = {51};
    lote.transacoes = {32};
    lote.conferirTituloDoUltimo = true;
    lote.credito = true;
    // Whether this batch is accepted does not matter here; the statements sent up to a refusal are
    // already recorded.
    try {
        GravaConciliacaoBanco(f.db, lote);
    } catch (const Error &) {
    }
    // Detached before the plans are examined on the same database, and before the local recorder
    // is destroyed.
    f.db.setStatementRecorder(nullptr);
    // The cash entries and statement lines are added to the usual large tables, so a full read of
    // either is reported too. Each scan found is a failure of its own, giving the table, the plan
    // line and the statement.
    for (const tarvo::testing::PlanScan &p : tarvo::testing::ScansOfBigTables(
             f.db, gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"CX_MOVIMENTO"_s, u"CX_EXTRATO"_s}))
        ADD_FAILURE() << "reads " << p.table.toStdString() << " whole ("
                      << p.planLine.toStdString() << ")\n  " << p.sql.toStdString();
}

// A holder with a password: nothing typed asks for it (the entries window's panel) and a save
// without it is refused; the holder's password lets the settlement through.
TEST(ConciliacaoBanco, AHoldersPasswordIsAskedFirst)
{
    Banco f;
    // Only the hash is stored, while the request further down carries the plain text. The holder
    // had no password until now, which is why the other tests never meet this question.
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 4"_s, {hashPassword(u"cofre"_s)});
    PedidoConciliacaoBanco p = f.pedido(f.baixa(true, 31));
    // A verdict of its own, not Recusada, so the caller can ask for the password and try the same
    // request again.
    EXPECT_EQ(VerificaConciliacaoBanco(f.db, p).estado, VerificacaoBanco::PedeSenha);
    // Written without the checks, it is refused all the same.
    EXPECT_THROW(GravaConciliacaoBanco(f.db, p), Error);
    // The refusal must come before the settlement is written, or be undone with it.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 0);
    p.senha = u"cofre"_s;
    EXPECT_EQ(VerificaConciliacaoBanco(f.db, p).estado, VerificacaoBanco::Aceita);
    EXPECT_GT(GravaConciliacaoBanco(f.db, p).idConc, 0);
    // The password is requested through the verdict alone; no message may have been shown on the
    // way.
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'|').toStdString();
}
