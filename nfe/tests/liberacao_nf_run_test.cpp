#include "commissions/comissao_liquidacao.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoice_discounts.h"
#include "invoicing/livro_saida.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_comissao.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_impressao.h"
#include "nfe/liberacao_nf_run.h"
#include "nfe/tests/fuso_da_maquina.h"
#include "nfe/tests/liberacao_nf_passos_support.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/liberacao_nf_fixture.h"
#include "receivables/baixa_receber.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Measured: the release of the three-item invoice below (59 while the book was written twice,
// each item's Simples credit had a statement of its own and the treatment and CFOP rows were read
// again for the observation and the stock); one more since the stock lock reads the products'
// masters by their keys before locking them, and one more since the invoice's products are read
// to lock their stock rows before the branch's number is taken. 54 before the transfer check took
// the run's header and CFOP rows, the number and title checks shared a statement, the stock lock
// took the products the CFOP check read and the items' stock went in one batch (41 on
// PostgreSQL, 39 on SQLite, where each item's movement took five statements). 35 and 34 since
// the invoice's row is not read back after its book refresh, its orders, items, observation and
// branch state are taken from the reads that check or lock them, and the server's clock is read
// once for the fiscal time and the stock. 34 and 33 since the rows whose absence refuses the
// invoice are read before that check, which takes them instead of counting them again. 35 since
// the run itself refuses an emission date in a closed average-cost month. 36 (35 on SQLite)
// since the stock step's invoice, found by its number, has its items read apart by its whole
// key: joined to the invoice, a database never analysed reads the company's items for it.
constexpr int kStatementsOfOneRelease = 36;

// The fiscal fixture with ANA allowed to release, the recording form and the scripted boxes.
struct Liberacao {
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    tarvo::testing::ScriptedMessages caixas;
    LiberadorNF ana{f.db()};
    FormularioNFGravado formulario;
    PassosLiberacaoNF passos = PassosLiberacaoNF::padrao();
    QStringList passosChamados;

    PedidoLiberacaoNF pedido(const QDate &emissao = {2024, 5, 2}) const
    {
        PedidoLiberacaoNF p;
        p.empresa = 1;
        p.filial = 1;
        p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
        p.serie = u"1"_s;
        p.emissao = emissao;
        p.crtFilial = 3;
        return p;
    }
    ResultadoLiberacaoNF libera(const PedidoLiberacaoNF &p)
    {
        return EmiteNotasServidorNFe(f.db(), p, formulario, passos);
    }
    ResultadoLiberacaoNF libera() { return libera(pedido()); }
    int pendente(FixtureInvoice inv = notaCom(1)) { return addPendingInvoice(f, inv); }

    // Each step records "<step> <number>" before doing its own work.
    void gravaPassos()
    {
        const auto grava = [this](const char *nome, auto passo) {
            return [this, nome, passo](NotaEmLiberacao &n, auto &&...resto) {
                passosChamados << QString::fromLatin1(nome) + QLatin1Char(' ') +
                                      QString::number(n.numero);
                return passo(n, resto...);
            };
        };
        const PassosLiberacaoNF real = PassosLiberacaoNF::padrao();
        passos.entradaTransferencia = grava("entrada", real.entradaTransferencia);
        passos.observacaoFiscal = grava("observacao", real.observacaoFiscal);
        passos.itensEntradaTransferencia = grava("itens", real.itensEntradaTransferencia);
        passos.titulos = grava("titulos", real.titulos);
        passos.textoTotalAuxiliar = grava("total", real.textoTotalAuxiliar);
        passos.devolucao = grava("devolucao", real.devolucao);
        passos.estoque = grava("estoque", real.estoque);
    }

    QVariant lanc(int codLanc, const char *coluna)
    {
        return f.db().scalar(u"SELECT "_s + QLatin1String(coluna) +
                                 u" FROM NF_LANC WHERE COD_LANC = ?"_s,
                             {codLanc});
    }
    int nf(int codLanc) { return lanc(codLanc, "NF").toInt(); }
    QVariant cfg(const char *coluna)
    {
        return f.db().scalar(u"SELECT "_s + QLatin1String(coluna) +
                             u" FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    }
    int pedidoDe(int codLanc)
    {
        return f.db()
            .scalar(u"SELECT COD_PED FROM NF_PEDIDO WHERE COD_LANC = ?"_s, {codLanc})
            .toInt();
    }
    void exec(const char *sql, const QVariantList &valores = {})
    {
        f.db().exec(QString::fromUtf8(sql), valores);
    }
};

FixtureInvoice notaComPedido(int itens = 1)
{
    FixtureInvoice n = notaCom(itens);
    n.codVend = 1;
    // The product's code, as the stock movement reads it.
    for (FixtureItem &item : n.items)
        item.produto = u"1"_s;
    return n;
}

FixtureInvoice notaComParcelas()
{
    FixtureInvoice n = notaComPedido();
    n.parcelas = {{1, 5, QDate(2024, 6, 1)}, {2, 5, QDate(2024, 7, 1)}};
    return n;
}

} // namespace

TEST(LiberacaoNF, InvoicesTakeTheNextNumbersAndLeaveReadyForTheNFe)
{
    Liberacao l;
    l.gravaPassos();
    l.exec("UPDATE TCFO SET MOV_ESTOQUE = 'S' WHERE COD_FISCAL = '5102'");
    const int a = l.pendente(notaComParcelas());
    const int b = l.pendente(notaComPedido());
    l.f.db().setFixedClock(QDateTime(QDate(2024, 5, 3), QTime(14, 25, 10)));

    const ResultadoLiberacaoNF r = l.libera();

    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.liberadas, 2);
    EXPECT_EQ(r.ultimoNumero, 2);
    EXPECT_TRUE(l.caixas.empty()) << l.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(l.nf(a), 1);
    EXPECT_EQ(l.nf(b), 2);
    for (const int lanc : {a, b}) {
        EXPECT_EQ(l.lanc(lanc, "FLAG").toString(), u"I"_s);
        EXPECT_EQ(l.lanc(lanc, "NFE_SITUACAO").toString(), u"0"_s);
        EXPECT_EQ(l.lanc(lanc, "SERIE").toString().trimmed(), u"1"_s);
        EXPECT_EQ(l.lanc(lanc, "ESPECIE_NF").toString().trimmed(), u"NFE"_s);
        EXPECT_EQ(l.lanc(lanc, "DT_EMISSAO").toDateTime().date(), QDate(2024, 5, 2));
        // No exit date on the invoice: the emission date.
        EXPECT_EQ(l.lanc(lanc, "DT_SAIDA").toDateTime().date(), QDate(2024, 5, 2));
        EXPECT_EQ(l.lanc(lanc, "DT_HR_EMISSAO").toDateTime(),
                  QDateTime(QDate(2024, 5, 2), QTime(14, 25, 10)));
        const int pedido = l.pedidoDe(lanc);
        EXPECT_EQ(l.f.db()
                      .scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_PED = ?"_s, {pedido})
                      .toInt(),
                  l.nf(lanc));
        EXPECT_EQ(l.f.db()
                      .scalar(u"SELECT COD_FIL_NF FROM PV_PEDIDO WHERE COD_PED = ?"_s, {pedido})
                      .toInt(),
                  1);
    }
    EXPECT_EQ(l.cfg("NF").toInt(), 2);
    // The receiving invoice's titles carry its number; the other one has none.
    const auto titulos = [&l](const char *tabela, int numero) {
        return l.f.db()
            .scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela) +
                        u" WHERE TIPO = 'NF' AND TITULO = ? AND SERIE = '1'"_s,
                    {numero})
            .toInt();
    };
    EXPECT_EQ(titulos("CR_TITULO", 1), 1);
    EXPECT_EQ(titulos("CR_PARCELAS", 1), 2);
    EXPECT_EQ(titulos("CR_TITULO", 2), 0);
    EXPECT_EQ(l.formulario.chamadas,
              (QStringList{u"abre"_s, u"inicia 1"_s, u"corpo 1"_s, u"parcelas 1"_s,
                           u"fechamento 1"_s, u"termina 1"_s, u"inicia 2"_s, u"corpo 2"_s,
                           u"fechamento 2"_s, u"termina 2"_s, u"fecha"_s}));
    EXPECT_EQ(l.formulario.vezesFechado, 1);
    // Titles only where the invoice receives; the return step only for a return CFOP.
    EXPECT_EQ(l.passosChamados,
              (QStringList{u"entrada 1"_s, u"observacao 1"_s, u"itens 1"_s, u"titulos 1"_s,
                           u"total 1"_s, u"estoque 1"_s, u"entrada 2"_s, u"observacao 2"_s,
                           u"itens 2"_s, u"total 2"_s, u"estoque 2"_s}));
}

