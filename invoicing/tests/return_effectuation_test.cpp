/*
 * Checks the writing of a return, EfetivaDevolucao, and the checks made before it,
 * ConfereDevolucao and ConfereCSOSNDevolucao. Devolucoes extends the invoice fixture with the
 * numbering, tax treatments, payment terms and user that the writing reads, and its carrega takes
 * a draft through search, ticking and choice to the point where it can be written. The tests then
 * read back the tables: the return's header, items and references, the stock, the receivable or
 * payable, and the order of the return. Others force a failure or leave a setting out, and check
 * that no part of the return stays behind.
 */
#include "invoicing/return_effectuation.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/return_choice.h"
#include "invoicing/return_page.h"
#include "invoicing/return_search.h"
#include "invoicing/tests/support/return_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::ItemTeste;
using tarvo::invoicing::testing::ReturnDatabase;

namespace {

// Has its row in TUSUARIOS below, from which the failure log takes the user's name.
constexpr int kUsuario = 5;

// The return's own setting: branch 1 numbered from 1523, the treatment "DEVOLUCAO" of CFOP
// 1202 (which moves stock in), the clerk, customer 10 on a term of one instalment of 100 %.
struct Devolucoes : ReturnDatabase {
    Devolucoes()
    {
        // NF holds the last number used, not the next one: with 1523 stored the first return gets
        // 1524.
        exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, SERIE, ESPECIE, ALIQ_ICMS_ME) VALUES"
             " (1, 1, 1523, '1', 'NFE', 0)"_s);
        // Two treatments, so that a test can choose between moving stock and not. The header names
        // one by its description, and the code is looked up from it.
        exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO)"
             " VALUES (1, 7, '1202', 'DEVOLUCAO', 'S'), (1, 8, '1949', 'SEM ESTOQUE', 'S')"_s);
        exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, MOV_ESTOQUE)"
             " VALUES (1, 10, '1202', 'DEVOLUCAO DE VENDA', 'E', 'S'),"
             " (1, 11, '1949', 'OUTRA ENTRADA', 'E', 'N')"_s);
        exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
             " (1, 5, 'MARIA DA SILVA', 'MARIA')"_s);
        // Term 2 deliberately has no row in TCPG_ITENS; the test of a term without instalments
        // relies on that.
        exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 1, 'A VISTA'),"
             " (1, 2, 'SEM PARCELAS')"_s);
        exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
             " VALUES (1, 1, 1, 100, 30)"_s);
        // Covers the customers that the fixture has already inserted. One added later by a test
        // has to be given its own term.
        exec(u"UPDATE TCLIENTES SET CPG = 1"_s);
        exec(u"UPDATE TFORNECEDOR SET CPG = 1"_s);
        exec(u"INSERT INTO CR_PARAMETROS (DATA_TITULO_CR) VALUES (0)"_s);
        exec(u"UPDATE NF_PARAMETROS SET TIPO_MOV_DEVOL = 2 WHERE COD_EMP = 1"_s);
    }

    // Follows the page's order: search, tick, choose, then fill in what the user would type. The
    // kind, the coupon type and the partial flag have to be set before the search and the choice,
    // which read them. Finance stays off unless the test switches it on.
    DevolucaoRascunho carrega(TipoNotaDevolucao tipo, bool parcial = false,
                              TipoCupomDevolucao cupom = TipoCupomDevolucao::ECF)
    {
        DevolucaoRascunho d;
        d.tipo = tipo;
        d.tipoCupom = cupom;
        d.parcial = parcial;
        FiltroBuscaDevolucao filtro;
        filtro.dataInicial = filtro.dataFinal = kDia;
        EXPECT_FALSE(BuscaDocumentosDevolucao(db(), 1, d, filtro));
        for (DocumentoDevolucao &doc : d.documentos)
            doc.selecionado = true;
        const EscolhaDevolucao e = EscolheDocumentosDevolucao(db(), 1, kUsuario, d);
        EXPECT_FALSE(e.aviso) << (e.aviso ? e.aviso->mensagem.toStdString() : std::string());
        // The date comes from the database server, as in the checks, which refuse a departure date
        // before today.
        d.dataSaida = db().serverDateTime().date();
        // Must match a treatment and a CFOP inserted in the constructor. CFOP 1202 moves stock, so
        // a test that wants none overrides both fields.
        d.cabecalho.tratamento = u"DEVOLUCAO"_s;
        d.cabecalho.cfop = u"1202"_s;
        return d;
    }

    // Counts the whole table, source documents included: after one refused return NF_LANC still
    // counts 1, the invoice that was to be returned. The name is joined into the SQL, so it must
    // be a literal from the test.
    int conta(const QString &tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
    QVariant valor(const QString &sql) { return db().scalar(sql); }
};

