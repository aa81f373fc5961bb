#include "stock/merchandise_hierarchy.h"

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/tdm_compras2.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Company 1 with branches 1 and 2; department 10 (code 1) and 11 (code 2) in branch 1,
// department 20 in branch 2; section 100 under department 10, section 101 under department 11,
// section 200 under department 20; category/location 500 under section 100. Company 2 has rows
// with the same identifiers.
struct MerchandiseHierarchy : ::testing::Test {
    TestDatabase t{
        {app::registerAppSchema, purchasing::registerPurchasingSchema, registerStockSchema}};
    db::Database &db = t.db();

    MerchandiseHierarchy()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, COD_DIV, COD_DEPTO, DESCRICAO, ABREV)"
                " VALUES (1, 10, 1, 1, 'MERCEARIA', 'MERC'), (1, 11, 1, 2, 'BAZAR', 'BAZ'),"
                " (1, 20, 2, 1, 'MERCEARIA SUL', 'MSUL'), (2, 10, 1, 1, 'OUTRA', 'OUT')"_s);
        db.exec(u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, COD_DIV, ID_DEPTO, COD_SECAO,"
                " DESCRICAO, ABREV) VALUES (1, 100, 1, 10, 1, 'GRAOS', 'GRA'),"
                " (1, 101, 1, 11, 1, 'PANELAS', 'PAN'), (1, 200, 2, 20, 1, 'GRAOS SUL', 'GS'),"
                " (2, 100, 1, 10, 1, 'OUTRA', 'OUT')"_s);
        db.exec(u"INSERT INTO CC_LOCAL (COD_EMP, ID_LOCAL, COD_DIV, ID_DEPTO, ID_SECAO,"
                " COD_LOCAL, DESCRICAO, ABREV) VALUES (1, 500, 1, 10, 100, 1, 'ARROZ', 'ARZ'),"
                " (1, 501, 1, 10, 100, 2, 'FEIJAO', 'FEI'), (2, 500, 1, 10, 100, 1, 'X', 'X')"_s);
    }

    RegistroHierarquia local(const QString &codigo = QString())
    {
        RegistroHierarquia r;
        r.empresa = 1;
        r.filial = 1;
        r.idDepto = 10;
        r.idSecao = 100;
        r.codigo = codigo;
        r.descricao = u"CORREDOR"_s;
        r.abrev = u"cor"_s;
        return r;
    }

    RegistroHierarquia secao(const QString &codigo = QString())
    {
        RegistroHierarquia r = local(codigo);
        r.idSecao = 0;
        return r;
    }

    RegistroHierarquia sub(const QString &codigo = u"1"_s)
    {
        RegistroHierarquia r = local(codigo);
        r.idLocal = 500;
        return r;
    }

    void locaisComCodigos(int primeiro, int ultimo, int pular = 0)
    {
        db::Transaction tx(db); // one commit for the lot
        db.exec(u"DELETE FROM CC_LOCAL WHERE COD_EMP = 1"_s);
        for (int c = primeiro; c <= ultimo; ++c)
            if (c != pular)
                db.exec(u"INSERT INTO CC_LOCAL (COD_EMP, ID_LOCAL, COD_DIV, ID_DEPTO, ID_SECAO,"
                        " COD_LOCAL, DESCRICAO, ABREV) VALUES (1, ?, 1, 10, 100, ?, 'L', 'L')"_s,
                        {1000 + c, c});
        tx.commit();
    }

    int auditRows(const QString &action)
    {
        return db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = ?"_s, {action}).toInt();
    }
};

TEST_F(MerchandiseHierarchy, EmptyCodeTakesTheFirstFreeOne)
{
    locaisComCodigos(1, 4, 3);
    RegistroHierarquia r = local();
    const RecusaHierarquia recusa = SalvaRegistro(db, NivelHierarquia::Local, r, false, u"ANA"_s);
    ASSERT_FALSE(recusa.recusado()) << recusa.mensagem.toStdString();
    EXPECT_EQ(r.codigo, u"3"_s);
    EXPECT_EQ(
        db.scalar(u"SELECT COD_LOCAL FROM CC_LOCAL WHERE COD_EMP = 1 AND ID_LOCAL = ?"_s, {r.id})
            .toInt(),
        3);
    // Upper-case abbreviation, 'N' for the B2B flag, identifier after the company's highest.
    EXPECT_EQ(r.id, 1005);
    EXPECT_EQ(db.scalar(u"SELECT ABREV FROM CC_LOCAL WHERE COD_EMP = 1 AND ID_LOCAL = ?"_s, {r.id})
                  .toString(),
              u"COR"_s);
    EXPECT_EQ(
        db.scalar(u"SELECT INTEGRAR_B2B FROM CC_LOCAL WHERE COD_EMP = 1 AND ID_LOCAL = ?"_s, {r.id})
            .toString(),
        u"N"_s);
}

