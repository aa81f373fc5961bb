#include "nfe/impressao_nf.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_impressao.h"
#include "nfe/liberacao_nf_run.h"
#include "nfe/tests/liberacao_nf_passos_support.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/liberacao_nf_fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// clang-format off
// A 40-line form, 8 lines per inch, the micro-enterprise credit text below the remarks.
const std::pair<const char *, QVariant> kFormularioImpressaoNF[] = {
    {"LINHAS_POL", 8},      {"TAMANHO", 40},        {"L_SAIDA", 1},        {"C_SAIDA", 50},
    {"C_ENTRADA", 58},      {"IMP_NONF", u"S"_s},   {"LIN_NFCAB", 1},      {"COL_NFCAB", 70},
    {"L_NAT_OP", 4},        {"C_NAT_OP", 2},        {"C_CFOP", 44},        {"C_SUB_TRIB", 60},
    {"L_NOME", 6},          {"C_NOME", 2},          {"C_CNPJ", 50},        {"C_DT_EMISSAO", 68},
    {"L_CIDADE", 8},        {"C_UF", 52},           {"C_HR_SAIDA", 70},    {"L_FATURA", 10},
    {"C_FATURA", 2},        {"C_VRFAT_1", 12},      {"C_DTV_1", 24},       {"IMPFATAUT", u"N"_s},
    {"VLR_EXT", u"S"_s},    {"L_VLR_EXT", 12},      {"C_VLR_EXT", 2},      {"L_ITENS", 14},
    {"C_PRODUTO", 0},       {"C_DESCRICAO", 14},    {"C_QTD", 60},         {"C_VRT", 70},
    {"L_BICMS", 24},        {"C_VRNF", 74},         {"L_FRETE", 26},       {"POS_IMP_OBS", u"R"_s},
    {"L_OBS", 30},          {"C_OBS", 2},           {"L_RODAPE", 38},      {"MICRO_EMP", u"S"_s},
    {"ALIQ_ICMS_ME", 1.25}, {"L_VRICMS_ME", 0},
};
// clang-format on

// The fiscal fixture with ANA allowed to print and to release, a layout on the branch's form,
// the scripted boxes.
struct Impressao {
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    tarvo::testing::ScriptedMessages caixas;
    LiberadorNF ana{f.db()};
    PassosLiberacaoNF passos = PassosLiberacaoNF::padrao();

    Impressao()
    {
        db::Database &db = f.db();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Nota Fiscal', 1, 3, 'Impressão de NF', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 3, 'S', 'S', 'N')"_s);
        db.exec(u"UPDATE NF_TRAT_FISC SET IPI = 'N'"_s);
        for (const auto &[coluna, valor] : kFormularioImpressaoNF)
            db.exec(u"UPDATE NF_CFG_P SET "_s + QString::fromLatin1(coluna) + u" = ?"_s, {valor});
    }

    PedidoImpressaoNF pedido(bool reimpressao = false) const
    {
        PedidoImpressaoNF p;
        p.empresa = 1;
        p.filial = 1;
        p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
        p.serie = u"1"_s;
        p.emissao = QDate(2024, 5, 2);
        p.reimpressao = reimpressao;
        p.nfInicial = 1;
        p.nfFinal = 2;
        return p;
    }

    QString arquivo() const { return pasta.filePath(u"impressao.prn"_s); }

