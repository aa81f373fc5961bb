// Segments, structures and distribution segments saved by their rules: the file name from the
// name, the refusals in their order, the reserved segments' guards, the pair check leaving the
// edited row out, the audit row with its save, deletions refused while linked, and the tree.

#include "salesforce/segmentos.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "salesforce/pdas_config.h"
#include "salesforce/salesforce_schema.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// User 5 "MARIA" of company 1 holding the three registers' rights unless told; segments 1
// TOTAL and 2 PARC seeded; datasets 1 CLIENTES, 2 PRODUTOS, 3 ESTOQUE.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};

    // The session context is static and outlives a test, so it is reset before company 1 and user
    // 5 are put into it. The rights and the audit rows depend on that user, so the context must be
    // filled before a register is saved.
    explicit Fixture(const QString &direito = u"S"_s)
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 5;
        usuario.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // One letter fills the insert, change and delete rights of the three menu items. With "N"
        // the rows still exist but deny, which is a different case from having no rows.
        for (int item : {1, 2, 3})
            db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 2, ?, ?, ?, ?)"_s,
                      {SistemaAdmAfv(), item, direito, direito, direito});
        // Seeded before anything else, so the reserved segments take ids 1 and 2 and the first
        // segment a test saves gets 3. Expected ids and messages below rely on it.
        SemeiaSegmentosReservados(db());
        // The names go in out of alphabetical order, PRODUTOS first, so the sorted list the tree
        // test expects cannot come from the order of insertion.
        db().exec(u"INSERT INTO AFVC_DATASETXML (NOME, TIPO_EXECUCAO) VALUES ('PRODUTOS', '1'),"
                  " ('CLIENTES', '1'), ('ESTOQUE', '1')"_s);
        // A fixed clock lets the creation and audit times be compared for equality.
        db().setFixedClock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    db::Database &db() { return t.db(); }
    // A table name cannot be bound as a query parameter, so it is joined into the SQL; pass
    // literal names, as the tests do.
    int contagem(const QString &tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
    // Goes through GravaSegmento, so the rights and the name rules apply here as well. It uses
    // EXPECT because ASSERT needs a function returning void; the streamed message is evaluated
    // only on failure, when there is a refusal to read.
    int segmento(const QString &nome, const QString &orbelo = u"S"_s)
    {
        RegistroSegmento s;
        s.NOME = nome;
        s.HAB_ORBELO = orbelo;
        const ResultadoCadastro r = GravaSegmento(db(), s);
        EXPECT_FALSE(r.recusa) << r.recusa->mensagem.toStdString();
        return r.id;
    }
};

