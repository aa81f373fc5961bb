#include "treasury/portador_caixa.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 has the users 10 "BIA" and 11 "ANA"; company 2 the user 12.
struct Portadores {
    TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    PasswordHashLimits limites = passwordHashLimits();

    Portadores()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 10, 'BIA', 'Bia'), (1, 11, 'ANA', 'Ana'), (2, 12, 'CAIO', 'Caio')"_s);
    }
    ~Portadores() { setPasswordHashLimits(limites); }

    static CadastroPortadorCaixa caixa()
    {
        CadastroPortadorCaixa p;
        p.codEmp = 1;
        p.descricao = u"CAIXA"_s;
        return p;
    }

    int conta(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// The save's refusals in the register's order; reconciliation settings only for a bank
// reconciled by statement files.
TEST(PortadorCaixa, SaveRefusals)
{
    using Muda = std::function<void(CadastroPortadorCaixa &)>;
    const auto conciliado = [](CadastroPortadorCaixa &p) {
        p.concPort = u"S"_s;
        p.pathOfx = u"/ofx"_s;
        p.fpgPad = 1;
        p.titSerie = u"A"_s;
        p.titEspecie = u"DM"_s;
    };
    const struct {
        const char *caso;
        Muda muda;
        QString esperada;
    } casos[] = {
        {"8 characters", [](auto &p) { p.senhaDigitada = u"abcd1234"_s; }, QString()},
        {"9 characters", [](auto &p) { p.senhaDigitada = u"abcd12345"_s; },
         u"O campo senha deve ter no máximo 8 caracteres!"_s},
        {"not reconciled needs nothing", [](auto &p) { p.pathOfx = u" "_s; }, QString()},
        {"reconciled, complete", conciliado, QString()},
        {"no folder",
         [&](auto &p) {
             conciliado(p);
             p.pathOfx = u"  "_s;
         },
         u"Path do arquivo OFX para Conciliação deve ser informada"_s},
        {"payment terms 0",
         [&](auto &p) {
             conciliado(p);
             p.fpgPad = 0;
         },
         u"Condição de Pagamento padrão para Conciliação deve ser informada"_s},
        {"no series",
         [&](auto &p) {
             conciliado(p);
             p.titSerie.clear();
         },
         u"Série padrão para lançamento de títulos pela Conciliação deve ser informada"_s},
        {"no kind",
         [&](auto &p) {
             conciliado(p);
             p.titEspecie.clear();
         },
         u"Espécie padrão para lançamento de títulos pela Conciliação deve ser informada"_s},
        {"description too long", [](auto &p) { p.descricao = u"CAIXA GERAL"_s; },
         u"O campo Descrição aceita no máximo 10 caracteres."_s},
        {"bank of three", [](auto &p) { p.codBan = u"237"_s; }, QString()},
        {"bank of four", [](auto &p) { p.codBan = u"2370"_s; },
         u"O campo Banco aceita no máximo 3 caracteres."_s},
    };
    for (const auto &c : casos) {
        CadastroPortadorCaixa p = Portadores::caixa();
        c.muda(p);
        EXPECT_EQ(RecusaCadastroPortador(p), c.esperada) << c.caso;
    }
}

// A new holder is numbered and saved with its password hashed and its links; an edit with no
// password typed keeps the stored one, and its audit row holds no password.
TEST(PortadorCaixa, SavesHolderPasswordAndLinksTogether)
{
    Portadores f;
    CadastroPortadorCaixa p = Portadores::caixa();
    p.senhaDigitada = u"abcd1234"_s;
    p.usuarios = {10, 11};
    const int cod = GravaPortadorCaixa(f.db, p, u"ANA"_s);
    EXPECT_EQ(cod, 1);
    const QString hash = f.db.scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_PORT = 1"_s)
                             .toString();
    EXPECT_TRUE(verifyPassword(hash, u"abcd1234"_s));
    EXPECT_EQ(UsuariosDoPortador(f.db, 1, cod), (QList<int>{11, 10}));
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0); // new holders are not logged

    p.codPort = cod;
    p.senhaDigitada.clear();
    p.descricao = u"CAIXA 2"_s;
    p.usuarios = {10};
    GravaPortadorCaixa(f.db, p, u"ANA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_PORT = 1"_s).toString(),
              hash);
    EXPECT_EQ(UsuariosDoPortador(f.db, 1, cod), (QList<int>{10}));
    QSqlQuery log = f.db.exec(u"SELECT ROTINA, TABELA, ACAO, FLASH_ANTERIOR, FLASH_ATUAL FROM"
                              " TLOG_CADASTRO"_s);
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), u"UF_frmCXPortador"_s);
    EXPECT_EQ(log.value(1).toString(), u"CX_PORTADOR"_s);
    EXPECT_EQ(log.value(2).toString(), u"SALVAR"_s);
    EXPECT_TRUE(log.value(3).toString().contains(u"DESCRICAO: CAIXA|"_s));
    EXPECT_TRUE(log.value(4).toString().contains(u"DESCRICAO: CAIXA 2|"_s));
    for (int i : {3, 4}) {
        EXPECT_FALSE(log.value(i).toString().contains(u"SENHA"_s));
        EXPECT_FALSE(log.value(i).toString().contains(hash));
    }
    EXPECT_FALSE(log.next());

    // Only the company's users are offered, and only those not linked yet.
    const QList<UsuarioPortador> livres = UsuariosDisponiveisPortador(f.db, 1, {10});
    ASSERT_EQ(livres.size(), 1);
    EXPECT_EQ(livres[0].codUser, 11);
}

