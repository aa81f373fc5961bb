// The NF-e groups of a keyed invoice's lines: import declarations and additions, export rows,
// referenced documents and medicine lots, as the model keeps them and the save writes them.

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "invoicing/livro_saida.h"
#include "invoicing/nota_digitada_declaracoes.h"
#include "invoicing/nota_digitada_exportacao.h"
#include "invoicing/nota_digitada_gravacao.h"
#include "invoicing/nota_digitada_linha.h"
#include "invoicing/nota_digitada_referencias.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

constexpr int kUsuario = 7;
const QString kChave = u"35261211222333000181550010000001231000001234"_s;

QDateTime dia(int d)
{
    return QDateTime(QDate(2026, 11, d), QTime(0, 0));
}

// A declaration that passes every check, of number `numero`.
RegistroNf declaracao(const QString &numero)
{
    return NovaDeclaracaoImportacao(QDate(2026, 11, 2))
        .set(u"NUM_DI"_s, numero)
        .set(u"LOCAL_DESEMB"_s, u"SANTOS"_s)
        .set(u"UF_DESEMB"_s, u"SP"_s)
        .set(u"COD_EXPORTADOR"_s, u"EXP01"_s)
        .set(u"VR_AFRMM"_s, 12.5);
}

RegistroNf adicao(const QString &numDi, int numero, int seq = 1)
{
    return RegistroNf(u"NF_LANC_ITEM_DI_ADI"_s)
        .set(u"NUM_DI"_s, numDi)
        .set(u"NUM_ADICAO"_s, numero)
        .set(u"NUM_ADICAO_SEQ"_s, seq)
        .set(u"COD_FABRIC"_s, u" FAB01 "_s)
        .set(u"VLR_DESC_DI"_s, 0.0);
}

RegistroNf linhaExportacao(const char *drawback, const char *registro, const QString &chave,
                           double qtd)
{
    return RegistroNf(u"NF_LANC_ITEM_EXPORTACAO"_s)
        .set(u"NUM_DRAWBACK"_s, QString::fromLatin1(drawback))
        .set(u"REG_EXPORTACAO"_s, QString::fromLatin1(registro))
        .set(u"CHAVE_ACESSO_NFE"_s, chave)
        .set(u"QTD_EXPORTADA"_s, qtd);
}

// The keyed sale of the SP branch to the SP company customer, one line per value.
NotaDigitada novaNota(db::Database &db, std::initializer_list<double> valores)
{
    NotaDigitada n = NovaNotaDigitada(db, F::kEmpresa, F::kFilialSP, QDate(2026, 12, 1));
    n.cabecalho.set(u"COD_TRAT_FISC"_s, F::kTratVendaEstado)
        .set(u"CFOP"_s, u"5102"_s)
        .set(u"COD_CLI"_s, F::kClientePJ)
        .set(u"CPG"_s, 1)
        .set(u"SERIE"_s, u"1"_s)
        .set(u"RECEBER"_s, u"N"_s)
        .set(u"FRETE_CONTA"_s, u"9"_s);
    n.TipoParticipante = u"C"_s;
    int item = 0;
    for (double v : valores) {
        ItemRascunhoNf it;
        it.item = ++item;
        it.campos.set(u"PRODUTO"_s, u"100"_s)
            .set(u"SIT_TRIB"_s, u"000"_s)
            .set(u"QTD"_s, 1.0)
            .set(u"VR_UNIT"_s, v)
            .set(u"VR_TOTAL"_s, v)
            .set(u"ICMS"_s, 18.0);
        n.itens.push_back(it);
    }
    return n;
}

struct GruposNota : ::testing::Test {
    FiscalDatabase f;
    db::Database &db() { return f.db(); }

    void SetUp() override
    {
        InstalaGravacaoNotaDigitada();
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, ?, 'Nota Fiscal', 1, 2, 'S', 'S', 'S')"_s,
                  {kUsuario});
        db().exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000181'"_s);
    }

    QString recusaDe(NotaDigitada &n)
    {
        try {
            GravaNotaDigitada(db(), n, kUsuario);
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }

    int linhas(const char *sql, const QVariantList &params = {})
    {
        return db().scalar(QString::fromLatin1(sql), params).toInt();
    }
};

// --- Import declarations and additions.

