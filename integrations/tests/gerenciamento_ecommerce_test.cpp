/*
 * Checks the e-commerce branch page and its integration jobs against a test database: which
 * branches a user sees, the sales figures, the processes on offer, and the saving of a job. Every
 * test that needs data builds its own fixture, which sets the process-wide user context, seeds the
 * rows and freezes the clock, then calls the functions with explicit company and branch numbers.
 * Job saves report trouble in two ways, a returned refusal or a thrown error, and the tests keep
 * these apart. The last two tests look at behaviour under concurrent access and at query plans.
 */
#include "integrations/gerenciamento_ecommerce.h"
#include "salesforce/jobs_integracao.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "sales/sales_schema.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"
#include "salesforce/salesforce_schema.h"

#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Day windows, creation stamps and next-run times are all measured from this instant, so moving it
// means reworking the literal dates such as 21/04/2026.
const QDateTime kAgora(QDate(2026, 5, 20), QTime(10, 30));

// User 5 (MARIA) of company 1 holds the job register. Branches 1 and 2 of company 1 with active
// store rows (2 by web service), 3 with an inactive one, branch 9 of company 2 active. Two
// web-service processes of products, one of categories, one FTP process of products.
struct Gerenciamento {
    // Declared before db, which refers into it: members are initialised in declaration order, so
    // swapping the two would bind the reference to a database not yet built.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, sales::registerSalesSchema, salesforce::registerSalesforceSchema}};
    db::Database &db = t.db();

    Gerenciamento()
    {
        // The context is static and outlives a test, so it is cleared here as well as in the
        // destructor; a user left by another test would otherwise carry over.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 5;
        usuario.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        // Must run before the grant below, which copies its keys from TMENU. With no 'Jobs' row
        // there the INSERT ... SELECT would add nothing, and saves would fail for lack of rights.
        salesforce::seedAdmAfvMenu(db);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 5, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                " FROM TMENU WHERE SISTEMA = ? AND DESCRICAO = 'Jobs'"_s,
                {salesforce::SistemaAdmAfv()});
        // HABVISFIL 'S' limits a user to the branches listed in TUSUARIOS_VISFILIAL. BETO is
        // limited to branch 2, while MARIA, with 'N', needs no rows there.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL) VALUES"
                " (1, 5, 'MARIA', 'N'), (1, 8, 'BETO', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 8, 2)"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL DOIS'), (1, 3, 'FILIAL TRES'), (2, 9, 'DE OUTRA')"_s);
        db.exec(u"INSERT INTO TCONFIG_ECOMM (COD_EMP, COD_DIV, ATIVO, COD_PROVEDOR,"
                " TIPO_INTEGRACAO) VALUES (1, 1, 'S', 1, '2'), (1, 2, 'S', 2, '1'),"
                " (1, 3, 'N', 1, '2'), (2, 9, 'S', 1, '2')"_s);
        db.exec(u"INSERT INTO AFVC_DATASETEXTERNO (NOME, TIPO_DATASETEXTERNO, COMANDOEXECUCAO,"
                " PARAMETROADICIONAL) VALUES ('TRAY PRODUTOS', 5, 'TRAY_PROD', 'produto'),"
                " ('TRAY CATEGORIAS', 5, 'TRAY_CAT', 'categoria')"_s);
        // ID_DATASETEXT 1 and 2 are the ids the two datasets above receive in a fresh database.
        // The processes likewise get 1 to 4 in this order, and tests use 1 and 4 as literals, so
        // add new rows at the end.
        db.exec(u"INSERT INTO AFVC_PROCESSOINTEGRACAO (NOME, ID_DATASETEXT, TIPO_EXEC) VALUES"
                " ('PRODUTOS WS', 1, 2), ('CATEGORIAS WS', 2, 2), ('PRODUTOS FTP', 1, 1),"
                " ('PRODUTOS WS II', 1, 2)"_s);
        db.setFixedClock(kAgora);
    }
    ~Gerenciamento() { db::TRyApplicationContext::ResetForTesting(); }

    // First column of the first row. With no row it gives an invalid QVariant, which reads as 0 or
    // an empty string after conversion, so a missing row can look like a zero.
    QVariant valor(const QString &sql, const QVariantList &p = {})
    {
        QSqlQuery q = db.exec(sql, p);
        return q.next() ? q.value(0) : QVariant();
    }
    // Inserts straight into the table, past the rules of GravaJobIntegracao, so a test can start
    // from any status. MAX(ID_JOB) is the new row because ids grow and nothing else inserts jobs
    // in between.
    int job(const QString &nome, int filial, int integracao, const char *status = "1")
    {
        db.exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB,"
                " OPCAO_CONTINGENCIA, ID_INTEGRACAO, COD_DIV_INTEG) VALUES (?, '5', '1', ?, 0,"
                " ?, ?)"_s,
                {nome, QString::fromLatin1(status), integracao, filial});
        return valor(u"SELECT MAX(ID_JOB) FROM AFVC_JOB"_s).toInt();
    }
    // One order with a single item that carries the whole value, so order totals and item totals
    // agree. Customer and product are parameters because the sales figures count distinct ones.
    void pedido(int codigo, int filial, int cliente, const QDateTime &data, double valorPedido,
                const char *situacao = "A", int produto = 10)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
                " VR_PEDIDO) VALUES (1, ?, ?, ?, ?, ?, ?)"_s,
                {codigo, filial, cliente, data, QString::fromLatin1(situacao), valorPedido});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, VR_TOTAL) VALUES"
                " (1, ?, 1, ?, ?)"_s,
                {codigo, QString::number(produto), valorPedido});
    }
    // Folds both outcomes of a failed save into one text: a refusal comes back as it is, a thrown
    // Error gets the prefix "erro: ". An empty optional means the job was written.
    std::optional<QString> recusaAoGravar(const salesforce::JobCadastro &j)
    {
        try {
            return salesforce::GravaJobIntegracao(db, 1, j).recusa;
        } catch (const Error &e) {
            return u"erro: "_s + e.message();
        }
    }
};

} // namespace

