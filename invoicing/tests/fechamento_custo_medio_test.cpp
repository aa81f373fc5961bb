/*
 * Runs the monthly average-cost closing of a branch against a test database and checks the rows,
 * messages and run records it leaves, also after a failure, a cancel or a rival session. The
 * closing takes its per-product step as a function, and the fixture supplies one that records the
 * arguments, can run a hook and can fail a chosen product before handing over to the stock
 * routine. A derived fixture goes through ProcessaFechamentoCustoMedio, which also saves a closing
 * record. Further tests cover periods, input checks and display texts, and the last one examines
 * query plans over some two hundred products.
 */
#include "invoicing/fechamento_custo_medio.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "stock/manual_transaction.h"
#include "stock/stock_balance_routines.h"
#include "stock/stock_routines.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <tuple>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// The arguments of one product's closing. fechaProduto fills it by position, and neighbouring
// fields share a type, so a changed order would still compile while swapping the two months or the
// two dates.
struct Chamada {
    int produto;
    QString anterior, atual, usuario, st;
    QDate inicial, final_;
};

// Products 301–304 with an inventory account (304 of another company), 305 without; 301–303
// entered 10 at 2,00 into branch 1's fiscal stock in December. The closing of each product is
// watched (fechaProduto): its calls recorded, and the product `falhaEm` failing.
class FechamentoCustoMedioTest : public ::testing::Test {
protected:
    FechamentoCustoMedioTest()
    {
        db::Database &db = f.db();
        for (int p : {301, 302, 303, 305})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM,"
                    " INC_ICM, COD_CTCONT_INVENTARIO) VALUES (1, ?, ?, 'UN', '00', 'S', ?)"_s,
                    {p, u"PRODUTO %1"_s.arg(p), p == 305 ? QVariant(u""_s) : QVariant(u"1.1.4"_s)});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_CTCONT_INVENTARIO)"
                " VALUES (2, 304, 'OUTRA EMPRESA', '1.1.4')"_s);
        // Ten units at 2 give an average cost of 2, while the closing rows seeded below carry 1. A
        // listing from linhas therefore tells a recomputed row (2) from one left alone (1).
        for (int p : {301, 302, 303})
            stock::SP_ERP_ALTCE_PRODUTO_ESTOQUE(db, {.PCOD_EMP = 1,
                                                     .PCOD_FIL = 1,
                                                     .PCOD_PROD = p,
                                                     .PUNID = u"UN"_s,
                                                     .PTIPO_MOVTO = u"E"_s,
                                                     .PQTD_MOVTO = 10,
                                                     .PUSUARIO = u"ANA"_s,
                                                     .PTIPO_BAIXA = u"1"_s,
                                                     .PDATA_MOVIMENTO = QDate(2023, 12, 10),
                                                     .PCUSTO_PRODUTO = 2,
                                                     .PLANC_RETROATIVO = u"S"_s});
        // An earlier closing of the month, one written with a one-digit month.
        db.exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
                " SALDO_VALOR, CUSTO_MEDIO) VALUES (1, 1, 301, '01/2024', 10, 20, 1),"
                " (1, 1, 399, '1/2024', 10, 20, 1), (1, 2, 301, '01/2024', 10, 20, 1)"_s);
    }

    // The closing of each product: the call recorded, `durante` run, then the stock routine's
    // closing, or the failure of product `falhaEm`.
    FechamentoProdutoCustoMedio fechaProduto()
    {
        // Reads falhaEm and durante when it is called, not when it is made, so a test may set them
        // after passing the function to a job. It captures the fixture and must not outlive it.
        return [this](db::Database &db, const stock::SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Args &a) {
            // Recorded before anything can fail, so the failing product is counted too: a failure
            // at 303 leaves three calls.
            chamadas.append({a.PCOD_PROD, a.PMESANOULTFECHTO, a.PMESANOFECHTOATUAL, a.PUSUARIO,
                             a.PINC_VARCALC_ST, a.PDT_INICIAL, a.PDT_FINAL});
            if (durante)
                durante(a.PCOD_PROD);
            // A non-empty text is the step's way to report an error; the stock routine is not
            // reached for this product.
            if (a.PCOD_PROD == falhaEm)
                return u"Custo negativo"_s;
            return stock::SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(db, a).PMSG_ERRO;
        };
    }
    // The connection is a parameter so that a second session can run the same closing. Calls made
    // through either connection land in the same chamadas and trigger the same durante.
    ResultadoFechamentoCustoMedio fecha(db::Database &db, int mes, const QString &usuario)
    {
        return FechaCustoMedioFiscal(db, 1, 1, mes, 2024, usuario, fechaProduto());
    }

    // One line per closing row of company 1, such as "301 01/2024 2". QString::number drops the
    // decimals of a whole cost, which is why the expected texts say 2 and not 2.00.
    QStringList linhas(int filial = 1)
    {
        QSqlQuery q = f.db().exec(u"SELECT COD_PROD, MES_ANO, CUSTO_MEDIO FROM NF_FECHTO_ESTOQUE"
                                  " WHERE COD_EMP = 1 AND COD_FIL = ? ORDER BY COD_PROD"_s,
                                  {filial});
        QStringList out;
        while (q.next())
            out << u"%1 %2 %3"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                     QString::number(q.value(2).toDouble()));
        return out;
    }

    FiscalDatabase f;
    QList<Chamada> chamadas;
    // 0 matches no product, so by default nothing is made to fail.
    int falhaEm = 0;
    // Called with the product's code before that product is closed, which lets a test act in the
    // middle of a run. Empty means no hook.
    std::function<void(int)> durante;
};