TEST(DeclaracoesImportacao, ASecondDeclarationWithAUsedNumberIsRefusedAndTheLineIsKept)
{
    NotaDigitada n;
    ASSERT_FALSE(GravaDeclaracaoLinha(n, 1, declaracao(u"2601"_s), true));
    const RegistroNf digitada =
        declaracao(u"2601"_s).set(u"LOCAL_DESEMB"_s, u"PARANAGUA"_s).set(u"UF_DESEMB"_s, u"PR"_s);
    const std::optional<RecusaRegistro> r = GravaDeclaracaoLinha(n, 1, digitada, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Número da DI informado já foi utilizado para o item atual!"_s);
    EXPECT_EQ(r->campo, u"NUM_DI"_s);
    ASSERT_EQ(n.declaracoesImportacao[1].size(), 1u);
    EXPECT_EQ(n.declaracoesImportacao[1][0].value(u"LOCAL_DESEMB"_s).toString(), u"SANTOS"_s);
    // What was typed stays as typed for the window to show again.
    EXPECT_EQ(digitada.value(u"LOCAL_DESEMB"_s).toString(), u"PARANAGUA"_s);
    // The same number on another line, or an alteration of it, passes.
    EXPECT_FALSE(GravaDeclaracaoLinha(n, 2, declaracao(u"2601"_s), true));
    EXPECT_FALSE(GravaDeclaracaoLinha(n, 1, digitada, false));
    EXPECT_EQ(n.declaracoesImportacao[1][0].value(u"UF_DESEMB"_s).toString(), u"PR"_s);
}

TEST(DeclaracoesImportacao, TheChecksOfADeclarationInTheirOrder)
{
    const struct {
        const char *nome;
        std::function<void(RegistroNf &)> muda;
        QString mensagem;
    } casos[] = {
        {"no number", [](RegistroNf &d) { d.set(u"NUM_DI"_s, u" "_s); },
         u"Informe o número da DI!"_s},
        {"no registration date", [](RegistroNf &d) { d.set(u"DATA_DI"_s, QVariant()); },
         u"Informe a Data de Registro da DI!"_s},
        {"on order without the acquirer", [](RegistroNf &d) { d.set(u"TIPO_INTERMEDIO"_s, 2); },
         u"Informe o CNPJ do adquirente ou do encomendante!"_s},
        {"a short CNPJ",
         [](RegistroNf &d) {
             d.set(u"TIPO_INTERMEDIO"_s, 3).set(u"CNPJ_ADQUIRENTE"_s, u"1122233300018"_s);
         },
         u"CNPJ do adquirente ou do encomendante deve conter 14 caracteres!"_s},
        {"no acquirer state",
         [](RegistroNf &d) {
             d.set(u"TIPO_INTERMEDIO"_s, 2).set(u"CNPJ_ADQUIRENTE"_s, u"11222333000181"_s);
         },
         u"Informe a UF do adquirente ou do encomendante!"_s},
        {"an acquirer abroad",
         [](RegistroNf &d) {
             d.set(u"TIPO_INTERMEDIO"_s, 2)
                 .set(u"CNPJ_ADQUIRENTE"_s, u"11222333000181"_s)
                 .set(u"UF_ADQUIRENTE"_s, u"EX"_s);
         },
         u"Campo não aceita o valor \"EX\"! Informe outra UF!"_s},
        {"no clearance date", [](RegistroNf &d) { d.set(u"DATA_DESEMB"_s, QVariant()); },
         u"Informe a Data de Desembaraço!"_s},
        {"no clearance place", [](RegistroNf &d) { d.set(u"LOCAL_DESEMB"_s, QString()); },
         u"Informe o Local de Desembaraço!"_s},
        {"no clearance state", [](RegistroNf &d) { d.set(u"UF_DESEMB"_s, QString()); },
         u"Informe a UF onde ocorreu o Desembaraço!"_s},
        {"no exporter", [](RegistroNf &d) { d.set(u"COD_EXPORTADOR"_s, QString()); },
         u"Informe o Código do Exportador!"_s},
        {"own import: the acquirer typed is cleared",
         [](RegistroNf &d) {
             d.set(u"CNPJ_ADQUIRENTE"_s, u"1"_s).set(u"UF_ADQUIRENTE"_s, u"EX"_s);
         },
         {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        NotaDigitada n;
        RegistroNf d = declaracao(u"2601"_s);
        c.muda(d);
        const std::optional<RecusaRegistro> r = GravaDeclaracaoLinha(n, 1, d, true);
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem);
    }
    // Own import keeps no acquirer; a transport other than maritime no AFRMM.
    NotaDigitada n;
    ASSERT_FALSE(GravaDeclaracaoLinha(
        n, 1, declaracao(u"1"_s).set(u"CNPJ_ADQUIRENTE"_s, u"11222333000181"_s), true));
    ASSERT_FALSE(GravaDeclaracaoLinha(n, 1, declaracao(u"2"_s).set(u"VIA_TRANSP"_s, 4), true));
    EXPECT_TRUE(n.declaracoesImportacao[1][0].value(u"CNPJ_ADQUIRENTE"_s).isNull());
    EXPECT_DOUBLE_EQ(n.declaracoesImportacao[1][0].value(u"VR_AFRMM"_s).toDouble(), 12.5);
    EXPECT_TRUE(n.declaracoesImportacao[1][1].value(u"VR_AFRMM"_s).isNull());
}

TEST(DeclaracoesImportacao, TheGridTextsOfTransportAndFormOfImport)
{
    EXPECT_EQ(DescricaoViaTransporte(1), u"1 - MARÍTIMA"_s);
    EXPECT_EQ(DescricaoViaTransporte(12), u"12 - HANDCARRY"_s);
    EXPECT_EQ(DescricaoViaTransporte(13), QString()); // "Por reboque" has no grid text
    EXPECT_EQ(DescricaoTipoIntermedio(2), u"2 - IMPORTAÇÃO POR CONTA E ORDEM"_s);
    EXPECT_EQ(DescricaoTipoIntermedio(0), QString());
}

TEST(DeclaracoesImportacao, AnAdditionNumberIsUniqueWithinItsDeclarationOnly)
{
    NotaDigitada n;
    ASSERT_FALSE(GravaAdicaoLinha(n, 1, adicao(u"2601"_s, 1), true));
    const std::optional<RecusaRegistro> r = GravaAdicaoLinha(n, 1, adicao(u"2601"_s, 1, 2), true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Número da Adição já informado para a DI 2601!"_s);
    EXPECT_FALSE(GravaAdicaoLinha(n, 1, adicao(u"2602"_s, 1), true));
    EXPECT_EQ(n.adicoes[1].size(), 2u);
    EXPECT_EQ(n.adicoes[1][0].value(u"COD_FABRIC"_s).toString(), u"FAB01"_s);
    // The number and sequence are 1 to 100; the discount must be keyed, even as 0.
    EXPECT_TRUE(GravaAdicaoLinha(n, 1, adicao(u"2603"_s, 101), true));
    EXPECT_EQ(GravaAdicaoLinha(n, 1, adicao(u"2603"_s, 1).set(u"VLR_DESC_DI"_s, QVariant()), true)
                  ->mensagem,
              u"Informe o valor de desconto do item da adição(mesmo que seja 0)!"_s);
    // Deleting an addition leaves its declaration's others; deleting a declaration its own.
    ASSERT_FALSE(GravaAdicaoLinha(n, 1, adicao(u"2601"_s, 2), true));
    ExcluiAdicaoLinha(n, 1, u"2601"_s, 1);
    ASSERT_EQ(n.adicoes[1].size(), 2u);
    n.declaracoesImportacao[1] = {declaracao(u"2601"_s), declaracao(u"2602"_s)};
    ExcluiDeclaracaoLinha(n, 1, u"2602"_s);
    ASSERT_EQ(n.adicoes[1].size(), 1u);
    EXPECT_EQ(n.adicoes[1][0].value(u"NUM_ADICAO"_s).toInt(), 2);
    EXPECT_EQ(n.declaracoesImportacao[1].size(), 1u);
}

TEST(DeclaracoesImportacao, TheNextLineReplicatesTheLastLinesDeclarations)
{
    NotaDigitada n;
    RegistroNf d = declaracao(u"2601"_s).set(u"NUM_ATO_DRAWBACK"_s, u"20260000011"_s);
    d.set(u"TIPO_INTERMEDIO"_s, 2)
        .set(u"CNPJ_ADQUIRENTE"_s, u"11222333000181"_s)
        .set(u"UF_ADQUIRENTE"_s, u"MG"_s)
        .set(u"VLR_PAGO_PIS"_s, 0.0);
    ASSERT_FALSE(GravaDeclaracaoLinha(n, 1, d, true));
    ASSERT_FALSE(GravaAdicaoLinha(n, 1, adicao(u"2601"_s, 1), true));
    ASSERT_FALSE(GravaAdicaoLinha(n, 1, adicao(u"2601"_s, 2), true));
    EXPECT_FALSE(OfereceReplicacaoDI(n, 2)); // nothing kept until the window closes
    GuardaDIUltimoItem(n, 1);
    EXPECT_FALSE(OfereceReplicacaoDI(n, 1));
    ASSERT_TRUE(OfereceReplicacaoDI(n, 2));
    ReplicaDIUltimoItem(n, 2);
    ASSERT_EQ(n.declaracoesImportacao[2].size(), 1u);
    const RegistroNf &copia = n.declaracoesImportacao[2][0];
    EXPECT_EQ(copia.value(u"NUM_DI"_s).toString(), u"2601"_s);
    EXPECT_EQ(copia.value(u"CNPJ_ADQUIRENTE"_s).toString(), u"11222333000181"_s);
    EXPECT_DOUBLE_EQ(copia.value(u"VR_AFRMM"_s).toDouble(), 12.5);
    EXPECT_TRUE(copia.value(u"VLR_PAGO_PIS"_s).isNull()); // only amounts above 0
    EXPECT_TRUE(copia.value(u"NUM_ATO_DRAWBACK"_s).isNull());
    ASSERT_EQ(n.adicoes[2].size(), 2u);
    EXPECT_EQ(n.adicoes[2][1].value(u"NUM_ADICAO"_s).toInt(), 2);
    EXPECT_FALSE(OfereceReplicacaoDI(n, 2));
}

TEST(DeclaracoesImportacao, TheImportIcmsBaseIsGrossedUpByTheRate)
{
    RegistroNf linha(u"NF_LANC_ITEM"_s);
    linha.set(u"VR_TOTAL"_s, 1000.00).set(u"ICMS"_s, 18.0);
    ZeraValoresNulosItemNF(linha);
    EXPECT_DOUBLE_EQ(linha.value(u"VR_II"_s).toDouble(), 0);
    ASSERT_FALSE(TotalizaBCICMSImportacao(linha));
    EXPECT_DOUBLE_EQ(linha.value(u"VR_LV_BASE_CALC_ICMS"_s).toDouble(), 1219.51);
    EXPECT_DOUBLE_EQ(linha.value(u"VR_LV_ICMS"_s).toDouble(), 219.51);
    // The declared taxes and expenses enter the base: 1000 + 100 + 50 + 10 + 16.5 + 76 = 1252.5.
    linha.set(u"VR_II"_s, 100.0)
        .set(u"VR_IPI"_s, 50.0)
        .set(u"VR_DESPACESS"_s, 10.0)
        .set(u"VR_PIS"_s, 16.5)
        .set(u"VR_COFINS"_s, 76.0);
    ASSERT_FALSE(TotalizaBCICMSImportacao(linha));
    EXPECT_DOUBLE_EQ(linha.value(u"VR_LV_BASE_CALC_ICMS"_s).toDouble(), 1527.44);
    EXPECT_DOUBLE_EQ(linha.value(u"VR_LV_ICMS"_s).toDouble(), 274.94);
    // A rate of 100 leaves nothing to divide by: refused, the figures kept.
    linha.set(u"ICMS"_s, 100.0);
    const std::optional<RecusaRegistro> r = TotalizaBCICMSImportacao(linha);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->mensagem.contains(u"100%"_s)) << r->mensagem.toStdString();
    EXPECT_DOUBLE_EQ(linha.value(u"VR_LV_ICMS"_s).toDouble(), 274.94);
}

// The tax pages of the declaration window: bases from the line's value, values from a base at
// the line's rate, a base back from a value, and one contribution's base copied to the other.
TEST(DeclaracoesImportacao, TheTaxPagesRecomputeBasesAndValuesAtTheLinesRates)
{
    RegistroNf linha(u"NF_LANC_ITEM"_s);
    linha.set(u"VR_TOTAL"_s, 1000.00)
        .set(u"PERC_IPI"_s, 10.0)
        .set(u"ALIQ_PIS"_s, 1.65)
        .set(u"ALIQ_COFINS"_s, 7.6)
        .set(u"ICMS"_s, 18.0);
    CalculaBasesImpostosDI(linha);
    const auto n = [&linha](const char *c) { return linha.value(QLatin1StringView(c)).toDouble(); };
    EXPECT_DOUBLE_EQ(n("BC_IPI"), 1000);
    EXPECT_DOUBLE_EQ(n("VR_IPI"), 100);
    EXPECT_DOUBLE_EQ(n("BC_PIS"), 1000);
    EXPECT_DOUBLE_EQ(n("VR_PIS"), 16.5);
    EXPECT_DOUBLE_EQ(n("BC_COFINS"), 1000);
    EXPECT_DOUBLE_EQ(n("VR_COFINS"), 76);

    linha.set(u"VR_II"_s, 150.0);
    AplicaValorIIImportacao(linha);
    EXPECT_DOUBLE_EQ(n("BC_IPI"), 1150);
    EXPECT_DOUBLE_EQ(n("VR_IPI"), 115);

    struct Caso {
        TributoImportacao tributo;
        const char *coluna;
        double digitado;
        const char *calculada;
        double esperado;
    };
    const Caso porBase[] = {
        {TributoImportacao::Icms, "VR_LV_BASE_CALC_ICMS", 1219.51, "VR_LV_ICMS", 219.51},
        {TributoImportacao::Pis, "BC_PIS", 333.33, "VR_PIS", 5.5},
        {TributoImportacao::Ipi, "BC_IPI", 12.34, "VR_IPI", 1.23}};
    for (const Caso &c : porBase) {
        linha.set(QLatin1StringView(c.coluna), c.digitado);
        RecalculaValorImpostoDI(linha, c.tributo);
        EXPECT_DOUBLE_EQ(n(c.calculada), c.esperado) << c.coluna;
    }
    const Caso porValor[] = {{TributoImportacao::Cofins, "VR_COFINS", 38, "BC_COFINS", 500},
                             {TributoImportacao::Ipi, "VR_IPI", 7, "BC_IPI", 70},
                             {TributoImportacao::Pis, "VR_PIS", 3.3, "BC_PIS", 200}};
    for (const Caso &c : porValor) {
        linha.set(QLatin1StringView(c.coluna), c.digitado);
        RecalculaBaseImpostoDI(linha, c.tributo);
        EXPECT_DOUBLE_EQ(n(c.calculada), c.esperado) << c.coluna;
    }

    // "Aplica BC COFINS" and "Aplica BC PIS" copy the base and leave the values.
    AplicaBCCofinsNoPis(linha);
    EXPECT_DOUBLE_EQ(n("BC_PIS"), 500);
    EXPECT_DOUBLE_EQ(n("VR_PIS"), 3.3);
    linha.set(u"BC_PIS"_s, 250.0);
    AplicaBCPisNaCofins(linha);
    EXPECT_DOUBLE_EQ(n("BC_COFINS"), 250);
    EXPECT_DOUBLE_EQ(n("VR_COFINS"), 38);

    // Without a rate nothing is taken from the line's value, and a value implies no base.
    RegistroNf isenta(u"NF_LANC_ITEM"_s);
    isenta.set(u"VR_TOTAL"_s, 1000.0).set(u"BC_PIS"_s, 5.0).set(u"VR_PIS"_s, 2.0);
    CalculaBasesImpostosDI(isenta);
    RecalculaBaseImpostoDI(isenta, TributoImportacao::Pis);
    EXPECT_DOUBLE_EQ(isenta.value(u"BC_PIS"_s).toDouble(), 5);
    EXPECT_TRUE(isenta.value(u"BC_IPI"_s).isNull());
}

// Two declarations on one line, the second without an addition: the save names the second.
TEST_F(GruposNota, ALineWhoseSecondDeclarationHasNoAdditionFailsTheSave)
{
    NotaDigitada n = novaNota(db(), {100.0});
    n.declaracoesImportacao[1] = {declaracao(u"2601"_s), declaracao(u"2602"_s)};
    n.adicoes[1] = {adicao(u"2601"_s, 1)};
    const QString produto = db().scalar(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_PROD = 100"_s)
                                .toString()
                                .trimmed();
    EXPECT_EQ(recusaDe(n),
              u"O item 1 - Prod: 100 - "_s + produto +
                  u" não possui nenhuma adição vinculada à DI 2602! Operação cancelada."_s);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NF_LANC"), 0);
}

// An import's declarations and additions are written by their routines with the save.
TEST_F(GruposNota, TheSaveWritesTheDeclarationsAndTheirAdditions)
{
    db().exec(u"UPDATE TCLIENTES SET IE = 'ISENTO' WHERE COD_CLI = ?"_s, {F::kClientePJ});
    NotaDigitada n = novaNota(db(), {100.0, 50.0});
    n.declaracoesImportacao[1] = {declaracao(u"2601"_s)};
    n.adicoes[1] = {adicao(u"2601"_s, 1), adicao(u"2601"_s, 2)};
    ASSERT_FALSE(GravaDeclaracaoLinha(n, 2, declaracao(u"2601"_s).set(u"VIA_TRANSP"_s, 4), true));
    n.adicoes[2] = {adicao(u"2601"_s, 1, 2)};
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NF_LANC_ITEM_DI WHERE COD_LANC = ?", {codLanc}), 2);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NF_LANC_ITEM_DI_ADI WHERE COD_LANC = ? AND ITEM = 1",
                     {codLanc}),
              2);
    QSqlQuery q = db().exec(u"SELECT VIA_TRANSP, VR_AFRMM, CNPJ_ADQUIRENTE, LOCAL_DESEMB FROM"
                            " NF_LANC_ITEM_DI WHERE COD_LANC = ? ORDER BY ITEM"_s,
                            {codLanc});
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12.5);
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toString(), u"SANTOS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_TRUE(q.value(1).isNull());
}

