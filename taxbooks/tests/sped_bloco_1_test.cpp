// Block 1 of the SPED Fiscal in layouts 15 to 18: the exports of the period from the export
// register (1100 with its documents 1105 and their purchase notes 1110, IND_EXP), and 1010's
// card indicator when 1601 itself is not asked for.

#include "framework/db/statement_recorder.h"
#include "taxbooks/efd/sped_bloco_apoio.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"
#include "taxbooks/tests/sped_recording_destination.h"

namespace tarvo::taxbooks::efd {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Branch 3's declaration 1, endorsed on 20 March 2016, has two documents, the first with a
// purchase note of supplier 9; declaration 2, endorsed on the 25th, has none. Another branch's,
// another month's and another company's declarations fill the table around them.
struct Bloco1 : SpedFiscalFixture {

    Bloco1()
    {
        documento(1, QDate(2016, 3, 20));
        db.exec(s("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, PESSOA, CNPJ,"
                  " CIDADE, ENDERECO) VALUES (1, 9, 'Fornecedor Nove', 'J', '11222333000262',"
                  " 10, 'Rua C')"));
        db.exec(s("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES"
                  " (1, 'CX', 'Caixa')"));
        declaracao(1, 1, 3, QDate(2016, 3, 20), "2016000001");
        declaracao(2, 1, 3, QDate(2016, 3, 25), "2016000002");
        declaracao(3, 1, 12, QDate(2016, 3, 20), "2016000003");
        declaracao(4, 1, 3, QDate(2016, 5, 2), "2016000004");
        declaracao(5, 2, 3, QDate(2016, 3, 20), "2016000005");
        db.exec(s("INSERT INTO NF_EXPORTACAO_DOCUMENTOS (COD_EXPORTACAO, COD_EXP_DOC, NUM_DOC,"
                  " SERIE, MODELO, CHAVE_NFE, DATA, COD_PROD) VALUES"
                  " (1, 1, 501, '1', '55', ?, ?, 2), (1, 2, 502, '1', '55', NULL, ?, 1),"
                  " (3, 1, 503, '1', '55', NULL, ?, 3)"),
                {QString(44, u'3'), QDate(2016, 3, 10), QDate(2016, 3, 11), QDate(2016, 3, 12)});
        db.exec(s("INSERT INTO NF_EXPORTACAO_INDIRETA (COD_EXPORTACAO, COD_EXP_DOC, COD_EXP_IND,"
                  " NUM_DOC, SERIE, DATA_DOC, MODELO, COD_FORN, CHAVE_NFE, QTD, UNID, NUM_MEMO)"
                  " VALUES (1, 1, 1, 7001, '2', ?, '55', 9, NULL, 12.5, 'CX', '123')"),
                {QDate(2016, 3, 2)});
    }

    void declaracao(int cod, int emp, int div, const QDate &averbacao, const char *numero)
    {
        db.exec(
            s("INSERT INTO NF_EXPORTACAO (COD_EXPORTACAO, COD_EMP, COD_DIV, NUMERO_DE,"
              " DATA_DE, IND_DOC, TIPO_EXPORTACAO, NUM_REGISTRO, DATA_RE, NUM_CHC_EMB,"
              " TIPO_CHC_EMB, DATA_CHC_EMB, DATA_AVB, CODIGO_PAIS) VALUES (?, ?, ?, ?, ?, 0,"
              " 1, NULL, NULL, 'BL-77', '01', ?, ?, '249')"),
            {cod, emp, div, s(numero), averbacao.addDays(-10), averbacao.addDays(-2), averbacao});
    }