TEST(LiberacaoNF, AnExitDateBeforeTheEmissionSkipsTheInvoiceWithoutTakingANumber)
{
    Liberacao l;
    const int cedo = l.pendente();
    const int depois = l.pendente();
    l.exec("UPDATE NF_LANC SET DT_SAIDA = ? WHERE COD_LANC = ?",
           {QDateTime(QDate(2024, 5, 1), QTime(0, 0)), cedo});
    l.exec("UPDATE NF_LANC SET DT_SAIDA = ? WHERE COD_LANC = ?",
           {QDateTime(QDate(2024, 5, 9), QTime(0, 0)), depois});

    const ResultadoLiberacaoNF r = l.libera();

    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(l.caixas.texts(),
              QStringList{u"Data de saída menor que data de emissão. Verifique o lançamento: "_s +
                          QString::number(cedo) + u". Processo de geração continua."_s});
    EXPECT_EQ(l.caixas.last().icon, MessageIcon::Information);
    EXPECT_EQ(l.nf(cedo), 0);
    EXPECT_EQ(l.lanc(cedo, "FLAG").toString(), u"A"_s);
    EXPECT_EQ(l.nf(depois), 1);
    EXPECT_EQ(l.lanc(depois, "DT_SAIDA").toDateTime().date(), QDate(2024, 5, 9));
    EXPECT_EQ(l.cfg("NF").toInt(), 1);
}

TEST(LiberacaoNF, TheCounterOfTheBranchsEmissionModeNumbersAndAdvances)
{
    struct Caso {
        const char *scan;
        int nf, nfScan;
        int numero, nfDepois, nfScanDepois;
    };
    for (const Caso &c : {Caso{"N", 0, 40, 1, 1, 40}, Caso{"N", 17, 40, 18, 18, 40},
                          Caso{"S", 7, 40, 41, 7, 41}}) {
        SCOPED_TRACE(std::string(c.scan) + " " + std::to_string(c.nf));
        Liberacao l;
        l.exec("UPDATE NF_CFG_P SET HAB_EMISSAO_SCAN = ?, NF = ?, NF_SCAN = ?, SERIE_SCAN = '900'",
               {QString::fromLatin1(c.scan), c.nf, c.nfScan});
        const int lanc = l.pendente();
        EXPECT_TRUE(l.libera().concluida);
        EXPECT_EQ(l.nf(lanc), c.numero);
        EXPECT_EQ(l.cfg("NF").toInt(), c.nfDepois);
        EXPECT_EQ(l.cfg("NF_SCAN").toInt(), c.nfScanDepois);
    }
}

TEST(LiberacaoNF, ANumberAlreadyStoredInTheSeriesStopsTheRun)
{
    struct Caso {
        const char *serieExistente;
        int filialExistente;
        bool para;
    };
    for (const Caso &c : {Caso{"1", 1, true}, Caso{"2", 1, false}, Caso{"1", 2, false}}) {
        SCOPED_TRACE(std::string(c.serieExistente) + " " + std::to_string(c.filialExistente));
        Liberacao l;
        l.exec("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'FILIAL 2')");
        FixtureInvoice velha = notaCom(1);
        velha.nf = 1;
        velha.serie = QString::fromLatin1(c.serieExistente);
        velha.codDiv = c.filialExistente;
        l.f.addInvoice(velha);
        const int nova = l.pendente(notaComPedido());

        const ResultadoLiberacaoNF r = l.libera();

        EXPECT_EQ(r.concluida, !c.para);
        if (c.para) {
            EXPECT_EQ(l.caixas.texts(),
                      QStringList{u"Próxima NF a ser impressa: 1 para a Filial: 001 Série: 1 já "
                                  "está cadastrada no sistema.\rO processo de impressão será "
                                  "abortado.\rPor favor tente novamente, se o erro persistir "
                                  "entre em contato com o Suporte Técnico"_s});
            EXPECT_EQ(l.caixas.last().icon, MessageIcon::Error);
            EXPECT_EQ(l.nf(nova), 0);
            EXPECT_EQ(l.cfg("NF").toInt(), 0);
            EXPECT_EQ(l.formulario.chamadas, (QStringList{u"abre"_s, u"fecha"_s}));
        } else {
            EXPECT_TRUE(l.caixas.empty());
            EXPECT_EQ(l.nf(nova), 1);
        }
        EXPECT_EQ(l.formulario.vezesFechado, 1);
    }
}

// The run on the branch's print file, whose form has no positions: the invoices are released
// all the same (the NF-e needs no paper form), no print file is written, and the refused print
// reaches the window as a failure with its message, shown once after the invoices' transactions.
TEST(LiberacaoNF, AFormWithoutPositionsPrintsNoFileAndSaysSo)
{
    Liberacao l;
    const int a = l.pendente(notaComPedido());
    const int b = l.pendente(notaComPedido());
    const QString caminho = l.pasta.filePath(u"impzudereziz.txt"_s);
    FormularioNFArquivo arquivo(caminho);
    const ResultadoLiberacaoNF r = EmiteNotasServidorNFe(l.f.db(), l.pedido(), arquivo, l.passos);
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.liberadas, 2);
    EXPECT_TRUE(r.formularioRecusado);
    EXPECT_EQ(l.caixas.texts(),
              QStringList{u"O formulário de nota fiscal não tem posições definidas. Defina as "
                          "posições dos campos antes de imprimir."_s});
    EXPECT_EQ(l.caixas.last().icon, MessageIcon::Information);
    EXPECT_EQ(l.nf(a), 1);
    EXPECT_EQ(l.nf(b), 2);
    EXPECT_FALSE(QFile::exists(caminho));

    // The recording form of a branch that prints none refuses nothing.
    Liberacao m;
    m.pendente(notaComPedido());
    EXPECT_FALSE(m.libera().formularioRecusado);
    EXPECT_TRUE(m.caixas.empty());
}

TEST(LiberacaoNF, TheBranchKeepsEachNumberOfASeriesOnce)
{
    Liberacao l;
    FixtureInvoice n = notaCom(1);
    n.nf = 5;
    l.f.addInvoice(n);
    n.serie = u"2"_s;
    l.f.addInvoice(n); // another series
    l.pendente();
    l.pendente(); // two waiting with NF 0
    n.serie = u"1"_s;
    EXPECT_THROW(l.f.addInvoice(n), Error);
}