TEST(GerenciamentoEcommerce, TheBranchesAreTheCompanysActiveOnesTheUserSees)
{
    Gerenciamento f;
    QStringList todas;
    for (const FilialEcommerce &fil : FiliaisEcommerce(f.db, 1, 5))
        todas << fil.texto();
    EXPECT_EQ(todas, (QStringList{u"001-MATRIZ"_s, u"002-FILIAL DOIS"_s}));
    // User 8 loses branch 1 through the visibility rows, though the store there is active.
    const QList<FilialEcommerce> restrita = FiliaisEcommerce(f.db, 1, 8);
    ASSERT_EQ(restrita.size(), 1);
    EXPECT_EQ(restrita[0].COD_DIV, 2);
    EXPECT_TRUE(FiliaisEcommerce(f.db, 3, 5).isEmpty());
    // The number is taken from the text before the dash, tolerating spaces and leading zeros: "
    // 002 -FILIAL DOIS" gives 2.
    EXPECT_EQ(FilialDoItem(u" 002 -FILIAL DOIS"_s), 2);
    const auto p = LeParametroGerenciamento(f.db, 1, 2);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->COD_PROVEDOR, 2);
    EXPECT_EQ(p->TIPO_INTEGRACAO, 1);
    // Branch 9 has an active store, but under company 2; the lookup needs the company and branch
    // pair to match.
    EXPECT_FALSE(LeParametroGerenciamento(f.db, 1, 9).has_value());
}

TEST(GerenciamentoEcommerce, TheStoresSalesOfTheLastSevenAndThirtyDays)
{
    Gerenciamento f;
    const QDateTime hoje = kAgora;
    // Both windows include today, so seven days reach back to today minus 6 and thirty to today
    // minus 29. The orders worth 999 must stay out; counting even one would swamp the totals.
    f.pedido(1, 1, 100, hoje, 100.10);
    f.pedido(2, 1, 101, hoje.addDays(-6), 50, "A", 11);
    f.pedido(3, 1, 100, hoje.addDays(-7), 30);           // only in the 30 days
    f.pedido(4, 1, 102, hoje.addDays(-29), 20, "A", 12); // the first of the 30 days
    f.pedido(5, 1, 103, hoje.addDays(-30), 999);         // before them
    f.pedido(6, 1, 104, hoje, 999, "C");                 // cancelled
    f.pedido(7, 2, 105, hoje, 999);                      // another branch
    const DadosVendasEcommerce d = PRC_EC_GET_DASHDADOSVENDAS(f.db, 1, 1);
    // 100.10 + 50 = 150.10 for the week; the month adds 30 and 20, giving 200.10.
    EXPECT_DOUBLE_EQ(d.VLRVDA_7, 150.10);
    EXPECT_DOUBLE_EQ(d.VLRVDA_30, 200.10);
    EXPECT_EQ(d.CLIPSTV_7, 2);
    // Four orders but three customers, since customer 100 bought both today and seven days ago.
    // Products follow the same rule: 10, 11 and 12.
    EXPECT_EQ(d.CLIPSTV_30, 3);
    EXPECT_EQ(d.PRODPSTV_7, 2);
    EXPECT_EQ(d.PRODPSTV_30, 3);
    const QList<VendaDiaEcommerce> dias = PRC_EC_GET_DASHGRAF_EVOL_VDAS30(f.db, 1, 1);
    // One entry per calendar day, oldest first, including days without sales. The second entry,
    // 22/04, has no order and must be present with 0.
    ASSERT_EQ(dias.size(), 30);
    EXPECT_EQ(dias.first().DIA, u"21/04/2026"_s);
    EXPECT_DOUBLE_EQ(dias.first().VLR, 20);
    EXPECT_EQ(dias.last().DIA, u"20/05/2026"_s);
    EXPECT_DOUBLE_EQ(dias.last().VLR, 100.10);
    EXPECT_DOUBLE_EQ(dias[1].VLR, 0);
}