    // The run on the branch's form; the bytes it sent.
    QByteArray imprime(bool reimpressao, ResultadoImpressaoNF *resultado = nullptr)
    {
        QFile::remove(arquivo());
        auto formulario =
            CriaFormularioImpressaoNF(report::RawDestination::file(arquivo()), reimpressao);
        const ResultadoImpressaoNF r = ImprimeNotas(f.db(), pedido(reimpressao), *formulario,
                                                    passos);
        if (resultado)
            *resultado = r;
        QFile file(arquivo());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int pendente(double valor, QList<FixtureInstalment> parcelas = {})
    {
        FixtureInvoice n = notaCom(1, valor);
        n.parcelas = std::move(parcelas);
        const int lanc = addPendingInvoice(f, n);
        f.db().exec(u"UPDATE NF_LANC SET HR_SAIDA = NULL WHERE COD_LANC = ?"_s, {lanc});
        return lanc;
    }
    QVariant lanc(int codLanc, const char *coluna)
    {
        return f.db().scalar(u"SELECT "_s + QLatin1String(coluna) +
                                 u" FROM NF_LANC WHERE COD_LANC = ?"_s,
                             {codLanc});
    }
    int nf(int codLanc) { return lanc(codLanc, "NF").toInt(); }
    int contador() { return f.db().scalar(u"SELECT NF FROM NF_CFG_P"_s).toInt(); }
    // What the print may write, as text, to compare before and after a reprint.
    QStringList estado()
    {
        QStringList out;
        for (const char *sql :
             {"SELECT * FROM NF_LANC ORDER BY COD_LANC", "SELECT * FROM NF_LANC_ITEM ORDER BY"
              " COD_LANC, ITEM", "SELECT * FROM NF_CFG_P", "SELECT * FROM CR_TITULO ORDER BY"
              " TITULO, TIPO", "SELECT * FROM CR_PARCELAS ORDER BY TITULO, PARCELA",
              "SELECT * FROM PV_PEDIDO ORDER BY COD_PED"})
            out << LinhasLiberacaoNF(f.db(), QString::fromLatin1(sql));
        return out;
    }
};

int linhaDoTexto(const QByteArray &bytes, const QByteArray &texto)
{
    const qsizetype at = bytes.indexOf(texto);
    return at < 0 ? -1 : static_cast<int>(bytes.left(at).count('\n'));
}

} // namespace

// Two invoices numbered, posted and printed on the continuous form; then the same numbers
// reprinted, with the stored credit, and nothing written.
TEST(ImpressaoNF, PrintNumbersPostsAndPrintsThenAReprintWritesNothing)
{
    Impressao i;
    const int a = i.pendente(0.5, {{1, 0.5, QDate(2024, 6, 1)}});
    const int b = i.pendente(20);
    ResultadoImpressaoNF r;
    const QByteArray bytes = i.imprime(false, &r);
    tarvo::testing::expectBytesMatchGolden(bytes, TARVO_TEST_DATA "/impressao_nf_duas_notas.prn"_L1);

    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.impressas, 2);
    EXPECT_TRUE(i.caixas.empty()) << i.caixas.texts().join(u'|').toStdString();
    // Eight lines per inch from the start, six again at the end.
    EXPECT_TRUE(bytes.startsWith("\r\x1b\x30"));
    EXPECT_TRUE(bytes.endsWith("\x1b\x32\x12\x1bM"));
    // The second invoice's lines are the form's length lower.
    EXPECT_EQ(linhaDoTexto(bytes, "CINQUENTA CENTAVOS"), 12);
    EXPECT_EQ(linhaDoTexto(bytes, "VINTE REAIS"), 52);
    EXPECT_TRUE(bytes.contains("a aliquota de 1,25 nos termos"));
    EXPECT_FALSE(bytes.contains("% nos termos"));
    // The exit time of the NF-e when the form's own is empty.
    EXPECT_TRUE(bytes.contains("10:30"));

    EXPECT_EQ(i.nf(a), 1);
    EXPECT_EQ(i.nf(b), 2);
    EXPECT_EQ(i.contador(), 2);
    for (const int lanc : {a, b}) {
        EXPECT_EQ(i.lanc(lanc, "FLAG").toString(), u"I"_s);
        EXPECT_EQ(i.lanc(lanc, "SERIE").toString().trimmed(), u"1"_s);
        EXPECT_DOUBLE_EQ(i.lanc(lanc, "ALIQ_ICMS_ME").toDouble(), 1.25);
    }
    EXPECT_DOUBLE_EQ(i.lanc(b, "VR_ICMS_ME").toDouble(), 0.25);
    EXPECT_EQ(LinhasLiberacaoNF(i.f.db(), u"SELECT TITULO, TIPO, VALOR FROM CR_TITULO"_s),
              QStringList{u"1|NF|0.5"_s});
    EXPECT_EQ(LinhasLiberacaoNF(i.f.db(), u"SELECT TITULO, PARCELA, VR_PAR FROM CR_PARCELAS"_s),
              QStringList{u"1|1|0.5"_s});

    const QStringList antes = i.estado();
    const QByteArray reimpressos = i.imprime(true, &r);
    tarvo::testing::expectBytesMatchGolden(reimpressos,
                                           TARVO_TEST_DATA "/impressao_nf_reimpressao.prn"_L1);
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.impressas, 2);
    EXPECT_TRUE(reimpressos.contains("a aliquota de 1,25 % nos termos"));
    EXPECT_EQ(i.estado(), antes);
}