// --- Export rows.

TEST(ExportacaoLinhas, TheRowChecksOfTheExportGroup)
{
    const QString chave43 = kChave.left(43);
    const struct {
        const char *nome;
        RegistroNf linha;
        QString mensagem;
    } casos[] = {
        {"nothing", linhaExportacao("", "", {}, 0),
         u"Informe ao menos um campo para salvar o registro!"_s},
        {"drawback of 10", linhaExportacao("1234567890", "", {}, 0),
         u"Número do Drawback deve possuir 9 ou 11 caracteres!"_s},
        {"drawback of 9", linhaExportacao("123456789", "", {}, 0), {}},
        {"drawback of 11", linhaExportacao("12345678901", "", {}, 0), {}},
        {"registration without key", linhaExportacao("", "260000000001", {}, 5),
         u"Campos \"Quantidade Exportada\" e \"Chave Acesso NFe\" devem ser informados caso"
         " \"Registro de Exportação\" preenchido!"_s},
        {"key without quantity", linhaExportacao("", "260000000001", kChave, 0),
         u"Campos \"Quantidade Exportada\" e \"Chave Acesso NFe\" devem ser informados caso"
         " \"Registro de Exportação\" preenchido!"_s},
        {"key without registration", linhaExportacao("", "", kChave, 5),
         u"Campos \"Quantidade Exportada\" e \"Registro de Exportação\" devem ser informados"
         " caso \"Chave Acesso NFe\" preenchida!"_s},
        {"quantity alone", linhaExportacao("", "", {}, 5),
         u"Campos \"Registro de Exportação\" e \"Chave Acesso NFe\" devem ser informados caso"
         " \" Quantidade Exportada\" preenchida!"_s},
        {"a key of 43", linhaExportacao("", "260000000001", chave43, 5),
         u"Chave Acesso NFe deve possuir 44 caracteres!"_s},
        {"a registration with letters", linhaExportacao("", "RE2026000001", kChave, 5),
         u"Registro de Exportação deve conter somente números!"_s},
        {"the indirect triple", linhaExportacao("", "260000000001", kChave, 5), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<RecusaRegistro> r = ValidaLinhaExportacao(c.linha);
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem);
    }
}