TEST_F(MerchandiseHierarchy, FirstFreeCodeTable)
{
    struct Case {
        int ultimo;
        int pular;
        int esperado;
    } cases[] = {{0, 0, 1}, {4, 3, 3}, {998, 0, 999}, {999, 0, 0}, {999, 1, 1}};
    for (const Case &c : cases) {
        locaisComCodigos(1, c.ultimo, c.pular);
        EXPECT_EQ(PrimeiroCodigoLivre(db, NivelHierarquia::Local, 1, 1, 10, 100), c.esperado)
            << c.ultimo << "/" << c.pular;
    }
    // Other parents, branches and companies do not count.
    EXPECT_EQ(PrimeiroCodigoLivre(db, NivelHierarquia::Local, 1, 1, 10, 101), 1);
    EXPECT_EQ(PrimeiroCodigoLivre(db, NivelHierarquia::Secao, 1, 1, 10), 2);
    EXPECT_EQ(PrimeiroCodigoLivre(db, NivelHierarquia::Secao, 1, 2, 10), 1);
}

TEST_F(MerchandiseHierarchy, AllCodesUsedIsRefusedWithTheExhaustedMessage)
{
    locaisComCodigos(1, 999);
    RegistroHierarquia r = local();
    const RecusaHierarquia recusa = SalvaRegistro(db, NivelHierarquia::Local, r, false, u"ANA"_s);
    EXPECT_EQ(recusa.mensagem,
              S("Não existem mais códigos disponíveis para código do local,\rna filial, "
                "departamento e seção posicionados para cadastro.\rOperação cancelada!"));
    EXPECT_EQ(recusa.tipo, u"E"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CC_LOCAL WHERE COD_EMP = 1"_s).toInt(), 999);

    {
        db::Transaction tx(db);
        db.exec(u"DELETE FROM CC_SECAO WHERE COD_EMP = 1 AND COD_DIV = 1 AND ID_DEPTO = 10"_s);
        for (int c = 1; c <= 999; ++c)
            db.exec(u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, COD_DIV, ID_DEPTO, COD_SECAO)"
                    " VALUES (1, ?, 1, 10, ?)"_s,
                    {5000 + c, c});
        tx.commit();
    }
    RegistroHierarquia s = secao();
    EXPECT_EQ(SalvaRegistro(db, NivelHierarquia::Secao, s, false, u"ANA"_s).mensagem,
              S("Não existem mais códigos disponíveis para código de seção,\rna filial e "
                "departamento posicionados para cadastro.\rOperação cancelada!"));
}

TEST_F(MerchandiseHierarchy, SectionValidationInOrder)
{
    struct Case {
        const char *name;
        std::function<void(RegistroHierarquia &)> change;
        const char *message;
        CampoHierarquia campo;
    } cases[] = {
        {"1000", [](RegistroHierarquia &r) { r.codigo = u"1000"_s; },
         "Código da Seção não pode ser maior que 999", CampoHierarquia::Codigo},
        {"filial", [](RegistroHierarquia &r) { r.filial = 0; }, "Informe a filial da seção!",
         CampoHierarquia::Filial},
        {"descricao", [](RegistroHierarquia &r) { r.descricao = u"  "_s; },
         "Informe a descrição da seção!", CampoHierarquia::Descricao},
        {"abrev", [](RegistroHierarquia &r) { r.abrev.clear(); }, "Informe a abreviação da seção!",
         CampoHierarquia::Abreviacao},
        {"depto", [](RegistroHierarquia &r) { r.idDepto = 0; }, "Informe o departamento da seção!",
         CampoHierarquia::Depto},
        {"depto de outra filial", [](RegistroHierarquia &r) { r.idDepto = 20; },
         "Informe um departamento da filial \rMATRIZ", CampoHierarquia::Depto},
        {"duplicado", [](RegistroHierarquia &r) { r.codigo = u"1"_s; },
         "Código da seção já está em uso para esta filial e departamento.\rInforme outro código "
         "ou deixe o campo em branco,\rpara que o sistema crie um que esteja disponível.",
         CampoHierarquia::Codigo},
        {"999 livre", [](RegistroHierarquia &r) { r.codigo = u"999"_s; }, "",
         CampoHierarquia::Nenhum},
    };
    for (const Case &c : cases) {
        RegistroHierarquia r = secao();
        c.change(r);
        const RecusaHierarquia recusa = ValidaRegistro(db, NivelHierarquia::Secao, r, false);
        EXPECT_EQ(recusa.mensagem, S(c.message)) << c.name;
        EXPECT_EQ(recusa.campo, c.campo) << c.name;
        EXPECT_EQ(recusa.tipo, u"I"_s) << c.name;
    }
}

