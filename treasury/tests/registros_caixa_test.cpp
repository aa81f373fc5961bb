#include "treasury/registros_caixa.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "treasury/tdm_caixa_e_bancos.h"
#include "treasury/treasury_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace tarvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Company 1 with branches 1 "MATRIZ" and 2 "LOJA"; events "1.01" and "2.01" of branch 1, "9.01"
// of branch 2; company 2's event "1.01" of its branch 1.
struct Registros {
    TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();

    Registros()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'LOJA'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO, DEB_CRED) VALUES"
                " (1, 1, '1.01', 'RECEBIMENTOS', 'C'), (1, 1, '2.01', 'PAGAMENTOS', 'D'),"
                " (1, 2, '9.01', 'LOJA', 'C'), (2, 1, '1.01', 'OUTRA', 'C')"_s);
    }

    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

ParametrosFilialCaixa parametros(int fil, const QString &rec, const QString &pag)
{
    return {.codEmp = 1, .codFil = fil, .codCtaLiqRec = rec, .codCtaLiqPag = pag};
}

} // namespace

// A group needs its code and a description that fits; a new one is not audited, a change and a
// delete are, and a second group of one key is refused.
TEST(RegistrosCaixa, Groups)
{
    Registros f;
    const struct {
        QVariant codigo;
        QString descricao;
        int tipo;
        QString esperado;
    } casos[] = {
        {QVariant(), u"X"_s, 0, u"Código deve ser preenchido(a) !"_s},
        {u"1a"_s, u"X"_s, 0, u"O campo Código aceita apenas números."_s},
        {1, QString(), 0, u"Descrição deve ser preenchido(a) !"_s},
        {1, QString(31, u'X'), 0, u"O campo Descrição aceita no máximo 30 caracteres."_s},
        {1, u"X"_s, 3, u"Tipo deve ser preenchido(a) !"_s},
        {1, QString(30, u'X'), 2, QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        EXPECT_EQ(RecusaGrupoCaixa({.codEmp = 1, .codFil = 1, .codGrupo = c.codigo,
                                    .descricao = c.descricao, .tipo = c.tipo}),
                  c.esperado);
    }
    GrupoCaixa g{.codEmp = 1, .codFil = 1, .codGrupo = 5, .descricao = u"OPERACIONAL"_s};
    GravaGrupoCaixa(f.db, g, true, u"ANA"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
    EXPECT_EQ(recusa([&] { GravaGrupoCaixa(f.db, g, true, u"ANA"_s); }),
              u"Grupo 5 já cadastrado na filial 1!"_s);
    g.descricao = u"TRANSFERENCIAS"_s;
    g.tipo = 1;
    GravaGrupoCaixa(f.db, g, false, u"ANA"_s);
    EXPECT_EQ(f.count(u"SELECT TIPO FROM CX_GRUPO WHERE COD_GRUPO = 5"_s), 1);
    QSqlQuery log = f.db.exec(u"SELECT ROTINA, TABELA, ACAO, FLASH_ANTERIOR, FLASH_ATUAL FROM"
                              " TLOG_CADASTRO"_s);
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), u"UF_frmCXGrupo"_s);
    EXPECT_EQ(log.value(1).toString(), u"CX_GRUPO"_s);
    EXPECT_EQ(log.value(2).toString(), u"SALVAR"_s);
    EXPECT_TRUE(log.value(3).toString().contains(u"DESCRICAO: OPERACIONAL|"_s));
    EXPECT_TRUE(log.value(4).toString().contains(u"DESCRICAO: TRANSFERENCIAS|"_s));
    log.finish();
    ExcluiGrupoCaixa(f.db, 1, 1, 5, u"ANA"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_GRUPO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR' AND"
                      " FLASH_ATUAL LIKE '%TRANSFERENCIAS%'"_s),
              1);
}

// One parameter row per company and branch: a second one of the branch is refused with the
// branch named and nothing written; the events must be the branch's; the settlement rules read
// the row of the branch asked for.
TEST(RegistrosCaixa, ParametersPerBranch)
{
    Registros f;
    GravaParametrosCaixa(f.db, parametros(1, u"1.01"_s, u"2.01"_s), true, u"ANA"_s);
    const struct {
        ParametrosFilialCaixa p;
        QString esperado;
    } casos[] = {
        {parametros(1, u"1.01"_s, u"2.01"_s),
         u"Já existe um parâmetro cadastrado para a filial 001-MATRIZ. Operação cancelada"_s},
        {parametros(2, QString(), u"9.01"_s), u"Cta. Liq. Recebto. deve ser preenchido(a) !"_s},
        {parametros(2, u"9.01"_s, u"2.01"_s),
         u"O evento 2.01 (Cta. Liq. Pagto.) não pertence à filial 2!"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        EXPECT_EQ(recusa([&] { GravaParametrosCaixa(f.db, c.p, true, u"ANA"_s); }), c.esperado);
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_PARAMETROS"_s), 1);
    ParametrosFilialCaixa loja = parametros(2, u"9.01"_s, u"9.01"_s);
    loja.habLancPartidaDobrada = u"S"_s;
    loja.dtIntegracao = 1;
    GravaParametrosCaixa(f.db, loja, true, u"ANA"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);

    TdmCaixaeBancos cx(f.db);
    EXPECT_FALSE(cx.Parametros(1, 1).partidaDobrada);
    EXPECT_EQ(cx.Parametros(1, 1).dtIntegracao, 0);
    EXPECT_TRUE(cx.Parametros(1, 2).partidaDobrada);
    EXPECT_EQ(cx.Parametros(1, 2).dtIntegracao, 1);
    EXPECT_FALSE(cx.Parametros(1, 3).partidaDobrada);

    loja.habLancPartidaDobrada = u"N"_s;
    GravaParametrosCaixa(f.db, loja, false, u"ANA"_s);
    EXPECT_FALSE(cx.Parametros(1, 2).partidaDobrada);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmCXParametros'"
                      " AND ACAO = 'SALVAR' AND FLASH_ANTERIOR LIKE '%HAB_LANCPARTIDADOBRADA: S|%'"
                      " AND FLASH_ATUAL LIKE '%HAB_LANCPARTIDADOBRADA: N|%'"_s),
              1);
    ExcluiParametrosCaixa(f.db, 1, 2, u"ANA"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_PARAMETROS"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_CONTAS WHERE COD_CTA = '9.01'"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s), 1);
}

// Deleting a posting rule removes that row only and is in the audit trail; a change is too.
TEST(RegistrosCaixa, PostingParameterChangeAndDelete)
{
    Registros f;
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
              " (1, 1, 3, 'CAIXA'), (1, 1, 4, 'BANCO')"_s);
    ParametroLancamentoCaixa p{.codEmp = 1, .codFil = 1, .tipoDocto = u"NF"_s, .codFpg = 1,
                               .codPort = 3};
    p.codParam = GravaParametroLancamentoCaixa(f.db, p, u"ANA"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
    p.codPort = 4;
    GravaParametroLancamentoCaixa(f.db, p, u"ANA"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA ="
                      " 'UF_frmCXParamLancamento' AND ACAO = 'SALVAR' AND FLASH_ANTERIOR LIKE"
                      " '%COD_PORT: 3|%' AND FLASH_ATUAL LIKE '%COD_PORT: 4|%'"_s),
              1);
    ExcluiParametroLancamentoCaixa(f.db, 1, *p.codParam, u"ANA"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_PARAMLANCTO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_PORTADOR"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s), 1);
}
