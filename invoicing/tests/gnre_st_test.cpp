#include "invoicing/gnre_st.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

const QDate kSaida(2024, 4, 10);

// The SP branch sells to customer 7 in Belo Horizonte; invoices 1000 + n of exit day kSaida.
class GnreStTest : public ::testing::Test {
protected:
    GnreStTest()
    {
        db::Database &db = f.db();
        db.exec(u"UPDATE TDIVISAO SET CNPJ = '12345678000195', IE = '110.042.490.114',"
                " RAZAO_SOCIAL = 'DISTRIBUIDORA SÃO JOÃO', ENDERECO = 'RUA DAS FLORES',"
                " NUMERO = '12', CEP = '01001000', TELEFONES = '(11) 3333-4444 ramal 55',"
                " COD_CID_IBGE = 3550308 WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE) VALUES"
                " (1, 31, 'BELO HORIZONTE', 'MG', 3106200)"_s);
        db.exec(u"UPDATE TCLIENTES SET CIDADE = 31, ENDERECO = 'AV. AFONSO PENA', CEP = '30130005',"
                " TELEFONES = '(31) 3222-1000', RAZAO_SOCIAL = 'MERCADO CONFIANÇA'"
                " WHERE COD_EMP = 1 AND COD_CLI = 7"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, UF, IE, CIDADE,"
                " ENDERECO, PESSOA, CEP) VALUES (1, 7, 'FORNECEDOR MINEIRO', 'MG', '0620009', 31,"
                " 'RUA MINAS', 'J', '30130000')"_s);
    }

    void nota(int lanc, int nf, double icmsSub, int cpg = 30, const QDate &dia = kSaida)
    {
        f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DT_SAIDA,"
                    " DT_EMISSAO, CPG, VR_ICMS_SUB, GNRE_ST, CFOP) VALUES (1, 1, ?, ?, 7, ?, ?, ?,"
                    " ?, '0', '6403')"_s,
                    {lanc, nf, QDateTime(dia, QTime(10, 0)), QDateTime(dia, QTime(9, 0)), cpg,
                     icmsSub});
    }

    int marcadas()
    {
        return f.db().scalar(u"SELECT COUNT(*) FROM NF_LANC WHERE GNRE_ST = '1' AND"
                             " DATA_GERACAO_GNRE_ST IS NOT NULL"_s).toInt();
    }

    QList<GuiaGnre> lista(bool semConvenio = false)
    {
        return PesquisaGnreSt(f.db(), 1, 1, u"MG"_s, kSaida, semConvenio);
    }

    FiscalDatabase f;
    QTemporaryDir dir;
};

TEST_F(GnreStTest, ListTakesTheDaysInvoicesWithWithheldIcmsOfTheStatesParties)
{
    nota(1, 1234, 1234.5);
    nota(2, 1235, 0);                              // no withheld ICMS
    nota(3, 1236, 10, 30, kSaida.addDays(1));      // another day
    nota(4, 1237, 20, 99);                         // the supplier's
    const QList<GuiaGnre> g = lista();
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g[0].nf, 1234);
    EXPECT_EQ(g[0].razaoSocial, u"MERCADO CONFIANCA"_s);
    EXPECT_EQ(g[0].cidade, u"BELO HORIZONTE"_s);
    EXPECT_EQ(g[0].razaoSocialEmit, u"DISTRIBUIDORA SAO JOAO"_s);
    EXPECT_EQ(g[0].enderecoEmit, u"RUA DAS FLORES, 12"_s);
    EXPECT_EQ(g[1].nf, 1237);
    EXPECT_EQ(g[1].razaoSocial, u"FORNECEDOR MINEIRO"_s);
    EXPECT_EQ(g[1].endereco, u"RUA MINAS"_s);
    EXPECT_EQ(g[1].uf, u"MG"_s);
    EXPECT_TRUE(PesquisaGnreSt(f.db(), 1, 1, u"RJ"_s, kSaida, false).isEmpty());
}

