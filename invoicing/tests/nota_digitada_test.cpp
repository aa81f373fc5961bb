/*
 * Runs the invoice window's operations against a test database: opening, altering, deleting,
 * rights, party lookup and the NF-e queries. The Digitacao fixture writes rows straight into the
 * tables with nota(), and the tests then open them as a NotaDigitada, act on it and check both the
 * object and the rows left behind. Participante builds on it with CFOPs, a supplier and customers.
 * An operation that returns an empty optional RecusaNf went ahead; a filled one holds the message
 * and type shown to the user. ExigeDireitoGravacao throws instead.
 */
#include "invoicing/nota_digitada.h"
#include "invoicing/nota_digitada_participante.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <functional>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

// The user the tests act as. Its rights are rows in TUSUARIOS_MENU, inserted by the tests that
// need them.
constexpr int kUsuario = 7;

// A keyed invoice of the SP branch with `itens` lines, an order link, an instalment and a
// referenced coupon, and the branch's form of 20 lines.
struct Digitacao : ::testing::Test {
    FiscalDatabase f;
    db::Database &db() { return f.db(); }

    void SetUp() override
    {
        // Clears any settings the branch already has, so that the row below is the only one read
        // for it.
        db().exec(u"DELETE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                  {F::kEmpresa, F::kFilialSP});
        // The 20 in TOTAL_IT is the figure the free-line counts below start from.
        // IMP_NF_VARIOS_FORM shows up in the note as ImpVariosFormularios, and ESPECIE as the
        // header's ESPECIE_NF.
        db().exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, TOTAL_IT, IMP_NF_VARIOS_FORM, ESPECIE)"
                  " VALUES (?, ?, 20, 'S', 'NF')"_s,
                  {F::kEmpresa, F::kFilialSP});
    }

    // Writes an invoice with its dependents and returns its key, so the call can be nested in
    // abre(). An nf of 0 stands for an invoice not yet numbered; any other value makes it count as
    // issued.
    int nota(int codLanc, int nf, int itens, const QVariantMap &colunas = {})
    {
        db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, CPG, FLAG)"
                  " VALUES (?, ?, ?, ?, '1', 1, 'A')"_s,
                  {F::kEmpresa, F::kFilialSP, codLanc, nf});
        // Applied after the insert, so a test can override the defaults, such as CPG 1 or FLAG A.
        // A column name cannot be a bound parameter, hence the concatenation; the names come from
        // literals in the tests. The filter is COD_LANC alone, so a key must not be reused within
        // a test.
        for (auto it = colunas.constBegin(); it != colunas.constEnd(); ++it)
            db().exec(u"UPDATE NF_LANC SET "_s + it.key() + u" = ? WHERE COD_LANC = ?"_s,
                      {*it, codLanc});
        for (int i = 1; i <= itens; ++i)
            db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, QTD)"
                      " VALUES (?, ?, ?, ?, 1)"_s,
                      {F::kEmpresa, F::kFilialSP, codLanc, i});
        // Order 31 goes in before 30 so that a sorted reading can be told from one in order of
        // insertion.
        db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (?, ?, ?, 31),"
                  " (?, ?, ?, 30)"_s,
                  {F::kEmpresa, F::kFilialSP, codLanc, F::kEmpresa, F::kFilialSP, codLanc});
        db().exec(u"INSERT INTO NF_FATURA (COD_EMP, COD_DIV, COD_LANC, PARCELA, VALOR)"
                  " VALUES (?, ?, ?, 1, 10)"_s,
                  {F::kEmpresa, F::kFilialSP, codLanc});
        db().exec(u"INSERT INTO NF_LANC_CUPOM_REF (COD_EMP, COD_DIV, COD_LANC, COD_ECF, NUM_CUPOM)"
                  " VALUES (?, ?, ?, 1, '55')"_s,
                  {F::kEmpresa, F::kFilialSP, codLanc});
        return codLanc;
    }

    // Counts by COD_LANC alone, across branches, so a row left behind under another branch would
    // show up too.
    int linhas(const QString &tabela, int codLanc)
    {
        return db()
            .scalar(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE COD_LANC = ?"_s, {codLanc})
            .toInt();
    }

    // Menu item 11 is the right that altering an issued invoice calls for; altering one without a
    // number does not need it.
    void concedeItem11()
    {
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Nota Fiscal', 1, 11, 'S', 'S', 'S')"_s,
                  {F::kEmpresa, kUsuario});
    }

    // Throws when the key is unknown, so a test stops there instead of reading an empty optional.
    // The result is a snapshot: changes made to the tables afterwards are seen only by opening the
    // invoice again.
    NotaDigitada abre(int codLanc)
    {
        std::optional<NotaDigitada> n = AbreLancamento(db(), F::kEmpresa, F::kFilialSP, codLanc);
        if (!n)
            throw Error(u"nota não encontrada"_s);
        return *n;
    }
};

