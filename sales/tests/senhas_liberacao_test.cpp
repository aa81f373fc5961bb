#include "sales/senhas_liberacao.h"

#include "framework/app/usage_log.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/dataset.h"
#include "sales/liberacao_tipo_movimento.h"
#include "sales/pedido_estado.h"
#include "sales/tests/pedido_fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::sales::testing {
namespace {

using R = ResultadoLiberacao;
using S = SenhaLiberacao;

const QList<S> kTodas{S::ClienteInativo, S::RegraCredito,    S::ValorMinimo,
                      S::SaldoVerba,     S::DataEntrega,     S::MargemLucroMinima,
                      S::EstoqueZerado,  S::LimparSeparacao, S::QtdConferidaSeparacao};

class SenhasLiberacaoTest : public PedidoTest {
protected:
    PasswordHashLimits limites = passwordHashLimits();
    qint64 agora = 1'000'000;
    SenhasLiberacao servico{[this] { return agora; }};

    SenhasLiberacaoTest()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        db.exec(u"INSERT INTO VD_PARAMETRO (FLAG_CUSTO) VALUES (0)"_s);
    }
    ~SenhasLiberacaoTest() override { setPasswordHashLimits(limites); }

    QString guardada(S senha)
    {
        return db.scalar(u"SELECT "_s + colunaSenhaLiberacao(senha) + u" FROM VD_PARAMETRO"_s)
            .toString();
    }
    QStringList registros()
    {
        QStringList linhas;
        QSqlQuery q = db.exec(u"SELECT USUARIO, ROTINA, ESTACAO FROM TAUDITORIA_USUARIOS "
                              "ORDER BY ROTINA"_s);
        while (q.next())
            linhas << q.value(0).toString() + u" | "_s + q.value(1).toString() + u" | "_s +
                          q.value(2).toString();
        return linhas;
    }
};

TEST_F(SenhasLiberacaoTest, EveryColumnKeepsAHashThatVerifiesNeverThePassword)
{
    for (S senha : kTodas) {
        SCOPED_TRACE(colunaSenhaLiberacao(senha).toStdString());
        DefineSenhaLiberacao(db, senha, u"Chefe 123"_s);
        const QString valor = guardada(senha);
        EXPECT_TRUE(valor.startsWith(u"$argon2id$"_s)) << valor.toStdString();
        EXPECT_FALSE(valor.contains(u"Chefe"_s));
        EXPECT_EQ(servico.Verifica(db, senha, u"Chefe 123"_s, u"teste"_s), R::Concedida);
    }
    // No column of the parameter row holds the typed text.
    QSqlQuery q = db.exec(u"SELECT * FROM VD_PARAMETRO"_s);
    ASSERT_TRUE(q.next());
    for (int i = 0; i < q.record().count(); ++i)
        EXPECT_FALSE(q.value(i).toString().contains(u"Chefe 123"_s)) << i;
}

TEST_F(SenhasLiberacaoTest, ComparesExactlyExceptTheAllowanceWhichIsTrimmed)
{
    struct Caso {
        S senha;
        QString definida;
        QString digitada;
        R esperado;
    };
    const QList<Caso> casos{
        {S::RegraCredito, u"Chefe"_s, u"Chefe"_s, R::Concedida},
        {S::RegraCredito, u"Chefe"_s, u"chefe"_s, R::Recusada},
        {S::RegraCredito, u"Chefe"_s, u"Chefe "_s, R::Recusada},
        {S::RegraCredito, u" Chefe"_s, u" Chefe"_s, R::Concedida},
        {S::RegraCredito, u" Chefe"_s, u"Chefe"_s, R::Recusada},
        {S::SaldoVerba, u"Chefe  "_s, u"Chefe"_s, R::Concedida},
        {S::SaldoVerba, u"Chefe"_s, u"  Chefe "_s, R::Concedida},
        {S::SaldoVerba, u"Chefe"_s, u"Che fe"_s, R::Recusada},
        // The negative-stock edit types upper case: kept and compared upper-cased.
        {S::EstoqueZerado, u"Chefe"_s, u"chefe"_s, R::Concedida},
        {S::EstoqueZerado, u"chefe"_s, u"CHEFE"_s, R::Concedida},
        {S::EstoqueZerado, u"Chefe"_s, u"chefe "_s, R::Recusada},
        // An unset password never matches, not even an empty text.
        {S::DataEntrega, QString(), QString(), R::Recusada},
        {S::DataEntrega, u"   "_s, u"   "_s, R::Recusada},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.definida + u"/"_s + c.digitada).toStdString());
        DefineSenhaLiberacao(db, c.senha, c.definida);
        servico.esqueceRecusas();
        EXPECT_EQ(servico.Verifica(db, c.senha, c.digitada, u"teste"_s), c.esperado);
    }
    // A value left in the clear (or in the old scrambled form) is not a hash: it never matches.
    db.exec(u"UPDATE VD_PARAMETRO SET SEN_DESB_PED_CRED = 'Chefe'"_s);
    servico.esqueceRecusas();
    EXPECT_EQ(servico.Verifica(db, S::RegraCredito, u"Chefe"_s, u"teste"_s), R::Recusada);
}

