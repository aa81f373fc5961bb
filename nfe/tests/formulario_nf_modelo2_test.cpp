// The model II form on the form print's run: one form per TOTAL_IT items with "*******" in
// place of the totals on all but the last, the package count of an item, a configuration that
// cannot lay out a form, the numbers given in order, an instalment that fails and a reprint.

#include "nfe/formulario_nf_modelo2.h"

#include "framework/core/errors.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/two_workstations.h"
#include "nfe/impressao_nf.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_run.h"
#include "nfe/tests/liberacao_nf_passos_support.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/liberacao_nf_fixture.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// clang-format off
// A 44-line form of 10 items, 6 lines per inch.
const std::pair<const char *, QVariant> kModeloII[] = {
    {"LINHAS_POL", 6},      {"TAMANHO", 44},        {"TOTAL_IT", 10},      {"L_SAIDA", 1},
    {"C_SAIDA", 50},        {"C_ENTRADA", 58},      {"IMP_NONF", u"S"_s},  {"LIN_NFCAB", 1},
    {"COL_NFCAB", 70},      {"L_NF_NUMPAG", 2},     {"C_NF_NUMPAG", 70},   {"L_NAT_OP", 4},
    {"C_NAT_OP", 2},        {"C_CFOP", 44},         {"L_NOME", 6},         {"C_NOME", 2},
    {"C_CNPJ", 50},         {"C_DT_EMISSAO", 68},   {"L_END", 7},          {"C_END", 2},
    {"L_CIDADE", 8},        {"C_UF", 52},           {"L_FATURA", 10},      {"C_FATURA", 2},
    {"C_VRFAT_1", 12},      {"C_DTV_1", 24},        {"IMPFATAUT", u"N"_s}, {"VLR_EXT", u"S"_s},
    {"L_VLR_EXT", 11},      {"C_VLR_EXT", 2},       {"L_ITENS", 14},       {"C_PRODUTO", 0},
    {"C_DESCRICAO", 14},    {"C_FATORCONV", 50},    {"C_UN", 56},          {"C_QTD", 60},
    {"C_VRT", 70},          {"L_BICMS", 28},        {"C_BICMSS", 20},      {"C_VRICMSS", 32},
    {"C_VRP", 44},          {"L_FRETE", 30},        {"C_FRETE", 2},        {"C_VRNF", 74},
    {"L_TRANSP", 32},       {"C_TRANSP", 2},        {"L_OBS", 36},         {"C_OBS", 2},
    {"L_RODAPE", 42},       {"MICRO_EMP", u"S"_s},  {"L_VRICMS_ME", 0},    {"POS_IMP_OBS", u"R"_s},
};
// clang-format on

struct ModeloII {
    // Declared first because the fixture is built from its path and the print file is written in
    // it; members are destroyed in reverse order, so the folder outlives the fixture that uses it.
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    tarvo::testing::ScriptedMessages caixas;
    LiberadorNF ana{f.db()};
    // A copy for this fixture alone, so a test can replace one step of the run, as the failing
    // instalment test does with titulos.
    PassosLiberacaoNF passos = PassosLiberacaoNF::padrao();

    // Gives user 7 the right to menu item 3, without which the run throws, then lays the model II
    // form over the branch's configuration.
    ModeloII()
    {
        db::Database &db = f.db();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Nota Fiscal', 1, 3, 'Impressão de NF', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 3, 'S', 'S', 'N')"_s);
        db.exec(u"UPDATE NF_TRAT_FISC SET IPI = 'N'"_s);
        // One UPDATE per column: a column name cannot be a bound parameter, so it is joined into
        // the text, while the value is bound. There is no WHERE, so each row of NF_CFG_P takes the
        // layout.
        for (const auto &[coluna, valor] : kModeloII)
            db.exec(u"UPDATE NF_CFG_P SET "_s + QString::fromLatin1(coluna) + u" = ?"_s, {valor});
        // 25 units of a product packed in boxes of 12.
        db.exec(u"UPDATE CE_PRODUTOS SET FATOR = 12, FATORUN = 'CX'"_s);
    }

    // A first print: reimpressao and the number range keep their defaults, and the reprint test
    // sets them on its own copy.
    PedidoImpressaoNF pedido() const
    {
        PedidoImpressaoNF p;
        p.empresa = 1;
        p.filial = 1;
        p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
        p.serie = u"1"_s;
        p.emissao = QDate(2024, 5, 2);
        return p;
    }