// A save that fails leaves neither the holder nor any link: a user of another company, or the
// links' table refusing the write.
TEST(PortadorCaixa, FailedSaveLeavesNothing)
{
    Portadores f;
    CadastroPortadorCaixa p = Portadores::caixa();
    p.usuarios = {10, 12};
    EXPECT_EQ(recusa([&] { GravaPortadorCaixa(f.db, p, u"ANA"_s); }),
              u"O usuário 12 não pertence à empresa 1!"_s);
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"CX_PORTADOR_USUARIO"_s, u"recusado"_s);
        p.usuarios = {10};
        EXPECT_THROW(GravaPortadorCaixa(f.db, p, u"ANA"_s), std::exception);
    }
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_PORTADOR"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_PORTADOR_USUARIO"_s), 0);
}

// A holder with entries is never deleted, even with closings; one with closings only goes with
// its closings and links, and the delete is in the audit trail.
TEST(PortadorCaixa, DeleteGoesWithClosingsAndLinks)
{
    Portadores f;
    CadastroPortadorCaixa p = Portadores::caixa();
    p.usuarios = {10};
    const int cod = GravaPortadorCaixa(f.db, p, u"ANA"_s);
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
              " (1, 1, ?, ?, 0)"_s,
              {cod, QDate(2024, 1, 31)});
    f.db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
              " VR_MOVIM, DEB_CRED, TIPO_MOVTO) VALUES (1, 1, 1, ?, '1', ?, 5, 'C', 'N')"_s,
              {cod, QDate(2024, 2, 1).startOfDay()});
    EXPECT_TRUE(PortadorTemMovimento(f.db, 1, cod));
    EXPECT_TRUE(PortadorInicializado(f.db, 1, cod));
    EXPECT_EQ(recusa([&] { ExcluiPortadorCaixa(f.db, 1, 1, cod, u"ANA"_s, u"Ana"_s); }),
              u"Ana, o portador possui movimentação no Caixa e Bancos. Impossível Excluir!"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_PORTADOR"_s), 1);

    f.db.exec(u"DELETE FROM CX_MOVIMENTO"_s);
    ExcluiPortadorCaixa(f.db, 1, 1, cod, u"ANA"_s, u"Ana"_s);
    for (const QString &tabela : {u"CX_PORTADOR"_s, u"CX_FECHAMENTO"_s, u"CX_PORTADOR_USUARIO"_s})
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM "_s + tabela), 0) << tabela.toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT ACAO FROM TLOG_CADASTRO"_s).toString(), u"EXCLUIR"_s);
}

// The holder's bank is kept as the banks register's three digits: a code typed or handed as a
// number gets its leading zeros, blank is none, a longer one is refused.
TEST(PortadorCaixa, TheBankIsKeptAsThreeDigits)
{
    const struct {
        QVariant dado;
        QVariant gravado;
    } casos[] = {{QVariant(), QVariant()},          {u" "_s, QVariant()},
                 {1, u"001"_s},                     {u"33"_s, u"033"_s},
                 {u" 237 "_s, u"237"_s},            {u"BB"_s, u"BB"_s}};
    for (const auto &c : casos) {
        Portadores f;
        CadastroPortadorCaixa p = Portadores::caixa();
        p.codBan = c.dado;
        const int cod = GravaPortadorCaixa(f.db, p, u"ANA"_s);
        const QVariant v =
            f.db.scalar(u"SELECT COD_BAN FROM CX_PORTADOR WHERE COD_PORT = ?"_s, {cod});
        EXPECT_EQ(v.isNull() ? QVariant() : QVariant(v.toString().trimmed()), c.gravado)
            << c.dado.toString().toStdString();
    }
    EXPECT_EQ(recusa([] { BancoDoPortador(1234); }),
              u"O campo Banco aceita no máximo 3 caracteres."_s);
}