TEST_F(FechamentoCustoMedioTest, JanuaryPassesDecemberAndTheWholeMonthAndReplacesIt)
{
    const ResultadoFechamentoCustoMedio r = fecha(f.db(), 1, u"ANA"_s);
    EXPECT_EQ(r.mensagem, u"Fechamento processado com sucesso!"_s);
    // 304 belongs to company 2 and 305 has no account, which leaves 301, 302 and 303.
    EXPECT_EQ(r.produtos, 3);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(chamadas.size(), 3);
    for (const Chamada &c : chamadas) {
        EXPECT_EQ(c.anterior, u"12/2023"_s);
        EXPECT_EQ(c.atual, u"01/2024"_s);
        EXPECT_EQ(c.inicial, QDate(2024, 1, 1));
        EXPECT_EQ(c.final_, QDate(2024, 1, 31));
        EXPECT_EQ(c.usuario, u"ANA"_s);
        EXPECT_EQ(c.st, u"S"_s);
    }
    // First and last call together with the count show that products are taken in ascending code
    // order.
    EXPECT_EQ(chamadas[0].produto, 301);
    EXPECT_EQ(chamadas[2].produto, 303);
    // 301's seeded cost of 1 has become 2, and the row of product 399, stored under '1/2024', is
    // gone: replacing a month has to clear both spellings of it, and also rows of products the run
    // does not process.
    EXPECT_EQ(linhas(), QStringList({u"301 01/2024 2"_s, u"302 01/2024 2"_s, u"303 01/2024 2"_s}));
    EXPECT_EQ(linhas(2), QStringList{u"301 01/2024 1"_s}); // another branch stays
}