// For tests that expect success: on a refusal it prints the first message, which tells more than
// the failed checks that follow. Tests that expect a refusal call EfetivaDevolucao themselves.
DevolucaoEfetivada efetiva(Devolucoes &f, DevolucaoRascunho &d)
{
    DevolucaoEfetivada r = EfetivaDevolucao(f.db(), 1, kUsuario, d);
    EXPECT_TRUE(r.ok) << (r.mensagens.isEmpty() ? std::string()
                                                : r.mensagens.first().mensagem.toStdString());
    return r;
}

TEST(EfetivaDevolucaoTest, WritesTheReturnNumberedByTheBranchCounter)
{
    Devolucoes f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 10, .vrTotal = 100}});
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida);
    d.cabecalho.horaSaida = u"10:30"_s;
    db::StatementRecorder gravador;
    // Attached only around the effectuation, so the test's own queries are not recorded. It has to
    // be detached again because the recorder is declared after the fixture and is destroyed before
    // it.
    f.db().setStatementRecorder(&gravador);
    const DevolucaoEfetivada r = efetiva(f, d);
    f.db().setStatementRecorder(nullptr);
    EXPECT_EQ(r.nf, 1524);
    // The book is refreshed by the invoice's whole key, branch included.
    int leiturasLivro = 0;
    // The statement that reads the book is recognised by two neighbouring columns of its list; the
    // others are skipped.
    for (const db::RecordedStatement &s : gravador.statements()) {
        if (!s.sql.contains(u"VR_ICMS_DIFERIDO, VR_LV_CONTABIL"_s))
            continue;
        ++leiturasLivro;
        EXPECT_TRUE(s.sql.contains(u" AND COD_DIV = ?"_s)) << s.sql.toStdString();
    }
    // Without this count the loop would pass unnoticed if the column list changed and no statement
    // matched.
    EXPECT_GE(leiturasLivro, 1);
    EXPECT_EQ(r.serie, u"1"_s);
    EXPECT_EQ(f.valor(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s).toInt(),
              1524);
    QSqlQuery h = f.db().exec(u"SELECT NF, COD_CLI, CFOP, FRETE_CONTA, COD_TRANSP, VR_NF, FLAG,"
                              " NFE_HR_SAIDA, RECEBER, COD_TRAT_FISC, NFE_SITUACAO FROM NF_LANC"
                              " WHERE COD_LANC = ?"_s,
                              {r.codLanc});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 1524);
    EXPECT_EQ(h.value(1).toInt(), 10);
    // Trimmed because a fixed-width column may return the code padded with spaces.
    EXPECT_EQ(h.value(2).toString().trimmed(), u"1202"_s);
    EXPECT_EQ(h.value(3).toString(), u"9"_s) << "no freight mode: no freight";
    EXPECT_TRUE(h.value(4).isNull());
    EXPECT_DOUBLE_EQ(h.value(5).toDouble(), 100.0);
    EXPECT_EQ(h.value(6).toString(), u"I"_s);
    EXPECT_EQ(h.value(7).toString(), u"10:30"_s);
    // The draft asks for no finance; with it the same column becomes 'S'.
    EXPECT_EQ(h.value(8).toString(), u"N"_s);
    // Code 7 was found from the description "DEVOLUCAO" in the draft.
    EXPECT_EQ(h.value(9).toInt(), 7);
    EXPECT_EQ(h.value(10).toString().trimmed(), u"0"_s);
    // Restricted to the new COD_LANC, since the source invoice's item lies in the same table.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = "_s +
                      QString::number(r.codLanc))
                  .toInt(),
              1);
    // The reference leads back to the source by both its internal code, 1, and its printed number,
    // 501.
    QSqlQuery ref = f.db().exec(u"SELECT COD_LANC_REF, NF_REF, GER_ASS_DEV, TIPO_REF"
                                " FROM NF_LANC_DEVOL_REF WHERE COD_LANC = ?"_s,
                                {r.codLanc});
    ASSERT_TRUE(ref.next());
    EXPECT_EQ(ref.value(0).toInt(), 1);
    EXPECT_EQ(ref.value(1).toInt(), 501);
    EXPECT_EQ(ref.value(2).toString(), u"S"_s);
    EXPECT_EQ(ref.value(3).toString(), u"0"_s);
    // CFOP 1202 moves stock: the ten units come back into branch 1.
    EXPECT_EQ(f.conta(u"CE_MOVIMENTO_ESTOQUE"_s), 1);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                             " AND COD_FIL = 1 AND COD_PROD = 100"_s)
                         .toDouble(),
                     10.0);
}

