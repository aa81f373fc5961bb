// The demo company's products pass the checks of the product register that edits them: each
// one, opened for alteration and saved unchanged through the register's save, is written
// without a refusal or a message. Both engines.

#include "catalogue/product_fiscal_lines.h"
#include "catalogue/product_save.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "shell/demo_sales_data.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

// Fixture holding one product open at a time in three datasets. altera fills them for a given
// code, dados bundles them for the save calls, and ctx carries the company, the user and the
// refusal callback. altera has to come before dados, which passes on whatever is open.
class DemoProducts : public ::testing::Test {
protected:
    // Declaration order matters: db refers into t and the datasets are built on db, so they are
    // constructed after the database and destroyed before it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    db::Dataset produto{db};
    db::Dataset linhas{db};
    db::Dataset filiais{db};
    catalogue::ContextoGravacaoProduto ctx;
    QList<catalogue::RecusaProduto> recusas;

    void SetUp() override
    {
        app::registerAuditRoutines();
        fillDemoDatabase(db, u"Senha de teste 1"_s);
        // The application context is static and is handed the address of this fixture's database.
        // TearDown resets it before the members are destroyed, so the next test does not start
        // with a dangling pointer.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = DemoCompany;
        db::TRyApplicationContext::SetCompanyData(empresa);
        // The two placeholders are company, then product. altera binds them in that order for this
        // query and for the branch query below.
        produto.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s);
        produto.setUpdateTable(u"CE_PRODUTOS"_s);
        filiais.setSql(u"SELECT * FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND COD_PROD = ?"
                       " ORDER BY COD_FIL"_s);
        filiais.setUpdateTable(u"CE_PRODUTOS_FILIAL"_s);
        filiais.SetCachedUpdates(true);
        // Company and second value are passed as callables rather than numbers; here they give
        // DemoCompany and 0.
        catalogue::preparaLinhasFiscais(linhas, nullptr,
                                        {[] { return DemoCompany; }, [] { return 0; }});
        ctx.empresa = DemoCompany;
        ctx.apelido = u"ADMIN"_s;
        // A refusal reaches the test twice: as text in caixas, and through this callback as a
        // record that names the field. Capturing this is sound because ctx lives in the same
        // fixture.
        ctx.aoRecusar = [this](const catalogue::RecusaProduto &r) { recusas << r; };
    }
    void TearDown() override { db::TRyApplicationContext::ResetForTesting(); }

    // The product as the register opens it for alteration: its record, its rows per branch and
    // its fiscal lines.
    void altera(int codigo)
    {
        // The same datasets serve every product, so each is closed before its parameters change
        // and then opened on the new code.
        for (db::Dataset *d : {&produto, &filiais}) {
            d->Close();
            d->setParams({DemoCompany, codigo});
            d->Open();
        }
        catalogue::abreLinhasFiscais(linhas, DemoCompany, codigo);
        // Edit comes last, once the record is loaded. The branch rows are opened but not put into
        // edit here.
        produto.Edit();
    }
    catalogue::DadosProduto dados()
    {
        catalogue::DadosProduto d{produto, linhas};
        // The address of a fixture member is lent, so the returned value must not outlive the
        // fixture.
        d.filiais = &filiais;
        return d;
    }
};

