#include "stock/merchandise_hierarchy.h"
#include "stock/merchandise_hierarchy_report.h"

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/report/page_dump.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with branches 1 and 2: departments of codes 1, 2 and 4 in branch 1 (ids 10, 11,
// 12), code 1 in branch 2 (id 20); company 2 has a department of id 30.
struct DepartmentRegister : ::testing::Test {
    TestDatabase t{
        {app::registerAppSchema, purchasing::registerPurchasingSchema, registerStockSchema}};
    db::Database &db = t.db();

    DepartmentRegister()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, COD_DIV, COD_DEPTO, DESCRICAO, ABREV)"
                " VALUES (1, 10, 1, 1, 'MERCEARIA', 'MERC'), (1, 11, 1, 2, 'BAZAR', 'BAZ'),"
                " (1, 12, 1, 4, 'BEBIDAS', 'BEB'), (1, 20, 2, 1, 'MERCEARIA SUL', 'MSUL'),"
                " (2, 30, 1, 3, 'OUTRA', 'OUT')"_s);
    }

    static RegistroHierarquia novo(const QString &codigo = QString(), int filial = 1)
    {
        RegistroHierarquia r;
        r.empresa = 1;
        r.filial = filial;
        r.codigo = codigo;
        r.descricao = u"LIMPEZA"_s;
        r.abrev = u"limp"_s;
        return r;
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

TEST_F(DepartmentRegister, ABlankCodeTakesTheBranchsFirstFreeOne)
{
    EXPECT_EQ(ProximoCodigoDepartamento(db, 1, 1), 3);
    EXPECT_EQ(ProximoCodigoDepartamento(db, 1, 2), 2);
    EXPECT_EQ(ProximoCodigoDepartamento(db, 1, 3), 1);

    RegistroHierarquia r = novo();
    ASSERT_FALSE(SalvaRegistro(db, NivelHierarquia::Departamento, r, false, u"ANA"_s).recusado());
    // The identifier continues the company's own, not company 2's.
    EXPECT_EQ(r.id, 21);
    EXPECT_EQ(r.idDepto, 21);
    EXPECT_EQ(r.codigo, u"3"_s);
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_DEPTO, DESCRICAO, ABREV, INTEGRAR_B2B"
                          " FROM CC_DEPTOS WHERE COD_EMP = 1 AND ID_DEPTO = 21"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString(), u"LIMPEZA"_s);
    EXPECT_EQ(q.value(3).toString(), u"LIMP"_s);
    EXPECT_EQ(q.value(4).toString(), u"N"_s);
}

TEST_F(DepartmentRegister, AllCodesOfTheBranchUsedRefusesTheSave)
{
    db.exec(u"DELETE FROM CC_DEPTOS WHERE COD_EMP = 1 AND COD_DIV = 2"_s);
    for (int codigo = 1; codigo <= 999; ++codigo)
        db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, COD_DIV, COD_DEPTO, DESCRICAO, ABREV)"
                " VALUES (1, ?, 2, ?, 'D', 'D')"_s,
                {1000 + codigo, codigo});
    EXPECT_EQ(ProximoCodigoDepartamento(db, 1, 2), 0);
    RegistroHierarquia r = novo(QString(), 2);
    const RecusaHierarquia recusa =
        SalvaRegistro(db, NivelHierarquia::Departamento, r, false, u"ANA"_s);
    EXPECT_EQ(recusa.mensagem,
              u"Não existem mais códigos disponíveis para código do departamento,\r"
              "na filial posicionada para cadastro. Operação cancelada!"_s);
    EXPECT_EQ(recusa.tipo, u"E"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CC_DEPTOS WHERE COD_EMP = 1 AND COD_DIV = 2"_s), 999);
}