TEST_F(Digitacao, AlterarWithNothingLoadedIsRefused)
{
    // A default-constructed note stands for a window with nothing loaded. The refusal has type I,
    // unlike the E of an issued invoice, and the note must not enter alteration.
    NotaDigitada vazia;
    const std::optional<RecusaNf> r = IniciaAlteracao(db(), vazia, kUsuario);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Nenhuma nota foi selecionada para alteração!"_s);
    EXPECT_EQ(r->tipo, QLatin1Char('I'));
    EXPECT_FALSE(vazia.EmAlteracao);
}

TEST_F(Digitacao, AnIssuedInvoiceNeedsItem11AndAnOpenNFe)
{
    // All four are numbered, so all count as issued. The first has nothing else against it; the
    // others are each closed by a single column: a protocol, NFE_SITUACAO 8 or FLAG C.
    nota(1, 12, 2);
    nota(2, 13, 1, {{u"NFE_PROTOCOLO_NFE"_s, u"135240000001"_s}});
    nota(3, 14, 1, {{u"NFE_SITUACAO"_s, u"8"_s}});
    nota(4, 15, 1, {{u"FLAG"_s, u"C"_s}});

    NotaDigitada doze = abre(1);
    std::optional<RecusaNf> r = IniciaAlteracao(db(), doze, kUsuario);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Nota emitida, não pode ser alterada"_s);
    EXPECT_EQ(r->tipo, QLatin1Char('E'));

    concedeItem11();
    doze = abre(1);
    EXPECT_FALSE(IniciaAlteracao(db(), doze, kUsuario));
    EXPECT_TRUE(doze.EmAlteracao);
    // 20 lines on the form less the 2 keyed.
    EXPECT_EQ(doze.LinhasLivres, 18);

    // Item 11 is already granted here, so these refusals show that the right does not open a
    // closed invoice.
    for (const int fechada : {2, 3, 4}) {
        NotaDigitada n = abre(fechada);
        r = IniciaAlteracao(db(), n, kUsuario);
        ASSERT_TRUE(r) << fechada;
        EXPECT_EQ(r->mensagem,
                  u"NF-e autorizada, denegada ou cancelada, alteração não permitida!"_s);
        EXPECT_FALSE(n.EmAlteracao);
    }
}

TEST_F(Digitacao, FreeLinesAreTheFormsLinesLessThoseKeyed)
{
    // 5 lines keyed on a form of 20 leave 15. The invoice has NF 0, so no right has to be granted
    // first.
    NotaDigitada n = abre(nota(5, 0, 5));
    ASSERT_FALSE(IniciaAlteracao(db(), n, kUsuario));
    EXPECT_EQ(n.LinhasLivres, 15);
    EXPECT_EQ(n.ImpVariosFormularios, u"S"_s);

    // Nothing is keyed yet, so the whole form of 20 lines is free.
    const NotaDigitada nova = NovaNotaDigitada(db(), F::kEmpresa, F::kFilialSP, {2024, 5, 2});
    EXPECT_TRUE(nova.EmInclusao);
    EXPECT_EQ(nova.LinhasLivres, 20);
    EXPECT_EQ(nova.cabecalho.value(u"FLAG"_s).toString(), u"A"_s);
    EXPECT_EQ(nova.cabecalho.value(u"ESPECIE_NF"_s).toString(), u"NF"_s);
    EXPECT_EQ(nova.ForaEstado, u"N"_s);
}