TEST_F(GnreStTest, XmlAndTextRecordWriteValueNoteAndIssuerAsTheirLayoutsSay)
{
    nota(1, 1234, 1234.5);
    const QList<GuiaGnre> g = lista();
    ASSERT_EQ(g.size(), 1);
    const QByteArray xml = LoteXmlGnre(g, false);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                               "<TLote_GNRE xmlns=\"http://www.gnre.pe.gov.br\"><guias>"
                               "<TDadosGNRE><c01_UfFavorecida>MG</c01_UfFavorecida>"))
        << xml.constData();
    EXPECT_EQ(xml.indexOf('\n'), -1) << xml.size() << xml.mid(xml.indexOf('\n') - 20, 40).constData();
    for (const char *part :
         {"<c03_idContribuinteEmitente><CNPJ>12345678000195</CNPJ></c03_idContribuinteEmitente>",
          "<c04_docOrigem>1234</c04_docOrigem>", "<c06_valorPrincipal>1234.50</c06_valorPrincipal>",
          "<c14_dataVencimento>2024-04-10</c14_dataVencimento>",
          "<c17_inscricaoEstadualEmitente>110042490114</c17_inscricaoEstadualEmitente>",
          "<c19_municipioEmitente>50308</c19_municipioEmitente>",
          "<c22_telefoneEmitente>113333-4444</c22_telefoneEmitente>",
          "<c33_dataPagamento>2024-04-10</c33_dataPagamento></TDadosGNRE></guias></TLote_GNRE>"})
        EXPECT_TRUE(xml.contains(part)) << part;
    EXPECT_FALSE(LoteXmlGnre(g, true).contains("c17_inscricaoEstadualEmitente"));

    const RegistroGnreTexto t = RegistroTextoGnre(g[0]);
    EXPECT_FALSE(t.cepInvalido);
    EXPECT_EQ(QString::fromLatin1(t.bytes), QString::fromLatin1("MG\t100099\t12345678000195\t001234\t \t1234,50\t0,00\t0,00\t0,00\t"
                                  "1234,50\t10/04/2024\t\tMERCADO CONFIANCA\t0620002\t"
                                  "AV. AFONSO PENA\tBELO HORIZONTE\tMG\t30130-005\t(31) 32221000"
                                  "\t\t\r\n"))
        << t.bytes.constData();
    GuiaGnre semCep = g[0];
    semCep.cep = u"3013"_s;
    EXPECT_TRUE(RegistroTextoGnre(semCep).cepInvalido);
    GuiaGnre longa = g[0];
    longa.nf = 1234567;
    EXPECT_THROW(RegistroTextoGnre(longa), Error);
}

TEST_F(GnreStTest, LotsOfFiftyMarkOnlyTheInvoicesOfCompleteFiles)
{
    for (int i = 0; i < 120; ++i)
        nota(i + 1, 5000 + i, 10 + i);
    const QList<GuiaGnre> g = lista();
    ASSERT_EQ(g.size(), 120);

    // Every file written: 50, 50 and 20 guides, every invoice marked.
    QStringList asked;
    const ResultadoLotesGnre ok = GeraLotesGnre(f.db(), g, false, [&](int n) {
        asked << QDir(dir.path()).filePath(u"lote%1.txt"_s.arg(n));
        return std::optional<QString>(asked.last());
    });
    EXPECT_TRUE(ok.falha.isEmpty());
    ASSERT_EQ(ok.arquivos, asked);
    const int guias[] = {50, 50, 20};
    for (int i = 0; i < 3; ++i) {
        QFile file(ok.arquivos[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().count("<TDadosGNRE>"), guias[i]) << i;
    }
    EXPECT_EQ(marcadas(), 120);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no temporary left

    f.db().exec(u"UPDATE NF_LANC SET GNRE_ST = '0', DATA_GERACAO_GNRE_ST = NULL"_s);
    // The second file cannot be written: reported, only the first file's invoices marked.
    const ResultadoLotesGnre falha = GeraLotesGnre(f.db(), g, false, [&](int n) {
        return std::optional<QString>(
            n == 2 ? dir.filePath(u"falta/lote.txt"_s) : dir.filePath(u"outro%1.txt"_s.arg(n)));
    });
    EXPECT_TRUE(falha.falha.startsWith(u"ERRO ao gravar o arquivo"_s)) << falha.falha.toStdString();
    EXPECT_EQ(falha.arquivos.size(), 1);
    EXPECT_EQ(marcadas(), 50);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_LANC WHERE GNRE_ST = '1' AND NF >= 5050"_s)
                  .toInt(),
              0);

    f.db().exec(u"UPDATE NF_LANC SET GNRE_ST = '0', DATA_GERACAO_GNRE_ST = NULL"_s);
    // Cancelling the second name keeps the first file and marks nothing.
    const ResultadoLotesGnre cancel = GeraLotesGnre(f.db(), g, false, [&](int n) {
        return n == 1 ? std::optional<QString>(dir.filePath(u"primeiro.txt"_s)) : std::nullopt;
    });
    EXPECT_TRUE(cancel.cancelado);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"primeiro.txt"_s)));
    EXPECT_EQ(marcadas(), 0);
}