    QByteArray imprime(ResultadoImpressaoNF *resultado = nullptr)
    {
        return imprime(pedido(), resultado);
    }
    // Runs the print into a file and returns what reached it, or an empty array when the file
    // cannot be opened. An exception from the run passes through, leaving *resultado untouched.
    QByteArray imprime(const PedidoImpressaoNF &p, ResultadoImpressaoNF *resultado)
    {
        const QString arquivo = pasta.filePath(u"modelo2.prn"_s);
        // Tests print more than once into this name; without the removal, a run that sends nothing
        // would hand back the bytes of the one before.
        QFile::remove(arquivo);
        const int lpp = f.db().scalar(u"SELECT LINHAS_POL FROM NF_CFG_P"_s).toInt();
        auto formulario = CriaFormularioModeloII(report::RawDestination::file(arquivo), lpp);
        const ResultadoImpressaoNF r = ImprimeNotas(f.db(), p, *formulario, passos);
        if (resultado)
            *resultado = r;
        // The form object is still alive here, so the read counts on ImprimeNotas having written
        // everything out before it returns.
        QFile file(arquivo);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Adds an invoice waiting for its number and returns its COD_LANC. Every item gets the same
    // quantity in place of the one notaCom gave it.
    int pendente(int itens, double qtd, QList<FixtureInstalment> parcelas = {})
    {
        FixtureInvoice n = notaCom(itens, 1);
        for (FixtureItem &i : n.items)
            i.qtd = qtd;
        n.parcelas = std::move(parcelas);
        return addPendingInvoice(f, n);
    }
    // 0 means the invoice has no number yet.
    int nf(int codLanc)
    {
        return f.db().scalar(u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc}).toInt();
    }
    // The last number given, not the next one: with 120 here, the next invoice takes 121.
    int contador() { return f.db().scalar(u"SELECT NF FROM NF_CFG_P"_s).toInt(); }
    // A snapshot to compare before and after a run. Whole rows are read, so a change in any column
    // shows, and the tables of many rows are sorted so that row order cannot make equal contents
    // differ. Stock movements are only counted.
    QStringList estado()
    {
        QStringList out;
        for (const char *sql :
             {"SELECT * FROM NF_LANC ORDER BY COD_LANC", "SELECT * FROM NF_LANC_ITEM ORDER BY"
              " COD_LANC, ITEM", "SELECT * FROM NF_CFG_P", "SELECT * FROM CR_TITULO ORDER BY"
              " TITULO, TIPO", "SELECT * FROM CR_PARCELAS ORDER BY TITULO, PARCELA",
              "SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"})
            out << LinhasLiberacaoNF(f.db(), QString::fromLatin1(sql));
        return out;
    }
};

} // namespace

TEST(FormularioModeloII, TheFormsAnInvoiceTakes)
{
    // The division rounds up: 25 items on forms of 10 need 3, and 11 need 2. Exactly 10 must not
    // bring a second, blank form, and an invoice without items still takes one.
    const struct {
        int itens, porFormulario, paginas;
    } casos[] = {{25, 10, 3}, {0, 10, 1}, {10, 10, 1}, {11, 10, 2}, {1, 1, 1}};
    for (const auto &c : casos)
        EXPECT_EQ(PaginasNotaModeloII(c.itens, c.porFormulario), c.paginas)
            << c.itens << "/" << c.porFormulario;
    // An empty text means the configuration is accepted; a refusal has to name both the column and
    // its table, so the user knows what to correct.
    EXPECT_TRUE(RecusaConfiguracaoModeloII({{u"TOTAL_IT"_s, 1}}, 1).isEmpty());
    const QString recusa = RecusaConfiguracaoModeloII({{u"TOTAL_IT"_s, 0}}, 3);
    EXPECT_TRUE(recusa.contains(u"TOTAL_IT"_s)) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(u"NF_CFG_P"_s)) << recusa.toStdString();
}