// A new invoice is dated with the branch's day in its state's zone, whatever zone the
// workstation runs in: late in the evening in Brazil it is already tomorrow in Tokyo and in UTC,
// and still today in Manaus and Rio Branco.
TEST_F(Digitacao, ANewInvoiceIsDatedWithTheBranchsDayWhateverTheMachinesZone)
{
    struct Caso {
        const char *uf;
        const char *momento; // the server's clock, in UTC
        QDate data;
    };
    // The moments sit half an hour either side of local midnight. 02:30 UTC is 23:30 of the 10th
    // in SP (UTC-3) and 03:30 is 00:30 of the 11th. AM is an hour further behind, so 03:30 is
    // still 23:30 of the 10th there, and in AC (UTC-5) the day turns only at 05:00 UTC.
    const Caso casos[] = {{"SP", "2026-03-11T02:30:00Z", QDate(2026, 3, 10)},
                          {"SP", "2026-03-11T03:30:00Z", QDate(2026, 3, 11)},
                          {"AM", "2026-03-11T03:30:00Z", QDate(2026, 3, 10)},
                          {"AC", "2026-03-11T04:30:00Z", QDate(2026, 3, 10)},
                          {"AC", "2026-03-11T05:30:00Z", QDate(2026, 3, 11)}};
    for (const char *tz : tarvo::testing::kFusosDaMaquina) {
        const tarvo::testing::FusoDaMaquina fuso(tz);
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(tz) + " " + c.uf + " " + c.momento);
            // The same branch is moved from state to state, since its UF is what picks the zone.
            db().exec(u"UPDATE TDIVISAO SET UF = ? WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                      {QString::fromLatin1(c.uf), F::kEmpresa, F::kFilialSP});
            db().setFixedClock(QDateTime::fromString(QString::fromLatin1(c.momento), Qt::ISODate));
            const NotaDigitada nova = NovaNotaDigitada(db(), F::kEmpresa, F::kFilialSP);
            EXPECT_EQ(nova.cabecalho.value(u"DATA"_s).toDate(), c.data);
        }
    }
    // Back to the running clock, so the date below can only come from the argument.
    db().setFixedClock(std::nullopt);
    // A date given is kept.
    const NotaDigitada dada = NovaNotaDigitada(db(), F::kEmpresa, F::kFilialSP, {2024, 5, 2});
    EXPECT_EQ(dada.cabecalho.value(u"DATA"_s).toDate(), QDate(2024, 5, 2));
}

TEST_F(Digitacao, OpeningReadsTheInvoiceWithItsDependentsAndItsParty)
{
    nota(6, 0, 3);
    NotaDigitada n = abre(6);
    EXPECT_EQ(n.itens.size(), 3u);
    // The third line carries item 3: the lines come in item order.
    EXPECT_EQ(n.itens[2].item, 3);
    EXPECT_EQ(n.pedidos.size(), 2u);
    EXPECT_EQ(n.parcelas.size(), 1u);
    EXPECT_EQ(n.cuponsRef.size(), 1u);
    EXPECT_EQ(n.TipoParticipante, u"C"_s);
    // Sorted by order number, although 31 was inserted first.
    EXPECT_EQ(PedidosDaNota(db(), F::kEmpresa, F::kFilialSP, 6), (QStringList{u"30"_s, u"31"_s}));
    // An unknown key gives an empty optional, not an error.
    EXPECT_FALSE(AbreLancamento(db(), F::kEmpresa, F::kFilialSP, 99));

    // nota() writes CPG 1, which reads as a customer; 99 alone turns the party into a supplier.
    db().exec(u"UPDATE NF_LANC SET CPG = 99 WHERE COD_LANC = 6"_s);
    EXPECT_EQ(abre(6).TipoParticipante, u"F"_s);
}

TEST(DigitacaoSituacao, SituationAndPartyTexts)
{
    struct Caso {
        bool digitada;
        const char *flag;
        const char16_t *texto;
    };
    // The first flag decides before the stored one: C reads DIGITADO while the note is being keyed
    // and CANCELADA otherwise. An empty flag gives an empty text.
    for (const Caso &c : {Caso{true, "C", u"DIGITADO"}, Caso{false, "C", u"CANCELADA"},
                          Caso{false, "I", u"EMITIDA"}, Caso{false, "", u""}})
        EXPECT_EQ(SituacaoNotaDigitada(c.digitada, QString::fromLatin1(c.flag)),
                  QString::fromUtf16(c.texto))
            << c.flag;
    EXPECT_EQ(TipoParticipanteGravado(99), u"F"_s);
    EXPECT_EQ(TipoParticipanteGravado(98), u"C"_s);
    // A null CPG counts as a customer, like any value other than 99 tried here.
    EXPECT_EQ(TipoParticipanteGravado(QVariant()), u"C"_s);
}