// On a database never analysed the effectuation reads the returned invoice, its items' shares of
// the destination state and its orders by the invoice's key through its own index, not through
// one of the branch's (framework/testing/statement_plans.h): a partial return with the state's
// share and a customer's return with its credit and order.
TEST(EfetivaDevolucaoTest, TheReturnedInvoiceIsReadByItsKeyNeverAnalysed)
{
    const struct {
        const char *caso;
        bool parcial;
    } casos[] = {{"parcial com partilha", true}, {"total com financeiro", false}};
    for (const auto &c : casos) {
        Devolucoes f;
        f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 10, .vrTotal = 1000}});
        // The rows of the share, the order and its link are inserted for both cases; what each
        // case reads of them depends on the partial flag and on finance.
        f.exec(u"INSERT INTO NF_LANC_ITEM_ICMS_UF_DEST (COD_EMP, COD_DIV, COD_LANC, ITEM,"
               " COD_PROD, VL_BC, ALIQ_FCP, ALIQ_ICMS_UF_DEST, ALIQ_ICMS_INTER,"
               " ALIQ_ICMS_INTER_PART, VL_FCP, VL_ICMS_UF_DEST, VL_ICMS_UF_REMET) VALUES"
               " (1, 1, 1, 1, 100, 1000, 0, 18, 12, 25, 0, 15, 45)"_s);
        f.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
               " VR_PEDIDO) VALUES (1, 900, 1, 10, 3, 'F', 1000)"_s);
        f.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
               " (1, 1, 1, 900)"_s);
        DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida, c.parcial);
        if (c.parcial) {
            // A partial return loads its items unticked with the totals at zero, so the item has
            // to be ticked and given its quantity, here 3 of 10.
            d.itens[0].parcial = true;
            d.itens[0].atual[u"QTD"_s] = 3.0;
        }
        d.cabecalho.geraFinanceiro = !c.parcial;
        db::StatementRecorder gravador;
        f.db().setStatementRecorder(&gravador);
        const DevolucaoEfetivada r = efetiva(f, d);
        f.db().setStatementRecorder(nullptr);
        // The recorded statements of a return that stopped halfway would prove little about the
        // plans, so the case ends here if it failed.
        ASSERT_TRUE(r.ok) << c.caso;
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(f.db(), gravador.statements(),
                                                    {u"NF_LANC"_s}),
            c.caso);
    }
}

TEST(EfetivaDevolucaoTest, AFailureLeavesNothingButTheLog)
{
    Devolucoes f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida);
    // Needed for the failure to happen at all: without finance nothing is written to CR_TITULO.
    d.cabecalho.geraFinanceiro = true;
    const int notasAntes = f.conta(u"NF_LANC"_s);
    // The receivable's writer fails, after the header, items and references were written.
    tarvo::testing::FalhaAoGravar falha(f.db(), u"CR_TITULO"_s, u"falha forçada"_s);
    const DevolucaoEfetivada r = EfetivaDevolucao(f.db(), 1, kUsuario, d);
    // Ended before the checks, so that the forced failure lasts no longer than the call under
    // test.
    falha.encerra();
    EXPECT_FALSE(r.ok);
    // The number drawn is given back together with the rows, so a failed return leaves no gap: the
    // next one still gets 1524.
    EXPECT_EQ(f.valor(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s).toInt(),
              1523);
    EXPECT_EQ(f.conta(u"NF_LANC"_s), notasAntes);
    EXPECT_EQ(f.conta(u"NF_LANC_ITEM"_s), 1) << "only the source invoice's item";
    EXPECT_EQ(f.conta(u"NF_LANC_DEVOL_REF"_s), 0);
    EXPECT_EQ(f.conta(u"CR_TITULO"_s), 0);
    // The first message names the step that failed and carries the original error; the second
    // tells the user that nothing was generated.
    ASSERT_EQ(r.mensagens.size(), 2);
    EXPECT_TRUE(r.mensagens[0].mensagem.startsWith(
        u"Ocorreu um Erro ao realizar o Lançamento do Financeiro! \rMsg.Original: "_s))
        << r.mensagens[0].mensagem.toStdString();
    EXPECT_TRUE(r.mensagens[0].mensagem.contains(u"falha forçada"_s))
        << r.mensagens[0].mensagem.toStdString();
    EXPECT_EQ(r.mensagens[1].mensagem,
              u"Sua ação não foi executada. Tente novamente! \rA Nota Fiscal não foi gerada! \r"
              "Um arquivo com a mensagem foi salvo no disco!"_s);
    const QStringList logs =
        QDir(homePath(u"Logs_NF_Devolucao"_s)).entryList({u"Log_*.txt"_s}, QDir::Files);
    // One file for one failure. The check also relies on the folder holding no log from elsewhere.
    ASSERT_EQ(logs.size(), 1);
    QFile log(homePath(u"Logs_NF_Devolucao"_s) + u"/"_s + logs.first());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Lines end in CR LF. The message itself contains a lone CR, which this split leaves alone, so
    // it stays whole in one entry.
    const QStringList linhas = QString::fromUtf8(log.readAll()).split(u"\r\n"_s);
    EXPECT_EQ(linhas.value(0), QString(108, u'*'));
    EXPECT_EQ(linhas.value(1), u"*** USUARIO      : MARIA DA SILVA"_s);
    // Only the label is compared, not what follows it.
    EXPECT_TRUE(linhas.value(2).startsWith(u"*** LANÇAMENTO   : "_s));
    EXPECT_EQ(linhas.value(3), u"*** MENSAGEM     : "_s + r.mensagens[0].mensagem);
}