TEST(Segmentos, ASegmentTakesItsFileNameAndTheServersTime)
{
    Fixture f;
    // The typed name is trimmed and upper-cased before it is stored, and the file name is built
    // from the result: " dia " becomes DIA, then XMLPACKDIA.XML.
    const int id = f.segmento(u" dia "_s);
    EXPECT_EQ(id, 3);
    QSqlQuery q = f.db().exec(u"SELECT NOME, NOME_ARQUIVO_XML, DT_CRIACAO, DT_ALTERACAO, SITUACAO"
                              " FROM AFVC_SEGMENTOS WHERE ID_SEGMENTO = ?"_s,
                              {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"DIA"_s);
    EXPECT_EQ(q.value(1).toString(), u"XMLPACKDIA.XML"_s);
    EXPECT_EQ(q.value(2).toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_EQ(q.value(4).toString(), u"1"_s);
    // Ends the select, so no open cursor stays on the connection during the save that follows.
    q.finish();
    EXPECT_EQ(NomeArquivoXmlSegmento(u"DIA"_s), u"XMLPACKDIA.XML"_s);
    // Saved unchanged in edit: the match is the segment itself.
    RegistroSegmento s;
    s.ID_SEGMENTO = id;
    s.NOME = u"DIA"_s;
    // A save needs at least one solution switched on, otherwise it is refused before the
    // repetition rule under test matters.
    s.HAB_SARVIK = u"S"_s;
    EXPECT_FALSE(GravaSegmento(f.db(), s).recusa);
    // The change time was null after the insert; an edit must fill it even though the name stays
    // the same.
    EXPECT_TRUE(f.db()
                    .scalar(u"SELECT DT_ALTERACAO FROM AFVC_SEGMENTOS WHERE ID_SEGMENTO = ?"_s,
                            {id})
                    .toDateTime()
                    .isValid());
}

TEST(Segmentos, ASaveIsRefusedInTheWindowsOrder)
{
    // An id of 0 is a new segment and 4 edits TARDE. "parc" is refused as PARC, so names are
    // compared after upper-casing, and RASCUNHOPED is reserved although no row holds it. The last
    // case passes with the second solution alone switched on.
    const struct {
        const char *nome;
        const char *orbelo, *sarvik;
        int id;
        const char *mensagem, *campo;
    } casos[] = {
        {"  ", "S", "N", 0, "Informe o nome do segmento!", "NOME"},
        {"parc", "S", "N", 0, "Nome de Segmento PARC é reservado pelo sistema!\nOperação cancelada.",
         "NOME"},
        {"RASCUNHOPED", "S", "N", 0,
         "Nome de Segmento RASCUNHOPED é reservado pelo sistema!\nOperação cancelada.", "NOME"},
        {"NOVO", "N", "N", 0, "Habilite ao menos uma solução Tarvo para utilização do segmento!",
         "HAB_ORBELO"},
        {"DIA", "S", "N", 0,
         "Nome 'DIA' já informado para o cadastro ID: 3\nRepetição não permitida! Operação "
         "cancelada.",
         "NOME"},
        {"DIA", "S", "N", 4,
         "Nome 'DIA' já informado para o cadastro ID: 3\nRepetição não permitida! Operação "
         "cancelada.",
         "NOME"},
        {"NOITE", "N", "S", 0, "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Fixture f;
        // After the two reserved segments DIA gets id 3 and TARDE 4, which is why the repetition
        // messages name ID 3 and the table starts each case with four rows.
        f.segmento(u"DIA"_s);
        f.segmento(u"TARDE"_s);
        RegistroSegmento s;
        s.ID_SEGMENTO = c.id;
        s.NOME = QString::fromUtf8(c.nome);
        s.HAB_ORBELO = QString::fromUtf8(c.orbelo);
        s.HAB_SARVIK = QString::fromUtf8(c.sarvik);
        const ResultadoCadastro r = GravaSegmento(f.db(), s);
        // An empty expected message marks the case that must be saved: four rows become five, and
        // there is no refusal to inspect.
        if (!*c.mensagem) {
            EXPECT_FALSE(r.recusa);
            EXPECT_EQ(f.contagem(u"AFVC_SEGMENTOS"_s), 5);
            continue;
        }
        // Must stop the test when there is no refusal, because the next lines read through it.
        ASSERT_TRUE(r.recusa);
        EXPECT_EQ(r.recusa->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.recusa->campo, QString::fromUtf8(c.campo));
        // Matters for the case that edits segment 4: renaming it to DIA is refused, so it must
        // still be called TARDE.
        EXPECT_EQ(f.db().scalar(u"SELECT NOME FROM AFVC_SEGMENTOS WHERE ID_SEGMENTO = 4"_s),
                  u"TARDE"_s);
        EXPECT_EQ(f.contagem(u"AFVC_SEGMENTOS"_s), 4);
    }
}

TEST(Segmentos, AnUnderscoreALongNameOrNoRightIsRefusedBeforeAnyWrite)
{
    Fixture f;
    RegistroSegmento s;
    s.NOME = u"DIA_1"_s;
    s.HAB_ORBELO = u"S"_s;
    // An underscore, an excessive length and a missing right are thrown as Error, while the rules
    // of the previous test come back in the result. A caller has to handle both.
    EXPECT_THROW(GravaSegmento(f.db(), s), Error);
    // The limit follows from the file name column: XMLPACK and .XML add eleven characters to the
    // name, so the name has to be that much shorter than the column. The error therefore names
    // NOME_ARQUIVO_XML, not NOME.
    s.NOME = QString(TamanhoMaximoNomeSegmento() + 1, u'A');
    try {
        GravaSegmento(f.db(), s);
        ADD_FAILURE() << "a file name longer than its column was saved";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"NOME_ARQUIVO_XML"_s)) << e.message().toStdString();
    }
    // The longest allowed name must still be saved, which pins the limit from the other side.
    s.NOME = QString(TamanhoMaximoNomeSegmento(), u'A');
    EXPECT_FALSE(GravaSegmento(f.db(), s).recusa);

    // Both fixtures put the same user into the shared context. The rights are rows in each
    // database, so the refusal comes from this one's own "N" rows.
    Fixture semDireito(u"N"_s);
    s.NOME = u"DIA"_s;
    EXPECT_THROW(GravaSegmento(semDireito.db(), s), Error);
    EXPECT_THROW(ExcluiSegmento(semDireito.db(), 1), Error);
    // Two rows are the seeded ones: the refused save added nothing and the refused deletion
    // removed nothing.
    EXPECT_EQ(semDireito.contagem(u"AFVC_SEGMENTOS"_s), 2);
}

TEST(Segmentos, TheReservedSegmentsGuardsAreTheWindows)
{
    // These guards take an id and a name and need no database. STATUSPEDIDO has empty texts
    // because it may be changed and deleted, although it is still closed to datasets.
    const struct {
        int id;
        const char *nome;
        const char *alteracao, *exclusao;
    } casos[] = {
        {1, "TOTAL", "Não é permitida a alteração do Segmento TOTAL! Operação cancelada.",
         "Não é permitida a exclusão do Segmento TOTAL! Operação cancelada."},
        {2, "PARC", "Não é permitida a alteração do Segmento PARC! Operação cancelada.",
         "Não é permitida a exclusão do Segmento PARC! Operação cancelada."},
        {7, "RASCUNHOPED", "Não é permitida a alteração do Segmento RASCUNHOPED!\nOperação cancelada.",
         "Não é permitida a exclusão do Segmento RASCUNHOPED!\nOperação cancelada."},
        {8, "STATUSPEDIDO", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromUtf8(c.nome);
        // An empty optional means that the action is allowed; value_or turns it into the empty
        // text the table uses for that.
        EXPECT_EQ(RecusaAlteracaoSegmento(c.id, nome).value_or(QString()),
                  QString::fromUtf8(c.alteracao));
        EXPECT_EQ(RecusaExclusaoSegmento(c.id, nome).value_or(QString()),
                  QString::fromUtf8(c.exclusao));
        // Every reserved one takes no datasets, STATUSPEDIDO too.
        EXPECT_TRUE(SegmentoReservadoDistrib(c.id, nome));
        EXPECT_EQ(RecusaAlteracaoSegmentoDistrib(c.id, nome).value_or(QString()),
                  u"Não é permitida alteração do Segmento "_s + nome + u"!\nOperação cancelada."_s);
    }
    // The counterpart: an ordinary name must not be taken for a reserved one.
    EXPECT_FALSE(SegmentoReservadoDistrib(3, u"DIA"_s));
}

TEST(Segmentos, ASegmentWithDatasetsIsNotDeleted)
{
    Fixture f;
    const int dia = f.segmento(u"DIA"_s);
    const int noite = f.segmento(u"NOITE"_s);
    // The three values are the row's own id, the segment and the dataset; an id of 0 asks for a
    // new row.
    ASSERT_FALSE(GravaSegmentoDistrib(f.db(), {0, dia, 1}).recusa);
    EXPECT_EQ(ExcluiSegmento(f.db(), dia).value_or(QString()),
              u"Segmento está vinculado a um ou mais segmentos de distribuição!\n"
              "Operação cancelada!"_s);
    EXPECT_FALSE(ExcluiSegmento(f.db(), noite));
    // Two seeded segments plus DIA and NOITE make four; NOITE, which had no dataset, is the one
    // that went.
    EXPECT_EQ(f.contagem(u"AFVC_SEGMENTOS"_s), 3);
}

// A clerk deletes a segment while another saves a dataset for it: the deletion waits for the
// segment's row, then finds the link and leaves the segment.
TEST(Segmentos, ADeletionWhileADatasetIsAddedToTheSegmentIsRefused)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    const int dia = f.segmento(u"DIA"_s);
    // Raised after the link is written but before it is committed, so the deletion starts exactly
    // while the link is still invisible to the other connection.
    std::atomic<bool> gravando{false};
    std::optional<QString> recusa;
    tarvo::testing::onTwoWorkstations(f.t, u"segmento"_s, [&](int estacao, db::Database &db) {
        if (estacao == 0) {
            db::Transaction tx(db);
            const ResultadoCadastro r = GravaSegmentoDistrib(db, {0, dia, 1});
            ASSERT_FALSE(r.recusa);
            gravando = true;
            // Keeps the transaction open long enough for the other workstation to reach the
            // segment's row. A deletion that did not wait for it would see no link yet and remove
            // the segment.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
            return;
        }
        // Holds the deletion back until the link is written; run earlier, it could finish first
        // and the test would prove nothing about waiting.
        while (!gravando)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        recusa = ExcluiSegmento(db, dia);
    });
    EXPECT_EQ(recusa, std::optional<QString>(MensagemSegmentoVinculado()));
    // The two seeded segments and DIA remain, together with the link, so the save was kept and the
    // deletion was the one turned away.
    EXPECT_EQ(f.contagem(u"AFVC_SEGMENTOS"_s), 3);
    EXPECT_EQ(f.contagem(u"AFVC_SEGMENTOSDISTRIB"_s), 1);
}

TEST(Estruturas, NumberedFromOneWithASequenceOfTheirOwn)
{
    Fixture f;
    // The values are id, sequence and name. The new row gets id 1 although its sequence is 2, so
    // the two numbers are independent, and the name is stored in upper case.
    const ResultadoCadastro vendedor = GravaEstrutura(f.db(), {0, 2, u"vendedor"_s});
    ASSERT_FALSE(vendedor.recusa);
    EXPECT_EQ(vendedor.id, 1);
    EXPECT_EQ(GravaEstrutura(f.db(), {0, 1, u"SUPERVISOR"_s}).id, 2);
    EXPECT_EQ(f.db().scalar(u"SELECT NOME FROM AFVC_ESTRUTURA_EMPRESA WHERE ID_ESTRUTURA = 1"_s),
              u"VENDEDOR"_s);

    // Structure 1 holds sequence 2 and structure 2 holds sequence 1. Sequence 2 is therefore
    // refused both to a new row and to an edit of structure 2, and the message names the structure
    // that has it. A null sequence counts as not filled in.
    const struct {
        RegistroEstrutura e;
        const char *mensagem, *campo;
    } casos[] = {
        {{0, std::nullopt, u"GERENTE"_s}, "Informe a sequência da estrutura!", "SEQ"},
        {{0, 3, u" "_s}, "Informe o nome da estrutura!", "NOME"},
        {{0, 2, u"GERENTE"_s},
         "Sequência informada já está sendo utilizada pela \nestrutura 1 - VENDEDOR.\n"
         "Operação cancelada!",
         "SEQ"},
        {{2, 2, u"SUPERVISOR"_s},
         "Sequência informada já está sendo utilizada pela \nestrutura 1 - VENDEDOR.\n"
         "Operação cancelada!",
         "SEQ"},
        // The structure keeps its own sequence.
        {{1, 2, u"VENDEDOR EXTERNO"_s}, "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        const ResultadoCadastro r = GravaEstrutura(f.db(), c.e);
        EXPECT_EQ(r.recusa ? r.recusa->mensagem : QString(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.recusa ? r.recusa->campo : QString(), QString::fromUtf8(c.campo));
    }
    // The refused cases added nothing, and the accepted one changed structure 1 in place.
    EXPECT_EQ(f.contagem(u"AFVC_ESTRUTURA_EMPRESA"_s), 2);

    // The handheld belongs to company 2 while the session is in company 1: a link from another
    // company must block the deletion too.
    f.db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, ID_ESTRUTURA) VALUES (2, '01', 2)"_s);
    EXPECT_EQ(ExcluiEstrutura(f.db(), 2).value_or(QString()),
              u"Estrutura está vinculada à um PDA!\nOperação cancelada!"_s);
    EXPECT_FALSE(ExcluiEstrutura(f.db(), 1));
    EXPECT_EQ(f.contagem(u"AFVC_ESTRUTURA_EMPRESA"_s), 1);
}

TEST(SegmentosDistrib, APairOnceAndTheEditedRowLeftOutOfItsOwnCheck)
{
    Fixture f;
    const int dia = f.segmento(u"DIA"_s);
    const ResultadoCadastro primeiro = GravaSegmentoDistrib(f.db(), {0, dia, 1});
    ASSERT_FALSE(primeiro.recusa);
    ASSERT_FALSE(GravaSegmentoDistrib(f.db(), {0, dia, 2}).recusa);
    // Inserted directly, after the two seeded segments and DIA, so it takes id 4, the id one of
    // the cases below uses.
    f.db().exec(u"INSERT INTO AFVC_SEGMENTOS (NOME, SITUACAO) VALUES ('STATUSPEDIDO', '1')"_s);

    // Row 1 is DIA with dataset 1 and row 2 is DIA with dataset 2. Moving row 2 to dataset 1
    // collides with row 1, while row 1 may be saved with its own pair or moved to the free dataset
    // 3. A segment id that does not exist, 99, is refused like an empty one.
    const struct {
        RegistroSegmentoDistrib r;
        const char *mensagem, *campo;
    } casos[] = {
        {{0, 0, 1}, "Informe o segmento para distribuição", "ID_SEGMENTO"},
        {{0, 99, 1}, "Informe o segmento para distribuição", "ID_SEGMENTO"},
        {{0, 1, 1}, "Não é permitido adicionar datasets ao segmento TOTAL!\nOperação cancelada.",
         "ID_SEGMENTO"},
        {{0, 4, 1},
         "Não é permitido adicionar datasets ao segmento STATUSPEDIDO!\nOperação cancelada.",
         "ID_SEGMENTO"},
        {{0, dia, 0}, "Informe o dataset para distribuição", "ID_DATASETXML"},
        {{0, dia, 1},
         "Combinação de Segmento x DataSet XML já existe\npara o cadastro ID: 1. Operação "
         "Cancelada!",
         "ID_SEGMENTO"},
        {{2, dia, 1},
         "Combinação de Segmento x DataSet XML já existe\npara o cadastro ID: 1. Operação "
         "Cancelada!",
         "ID_SEGMENTO"},
        // Unchanged, the row saves: its own pair is no repetition.
        {{1, dia, 1}, "", ""},
        {{1, dia, 3}, "", ""},
    };
    int auditorias = f.contagem(u"AFVC_SEGMENTOSDISTRIB_AUDITORIA"_s);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        const ResultadoCadastro r = GravaSegmentoDistrib(f.db(), c.r);
        EXPECT_EQ(r.recusa ? r.recusa->mensagem : QString(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.recusa ? r.recusa->campo : QString(), QString::fromUtf8(c.campo));
        // An accepted save must add one audit row, even when nothing changed, and a refused one
        // must add none.
        auditorias += r.recusa ? 0 : 1;
        EXPECT_EQ(f.contagem(u"AFVC_SEGMENTOSDISTRIB_AUDITORIA"_s), auditorias);
    }
    // Newest first, so the row read is the one from the last case: row 1 moved to dataset 3.
    QSqlQuery q = f.db().exec(u"SELECT ID_USUARIO, ID_USUARIO_NOME, ID_SEGDISTR, ID_SEGMENTO,"
                              " ID_DATASETXML, DATA_HORA FROM AFVC_SEGMENTOSDISTRIB_AUDITORIA"
                              " ORDER BY ID_AUDITORIA DESC"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(q.value(1).toString(), u"MARIA"_s);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), dia);
    EXPECT_EQ(q.value(4).toInt(), 3);
    EXPECT_EQ(q.value(5).toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
}

TEST(SegmentosDistrib, AFailedAuditLeavesNoRowSaved)
{
    Fixture f;
    const int dia = f.segmento(u"DIA"_s);
    {
        // Makes writes to the audit table fail until the end of this block. The block closes
        // before the next check, so the error caught there can come only from the user name.
        tarvo::testing::FalhaAoGravar falha(f.db(), u"AFVC_SEGMENTOSDISTRIB_AUDITORIA"_s,
                                             u"auditoria recusada"_s);
        EXPECT_ANY_THROW(GravaSegmentoDistrib(f.db(), {0, dia, 1}));
    }
    // The link and its audit row are saved together: when the audit fails, the link must be undone
    // as well.
    EXPECT_EQ(f.contagem(u"AFVC_SEGMENTOSDISTRIB"_s), 0);
    // A user name longer than its column is refused, never cut.
    db::TRyApplicationContextUserData usuario;
    // Same company and user as before, so the rights still hold and the long name is the one thing
    // left to refuse.
    usuario.companyCode = 1;
    usuario.userCode = 5;
    usuario.name = QString(31, u'M');
    db::TRyApplicationContext::SetUserData(usuario);
    try {
        GravaSegmentoDistrib(f.db(), {0, dia, 1});
        ADD_FAILURE() << "saved with a cut user name";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"ID_USUARIO_NOME"_s));
    }
    EXPECT_EQ(f.contagem(u"AFVC_SEGMENTOSDISTRIB"_s), 0);
}