TEST_F(Digitacao, DeletingRemovesTheHeaderAndEveryDependent)
{
    nota(7, 0, 2);
    EXPECT_FALSE(ExcluiLancamento(db(), F::kEmpresa, F::kFilialSP, 7));
    // These are the tables nota() fills; a dependent added there belongs in this list too.
    for (const QString &t : {u"NF_LANC"_s, u"NF_LANC_ITEM"_s, u"NF_PEDIDO"_s, u"NF_FATURA"_s,
                             u"NF_LANC_CUPOM_REF"_s})
        EXPECT_EQ(linhas(t, 7), 0) << t.toStdString();
}

TEST_F(Digitacao, AnIssuedInvoiceIsNotDeleted)
{
    // NF 40 is enough to refuse the deletion, with no protocol or flag set. The counts below check
    // that neither the header nor the line went.
    nota(8, 40, 1);
    const std::optional<RecusaNf> r = ExcluiLancamento(db(), F::kEmpresa, F::kFilialSP, 8);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"NF não pode ser excluida, NF já impressa !"_s);
    EXPECT_EQ(linhas(u"NF_LANC"_s, 8), 1);
    EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, 8), 1);
}

TEST_F(Digitacao, AFailureAfterTheHeadersDeleteLeavesTheInvoiceWhole)
{
    nota(9, 0, 2);
    // The last argument is a callback run in the middle of the deletion. Its exception must reach
    // the caller and undo what was already deleted.
    EXPECT_THROW(ExcluiLancamento(db(), F::kEmpresa, F::kFilialSP, 9,
                                  [] { throw Error(u"falha forçada"_s); }),
                 Error);
    EXPECT_EQ(linhas(u"NF_LANC"_s, 9), 1);
    EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, 9), 2);
    // nota() links two orders, so 2 means that none was lost.
    EXPECT_EQ(linhas(u"NF_PEDIDO"_s, 9), 2);
    // A transaction left open would carry over into whatever the connection does next.
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(Digitacao, TheSaveChecksTheRightsAgain)
{
    nota(10, 0, 1);
    NotaDigitada n = abre(10);
    // No right has been granted yet, so even an invoice without a number cannot be saved. Item 2,
    // inserted next, is enough for it.
    EXPECT_THROW(ExigeDireitoGravacao(db(), n, kUsuario), Error);
    db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
              " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Nota Fiscal', 1, 2, 'S', 'S', 'S')"_s,
              {F::kEmpresa, kUsuario});
    EXPECT_NO_THROW(ExigeDireitoGravacao(db(), n, kUsuario));
    // Numbered and authorised since it was opened.
    db().exec(u"UPDATE NF_LANC SET NF = 50, NFE_PROTOCOLO_NFE = '1352' WHERE COD_LANC = 10"_s);
    // The note in n was opened before the update and still holds NF 0, so this refusal can only
    // come from reading the row again.
    EXPECT_THROW(ExigeDireitoGravacao(db(), n, kUsuario), Error);
    concedeItem11();
    // Item 11 settles the missing right but not the protocol, which still closes the invoice until
    // it is set to NULL below.
    EXPECT_THROW(ExigeDireitoGravacao(db(), n, kUsuario), Error);
    db().exec(u"UPDATE NF_LANC SET NFE_PROTOCOLO_NFE = NULL WHERE COD_LANC = 10"_s);
    EXPECT_NO_THROW(ExigeDireitoGravacao(db(), n, kUsuario));
}