// The release of a three-item invoice whose book its generation already wrote: the book's values
// are not written again, the items' Simples credits go in one statement, and the statements of
// one invoice stay where they are (a statement per item more would show here).
TEST(LiberacaoNF, OneInvoicesReleaseRunsAFixedNumberOfStatements)
{
    Liberacao l;
    l.exec("UPDATE TCFO SET MOV_ESTOQUE = 'S' WHERE COD_FISCAL = '5102'");
    const int lanc = l.pendente(notaComPedido(3));
    invoicing::AtualizaLivroSaidaPorLanc(l.f.db(), 1, lanc);
    db::StatementRecorder gravador;
    l.f.db().setStatementRecorder(&gravador);
    const ResultadoLiberacaoNF r = l.libera();
    l.f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(r.liberadas, 1);
    int todas = 0, livro = 0, credito = 0;
    QStringList repetidas;
    for (const db::RecordedStatement &s : gravador.statements()) {
        todas += s.runs;
        if (s.sql.contains(u"SET VR_LV_CONTABIL"_s) && s.sql.contains(u"NF_LANC_ITEM"_s))
            livro += s.runs;
        if (s.sql.startsWith(u"UPDATE NF_LANC_ITEM SET VR_ICMS_ME"_s))
            credito += s.runs;
        if (s.runs > 1)
            repetidas << QString::number(s.runs) + u"x "_s + s.sql;
    }
    EXPECT_EQ(livro, 0);
    EXPECT_EQ(credito, 1);
    EXPECT_EQ(l.f.db()
                  .scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE VR_ICMS_ME IS NOT NULL"_s)
                  .toInt(),
              3);
    EXPECT_LE(todas, kStatementsOfOneRelease) << repetidas.join(u"\n"_s).toStdString();
    // Nothing runs once per item, the stock movements included.
    for (const db::RecordedStatement &s :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), 3))
        ADD_FAILURE() << s.runs << "x " << tarvo::testing::OneLine(s.sql).toStdString();
}

// The title takes its commission and its orders' total discount from the orders' rows the
// release's check locked, as the routines that read the invoice's orders give them: the sums
// of both orders, the seller of the lower one and the discount of the first money-kind one.
TEST(LiberacaoNF, TheTitlesCommissionAndDiscountComeFromTheOrdersTheCheckLocked)
{
    Liberacao l;
    db::Database &db = l.f.db();
    l.exec("INSERT INTO NF_PARAMETROS (COD_EMP, SEGREGA_PED_FILIAL) VALUES (1, 'N')");
    const int lanc = l.pendente(notaComParcelas());
    const int pedido = l.pedidoDe(lanc);
    l.exec("UPDATE PV_PEDIDO SET VR_COMISSAO = 1.11, VR_PEDIDO = 10, COD_VEND = 3,"
           " TIPO_PERC_DESC_TOTAL = 0, PERC_DESC_TOTAL = 50 WHERE COD_PED = ?",
           {pedido});
    l.exec("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, VR_COMISSAO,"
           " VR_PEDIDO, COD_VEND, TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL) SELECT COD_EMP, ?,"
           " COD_DIV, COD_CLI, 'F', 2.22, 20.05, 4, 1, 10 FROM PV_PEDIDO WHERE COD_PED = ?",
           {pedido + 1, pedido});
    l.exec("INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, ?, ?)",
           {lanc, pedido + 1});
    const ComissaoNF lida = RetornaComissaoPedidosNF(db, 1, lanc, 1);
    const double desconto = invoicing::RetornaDescontoTotalPedidoNF(db, 1, 1, lanc);
    EXPECT_DOUBLE_EQ(lida.valor, 3.33);
    EXPECT_DOUBLE_EQ(lida.base, 30.05);
    EXPECT_EQ(lida.vendedor, 3);
    EXPECT_DOUBLE_EQ(desconto, 2.01); // 10 % of 20.05, rounded

    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_EQ(l.libera().liberadas, 1) << l.caixas.texts().join(u'|').toStdString();
    db.setStatementRecorder(nullptr);
    QSqlQuery t = db.exec(u"SELECT VR_COMISSAO, BC_COMISSAO, COD_VEND, VR_DESC_ORIG_PEDIDO"
                          " FROM CR_TITULO WHERE TIPO = 'NF' AND TITULO = ?"_s,
                          {l.nf(lanc)});
    ASSERT_TRUE(t.next());
    EXPECT_DOUBLE_EQ(t.value(0).toDouble(), lida.valor);
    EXPECT_DOUBLE_EQ(t.value(1).toDouble(), lida.base);
    EXPECT_EQ(t.value(2).toInt(), lida.vendedor);
    EXPECT_DOUBLE_EQ(t.value(3).toDouble(), desconto);
    // The orders' rows are read once, by the check's lock.
    int leituras = 0;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.startsWith(u"SELECT"_s) && s.sql.contains(u"FROM PV_PEDIDO"_s))
            leituras += s.runs;
    EXPECT_EQ(leituras, 1);
}

// The run does not read the invoice back after its book refresh: the row the step leaves in
// memory is the stored one, column by column, for a book already written, one written now and
// one with substitution values.
TEST(LiberacaoNF, TheBookStepLeavesTheInvoicesRowAsStored)
{
    Liberacao l;
    const int escrito = l.pendente(notaComPedido(2));
    invoicing::AtualizaLivroSaidaPorLanc(l.f.db(), 1, escrito);
    l.pendente(notaComPedido(3));
    const int comSt = l.pendente(notaComPedido());
    l.exec("UPDATE NF_LANC SET B_ICMS_SUB = 12.34, VR_ICMS_SUB = 1.5 WHERE COD_LANC = ?", {comSt});
    int conferidas = 0;
    l.passos.livroSaida = [&](NotaEmLiberacao &n) {
        PassosLiberacaoNF::padrao().livroSaida(n);
        QSqlQuery q = n.db->exec(u"SELECT * FROM NF_LANC WHERE COD_EMP = ? AND COD_DIV = ? AND"
                                 " COD_LANC = ?"_s,
                                 {n.empresa, n.filial, n.codLanc});
        ASSERT_TRUE(q.next());
        const QSqlRecord r = q.record();
        EXPECT_EQ(n.lancamento.size(), r.count());
        for (int c = 0; c < r.count(); ++c) {
            const QString coluna = r.fieldName(c).toUpper();
            SCOPED_TRACE(coluna.toStdString());
            const QVariant emMemoria = n.lancamento.value(coluna);
            EXPECT_EQ(emMemoria.isNull(), q.value(c).isNull());
            EXPECT_EQ(emMemoria.toString(), q.value(c).toString());
        }
        ++conferidas;
    };

    ASSERT_EQ(l.libera().liberadas, 3);
    EXPECT_EQ(conferidas, 3);
    EXPECT_DOUBLE_EQ(l.lanc(comSt, "VR_LV_BASE_ICMS_ST").toDouble(), 12.34);
}