TEST_F(FechamentoCustoMedioTest, PeriodsAndInputChecks)
{
    struct Caso {
        int mes, ano;
        const char *anterior, *atual;
        QDate inicial, final_;
    };
    // January is the case where the previous month falls in the previous year, and February 2024
    // ends on the 29th because it is a leap year.
    const Caso casos[] = {{1, 2024, "12/2023", "01/2024", {2024, 1, 1}, {2024, 1, 31}},
                          {3, 2024, "02/2024", "03/2024", {2024, 3, 1}, {2024, 3, 31}},
                          {2, 2024, "01/2024", "02/2024", {2024, 2, 1}, {2024, 2, 29}},
                          {12, 2023, "11/2023", "12/2023", {2023, 12, 1}, {2023, 12, 31}}};
    for (const Caso &c : casos) {
        const PeriodoCustoMedio p = PeriodoCustoMedioDoMes(c.mes, c.ano);
        EXPECT_EQ(p.mesAnoAnterior, QLatin1String(c.anterior));
        EXPECT_EQ(p.mesAno, QLatin1String(c.atual));
        EXPECT_EQ(p.inicial, c.inicial);
        EXPECT_EQ(p.final_, c.final_);
    }
    struct Entrada {
        bool filial;
        const char *mes, *ano, *mensagem;
    };
    // The fields arrive as typed text. "202" fails on its length, "0" and "13" on the range, and
    // "01" is as good as "1". An empty message means accepted.
    const Entrada entradas[] = {{false, "1", "2024", "Filial deve ser informada!"},
                                {true, "", "2024", "Mês deve ser informado!"},
                                {true, "1", "", "Ano deve ser informado!"},
                                {true, "1", "202", "Ano deve possuir 4 dígitos!"},
                                {true, "13", "2024", "Mês deve estar entre 1 e 12!"},
                                {true, "0", "2024", "Mês deve estar entre 1 e 12!"},
                                {true, "1", "2024", ""},
                                {true, "01", "2024", ""}};
    for (const Entrada &e : entradas)
        EXPECT_EQ(VerificaEntradaFechamento(e.filial, QString::fromUtf8(e.mes),
                                            QString::fromUtf8(e.ano))
                      .mensagem,
                  QString::fromUtf8(e.mensagem))
            << e.mes << "/" << e.ano;
}

// By the time 303 fails, 301 and 302 have been closed in the same run. Comparing with the earlier
// listing shows that their new rows are undone and that the old rows, cleared for the replacement,
// are back.
TEST_F(FechamentoCustoMedioTest, AFailureAtTheThirdProductLeavesTheMonthAsItWas)
{
    const QStringList antes = linhas();
    falhaEm = 303;
    const ResultadoFechamentoCustoMedio r = fecha(f.db(), 1, u"ANA"_s);
    EXPECT_TRUE(r.desfecho.falhou());
    // The product's own error text comes first, followed by the fixed notice that the process was
    // aborted.
    EXPECT_EQ(r.mensagem, u"Custo negativo - PROCESSO ABORTADO! Entre em contato com o Suporte "
                          "Técnico informando esta mensagem."_s);
    EXPECT_EQ(chamadas.size(), 3);
    EXPECT_EQ(linhas(), antes);

    // A cancel between products rolls back as well.
    falhaEm = 0;
    chamadas.clear();
    // Runs the job directly instead of through fecha, because a cancel needs a JobControl the test
    // can reach. The hook is set only after the job exists, which works since the step looks at
    // durante on each call.
    const jobs::Job job = JobFechamentoCustoMedio(f.db(), 1, 1, PeriodoCustoMedioDoMes(1, 2024),
                                                  u"ANA"_s, nullptr, fechaProduto());
    jobs::JobControl control;
    durante = [&control](int produto) {
        // Requested while 302 is being handled: 301 is already closed, so there is work to roll
        // back, and 303 is still to come.
        if (produto == 302)
            control.requestCancel();
    };
    EXPECT_TRUE(jobs::runJobHere(job, control).cancelado());
    EXPECT_EQ(linhas(), antes);
}

TEST_F(FechamentoCustoMedioTest, NoProductWithAnAccountAndTheListOfThoseWithout)
{
    const db::RowSet sem = ProdutosSemContaInventario(f.db(), 1);
    QStringList codigos;
    for (qsizetype i = 0; i < sem.size(); ++i)
        codigos << sem.value(i, u"COD_PROD"_s).toString();
    EXPECT_TRUE(codigos.contains(u"305"_s));
    EXPECT_FALSE(codigos.contains(u"301"_s));
    // The label joins the item type's code and its description with a hyphen.
    EXPECT_EQ(RotuloTipoItem(u"07"_s), u"07-Material de Uso e Consumo"_s);
    EXPECT_EQ(RotuloTipoItem(u"99"_s), u"99-Outras"_s);

    // Takes the account from every product of the company, which leaves the closing an empty work
    // list. It then answers with a notice and never calls the product step.
    f.db().exec(u"UPDATE CE_PRODUTOS SET COD_CTCONT_INVENTARIO = NULL WHERE COD_EMP = 1"_s);
    const ResultadoFechamentoCustoMedio r = fecha(f.db(), 1, u"ANA"_s);
    EXPECT_EQ(r.mensagem, u"Não há nenhum movimento a ser processado para o período desejado."_s);
    EXPECT_TRUE(chamadas.isEmpty());
}