TEST(EfetivaDevolucaoTest, ABranchWithoutConfigurationIsRefusedBeforeWriting)
{
    Devolucoes f;
    // The draft can still be loaded without the configuration; it is the effectuation that needs
    // it.
    f.exec(u"DELETE FROM NF_CFG_P"_s);
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida);
    const DevolucaoEfetivada r = EfetivaDevolucao(f.db(), 1, kUsuario, d);
    EXPECT_FALSE(r.ok);
    // One message and an empty log, unlike a failure while writing, which adds the general message
    // and saves a file.
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens[0].mensagem, u"Configuração de NF não cadastrada para a filial."_s);
    EXPECT_TRUE(r.log.isEmpty());
    EXPECT_EQ(f.conta(u"NF_LANC"_s), 1);
}

TEST(EfetivaDevolucaoTest, TwoWorkstationsReturningOneBranchTakeTheNextNumbers)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Devolucoes f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    f.notaEmitida(2, 502, u"1"_s, 10, {ItemTeste{}});
    // Both drafts are loaded beforehand over the fixture's connection, each with both invoices
    // ticked, so the two desks compete only in the writing.
    DevolucaoRascunho rascunhos[2] = {f.carrega(TipoNotaDevolucao::Emitida),
                                      f.carrega(TipoNotaDevolucao::Emitida)};
    int numeros[2] = {0, 0};
    tarvo::testing::onTwoWorkstations(f.test(), u"devolucao"_s, [&](int desk, db::Database &db) {
        // Works on the desk's own connection and draft. A refusal is thrown as an Error, so that
        // its text is not lost inside the desk's work.
        const DevolucaoEfetivada r = EfetivaDevolucao(db, 1, kUsuario, rascunhos[desk]);
        if (!r.ok)
            throw Error(r.mensagens.value(0).mensagem);
        // Each desk writes only its own element, so the array needs no lock.
        numeros[desk] = r.nf;
    });
    // Either desk may come first, so the pair is compared by its smaller and larger number. Had
    // both read 1523 before either wrote, both would be 1524.
    EXPECT_EQ(std::min(numeros[0], numeros[1]), 1524);
    EXPECT_EQ(std::max(numeros[0], numeros[1]), 1525);
    EXPECT_EQ(f.valor(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s).toInt(),
              1525);
}

TEST(EfetivaDevolucaoTest, CouponReferencesByKindAndNoStockWithoutTheMovingCfop)
{
    // An ECF coupon is referenced in the coupon table and a SAT one in the table of referenced
    // invoices; the two counts say how many rows each table must get.
    const struct {
        int caixa;
        TipoCupomDevolucao tipo;
        int cupons, notas;
    } casos[] = {{1, TipoCupomDevolucao::ECF, 1, 0}, {2, TipoCupomDevolucao::SAT, 0, 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caixa);
        Devolucoes f;
        f.cupom(40, c.caixa, u"77"_s, 10, {ItemTeste{}});
        DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Cupom, false, c.tipo);
        // Replaces what carrega filled in: CFOP 1949 has MOV_ESTOQUE 'N', so the return is written
        // but no stock moves.
        d.cabecalho.tratamento = u"SEM ESTOQUE"_s;
        d.cabecalho.cfop = u"1949"_s;
        const DevolucaoEfetivada r = efetiva(f, d);
        EXPECT_EQ(f.conta(u"NF_LANC_CUPOM_REF"_s), c.cupons);
        EXPECT_EQ(f.conta(u"NF_LANC_DEVOL_REF"_s), c.notas);
        if (c.cupons)
            EXPECT_EQ(f.valor(u"SELECT MODELO FROM NF_LANC_CUPOM_REF"_s).toString(), u"2D"_s);
        else
            EXPECT_EQ(f.valor(u"SELECT GER_ASS_DEV FROM NF_LANC_DEVOL_REF"_s).toString(), u"S"_s);
        EXPECT_EQ(f.conta(u"CE_MOVIMENTO_ESTOQUE"_s), 0) << "MOV_ESTOQUE 'N' moves nothing";
        EXPECT_EQ(f.conta(u"NF_LANC_ITEM_ICMS_UF_DEST"_s), 0);
        EXPECT_GT(r.codLanc, 0);
    }
}