TEST(ExportacaoLinhas, RowsAreNumberedAndTheirQuantitiesMustMakeTheLines)
{
    NotaDigitada n;
    ItemRascunhoNf it;
    it.item = 1;
    it.campos.set(u"PRODUTO"_s, u"100"_s).set(u"QTD"_s, 10.0).set(u"CFOP_NFS"_s, u"7127"_s);
    n.itens.push_back(it);
    for (double q : {5.0, 3.0, 2.0})
        ASSERT_FALSE(
            SalvaLinhaExportacao(n, 1, -1, linhaExportacao("", "260000000001", kChave, q)));
    EXPECT_EQ(NovaLinhaExportacao(n, 1).value(u"SEQ"_s).toInt(), 4);
    EXPECT_FALSE(ValidaSomaQtdExportada(n, 1));
    RemoveLinhaExportacao(n, 1, 1);
    ASSERT_EQ(n.exportacaoItens[1].size(), 2u);
    EXPECT_EQ(n.exportacaoItens[1][0].value(u"SEQ"_s).toInt(), 1);
    EXPECT_EQ(n.exportacaoItens[1][1].value(u"SEQ"_s).toInt(), 2);
    EXPECT_EQ(ValidaSomaQtdExportada(n, 1).value_or(QString()),
              u"Somatória das quantidades exportadas (7,000) deve ser igual a quantidade total"
              " (10,000) do item!"_s);
    // Under 7127 every row needs its drawback act.
    EXPECT_TRUE(ValidaDrawbackItem(n, 1));
    n.exportacaoItens[1] = {linhaExportacao("123456789", "", {}, 0)};
    EXPECT_FALSE(ValidaDrawbackItem(n, 1));
    EXPECT_FALSE(ValidaSomaQtdExportada(n, 1));
    EXPECT_EQ(ValidaLinhaParaExportacao(RegistroNf(u"NF_LANC_ITEM"_s).set(u"PRODUTO"_s, u"1"_s))
                  .value_or(QString()),
              u"A quantidade do item deve ser maior que zero para o cadastro de seu grupo de"
              " exportação!"_s);
}