TEST(SegmentosDistrib, TheTreeListsEachSegmentOnceWithItsDatasetsByName)
{
    Fixture f;
    const int dia = f.segmento(u"DIA"_s);
    const int noite = f.segmento(u"NOITE"_s);
    // Has no datasets and, like the seeded TOTAL and PARC, must be absent from the tree, which
    // leaves two entries.
    f.segmento(u"VAZIO"_s);
    // Saved with NOITE first and DIA's datasets as 1, 3, 2, so the expected order cannot be the
    // order of saving.
    for (const RegistroSegmentoDistrib &r : {RegistroSegmentoDistrib{0, noite, 3},
                                             RegistroSegmentoDistrib{0, dia, 1},
                                             RegistroSegmentoDistrib{0, dia, 3},
                                             RegistroSegmentoDistrib{0, dia, 2}})
        ASSERT_FALSE(GravaSegmentoDistrib(f.db(), r).recusa);
    const QList<SegmentoComDatasets> arvore = ArvoreSegmentosDistrib(f.db());
    // Has to stop the test on a wrong size, because the entries are read by index below.
    ASSERT_EQ(arvore.size(), 2);
    EXPECT_EQ(arvore[0].segmento, u"DIA"_s);
    EXPECT_EQ(arvore[0].datasets, (QStringList{u"CLIENTES"_s, u"ESTOQUE"_s, u"PRODUTOS"_s}));
    EXPECT_EQ(arvore[1].segmento, u"NOITE"_s);
    EXPECT_EQ(arvore[1].datasets, QStringList{u"ESTOQUE"_s});
}