TEST(GerenciamentoEcommerce, TheProcessesOfAKindAndTheCheckOfTheBranchsJobs)
{
    Gerenciamento f;
    // The kind is matched with the dataset's PARAMETROADICIONAL and the 2 with TIPO_EXEC, so the
    // categories process and the FTP one both drop out, leaving processes 1 and 4.
    const QList<ProcessoIntegracaoEcommerce> ws = PRC_ECTRAY_GETDADOS_GERENC(f.db, 2, u"produto"_s);
    ASSERT_EQ(ws.size(), 2);
    EXPECT_EQ(ws[0].NOME_PROCINT, u"PRODUTOS WS"_s);
    EXPECT_EQ(ws[0].NOME_DATASET, u"TRAY PRODUTOS"_s);
    EXPECT_EQ(ws[1].NOME_PROCINT, u"PRODUTOS WS II"_s);
    EXPECT_EQ(PRC_ECTRAY_GETDADOS_GERENC(f.db, 1, u"produto"_s).size(), 1);
    EXPECT_TRUE(PRC_ECTRAY_GETDADOS_GERENC(f.db, 2, u"pedido"_s).isEmpty());

    // Only this job gets a schedule row, with its next run ten minutes after the fixed clock. That
    // is what separates the two AGEND_FLAG results below.
    const int agendada = f.job(u"PRODUTOS"_s, 1, ws[0].ID_INTEGRACAO);
    f.db.exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE, NEXTRUN_JOB)"
              " VALUES (?, '1', ?)"_s,
              {agendada, kAgora.addSecs(600)});
    f.job(u"PRODUTOS II"_s, 1, ws[1].ID_INTEGRACAO);
    // Uses the same process as the job before it but belongs to branch 2, so it must not add a row
    // or change a flag when branch 1 is checked.
    f.job(u"DE OUTRA FILIAL"_s, 2, ws[1].ID_INTEGRACAO);
    const QList<ValidacaoJobEcommerce> v = PRC_EC_VALIDA_JOBS_OBG(f.db, 1, 1, u"produto"_s);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].JOB_FLAG, u"S"_s);
    EXPECT_EQ(v[0].AGEND_FLAG, u"S"_s);
    EXPECT_EQ(v[1].JOB_FLAG, u"S"_s);
    EXPECT_EQ(v[1].AGEND_FLAG, u"N"_s);
    EXPECT_EQ(v[1].AGEND_MSG, u"Agendamento não encontrado"_s);
    // Upper limits on the message lengths, counted in QString characters, not in encoded bytes, so
    // an accented letter such as "ã" counts once.
    for (const ValidacaoJobEcommerce &x : v) {
        EXPECT_LE(x.JOB_MSG.size(), 26);
        EXPECT_LE(x.AGEND_MSG.size(), 34);
    }
    // A kind without any process still yields one row with both flags at N, so a caller can tell
    // it from the empty list returned for a branch outside the company.
    const QList<ValidacaoJobEcommerce> semProcesso = PRC_EC_VALIDA_JOBS_OBG(f.db, 1, 1, u"pedido"_s);
    ASSERT_EQ(semProcesso.size(), 1);
    EXPECT_EQ(semProcesso[0].JOB_FLAG, u"N"_s);
    EXPECT_EQ(semProcesso[0].AGEND_FLAG, u"N"_s);
    // Another company's branch is not checked.
    EXPECT_TRUE(PRC_EC_VALIDA_JOBS_OBG(f.db, 1, 9, u"produto"_s).isEmpty());

    // "Altera" lists the branch's jobs of the listed processes only, by name.
    QStringList nomes;
    // The ids go in reversed, so the expected order cannot come from the argument.
    for (const salesforce::JobCadastro &j :
         salesforce::JobsIntegracaoDaFilial(f.db, 1, 1, {ws[1].ID_INTEGRACAO, ws[0].ID_INTEGRACAO}))
        nomes << j.NOME;
    EXPECT_EQ(nomes, (QStringList{u"PRODUTOS"_s, u"PRODUTOS II"_s}));
    // An empty id list selects no jobs; it does not mean "no filter".
    EXPECT_TRUE(salesforce::JobsIntegracaoDaFilial(f.db, 1, 1, {}).isEmpty());
    EXPECT_TRUE(salesforce::JobsIntegracaoDaFilial(f.db, 1, 9, {ws[0].ID_INTEGRACAO}).isEmpty());
}