// CFOP 7127 fails the save without rows and passes with a drawback-only row, which the save
// writes with the export header; the quantity keeps the writer's four decimals.
TEST_F(GruposNota, ADrawbackOnlyRowPassesTheSaveAndIsWritten)
{
    db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
              " FORA_ESTADO, MOV_ESTOQUE, HAB_EXPORTACAO) VALUES"
              " (1, 71, '7127', 'EXPORTACAO DRAWBACK', 'S', 'N', 'S', 'N', 'S')"_s);
    db().exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO,"
              " OCULTA_ICMS) VALUES (1, 71, '7127', 'EXPORTACAO', 'S')"_s);
    db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, UF, TIPO_VENDA, CPG)"
              " VALUES (1, 70, 'IMPORTER LLC', 'EX', '1', 1)"_s);
    NotaDigitada n = novaNota(db(), {100.0});
    n.cabecalho.set(u"COD_TRAT_FISC"_s, 71).set(u"CFOP"_s, u"7127"_s).set(u"COD_CLI"_s, 70);
    ConfirmaCabecalhoExportacao(n, RegistroNf(u"NF_LANC_EXPORTACAO"_s)
                                       .set(u"UF_SAIDA_PAIS"_s, u"SP"_s)
                                       .set(u"LOCAL_EXPORTACAO"_s, u"SANTOS"_s));
    EXPECT_EQ(recusaDe(n), u"Número do processo de drawback deve ser informado nos itens com os"
                           " CFOPs 7127 e 7211!"_s);
    ASSERT_FALSE(SalvaLinhaExportacao(n, 1, -1, linhaExportacao("123456789", "", {}, 0)));
    ASSERT_FALSE(SalvaLinhaExportacao(
        n, 1, -1, linhaExportacao("12345678901", "260000000001", kChave, 1.23456789)));
    n.itens[0].campos.set(u"QTD"_s, 1.2346);
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NF_LANC_EXPORTACAO WHERE COD_LANC = ?", {codLanc}), 1);
    QSqlQuery q = db().exec(u"SELECT NUM_DRAWBACK, REG_EXPORTACAO, QTD_EXPORTADA FROM"
                            " NF_LANC_ITEM_EXPORTACAO WHERE COD_LANC = ? ORDER BY SEQ"_s,
                            {codLanc});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"123456789"_s);
    EXPECT_EQ(q.value(1).toString(), QString()); // empty, not null, as its writer passes it
    EXPECT_FALSE(q.value(1).isNull());
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1.2346);
}