TEST_F(DepartmentRegister, ChecksBeforeSavingInTheirOrder)
{
    const QString emUso = u"Código do departamento já está em uso para esta filial.\r"
                          "Informe outro código ou deixe o campo em branco,\r"
                          "para que o sistema crie um que esteja disponível."_s;
    const QString maior = u"Código do Departamento não pode ser maior que 999"_s;
    struct Caso {
        const char *nome;
        int filial;
        QString codigo;
        QString descricao;
        QString abrev;
        QString mensagem;
        CampoHierarquia campo;
    };
    const QList<Caso> casos{
        {"no branch", 0, u"5"_s, u"X"_s, u"X"_s, u"Informe a filial do departamento!"_s,
         CampoHierarquia::Filial},
        {"blank description", 1, u"5"_s, u"  "_s, u"X"_s,
         u"Informe a descrição do departamento!"_s, CampoHierarquia::Descricao},
        {"blank abbreviation", 1, u"5"_s, u"X"_s, u" "_s,
         u"Informe a abreviação do departamento!"_s, CampoHierarquia::Abreviacao},
        {"1000", 1, u"1000"_s, u"X"_s, u"X"_s, maior, CampoHierarquia::Codigo},
        // Four characters are refused before the code is read as a number.
        {"0001", 1, u"0001"_s, u"X"_s, u"X"_s, maior, CampoHierarquia::Codigo},
        {"letters", 1, u"A1"_s, u"X"_s, u"X"_s, maior, CampoHierarquia::Codigo},
        {"code of the branch", 1, u"2"_s, u"X"_s, u"X"_s, emUso, CampoHierarquia::Codigo},
        {"code of another branch", 2, u"2"_s, u"X"_s, u"X"_s, QString(),
         CampoHierarquia::Nenhum},
        {"code of another company", 1, u"3"_s, u"X"_s, u"X"_s, QString(),
         CampoHierarquia::Nenhum},
        {"999", 1, u"999"_s, u"X"_s, u"X"_s, QString(), CampoHierarquia::Nenhum},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        RegistroHierarquia r = novo(c.codigo, c.filial);
        r.descricao = c.descricao;
        r.abrev = c.abrev;
        const RecusaHierarquia recusa =
            ValidaRegistro(db, NivelHierarquia::Departamento, r, false);
        EXPECT_EQ(recusa.mensagem, c.mensagem);
        EXPECT_EQ(recusa.campo, c.campo);
    }
}

TEST_F(DepartmentRegister, AnAlterationKeepsBranchAndCodeAndIsAudited)
{
    RegistroHierarquia r = novo(u"7"_s, 2); // neither is taken from the editors
    r.id = 11;
    r.descricao = u"UTILIDADES"_s;
    ASSERT_FALSE(SalvaRegistro(db, NivelHierarquia::Departamento, r, true, u"ANA"_s).recusado());
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_DEPTO, DESCRICAO FROM CC_DEPTOS"
                          " WHERE COD_EMP = 1 AND ID_DEPTO = 11"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toString(), u"UTILIDADES"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'CC_DEPTOS'"
                    " AND ROTINA = 'UF_frmDeptos'"_s),
              1);
}

TEST_F(DepartmentRegister, DeletionRefusedWhileAnythingPointsToTheDepartment)
{
    struct Caso {
        const char *nome;
        QString insercao;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"section",
         u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, COD_DIV, ID_DEPTO, COD_SECAO) VALUES (1, 1,"
         " 1, 10, 1)"_s,
         u"Departamento está vinculado a uma seção.\rExclusão não permitida!"_s},
        {"local",
         u"INSERT INTO CC_LOCAL (COD_EMP, ID_LOCAL, COD_DIV, ID_DEPTO, ID_SECAO, COD_LOCAL)"
         " VALUES (1, 1, 1, 10, 0, 1)"_s,
         u"Departamento está vinculado a um local.\rExclusão não permitida!"_s},
        {"cost centre",
         u"INSERT INTO CC_CENTRO_CUSTO (COD_EMP, ID_CENTRO_CUSTO, ID_DEPTO) VALUES (1, 1, 10)"_s,
         u"Departamento está vinculado a um centro de custo,\rexclusão não permitida!"_s},
        {"product",
         u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, ID_DEPTO) VALUES"
         " (1, 1, 77, 10)"_s,
         u"Departamento está vinculado ao produto 77,\rexclusão não permitida!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db.exec(c.insercao);
        EXPECT_EQ(VerificaExclusao(db, NivelHierarquia::Departamento, 1, 10).mensagem, c.mensagem);
        for (const char *tabela : {"CC_SECAO", "CC_LOCAL", "CC_CENTRO_CUSTO", "CE_PRODUTOS_FILIAL"})
            db.exec(u"DELETE FROM %1"_s.arg(QLatin1String(tabela)));
    }
    // A section of another company with the same identifier does not hold it.
    db.exec(u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, COD_DIV, ID_DEPTO, COD_SECAO) VALUES (2, 1,"
            " 1, 10, 1)"_s);
    ASSERT_FALSE(VerificaExclusao(db, NivelHierarquia::Departamento, 1, 10).recusado());
    ExcluiRegistro(db, NivelHierarquia::Departamento, 1, 10, u"ANA"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CC_DEPTOS WHERE COD_EMP = 1 AND ID_DEPTO = 10"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'CC_DEPTOS'"_s), 1);
}

