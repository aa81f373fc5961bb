/*
 * Checks the payment of a seller's or supervisor's commission, which marks the commissions as
 * paid, settles the chosen deductions and opens a title payable to the supplier, all or nothing.
 * The fixture builds one seller with a settled sale and two debts, and its helper gathers the
 * listed commissions, the deductions and the amount into the request that PagaComissao carries
 * out. The tests then read the receivable and payable tables to see what changed. They cover the
 * numbering of the title, failures partway, incomplete parameters, the date taken when none is
 * given and the way customers are looked up.
 */
#include "receivables/pagamento_comissao.h"

#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/statement_plans.h"
#include "settlement_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// Seller 3 (ANA) earned 40.00 on title 50, settled on 05/12; her deductions are the open
// instalments of customer 10 (title 10, 15.00) and of title 13 (20.00), also customer 10's.
// Supervisor 2 pays through the same parameters but has no customer of his own.
struct Pagamento : tarvo::receivables::testing::SettlementFixture {
    // The figures fit together: 40.00 of commission less deductions of 15.00 and 20.00 leaves
    // 5.00, the amount the tests pay.
    Pagamento()
    {
        db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME, PERC_COM,"
                " COD_FORN_PGTO_COM, TIPO_TIT_CP, SERIE_TIT_CP, ESPECIE_TIT_CP, FPG_LANCTO_CP,"
                " FPG_BAIXA_CP, COD_DIV_PAD_CP, FPG_BAIXA_CR) VALUES (1, 2, 'JOSE', 1, 77, 'CM',"
                " 'U', 'COM', 1, 1, 1, 1)"_s);
        // COD_CLI_PGTO_COM = 10 links the seller to the customer whose open instalments become
        // deductions. The supervisor's row above leaves that column out, so he has none.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, COD_SUP_VDA,"
                " COD_CLI_PGTO_COM, COD_FORN_PGTO_COM, TIPO_TIT_CP, SERIE_TIT_CP, ESPECIE_TIT_CP,"
                " FPG_LANCTO_CP, FPG_BAIXA_CP, COD_DIV_PAD_CP, FPG_BAIXA_CR) VALUES (1, 3, 'ANA',"
                " 'S', 2, 10, 77, 'CM', 'U', 'COM', 1, 1, 1, 1)"_s);
        db.exec(u"UPDATE CR_PARCELAS SET VR_PAR = 15 WHERE TITULO = 10"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR, COD_VEND, SITUACAO) VALUES (1, 1, 13, 'NF', '1', 10, ?, 20, 3, 'A'),"
                " (1, 1, 50, 'NF', '1', 11, ?, 800, 3, 'A')"_s,
                {QDateTime(QDate(2026, 11, 3), QTime()), QDateTime(QDate(2026, 11, 4), QTime())});
        // Title 13 has no payment date and stays open as a deduction. Title 50 was paid on 5
        // December, inside the period from 1 to 10 December that pagamento asks for, and belongs
        // to customer 11, so it brings commission and no deduction.
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, SITUACAO, DT_PAGTO, VR_PAGO, VR_COMISSAO) VALUES"
                " (1, 1, 13, 'NF', '1', 1, ?, 20, 'A', NULL, NULL, 1),"
                " (1, 1, 50, 'NF', '1', 1, ?, 800, 'A', ?, 800, 40)"_s,
                {QDateTime(QDate(2026, 12, 20), QTime()), QDateTime(QDate(2026, 12, 1), QTime()),
                 QDateTime(QDate(2026, 12, 5), QTime(10, 0))});
    }

    // Builds a request for seller 3 that a test can adjust before paying. The commissions are read
    // from the database at the moment of the call, so any change to the data must come first.
    PagamentoComissao pagamento(const db::RowSet &deducoes, double valor)
    {
        PagamentoComissao p;
        p.usuario = usuario;
        p.codUser = 7;
        p.beneficiario = 3;
        p.ini = QDate(2026, 12, 1);
        p.fim = QDate(2026, 12, 10);
        p.listadas = ComissoesListadas(SP_ERP_CONSCOMISSAOCR_LIQUIDACAO(
            db, {.PCOD_EMP = 1, .PDT_INI = p.ini, .PDT_FIM = p.fim, .PCOD_VEND = 3}));
        // The rows handed over are the ones settled: title 10 arrives with BAIXAR 'N', as the
        // query returns it, and is still settled by PagaComissao.
        p.deducoes = deducoes;
        p.valor = valor;
        p.vencimento = QDate(2027, 1, 15);
        p.quando = QDateTime(QDate(2026, 12, 15), QTime(11, 0));
        return p;
    }
    // The seller goes in the third argument and the supervisor in the fourth; the one not meant is
    // left empty.
    db::RowSet deducoes() { return SP_ERP_CONS_DEDUCOES_PAGTO_COMISSOES(db, 1, 3, {}); }
    int titulosPagar() { return count(u"SELECT COUNT(*) FROM CP_TITULOS"_s); }
    int deducoesAbertas()
    {
        // Gives 2 before a payment and 0 once both deductions are settled; 1 would mean a payment
        // stopped halfway.
        return count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO IN (10, 13) AND"
                     " DT_PAGTO IS NULL"_s);
    }
    // The commission on title 50 is open for as long as its instalment has no DT_BX_COMISSAO.
    bool comissaoAberta()
    {
        return scalar(u"SELECT DT_BX_COMISSAO FROM CR_PARCELAS WHERE TITULO = 50"_s).isNull();
    }
};

} // namespace