// The second invoice's title fails: the first stays posted and printed, the second is rolled
// back, keeps no number and none of its lines reach the printer.
TEST(ImpressaoNF, AFailureStopsTheRunAfterTheCommittedInvoices)
{
    Impressao i;
    const int a = i.pendente(10, {{1, 10, QDate(2024, 6, 1)}});
    const int b = i.pendente(30, {{1, 30, QDate(2024, 6, 1)}});
    const auto titulos = i.passos.titulos;
    i.passos.titulos = [b, titulos](NotaEmLiberacao &n) {
        if (n.codLanc == b)
            throw FalhaLiberacaoNF(u"Erro incluir titulo cr : "_s, u"falhou"_s, u"Error"_s);
        titulos(n);
    };
    ResultadoImpressaoNF r;
    const QByteArray bytes = i.imprime(false, &r);
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(r.impressas, 1);
    EXPECT_EQ(i.caixas.texts(),
              QStringList{u"Erro incluir titulo cr : \nMsg: falhou\nClasse: Error"_s});
    EXPECT_TRUE(bytes.contains("DEZ REAIS"));
    EXPECT_FALSE(bytes.contains("TRINTA REAIS"));
    EXPECT_EQ(i.nf(a), 1);
    EXPECT_EQ(i.nf(b), 0);
    EXPECT_EQ(i.lanc(b, "FLAG").toString(), u"A"_s);
    EXPECT_EQ(i.contador(), 1);
    EXPECT_EQ(LinhasLiberacaoNF(i.f.db(), u"SELECT TITULO FROM CR_TITULO WHERE TIPO = 'NF'"_s),
              QStringList{u"1"_s});
}

TEST(ImpressaoNF, ABranchWhoseItemsShareTheInstalmentLineIsRefused)
{
    Impressao i;
    const int a = i.pendente(10);
    i.f.db().exec(u"UPDATE NF_CFG_P SET L_ITENS = 10"_s);
    ResultadoImpressaoNF r;
    const QByteArray bytes = i.imprime(false, &r);
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(i.caixas.texts(), QStringList{MensagemFormularioNFItensNaLinhaDaFatura()});
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(i.nf(a), 0);
}

TEST(ImpressaoNF, TheRightIsCheckedAgain)
{
    Impressao i;
    const int a = i.pendente(10);
    i.f.db().exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N' WHERE ITEM = 3"_s);
    EXPECT_THROW(i.imprime(false), Error);
    EXPECT_EQ(i.nf(a), 0);
}

// The print and the release run of one branch on two workstations at once count on one
// counter: every invoice gets its own number.
TEST(ImpressaoNF, PrintAndReleaseOfOneBranchGiveDistinctNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row lock is PostgreSQL's";
    Impressao i;
    constexpr int notas = 12;
    QList<int> lancamentos;
    for (int n = 0; n < notas; ++n)
        lancamentos << i.pendente(10);
    int numeradas[2] = {0, 0};
    onTwoWorkstations(i.f.testDatabase(), u"numeracao"_s, [&](int w, db::Database &db) {
        FormularioNFGravado gravado;
        if (w == 0) {
            auto formulario = CriaFormularioImpressaoNF(
                report::RawDestination::file(i.pasta.filePath(u"dois.prn"_s)), false);
            const ResultadoImpressaoNF r = ImprimeNotas(db, i.pedido(), *formulario);
            if (!r.concluida)
                throw Error(u"a impressão parou"_s);
            numeradas[w] = r.impressas;
        } else {
            PedidoLiberacaoNF p;
            p.empresa = 1;
            p.filial = 1;
            p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
            p.serie = u"1"_s;
            p.emissao = QDate(2024, 5, 2);
            const ResultadoLiberacaoNF r = EmiteNotasServidorNFe(db, p, gravado);
            if (!r.concluida)
                throw Error(u"a liberação parou"_s);
            numeradas[w] = r.liberadas;
        }
    });
    EXPECT_EQ(numeradas[0] + numeradas[1], notas);
    QSet<int> numeros;
    for (const int lanc : lancamentos)
        numeros << i.nf(lanc);
    EXPECT_EQ(numeros.size(), notas);
    EXPECT_FALSE(numeros.contains(0));
    EXPECT_EQ(i.contador(), notas);
}