TEST_F(DepartmentRegister, TheListReadsTheCompanysRowsWithBoundSearches)
{
    const auto ids = [this](int opcao, const QString &texto, bool semelhanca, bool todos) {
        const ComandoHierarquia c = ComandoLista(db, NivelHierarquia::Departamento, 1, opcao,
                                                 texto, semelhanca, todos);
        QList<int> lista;
        QSqlQuery q = db.exec(c.sql, c.params);
        while (q.next())
            lista << q.value(0).toInt();
        return lista;
    };
    EXPECT_EQ(ids(0, QString(), false, true), (QList<int>{10, 11, 12, 20}));
    EXPECT_EQ(ids(1, u"mercearia"_s, false, false), (QList<int>{10}));
    EXPECT_EQ(ids(1, u"MERC"_s, true, false), (QList<int>{10, 20}));
    EXPECT_EQ(ids(2, u"2"_s, false, false), (QList<int>{20}));
    EXPECT_EQ(ids(3, u"B%"_s, false, false), (QList<int>{11, 12}));
    EXPECT_EQ(ids(1, u"X' OR '1'='1"_s, false, false), QList<int>{});
    EXPECT_EQ(opcoesPesquisa(NivelHierarquia::Departamento),
              (QStringList{u"ID"_s, u"Descrição"_s, u"Filial"_s, u"Abreviação"_s}));
    EXPECT_FALSE(aceitaTeclaPesquisa(NivelHierarquia::Departamento, 2, u'a'));
    EXPECT_TRUE(aceitaTeclaPesquisa(NivelHierarquia::Departamento, 2, u'%'));
    EXPECT_TRUE(aceitaTeclaPesquisa(NivelHierarquia::Departamento, 1, u'a'));
}

TEST_F(DepartmentRegister, ThePrintListsTheRowsUnderItsTitles)
{
    const ComandoHierarquia c =
        ComandoLista(db, NivelHierarquia::Departamento, 1, 0, QString(), false, true);
    QSqlQuery q = db.exec(c.sql, c.params);
    db::RowSet rows;
    for (int i = 0; i < q.record().count(); ++i)
        rows.columns << q.record().fieldName(i).toUpper();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rows.columns.size(); ++i)
            row << q.value(i);
        rows.rows << row;
    }
    const QString dump = report::dumpPages(ImprimeListaHierarquia(
        NivelHierarquia::Departamento, rows, QDateTime(QDate(2026, 12, 18), QTime(9, 5))));
    for (const QString &texto :
         {u"text :: Departamentos ::"_s, u"text ID Depto."_s, u"text Cód. Depto."_s,
          u"text Filial"_s, u"text Descrição"_s, u"text Abreviação"_s,
          u"text Emissão: 18/12/2026 09:05:00"_s, u"text MERCEARIA SUL"_s, u"text BEBIDAS"_s})
        EXPECT_TRUE(dump.contains(texto)) << texto.toStdString();
    EXPECT_FALSE(dump.contains(u"OUTRA"_s));
    EXPECT_EQ(dump.count(u" text MERCEARIA"_s), 2);
}

} // namespace