TEST(LiberacaoNF, TheOrdersProvisionalTitlesTakeTheNumberOrGoWithTheirInstalments)
{
    for (const bool receber : {false, true}) {
        SCOPED_TRACE(receber);
        Liberacao l;
        const int lanc = l.pendente(receber ? notaComParcelas() : notaComPedido());
        const int pedido = l.pedidoDe(lanc);
        // The order's provisional title with two instalments, and another order's title.
        for (const int titulo : {pedido, pedido + 100}) {
            l.exec("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, VALOR, NF)"
                   " VALUES (1, 1, ?, 'PD', '1', 10, 0)",
                   {titulo});
            for (const int parcela : {1, 2})
                l.exec("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                       " VR_PAR) VALUES (1, 1, ?, 'PD', '1', ?, 5)",
                       {titulo, parcela});
        }

        ASSERT_TRUE(l.libera().concluida);

        const auto conta = [&](const char *tabela, int titulo) {
            return l.f.db()
                .scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela) +
                            u" WHERE TITULO = ? AND TIPO = 'PD'"_s,
                        {titulo})
                .toInt();
        };
        EXPECT_EQ(conta("CR_TITULO", pedido), receber ? 0 : 1);
        EXPECT_EQ(conta("CR_PARCELAS", pedido), receber ? 0 : 2);
        if (!receber) {
            EXPECT_EQ(l.f.db()
                          .scalar(u"SELECT NF FROM CR_TITULO WHERE TITULO = ?"_s, {pedido})
                          .toInt(),
                      1);
        }
        EXPECT_EQ(conta("CR_TITULO", pedido + 100), 1);
        EXPECT_EQ(conta("CR_PARCELAS", pedido + 100), 2);
    }
}

TEST(LiberacaoNF, AComplementaryInvoiceIsRefreshedAsSuchAndMovesNoStock)
{
    Liberacao l;
    l.gravaPassos();
    l.exec("UPDATE TCFO SET MOV_ESTOQUE = 'S' WHERE COD_FISCAL = '5102'");
    l.exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, MOV_ESTOQUE)"
           " VALUES (1, 5949, '5949', 'OUTRA SAIDA', 'S', 'N')");
    const int complementar = l.pendente(notaComPedido());
    const int normal = l.pendente(notaComPedido());
    FixtureInvoice semEstoque = notaComPedido();
    semEstoque.cfop = u"5949"_s;
    l.pendente(semEstoque);
    l.exec("UPDATE NF_LANC SET NFE_CHAVEACESSO_NFCOMP = ? WHERE COD_LANC = ?",
           {u"35240512345678000195550010000000011000000015"_s, complementar});
    QStringList refrescos;
    l.passos.livroSaida = [&refrescos, real = l.passos.livroSaida](NotaEmLiberacao &n) {
        refrescos << QString::number(n.codLanc) + u' ' + (n.complementar ? u"S"_s : u"N"_s);
        real(n);
    };

    const ResultadoLiberacaoNF r = l.libera();

    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(refrescos, (QStringList{QString::number(complementar) + u" S"_s,
                                      QString::number(normal) + u" N"_s,
                                      QString::number(normal + 1) + u" N"_s}));
    EXPECT_EQ(l.passosChamados.filter(u"estoque"_s), QStringList{u"estoque 2"_s});
}

TEST(LiberacaoNF, APaymentCondition99AddressesTheSupplier)
{
    Liberacao l;
    const int cidade = l.f.db().scalar(u"SELECT MIN(COD_CID) FROM TCIDADES"_s).toInt();
    l.exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CIDADE)"
           " VALUES (1, 1, 'FORNECEDOR UM', ?)",
           {cidade});
    const int fornecedor = l.pendente();
    const int cliente = l.pendente();
    l.exec("UPDATE NF_LANC SET CPG = 99 WHERE COD_LANC = ?", {fornecedor});
    QStringList destinatarios;
    l.passos.observacaoFiscal = [&destinatarios](NotaEmLiberacao &n) {
        destinatarios << (n.fornecedor ? u"F "_s : u"C "_s) +
                             n.destinatario.value(u"RAZAO_SOCIAL"_s).toString().trimmed() +
                             u" / "_s + n.cidade.value(u"COD_CID"_s).toString();
    };

    ASSERT_TRUE(l.libera().concluida);

    const QString cidadeCliente =
        l.f.db().scalar(u"SELECT CIDADE FROM TCLIENTES WHERE COD_CLI = 1"_s).toString();
    EXPECT_EQ(destinatarios,
              (QStringList{u"F FORNECEDOR UM / "_s + QString::number(cidade),
                           u"C Mercado Bom Preço Ltda / "_s + cidadeCliente}));
    EXPECT_EQ(l.nf(fornecedor), 1);
    EXPECT_EQ(l.nf(cliente), 2);
}

TEST(LiberacaoNF, AFailureInsideAnInvoiceRollsItBackAndStopsTheRun)
{
    struct Caso {
        const char *nome;
        std::function<void(NotaEmLiberacao &)> falha;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"step failure",
         [](NotaEmLiberacao &) {
             throw FalhaLiberacaoNF(u"Erro ao gravar título : "_s, u"sem conta"_s, u"Error"_s);
         },
         u"Erro ao gravar título : \nMsg: sem conta\nClasse: Error"_s},
        {"database failure",
         [](NotaEmLiberacao &n) { n.db->exec(u"INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)"_s); },
         u"Erro ao liberar o lançamento %1 : \nMsg: "_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Liberacao l;
        const int primeira = l.pendente(notaComParcelas());
        const int segunda = l.pendente(notaComParcelas());
        const int terceira = l.pendente(notaComParcelas());
        const int pedidoSegunda = l.pedidoDe(segunda);
        const PassosLiberacaoNF real = PassosLiberacaoNF::padrao();
        l.passos.titulos = [&](NotaEmLiberacao &n) {
            real.titulos(n);
            // Something of the invoice is already written when its titles fail.
            n.db->exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, VALOR)"
                       " VALUES (1, 1, ?, 'ZZ', '1', 10)"_s,
                       {n.numero});
            if (n.codLanc == segunda)
                c.falha(n);
        };

        const ResultadoLiberacaoNF r = l.libera();

        EXPECT_FALSE(r.concluida);
        EXPECT_EQ(r.liberadas, 1);
        ASSERT_EQ(l.caixas.count(), 1);
        EXPECT_TRUE(l.caixas.texts().first().startsWith(QString(c.mensagem).replace(u"%1"_s, QString::number(segunda))))
            << l.caixas.texts().first().toStdString();
        EXPECT_EQ(l.caixas.last().icon, MessageIcon::Error);
        EXPECT_EQ(l.nf(primeira), 1);
        EXPECT_EQ(l.lanc(primeira, "FLAG").toString(), u"I"_s);
        EXPECT_EQ(l.nf(segunda), 0);
        EXPECT_EQ(l.lanc(segunda, "FLAG").toString(), u"A"_s);
        EXPECT_TRUE(l.lanc(segunda, "NFE_SITUACAO").isNull());
        EXPECT_EQ(l.f.db()
                      .scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_PED = ?"_s, {pedidoSegunda})
                      .toInt(),
                  0);
        EXPECT_EQ(l.nf(terceira), 0);
        EXPECT_EQ(l.cfg("NF").toInt(), 1);
        EXPECT_EQ(l.f.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO WHERE TIPO = 'ZZ'"_s).toInt(),
                  1);
        EXPECT_EQ(l.f.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO WHERE TITULO = 2"_s).toInt(),
                  0);
        // The stopped invoice's print lines are dropped; the file is closed once.
        EXPECT_EQ(l.formulario.chamadas,
                  (QStringList{u"abre"_s, u"inicia 1"_s, u"corpo 1"_s, u"parcelas 1"_s,
                               u"fechamento 1"_s, u"termina 1"_s, u"fecha"_s}));
        EXPECT_TRUE(l.formulario.pendentes.isEmpty());
        EXPECT_EQ(l.formulario.vezesFechado, 1);

        // The next run goes on from the counter.
        l.passos = PassosLiberacaoNF::padrao();
        l.caixas.clear();
        EXPECT_TRUE(l.libera().concluida);
        EXPECT_EQ(l.nf(segunda), 2);
        EXPECT_EQ(l.nf(terceira), 3);
    }
}