// The same two roads over invoices that move the same two products' stock, listed in opposite
// orders: each road holds the invoice's row, then its stock rows, then the branch's counter, so
// neither waits for the other's counter while holding what the other needs. Every invoice is
// numbered once and leaves the stock once.
TEST(ImpressaoNF, PrintAndReleaseMovingOneStockTakeTheirLocksInOneOrder)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row lock is PostgreSQL's";
    Impressao i;
    i.f.db().exec(u"UPDATE TCFO SET MOV_ESTOQUE = 'S'"_s);
    constexpr int notas = 12;
    QList<int> lancamentos;
    for (int n = 0; n < notas; ++n) {
        // The products' codes, as the stock movement reads them: 1 then 2, or 2 then 1.
        FixtureInvoice nota = notaCom(2);
        nota.items[n % 2].produto = u"1"_s;
        nota.items[(n + 1) % 2].produto = u"2"_s;
        lancamentos << addPendingInvoice(i.f, nota);
        i.f.db().exec(u"UPDATE NF_LANC SET HR_SAIDA = NULL WHERE COD_LANC = ?"_s,
                      {lancamentos.last()});
    }
    int numeradas[2] = {0, 0};
    onTwoWorkstations(i.f.testDatabase(), u"estoque"_s, [&](int w, db::Database &db) {
        if (w == 0) {
            auto formulario = CriaFormularioImpressaoNF(
                report::RawDestination::file(i.pasta.filePath(u"estoque.prn"_s)), false);
            const ResultadoImpressaoNF r = ImprimeNotas(db, i.pedido(), *formulario);
            if (!r.concluida)
                throw Error(u"a impressão parou: "_s + i.caixas.texts().join(u'|'));
            numeradas[w] = r.impressas;
        } else {
            PedidoLiberacaoNF p;
            p.empresa = 1;
            p.filial = 1;
            p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
            p.serie = u"1"_s;
            p.emissao = QDate(2024, 5, 2);
            FormularioNFGravado gravado;
            const ResultadoLiberacaoNF r = EmiteNotasServidorNFe(db, p, gravado);
            if (!r.concluida)
                throw Error(u"a liberação parou"_s);
            numeradas[w] = r.liberadas;
        }
    });
    EXPECT_EQ(numeradas[0] + numeradas[1], notas);
    QSet<int> numeros;
    for (const int lanc : lancamentos)
        numeros << i.nf(lanc);
    EXPECT_EQ(numeros.size(), notas);
    EXPECT_FALSE(numeros.contains(0));
    EXPECT_EQ(i.contador(), notas);
    EXPECT_EQ(i.f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(), notas * 2);
    EXPECT_TRUE(i.caixas.empty()) << i.caixas.texts().join(u'|').toStdString();
}