// On a database never analysed the window's reads, checks and deletion of the invoice by its key
// go by the invoice's own index, not through one of the branch's
// (framework/testing/statement_plans.h).
TEST_F(Digitacao, TheWindowTakesTheInvoiceByItsKeyNeverAnalysed)
{
    nota(11, 0, 2);
    nota(12, 0, 1); // the table keeps a row to plan by once 11 is gone
    // Without this right the check in the second case would throw before its statements could be
    // judged.
    db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
              " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Nota Fiscal', 1, 2, 'S', 'S', 'S')"_s,
              {F::kEmpresa, kUsuario});
    // The order matters: the deletion comes last because the first two cases need invoice 11.
    const struct {
        const char *acao;
        std::function<void()> faz;
    } casos[] = {
        {"abre", [&] { abre(11); }},
        {"confere direitos", [&] { ExigeDireitoGravacao(db(), abre(11), kUsuario); }},
        {"exclui", [&] { EXPECT_FALSE(ExcluiLancamento(db(), F::kEmpresa, F::kFilialSP, 11)); }},
    };
    for (const auto &c : casos) {
        db::StatementRecorder gravador;
        db().setStatementRecorder(&gravador);
        c.faz();
        // Detached before the plans are examined, so that statements run for that purpose are not
        // recorded, and before the recorder goes out of scope, since the database was given its
        // address.
        db().setStatementRecorder(nullptr);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(db(), gravador.statements(), {u"NF_LANC"_s}),
            c.acao);
    }
}

TEST_F(Digitacao, TheNFeQueryReadsTheInvoicesColumns)
{
    nota(11, 0, 1, {{u"NFE_CHAVEACESSO"_s, u"3524"_s}, {u"NFE_SITUACAO"_s, u"5"_s}});
    invoicing::Tdm_nf dm(db());
    // The last argument is the NF, 0 as nota() wrote it. Key and number must both match, as the
    // query with 1 below shows.
    const db::RowSet r = invoicing::SP_ERP_CONSNFE_POR_NF(db(), F::kEmpresa, F::kFilialSP, 11, 0);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"NFE_CHAVEACESSO"_s).toString(), u"3524"_s);
    // Trimmed so that padding in a fixed-width column does not fail the comparison.
    EXPECT_EQ(r.value(0, u"NFE_SITUACAO"_s).toString().trimmed(), u"5"_s);
    // Another number is not this invoice.
    EXPECT_EQ(invoicing::SP_ERP_CONSNFE_POR_NF(db(), F::kEmpresa, F::kFilialSP, 11, 1).size(), 0);
}

// One workstation numbers the invoice while the other deletes it: the delete waits for the
// numbering's commit, reads NF again and refuses.
TEST_F(Digitacao, ADeleteRacingTheNumberingIsRefused)
{
    // The test depends on an UPDATE locking its row until the commit, so other engines are
    // skipped.
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "row locks need PostgreSQL";
    nota(12, 0, 2);
    // Shared by both workstations, hence atomic. It is raised once the numbering holds the row.
    std::atomic<bool> numerando{false};
    std::optional<RecusaNf> recusa;
    tarvo::testing::onTwoWorkstations(f.test(), u"exclusao"_s, [&](int i, db::Database &c) {
        if (i == 0) {
            db::Transaction tx(c);
            // From here until the commit the row is locked, and the other connection still sees NF
            // 0.
            c.write(u"UPDATE NF_LANC SET NF = 77 WHERE COD_EMP = ? AND COD_DIV = ? AND"
                    " COD_LANC = 12"_s,
                    {F::kEmpresa, F::kFilialSP});
            numerando = true;
            // Gives the deletion time to start and run into the lock. Without the pause the commit
            // could come first and the wait would go untested.
            QThread::msleep(300);
            tx.commit();
        } else {
            // Starting earlier could let the deletion find NF 0 with no lock in the way, and
            // succeed.
            while (!numerando)
                QThread::msleep(5);
            recusa = ExcluiLancamento(c, F::kEmpresa, F::kFilialSP, 12);
        }
    });
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->mensagem, u"NF não pode ser excluida, NF já impressa !"_s);
    // The header and both lines must survive, so the refusal came before anything was deleted for
    // good.
    EXPECT_EQ(linhas(u"NF_LANC"_s, 12), 1);
    EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, 12), 2);
}

} // namespace