TEST(LiberacaoNF, TheTransparencyTextFollowsTheWholeStoredObservation)
{
    struct Caso {
        const char *nome;
        double tributos;
        QString obs;
        QString depois;
    };
    const QString longa = QString(4500, u'x');
    const QList<Caso> casos{
        {"no taxes", 0, u"OBS DA NOTA"_s, u"SIMPLES OBS DA NOTA"_s},
        {"long observation", 2.5, longa,
         u"SIMPLES "_s + longa + u" Val. Apróx. Tributos R$2,50(25,00%) Fonte: IBPTAX."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Liberacao l;
        const int lanc = l.pendente();
        l.exec("UPDATE NF_LANC SET OBS = ?, TOT_TRIB_LEI_TRANSP = ? WHERE COD_LANC = ?",
               {c.obs, c.tributos, lanc});
        // The fiscal texts go in front of the stored observation before the header is written;
        // the step leaves the run's copy of the row as it stored it.
        l.passos.observacaoFiscal = [](NotaEmLiberacao &n) {
            n.db->exec(u"UPDATE NF_LANC SET OBS = 'SIMPLES ' || OBS WHERE COD_LANC = ?"_s,
                       {n.codLanc});
            n.lancamento.insert(u"OBS"_s, u"SIMPLES "_s + n.lancamento.value(u"OBS"_s).toString());
        };
        db::StatementRecorder gravador;
        l.f.db().setStatementRecorder(&gravador);
        ASSERT_TRUE(l.libera().concluida);
        l.f.db().setStatementRecorder(nullptr);
        EXPECT_EQ(l.lanc(lanc, "OBS").toString(), c.depois);
        // The observation is not read back: the header and its sentence go in one statement.
        int leituras = 0, cabecalhos = 0;
        for (const db::RecordedStatement &s : gravador.statements()) {
            if (s.sql.contains(u"SELECT OBS FROM NF_LANC"_s))
                leituras += s.runs;
            if (s.sql.startsWith(u"UPDATE NF_LANC SET NF = ?"_s) ||
                s.sql.startsWith(u"UPDATE NF_LANC SET OBS = ?"_s))
                cabecalhos += s.runs;
        }
        EXPECT_EQ(leituras, 0);
        EXPECT_EQ(cabecalhos, 1);
    }
}

TEST(LiberacaoNF, TheReleaseNeedsItsRightAndTheUsersInvoices)
{
    Liberacao l;
    const int deAna = l.pendente();
    const int deJoao = addPendingInvoice(l.f, notaCom(1), u"JOAO"_s);
    l.ana.concede(false);
    EXPECT_THROW(l.libera(), Error);
    EXPECT_EQ(l.nf(deAna), 0);
    EXPECT_TRUE(l.formulario.chamadas.isEmpty());

    l.ana.concede(true);
    PedidoLiberacaoNF p = l.pedido();
    p.usuarioCadastro = u"JOAO"_s;
    ASSERT_TRUE(l.libera(p).concluida);
    EXPECT_EQ(l.nf(deAna), 0);
    EXPECT_EQ(l.nf(deJoao), 1);
}

// An emission date in a month whose average-cost closing of the branch is closed numbers no
// invoice, whichever road runs the release; another branch's, or another company's, closing
// and a month still open do not stop it.
TEST(LiberacaoNF, AClosedMonthNumbersNoInvoice)
{
    Liberacao l;
    const int lanc = l.pendente();
    l.exec("INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO) VALUES"
           " (1, 1, 6, 2024, 'Fechado'), (1, 2, 5, 2024, 'Fechado'), (2, 1, 5, 2024, 'Fechado'),"
           " (1, 1, 5, 2024, 'Aberto')");
    try {
        l.libera(l.pedido(QDate(2024, 6, 3)));
        ADD_FAILURE() << "released into a closed month";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"ANA, data de emissão com o custo médio FECHADO!\rOperação não permitida."_s);
    }
    EXPECT_EQ(l.nf(lanc), 0);
    EXPECT_TRUE(l.formulario.chamadas.isEmpty());
    EXPECT_TRUE(l.caixas.empty()) << l.caixas.texts().join(u" | "_s).toStdString();

    const ResultadoLiberacaoNF r = l.libera();
    ASSERT_TRUE(r.concluida);
    EXPECT_EQ(l.nf(lanc), 1);
}

TEST(LiberacaoNF, PendingUsersAreThoseOfTheCompanyAndBranch)
{
    Liberacao l;
    l.exec("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'FILIAL 2')");
    l.exec("INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, UF) VALUES (2, 'OUTRA', 'SP')");
    addPendingInvoice(l.f, notaCom(1), u"PEDRO"_s);
    addPendingInvoice(l.f, notaCom(1), u"ANA"_s);
    addPendingInvoice(l.f, notaCom(1), u"ANA"_s);
    FixtureInvoice outraFilial = notaCom(1);
    outraFilial.codDiv = 2;
    addPendingInvoice(l.f, outraFilial, u"BETO"_s);
    const int outraEmpresa = addPendingInvoice(l.f, notaCom(1), u"CARLA"_s);
    l.exec("UPDATE NF_LANC SET COD_EMP = 2 WHERE COD_LANC = ?", {outraEmpresa});
    FixtureInvoice numerada = notaCom(1);
    numerada.nf = 90;
    l.f.addInvoice(numerada);
    l.exec("UPDATE NF_LANC SET USER_CAD = 'DORA' WHERE NF = 90");

    EXPECT_EQ(UsuariosPendentesNF(l.f.db(), 1, 1), (QStringList{u"ANA"_s, u"PEDRO"_s}));
    EXPECT_EQ(UsuariosPendentesNF(l.f.db(), 1, 2), QStringList{u"BETO"_s});
}

TEST(LiberacaoNF, AReleasedInvoiceEntersTheNFeGeneration)
{
    Geracao g;
    LiberadorNF ana{g.f.db()};
    const int lanc = addPendingInvoice(g.f, notaCom(2));
    // Waiting for its number, it is not generated.
    EXPECT_EQ(g.gera().geradas, 0);

    FormularioNFGravado formulario;
    PedidoLiberacaoNF p;
    p.empresa = 1;
    p.filial = 1;
    p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
    p.serie = u"1"_s;
    p.emissao = QDate(2024, 5, 2);
    ASSERT_TRUE(EmiteNotasServidorNFe(g.f.db(), p, formulario).concluida);

    EXPECT_EQ(g.gera().geradas, 1);
    EXPECT_EQ(g.chave(lanc).size(), 44);
    EXPECT_EQ(g.coluna(lanc, "NFE_SITUACAO").toString().trimmed(), u"1"_s);
    EXPECT_TRUE(g.documento(lanc).contains(u"<nNF>1</nNF>"_s));
}