TEST_F(DemoProducts, EveryDemoProductPassesTheRegistersChecksAndSaves)
{
    // Codes and names are collected before the loop, so no query is being stepped through
    // CE_PRODUTOS while the saves write to that table.
    QList<std::pair<int, QString>> produtos;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ?"
                          " ORDER BY COD_PROD"_s,
                          {DemoCompany});
    while (q.next())
        produtos.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    // An empty list would let the loop pass without testing anything, and first() below needs an
    // element. The 30 agrees with the 8, 10 and 12 products per group expected in the next test.
    ASSERT_GE(produtos.size(), 30);
    // The strictest switches: the stock sector and the inventory account required, a fiscal
    // inconsistency blocking the save.
    db.exec(u"UPDATE CE_PARAMETRO SET OBRIGATORIO_SETOR_ESTOQ = 'S',"
            " VALIDA_CONTA_CONTABIL_PRODUTO = 'S'"_s);
    db.exec(u"UPDATE NF_PARAMETROS SET VALIDA_CONS_FISCAL = 'S' WHERE COD_EMP = ?"_s,
            {DemoCompany});
    for (const auto &[codigo, descricao] : produtos) {
        // The expectations in the loop do not stop the test, so several products may fail in one
        // run; the trace puts code and name beside each failure.
        SCOPED_TRACE(QString::number(codigo).toStdString() + " " + descricao.toStdString());
        altera(codigo);
        catalogue::DadosProduto d = dados();
        // The checks are asked for alone first and then again through the save, which separates a
        // failing check from a failing write.
        EXPECT_TRUE(catalogue::ValidaProduto(db, d, ctx)) << caixas.texts().join(u'|').toStdString();
        EXPECT_EQ(catalogue::GravaProduto(db, d, ctx), catalogue::ResultadoGravacao::Gravado)
            << caixas.texts().join(u'|').toStdString();
        EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u'|').toStdString();
        EXPECT_TRUE(recusas.isEmpty());
        // Emptied per product, so that one product's message is not counted against the next one.
        caixas.clear();
        recusas.clear();
        // A save that did not go through can leave the record in edit. Cancel drops it, so that
        // altera starts the next product from the stored row.
        if (produto.State() != db::DatasetState::Browse)
            produto.Cancel();
    }

    // The checks are those the register refuses with: a product without its maker is refused.
    altera(produtos.first().first);
    // The field is cleared in the open record alone; the stored product keeps its maker.
    produto.FieldByName(u"FABRICANTE"_s).Clear();
    catalogue::DadosProduto d = dados();
    // Counter-check to the loop above, which would also pass if the checks accepted everything.
    EXPECT_EQ(catalogue::GravaProduto(db, d, ctx), catalogue::ResultadoGravacao::Recusado);
    EXPECT_EQ(caixas.texts(), QStringList{u"Fabricante deve ser selecionado !"_s});
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(recusas.size(), 1);
    EXPECT_EQ(recusas[0].campo, catalogue::CampoProduto::Fabricante);
}

// Each group's products come from the group's maker, so the makers' reports and goals count
// them: the maker goal is the groceries maker's, over all its goods and over its groceries.
TEST_F(DemoProducts, EachGroupsProductsAreOfOneMaker)
{
    // Grouping by group and maker gives one row per pair. A group of 8 products split between two
    // makers would give two rows, such as 7 and 1, and the list would no longer match. The inner
    // joins drop a product whose group or maker has no record, which shows as a lower count.
    QSqlQuery q = db.exec(u"SELECT G.DESCRICAO, F.DESCRICAO, COUNT(*) FROM CE_PRODUTOS P"
                          " JOIN CE_GRUPOS G ON G.COD_EMP = P.COD_EMP AND G.COD_GRUPO = P.GRUPO"
                          " JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP"
                          " AND F.COD_FABRIC = P.FABRICANTE"
                          " WHERE P.COD_EMP = ? AND P.DESCRICAO LIKE '% DEMO %'"
                          " GROUP BY G.DESCRICAO, F.DESCRICAO ORDER BY G.DESCRICAO"_s,
                          {DemoCompany});
    QStringList grupos;
    while (q.next())
        grupos << q.value(0).toString().trimmed() + u" / "_s + q.value(1).toString().trimmed() +
                      u" / "_s + q.value(2).toString();
    EXPECT_EQ(grupos, (QStringList{u"Bebidas Demo / BEBIDAS BOREAL DEMONSTRAÇÃO / 8"_s,
                                   u"Limpeza Demo / LIMPEZA COMETA DEMONSTRAÇÃO / 10"_s,
                                   u"Mercearia Demo / ALIMENTOS AURORA DEMONSTRAÇÃO / 12"_s}));

    // The left join keeps a goal that names no group. Its group description is null and reads as
    // empty text, hence the two slashes with nothing between them in the first expected line.
    QSqlQuery metas = db.exec(u"SELECT F.DESCRICAO, G.DESCRICAO, M.META_RS FROM VD_META_VENDFABRIC M"
                              " JOIN CE_FABRICANTE F ON F.COD_EMP = M.COD_EMP"
                              " AND F.COD_FABRIC = M.COD_FABRIC"
                              " LEFT JOIN CE_GRUPOS G ON G.COD_EMP = M.COD_EMP"
                              " AND G.COD_GRUPO = M.COD_MERC"
                              " WHERE M.COD_EMP = ? ORDER BY M.COD_META"_s,
                              {DemoCompany});
    QStringList objetivos;
    // QString::number writes a double with six significant digits by default: 20000 and 8000
    // appear in full, while 1000000 would read 1e+06.
    while (metas.next())
        objetivos << metas.value(0).toString().trimmed() + u" / "_s +
                         metas.value(1).toString().trimmed() + u" / "_s +
                         QString::number(metas.value(2).toDouble());
    EXPECT_EQ(objetivos, (QStringList{u"ALIMENTOS AURORA DEMONSTRAÇÃO /  / 20000"_s,
                                      u"ALIMENTOS AURORA DEMONSTRAÇÃO / Mercearia Demo / 8000"_s}));
}

} // namespace
} // namespace tarvo::shell::testing