// A file destination is always one of the home folder's print folder; a queue and a device
// are taken as they are; the user's path comes before the branch's.
TEST(ImpressaoNF, TheDestinationNeverNamesAFileOutsideThePrintFolder)
{
    Impressao i;
    const QString pasta = homePath(u"impressao"_s);
    const struct {
        const char *caso;
        QVariant doUsuario;
        QString daFilial;
        report::RawDestination::Kind tipo;
        QString alvo;
    } casos[] = {
        {"a file path elsewhere", QVariant(), u"/etc/passwd"_s, report::RawDestination::Kind::File,
         QDir(pasta).filePath(u"passwd"_s)},
        {"a Windows path", QVariant(), u"C:\\temp\\nf.txt"_s, report::RawDestination::Kind::File,
         QDir(pasta).filePath(u"nf.txt"_s)},
        {"a device", QVariant(), u"/dev/usb/lp0"_s, report::RawDestination::Kind::Device,
         u"/dev/usb/lp0"_s},
        {"a listed queue", QVariant(), u"matricial"_s, report::RawDestination::Kind::Queue,
         u"matricial"_s},
        {"the user's path first", u"LPT1"_s, u"matricial"_s, report::RawDestination::Kind::Device,
         u"LPT1"_s},
        {"an empty user path", u""_s, u"matricial"_s, report::RawDestination::Kind::Queue,
         u"matricial"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        i.f.db().exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_NF = ?"_s, {c.doUsuario});
        i.f.db().exec(u"UPDATE NF_CFG_P SET IMPRESSORA = ?"_s, {c.daFilial});
        const report::RawDestination d =
            DestinoImpressaoNF(i.f.db(), 1, 1, 7, {u"matricial"_s});
        EXPECT_EQ(d.kind, c.tipo);
        EXPECT_EQ(d.target, c.alvo);
    }
}

// A step that tells a failure itself and goes on (a title's discount that could not be read)
// is told once its invoice's transaction has ended; the print run goes on with the next one.
TEST(ImpressaoNF, AStepsOwnBoxWaitsUntilItsInvoicesTransactionHasEnded)
{
    Impressao i;
    const int a = i.pendente(10, {{1, 10, QDate(2024, 6, 1)}});
    const int b = i.pendente(30, {{1, 30, QDate(2024, 6, 1)}});
    const QString aviso = u"ERRO ao pesquisar desconto total do pedido para o lançamento %1 !"_s;
    const auto titulos = i.passos.titulos;
    i.passos.titulos = [&aviso, titulos](NotaEmLiberacao &n) {
        MensagemSistema(aviso.arg(n.codLanc), u"E"_s);
        titulos(n);
    };
    ResultadoImpressaoNF r;
    i.imprime(false, &r);
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.impressas, 2);
    EXPECT_FALSE(i.f.db().inTransaction());
    EXPECT_EQ(i.caixas.texts(), (QStringList{aviso.arg(a), aviso.arg(b)}));
    EXPECT_EQ(i.nf(a), 1);
    EXPECT_EQ(i.nf(b), 2);
}

// On a database never analysed the print's reads and writes of an invoice by its key go by the
// invoice's own index, not through one of the branch's (framework/testing/statement_plans.h).
TEST(ImpressaoNF, ThePrintReadsEachInvoiceByItsKeyNeverAnalysed)
{
    Impressao i;
    i.pendente(0.5, {{1, 0.5, QDate(2024, 6, 1)}});
    i.pendente(20);
    db::StatementRecorder gravador;
    i.f.db().setStatementRecorder(&gravador);
    ResultadoImpressaoNF r;
    i.imprime(false, &r);
    i.f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(r.impressas, 2);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(i.f.db(), gravador.statements(), {u"NF_LANC"_s}));
}

// The branch's invoices waiting for their number are read through their own index, checked
// also past every index of an entry a key: at real size the branch's exit days, a level
// shallower, tied with the number's and were read whole for the few.
TEST(ImpressaoNF, TheInvoicesWaitingForTheirNumberAreListedByTheirOwnIndexNeverAnalysed)
{
    Impressao i;
    i.pendente(0.5, {{1, 0.5, QDate(2024, 6, 1)}});
    i.pendente(20);
    db::StatementRecorder gravador;
    i.f.db().setStatementRecorder(&gravador);
    const QStringList usuarios = UsuariosPendentesNF(i.f.db(), 1, 1);
    ResultadoImpressaoNF r;
    i.imprime(false, &r);
    i.f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(r.impressas, 2);
    EXPECT_EQ(usuarios.size(), 1);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshFromAnyKey(
        i.f.db(), gravador.statements(), {u"NF_LANC"_s}));
}