TEST(EfetivaDevolucaoTest, PartialReturnTakesItsShareOfTheDestinationState)
{
    Devolucoes f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 10, .vrTotal = 1000}});
    // 18 % inside, 12 % between the states, the destination's share 25 %: 60,00 of difference.
    f.exec(u"INSERT INTO NF_LANC_ITEM_ICMS_UF_DEST (COD_EMP, COD_DIV, COD_LANC, ITEM, COD_PROD,"
           " VL_BC, ALIQ_FCP, ALIQ_ICMS_UF_DEST, ALIQ_ICMS_INTER, ALIQ_ICMS_INTER_PART, VL_FCP,"
           " VL_ICMS_UF_DEST, VL_ICMS_UF_REMET) VALUES (1, 1, 1, 1, 100, 1000, 0, 18, 12, 25, 0,"
           " 15, 45)"_s);
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida, true);
    // The quantity is put straight into the item, without the page's recalculation, so the scaling
    // of the share checked below is the work of the effectuation.
    d.itens[0].parcial = true;
    d.itens[0].atual[u"QTD"_s] = 3.0;
    const DevolucaoEfetivada r = efetiva(f, d);
    QSqlQuery q = f.db().exec(u"SELECT VL_ICMS_UF_DEST, VL_ICMS_UF_REMET, VL_BC, ALIQ_ICMS_UF_DEST,"
                              " ITEM FROM NF_LANC_ITEM_ICMS_UF_DEST WHERE COD_LANC = ?"_s,
                              {r.codLanc});
    ASSERT_TRUE(q.next());
    // Of the 60,00, 25 % or 15,00 belongs to the destination and 45,00 to the sender. Returning 3
    // of 10 takes three tenths of each: 4,50 and 13,50, on a base of 300.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 4.50);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 13.50);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 300.0);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 18.0);
    EXPECT_EQ(q.value(4).toInt(), 1);
    // The header carries the sum over the items, here a single one.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VL_ICMS_UF_DEST FROM NF_LANC WHERE COD_LANC = "_s +
                             QString::number(r.codLanc))
                         .toDouble(),
                     4.50);
    // 3 of 10 units, kept as a percentage.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT PERC_DEVOL FROM NF_LANC_ITEM WHERE COD_LANC = "_s +
                             QString::number(r.codLanc))
                         .toDouble(),
                     30.0);
}

// The return's items carry the ICMS the page shows, the sale's own or its rescaled share: the
// output book and the return's NF-e read it from them.
TEST(EfetivaDevolucaoTest, TheItemsKeepTheirIcmsWholeOrRescaled)
{
    const struct {
        const char *nome;
        double qtd; // 0: the whole invoice
        double base, icms;
    } casos[] = {{"total", 0, 100, 18}, {"3 of 10", 3, 30, 5.4}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Devolucoes f;
        f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 10, .vrTotal = 100}});
        // Gives the sale's item both sets of amounts, the invoice's and the output book's, since
        // the return must carry both. There is only one item at this point, so no condition is
        // needed.
        f.exec(u"UPDATE NF_LANC_ITEM SET ICMS = 18, BC_ICMS = 100, VR_ICMS = 18,"
               " VR_LV_BASE_CALC_ICMS = 100, VR_LV_ICMS = 18"_s);
        DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida, c.qtd > 0);
        if (c.qtd > 0) {
            d.itens[0].parcial = true;
            // Goes through the page's own function because the amounts must be rescaled along with
            // the quantity: 100 × 3 / 10 = 30 of base and 18 × 3 / 10 = 5,40 of ICMS. The index 0
            // is the first item of the draft.
            ASSERT_FALSE(AlteraQuantidadeDevolucao(f.db(), 1, d, 0, c.qtd));
            // The totals do not follow from the change of quantity by themselves in this test;
            // they are recalculated before the return is written.
            TotalizaDevolucao(f.db(), 1, d);
        }
        const DevolucaoEfetivada r = efetiva(f, d);
        QSqlQuery q = f.db().exec(u"SELECT BC_ICMS, VR_ICMS, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS"
                                  " FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s,
                                  {r.codLanc});
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.base);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), c.icms);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.base) << "the output book";
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), c.icms) << "the output book";
    }
}