TEST(PagamentoComissao, TheDeductionsAreTheOpenInstalmentsOfThePayeesCustomer)
{
    Pagamento f;
    const db::RowSet d = f.deducoes();
    ASSERT_EQ(d.size(), 2);
    // The order matters to these checks: title 10 comes before title 13.
    EXPECT_EQ(d.value(0, u"TITULO"_s).toInt(), 10);
    EXPECT_EQ(d.value(1, u"TITULO"_s).toInt(), 13);
    EXPECT_EQ(d.value(0, u"BAIXAR"_s).toString(), u"N"_s);
    EXPECT_EQ(d.value(0, u"STR_PARCELA"_s).toString(), u"1"_s);
    EXPECT_DOUBLE_EQ(d.value(1, u"VR_PAR_LIQ"_s).toDouble(), 20);
    EXPECT_EQ(d.value(0, u"NOME_FANTASIA"_s).toString(), u"CLIENTE 10"_s);
    // The supervisor has no customer of his own; an unknown seller none either.
    EXPECT_TRUE(SP_ERP_CONS_DEDUCOES_PAGTO_COMISSOES(f.db, 1, {}, 2).isEmpty());
    EXPECT_TRUE(SP_ERP_CONS_DEDUCOES_PAGTO_COMISSOES(f.db, 1, 99, {}).isEmpty());
}

TEST(PagamentoComissao, ParametersMustHoldTheSevenValues)
{
    Pagamento f;
    ASSERT_TRUE(CarregaParametrosPagamento(f.db, 1, false, 3).has_value());
    EXPECT_TRUE(CarregaParametrosPagamento(f.db, 1, false, 3)->completos());
    EXPECT_EQ(CarregaParametrosPagamento(f.db, 1, false, 3)->DESCRICAO, u"DINHEIRO"_s);
    EXPECT_TRUE(CarregaParametrosPagamento(f.db, 1, true, 2)->completos());
    // Each of the seven columns is spoiled in turn, by zero, null, an empty text or a single
    // space, and all of these count as missing. A new fixture for each keeps the other six filled,
    // so the result depends on that one column.
    for (const char16_t *falta : {u"COD_FORN_PGTO_COM = 0", u"TIPO_TIT_CP = ' '",
                                  u"SERIE_TIT_CP = NULL", u"ESPECIE_TIT_CP = ''",
                                  u"FPG_LANCTO_CP = 0", u"FPG_BAIXA_CP = NULL",
                                  u"COD_DIV_PAD_CP = 0"}) {
        Pagamento g;
        g.db.exec(u"UPDATE VD_VENDEDOR SET "_s + QString::fromUtf16(falta));
        EXPECT_FALSE(CarregaParametrosPagamento(g.db, 1, false, 3)->completos())
            << QString::fromUtf16(falta).toStdString();
    }
    // This is a different outcome from the incomplete ones above: with FPG_BAIXA_CR at 9 nothing
    // is loaded at all. A caller therefore has to test for a value before asking completos().
    f.db.exec(u"UPDATE VD_VENDEDOR SET FPG_BAIXA_CR = 9"_s);
    EXPECT_FALSE(CarregaParametrosPagamento(f.db, 1, false, 3).has_value());
    EXPECT_EQ(MensagemSemParametros(u"ANA"_s),
              u"ANA, não há parâmetros para integração com o financeiro cadastrados!\nPor favor,"
              " realize o cadastro dos parâmetros para prosseguir com a quitação dos títulos!\n"
              "Liberado apenas para consulta!"_s);
}