// --- Referenced documents.

TEST(DocumentosReferenciados, TypedKeysAndPurchaseNotesAreLinkedOnce)
{
    NotaDigitada n;
    const QString usuario = u"ANA"_s;
    EXPECT_EQ(VinculaChaveDigitada(n, kChave.left(43), usuario).value_or(QString()),
              u"ANA, a quantidade de caracteres é inválida para a Chave de Acesso! Por favor,"
              " digite um valor válido."_s);
    ASSERT_FALSE(VinculaChaveDigitada(n, kChave, usuario));
    const RegistroNf &digitada = n.devolucoesRef.front();
    EXPECT_EQ(digitada.value(u"TIPO_REF"_s).toString(), u"0"_s);
    EXPECT_EQ(digitada.value(u"COD_DIV_REF"_s).toInt(), 0);
    EXPECT_EQ(digitada.value(u"COD_LANC_REF"_s).toInt(), 0);
    EXPECT_EQ(digitada.value(u"NF_REF"_s).toInt(), 0);
    EXPECT_EQ(VinculaChaveDigitada(n, kChave, usuario).value_or(QString()),
              u"ANA, Não é possível referenciar uma mesma Chave de Acesso no mesmo lançamento!"_s);

    MovimentoEntrada compra{77, QDate(2026, 11, 3),          u"1102"_s,       u"4521"_s,
                            1,  kChave.left(40) + u"9999"_s, u"FORNECEDOR"_s, 10};
    ASSERT_FALSE(VinculaMovimentoEntrada(n, compra, usuario));
    EXPECT_EQ(n.devolucoesRef.back().value(u"NF_REF"_s).toInt(), 4521);
    EXPECT_EQ(n.devolucoesRef.back().value(u"TIPO_REF"_s).toString(), u"1"_s);
    EXPECT_EQ(VinculaMovimentoEntrada(n, compra, usuario).value_or(QString()),
              u"Documento já vinculado. Operação cancelada!"_s);
    compra.chave.clear();
    compra.lanc = 78;
    EXPECT_TRUE(VinculaMovimentoEntrada(n, compra, usuario)->startsWith(u"ANA ATENÇÃO!"_s));
    EXPECT_EQ(n.devolucoesRef.size(), 2u);
}