TEST(Segmentacao, SearchesMatchTheTypedTextAsTyped)
{
    Fixture f;
    f.segmento(u"DIA"_s);
    // A name containing a wildcard character; it gets id 4, after DIA.
    f.segmento(u"100%"_s);
    DadosSegmentacao d(f.db());
    // The first value picks the column: 1 the id, 2 the name, 3 the file name. The third asks for
    // a partial match and the fourth lists everything. "%" must find only "100%" and "_" nothing,
    // since as LIKE wildcards they would match other rows too. "i" finds DIA, so case is ignored,
    // and "PACKP" finds XMLPACKPARC.XML.
    const struct {
        Pesquisa p;
        QList<int> ids;
    } casos[] = {
        {{2, u"i"_s, true, false}, {3}},
        {{2, u"%"_s, true, false}, {4}},
        {{2, u"DIA"_s, false, false}, {3}},
        {{3, u"PACKP"_s, true, false}, {2}},
        {{1, u"2"_s, false, false}, {2}},
        {{1, u"_"_s, true, false}, {}},
        {{1, u""_s, true, true}, {1, 2, 3, 4}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.p.texto.toStdString());
        d.PesquisaSegmentos(c.p);
        QList<int> ids;
        // The search fills this dataset of the data module again on each call, so the ids have to
        // be collected before the next search.
        db::Dataset &s = d.adodtsAFVC_Segmentos;
        for (s.First(); !s.Eof(); s.Next())
            ids << s.FieldByName(u"ID_SEGMENTO"_s).AsInteger();
        // The order of the results is not under test, so both sides are compared sorted.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
    // An exact search by id leaves the dataset on its one row, so the field is read without
    // calling First. The stored situation "1" must be shown as "Ativo".
    d.PesquisaSegmentos({1, u"1"_s, false, false});
    EXPECT_EQ(d.adodtsAFVC_Segmentos.FieldByName(u"TRAD_SITUACAO"_s).AsString(), u"Ativo"_s);
}

} // namespace
} // namespace tarvo::salesforce