TEST(PagamentoComissao, OneStepMarksSettlesTheDeductionsAndWritesAnOpenTitle)
{
    Pagamento f;
    // Title 700 belongs to another company and 900 is of type 'PV'. Counting only company 1 would
    // not reach 701, and counting 'PV' would give 901.
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG) VALUES"
              " (2, 5, 700, 'NF', 'F'), (1, 5, 900, 'PV', 'F')"_s);
    const TituloComissao t = PagaComissao(f.db, f.pagamento(f.deducoes(), 5));
    // Numbered after the greatest supplier title of any company, 'PV' left out.
    EXPECT_EQ(t.titulo, 701);
    // The supplier and the settlement form come from the seller's own row, 77 and 1.
    EXPECT_EQ(t.codForn, 77);
    EXPECT_EQ(t.fpgBaixa, 1);
    EXPECT_FALSE(f.comissaoAberta());
    EXPECT_EQ(f.deducoesAbertas(), 0);
    // The join uses company, supplier, number and type together, so a row is found only if the
    // title and its instalment were written with the same key.
    QSqlQuery q = f.db.exec(u"SELECT T.SITUACAO, T.VR_TOTAL, T.SERIE, T.ESPECIE, T.COD_DIV,"
                            " T.DOC, P.PARCELA, P.VR_PARCELA, P.DT_VENCTO, P.DT_PAGTO"
                            " FROM CP_TITULOS T JOIN CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP AND"
                            " P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO AND P.TIPO ="
                            " T.TIPO_TITULO WHERE T.TITULO = 701"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 5);
    EXPECT_EQ(q.value(2).toString(), u"U"_s);
    EXPECT_EQ(q.value(3).toString(), u"COM"_s);
    EXPECT_EQ(q.value(4).toInt(), 1);
    // The document number repeats the title's own number.
    EXPECT_EQ(q.value(5).toInt(), 701);
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 5);
    EXPECT_EQ(db::toDate(q.value(8)), QDate(2027, 1, 15));
    // The new title is left unpaid, with a due date taken from the request, and the last check
    // allows it a single instalment.
    EXPECT_TRUE(q.value(9).isNull());
    EXPECT_FALSE(q.next());
}

TEST(PagamentoComissao, AFailingStepLeavesDeductionsCommissionsAndTitlesAsTheyWere)
{
    struct Caso {
        const char *nome;
        QString tabela, condicao, mensagem;
    };
    // The two cases stop the payment at different depths. The first lets the deduction of title 10
    // through and fails on title 13; the second fails while the payable title is being created.
    const Caso casos[] = {
        {"second deduction", u"CR_RECEBIMENTO_PARCELAS"_s, u"NEW.TITULO = 13"_s,
         u"Erro ao realizar baixa da dedução CR! Msg.: "_s},
        {"title", u"CP_PARCELAS"_s, QString(), u"Erro ao criar título no Contas a Pagar!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Pagamento f;
        // Declared after the fixture, so it is destroyed first, while the database it works on
        // still exists.
        tarvo::testing::FalhaAoGravar falha(f.db, c.tabela, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere, c.condicao);
        try {
            PagaComissao(f.db, f.pagamento(f.deducoes(), 5));
            ADD_FAILURE() << "paid";
        } catch (const Error &e) {
            // Only the start is compared, because the text of the underlying error may follow it.
            EXPECT_TRUE(e.message().startsWith(c.mensagem)) << e.message().toStdString();
        }
        // Both deductions must be open again, including the one settled before the failure, and
        // the receipt table must be empty as well.
        EXPECT_EQ(f.deducoesAbertas(), 2);
        EXPECT_TRUE(f.comissaoAberta());
        EXPECT_EQ(f.titulosPagar(), 0);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 0);
    }
}