TEST_F(FechamentoCustoMedioTest, ASecondSessionClosingTheSameBranchAndMonthIsRefused)
{
    // The embedded database has one writer at a time: the second workstation waits there.
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two writing sessions need PostgreSQL";
    // A second connection to the same database, standing for another workstation.
    auto other = f.test().openAnother();
    ResultadoFechamentoCustoMedio segundo;
    ResultadoFechamentoCustoMedio outroMes;
    bool feito = false;
    durante = [&](int produto) {
        // The nested runs below use the same hook. Without feito, the February run would enter it
        // again on reaching 302 and start further closings from inside itself.
        if (produto != 302 || feito)
            return;
        // Set before the nested calls, not after them, or the guard would come too late.
        feito = true;
        // Everything happens on one thread, with the first run suspended inside this hook. The
        // second session must therefore be refused at once: if it waited for the lock, the first
        // run could never go on to release it.
        segundo = fecha(*other, 1, u"BIA"_s);
        outroMes = fecha(*other, 2, u"BIA"_s);
    };
    const ResultadoFechamentoCustoMedio primeiro = fecha(f.db(), 1, u"ANA"_s);
    EXPECT_TRUE(primeiro.desfecho.concluido()) << primeiro.mensagem.toStdString();
    EXPECT_TRUE(segundo.desfecho.falhou());
    EXPECT_EQ(segundo.mensagem, FechamentoEmAndamento());
    // Another month of the branch is not held by the first run's lock.
    EXPECT_TRUE(outroMes.desfecho.concluido()) << outroMes.mensagem.toStdString();
    // January and February both end up with cost 2 for each product: the refused attempt did not
    // disturb the first run, and the February run went through while January was still under way.
    EXPECT_EQ(linhas(), QStringList({u"301 01/2024 2"_s, u"301 02/2024 2"_s, u"302 01/2024 2"_s,
                                     u"302 02/2024 2"_s, u"303 01/2024 2"_s, u"303 02/2024 2"_s}));
    // The refused session left no run row of its own: one per completed run.
    QSqlQuery q = f.db().exec(u"SELECT MES, COUNT(*) FROM NF_FECHTO_EXECUCOES WHERE COD_EMP = 1"
                              " AND COD_DIV = 1 AND ANO = 2024 GROUP BY MES ORDER BY MES"_s);
    QStringList runs;
    while (q.next())
        runs << q.value(0).toString() + u':' + q.value(1).toString();
    // Each entry is month and number of runs. January shows 1 although it was asked for twice.
    EXPECT_EQ(runs, QStringList({u"1:1"_s, u"2:1"_s}));
}

