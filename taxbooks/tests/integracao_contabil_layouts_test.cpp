// The records of the accounting integration file, built from source rows without a database.

#include "framework/core/errors.h"
#include "taxbooks/integracao_contabil/gravador_integracao.h"
#include "taxbooks/integracao_contabil/layouts_integracao.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;

namespace {

db::RowSet rows(const QString &columns, QList<QVariantList> values)
{
    db::RowSet r;
    r.columns = columns.split(u',');
    r.rows = std::move(values);
    return r;
}

const QDateTime kDia(QDate(2026, 3, 9), QTime(0, 0));

// Positions count from 1, as the layouts give them.
QByteArray pos(const QByteArray &line, int from, int to)
{
    return line.mid(from - 1, to - from + 1);
}

QList<QByteArray> lines(const ArquivoIntegracao &a)
{
    QList<QByteArray> r = a.conteudo().split('\n');
    EXPECT_TRUE(r.last().isEmpty()) << "the last line ends in CR LF";
    r.removeLast();
    for (QByteArray &l : r) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return r;
}

QByteArray golden(const char *name)
{
    QFile f(QStringLiteral(TARVO_TEST_DATA "/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

const QString kSimples =
    u"TIPO,MODO_LANCTO,DATA_ESCRITURACAO,CONTA_DEBITO_COD_ACESSO,CONTA_CREDITO_COD_ACESSO,"
    "CONTA_CREDITO_TERCEIRO,TITULO,SERIE,COD_CLI,HISTORICO,DOCUMENTO,INDICADOR_CONC_DEB,"
    "INDICADOR_CONC_CRED,VALOR_LANCAMENTO"_s;

QVariantList simples(const QVariant &valor, const QString &debito = u"11"_s,
                     const QString &credito = u"2040"_s, const QString &historico = u"REC. 10/1"_s)
{
    return {u"DM"_s,   u"S"_s,  kDia,  debito, credito, u"12345678000195"_s, 10, u"1"_s, 40,
            historico, u"10"_s, u""_s, u""_s,  valor};
}

const QString kCabecalhoCR = u"QTD_CONTAS,TIPO,MODO_LANCTO,DATA_ESCRITURACAO,"
                             "CONTA_DEBITO_COD_ACESSO,FORMA_PAGTO,ORIGEM_LANC,VALOR_LANCAMENTO"_s;
const QString kDetalheCR = u"TIPO,MODO_LANCTO,DATA_ESCRITURACAO,CNPJ,CONTA_CREDITO_COD_ACESSO,"
                           "FORMA_PAGTO,TITULO,PARCELA,ORIGEM_LANC,VALOR_LANCAMENTO"_s;

db::RowSet detalhesCR(int n)
{
    QList<QVariantList> v;
    for (int i = 1; i <= n; ++i)
        v.append({u"DM"_s, u"D"_s, kDia, u"12345678000195"_s, QString::number(100 + i % 50),
                  u"BANCO"_s, i, 1, u"REC. "_s + QString::number(i), i + 0.25});
    return rows(kDetalheCR, v);
}

} // namespace

TEST(IntegracaoContabilLayouts, EveryRecordIsAsWideAsItsLayout)
{
    const struct {
        const records::RecordLayout &layout;
        int largura;
    } casos[] = {{LayoutProsoftLC1(), 448}, {LayoutProsoftCabecalho(), 448},
                 {LayoutProsoftLC2(), 293}, {LayoutDataPlus(), 146},
                 {LayoutProsis(), 333},     {LayoutFolhamatic(), 342},
                 {LayoutCucaFresca(), 294}, {LayoutContimatic(), 332}};
    for (const auto &c : casos) {
        EXPECT_EQ(c.layout.length(), c.largura) << c.layout.name().toStdString();
        EXPECT_EQ(c.layout.blankRecord().size(), c.largura) << c.layout.name().toStdString();
    }
}

TEST(IntegracaoContabilLayouts, ProsoftSimpleEntryAmountsAccountsAndHistory)
{
    const struct {
        QVariant valor;
        QString debito;
        QString historico;
        QByteArray valorEsperado;
        QByteArray contaEsperada;
    } casos[] = {
        {1234.5, u"11"_s, u"REC"_s, "0000000001234.50", "00011"},
        {-8.0, u"11"_s, u"REC"_s, "0000000000000.00", "00011"},
        // an account longer than five is cut to its first five
        {0.1, u"1234567"_s, QString(300, u'H'), "0000000000000.10", "12345"},
    };
    for (const auto &c : casos) {
        ArquivoIntegracao a;
        GravaLC1Prosoft(a, 7, FonteSimples::Receber,
                        rows(kSimples, {simples(c.valor, c.debito, u"2040"_s, c.historico)}), 0);
        const QByteArray l = lines(a).value(0);
        ASSERT_EQ(l.size(), 448);
        EXPECT_EQ(pos(l, 1, 12), "LC100007   1");
        EXPECT_EQ(pos(l, 13, 20), "09032026");
        EXPECT_EQ(pos(l, 69, 73), c.contaEsperada);
        EXPECT_EQ(pos(l, 74, 87), "00000000000000");
        EXPECT_EQ(pos(l, 93, 97), "02040");
        EXPECT_EQ(pos(l, 98, 111), "12345678000195");
        EXPECT_EQ(pos(l, 117, 132), c.valorEsperado);
        EXPECT_EQ(pos(l, 133, 372).trimmed(), c.historico.left(240).toLatin1());
    }
}

TEST(IntegracaoContabilLayouts, ProsoftDoubleEntryBatches)
{
    const struct {
        int contas;
        QList<int> linhasPorLote;
    } casos[] = {{3, {4}}, {198, {199}}, {199, {200}}, {250, {200, 52}}, {398, {200, 200}}};
    for (const auto &c : casos) {
        const db::RowSet detalhes = detalhesCR(c.contas);
        const db::RowSet cabecalho =
            rows(kCabecalhoCR, {{c.contas, u"DM"_s, u"D"_s, kDia, u"11"_s, u"BANCO"_s,
                                 u"RECEBIMENTOS 09/03/2026"_s, 777.77}});
        ArquivoIntegracao a;
        EXPECT_EQ(GravaLotesPartidaDobrada(a, 5, ParteDobrada::Receber, cabecalho, 0, detalhes),
                  5 + c.linhasPorLote.size());
        const QList<QByteArray> ls = lines(a);
        qsizetype at = 0;
        int detalhe = 0;
        for (qsizetype lote = 0; lote < c.linhasPorLote.size(); ++lote) {
            const int n = c.linhasPorLote[lote];
            const QByteArray seq = QByteArray::number(5 + lote).rightJustified(5, '0');
            const QByteArray &cab = ls.at(at);
            EXPECT_EQ(pos(cab, 1, 12), "LC1" + seq + "   2");
            EXPECT_EQ(pos(cab, 66, 68), QByteArray::number(n).rightJustified(3, '0'));
            double soma = 0;
            for (int i = 0; i < n - 1; ++i)
                soma += detalhes.value(detalhe + i, u"VALOR_LANCAMENTO"_s).toDouble();
            const QByteArray &banco = ls.at(at + 1);
            EXPECT_EQ(pos(banco, 1, 12), "LC2" + seq + "001D");
            // a single batch carries the header row's amount
            const double esperado = c.linhasPorLote.size() == 1 ? 777.77 : soma;
            EXPECT_EQ(pos(banco, 37, 52),
                      QByteArray::number(esperado, 'f', 2).rightJustified(16, '0'))
                << c.contas;
            for (int i = 2; i <= n; ++i) {
                const QByteArray &linha = ls.at(at + i);
                ASSERT_EQ(linha.size(), 293);
                EXPECT_EQ(pos(linha, 9, 12), QByteArray::number(i).rightJustified(3, '0') + "C");
                EXPECT_EQ(pos(linha, 4, 8), seq);
            }
            at += n + 1;
            detalhe += n - 1;
        }
        EXPECT_EQ(at, ls.size()) << c.contas << ": no empty batch after the last";
    }
}

TEST(IntegracaoContabilLayouts, ProsoftBatchOfThreeMatchesItsGoldenFile)
{
    const db::RowSet cabecalho =
        rows(kCabecalhoCR,
             {{3, u"DM"_s, u"D"_s, kDia, u"11"_s, u"BANCO"_s, u"RECEBIMENTOS 09/03/2026"_s, 3.75}});
    ArquivoIntegracao a;
    GravaLotesPartidaDobrada(a, 1, ParteDobrada::Receber, cabecalho, 0, detalhesCR(3));
    GravaLC1Prosoft(a, 2, FonteSimples::Pagar, rows(kSimples, {simples(1234.5)}), 0);
    EXPECT_EQ(a.conteudo(), golden("integracao_prosoft.txt"));
}

TEST(IntegracaoContabilLayouts, AHeaderThatCountsOtherRowsThanItsDetailsIsRefused)
{
    const db::RowSet cabecalho = rows(
        kCabecalhoCR, {{4, u"DM"_s, u"D"_s, kDia, u"11"_s, u"BANCO"_s, u"RECEBIMENTOS"_s, 3.75}});
    ArquivoIntegracao a;
    try {
        GravaLotesPartidaDobrada(a, 1, ParteDobrada::Receber, cabecalho, 0, detalhesCR(3));
        FAIL() << "refused";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"informa 4 contas, mas a pesquisa trouxe 3"_s))
            << e.message().toStdString();
    }
}

TEST(IntegracaoContabilLayouts, ProsisStandardHistoryAndAmounts)
{
    const struct {
        FonteSimples fonte;
        QString historico;
        QByteArray esperado;
    } casos[] = {{FonteSimples::Receber, u"12"_s, "00998"},
                 {FonteSimples::Pagar, u"12"_s, "00012"},
                 {FonteSimples::PagarDespesas, u"997"_s, "00997"}};
    for (const auto &c : casos) {
        ArquivoIntegracao a;
        GravaRegistroProsis(a, c.fonte, rows(kSimples, {simples(1234.5)}), 0, c.historico);
        const QByteArray l = lines(a).value(0);
        ASSERT_EQ(l.size(), 333);
        EXPECT_EQ(pos(l, 1, 8), "09032026");
        EXPECT_EQ(pos(l, 49, 53), c.esperado);
        EXPECT_EQ(pos(l, 274, 288), "000000001234.50");
        EXPECT_EQ(pos(l, 274, 288), pos(l, 289, 303));
        // receivables lead with the debit, payables with the credit
        EXPECT_EQ(pos(l, 9, 10), c.fonte == FonteSimples::Receber ? "11" : "20");
    }
}

TEST(IntegracaoContabilLayouts, DataPlusAmountInCents)
{
    ArquivoIntegracao a;
    GravaRegistroDataPlus(a, rows(kSimples, {simples(0.07)}), 0);
    const QByteArray l = lines(a).value(0);
    ASSERT_EQ(l.size(), 146);
    EXPECT_EQ(pos(l, 46, 47), "09");
    EXPECT_EQ(pos(l, 48, 65), QByteArray(17, '0') + "7");
    EXPECT_EQ(pos(l, 134, 141), "00000011");
    EXPECT_EQ(pos(l, 142, 146), "02040");
}

namespace {

const QString kFolhamatic =
    u"DATA_ESCRITURACAO,CONTA_DEBITO_COD_ACESSO,CONTA_CREDITO_COD_ACESSO,VALOR_LANCAMENTO,"
    "COD_CENTRO_CUSTO_DEBITO,VALOR_LANC_CENTRO_CUSTO_DEBITO,COD_CENTRO_CUSTO_CREDITO,"
    "VALOR_LANC_CENTRO_CUSTO_CREDITO,COMPLEMENTO_HISTORICO,TIPO_MOVIMENTO,NOME_DIGITADOR,"
    "TIPO_LANC,COD_PARTICIPANTE,NUMERO_ARQUIVAMENTO,COD_HISTORICO,TIPODOC,"
    "CONTA_RESULTADO_RED,DESCRICAO"_s;

QVariantList folhamatic(double valor, int historico)
{
    return {kDia,      u"11"_s,  u"2040"_s,
            valor,     u"CC1"_s, u"12"_s,
            u""_s,     u"7"_s,   u"REF. A JUROS COBRADOS AO TIT.: 10"_s,
            u"M"_s,    u"ANA"_s, u"L"_s,
            u"P1"_s,   u""_s,    historico,
            u"JC  "_s, 31,       u"JUROS"_s};
}

const QString kCucaFresca =
    u"CNPJ_FIL,OPERACAO,DT_DOC,TIPO,SERIE,SUB_SERIE,COD_TITULO,NUM_FINAL_DOC,CNPJ_CLI,CNPJ_DES,"
    "NUM_TITULO_PARCELA,DT_VECTO,VALOR_A_BAIXAR,NUM_CONTA_PAGAMENTO,CENTRO_CUSTO,HISTORICO_CC,"
    "NUM_CHEQ,DATA_PAGTO,VALOR_BAIXADO,JUROS,DESCONTO,CORRECAO_MONETARIA,DESPESAS_RECEITAS,"
    "BASE_RETENCAO,IRRF,PIS,COFINS,CSLL,COD_RECEITA"_s;

QVariantList cucaFresca(const QString &cnpjFil, double valor, const QString &cnpj)
{
    return {cnpjFil,   u"R"_s, kDia,  u"DM"_s, u"1"_s, u""_s, 10,    u"10"_s, cnpj,  cnpj,
            u"10/1"_s, kDia,   valor, u"11"_s, u""_s,  u""_s, u""_s, kDia,    valor, valor,
            0.5,       u""_s,  u""_s, u""_s,   u""_s,  u""_s, u""_s, u""_s,   u""_s};
}

const QString kContimatic = u"TITULO,DATA_ESCRITURACAO,CONTA_DEBITO,CONTA_CREDITO,"
                            "COD_HIST_PADRAO,HISTORICO_PADRAO,DOCUMENTO,VALOR_LANCAMENTO,"
                            "TIPO_FAV,FAVORECIDO"_s;

QVariantList contimatic(const QVariant &credito, const QVariant &titulo = 10)
{
    return {titulo, kDia, u"11"_s, credito, 5, u"REC. 10/1"_s, u"10"_s, 99.9, u"C"_s, 40};
}

} // namespace

TEST(IntegracaoContabilLayouts, FolhamaticRecord)
{
    ArquivoIntegracao a;
    GravaRegistroFolhamatic(a, rows(kFolhamatic, {folhamatic(10.50, 45)}), 0, true);
    GravaRegistroFolhamatic(a, rows(kFolhamatic, {folhamatic(1234.56, 7)}), 0, false);
    const QList<QByteArray> ls = lines(a);
    ASSERT_EQ(ls.value(0).size(), 342);
    EXPECT_EQ(pos(ls[0], 42, 45), "0045");
    EXPECT_EQ(pos(ls[0], 47, 58), "000000001050");
    EXPECT_EQ(pos(ls[0], 59, 68), "09/03/2026");
    // the debit cost centre's amount is zero-filled on the right
    EXPECT_EQ(pos(ls[0], 278, 292), "120000000000000");
    EXPECT_EQ(pos(ls[0], 313, 327), "000000000000007");
    EXPECT_EQ(pos(ls[0], 328, 328), "J");
    EXPECT_EQ(pos(ls[1], 328, 328), "L");
    EXPECT_EQ(pos(ls[1], 47, 58), "000000123456");
    EXPECT_EQ(a.conteudo(), golden("integracao_folhamatic.txt"));
}

TEST(IntegracaoContabilLayouts, CucaFrescaDocumentsAndAmounts)
{
    ArquivoIntegracao a;
    const db::RowSet r =
        rows(kCucaFresca, {cucaFresca(u"1234567800019"_s, 1234.56, u"12345678000195"_s),
                           cucaFresca(u"12345678000195"_s, 12.5, u"12345678000195"_s)});
    GravaRegistroCucaFresca(a, r, 0, false);
    GravaRegistroCucaFresca(a, r, 1, true);
    const QList<QByteArray> ls = lines(a);
    ASSERT_EQ(ls.value(0).size(), 294);
    EXPECT_EQ(pos(ls[0], 1, 18), QByteArray(18, ' '));
    EXPECT_EQ(pos(ls[0], 58, 75), "12.345.678/0001-95");
    EXPECT_EQ(pos(ls[0], 107, 119), "0000001234,56");
    EXPECT_EQ(pos(ls[0], 161, 173), "0000001234,56");
    EXPECT_EQ(pos(ls[0], 174, 186), "000001.234,56");
    EXPECT_EQ(pos(ls[0], 187, 199), "0000000000,50");
    EXPECT_EQ(pos(ls[1], 1, 18), "12.345.678/0001-95");
    // an expense's CNPJ_DES as it came
    EXPECT_EQ(pos(ls[1], 58, 75), "12345678000195    ");
    EXPECT_EQ(a.conteudo(), golden("integracao_cucafresca.txt"));
}

TEST(IntegracaoContabilLayouts, ContimaticRecord)
{
    ArquivoIntegracao a;
    GravaRegistroContimatic(a, rows(kContimatic, {contimatic(u"123"_s)}), 0);
    const QByteArray l = lines(a).value(0);
    ASSERT_EQ(l.size(), 332);
    EXPECT_EQ(pos(l, 1, 7), "0000010");
    EXPECT_EQ(pos(l, 8, 12), "09/03");
    EXPECT_EQ(pos(l, 13, 19), "0000123");
    EXPECT_EQ(pos(l, 20, 26), "0000011");
    EXPECT_EQ(pos(l, 27, 43), "00000000000099.90");
    EXPECT_EQ(pos(l, 44, 48), "00005");
}

// A number that does not fit its field, or is no number, stops the run naming the line and
// the field; nothing is written.
TEST(IntegracaoContabilLayouts, AValueThatDoesNotFitOrIsNoNumberIsRefused)
{
    const struct {
        const char *caso;
        std::function<void(ArquivoIntegracao &)> grava;
        QString campo;
    } casos[] = {
        {"Prosoft amount",
         [](ArquivoIntegracao &a) {
             GravaLC1Prosoft(a, 1, FonteSimples::Receber, rows(kSimples, {simples(1e14)}), 0);
         },
         u"VALOR_LANCAMENTO"_s},
        {"Prosoft sequence",
         [](ArquivoIntegracao &a) {
             GravaLC1Prosoft(a, 100000, FonteSimples::Receber, rows(kSimples, {simples(1.0)}), 0);
         },
         u"SEQUENCIA"_s},
        {"Prosis history",
         [](ArquivoIntegracao &a) {
             GravaRegistroProsis(a, FonteSimples::Pagar, rows(kSimples, {simples(1.0)}), 0,
                                 u"123456"_s);
         },
         u"HISTORICO_PADRAO"_s},
        {"Prosis history no number",
         [](ArquivoIntegracao &a) {
             GravaRegistroProsis(a, FonteSimples::Pagar, rows(kSimples, {simples(1.0)}), 0,
                                 u"9A"_s);
         },
         u"HISTORICO_PADRAO"_s},
        {"Folhamatic history",
         [](ArquivoIntegracao &a) {
             GravaRegistroFolhamatic(a, rows(kFolhamatic, {folhamatic(1.0, 12345)}), 0, true);
         },
         u"COD_HISTORICO"_s},
        {"Contimatic account no number",
         [](ArquivoIntegracao &a) {
             GravaRegistroContimatic(a, rows(kContimatic, {contimatic(u"1.1.2"_s)}), 0);
         },
         u"CONTA_CREDITO"_s},
        {"Contimatic account too long",
         [](ArquivoIntegracao &a) {
             GravaRegistroContimatic(a, rows(kContimatic, {contimatic(u"12345678"_s)}), 0);
         },
         u"CONTA_CREDITO"_s},
        {"Contimatic title",
         [](ArquivoIntegracao &a) {
             GravaRegistroContimatic(a, rows(kContimatic, {contimatic(u"1"_s, 12345678)}), 0);
         },
         u"TITULO"_s},
        {"DataPlus amount",
         [](ArquivoIntegracao &a) { GravaRegistroDataPlus(a, rows(kSimples, {simples(1e16)}), 0); },
         u"VALOR_LANCAMENTO"_s},
        {"Folhamatic amount",
         [](ArquivoIntegracao &a) {
             GravaRegistroFolhamatic(a, rows(kFolhamatic, {folhamatic(1e10, 1)}), 0, true);
         },
         u"VALOR_LANCAMENTO"_s},
        {"Cuca Fresca amount",
         [](ArquivoIntegracao &a) {
             GravaRegistroCucaFresca(a, rows(kCucaFresca, {cucaFresca(u""_s, 1e11, u""_s)}), 0,
                                     false);
         },
         u"VALOR_A_BAIXAR"_s},
    };
    for (const auto &c : casos) {
        ArquivoIntegracao a;
        a.adiciona("X");
        try {
            c.grava(a);
            ADD_FAILURE() << c.caso << ": not refused";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(c.campo))
                << c.caso << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(u"Linha 2 do arquivo"_s))
                << c.caso << ": " << e.message().toStdString();
        }
        EXPECT_EQ(a.linhas(), 1) << c.caso;
    }
}

