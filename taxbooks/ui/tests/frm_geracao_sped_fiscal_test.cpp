// The SPED Fiscal window and the accountant register, driven offscreen over the real schema.

#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "taxbooks/tests/efd_processing_fixture.h"
#include "taxbooks/ui/frm_dados_contabilista.h"
#include "taxbooks/ui/frm_geracao_sped_fiscal.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;

namespace {

QByteArray le(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct SpedWindows : taxbooks::testing::EfdFixture {
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir pasta;

    SpedWindows()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"FISCAL"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, VERSAO_LAYOUT_SPED_FISCAL,"
                " IND_TIPO_ATIV, IGNORA_ENF_DECLA_ICMS_ST, BLOCO_K_PADRAO) VALUES"
                " (1, '14', '1', 'S', 'S')"_s);
        for (int div : {1, 3})
            db.exec(u"INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV, PERFIL, ENV_C197_RJ,"
                    " LEIAUTE_K010, DIAS_VENCTO, COD_OR_E116) VALUES (1, ?, 'A', 'N', 0, 10,"
                    " '0462')"_s,
                    {div});
        db.exec(u"UPDATE TDIVISAO SET CNPJ = '11222333000181', UF = 'MG', IE = '0623079040081',"
                " COD_CID_IBGE = 3106200, CEP = '30140071', ENDERECO = 'Av. Afonso Pena',"
                " BAIRRO = 'Centro' WHERE COD_EMP = 1"_s);
        db.exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'Mercado', PESSOA_FJ = 'F',"
                " ENDERECO = 'Rua B' WHERE COD_CLI = 50"_s);
        db.exec(u"INSERT INTO NF_DADOS_CONTABILISTA (COD_EMP, CRC, NOME, CPF,"
                " PATH_ARQUIVO_SPED_FISCAL) VALUES (1, 'MG-1', 'Contador Um', '52998224725', ?),"
                " (2, 'SP-2', 'De Outra Empresa', '52998224725', '/tmp')"_s,
                {pasta.path()});
        db.exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO) VALUES"
                " (1, 1, 1, '03/2016')"_s);
    }
    ~SpedWindows() override { db::TRyApplicationContext::ResetForTesting(); }

    void documento()
    {
        db.exec(u"INSERT INTO NF_C100 (COD_EMP, COD_DIV, ID_C100, IND_OPER, IND_EMIT, COD_PART,"
                " COD_MOD, COD_SIT, NUM_DOC, DT_DOC, DT_TRIB) VALUES (1, 1, 1, '1', '0', 'CLI50',"
                " '55', '00', 1, ?, ?)"_s,
                {QDate(2016, 3, 20), QDate(2016, 3, 20)});
    }
    static void periodo(TfrmGeracaoSPEDFISCAL &w)
    {
        w.wwdtpIni->setDate(QDate(2016, 3, 1));
        w.wwdtpFim->setDate(QDate(2016, 3, 31));
    }
    QString arquivo() const { return QDir(pasta.path()).filePath(u"SPED.TXT"_s); }
};

TEST_F(SpedWindows, ShowsTheCompanysAccountantsAndItsFolder)
{
    TfrmGeracaoSPEDFISCAL w(db);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Geração SPED FISCAL ::"_s);
    ASSERT_EQ(w.cbbContabilista->count(), 1);
    EXPECT_EQ(w.cbbContabilista->currentText(), u"Contador Um"_s);
    EXPECT_EQ(w.edtPathArqSaida->text(), pasta.path());
    EXPECT_EQ(w.chklstRegistros->count(), 64);
    EXPECT_FALSE(w.mskedtInv->isVisible());
    tarvo::testing::expectFitsClerkScreens(&w, w.objectName());
}