TEST_F(MerchandiseHierarchy, LocationParentsMustBelongToTheBranchAndDepartment)
{
    RegistroHierarquia r = local();
    r.idSecao = 200; // branch 2
    EXPECT_EQ(ValidaRegistro(db, NivelHierarquia::Local, r, false).mensagem,
              S("Informe uma seção da filial \rMATRIZ"));
    r.idSecao = 101; // department 11
    EXPECT_EQ(ValidaRegistro(db, NivelHierarquia::Local, r, false).mensagem,
              S("Informe uma seção do departamento \rMERCEARIA"));
    r.idSecao = 0;
    EXPECT_EQ(ValidaRegistro(db, NivelHierarquia::Local, r, false).mensagem,
              S("Informe a seção do local!"));
    r = local(u"2"_s);
    EXPECT_EQ(ValidaRegistro(db, NivelHierarquia::Local, r, false).mensagem,
              S("Código do local já está em uso para esta filial, departamento e local.\rInforme "
                "outro código ou deixe o campo em branco,\rpara que o sistema crie um que esteja "
                "disponível."));
}

TEST_F(MerchandiseHierarchy, AlteringKeepsCodeParentsAndBranchAndIsAudited)
{
    RegistroHierarquia r = local(u"2"_s); // the code of another row: ignored while altering
    r.id = 500;
    r.filial = 2;
    r.descricao = u"ARROZ E MASSAS"_s;
    const RecusaHierarquia recusa = SalvaRegistro(db, NivelHierarquia::Local, r, true, u"ANA"_s);
    ASSERT_FALSE(recusa.recusado()) << recusa.mensagem.toStdString();
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_LOCAL, DESCRICAO, ABREV FROM CC_LOCAL"
                          " WHERE COD_EMP = 1 AND ID_LOCAL = 500"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), u"ARROZ E MASSAS"_s);
    EXPECT_EQ(q.value(3).toString(), u"COR"_s);

    q = db.exec(u"SELECT ROTINA, TABELA, USUARIO, FLASH_ANTERIOR, FLASH_ATUAL FROM TLOG_CADASTRO"
                " WHERE ACAO = 'SALVAR'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"UF_frmLocal"_s);
    EXPECT_EQ(q.value(1).toString(), u"CC_LOCAL"_s);
    EXPECT_EQ(q.value(2).toString(), u"ANA"_s);
    EXPECT_TRUE(q.value(3).toString().contains(u"DESCRICAO: ARROZ|"_s))
        << q.value(3).toString().toStdString();
    EXPECT_FALSE(q.value(3).toString().contains(u"COD_LOCAL"_s));
    EXPECT_TRUE(q.value(4).toString().contains(u"DESCRICAO: ARROZ E MASSAS|"_s));
    EXPECT_TRUE(q.value(4).toString().contains(u"COD_LOCAL: 1|"_s));
    EXPECT_FALSE(q.next());
    // A new row is not audited.
    RegistroHierarquia novo = local();
    ASSERT_FALSE(SalvaRegistro(db, NivelHierarquia::Local, novo, false, u"ANA"_s).recusado());
    EXPECT_EQ(auditRows(u"SALVAR"_s), 1);
}

TEST_F(MerchandiseHierarchy, IdentifiersFollowTheCompanysHighest)
{
    RegistroHierarquia a = secao();
    ASSERT_FALSE(SalvaRegistro(db, NivelHierarquia::Secao, a, false, u"ANA"_s).recusado());
    RegistroHierarquia b = secao();
    ASSERT_FALSE(SalvaRegistro(db, NivelHierarquia::Secao, b, false, u"ANA"_s).recusado());
    EXPECT_EQ(a.id, 201);
    EXPECT_EQ(b.id, 202);
    EXPECT_EQ(a.codigo, u"2"_s);
    EXPECT_EQ(b.codigo, u"3"_s);
}