// Receivables and payables rows of the simple-entry sources in the three layouts that read
// them, compared whole with their expected files.
TEST(IntegracaoContabilLayouts, SimpleEntryLayoutsMatchTheirGoldenFiles)
{
    const db::RowSet r =
        rows(kSimples, {simples(1234.5), simples(0.07, u"1"_s, u"31"_s, u"PAG. ÁGUA"_s)});
    ArquivoIntegracao dataPlus;
    ArquivoIntegracao prosis;
    for (qsizetype i = 0; i < r.size(); ++i) {
        GravaRegistroDataPlus(dataPlus, r, i);
        GravaRegistroProsis(prosis, i == 0 ? FonteSimples::Receber : FonteSimples::Pagar, r, i,
                            u"999"_s);
    }
    EXPECT_EQ(dataPlus.conteudo(), golden("integracao_dataplus.txt"));
    EXPECT_EQ(prosis.conteudo(), golden("integracao_prosis.txt"));
    ArquivoIntegracao conti;
    GravaRegistroContimatic(conti, rows(kContimatic, {contimatic(u"123"_s)}), 0);
    EXPECT_EQ(conti.conteudo(), golden("integracao_contimatic.txt"));
    // Windows-1252, one byte a character
    EXPECT_TRUE(prosis.conteudo().contains("PAG. \xC1GUA"));
}