// The closing register's run: the record and its run row saved with the month's rows.
class FechamentoRegistradoTest : public FechamentoCustoMedioTest {
protected:
    // Builds a request for company 1, branch 1 in 2024. With inclusao true the run adds the
    // month's record, with false it changes the existing one. The two user names differ on
    // purpose: the product step receives usuario, while the record and the run row keep apelido,
    // so a mix-up shows in the results.
    PedidoFechamentoCustoMedio pedido(int mes, bool inclusao, const QString &status = u"Aberto"_s)
    {
        PedidoFechamentoCustoMedio p;
        p.empresa = 1;
        p.filial = 1;
        p.mes = mes;
        p.ano = 2024;
        p.usuario = u"Ana Souza"_s;
        p.apelido = u"ANA"_s;
        RegistroFechamentoCustoMedio r;
        r.inclusao = inclusao;
        r.status = status;
        r.icms = u"N"_s;
        r.tipoDataEmitidas = 1;
        p.registro = r;
        return p;
    }
    ResultadoFechamentoCustoMedio processa(const PedidoFechamentoCustoMedio &p)
    {
        return ProcessaFechamentoCustoMedio(f.db(), p, fechaProduto());
    }
    // One text per run row, in run order. The columns are trimmed so that padded text compares
    // equal on either database, and the loop's 7 has to follow the number of columns selected.
    QStringList execucoes()
    {
        QSqlQuery q = f.db().exec(u"SELECT MES, REG_EXECUCAO, USU_EXECUCAO, QTD_PROD_PROC,"
                                  " QTD_PROD_NAOPROC, TIPO_DATA_EMITIDAS, INC_VARCALC_ICMS"
                                  " FROM NF_FECHTO_EXECUCOES ORDER BY REG_EXECUCAO"_s);
        QStringList out;
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < 7; ++i)
                l << q.value(i).toString().trimmed();
            out << l.join(u' ');
        }
        return out;
    }
    // The month's closing record as one text, or an empty one when there is no record. A blank
    // column still leaves its separator, so a record never changed reads "Aberto ANA  N 1", with
    // two spaces where USU_ALTERACAO would be.
    QString registro(int mes)
    {
        QSqlQuery q = f.db().exec(u"SELECT STATUS_FECHADO, USU_CRIACAO, USU_ALTERACAO,"
                                  " INC_VARCALC_ICMS, TIPO_DATA_EMITIDAS FROM NF_FECHTO_CUSTOMEDIO"
                                  " WHERE COD_EMP = 1 AND COD_DIV = 1 AND MES = ? AND ANO = 2024"_s,
                                  {mes});
        if (!q.next())
            return {};
        QStringList l;
        for (int i = 0; i < 5; ++i)
            l << q.value(i).toString().trimmed();
        return l.join(u' ');
    }
};