namespace {

// Return CFOPs both ways, supplier 15 and customers 15 (clean) and 16 (fiscal pendency), all
// with a valid CNPJ.
struct Participante : Digitacao {
    void SetUp() override
    {
        // This override hides the base version, so without the call the branch would lack its
        // settings row.
        Digitacao::SetUp();
        // 5202 and 1202 both have ESTORNO S but opposite EST, so they name opposite parties; 5152
        // is the one marked as a transfer.
        db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, ESTORNO, FORA_ESTADO,"
                  " TRANSFERENCIA) VALUES (1, 20, '5202', 'S', 'S', 'N', 'N'),"
                  " (1, 21, '1202', 'E', 'S', 'N', 'N'), (1, 22, '5152', 'S', 'N', 'N', 'S')"_s);
        // The supplier shares code 15 with a customer, so only the choice of table tells them
        // apart. Its CPG 3 differs from the customer's 4 to show whose value reaches the header.
        db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, CPG) VALUES"
                  " (1, 15, '11222333000181', 3)"_s);
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ, CPG, TIPO_VENDA, UF,"
                  " CONTRIBUINTE_ICMS) VALUES (1, 15, '11222333000181', 4, '1', 'SP', 'S'),"
                  " (1, 16, '11222333000181', 4, '2', 'SP', 'S')"_s);
    }
    // Starts from a new note with only the CFOP set, the state in which EntraParticipante is
    // called. The fixed date keeps the clock out of it.
    NotaDigitada comCfop(const char *cfop)
    {
        NotaDigitada n = NovaNotaDigitada(db(), F::kEmpresa, F::kFilialSP, {2024, 5, 2});
        n.cabecalho.set(u"CFOP"_s, QString::fromLatin1(cfop));
        return n;
    }
};

TEST_F(Participante, TheCfopDecidesWhoTheCodeNames)
{
    struct Caso {
        const char *est, *estorno, *tipo;
    };
    // EST S names a customer and E a supplier, and ESTORNO S swaps the two. With both empty the
    // answer is a customer.
    for (const Caso &c : {Caso{"S", "N", "C"}, Caso{"S", "S", "F"}, Caso{"E", "N", "F"},
                          Caso{"E", "S", "C"}, Caso{"", "", "C"}})
        EXPECT_EQ(TipoParticipantePorCfop(QString::fromLatin1(c.est),
                                          QString::fromLatin1(c.estorno)),
                  QString::fromLatin1(c.tipo))
            << c.est << c.estorno;

    NotaDigitada devolucao = comCfop("5202");
    EXPECT_FALSE(EntraParticipante(db(), devolucao, 15, false));
    EXPECT_EQ(devolucao.TipoParticipante, u"F"_s);
    // The header gets 99, not the supplier's own CPG 3; that value is what later marks the party
    // as a supplier when the invoice is opened.
    EXPECT_EQ(devolucao.cabecalho.value(u"CPG"_s).toInt(), 99);

    NotaDigitada retorno = comCfop("1202");
    EXPECT_FALSE(EntraParticipante(db(), retorno, 15, false));
    EXPECT_EQ(retorno.TipoParticipante, u"C"_s);
    // A customer keeps its own CPG, 4.
    EXPECT_EQ(retorno.cabecalho.value(u"CPG"_s).toInt(), 4);
}