TEST(EfetivaDevolucaoTest, CustomerReturnIsANegativeCreditWithItsReturnOrder)
{
    Devolucoes f;
    f.notaEmitida(1, 501, u"1"_s, 10,
                  {ItemTeste{.qtd = 10, .vrTotal = 100},
                   ItemTeste{.produto = 200, .qtd = 5, .vrTotal = 150}});
    // The sale's order, whose items paid 2 % and 2 % commission: 2,00 and 3,00.
    f.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
           " VR_PEDIDO) VALUES (1, 900, 1, 10, 3, 'F', 250)"_s);
    f.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL,"
           " COMISSAO, CANCELADO, UNID, VR_CUSTO) VALUES (1, 900, 1, '100', 10, 10, 100, 2, 'N',"
           " 'UN', 6), (1, 900, 2, '200', 5, 30, 150, 2, 'N', 'UN', 20)"_s);
    // This link is what leads from the invoice to its order. Without it the return gets its credit
    // but no order of its own.
    f.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 1, 900)"_s);
    // Brings the header to 250, the sum of its two items; the credit is expected in that same
    // amount.
    f.exec(u"UPDATE NF_LANC SET VR_PRODUTOS = 250, VR_NF = 250 WHERE COD_LANC = 1"_s);
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida);
    d.cabecalho.geraFinanceiro = true;
    const DevolucaoEfetivada r = efetiva(f, d);
    // The title bears the number of the return, 1524, not that of the sale.
    QSqlQuery t = f.db().exec(u"SELECT VALOR, COD_CLI, VR_COMISSAO, BC_COMISSAO FROM CR_TITULO"
                              " WHERE TITULO = 1524 AND TIPO = 'NF'"_s);
    ASSERT_TRUE(t.next());
    EXPECT_DOUBLE_EQ(t.value(0).toDouble(), -250.0);
    EXPECT_EQ(t.value(1).toInt(), 10);
    EXPECT_DOUBLE_EQ(t.value(2).toDouble(), -5.0) << "the sum of the products' commissions";
    EXPECT_DOUBLE_EQ(t.value(3).toDouble(), -250.0);
    // The term has one instalment of 100 %, so it takes the whole value and the whole commission
    // of the title.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_PAR FROM CR_PARCELAS WHERE TITULO = 1524"_s).toDouble(),
                     -250.0);
    EXPECT_DOUBLE_EQ(
        f.valor(u"SELECT VR_COMISSAO FROM CR_PARCELAS WHERE TITULO = 1524"_s).toDouble(), -5.0);
    // The invoice's own billing row stays positive, although the receivable it goes with is
    // negative.
    EXPECT_DOUBLE_EQ(
        f.valor(u"SELECT VALOR FROM NF_FATURA WHERE COD_LANC = "_s + QString::number(r.codLanc))
            .toDouble(),
        250.0);
    // An ASSERT, because the reads below need a real order number.
    ASSERT_GT(r.pedido, 0);
    QSqlQuery p = f.db().exec(u"SELECT VR_PEDIDO, VR_COMISSAO, COD_VEND, NF, TIPO_MOVTO"
                              " FROM PV_PEDIDO WHERE COD_PED = ?"_s,
                              {r.pedido});
    ASSERT_TRUE(p.next());
    EXPECT_DOUBLE_EQ(p.value(0).toDouble(), -250.0);
    EXPECT_DOUBLE_EQ(p.value(1).toDouble(), -5.0);
    // Salesperson 3 is taken over from the sale's order.
    EXPECT_EQ(p.value(2).toInt(), 3);
    EXPECT_EQ(p.value(3).toInt(), 1524);
    // Both items return with a negative quantity; a positive one would count as another sale.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_PED = "_s +
                      QString::number(r.pedido) + u" AND QTD < 0 AND TIPO_OPER = 'DEV'"_s)
                  .toInt(),
              2);
}

TEST(EfetivaDevolucaoTest, ANegotiatedCommissionPerUnitWinsOverThePercentage)
{
    Devolucoes f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 10, .vrTotal = 100}});
    f.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
           " VR_PEDIDO) VALUES (1, 900, 1, 10, 3, 'F', 100)"_s);
    // The item also has its 2 %, which would give 2,00. The expected 15,00 shows which of the two
    // commissions was used.
    f.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL,"
           " COMISSAO, CANCELADO, UNID) VALUES (1, 900, 1, '100', 10, 10, 100, 2, 'N', 'UN')"_s);
    f.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 1, 900)"_s);
    // Cleared first, so that the row with the negotiated commission switched on is the only one.
    f.exec(u"DELETE FROM VD_PARAMETRO"_s);
    f.exec(u"INSERT INTO VD_PARAMETRO (HAB_NEGOCCMS_VDRPRO) VALUES ('S')"_s);
    // The rate applies to the pair of salesperson and product, here 3 and 100, the ones of the
    // order above.
    f.exec(u"INSERT INTO VD_NEGOCCMS_VDRPRO (COD_EMP, COD_VEND, COD_PROD, VR_CMSPORUND, ATIVO)"
           " VALUES (1, 3, 100, 1.50, 'S')"_s);
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida);
    d.cabecalho.geraFinanceiro = true;
    const DevolucaoEfetivada r = efetiva(f, d);
    const QString pedido = QString::number(r.pedido);
    // The item keeps the rate per unit as a positive number; the minus sign appears in the order's
    // total.
    EXPECT_DOUBLE_EQ(
        f.valor(u"SELECT COMISSAODIFVDRPRD FROM PV_PED_ITEM WHERE COD_PED = "_s + pedido)
            .toDouble(),
        1.50);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_COMISSAO FROM PV_PEDIDO WHERE COD_PED = "_s + pedido)
                         .toDouble(),
                     -15.0)
        << "minus 1,50 a unit over ten units";
}