// 11 items on forms of 10: the first form's footer stars out its totals and prints no carrier,
// the second carries the totals and the amount in words; 25 units of boxes of 12 are "2,CX".
TEST(FormularioModeloII, ElevenItemsTakeTwoFormsAndOnlyTheLastHasTheTotals)
{
    ModeloII m;
    m.f.db().exec(u"UPDATE NF_CFG_P SET NF = 120"_s);
    // 25 units in boxes of 12 make 2 whole boxes, with one unit left over. The instalment of 275
    // is 11 items times 25 units.
    const int a = m.pendente(11, 25, {{1, 275, QDate(2024, 6, 1)}});
    ResultadoImpressaoNF r;
    const QByteArray bytes = m.imprime(&r);
    tarvo::testing::expectBytesMatchGolden(bytes, TARVO_TEST_DATA "/modelo2_onze_itens.prn"_L1);
    EXPECT_TRUE(r.concluida);
    EXPECT_TRUE(m.caixas.empty()) << m.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(m.nf(a), 121);
    EXPECT_EQ(m.contador(), 121);
    // A carriage return, then ESC 2, which sets the printer to 6 lines per inch, in agreement with
    // LINHAS_POL.
    EXPECT_TRUE(bytes.startsWith("\r\x1b\x32"));
    // QByteArray::count counts overlapping matches, so a row of eight asterisks would count twice.
    // The 7 therefore checks the width of each starred field as well as how many there are.
    EXPECT_EQ(bytes.count("*******"), 7);
    EXPECT_EQ(bytes.count("2,CX"), 11);
    EXPECT_TRUE(bytes.contains(" 1/ 2"));
    EXPECT_TRUE(bytes.contains(" 2/ 2"));
    // The amount in words only once, on the second form.
    EXPECT_EQ(bytes.count("DUZENTOS E SETENTA E CINCO REAIS"), 1);
    // Standing after the second form's page number shows that the amount belongs to that form.
    EXPECT_GT(bytes.indexOf("DUZENTOS E SETENTA E CINCO REAIS"), bytes.indexOf(" 2/ 2"));
}

// Reprinting the numbered invoice gives the very bytes of its first print and writes nothing.
TEST(FormularioModeloII, AReprintPrintsAsTheFirstPrintAndWritesNothing)
{
    ModeloII m;
    m.f.db().exec(u"UPDATE NF_CFG_P SET NF = 120"_s);
    m.pendente(11, 25, {{1, 275, QDate(2024, 6, 1)}});
    ResultadoImpressaoNF r;
    const QByteArray primeira = m.imprime(&r);
    ASSERT_TRUE(r.concluida);
    // Makes sure the first print has real content, since two empty prints would also compare equal
    // below.
    ASSERT_TRUE(primeira.contains("DUZENTOS E SETENTA E CINCO REAIS"));
    // Taken after the first print, which does write: it numbers the invoice and moves the counter.
    const QStringList antes = m.estado();

    PedidoImpressaoNF reimpressao = m.pedido();
    reimpressao.reimpressao = true;
    // A reprint picks its invoices by number; 121 is what the counter at 120 gave the only
    // invoice.
    reimpressao.nfInicial = reimpressao.nfFinal = 121;
    const QByteArray segunda = m.imprime(reimpressao, &r);
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.impressas, 1);
    EXPECT_TRUE(m.caixas.empty()) << m.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(segunda, primeira);
    EXPECT_EQ(m.estado(), antes);
}

// Two invoices with the configuration at 120 take 121 and 122; one whose 121 is taken stops
// the run before printing anything of it.
TEST(FormularioModeloII, NumbersFollowTheConfigurationAndATakenNumberStops)
{
    ModeloII m;
    m.f.db().exec(u"UPDATE NF_CFG_P SET NF = 120"_s);
    const int a = m.pendente(1, 1);
    const int b = m.pendente(2, 1);
    ResultadoImpressaoNF r;
    m.imprime(&r);
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(m.nf(a), 121);
    EXPECT_EQ(m.nf(b), 122);
    EXPECT_EQ(m.contador(), 122);

    // Sets up the clash: the counter goes back to 120, so the next number is again 121, which the
    // first invoice holds, and only the second is made pending again, with NF 0 and FLAG 'A'.
    m.f.db().exec(u"UPDATE NF_CFG_P SET NF = 120"_s);
    m.f.db().exec(u"UPDATE NF_LANC SET NF = 0, FLAG = 'A' WHERE COD_LANC = ?"_s, {b});
    m.f.db().exec(u"UPDATE NF_LANC SET NF = 121 WHERE COD_LANC = ?"_s, {a});
    const QByteArray bytes = m.imprime(&r);
    EXPECT_FALSE(r.concluida);
    // The boxes are collected over both runs, so a single one also shows that the first run raised
    // none. It is an ASSERT because the next line reads element 0.
    ASSERT_EQ(m.caixas.texts().size(), 1);
    EXPECT_TRUE(m.caixas.texts().at(0).contains(u"121"_s)) << m.caixas.texts().at(0).toStdString();
    EXPECT_EQ(m.nf(b), 0);
    EXPECT_FALSE(bytes.contains("Produto"));
}