// Two keys typed by hand both carry branch and entry 0: both are stored.
TEST_F(GruposNota, TwoTypedKeysOnOneInvoiceAreBothSaved)
{
    db().exec(u"UPDATE TCLIENTES SET IE = 'ISENTO' WHERE COD_CLI = ?"_s, {F::kClientePJ});
    NotaDigitada n = novaNota(db(), {100.0});
    ASSERT_FALSE(VinculaChaveDigitada(n, kChave, u"ANA"_s));
    ASSERT_FALSE(VinculaChaveDigitada(n, kChave.left(43) + u"9"_s, u"ANA"_s));
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NF_LANC_DEVOL_REF WHERE COD_LANC = ? AND"
                     " TIPO_REF = '0' AND COD_LANC_REF = 0",
                     {codLanc}),
              2);
}

// The header's single returned invoice: a movement's document and key, or the company's invoice
// the invoice search found; none chosen, a movement without key or no invoice clear it.
TEST_F(GruposNota, TheSingleReturnedInvoiceTakesTheMovementOrTheCompanysInvoice)
{
    const auto chaveDevolvida = [](const NotaDigitada &n) {
        return n.cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).toString();
    };
    NotaDigitada n = novaNota(db(), {100.0});
    MovimentoEntrada compra{77,     QDate(2026, 11, 3), u"1102"_s, u" 4521 "_s, 1,
                            kChave, u"FORNECEDOR"_s,    10};
    DevolucaoSimples d = VinculaDevolucaoSimplesMovimento(n, compra, u"ANA"_s);
    EXPECT_FALSE(d.mensagem);
    EXPECT_EQ(d.nf, u"4521"_s);
    EXPECT_EQ(chaveDevolvida(n), kChave);
    EXPECT_TRUE(n.devolucoesRef.empty());

    compra.chave.clear();
    d = VinculaDevolucaoSimplesMovimento(n, compra, u"ANA"_s);
    ASSERT_TRUE(d.mensagem);
    EXPECT_TRUE(d.mensagem->startsWith(u"ANA ATENÇÃO! NF selecionada não possui chave"_s));
    EXPECT_TRUE(d.nf.isEmpty());
    EXPECT_TRUE(n.cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).isNull());

    compra.chave = kChave;
    VinculaDevolucaoSimplesMovimento(n, compra, u"ANA"_s);
    d = VinculaDevolucaoSimplesMovimento(n, std::nullopt, u"ANA"_s);
    EXPECT_FALSE(d.mensagem);
    EXPECT_TRUE(d.nf.isEmpty());
    EXPECT_TRUE(n.cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).isNull());

    db().exec(u"UPDATE TCLIENTES SET IE = 'ISENTO' WHERE COD_CLI = ?"_s, {F::kClientePJ});
    NotaDigitada emitida = novaNota(db(), {50.0});
    const int codLanc = GravaNotaDigitada(db(), emitida, kUsuario);
    db().exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = ? WHERE COD_LANC = ?"_s, {kChave, codLanc});
    const QString nf =
        db().scalar(u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc}).toString();
    d = VinculaDevolucaoSimplesNota(db(), n, u"CA"_s, kChave, 0, {}, 0);
    EXPECT_FALSE(d.mensagem);
    EXPECT_EQ(d.nf, nf);
    EXPECT_EQ(chaveDevolvida(n), kChave);
    d = VinculaDevolucaoSimplesNota(db(), n, u"CA"_s, kChave.left(43) + u"0"_s, 0, {}, 0);
    EXPECT_EQ(d.mensagem.value_or(QString()), u"Lançamento não encontrado"_s);
    EXPECT_TRUE(d.nf.isEmpty());
    EXPECT_TRUE(n.cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).isNull());
    EXPECT_TRUE(n.devolucoesRef.empty());
}