// On a machine whose clock is UTC or Tokyo's, with a clock that knows its moment (the embedded
// database's), the emission time is the issuer's (São Paulo) wall clock, in the database and in
// the NF-e: 02:34 UTC is 23:34 in São Paulo, never 02:34 labelled -03:00.
TEST(LiberacaoNF, TheEmissionTimeIsTheIssuersWhateverTheMachinesZone)
{
    for (const char *tz : {"UTC", "Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        Geracao g;
        g.f.db().exec(u"UPDATE TDIVISAO SET UF = 'SP' WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
        LiberadorNF ana{g.f.db()};
        const int lanc = addPendingInvoice(g.f, notaCom(1));
        g.f.db().setFixedClock(QDateTime::fromString(u"2026-12-31T02:34:00Z"_s, Qt::ISODate));
        FormularioNFGravado formulario;
        PedidoLiberacaoNF p;
        p.empresa = 1;
        p.filial = 1;
        p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
        p.serie = u"1"_s;
        p.emissao = QDate(2026, 12, 30);
        ASSERT_TRUE(EmiteNotasServidorNFe(g.f.db(), p, formulario).concluida);
        EXPECT_EQ(db::toDateTime(g.coluna(lanc, "DT_HR_EMISSAO")),
                  QDateTime(QDate(2026, 12, 30), QTime(23, 34)));
        ASSERT_EQ(g.gera().geradas, 1);
        EXPECT_TRUE(g.documento(lanc).contains(u"<dhEmi>2026-12-30T23:34:00-03:00</dhEmi>"_s))
            << g.documento(lanc).toStdString();
    }
}

TEST(LiberacaoNF, TwoWorkstationsReleasingOneBranchGiveDistinctNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row lock is PostgreSQL's";
    Liberacao l;
    constexpr int notas = 12;
    QList<int> lancamentos;
    for (int i = 0; i < notas; ++i)
        lancamentos << l.pendente(notaComPedido());
    int liberadas[2] = {0, 0};
    onTwoWorkstations(l.f.testDatabase(), u"liberacao"_s, [&](int i, db::Database &db) {
        FormularioNFGravado formulario;
        const ResultadoLiberacaoNF r = EmiteNotasServidorNFe(db, l.pedido(), formulario);
        if (!r.concluida)
            throw Error(u"a liberação parou"_s);
        liberadas[i] = r.liberadas;
    });
    EXPECT_EQ(liberadas[0] + liberadas[1], notas);
    QSet<int> numeros;
    for (const int lanc : lancamentos)
        numeros << l.nf(lanc);
    EXPECT_EQ(numeros.size(), notas);
    EXPECT_FALSE(numeros.contains(0));
    EXPECT_EQ(*std::max_element(numeros.begin(), numeros.end()), notas);
    EXPECT_EQ(l.cfg("NF").toInt(), notas);
    EXPECT_TRUE(l.caixas.empty());
}

TEST(LiberacaoNF, AnEmptyListOnlyOpensAndClosesTheForm)
{
    Liberacao l;
    const ResultadoLiberacaoNF r = l.libera();
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.liberadas, 0);
    EXPECT_EQ(l.formulario.chamadas, (QStringList{u"abre"_s, u"fecha"_s}));
    EXPECT_TRUE(l.caixas.empty());
}

TEST(LiberacaoNF, ABranchWithoutInvoiceSettingsGivesNoNumber)
{
    Liberacao l;
    const int lanc = l.pendente();
    l.exec("DELETE FROM NF_CFG_P");
    const ResultadoLiberacaoNF r = l.libera();
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(l.caixas.texts(), QStringList{u"Erro ao atualizar configurações : \nMsg: A filial "
                                            "não tem configuração de NF.\nClasse: Error"_s});
    EXPECT_EQ(l.nf(lanc), 0);
    EXPECT_EQ(l.lanc(lanc, "FLAG").toString(), u"A"_s);
}

TEST(LiberacaoNF, AReceivableTitleWithTheNumberStopsTheRun)
{
    Liberacao l;
    const int lanc = l.pendente();
    l.exec("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, VALOR)"
           " VALUES (1, 1, 1, 'NF', '1', 10)");
    const ResultadoLiberacaoNF r = l.libera();
    EXPECT_FALSE(r.concluida);
    ASSERT_EQ(l.caixas.count(), 1);
    EXPECT_TRUE(l.caixas.last().text.startsWith(
        u"Não foi possível  gerar a NF. Já existe um titulo com o número 1 do tipo NF"_s));
    EXPECT_EQ(l.nf(lanc), 0);
    EXPECT_EQ(l.cfg("NF").toInt(), 0);
    EXPECT_EQ(l.formulario.chamadas, (QStringList{u"abre"_s, u"fecha"_s}));
}

// An interstate CFOP on an item of an invoice inside the state stops the run with its message.
TEST(LiberacaoNF, AnItemCfopAgainstTheDestinationStopsTheRun)
{
    Liberacao l;
    const int lanc = l.pendente();
    l.exec("UPDATE NF_LANC_ITEM SET CFOP_NFS = '6102' WHERE COD_LANC = ?", {lanc});
    const ResultadoLiberacaoNF r = l.libera();
    EXPECT_FALSE(r.concluida);
    ASSERT_EQ(l.caixas.count(), 1);
    EXPECT_TRUE(l.caixas.last().text.startsWith(u"O CFOP 6102 do item 1"_s))
        << l.caixas.last().text.toStdString();
    EXPECT_EQ(l.nf(lanc), 0);
    EXPECT_EQ(l.cfg("NF").toInt(), 0);
}

// The form's print keeps what it could not read; the run shows it once the invoice is stored.
TEST(LiberacaoNF, ThePrintsReadingFailuresAreShownAfterTheInvoicesTransaction)
{
    struct FormularioComAviso : FormularioNFGravado {
        void imprimeCorpo(const NotaEmLiberacao &nota) override
        {
            FormularioNFGravado::imprimeCorpo(nota);
            emTransacao = nota.db->inTransaction();
            avisos << u"Erro ao selecionar produto : \rMsg: falhou\rClasse: DbError"_s;
        }
        QStringList tomaAvisos() override { return std::exchange(avisos, {}); }
        QStringList avisos;
        bool emTransacao = false;
    };
    Liberacao l;
    const int lanc = l.pendente();
    FormularioComAviso formulario;
    const ResultadoLiberacaoNF r =
        EmiteNotasServidorNFe(l.f.db(), l.pedido(), formulario, l.passos);
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(l.nf(lanc), 1);
    EXPECT_TRUE(formulario.emTransacao);
    ASSERT_EQ(l.caixas.count(), 1);
    EXPECT_EQ(l.caixas.last().text,
              u"Erro ao selecionar produto : \rMsg: falhou\rClasse: DbError"_s);
    EXPECT_EQ(l.caixas.last().icon, MessageIcon::Error);
}

TEST(LiberacaoNF, TheNextNumberCheckReadsTheCounterAgainEachTime)
{
    Liberacao l;
    NotaEmLiberacao nota;
    nota.db = &l.f.db();
    nota.empresa = 1;
    nota.filial = 1;
    l.exec("UPDATE NF_CFG_P SET NF = 4");
    EXPECT_FALSE(ValidaProximaNF(nota, u"001-Distribuidora"_s, u"1"_s));
    EXPECT_EQ(nota.numero, 5);
    EXPECT_EQ(nota.configuracao.value(u"NF"_s).toInt(), 4);
    FixtureInvoice n = notaCom(1);
    n.nf = 6;
    l.f.addInvoice(n);
    l.exec("UPDATE NF_CFG_P SET NF = 5");
    EXPECT_TRUE(ValidaProximaNF(nota, u"001-Distribuidora"_s, u"1"_s));
    EXPECT_EQ(nota.numero, 6);
    ASSERT_EQ(l.caixas.count(), 1);
    EXPECT_TRUE(l.caixas.last().text.startsWith(
        u"Próxima NF a ser impressa: 6 para a Filial: 001 Série: 1 já está cadastrada"_s));
}

TEST(LiberacaoNF, AnyOtherFailureRollsTheInvoiceBackAndReachesTheWindow)
{
    Liberacao l;
    l.exec("UPDATE TCFO SET MOV_ESTOQUE = 'S' WHERE COD_FISCAL = '5102'");
    const int primeira = l.pendente();
    const int segunda = l.pendente();
    l.passos.estoque = [segunda](NotaEmLiberacao &n, const QString &) {
        if (n.codLanc == segunda)
            throw Error(u"sem estoque"_s);
    };
    EXPECT_THROW(l.libera(), Error);
    EXPECT_EQ(l.nf(primeira), 1);
    EXPECT_EQ(l.nf(segunda), 0);
    EXPECT_EQ(l.cfg("NF").toInt(), 1);
    EXPECT_EQ(l.formulario.vezesFechado, 1);
    EXPECT_TRUE(l.formulario.pendentes.isEmpty());
    EXPECT_TRUE(l.caixas.empty());
}

// An invoice whose CFOP has no TCFO row is refused before anything is written: no fiscal book
// refresh, no number, no title, no stock. The run names it and goes on with the next invoice,
// which takes the number the refused one did not.
TEST(LiberacaoNF, AnInvoiceWithoutItsCfopRowIsRefusedAndTakesNoNumber)
{
    Liberacao l;
    l.gravaPassos();
    l.exec("UPDATE TCFO SET MOV_ESTOQUE = 'S' WHERE COD_FISCAL = '5102'");
    const int semCfop = l.pendente(notaComParcelas());
    const int seguinte = l.pendente(notaComPedido());
    l.exec("UPDATE NF_LANC SET CFOP = '5999' WHERE COD_LANC = ?", {semCfop});
    QStringList refrescos;
    l.passos.livroSaida = [&refrescos, real = l.passos.livroSaida](NotaEmLiberacao &n) {
        refrescos << QString::number(n.codLanc);
        real(n);
    };

    const ResultadoLiberacaoNF r = l.libera();

    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.liberadas, 1);
    EXPECT_EQ(r.recusadas, QList<int>{semCfop});
    EXPECT_EQ(l.caixas.texts(),
              QStringList{u"O lançamento %1 não será liberado, não encontrado(s): CFOP 5999."
                          " Nenhum número de NF foi utilizado."_s.arg(semCfop)});
    EXPECT_EQ(l.caixas.last().icon, MessageIcon::Error);
    EXPECT_EQ(l.nf(semCfop), 0);
    EXPECT_EQ(l.lanc(semCfop, "FLAG").toString(), u"A"_s);
    EXPECT_TRUE(l.lanc(semCfop, "NFE_SITUACAO").isNull());
    EXPECT_EQ(l.f.db()
                  .scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_PED = ?"_s, {l.pedidoDe(semCfop)})
                  .toInt(),
              0);
    EXPECT_EQ(refrescos, QStringList{QString::number(seguinte)});
    EXPECT_EQ(l.passosChamados.filter(u"titulos"_s), QStringList());
    EXPECT_EQ(l.passosChamados.filter(u"estoque"_s), QStringList{u"estoque 1"_s});
    EXPECT_EQ(l.f.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 0);
    EXPECT_EQ(l.nf(seguinte), 1);
    EXPECT_EQ(l.cfg("NF").toInt(), 1);
    EXPECT_EQ(l.formulario.chamadas,
              (QStringList{u"abre"_s, u"inicia 1"_s, u"corpo 1"_s, u"fechamento 1"_s,
                           u"termina 1"_s, u"fecha"_s}));
}