TEST_F(FechamentoRegistradoTest, ACompleteRunSavesItsRecordAndOneRunRowTheCountingCheckFinds)
{
    // The seeded NF_FECHTO_ESTOQUE rows for January exist at this point, yet the answer is no; it
    // turns to yes only after the run below.
    EXPECT_FALSE(
        stock::TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(f.db(), 1, 1, QDate(2024, 1, 31)));
    const ResultadoFechamentoCustoMedio r = processa(pedido(1, true));
    EXPECT_EQ(r.mensagem, u"Fechamento processado com sucesso!"_s);
    EXPECT_EQ(chamadas.size(), 3);
    EXPECT_EQ(chamadas[0].usuario, u"Ana Souza"_s);
    EXPECT_EQ(registro(1), u"Aberto ANA  N 1"_s);
    // 305's account is an empty text: neither processed nor counted as processed.
    const qsizetype sem = ProdutosSemContaInventario(f.db(), 1).size();
    ASSERT_GE(sem, 1);
    // Read as month 1, run 1, user ANA, 3 products processed, sem not processed, date type 1 and
    // ICMS flag N. The count of those left out comes from the same list the user can call up, so
    // the two have to agree.
    EXPECT_EQ(execucoes(), QStringList{u"1 1 ANA 3 %1 1 N"_s.arg(sem)});
    EXPECT_TRUE(
        stock::TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(f.db(), 1, 1, QDate(2024, 1, 31)));
    QSqlQuery q = f.db().exec(u"SELECT COUNT(*) FROM NF_FECHTO_EXECUCOES WHERE COD_EMP = 1 AND"
                              " COD_DIV = 1 AND MES = 1 AND ANO = 2024"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // Only the first row was fetched, so the statement is still open; this releases it before the
    // next run writes.
    q.finish();

    // An open month is run again at will, one row per run; closed, it refuses Alterar.
    EXPECT_EQ(processa(pedido(1, false, u"Fechado"_s)).mensagem,
              u"Fechamento processado com sucesso!"_s);
    // The second run changed the existing record: the creator stays, USU_ALTERACAO is now filled
    // and the status is the one requested.
    EXPECT_EQ(registro(1), u"Fechado ANA ANA N 1"_s);
    EXPECT_EQ(execucoes(),
              QStringList({u"1 1 ANA 3 %1 1 N"_s.arg(sem), u"1 2 ANA 3 %1 1 N"_s.arg(sem)}));
    EXPECT_TRUE(FechamentoEstaFechado(f.db(), 1, 1, 1, 2024));
    // The same branch number, month and year under company 2 is not closed, so the company has to
    // be part of the lookup.
    EXPECT_FALSE(FechamentoEstaFechado(f.db(), 2, 1, 1, 2024));
    const ResultadoFechamentoCustoMedio outra = processa(pedido(1, false));
    EXPECT_EQ(outra.mensagem, AlteracaoNaoPermitida());
    // The refused change added no run row.
    EXPECT_EQ(execucoes().size(), 2);
    // A second insert of the month meanwhile is refused inside the run.
    EXPECT_EQ(processa(pedido(1, true)).mensagem,
              u"Inclusão não permitida, duplicidade de registro.\nOperação será cancelada. "_s);
}

// Products are taken as 301, 302, 303, 306 and 307, with 305 left out for lack of an account, so
// 307 is the fifth and four are closed before the failure. The record and the run row must
// disappear along with the month's rows, or a failed month would count as closed.
TEST_F(FechamentoRegistradoTest, AnErrorAtTheFifthProductBringsBackTheMonthAndSavesNoRun)
{
    for (int p : {306, 307})
        f.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                    " COD_CTCONT_INVENTARIO) VALUES (1, ?, 'P', 'UN', '1.1.4')"_s,
                    {p});
    // Taken after the new products are added and before the run, so any difference later comes
    // from the run itself.
    const QStringList antes = linhas();
    falhaEm = 307;
    const ResultadoFechamentoCustoMedio r = processa(pedido(1, true));
    ASSERT_EQ(chamadas.size(), 5);
    EXPECT_EQ(r.mensagem, u"Custo negativo - PROCESSO ABORTADO! Entre em contato com o Suporte "
                          "Técnico informando esta mensagem."_s);
    // Marks the result as an error and not as a mere notice.
    EXPECT_FALSE(r.informacao);
    EXPECT_EQ(linhas(), antes);
    EXPECT_TRUE(execucoes().isEmpty());
    EXPECT_TRUE(registro(1).isEmpty());
}