TEST(EfetivaDevolucaoTest, ASaleWithoutOrderGetsItsCreditAndADrawnNumberOnly)
{
    Devolucoes f;
    // No order and no NF_PEDIDO row are inserted, so there is nothing from which the return order
    // could be copied.
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida);
    d.cabecalho.geraFinanceiro = true;
    const DevolucaoEfetivada r = efetiva(f, d);
    EXPECT_GT(r.pedido, 0) << "the number is drawn all the same";
    EXPECT_EQ(f.conta(u"PV_PEDIDO"_s), 0);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VALOR FROM CR_TITULO"_s).toDouble(), -100.0);
    // Finance was requested, so the header says 'S' where a return without it says 'N'.
    EXPECT_EQ(f.valor(u"SELECT RECEBER FROM NF_LANC WHERE COD_LANC = "_s +
                      QString::number(r.codLanc))
                  .toString(),
              u"S"_s);
}

TEST(EfetivaDevolucaoTest, SupplierReturnGoesToPayablesOrReceivables)
{
    // Type 1 enters the return as a negative payable, type 0 as a positive receivable. The sign
    // belongs to the destination and so stands in the table with it.
    const struct {
        int tipo;
        const char *tabela;
        const char *coluna;
        double valor;
    } casos[] = {{1, "CP_TITULOS", "VR_TOTAL", -250.0}, {0, "CR_TITULO", "VALOR", 250.0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabela);
        Devolucoes f;
        f.notaEntrada(1, 7001, 30, {ItemTeste{.qtd = 10, .vrTotal = 250, .cfop = "1102"}});
        DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Entrada);
        d.cabecalho.geraFinanceiro = true;
        d.cabecalho.tipoIntegracaoFinanceiro = c.tipo;
        efetiva(f, d);
        // Both names come from the table of cases and go into the SQL by arg(). Each target table
        // holds only the row of this return, so no condition is needed.
        EXPECT_DOUBLE_EQ(
            f.valor(u"SELECT %1 FROM %2"_s.arg(QLatin1String(c.coluna), QLatin1String(c.tabela)))
                .toDouble(),
            c.valor);
        if (c.tipo == 0) {
            // The supplier became the company's customer of its CNPJ, once.
            EXPECT_EQ(
                f.valor(u"SELECT COUNT(*) FROM TCLIENTES WHERE CNPJ = '44555666000181'"_s).toInt(),
                1);
            // The single instalment of 100 % carries the full 250 with the sign of its title; the
            // payable below does the same with its minus.
            EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_PAR FROM CR_PARCELAS"_s).toDouble(), 250.0);
        } else {
            EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_PARCELA FROM CP_PARCELAS"_s).toDouble(), -250.0);
        }
    }
}

TEST(EfetivaDevolucaoTest, ATermWithoutInstalmentsStopsTheReturn)
{
    Devolucoes f;
    // Replaces the term 1 given by the constructor. Term 2 exists but has no instalments, so the
    // failure comes from the missing rows and not from an unknown term.
    f.exec(u"UPDATE TCLIENTES SET CPG = 2"_s);
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida);
    d.cabecalho.geraFinanceiro = true;
    // The refusal comes from the financial step, so it is reached only because the draft asks for
    // finance.
    const DevolucaoEfetivada r = EfetivaDevolucao(f.db(), 1, kUsuario, d);
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.mensagens.isEmpty());
    // Only the end is compared, because the reason follows the introduction of the failed step.
    EXPECT_TRUE(
        r.mensagens[0].mensagem.endsWith(u"Condição de pagamento sem parcelas cadastradas."_s));
    EXPECT_EQ(f.conta(u"NF_LANC"_s), 1);
}