TEST_F(GruposNota, TheIncomingMovementSearchListsTheCompanysEntries)
{
    db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) VALUES (1, 5,"
              " 'ACME INSUMOS')"_s);
    db().exec(
        u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC, CFOP,"
        " CHAVE_FISCAL_ELETRONICA, VR_PRODUTOS) VALUES (1, 10, ?, 1, 5, 4521, '1102', ?, 80),"
        " (1, 11, ?, 1, 5, 4522, '1102', NULL, 20), (2, 12, ?, 1, 5, 4523, '1102', NULL, 5)"_s,
        {dia(3), kChave, dia(4), dia(5)});
    const std::vector<MovimentoEntrada> todos = PesquisaMovimentoEntrada(db(), 1);
    ASSERT_EQ(todos.size(), 2u);
    EXPECT_EQ(todos[0].lanc, 11);
    EXPECT_EQ(todos[1].chave, kChave);
    EXPECT_EQ(todos[1].nome, u"ACME INSUMOS"_s);
    EXPECT_DOUBLE_EQ(todos[1].vrProdutos, 80);
    EXPECT_EQ(PesquisaMovimentoEntrada(db(), 1, u"4521"_s).size(), 1u);
    EXPECT_EQ(PesquisaMovimentoEntrada(db(), 1, u"acme"_s).size(), 2u);
    EXPECT_TRUE(PesquisaMovimentoEntrada(db(), 1, u"4%"_s).empty());
}

// --- Medicine lots.

TEST(LotesMedicamento, ANewLotIsPricedByThePmcAndFollowsTheUnitValue)
{
    NotaDigitada n;
    ItemRascunhoNf it;
    it.item = 1;
    it.campos.set(u"PRODUTO"_s, u"100"_s).set(u"VR_UNIT"_s, 20.00);
    n.itens.push_back(it);
    RegistroNf lote;
    EXPECT_EQ(NovoLoteMedicamento(n, 1, lote).value_or(QString()),
              u"Permitido adicionar lote apenas se o produto possuir\npercentual de preço máximo"
              " ao consumidor(PMC)!"_s);
    n.itens[0].campos.set(u"PERC_PMC"_s, 10.0);
    const QDateTime agora(QDate(2026, 12, 1), QTime(10, 0));
    for (const char *codigo : {"L1", "L2"}) {
        ASSERT_FALSE(NovoLoteMedicamento(n, 1, lote));
        EXPECT_DOUBLE_EQ(lote.value(u"VR_PMC"_s).toDouble(), 22.00);
        lote.set(u"LOTE"_s, QString::fromLatin1(codigo))
            .set(u"QTD"_s, 1.0)
            .set(u"DT_FABRIC"_s, QDateTime(QDate(2026, 1, 1), QTime(0, 0)))
            .set(u"DT_VALIDADE"_s, QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        ASSERT_FALSE(SalvaLoteMedicamento(n, 1, -1, lote, agora));
    }
    EXPECT_EQ(n.itens[0].lotes[1].value(u"SEQ"_s).toInt(), 2);
    // Confirming the line with its new unit value prices its lots again.
    n.itens[0].campos.set(u"VR_UNIT"_s, 30.00).set(u"QTD"_s, 1.0);
    ASSERT_FALSE(ConfirmaLinhaNota(n, 1, {}));
    for (const RegistroNf &l : n.itens[0].lotes)
        EXPECT_DOUBLE_EQ(l.value(u"VR_PMC"_s).toDouble(), 33.00);

    RegistroNf amanha = lote;
    amanha.set(u"DT_FABRIC"_s, agora.addDays(1));
    EXPECT_EQ(ValidaLoteMedicamento(amanha, agora).value_or(QString()),
              u"Data de Fabricação maior que a data atual!"_s);
    RegistroNf vencido = lote;
    vencido.set(u"DT_VALIDADE"_s, QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
    EXPECT_EQ(ValidaLoteMedicamento(vencido, agora).value_or(QString()),
              u"Data de Fabricação deve ser anterior à Data de Validade!"_s);
}

} // namespace