TEST_F(FechamentoRegistradoTest, TheChecksOfANewClosingFollowTheBranchesMonths)
{
    const auto verifica = [this](int mes, int ano) {
        return VerificaInclusaoFechamento(f.db(), 1, 1, mes, ano).mensagem;
    };
    EXPECT_EQ(verifica(7, 2023), QString()); // a branch without closings takes any month
    // Branch 1 now has December 2023 closed. The open March belongs to company 2 and must not
    // influence any of the answers below.
    f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO,"
                " TIPO_DATA_EMITIDAS) VALUES (1, 1, 12, 2023, 'Fechado', 1),"
                " (2, 1, 3, 2024, 'Aberto', 0)"_s);
    EXPECT_EQ(verifica(1, 2024), QString()); // after December, January of the next year
    // January is missing between the closed December and the requested February, and months may
    // not be skipped.
    EXPECT_EQ(verifica(2, 2024), u"Validar mês e ano anteriores que não foram processados!\n"
                                 "Processamento deste mês e ano não permitido."_s);
    EXPECT_EQ(verifica(12, 2023),
              u"Inclusão não permitida, duplicidade de registro.\nOperação será cancelada. "_s);
    EXPECT_EQ(TipoDataUltimoFechado(f.db(), 1, 1), 1);
    // For a branch without closings this falls back to 0, whereas ConfiguracaoUltimoFechamento
    // returns an empty optional. A caller of the latter has to test it before use.
    EXPECT_EQ(TipoDataUltimoFechado(f.db(), 1, 2), 0);
    EXPECT_EQ(ConfiguracaoUltimoFechamento(f.db(), 1, 1)->tipoDataEmitidas, 1);
    EXPECT_FALSE(ConfiguracaoUltimoFechamento(f.db(), 1, 2).has_value());
    // With January present but still open, February is refused for a different reason than before:
    // the previous month exists but is not closed.
    f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
                " VALUES (1, 1, 1, 2024, 'Aberto')"_s);
    const RecusaInclusaoFechamento aberto = VerificaInclusaoFechamento(f.db(), 1, 1, 2, 2024);
    EXPECT_TRUE(aberto.cancelaInclusao);
    // Compares the first line only; the rest of the message is left free.
    EXPECT_TRUE(aberto.mensagem.startsWith(
        u"Existe um registro referente a filial selecionada com o status em aberto.\n"_s));

    struct Caso {
        bool filial;
        const char *mes, *ano, *status, *mensagem;
    };
    // Each of the first four rows leaves out one field, and the others fill everything but vary
    // its form: "24" fails on length, "13" and "0" on range, "01" passes with an empty message.
    const Caso casos[] = {
        {false, "1", "2024", "Aberto",
         ", informe a filial que deseja realizar o fechamento do custo médio."},
        {true, "", "2024", "Aberto", ", informe o mês que deseja realizar o fechamento do custo médio."},
        {true, "1", "", "Aberto", ", informe o ano que deseja realizar o fechamento do custo médio."},
        {true, "1", "2024", "", ", informe o status que deseja realizar o fechamento do custo médio."},
        {true, "1", "24", "Aberto", ", ano deve possuir 4 dígitos."},
        {true, "13", "2024", "Aberto", ", mês inválido."},
        {true, "0", "2024", "Aberto", ", mês inválido."},
        {true, "01", "2024", "Fechado", ""}};
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaDadosFechamento(c.filial, QString::fromUtf8(c.mes),
                                        QString::fromUtf8(c.ano), QString::fromUtf8(c.status))
                      .mensagem,
                  QString::fromUtf8(c.mensagem))
            << c.mes << "/" << c.ano;
}

TEST(FormulaCalculoCustoMedio, EachTermOnlyWhenChecked)
{
    struct Caso {
        bool st, ipi, piscof, icms;
        const char *l1, *l2, *l3;
    };
    // ICMS ST and IPI are added inside the first bracket, while PIS, COFINS and ICMS form the
    // subtracted one. With nothing to subtract, the minus line and the last line are empty, but
    // the list still has three entries.
    const Caso casos[] = {
        {true, true, true, true, "( Vlr. Produto + ICMS ST + IPI )", "    -",
         "( PIS + COFINS + ICMS)"},
        {false, false, true, false, "( Vlr. Produto )", "    -", "( PIS + COFINS)"},
        {false, true, false, true, "( Vlr. Produto + IPI )", "    -", "( ICMS)"},
        {true, false, false, false, "( Vlr. Produto + ICMS ST )", "", ""}};
    for (const Caso &c : casos)
        EXPECT_EQ(MontaFormulaCalculo(c.st, c.ipi, c.piscof, c.icms),
                  QStringList({QString::fromUtf8(c.l1), QString::fromUtf8(c.l2),
                               QString::fromUtf8(c.l3)}));
    // Surrounding blanks are ignored, and a null flag has a text of its own instead of counting as
    // a no.
    EXPECT_EQ(DescricaoFlagCalculo(u" S"_s), u"Sim"_s);
    EXPECT_EQ(DescricaoFlagCalculo(u"N"_s), u"Não"_s);
    EXPECT_EQ(DescricaoFlagCalculo(QVariant()), u"Sem dados"_s);
    // A null date type reads as the emission date, so records without a stored choice still show a
    // label.
    EXPECT_EQ(DescricaoTipoDataEmitidas(QVariant()), u"Emissão"_s);
    EXPECT_EQ(DescricaoTipoDataEmitidas(1), u"Saída"_s);
}

} // namespace