TEST_F(GnreStTest, WithoutAgreementTheValueComesFromTheItems)
{
    nota(1, 1234, 0);
    nota(2, 1235, 0);
    f.db().exec(u"UPDATE CE_PRODUTOS SET CODBARRAS = '100' WHERE COD_EMP = 1 AND"
                " COD_PROD = 100"_s);
    f.db().exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, IVA_ST)"
                " VALUES (1, 100, '6403', 'MG', 12, 50)"_s);
    // 100 × 1.5 × 18 % = 27 − 12 = 15 and an item without a tax line adding nothing.
    f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                " VR_LV_CONTABIL, VR_LV_ICMS, ST_ALIQ_ICMS_INTERNA) VALUES"
                " (1, 1, 1, 1, '100', 100, 12, 18), (1, 1, 1, 2, '999', 50, 6, 18),"
                " (1, 1, 2, 1, '100', 100, 12, 0)"_s);
    const QList<GuiaGnre> g = lista(true);
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0].nf, 1234);
    EXPECT_DOUBLE_EQ(g[0].vrIcmsSub, 15);
}

TEST_F(GnreStTest, OfflineRecordIsWrittenCopiedAndMarked)
{
    nota(1, 1234, 1234.5);
    const GuiaGnre g = lista().value(0);
    try {
        GeraGnreTexto(f.db(), g, dir.filePath(u"nao_existe"_s), QString());
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Diretório "_s + dir.filePath(u"nao_existe"_s) +
                                   u" não existe ou está inacessível!"_s);
    }
    EXPECT_EQ(marcadas(), 0);
    // Without a configured program the file alone is written.
    const ResultadoGnreTexto r = GeraGnreTexto(f.db(), g, dir.path(), QString());
    EXPECT_EQ(r.arquivo, dir.filePath(u"GNRE.TXT"_s));
    EXPECT_FALSE(r.programaIniciado);
    EXPECT_TRUE(QFile::exists(r.arquivo));
    EXPECT_EQ(QDir(dir.path()).entryList({u"GNRE*_*.txt"_s}, QDir::Files).size(), 1);
    EXPECT_EQ(marcadas(), 1);

    // A configured program is started with the file's path as its argument, no shell between.
    EXPECT_TRUE(GeraGnreTexto(f.db(), g, dir.path(), u"/bin/true --gnre"_s).programaIniciado);
    try {
        GeraGnreTexto(f.db(), g, dir.path(), dir.filePath(u"gnre.exe"_s));
        FAIL() << "a missing program was taken";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Problemas com a instalação da GNRE. Entre em contato com o "
                               "suporte técnico."_s);
    }
}

TEST_F(GnreStTest, ListReadsOnlyTheBranchsDayOfNotesAndItems)
{
    for (int i = 0; i < 20; ++i)
        nota(i + 1, 7000 + i, 5, 30, kSaida.addDays(i % 5 - 2));
    f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                " VR_LV_CONTABIL, VR_LV_ICMS, ST_ALIQ_ICMS_INTERNA) VALUES"
                " (1, 1, 1, 1, '100', 100, 12, 18)"_s);
    db::StatementRecorder recorder;
    f.db().setStatementRecorder(&recorder);
    lista(false);
    lista(true);
    f.db().setStatementRecorder(nullptr);
    for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db(), recorder.statements()))
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.sql.toStdString() << "\n  "
                      << scan.planLine.toStdString();
}

} // namespace