TEST(ConfereDevolucaoTest, ChecksInThePageOrder)
{
    Devolucoes f;
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    // Taken from the server as in carrega, so that the untouched draft leaves on the very day it
    // is checked against.
    const QDate hoje = f.db().serverDateTime().date();
    struct Caso {
        const char *nome;
        // Spoils one thing in a draft that is otherwise complete, so the warning can be traced to
        // that change.
        std::function<void(DevolucaoRascunho &)> prepara;
        const char *aviso;
    };
    // The invalid values lie just past the limit: hour 24, minute 60, one day before today. The
    // last case changes nothing and expects no warning, which shows that the others fail through
    // their change and not through the draft itself.
    const Caso casos[] = {
        {"nada marcado", [](DevolucaoRascunho &d) { d.parcial = true, d.itens[0].parcial = false; },
         "Selecione ao menos um item para efetivar o lançamento!"},
        {"hora 24", [](DevolucaoRascunho &d) { d.cabecalho.horaSaida = u"24:00"_s; },
         "Hora de Saída informada Inválida!"},
        {"minuto 60", [](DevolucaoRascunho &d) { d.cabecalho.horaSaida = u"10:60"_s; },
         "Hora de Saída informada Inválida!"},
        {"sem data", [](DevolucaoRascunho &d) { d.dataSaida = QDate(); },
         "Favor informar a Data de Saída"},
        {"ontem", [&](DevolucaoRascunho &d) { d.dataSaida = hoje.addDays(-1); },
         "Data de Saída não pode ser menor que Data da Emissão!"},
        {"sem tratamento", [](DevolucaoRascunho &d) { d.cabecalho.tratamento.clear(); },
         "Insira um tratamento fiscal para realizar a devolução da NF!"},
        {"hoje", [](DevolucaoRascunho &) {}, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Loaded anew for each case, so that no change carries over to the next.
        DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida);
        c.prepara(d);
        bool painel = false;
        const ConferenciaDevolucao r = ConfereDevolucao(f.db(), 1, d, painel, false, hoje);
        // A null text in the table means that no warning is expected. Both sides then become empty
        // strings and compare equal.
        EXPECT_EQ(r.aviso ? r.aviso->mensagem : QString(),
                  c.aviso ? QString::fromUtf8(c.aviso) : QString());
    }
}

TEST(ConfereDevolucaoTest, SupplierReturnOffersTheFinancialPanelFirst)
{
    Devolucoes f;
    f.notaEntrada(1, 7001, 30, {ItemTeste{.cfop = "1102"}});
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Entrada);
    d.cabecalho.geraFinanceiro = true;
    const QDate hoje = f.db().serverDateTime().date();
    // Remembers between calls whether the panel is on show. ConfereDevolucao both reads and
    // changes it, so the caller has to pass the same variable each time.
    bool painel = false;
    ConferenciaDevolucao r = ConfereDevolucao(f.db(), 1, d, painel, false, hoje);
    EXPECT_TRUE(r.mostraPainel);
    EXPECT_FALSE(r.aviso);
    EXPECT_TRUE(painel);
    // The panel was shown and no form of integration chosen, so this call warns and resets the
    // flag. The next call therefore shows the panel again instead of repeating the warning.
    r = ConfereDevolucao(f.db(), 1, d, painel, false, hoje);
    ASSERT_TRUE(r.aviso);
    EXPECT_EQ(r.aviso->mensagem, u"Selecione a forma de Integração da NF com o Financeiro ou"
                                 " desmarque a opção de gerar o Financeiro!"_s);
    EXPECT_FALSE(painel);
    r = ConfereDevolucao(f.db(), 1, d, painel, false, hoje);
    EXPECT_TRUE(r.mostraPainel) << "the panel comes back on the third Next";
    // With the form chosen, the fourth call passes even though the panel was still marked as
    // shown.
    d.cabecalho.tipoIntegracaoFinanceiro = 1;
    r = ConfereDevolucao(f.db(), 1, d, painel, false, hoje);
    EXPECT_TRUE(r.ok());
}

TEST(ConfereDevolucaoTest, ACsosnOnANormalRegimeReturnIsRefusedAfterTheQuestion)
{
    Devolucoes f;
    // A three-digit code is a CSOSN, used by companies under Simples Nacional; the normal regime
    // uses a CST instead.
    f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.sitTrib = "101"}});
    DevolucaoRascunho d = f.carrega(TipoNotaDevolucao::Emitida);
    bool painel = false;
    // The general checks let this draft through. The code is examined by a separate call, which
    // reads only the draft and needs no database.
    ASSERT_TRUE(ConfereDevolucao(f.db(), 1, d, painel, false, f.db().serverDateTime().date()).ok());
    const std::optional<AvisoDevolucao> a = ConfereCSOSNDevolucao(d);
    ASSERT_TRUE(a);
    // Only the beginning of the text is compared.
    EXPECT_TRUE(a->mensagem.startsWith(u"Devolução de Regime Normal para um fornecedor/cliente"
                                       " Simples Nacional informando CSOSN"_s));
}

} // namespace