TEST(PagamentoComissao, MissingParametersOrNothingToPayWriteNothing)
{
    Pagamento f;
    // One missing value out of the seven is enough to refuse the payment, with the same message
    // that names the seller.
    f.db.exec(u"UPDATE VD_VENDEDOR SET TIPO_TIT_CP = NULL"_s);
    try {
        PagaComissao(f.db, f.pagamento(f.deducoes(), 5));
        ADD_FAILURE() << "paid";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), MensagemSemParametros(u"ANA"_s));
    }
    EXPECT_THROW(PagaComissao(f.db, f.pagamento(f.deducoes(), 0)), Error);
    EXPECT_EQ(f.deducoesAbertas(), 2);
    EXPECT_TRUE(f.comissaoAberta());
    EXPECT_EQ(f.titulosPagar(), 0);
}

TEST(PagamentoComissao, ASupervisorsPaymentMarksNoCommission)
{
    Pagamento f;
    // The request still carries the commissions read for seller 3, because only the flag and the
    // payee are changed afterwards. It is the supervisor flag that keeps title 50 unmarked, while
    // the payable title is still created.
    PagamentoComissao p = f.pagamento(db::RowSet(), 12);
    p.supervisor = true;
    p.beneficiario = 2;
    const TituloComissao t = PagaComissao(f.db, p);
    EXPECT_GT(t.titulo, 0);
    EXPECT_TRUE(f.comissaoAberta());
    EXPECT_EQ(f.titulosPagar(), 1);
}

// Without a moment given, the payment is dated by the server's clock, whatever zone the
// workstation runs in: the payable title's issue date, the commission's settlement and the
// deductions' payment all take its day.
TEST(PagamentoComissao, WithoutAMomentThePaymentIsDatedByTheServersClockWhateverTheMachinesZone)
{
    // Both times lie close to midnight, so a shift of one hour changes the day: 23:40 on the 15th
    // becomes 00:40 on the 16th, and 00:20 on the 16th becomes 23:20 on the 15th.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 15), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 16), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        // A new fixture for each run, since a commission and its deductions can be settled just
        // once.
        Pagamento f;
        f.db.setFixedClock(agora);
        PagamentoComissao p = f.pagamento(f.deducoes(), 5);
        // An invalid QDateTime stands for no moment given and replaces the 11:00 that pagamento
        // filled in.
        p.quando = QDateTime();
        const TituloComissao t = PagaComissao(f.db, p);
        EXPECT_EQ(db::toDate(f.scalar(u"SELECT DT_EMISSAO FROM CP_TITULOS WHERE TITULO = ?"_s,
                                      {t.titulo})),
                  agora.date());
        // The commission keeps the time as well as the day, so the whole moment is compared here
        // and only the day for the other two.
        EXPECT_EQ(db::toDateTime(
                      f.scalar(u"SELECT DT_BX_COMISSAO FROM CR_PARCELAS WHERE TITULO = 50"_s)),
                  agora);
        EXPECT_EQ(db::toDate(f.scalar(u"SELECT MIN(DT_PAGTO) FROM CR_PARCELAS"
                                      " WHERE TITULO IN (10, 13)"_s)),
                  agora.date());
    });
}

// Among the company's thousands of customers of twenty sellers, never analysed and analysed:
// the deductions' customer is read by its whole key.
TEST(PagamentoComissao, TheDeductionsCustomerIsReadByItsKeyAmongThousands)
{
    Pagamento f;
    // The new customers have codes 5001 to 8000 and no titles, so the deductions of customer 10
    // are still two.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE"
              " X < 8000) INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA,"
              " VENDEDOR) SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    db::StatementRecorder gravador;
    // Only the deductions query is recorded; the recorder is detached before the plans are
    // examined.
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(f.deducoes().size(), 2);
    f.db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(),
                                                 {u"TCLIENTES"_s, u"CR_PARCELAS"_s},
                                                 "deductions' customer");
}