TEST_F(SenhasLiberacaoTest, SettingWithoutAParameterRowCreatesIt)
{
    db.exec(u"DELETE FROM VD_PARAMETRO"_s);
    EXPECT_EQ(servico.Verifica(db, S::EstoqueZerado, u"x"_s, u"teste"_s), R::Recusada);
    DefineSenhaLiberacao(db, S::EstoqueZerado, u"Estoque1"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_PARAMETRO"_s).toInt(), 1);
    servico.esqueceRecusas();
    EXPECT_EQ(servico.Verifica(db, S::EstoqueZerado, u"Estoque1"_s, u"teste"_s), R::Concedida);
    DefineSenhaLiberacao(db, S::EstoqueZerado, QString());
    EXPECT_TRUE(db.scalar(u"SELECT SEN_DESB_PED_ESTQ_ZER FROM VD_PARAMETRO"_s).isNull());
}

TEST_F(SenhasLiberacaoTest, TheWaitAfterRefusalsGrowsAndASuccessResetsIt)
{
    const QList<QPair<int, int>> regra{{0, 0},     {1, 1000},  {2, 2000},  {3, 4000},
                                       {6, 30000}, {7, 30000}, {50, 30000}};
    for (const auto &[recusas, espera] : regra)
        EXPECT_EQ(passwordFailureDelayMs(recusas), espera) << recusas;

    DefineSenhaLiberacao(db, S::ValorMinimo, u"Certa"_s);
    EXPECT_EQ(servico.Verifica(db, S::ValorMinimo, u"errada"_s, u"teste"_s), R::Recusada);
    EXPECT_EQ(servico.Recusas(db, S::ValorMinimo), 1);
    // While waiting even the right password is not looked at.
    agora += 999;
    EXPECT_EQ(servico.Verifica(db, S::ValorMinimo, u"Certa"_s, u"teste"_s), R::Aguardando);
    // Other passwords have their own count.
    EXPECT_FALSE(servico.Aguardando(db, S::DataEntrega));
    agora += 1;
    EXPECT_EQ(servico.Verifica(db, S::ValorMinimo, u"errada"_s, u"teste"_s), R::Recusada);
    EXPECT_EQ(servico.Recusas(db, S::ValorMinimo), 2);
    agora += 1999;
    EXPECT_TRUE(servico.Aguardando(db, S::ValorMinimo));
    agora += 1;
    EXPECT_EQ(servico.Verifica(db, S::ValorMinimo, u"Certa"_s, u"teste"_s), R::Concedida);
    EXPECT_EQ(servico.Recusas(db, S::ValorMinimo), 0);
    EXPECT_EQ(servico.Verifica(db, S::ValorMinimo, u"errada"_s, u"teste"_s), R::Recusada);
    EXPECT_EQ(servico.Recusas(db, S::ValorMinimo), 1);
}

TEST_F(SenhasLiberacaoTest, GrantsAndRefusalsAreLoggedWithReasonAndWorkstationNotThePassword)
{
    DefineSenhaLiberacao(db, S::RegraCredito, u"Segredo9"_s);
    servico.Verifica(db, S::RegraCredito, u"Palpite1"_s, u"Cliente Bloqueado por regra"_s);
    servico.Verifica(db, S::RegraCredito, u"Segredo9"_s, u"nao conta"_s); // waiting: no row
    agora += 1000;
    servico.Verifica(db, S::RegraCredito, u"Segredo9"_s, u"Cliente Bloqueado por regra"_s);
    const QString estacao = NomeComputador();
    EXPECT_EQ(registros(),
              (QStringList{u"ANA SOUZA | Liberação por senha concedida (SEN_DESB_PED_CRED): "
                           "Cliente Bloqueado por regra | "_s +
                               estacao,
                           u"ANA SOUZA | Liberação por senha recusada (SEN_DESB_PED_CRED): "
                           "Cliente Bloqueado por regra | "_s +
                               estacao}));
    for (const QString &linha : registros()) {
        EXPECT_FALSE(linha.contains(u"Segredo9"_s));
        EXPECT_FALSE(linha.contains(u"Palpite1"_s));
    }
}

TEST(SenhaDesbloqueioClienteTest, InactivityFirstThenTheCreditRule)
{
    struct Caso {
        const char *ativo;
        int etapa;
        const char *flag;
        std::optional<S> esperado;
    };
    const QList<Caso> casos{
        {"N", 0, "S", S::ClienteInativo}, {"N", 0, "N", S::ClienteInativo},
        {"N", 1, "S", S::RegraCredito},   {"N", 1, "N", std::nullopt},
        {"S", 0, "S", S::RegraCredito},   {"S", 0, "N", std::nullopt},
    };
    for (const Caso &c : casos) {
        EstadoPedido estado;
        estado.ClienteAtivo = QString::fromLatin1(c.ativo);
        estado.EtapaDesbloqueioCliente = c.etapa;
        estado.ClienteFlagCredito = QString::fromLatin1(c.flag);
        EXPECT_EQ(SenhaDesbloqueioCliente(estado), c.esperado) << c.ativo << c.etapa << c.flag;
    }
}

TEST(LiberacaoTipoMovimentoTest, JustificationOfTenCharactersAndWorkstationName)
{
    const QList<QPair<QString, bool>> justificativas{
        {u"123456789"_s, false}, {u"  123456789   "_s, false}, {QString(), false},
        {u"1234567890"_s, true}, {u" 1234567890 "_s, true},
    };
    for (const auto &[texto, aceita] : justificativas)
        EXPECT_EQ(ValidaJustificativaLiberacao(texto).isEmpty(), aceita) << texto.toStdString();
    EXPECT_EQ(ValidaJustificativaLiberacao(u"curta"_s),
              u"Justificativa deve ter mais de 10 caracteres!"_s);

    const QList<QPair<QString, QString>> estacoes{
        {QString(), u"Não Definido/Não Encontrado"_s},
        {u"  "_s, u"Não Definido/Não Encontrado"_s},
        {u"CAIXA01"_s, u"CAIXA01"_s},
        {QString(40, u'X'), QString(30, u'X')},
    };
    for (const auto &[nome, esperado] : estacoes)
        EXPECT_EQ(EstacaoLiberacao(nome), esperado);
}

TEST_F(SenhasLiberacaoTest, MovementTypeReleaseIsWrittenIntoTheHeader)
{
    pedido(1, 500, u"A"_s);
    db.exec(u"UPDATE PV_PEDIDO SET PED_BLOQUEADO_TPMOVTO = 'S' WHERE COD_PED = 500"_s);
    db::Dataset cabecalho(db);
    cabecalho.setSql(u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 500"_s);
    cabecalho.setUpdateTable(u"PV_PEDIDO"_s);
    cabecalho.Open();
    db::TRyApplicationContextUserData usuario;
    usuario.userCode = 4;
    usuario.name = u"CARLOS SUPERVISOR"_s;

    EXPECT_THROW(GravaLiberacaoTipoMovimento(db, cabecalho, usuario, u"123456789"_s, u"10.0.0.5"_s,
                                             u"CAIXA01"_s),
                 Error);
    EXPECT_EQ(db.scalar(u"SELECT PED_BLOQUEADO_TPMOVTO FROM PV_PEDIDO"_s).toString(), u"S"_s);

    GravaLiberacaoTipoMovimento(db, cabecalho, usuario, u" 1234567890 "_s, u"10.0.0.5"_s,
                                QString());
    QSqlQuery q = db.exec(u"SELECT NOME_USER_DESBLOQ_TPMOVTO, DT_DESBLOQ_TPMOVTO, "
                          "COD_USER_DESBLOQ_TPMOVTO, PED_BLOQUEADO_TPMOVTO, IP_DESBLOQ_TPMOVTO, "
                          "ESTACAO_DESBLOQ_TPMOVTO, JUSTIF_DESBLOQ_TPMOVTO FROM PV_PEDIDO "
                          "WHERE COD_EMP = 1 AND COD_PED = 500"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"CARLOS SUPERVISOR"_s);
    EXPECT_EQ(q.value(1).toDateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    EXPECT_EQ(q.value(2).toInt(), 4);
    EXPECT_EQ(q.value(3).toString(), u"N"_s);
    EXPECT_EQ(q.value(4).toString(), u"10.0.0.5"_s);
    EXPECT_EQ(q.value(5).toString(), u"Não Definido/Não Encontrado"_s);
    EXPECT_EQ(q.value(6).toString(), u"1234567890"_s);

    // A justification longer than its column is refused with the field named, never cut.
    db.exec(u"UPDATE PV_PEDIDO SET PED_BLOQUEADO_TPMOVTO = 'S' WHERE COD_PED = 500"_s);
    cabecalho.Close();
    cabecalho.Open();
    try {
        GravaLiberacaoTipoMovimento(db, cabecalho, usuario, QString(101, u'j'), u"10.0.0.5"_s,
                                    QString());
        ADD_FAILURE() << "a justification longer than its column was taken";
    } catch (const Error &e) {
        EXPECT_EQ(errorMessage(e),
                  u"O campo Justificativa aceita até 100 caracteres (informados 101)."_s);
    }
    EXPECT_EQ(db.scalar(u"SELECT PED_BLOQUEADO_TPMOVTO FROM PV_PEDIDO"_s).toString(), u"S"_s);
    GravaLiberacaoTipoMovimento(db, cabecalho, usuario, QString(100, u'j'), u"10.0.0.5"_s,
                                QString());
    EXPECT_EQ(db.scalar(u"SELECT JUSTIF_DESBLOQ_TPMOVTO FROM PV_PEDIDO"_s).toString(),
              QString(100, u'j'));
}

} // namespace
} // namespace tarvo::sales::testing