TEST(GerenciamentoEcommerce, TheChecksOfAJobInOrder)
{
    // The new job arrives with type, situation, status, branch and process filled in and the name
    // blank, so each use must set NOME before the job passes validation.
    const salesforce::JobCadastro bom = salesforce::NovoJobIntegracao(1, 4);
    // One way to spoil a valid job and the message expected for it; nome only labels the failure
    // output.
    struct Caso {
        const char *nome;
        std::function<void(salesforce::JobCadastro &)> muda;
        QString mensagem;
    };
    // Each case damages a fresh copy of the valid job in a single field, so the message can only
    // come from that field. A name of blanks counts as missing, and 61 characters is the first
    // length over the limit of 60.
    const QList<Caso> casos = {
        {"nome", [](auto &j) { j.NOME = u"  "_s; }, u"Informe o Nome da Job!"_s},
        {"tipo", [](auto &j) { j.TIPO_JOB.clear(); }, u"Informe o Tipo da Job!"_s},
        {"situação", [](auto &j) { j.SITUACAO_JOB.clear(); }, u"Informe a Situacao da Job!"_s},
        {"status", [](auto &j) { j.STATUS_JOB.clear(); }, u"Informe o Status da Job!"_s},
        {"integração", [](auto &j) { j.ID_INTEGRACAO = {}; }, u"Informe a Integração da Job!"_s},
        {"filial", [](auto &j) { j.COD_DIV_INTEG = {}; },
         u"Informe a Filial de Integracao da Job!"_s},
        {"largura", [](auto &j) { j.NOME = QString(61, u'X'); },
         u"O campo Nome aceita no máximo 60 caracteres."_s},
    };
    for (const Caso &c : casos) {
        salesforce::JobCadastro j = bom;
        j.NOME = u"JOB"_s;
        c.muda(j);
        EXPECT_EQ(salesforce::ValidaJobIntegracao(j).value_or(QString()), c.mensagem) << c.nome;
    }
    salesforce::JobCadastro j = bom;
    j.NOME = u"JOB"_s;
    EXPECT_FALSE(salesforce::ValidaJobIntegracao(j).has_value());
    EXPECT_EQ(bom.TIPO_JOB, u"5"_s);
    EXPECT_EQ(bom.STATUS_JOB, u"1"_s);
    EXPECT_EQ(bom.OPCAO_CONTINGENCIA, 0);
    // The name is trimmed before it enters the message, and the status picks the reason: 2 is
    // running, 3 is blocked, and 1 gives no refusal.
    EXPECT_EQ(salesforce::RecusaEdicaoJobIntegracao(u"PRODUTOS "_s, u"2"_s).value_or(QString()),
              u"Não é possível editar a job PRODUTOS\npois ela está em execução. Operação cancelada!"_s);
    EXPECT_EQ(salesforce::RecusaEdicaoJobIntegracao(u"PRODUTOS"_s, u"3"_s).value_or(QString()),
              u"Não é possível editar a job PRODUTOS\npois ela está bloqueada. Operação cancelada!"_s);
    EXPECT_FALSE(salesforce::RecusaEdicaoJobIntegracao(u"PRODUTOS"_s, u"1"_s).has_value());
}

