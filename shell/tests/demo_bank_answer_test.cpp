// The demo bank's return file for a remittance of the demo portfolio, read back by the own
// engine with the portfolio's agency and account.

#include "shell/demo_bank_answer.h"

#include "collection/engine/tests/engine_fixtures.h"
#include "framework/core/errors.h"
#include "kelm_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::shell::testing {
namespace {

using namespace tarvo::collection::engine;
using namespace tarvo::collection::engine::testing;

class DemoBankAnswerTest : public KelmTest {
protected:
    RemessaFixture remessa{TRyTipoCobranca::RycobSantander, TRyLayoutRemessa::Ryc400, u"CB0001.REM"_s};

    DemoBankAnswerTest()
    {
        remessa.b->Banco().SetTamanhoMaximoNossoNum(7);
        for (const char16_t *n : {u"21", u"22", u"23"})
            addTitle(*remessa.b, QString::fromUtf16(n), 10000);
        remessa.b->GerarRemessa(1);
    }
    QString arquivoRemessa() const { return remessa.dir.filePath(u"CB0001.REM"_s); }
    void carteira(const QString &banco)
    {
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, AGENCIA, CONTACORRENTE)"
                " VALUES (1, ?, '101', '1234', '130012345')"_s,
                {banco});
    }
};

TEST_F(DemoBankAnswerTest, TheReturnIsWrittenBesideTheRemittanceAndReadsBack)
{
    carteira(u"033"_s);
    const QString destino = RespondeRemessaDemonstracao(db, 1, arquivoRemessa(), QDate(2024, 6, 12));
    EXPECT_EQ(destino, remessa.dir.filePath(u"CB0001.RET"_s));
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto leitor = engineFor(TRyTipoCobranca::RycobSantander);
    leitor->LerRetorno(&f);
    ASSERT_EQ(leitor->ListadeBoletos.Count(), 3);
    // The first title settled, so a remittance of one boleto shows its settlement.
    EXPECT_EQ(leitor->ListadeBoletos[0].Ocorrencia.Tipo, oc::ocRetornoLiquidado);
    EXPECT_EQ(leitor->ListadeBoletos[0].ValorRecebido, Currency::fromCents(10000));
    EXPECT_EQ(leitor->ListadeBoletos[1].Ocorrencia.Tipo, oc::ocRetornoRegistroConfirmado);
    EXPECT_EQ(leitor->ListadeBoletos[2].Ocorrencia.Tipo, oc::ocRetornoRegistroRecusado);
}

// The capture's file dialog opens the portfolio's return folder: the return is written there.
TEST_F(DemoBankAnswerTest, TheReturnGoesToThePortfoliosReturnFolder)
{
    carteira(u"033"_s);
    const QString retorno = remessa.dir.filePath(u"Retorno"_s);
    ASSERT_TRUE(QDir().mkpath(retorno));
    db.exec(u"UPDATE CB_CARCOB SET DIRRETORNO = ? WHERE COD_EMP = 1"_s, {retorno + u"/"_s});
    const QString destino = RespondeRemessaDemonstracao(db, 1, arquivoRemessa(), QDate(2024, 6, 12));
    EXPECT_EQ(QFileInfo(destino).absoluteFilePath(),
              QFileInfo(QDir(retorno).filePath(u"CB0001.RET"_s)).absoluteFilePath());
    EXPECT_TRUE(QFile::exists(destino));
    EXPECT_FALSE(QFile::exists(remessa.dir.filePath(u"CB0001.RET"_s)));

    // A return folder that is not there is named, and nothing is written.
    db.exec(u"UPDATE CB_CARCOB SET DIRRETORNO = ? WHERE COD_EMP = 1"_s,
            {remessa.dir.filePath(u"NaoExiste/"_s)});
    try {
        RespondeRemessaDemonstracao(db, 1, arquivoRemessa(), QDate(2024, 6, 12));
        ADD_FAILURE() << "gravou";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"A pasta de retorno da carteira não existe: "_s))
            << e.message().toStdString();
    }
}

TEST_F(DemoBankAnswerTest, RefusesAMissingFileOrAPortfolioOfAnotherBank)
{
    carteira(u"237"_s);
    const struct {
        QString arquivo;
        const char *mensagem;
    } casos[] = {
        {arquivoRemessa(), "A empresa não tem carteira de cobrança do Santander."},
        {remessa.dir.filePath(u"NAO_EXISTE.REM"_s), "Arquivo de remessa não encontrado: "},
    };
    for (const auto &c : casos) {
        try {
            RespondeRemessaDemonstracao(db, 1, c.arquivo, QDate(2024, 6, 12));
            ADD_FAILURE() << c.mensagem;
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.mensagem))) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(remessa.dir.filePath(u"CB0001.RET"_s)));
}

// A return that cannot be written whole is refused naming it, and leaves nothing under a
// temporary name either.
TEST_F(DemoBankAnswerTest, AReturnThatCannotBeWrittenIsRefusedAndLeavesNothing)
{
    carteira(u"033"_s);
    const QString destino = remessa.dir.filePath(u"CB0001.RET"_s);
    ASSERT_TRUE(QDir().mkpath(destino)); // a folder where the file would go
    try {
        RespondeRemessaDemonstracao(db, 1, arquivoRemessa(), QDate(2024, 6, 12));
        ADD_FAILURE() << "gravou";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Não foi possível gravar o arquivo de retorno: "_s + destino);
    }
    EXPECT_TRUE(QFileInfo(destino).isDir());
    EXPECT_EQ(QDir(remessa.dir.path()).entryList(QDir::Files),
              QStringList{u"CB0001.REM"_s});
}

} // namespace
} // namespace tarvo::shell::testing