TEST_F(MerchandiseHierarchy, SubCategoryChecksAndDuplicates)
{
    RegistroHierarquia r = sub(QString());
    EXPECT_EQ(ValidaRegistro(db, NivelHierarquia::SubCategoria, r, false).mensagem,
              S("Informe o código da Sub-Categoria!"));
    r = sub();
    r.idDepto = 11; // the section stays under department 10
    RecusaHierarquia recusa = ValidaRegistro(db, NivelHierarquia::SubCategoria, r, false);
    EXPECT_EQ(recusa.mensagem, S("Informe uma Seção válida para o Departamento escolhido!"));
    EXPECT_TRUE(recusa.recarregaLista);
    EXPECT_EQ(recusa.campo, CampoHierarquia::Secao);
    r = sub();
    r.idLocal = 0;
    EXPECT_EQ(ValidaRegistro(db, NivelHierarquia::SubCategoria, r, false).mensagem,
              S("Informe a categoria/local da Sub-Categoria!"));

    r = sub();
    ASSERT_FALSE(SalvaRegistro(db, NivelHierarquia::SubCategoria, r, false, u"ANA"_s).recusado());
    EXPECT_EQ(r.id, 1);
    // The same code under another category/location of the branch is fine.
    RegistroHierarquia outro = sub();
    outro.idLocal = 501;
    ASSERT_FALSE(
        SalvaRegistro(db, NivelHierarquia::SubCategoria, outro, false, u"ANA"_s).recusado());
    const QString duplicado =
        S("Código da Sub-Categoria já está em uso para esta filial, departamento, seção e "
          "categoria/local. Informe outro código!");
    RegistroHierarquia dup = sub();
    EXPECT_EQ(SalvaRegistro(db, NivelHierarquia::SubCategoria, dup, false, u"ANA"_s).mensagem,
              duplicado);

    // Moving the first to 501, where code 1 is taken, is refused; keeping it in place is not.
    RegistroHierarquia mover = r;
    mover.idLocal = 501;
    EXPECT_EQ(SalvaRegistro(db, NivelHierarquia::SubCategoria, mover, true, u"ANA"_s).mensagem,
              duplicado);
    RegistroHierarquia manter = r;
    manter.descricao = u"NOVA"_s;
    EXPECT_FALSE(
        SalvaRegistro(db, NivelHierarquia::SubCategoria, manter, true, u"ANA"_s).recusado());
    // Moving it where the code is free is accepted.
    db.exec(u"DELETE FROM CC_SUBCATEGORIA WHERE ID_SUBCATEGORIA = ?"_s, {outro.id});
    ASSERT_FALSE(
        SalvaRegistro(db, NivelHierarquia::SubCategoria, mover, true, u"ANA"_s).recusado());
    EXPECT_EQ(db.scalar(u"SELECT ID_LOCAL FROM CC_SUBCATEGORIA WHERE ID_SUBCATEGORIA = ?"_s, {r.id})
                  .toInt(),
              501);
}