// A failing instalment insert rolls that invoice back: no number, and none of its lines
// printed.
TEST(FormularioModeloII, AFailingInstalmentRollsTheInvoiceBack)
{
    ModeloII m;
    const int a = m.pendente(1, 1, {{1, 10, QDate(2024, 6, 1)}});
    // The original step is kept before the member is replaced; calling m.passos.titulos from
    // inside the lambda would call the lambda itself.
    const auto titulos = m.passos.titulos;
    m.passos.titulos = [titulos](NotaEmLiberacao &n) {
        // The real step runs before the throw, so its rows are already written in the open
        // transaction, and the count of 0 in CR_TITULO below can come only from the rollback.
        titulos(n);
        throw FalhaLiberacaoNF(u"Erro incluir parcela 1 cr : "_s, u"falhou"_s, u"DbError"_s);
    };
    ResultadoImpressaoNF r;
    const QByteArray bytes = m.imprime(&r);
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"Erro incluir parcela 1 cr : \nMsg: falhou\nClasse: DbError"_s});
    EXPECT_EQ(m.nf(a), 0);
    EXPECT_EQ(m.f.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO WHERE TIPO = 'NF'"_s).toInt(), 0);
    EXPECT_FALSE(bytes.contains("DEZ REAIS"));
}

// No items per form, or a quantity wider than its field: refused naming what does not fit,
// the invoice left unnumbered and nothing of it printed.
TEST(FormularioModeloII, WhatTheFormCannotHoldIsRefusedNamingIt)
{
    // In kModeloII the quantity starts at column 60 and the next field at 70, which leaves ten
    // columns, one fewer than the second case needs.
    const struct {
        const char *caso;
        int totalIt;
        double qtd;
        const char16_t *nomeia;
    } casos[] = {{"no items per form", 0, 1, u"TOTAL_IT"},
                 {"a quantity of eleven characters", 10, 1234567, u"C_QTD"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A new database for each case, so the counter starts from 0 and the layout changed by one
        // case does not reach the next.
        ModeloII m;
        const int a = m.pendente(1, c.qtd);
        m.f.db().exec(u"UPDATE NF_CFG_P SET TOTAL_IT = ?"_s, {c.totalIt});
        QByteArray bytes;
        // These refusals come as an Error thrown out of the run, unlike a taken number or a
        // failing step, which end it with a message box and concluida false.
        try {
            bytes = m.imprime();
            ADD_FAILURE() << "printed";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.nomeia)))
                << e.message().toStdString();
        }
        EXPECT_EQ(m.nf(a), 0);
        EXPECT_EQ(m.contador(), 0);
    }
}

// Two workstations printing the same branch's invoices on model II forms at once count on one
// counter: every invoice gets its own number.
TEST(FormularioModeloII, TwoWorkstationsPrintingOneBranchGiveDistinctNumbers)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row lock is PostgreSQL's";
    ModeloII m;
    constexpr int notas = 10;
    QList<int> lancamentos;
    for (int n = 0; n < notas; ++n)
        lancamentos << m.pendente(1, 1);
    // One slot for each workstation, so neither writes to the other's count.
    int impressas[2] = {0, 0};
    // Each side prints through its own connection, form object and file; the branch's counter in
    // the database is what they compete for.
    tarvo::testing::onTwoWorkstations(
        m.f.testDatabase(), u"modelo2"_s, [&](int w, db::Database &db) {
            auto formulario = CriaFormularioModeloII(
                report::RawDestination::file(m.pasta.filePath(u"ws%1.prn"_s.arg(w))), 6);
            const ResultadoImpressaoNF r = ImprimeNotas(db, m.pedido(), *formulario, m.passos);
            if (!r.concluida)
                throw Error(u"a impressão parou"_s);
            impressas[w] = r.impressas;
        });
    // How the ten invoices split between the two depends on timing, so only the sum is checked.
    EXPECT_EQ(impressas[0] + impressas[1], notas);
    QSet<int> numeros;
    for (const int lanc : lancamentos)
        numeros << m.nf(lanc);
    // The set drops repeated numbers, so ten entries mean ten distinct ones. With 0 ruled out and
    // the counter moved from 0 to exactly 10, no invoice was left unnumbered and no number was
    // skipped.
    EXPECT_EQ(numeros.size(), notas);
    EXPECT_FALSE(numeros.contains(0));
    EXPECT_EQ(m.contador(), notas);
}