// Each other row the release reads is named when it is gone; the carrier only when the invoice
// names one, the instalments only when it makes titles of an exit.
TEST(LiberacaoNF, AnInvoiceWithARowMissingIsRefusedNamingIt)
{
    struct Caso {
        const char *nome;
        bool comParcelas;
        const char *preparo; // ";"-separated, "?" the invoice's COD_LANC
        QString faltas;      // empty: released
    };
    const QList<Caso> casos{
        {"customer", false, "UPDATE NF_LANC SET COD_CLI = 77 WHERE COD_LANC = ?", u"cliente 77"_s},
        {"fiscal treatment", false, "UPDATE NF_LANC SET COD_TRAT_FISC = 55 WHERE COD_LANC = ?",
         u"tratamento fiscal 55"_s},
        {"no fiscal treatment", false,
         "UPDATE NF_LANC SET COD_TRAT_FISC = NULL WHERE COD_LANC = ?",
         u"tratamento fiscal (em branco)"_s},
        {"carrier", false, "UPDATE NF_LANC SET COD_TRANSP = 9 WHERE COD_LANC = ?",
         u"transportadora 9"_s},
        {"instalments", true, "DELETE FROM NF_FATURA WHERE COD_LANC = ?",
         u"parcelas da fatura"_s},
        {"customer and carrier", false,
         "UPDATE NF_LANC SET COD_CLI = 77, COD_TRANSP = 9 WHERE COD_LANC = ?",
         u"cliente 77, transportadora 9"_s},
        {"no carrier named", false, "UPDATE NF_LANC SET COD_TRANSP = NULL WHERE COD_LANC = ?",
         QString()},
        {"no instalments without titles", false, "DELETE FROM NF_FATURA WHERE COD_LANC = ?",
         QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Liberacao l;
        const int lanc = l.pendente(c.comParcelas ? notaComParcelas() : notaComPedido());
        for (const QString &sql : QString::fromUtf8(c.preparo).split(u';', Qt::SkipEmptyParts))
            l.f.db().exec(sql, {lanc});

        const ResultadoLiberacaoNF r = l.libera();

        EXPECT_TRUE(r.concluida);
        if (c.faltas.isEmpty()) {
            EXPECT_TRUE(l.caixas.empty()) << l.caixas.texts().join(u'|').toStdString();
            EXPECT_EQ(l.nf(lanc), 1);
            continue;
        }
        EXPECT_EQ(l.caixas.texts(),
                  QStringList{u"O lançamento %1 não será liberado, não encontrado(s): %2."
                              " Nenhum número de NF foi utilizado."_s.arg(lanc)
                                  .arg(c.faltas)});
        EXPECT_EQ(r.recusadas, QList<int>{lanc});
        EXPECT_EQ(l.nf(lanc), 0);
        EXPECT_EQ(l.lanc(lanc, "FLAG").toString(), u"A"_s);
        EXPECT_EQ(l.cfg("NF").toInt(), 0);
        EXPECT_EQ(l.f.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 0);
    }
}

// The invoice's own orders take its number, a branch's segregated share only counts for the
// check; an order that is both is named once. Refused, every order not finalised is named in code
// order, whichever list it is on.
TEST(LiberacaoNF, TheOwnOrdersAreNumberedAndEverySegregatedOrderIsChecked)
{
    for (const bool finalizados : {true, false}) {
        SCOPED_TRACE(finalizados);
        Liberacao l;
        const int lanc = l.pendente(notaComPedido());
        const int proprio = l.pedidoDe(lanc);
        const int ambos = proprio + 100, segregado = proprio + 200, ausente = proprio + 300;
        l.exec("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, SITUACAO, NF) VALUES (1, ?, ?, 0),"
               " (1, ?, ?, 0)",
               {ambos, finalizados ? u"F"_s : u"C"_s, segregado, finalizados ? u"F"_s : u"A"_s});
        l.exec("INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, ?, ?)",
               {lanc, ambos});
        for (const int pedido : {ambos, segregado, ausente}) {
            if (pedido == ausente && finalizados)
                continue;
            l.exec("INSERT INTO NF_SEGREGACAO (COD_EMP, COD_DIV_NF, COD_LANC, COD_DIV_PED,"
                   " COD_PED) VALUES (1, 1, ?, 2, ?)",
                   {lanc, pedido});
        }

        const ResultadoLiberacaoNF r = l.libera();

        const auto nfDoPedido = [&l](int pedido) {
            return l.f.db()
                .scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_PED = ?"_s, {pedido})
                .toInt();
        };
        EXPECT_TRUE(r.concluida);
        if (finalizados) {
            EXPECT_EQ(r.liberadas, 1);
            EXPECT_TRUE(l.caixas.empty());
            EXPECT_EQ(nfDoPedido(proprio), 1);
            EXPECT_EQ(nfDoPedido(ambos), 1);
            EXPECT_EQ(nfDoPedido(segregado), 0);
        } else {
            EXPECT_EQ(r.recusadas, QList<int>{lanc});
            EXPECT_EQ(l.caixas.texts(),
                      QStringList{u"O lançamento %1 não será liberado: pedido %2 cancelado,"
                                  " pedido %3 não finalizado (situação A), pedido %4 não"
                                  " encontrado. Nenhum número de NF foi utilizado."_s.arg(lanc)
                                      .arg(ambos)
                                      .arg(segregado)
                                      .arg(ausente)});
            for (const int pedido : {proprio, ambos, segregado})
                EXPECT_EQ(nfDoPedido(pedido), 0);
        }
    }
}

// The invoice is numbered only for orders that stay invoiced: an order cancelled or reopened
// since the invoice was written refuses it, with nothing written and no number drawn.
TEST(LiberacaoNF, AnInvoiceWhoseOrderIsNoLongerFinalisedIsRefused)
{
    struct Caso {
        const char *situacao;
        QString estado;
    };
    for (const Caso &c : {Caso{"C", u"cancelado"_s}, Caso{"A", u"não finalizado (situação A)"_s}}) {
        SCOPED_TRACE(c.situacao);
        Liberacao l;
        const int lanc = l.pendente(notaComParcelas());
        const int pedido = l.pedidoDe(lanc);
        l.exec("UPDATE PV_PEDIDO SET SITUACAO = ? WHERE COD_PED = ?",
               {QString::fromLatin1(c.situacao), pedido});

        const ResultadoLiberacaoNF r = l.libera();

        EXPECT_TRUE(r.concluida);
        EXPECT_EQ(r.liberadas, 0);
        EXPECT_EQ(l.caixas.texts(),
                  QStringList{u"O lançamento %1 não será liberado: pedido %2 %3. Nenhum número de"
                              " NF foi utilizado."_s.arg(lanc)
                                  .arg(pedido)
                                  .arg(c.estado)});
        EXPECT_EQ(l.nf(lanc), 0);
        EXPECT_EQ(l.lanc(lanc, "FLAG").toString(), u"A"_s);
        EXPECT_EQ(l.cfg("NF").toInt(), 0);
        EXPECT_EQ(l.f.db()
                      .scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_PED = ?"_s, {pedido})
                      .toInt(),
                  0);
        EXPECT_EQ(l.f.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 0);
    }
}

// The commission report on settlement lists an order once the receivables of its invoice are
// paid: the order released as NF 1 with two instalments, each settled at the desk.
TEST(LiberacaoNF, TheOrderOfAnInvoiceWhoseTitleIsSettledIsListedByTheSettlementReport)
{
    Liberacao l;
    db::Database &db = l.f.db();
    const int lanc = l.pendente(notaComParcelas());
    ASSERT_TRUE(l.libera().concluida);
    const int nf = l.nf(lanc);
    const int pedido = l.pedidoDe(lanc);
    // The report's lines are the order's items.
    l.exec("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL, COMISSAO)"
           " VALUES (1, ?, 1, '1', 1, 10, 5)",
           {pedido});
    const auto listados = [&db] {
        commissions::SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args a;
        a.PCOD_EMP = 1;
        a.PDT_INI = QDate(2024, 6, 1);
        a.PDT_FIM = QDate(2024, 7, 31);
        const db::RowSet rows = commissions::SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, a);
        QList<int> pedidos;
        for (qsizetype i = 0; i < rows.size(); ++i)
            pedidos << rows.value(i, u"COD_PED"_s).toInt();
        return pedidos;
    };
    const auto baixa = [&](int parcela, const QDate &dia) {
        receivables::ParcelaBaixa p;
        p.codFil = 1;
        p.titulo = nf;
        p.tipo = u"NF"_s;
        p.serie = u"1"_s;
        p.parcela = parcela;
        p.dataPagto = dia;
        p.valorPago = 5;
        p.tipoLiq = u"LIQ.TOT"_s;
        receivables::PagamentoBaixa pg;
        pg.codFpg = 1;
        pg.valorPago = 5;
        pg.dtPagto = dia;
        pg.dtMovto = dia;
        pg.usuario = u"ANA"_s;
        receivables::GravaBaixaReceber(db, {1, u"ANA"_s, u"ANA MARIA"_s}, {p}, {pg}, {});
    };
    EXPECT_TRUE(listados().isEmpty());
    baixa(1, QDate(2024, 6, 1));
    EXPECT_TRUE(listados().isEmpty()) << "the second instalment is open";
    baixa(2, QDate(2024, 7, 2));
    EXPECT_EQ(listados(), QList<int>{pedido});
    EXPECT_EQ(db::toDate(db.scalar(u"SELECT DT_PG FROM PV_PEDIDO WHERE COD_PED = ?"_s, {pedido})),
              QDate(2024, 7, 2));
}

// A step that tells a failure itself and goes on (a title's discount that could not be read)
// does not keep the invoice's rows locked while its box is read: the box comes once that
// invoice's transaction has ended, and the run goes on with the next invoice.
TEST(LiberacaoNF, AStepsOwnBoxWaitsUntilItsInvoicesTransactionHasEnded)
{
    Liberacao l;
    const int primeira = l.pendente(notaComParcelas());
    const int segunda = l.pendente(notaComParcelas());
    const QString aviso = u"ERRO ao pesquisar desconto total do pedido para o lançamento %1 !"_s;
    const PassosLiberacaoNF real = PassosLiberacaoNF::padrao();
    l.passos.titulos = [&](NotaEmLiberacao &n) {
        MensagemSistema(aviso.arg(n.codLanc), u"E"_s);
        real.titulos(n);
    };

    const ResultadoLiberacaoNF r = l.libera();

    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.liberadas, 2);
    EXPECT_FALSE(l.f.db().inTransaction());
    EXPECT_EQ(l.caixas.texts(), (QStringList{aviso.arg(primeira), aviso.arg(segunda)}));
    EXPECT_EQ(l.nf(primeira), 1);
    EXPECT_EQ(l.nf(segunda), 2);
}