TEST_F(Participante, ACustomerWithAFiscalPendencyOrUnknownIsRefused)
{
    NotaDigitada n = comCfop("5102");
    std::optional<RecusaNf> r = EntraParticipante(db(), n, 16, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Não é possível continuar! Cliente com pendência fiscal!"_s);
    EXPECT_EQ(r->tipo, QLatin1Char('E'));
    // A refusal leaves the party unset, so the same note can be tried again with another code, as
    // the next calls do.
    EXPECT_TRUE(n.TipoParticipante.isEmpty());
    r = EntraParticipante(db(), n, 404, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Cliente não cadastrado"_s);
    // Only the check digits change, from 81 to 00, so the number keeps its length and fails on
    // them alone.
    db().exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000100' WHERE COD_CLI = 15"_s);
    r = EntraParticipante(db(), n, 15, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"CNPJ/CPF inválido"_s);
    EXPECT_FALSE(EntraParticipante(db(), n, 15, true)); // an import takes it
}

// A document stored with its mask is read by its digits.
TEST_F(Participante, AFormattedDocumentIsReadByItsDigits)
{
    // By the usual CPF rule the second check digit of 111.444.777-3 comes from the weighted sum
    // 204: 204 mod 11 = 6 and 11 - 6 = 5. So 35 passes with or without the mask, and 36 fails. The
    // CNPJ column holds either kind of document.
    const struct {
        const char *documento;
        bool aceito;
    } casos[] = {{"111.444.777-35", true},     {"11144477735", true},
                 {"111.444.777-36", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.documento);
        db().exec(u"UPDATE TCLIENTES SET CNPJ = ? WHERE COD_CLI = 15"_s,
                  {QString::fromLatin1(c.documento)});
        NotaDigitada n = comCfop("5102");
        EXPECT_EQ(!EntraParticipante(db(), n, 15, false).has_value(), c.aceito);
    }
}

TEST_F(Participante, TransferAndFinalConsumerDifal)
{
    EXPECT_TRUE(ValidaCFOPTrans(db(), F::kEmpresa, u"5152"_s));
    EXPECT_FALSE(ValidaCFOPTrans(db(), F::kEmpresa, u"5102"_s));
    // A null CFOP is simply not a transfer.
    EXPECT_FALSE(ValidaCFOPTrans(db(), F::kEmpresa, QVariant()));

    // Sets up the positive case: a customer in MG who does not pay ICMS, bought from under a
    // treatment with IND_FINAL 1. The in-state treatment below is left as it was and gives false.
    db().exec(u"UPDATE TCLIENTES SET CONTRIBUINTE_ICMS = 'N', UF = 'MG' WHERE COD_CLI = 15"_s);
    db().exec(u"UPDATE NF_TRAT_FISC SET IND_FINAL = 1 WHERE COD_TRAT_FISC = ?"_s,
              {F::kTratVendaFora});
    EXPECT_TRUE(CalculaDifalConsumidorFinal(db(), F::kEmpresa, 15, F::kTratVendaFora));
    EXPECT_FALSE(CalculaDifalConsumidorFinal(db(), F::kEmpresa, 15, F::kTratVendaEstado));
    // Only the UF changes, to EX, and that alone turns the calculation off.
    db().exec(u"UPDATE TCLIENTES SET UF = 'EX' WHERE COD_CLI = 15"_s);
    EXPECT_FALSE(CalculaDifalConsumidorFinal(db(), F::kEmpresa, 15, F::kTratVendaFora));
}

TEST_F(Participante, TheUnprintedListNamesSuppliersForCpg99AndCustomersOtherwise)
{
    db().exec(u"UPDATE TFORNECEDOR SET RAZAO_SOCIAL = 'FORNECEDOR QUINZE' WHERE COD_FORN = 15"_s);
    db().exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'CLIENTE QUINZE' WHERE COD_CLI = 15"_s);
    // The three share COD_CLI 15, so the name shown depends on CPG alone: the customer's for the
    // default 1, the supplier's for 99. The third has NF 9 and must be left out of the list.
    nota(1, 0, 1, {{u"COD_CLI"_s, 15}});
    nota(2, 0, 1, {{u"COD_CLI"_s, 15}, {u"CPG"_s, 99}});
    nota(3, 9, 1, {{u"COD_CLI"_s, 15}});
    const std::vector<LancamentoNaoImpresso> lista = LancamentosNaoImpressos(db(), F::kEmpresa);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].codLanc, 1);
    EXPECT_EQ(lista[0].razaoSocial, u"CLIENTE QUINZE"_s);
    EXPECT_EQ(lista[1].codLanc, 2);
    EXPECT_EQ(lista[1].razaoSocial, u"FORNECEDOR QUINZE"_s);
}

TEST_F(Digitacao, TheCorrectionLetterQueryReadsTheInvoicesLetters)
{
    // Two letters for invoice 3 and one for invoice 4, which must not be returned.
    db().exec(u"INSERT INTO NFE_CARTA_CORRECAO (COD_EMP, COD_DIV, COD_LANC, CCE_NRO_CORRECAO,"
              " CCE_TEXTO_CORRECAO) VALUES (1, 1, 3, 1, 'primeira'), (1, 1, 3, 2, 'segunda'),"
              " (1, 1, 4, 1, 'outra')"_s);
    invoicing::Tdm_nf dm(db());
    const db::RowSet r = invoicing::PRC_ERP_CONS_CCE(db(), 1, 1, 3);
    ASSERT_EQ(r.size(), 2);
    // The highest CCE_NRO_CORRECAO comes first, so row 0 holds the latest correction.
    EXPECT_EQ(r.value(0, u"CCE_TEXTO_CORRECAO"_s).toString(), u"segunda"_s);
}

} // namespace