// The closing of a month over hundreds of products, each entered in December and moved in
// January, with another company's rows in every big table: each product's closing reads its
// movements, its previous month and the month's entries and invoices by their keys, and the
// closings themselves (a row per product, branch and month) are no exception.
TEST_F(FechamentoCustoMedioTest, EachProductsClosingReadsItsOwnRowsByTheirKeys)
{
    db::Database &db = f.db();
    // Two hundred products, each with 10 units in December, then 6 in and 4 out in January, so
    // every closing has a previous month and movements of its own to look up.
    for (int p = 1000; p < 1200; ++p) {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM,"
                " INC_ICM, COD_CTCONT_INVENTARIO) VALUES (1, ?, 'PRODUTO', 'UN', '00', 'S',"
                " '1.1.4')"_s,
                {p});
        for (const auto &[dia, tipo, qtd] : {std::tuple{QDate(2023, 12, 5), u"E"_s, 10.0},
                                             std::tuple{QDate(2024, 1, 8), u"E"_s, 6.0},
                                             std::tuple{QDate(2024, 1, 20), u"S"_s, 4.0}})
            stock::SP_ERP_ALTCE_PRODUTO_ESTOQUE(db, {.PCOD_EMP = 1,
                                                     .PCOD_FIL = 1,
                                                     .PCOD_PROD = p,
                                                     .PUNID = u"UN"_s,
                                                     .PTIPO_MOVTO = tipo,
                                                     .PQTD_MOVTO = qtd,
                                                     .PUSUARIO = u"ANA"_s,
                                                     .PTIPO_BAIXA = u"1"_s,
                                                     .PDATA_MOVIMENTO = dia,
                                                     .PCUSTO_PRODUTO = 2 + p % 3,
                                                     .PLANC_RETROATIVO = u"S"_s});
    }
    // Gives the closing a December row to read for each of these products. The figures are the
    // same for all of them, since this test looks at how rows are found and not at the costs
    // computed.
    db.exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
            " SALDO_VALOR, CUSTO_MEDIO) SELECT 1, 1, COD_PROD, '12/2023', 10, 20, 2"
            " FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD >= 1000"_s);
    tarvo::testing::FillAnotherCompany(db);
    // The closing table is filled for the other company by hand, as it is added by hand to the
    // list of big tables further down.
    db.exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
            " SALDO_VALOR, CUSTO_MEDIO) SELECT COD_EMP, 1, COD_PROD, '12/2023', 1, 1, 1"
            " FROM CE_PRODUTOS WHERE COD_EMP = ?"_s,
            {tarvo::testing::kAnotherCompany});
    db::StatementRecorder gravador;
    // Attached only now, so that the thousands of setup statements are not examined, and removed
    // right after the run, before the plan checks use the same connection.
    db.setStatementRecorder(&gravador);
    const ResultadoFechamentoCustoMedio r = fecha(db, 1, u"ANA"_s);
    db.setStatementRecorder(nullptr);
    // The 200 products added here plus 301, 302 and 303 from the fixture. It also proves that the
    // run got to the end, without which the recorded statements would cover only part of a
    // closing.
    EXPECT_EQ(r.produtos, 203) << r.mensagem.toStdString();
    QStringList grandes = tarvo::testing::LargeTables();
    grandes << u"NF_FECHTO_ESTOQUE"_s;
    // The same statements are examined by both helpers, and a whole read of a big table found by
    // either one fails the test.
    for (const auto &scans :
         {tarvo::testing::ScansOfBigTables(db, gravador.statements(), grandes),
          tarvo::testing::ScansWhenFresh(db, gravador.statements(), grandes)})
        for (const tarvo::testing::PlanScan &scan : scans) {
            // The run's own work list, read once: every product of the company with an
            // inventory account, and the count of those without.
            if (scan.table == u"CE_PRODUTOS"_s &&
                scan.sql.contains(u"COD_CTCONT_INVENTARIO"_s))
                continue;
            // Does not stop the loop, so one run of the test reports every offending statement
            // with its table and plan line.
            ADD_FAILURE() << "reads " << scan.table.toStdString() << " whole ("
                          << scan.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(scan.sql).toStdString();
        }
}