TEST(GerenciamentoEcommerce, AJobIsWrittenOnlyWhileIdleWithItsAuditRow)
{
    Gerenciamento f;
    salesforce::JobCadastro novo = salesforce::NovoJobIntegracao(1, 1);
    novo.NOME = u"produtos loja"_s;
    const salesforce::ResultadoGravaJobIntegracao r = salesforce::GravaJobIntegracao(f.db, 1, novo);
    ASSERT_FALSE(r.recusa.has_value());
    ASSERT_GT(r.ID_JOB, 0);
    QSqlQuery q = f.db.exec(u"SELECT NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB, COD_DIV_INTEG,"
                            " ID_INTEGRACAO, DT_CRIACAO, DT_ALTERACAO FROM AFVC_JOB WHERE ID_JOB = ?"_s,
                            {r.ID_JOB});
    ASSERT_TRUE(q.next());
    // Stored in upper case although it was passed as "produtos loja"; later refusals quote this
    // stored form.
    EXPECT_EQ(q.value(0).toString(), u"PRODUTOS LOJA"_s);
    EXPECT_EQ(q.value(1).toString(), u"5"_s);
    EXPECT_EQ(q.value(3).toString(), u"1"_s);
    EXPECT_EQ(q.value(4).toInt(), 1);
    // The creation stamp comes from the database's fixed clock, and DT_ALTERACAO stays null until
    // the first change.
    EXPECT_EQ(q.value(6).toDateTime(), kAgora);
    EXPECT_TRUE(q.value(7).isNull());
    // Releases the read cursor before the same connection goes on to further statements and
    // writes.
    q.finish();
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM AFVC_JOB_AUDITORIA WHERE ID_JOB = ?"_s, {r.ID_JOB})
                  .toInt(),
              1);

    salesforce::JobCadastro alterado = novo;
    // A set ID_JOB turns the save into an update of that row; novo keeps no id and would insert.
    alterado.ID_JOB = r.ID_JOB;
    alterado.SITUACAO_JOB = u"2"_s;
    alterado.ID_INTEGRACAO = 4;
    EXPECT_FALSE(f.recusaAoGravar(alterado).has_value());
    EXPECT_EQ(f.valor(u"SELECT SITUACAO_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {r.ID_JOB}).toString(),
              u"2"_s);
    EXPECT_EQ(f.valor(u"SELECT DT_ALTERACAO FROM AFVC_JOB WHERE ID_JOB = ?"_s, {r.ID_JOB})
                  .toDateTime(),
              kAgora);

    // Running or blocked: refused and left as it was.
    for (const char *status : {"2", "3"}) {
        f.db.exec(u"UPDATE AFVC_JOB SET STATUS_JOB = ? WHERE ID_JOB = ?"_s,
                  {QString::fromLatin1(status), r.ID_JOB});
        alterado.NOME = u"OUTRO NOME"_s;
        // The refusal names the job as stored, PRODUTOS LOJA, not the OUTRO NOME being asked for,
        // which shows that the row is read again during the save.
        EXPECT_EQ(f.recusaAoGravar(alterado),
                  salesforce::RecusaEdicaoJobIntegracao(u"PRODUTOS LOJA"_s, QString::fromLatin1(status)));
        EXPECT_EQ(f.valor(u"SELECT NOME FROM AFVC_JOB WHERE ID_JOB = ?"_s, {r.ID_JOB}).toString(),
                  u"PRODUTOS LOJA"_s);
    }
    // One audit row for the insert and one for the accepted change; the two refused saves leave
    // none.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM AFVC_JOB_AUDITORIA"_s).toInt(), 2);

    // Another company's branch, a job of another type, a blank name, no right: refused.
    salesforce::JobCadastro outra = salesforce::NovoJobIntegracao(9, 1);
    outra.NOME = u"X"_s;
    EXPECT_TRUE(f.recusaAoGravar(outra).value_or(QString()).startsWith(u"erro: "_s));
    f.db.exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, STATUS_JOB) VALUES ('CARGA', '1', '1')"_s);
    // A valid integration job aimed at the id of a type 1 job. The save must throw and leave the
    // type alone, otherwise a load job would turn into an integration job.
    salesforce::JobCadastro carga = novo;
    carga.ID_JOB = f.valor(u"SELECT MAX(ID_JOB) FROM AFVC_JOB"_s).toInt();
    EXPECT_TRUE(f.recusaAoGravar(carga).value_or(QString()).startsWith(u"erro: "_s));
    EXPECT_EQ(f.valor(u"SELECT TIPO_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {carga.ID_JOB}).toString(),
              u"1"_s);
    salesforce::JobCadastro semNome = salesforce::NovoJobIntegracao(1, 1);
    EXPECT_EQ(f.recusaAoGravar(semNome), u"erro: Informe o Nome da Job!"_s);
    // Removing the menu grants takes away the right to save. The record is the one accepted at the
    // start, so the missing right is the only thing that can stop it.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    EXPECT_TRUE(f.recusaAoGravar(novo).value_or(QString()).startsWith(u"erro: "_s));
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM AFVC_JOB WHERE TIPO_JOB = '5'"_s).toInt(), 1);
}