TEST_F(MerchandiseHierarchy, InUseDeletesAreRefusedInOrder)
{
    db.exec(u"INSERT INTO CC_CENTRO_CUSTO (COD_EMP, ID_CENTRO_CUSTO, ID_SECAO, ID_LOCAL)"
            " VALUES (1, 1, 100, 501)"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, ID_SECAO, ID_LOCAL,"
            " ID_SUBCATEGORIA) VALUES (1, 1, 77, 101, 502, 9), (1, 2, 55, 101, 502, 9)"_s);
    db.exec(u"INSERT INTO CC_SUBCATEGORIA (COD_EMP, ID_SUBCATEGORIA, COD_DIV, ID_DEPTO, ID_SECAO,"
            " ID_LOCAL, COD_SUBCATEGORIA) VALUES (1, 9, 1, 10, 100, 500, 1)"_s);
    struct Case {
        NivelHierarquia nivel;
        int id;
        const char *message;
    } cases[] = {
        {NivelHierarquia::Secao, 100, "Seção está vinculada a um local.\rExclusão não permitida!"},
        {NivelHierarquia::Local, 500,
         "Local está vinculado a uma SubCategoria.\rExclusão não permitida!"},
        {NivelHierarquia::Local, 501,
         "Local está vinculado a um centro de custo,\rexclusão não permitida!"},
        {NivelHierarquia::Secao, 101,
         "Seção está vinculada ao produto 55,\rexclusão não permitida!"},
        {NivelHierarquia::SubCategoria, 9,
         "SubCategoria está vinculada ao produto 55,\rexclusão não permitida!"},
        {NivelHierarquia::Secao, 200, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VerificaExclusao(db, c.nivel, 1, c.id).mensagem, S(c.message)) << c.id;
    // Another company's rows never count.
    EXPECT_FALSE(VerificaExclusao(db, NivelHierarquia::SubCategoria, 2, 9).recusado());
}

TEST_F(MerchandiseHierarchy, DeleteWritesTheAuditRecord)
{
    ExcluiRegistro(db, NivelHierarquia::Secao, 1, 200, u"ANA"_s);
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM CC_SECAO WHERE COD_EMP = 1 AND ID_SECAO = 200"_s).toInt(),
        0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CC_SECAO WHERE COD_EMP = 2"_s).toInt(), 1);
    QSqlQuery q = db.exec(
        u"SELECT ROTINA, FLASH_ATUAL, FLASH_ANTERIOR FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"UF_frmSecao"_s);
    EXPECT_TRUE(q.value(1).toString().contains(u"DESCRICAO: GRAOS SUL|"_s));
    EXPECT_TRUE(q.value(2).toString().isEmpty());
}

TEST_F(MerchandiseHierarchy, SearchesStayInTheCompany)
{
    const auto ids = [&](int opcao, const QString &texto, bool semelhanca, bool todos) {
        const ComandoHierarquia c =
            ComandoLista(db, NivelHierarquia::Local, 1, opcao, texto, semelhanca, todos);
        QList<int> lista;
        QSqlQuery q = db.exec(c.sql, c.params);
        while (q.next())
            lista << q.value(0).toInt();
        return lista;
    };
    EXPECT_EQ(ids(0, QString(), false, true), (QList<int>{500, 501}));
    EXPECT_EQ(ids(0, u"501"_s, false, false), (QList<int>{501}));
    EXPECT_EQ(ids(0, u"50%"_s, false, false), (QList<int>{500, 501}));
    EXPECT_EQ(ids(1, u"feij"_s, true, false), (QList<int>{501}));
    EXPECT_EQ(ids(1, u"arroz"_s, false, false), (QList<int>{500}));
    EXPECT_EQ(ids(3, u"1"_s, false, false), (QList<int>{500, 501})); // section code
    EXPECT_EQ(ids(4, u"2"_s, false, false), QList<int>{});           // branch

    EXPECT_TRUE(aceitaTeclaPesquisa(NivelHierarquia::Local, 0, u'7'));
    EXPECT_TRUE(aceitaTeclaPesquisa(NivelHierarquia::Local, 0, u'%'));
    EXPECT_FALSE(aceitaTeclaPesquisa(NivelHierarquia::Local, 0, u'A'));
    EXPECT_TRUE(aceitaTeclaPesquisa(NivelHierarquia::Local, 1, u'A'));
    EXPECT_FALSE(aceitaTeclaPesquisa(NivelHierarquia::SubCategoria, 4, u'A'));
    EXPECT_EQ(
        opcoesPesquisa(NivelHierarquia::Secao),
        (QStringList{u"ID"_s, S("Descrição"), u"Departamento"_s, u"Filial"_s, S("Abreviação")}));
}

TEST_F(MerchandiseHierarchy, LookupListsApplyTheirFiltersInOrder)
{
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    receipt::Tdm_compras2 dm(db);
    const auto ids = [](db::Dataset &lista, const QString &coluna) {
        QStringList valores;
        for (lista.First(); !lista.Eof(); lista.Next())
            valores << lista.FieldByName(coluna).AsString();
        return valores.join(u',');
    };
    dm.AbreDepartamentos(0);
    EXPECT_EQ(ids(dm.adodtslckDeptos, u"ID_DEPTO"_s), u"10,11,20"_s);
    dm.AbreDepartamentos(2);
    EXPECT_EQ(ids(dm.adodtslckDeptos, u"ID_DEPTO"_s), u"20"_s);
    dm.AbreSecoes(1, 0);
    EXPECT_EQ(ids(dm.adodtslckSecoes, u"ID_SECAO"_s), u"100,101"_s);
    dm.AbreSecoes(1, 11);
    EXPECT_EQ(ids(dm.adodtslckSecoes, u"ID_SECAO"_s), u"101"_s);
    // A department without a branch is not a filter.
    dm.AbreSecoes(0, 11);
    EXPECT_EQ(ids(dm.adodtslckSecoes, u"ID_SECAO"_s), u"100,101,200"_s);
    dm.AbreLocais(1, 10, 100);
    EXPECT_EQ(ids(dm.adodtslckLocais, u"COD_LOCAL"_s), u"1,2"_s);
    dm.AbreSubCategorias(1, 10, 100, 500);
    EXPECT_TRUE(dm.adodtslckSubCategorias.IsEmpty());
    dm.FechaHierarquia();
    EXPECT_FALSE(dm.adodtslckLocais.Active());
    db::TRyApplicationContext::SetCompanyData({});
}

} // namespace