// A database of an earlier version keeps the holders' bank as an integer: the upgrade turns it
// into the three-character text with the leading zeros, keeping the table's rows and indexes,
// and does nothing the second time; a code of four digits stops it with nothing changed.
TEST(PortadorCaixa, TheUpgradeTurnsAnIntegerBankIntoThreeDigits)
{
    const auto antiga = [](db::Database &db) {
        db.exec(u"DROP TABLE CX_PORTADOR"_s);
        db.exec(u"CREATE TABLE CX_PORTADOR (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER NOT NULL,"
                " COD_PORT INTEGER NOT NULL, DESCRICAO VARCHAR(10), COD_BAN INTEGER,"
                " AGENCIA VARCHAR(20), PRIMARY KEY (COD_EMP, COD_FIL, COD_PORT))"_s);
        db.exec(u"CREATE INDEX CX_PORTADOR_BANCO_ANTIGO ON CX_PORTADOR (COD_EMP, COD_BAN)"_s);
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, COD_BAN,"
                " AGENCIA) VALUES (1, 1, 1, 'BRASIL', 1, '0123'), (1, 1, 2, 'BRADESCO', 237,"
                " '0456'), (1, 1, 3, 'CAIXA', NULL, NULL)"_s);
    };
    {
        Portadores f;
        antiga(f.db);
        // As the upgrade runs: the schema's missing columns added, then the bank's type.
        db::applySchema(f.db);
        MigraBancoPortadorTexto(f.db);
        QSqlQuery q = f.db.exec(u"SELECT COD_PORT, COD_BAN, AGENCIA FROM CX_PORTADOR ORDER BY"
                                " COD_PORT"_s);
        const QList<QStringList> esperado{
            {u"1"_s, u"001"_s, u"0123"_s}, {u"2"_s, u"237"_s, u"0456"_s}, {u"3"_s, u"-"_s, u"-"_s}};
        QList<QStringList> lido;
        while (q.next())
            lido << QStringList{q.value(0).toString(),
                                q.value(1).isNull() ? u"-"_s : q.value(1).toString(),
                                q.value(2).isNull() ? u"-"_s : q.value(2).toString()};
        EXPECT_EQ(lido, esperado);
        // Text now: a code with its zeros is kept as it is written, and found by it.
        f.db.exec(u"UPDATE CX_PORTADOR SET COD_BAN = '033' WHERE COD_PORT = 3"_s);
        EXPECT_EQ(f.conta(u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = 1 AND"
                          " COD_BAN = '033'"_s),
                  3);
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_PORTADOR WHERE COD_EMP = 1 AND"
                          " COD_BAN = '001'"_s),
                  1);
        MigraBancoPortadorTexto(f.db);
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CX_PORTADOR"_s), 3);
        if (f.db.engine() == db::Engine::Sqlite) {
            EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND"
                              " name = 'CX_PORTADOR_BANCO_ANTIGO'"_s),
                      1);
        }
        // A holder saved through the register after the upgrade.
        CadastroPortadorCaixa p = Portadores::caixa();
        p.codBan = u"341"_s;
        const int cod = GravaPortadorCaixa(f.db, p, u"ANA"_s);
        EXPECT_EQ(f.db.scalar(u"SELECT COD_BAN FROM CX_PORTADOR WHERE COD_PORT = ?"_s, {cod})
                      .toString(),
                  u"341"_s);
    }
    {
        Portadores f;
        antiga(f.db);
        f.db.exec(u"UPDATE CX_PORTADOR SET COD_BAN = 1234 WHERE COD_PORT = 2"_s);
        db::applySchema(f.db);
        EXPECT_EQ(recusa([&] { MigraBancoPortadorTexto(f.db); }),
                  u"Portador 2: o código do banco não cabe nas 3 posições do campo Banco."_s);
        EXPECT_EQ(f.conta(u"SELECT COD_BAN FROM CX_PORTADOR WHERE COD_PORT = 1"_s), 1);
        EXPECT_EQ(f.conta(u"SELECT COD_BAN FROM CX_PORTADOR WHERE COD_PORT = 2"_s), 1234);
    }
}