    TParamGeracao comExportacoes()
    {
        TParamGeracao p = param();
        p.registros[s("1100")] = true;
        return p;
    }
};

QStringList doBloco(const testing::GravadorSped &g, QChar bloco)
{
    QStringList r;
    for (const QString &reg : g.registros())
        if (reg.startsWith(bloco))
            r << reg;
    return r;
}

TEST_F(Bloco1, TheMonthsExportsComeWithTheirDocumentsAndPurchaseNotes)
{
    for (int versao : {15, 16, 17, 18}) {
        testing::GravadorSped g(versao);
        TParamGeracao p = comExportacoes();
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, versao, g);
        EXPECT_FALSE(p.ErroGeracao) << versao;
        EXPECT_EQ(doBloco(g, u'1').join(u' '), s("1001 1010 1100 1105 1110 1105 1100 1990"))
            << versao;
        EXPECT_EQ(g.campos(s("1010")).value(0).toString(), s("S"));
        EXPECT_EQ(g.campos(s("1100")),
                  (QVariantList{s("0"), s("2016000001"), QDate(2016, 3, 10), s("1"), QString(),
                                QVariant(), s("BL-77"), QDate(2016, 3, 18), QDate(2016, 3, 20),
                                s("01"), s("249")}));
        EXPECT_EQ(g.campos(s("1105")), (QVariantList{s("55"), s("1"), s("501"), QString(44, u'3'),
                                                     QDate(2016, 3, 10), s("2")}));
        const QVariantList nota = g.campos(s("1110"));
        EXPECT_EQ(nota.mid(0, 7), (QVariantList{s("FOR9"), s("55"), s("2"), s("7001"),
                                                QDate(2016, 3, 2), QString(), s("123")}));
        EXPECT_DOUBLE_EQ(nota.value(7).toDouble(), 12.5);
        EXPECT_EQ(nota.value(8).toString(), s("CX"));
    }
    // block 0 lists the notes' supplier and unit and the documents' items
    TParamGeracao p = comExportacoes();
    const DesfechoSped d = GeraArquivoSped(db, p, 18);
    ASSERT_EQ(d.estado, DesfechoSped::Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    const QByteArray bytes = leArquivo(arquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(18)).isEmpty())
        << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(18))
               .join(u'\n')
               .toStdString();
    for (const char *linha :
         {"|0150|FOR9|Fornecedor Nove|", "|0190|CX|Caixa|", "|0200|2|Produto 2|",
          "|1010|S|N|N|N|N|N|N|N|N|N|N|N|N|", "|1110|FOR9|55|2|7001|02032016||123|12,500|CX|"})
        EXPECT_TRUE(bytes.contains(linha)) << linha;
    EXPECT_FALSE(bytes.contains("2016000003"));
    EXPECT_FALSE(bytes.contains("2016000004"));
    EXPECT_FALSE(bytes.contains("2016000005"));
}

TEST_F(Bloco1, WithoutTheRowOrInABlockKRunNoExportIsSought)
{
    // A search of the declarations reads the export register.
    const auto procurou = [](const db::StatementRecorder &gravador) {
        for (const db::RecordedStatement &r : gravador.statements())
            if (r.sql.contains(s("FROM NF_EXPORTACAO e")))
                return true;
        return false;
    };
    const struct {
        bool linha, completo;
    } casos[] = {{false, true}, {true, false}};
    for (const auto &c : casos) {
        testing::GravadorSped g(17);
        TParamGeracao p = param();
        p.registros[s("1100")] = c.linha;
        p.GeraCompleto = c.completo;
        jobs::JobControl ctl;
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        GeraSpedFiscal(db, p, ctl, 17, g);
        db.setStatementRecorder(nullptr);
        EXPECT_FALSE(p.ErroGeracao);
        EXPECT_EQ(g.campos(s("1010")).value(0).toString(), s("N")) << c.linha << c.completo;
        EXPECT_FALSE(g.registros().contains(s("1100")));
        EXPECT_FALSE(procurou(gravador));
    }
}

TEST_F(Bloco1, AFailedExportSearchEndsTheRunWithItsMessage)
{
    TParamGeracao p = comExportacoes();
    // The declarations are found; their documents cannot be read.
    db.exec(s("DROP TABLE NF_EXPORTACAO_DOCUMENTOS"));
    const DesfechoSped d = GeraArquivoSped(db, p, 16);
    EXPECT_EQ(d.estado, DesfechoSped::Estado::Falhou);
    const QString prefixo = s("ERRO ao realizar pesquisa para o Registro 1105!\rMsg.Original: ");
    EXPECT_TRUE(d.mensagem.startsWith(prefixo)) << d.mensagem.toStdString();
    EXPECT_GT(d.mensagem.size(), prefixo.size());
    EXPECT_TRUE(p.ErroGeracao);
    EXPECT_FALSE(QFile::exists(arquivo()));
}

// REGISTRO_1601 "S" with the 1601 row unchecked: 1010 still says the branch takes cards.
TEST_F(Bloco1, TheCardIndicatorFollowsTheBranchEvenWithout1601)
{
    db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET REGISTRO_1601 = 'S'"));
    db.exec(s("INSERT INTO NF_1601 (COD_EMP, COD_DIV, MES_ANO, COD_PART_IP, COD_PART_IT, TOT_VS,"
              " TOT_ISS, TOT_OUTROS) VALUES (1, 3, '03/2016', 'F7', '', 10, 0, 0)"));
    const struct {
        int versao;
        const char *cartao;
    } casos[] = {{15, "N"}, {16, "N"}, {17, "S"}, {18, "S"}};
    for (const auto &c : casos) {
        testing::GravadorSped g(c.versao);
        TParamGeracao p = param();
        p.registros[s("1601")] = false;
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, c.versao, g);
        EXPECT_EQ(g.campos(s("1010")).value(6).toString(), s(c.cartao)) << c.versao;
        EXPECT_FALSE(g.registros().contains(s("1601"))) << c.versao;
    }
}

} // namespace
} // namespace tarvo::taxbooks::efd