TEST_F(SpedWindows, K010WithLayoutZeroLeavesTheDetailRecordsUnchecked)
{
    TfrmGeracaoSPEDFISCAL w(db);
    w.show();
    w.marca(u"K010"_s, false);
    EXPECT_FALSE(w.marcado(u"K200"_s));
    w.marca(u"K010"_s, true);
    for (const char *k : {"K100", "K200", "K220", "K230", "K250", "K270", "K280"})
        EXPECT_TRUE(w.marcado(QString::fromLatin1(k))) << k;
    for (const char *k : {"K235", "K255", "K275"})
        EXPECT_FALSE(w.marcado(QString::fromLatin1(k))) << k;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SpedWindows, AnInventoryMonthOfThirteenIsRefused)
{
    TfrmGeracaoSPEDFISCAL w(db);
    w.show();
    w.marca(u"H005"_s, true);
    EXPECT_TRUE(w.mskedtInv->isVisible());
    EXPECT_TRUE(w.marcado(u"H010"_s));
    w.mskedtInv->setText(u"13/2020"_s);
    w.btnGerarClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informação de data incorreta para Inventário!"_s});
    w.marca(u"H005"_s, false);
    EXPECT_FALSE(w.marcado(u"H010"_s));
    EXPECT_FALSE(w.mskedtInv->isVisible());
}

TEST_F(SpedWindows, AnEmptyPeriodSaysSoAndWritesNothing)
{
    TfrmGeracaoSPEDFISCAL w(db);
    w.show();
    periodo(w);
    w.btnGerarClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Período informado sem lançamentos processados para "
                                         "geração do arquivo SPED Fiscal!"_s});
    EXPECT_FALSE(QFile::exists(arquivo()));
}

TEST_F(SpedWindows, GeneratesTheFileAndAsksBeforeReplacingIt)
{
    documento();
    TfrmGeracaoSPEDFISCAL w(db);
    w.show();
    periodo(w);
    w.btnGerarClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Arquivo Gerado com Sucesso! Verifique os arquivos de "
                                         "saída em "_s +
                                         pasta.path()});
    const QByteArray primeiro = le(arquivo());
    EXPECT_TRUE(primeiro.startsWith("|0000|014|0|01032016|31032016|"));
    boxes.clear();
    // No keeps the file as it was
    boxes.answerNo();
    w.btnGerarClick();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(u"Já existe arquivo SPED salvo na pasta "_s));
    EXPECT_EQ(le(arquivo()), primeiro);
}

TEST_F(SpedWindows, ARefusedRecordOffersTheLogAndKeepsTheOlderFile)
{
    documento();
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior\r\n");
    }
    // an individual with a CPF of ten digits
    db.exec(u"UPDATE TCLIENTES SET CNPJ = '1234567890', CIDADE = 10 WHERE COD_CLI = 50"_s);
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, UF, COD_IBGE, COD_PAIS) VALUES"
            " (1, 10, 'MG', 3106200, 1058)"_s);
    TfrmGeracaoSPEDFISCAL w(db);
    w.show();
    periodo(w);
    boxes.answerYes().answerNo();
    w.btnGerarClick();
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts()[1].startsWith(u"FISCAL. Ocorreram erros durante a geração do "
                                            "arquivo SPED. Arquivo NÃO gerado!"_s));
    EXPECT_EQ(le(arquivo()), QByteArray("anterior\r\n"));
    EXPECT_TRUE(
        le(QDir(pasta.path()).filePath(u"ERRO.txt"_s)).contains("Registro 0150 - Campo CPF"));
}

TEST_F(SpedWindows, TheAccountantRegisterRefusesAThirteenDigitCnpj)
{
    TfrmDadosContabilista w(db);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Dados do Contabilista ::"_s);
    ASSERT_EQ(w.lista().size(), 1); // the current company's only
    w.actNovoExecute();
    w.DBENOME->setText(u"Contador Dois"_s);
    w.DBECRC->setText(u"MG-2"_s);
    w.DBECPF->setText(u"11144477735"_s);
    w.DBECNPJCONTABILIDADE->setText(u"1122233300018"_s);
    w.DBEPATH_ARQUIVO->setText(pasta.path());
    w.DBEPATH_ARQUIVO_SPED_FISCAL->setText(pasta.path());
    EXPECT_FALSE(w.actSalvarExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"CNPJ inválido"_s});
    EXPECT_TRUE(w.editando());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM NF_DADOS_CONTABILISTA"_s).toInt(), 2);
    boxes.clear();
    w.DBECNPJCONTABILIDADE->setText(u"11222333000181"_s);
    EXPECT_TRUE(w.actSalvarExecute());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.lista().size(), 2);
    tarvo::testing::expectFitsClerkScreens(&w, w.objectName());
}

} // namespace