// The runner takes the job while the clerk's change waits for its row: the change is refused
// once the runner commits, and the job keeps what the runner left.
TEST(GerenciamentoEcommerce, AJobTheRunnerStartsMeanwhileIsNotOverwritten)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Gerenciamento f;
    const int id = f.job(u"PRODUTOS"_s, 1, 1);
    // What the page read: the job idle.
    const QList<salesforce::JobCadastro> lidos = salesforce::JobsIntegracaoDaFilial(f.db, 1, 1, {1});
    ASSERT_EQ(lidos.size(), 1);
    ASSERT_EQ(lidos[0].STATUS_JOB, u"1"_s);
    salesforce::JobCadastro alterado = lidos[0];
    alterado.NOME = u"NOVO NOME"_s;
    // Shared by the two stations' threads, hence atomic: it tells the clerk's side that the runner
    // already holds the row.
    std::atomic<bool> travada{false};
    salesforce::ResultadoGravaJobIntegracao r;
    tarvo::testing::onTwoWorkstations(f.t, u"job"_s, [&](int estacao, db::Database &db) {
        // Station 0 plays the runner. The flag goes up only after the lock and the update, while
        // the transaction is still open; raised earlier, the clerk could reach the row first and
        // the save would succeed.
        if (estacao == 0) {
            db::Transaction tx(db);
            db::lockRows(db, u"SELECT STATUS_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {id});
            db.write(u"UPDATE AFVC_JOB SET STATUS_JOB = '2' WHERE ID_JOB = ?"_s, {id});
            travada = true;
            // Keeps the lock long enough for the other station, which polls every 5 ms, to begin
            // its save and wait on the row.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
            return;
        }
        while (!travada)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Only this station writes r, and it is read after onTwoWorkstations has returned.
        r = salesforce::GravaJobIntegracao(db, 1, alterado);
    });
    EXPECT_EQ(r.recusa, salesforce::RecusaEdicaoJobIntegracao(u"PRODUTOS"_s, u"2"_s));
    EXPECT_EQ(f.valor(u"SELECT NOME FROM AFVC_JOB WHERE ID_JOB = ?"_s, {id}).toString(),
              u"PRODUTOS"_s);
    EXPECT_EQ(f.valor(u"SELECT STATUS_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {id}).toString(),
              u"2"_s);

    // Set running by another connection after the read, before the save: refused too.
    f.db.exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '1' WHERE ID_JOB = ?"_s, {id});
    const auto outra = f.t.openAnother(u"runner"_s);
    // No lock is held this time. The record in alterado still says status 1 from the first read,
    // so the refusal has to come from the row's current status.
    outra->exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '2' WHERE ID_JOB = ?"_s, {id});
    EXPECT_EQ(salesforce::GravaJobIntegracao(f.db, 1, alterado).recusa,
              salesforce::RecusaEdicaoJobIntegracao(u"PRODUTOS"_s, u"2"_s));
    EXPECT_EQ(f.valor(u"SELECT NOME FROM AFVC_JOB WHERE ID_JOB = ?"_s, {id}).toString(),
              u"PRODUTOS"_s);
}

TEST(GerenciamentoEcommerce, TheStoresSalesReadThroughIndexes)
{
    Gerenciamento f;
    // Odd days go to branch 2 and even days to branch 1, twenty orders each, so the branch filter
    // has rows to leave out.
    for (int i = 1; i <= 40; ++i)
        f.pedido(i, 1 + i % 2, 100 + i, kAgora.addDays(-i), 10);
    db::StatementRecorder gravador;
    // The recorder is attached only around the two sales calls: the fixture's inserts stay out,
    // and it is detached before the plans are examined.
    f.db.setStatementRecorder(&gravador);
    PRC_EC_GET_DASHDADOSVENDAS(f.db, 1, 1);
    PRC_EC_GET_DASHGRAF_EVOL_VDAS30(f.db, 1, 1);
    f.db.setStatementRecorder(nullptr);
    // ADD_FAILURE does not stop the test, so one run reports every whole-table read.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
