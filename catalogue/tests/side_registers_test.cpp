/*
 * Exercises the small catalogue registers (brands, classes, units, makers and others) through the
 * shared functions that open, start, save, delete and search them. Most tests loop over registers
 * or cases and take table, key and messages from cadastroInfo, so one body serves many registers.
 * Writes follow one path: AbreTodosCadastro opens the data set, Append or Edit starts the change,
 * NovoRegistroCadastro prepares a new row, and SalvaCadastro checks and stores it. Results are
 * read back by SQL as well as from the data set, including the audit table. The fixture shares the
 * static application context, so it sets that up and clears it again.
 */
#include "catalogue/side_registers.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/tdm_est2.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user 5 holding every right of the registers' items; user 6 holds none.
struct Fixture {
    // Declared before db and dm, so it is built first and destroyed last; both of the others
    // depend on this database.
    TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();
    std::unique_ptr<Tdm_est2> dm;

    Fixture()
    {
        app::registerAuditRoutines();
        // Eight items are enough for ten registers, because two pairs of registers share an item.
        for (int item : {1, 2, 3, 8, 9, 10, 11, 12}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Estoques', 1, ?, 'Cadastro', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, ?, 'S', 'S', 'S')"_s,
                    {item});
        }
        // The context is static and holds a plain pointer to this fixture's database, so the
        // destructor has to take it back.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        dm = std::make_unique<Tdm_est2>(db);
    }
    ~Fixture()
    {
        // The data module goes first, while its database and the context are still in place. The
        // pointer is cleared next, before t is destroyed, so that the context is not left pointing
        // at a dead database.
        dm.reset();
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Writes straight to the table, past the checks, numbering and audit of SalvaCadastro, which
    // also allows rows of another company. Table and key names are put into the text because SQL
    // cannot bind identifiers; the values are bound.
    void insertRow(Cadastro c, int company, const QVariant &code, const QString &description)
    {
        const CadastroInfo &i = cadastroInfo(c);
        db.exec(
            u"INSERT INTO %1 (COD_EMP, %2, DESCRICAO) VALUES (?, ?, ?)"_s.arg(i.tabela, i.chave),
            {company, code, description});
    }

    // A key that suits the register: 3 becomes "U3" where the user types the code and stays the
    // number 3 elsewhere.
    QVariant code(Cadastro c, int n) const
    {
        return cadastroInfo(c).chaveDigitada ? QVariant(u"U%1"_s.arg(n)) : QVariant(n);
    }

    // The data set belongs to dm and is the same one on each call, so its state carries over
    // between steps of a test.
    db::Dataset &rows(Cadastro c) { return datasetCadastro(*dm, c); }

    // A new row with what every register needs to be saved.
    Recusa saveNew(Cadastro c, const QString &description, const QVariant &typedCode = {})
    {
        // The order matters: the row must exist before it is prepared, and the test's own values
        // come after NovoRegistroCadastro so that they stand. The typed key is set only for
        // registers whose code the user enters; for the others typedCode is ignored. On refusal
        // the caller still has the row in insertion and must cancel or correct it.
        db::Dataset &d = rows(c);
        AbreTodosCadastro(d, c, 1);
        d.Append();
        NovoRegistroCadastro(d, c, 1);
        d.FieldByName(u"DESCRICAO"_s).SetValue(description);
        if (c == Cadastro::SetEstoque)
            d.FieldByName(u"SETOR_ABREV"_s).SetValue(u"ABC"_s);
        if (cadastroInfo(c).chaveDigitada)
            d.FieldByName(cadastroInfo(c).chave).SetValue(typedCode);
        return SalvaCadastro(d, c, 1, 5, u"ANA MARIA"_s, u"ANA"_s);
    }
};

} // namespace

TEST(SideRegisters, EveryRegisterHasItsTableKeyItemAndCaption)
{
    EXPECT_EQ(cadastros().size(), 10);
    const CadastroInfo &marcas = cadastroInfo(Cadastro::Marcas);
    EXPECT_EQ(marcas.classe, u"TfrmMarcas"_s);
    EXPECT_EQ(marcas.titulo, u":: Marcas ::"_s);
    EXPECT_EQ(marcas.tabela, u"CE_MARCAS"_s);
    EXPECT_EQ(marcas.item, 2);
    // These registers have separate tables but share one menu item, and with it the rights granted
    // on that item.
    EXPECT_EQ(cadastroInfo(Cadastro::SetorBalanca).item, cadastroInfo(Cadastro::SetEstoque).item);
    EXPECT_EQ(cadastroInfo(Cadastro::Fabricantes).item,
              cadastroInfo(Cadastro::ClassificacaoSIF).item);
    // Guards the lookup itself: asking for a register must return that register's own entry.
    for (Cadastro c : cadastros())
        EXPECT_EQ(cadastroInfo(c).cadastro, c);
}

// Codes run over the whole table: the largest of any company plus one.
TEST(SideRegisters, NewCodeIsTheLargestOfEveryCompanyPlusOne)
{
    Fixture f;
    for (Cadastro c : cadastros()) {
        // Typed keys are not numbered, so the rule does not apply to them.
        if (cadastroInfo(c).chaveDigitada)
            continue;
        SCOPED_TRACE(cadastroInfo(c).classe.toStdString());
        // Company 1 alone would lead to 3, but the 7 of company 2 makes the next code 8. The
        // largest code is not inserted last, so taking the latest row would fail here.
        f.insertRow(c, 1, 1, u"UM"_s);
        f.insertRow(c, 2, 7, u"SETE"_s);
        f.insertRow(c, 1, 2, u"DOIS"_s);
        const Recusa r = f.saveNew(c, u"NOVO"_s);
        ASSERT_TRUE(r.aceita()) << r.mensagem.toStdString();
        EXPECT_EQ(f.rows(c).State(), db::DatasetState::Browse);
        // The new row has code 8 and belongs to company 1, though the 7 it follows on from is
        // company 2's.
        EXPECT_EQ(f.db.scalar(u"SELECT COD_EMP FROM %1 WHERE %2 = 8"_s.arg(cadastroInfo(c).tabela,
                                                                           cadastroInfo(c).chave))
                      .toInt(),
                  1);
        // The next one follows, and an empty table starts at 1.
        ASSERT_TRUE(f.saveNew(c, u"OUTRO"_s).aceita());
        EXPECT_EQ(f.rows(c).FieldByName(cadastroInfo(c).chave).AsInteger(), 9);
    }
    // A second fixture is needed because the tables of f now hold rows. It also points the static
    // context at its own database, so f is not used after this line.
    Fixture empty;
    ASSERT_TRUE(empty.saveNew(Cadastro::Marcas, u"PRIMEIRA"_s).aceita());
    EXPECT_EQ(empty.db.scalar(u"SELECT COD_MARCAS FROM CE_MARCAS"_s).toInt(), 1);
}

TEST(SideRegisters, NewRowsTakeTheRegistersDefaults)
{
    Fixture f;
    // Only the description is given by the test, so the values read below were filled in by the
    // register.
    ASSERT_TRUE(f.saveNew(Cadastro::Classes, u"FRIOS"_s).aceita());
    QSqlQuery q =
        f.db.exec(u"SELECT IMP_LISTA, IMP_ETIQ, PERC_MAX_ACRES, HAB_FRETE_UF FROM CE_CLASSES"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"S"_s);
    EXPECT_EQ(q.value(1).toString(), u"N"_s);
    EXPECT_EQ(q.value(2).toDouble(), 0.0);
    EXPECT_EQ(q.value(3).toString(), u"N"_s);
    // Ends the open result before the next write on the same connection.
    q.finish();

    ASSERT_TRUE(f.saveNew(Cadastro::Fabricantes, u"ACME"_s).aceita());
    EXPECT_EQ(f.db.scalar(u"SELECT HAB_PARA_COMPRAS FROM CE_FABRICANTE"_s).toString(), u"S"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT GERA_PEDIDO_EXCLUSIVO FROM CE_FABRICANTE"_s).toString(), u"N"_s);
}

// The checks of each register, in its order; a refused row stays being inserted.
TEST(SideRegisters, RefusedSavesShowTheRegistersMessages)
{
    // Each case puts one bad value into a row that would otherwise be accepted, so the message can
    // come from that field alone.
    struct Case {
        Cadastro cadastro;
        const char *field;
        QVariant value;
        const char *message;
    };
    const Case cases[] = {
        {Cadastro::Marcas, "DESCRICAO", QVariant(), "Descrição deve ser preenchido(a) !"},
        {Cadastro::SetorBalanca, "DESCRICAO", u"  "_s, "Descrição deve ser preenchido(a) !"},
        {Cadastro::SetEstoque, "SETOR_ABREV", QVariant(),
         "Abreviação do Setor deve ser preenchido(a) !"},
        {Cadastro::Fabricantes, "GERA_PEDIDO_EXCLUSIVO", u"S"_s,
         "Preencher o tipo de movimento do fabricante exclusivo!"},
        {Cadastro::Fabricantes, "HAB_PARA_COMPRAS", QVariant(),
         "Hab. Compras deve ser preenchido(a) !"},
        {Cadastro::Unidades, "VASILHAME", u"S"_s,
         "Não é permitido selecionar os parametros EXIGE VASILHAME e VASILHAME de forma "
         "simultânea"},
        // A text longer than its column, never cut.
        {Cadastro::Fabricantes, "DESCRICAO", u"HIGIENE E LIMPEZA COMETA DEMONSTRAÇÃO"_s,
         "O campo Descrição aceita até 30 caracteres (informados 37)."},
        {Cadastro::SetEstoque, "SETOR_ABREV", u"ABCDEF"_s,
         "O campo Abreviação do Setor aceita até 3 caracteres (informados 6)."},
    };
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        db::Dataset &d = f.rows(c.cadastro);
        AbreTodosCadastro(d, c.cadastro, 1);
        d.Append();
        NovoRegistroCadastro(d, c.cadastro, 1);
        // A valid base row. The case's value is written last and may replace one of these, or a
        // default such as HAB_PARA_COMPRAS.
        d.FieldByName(u"DESCRICAO"_s).SetValue(u"NOME"_s);
        if (c.cadastro == Cadastro::SetEstoque)
            d.FieldByName(u"SETOR_ABREV"_s).SetValue(u"ABC"_s);
        // A unit needs its typed code, and EXIGE_VASILHAME is set beforehand so that the case's
        // VASILHAME 'S' makes the forbidden pair.
        if (c.cadastro == Cadastro::Unidades) {
            d.FieldByName(u"COD_UNID"_s).SetValue(u"CX"_s);
            d.FieldByName(u"EXIGE_VASILHAME"_s).SetValue(u"S"_s);
        }
        d.FieldByName(QString::fromUtf8(c.field)).SetValue(c.value);
        const Recusa r = SalvaCadastro(d, c.cadastro, 1, 5, u"ANA"_s, u"ANA"_s);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.message));
        EXPECT_EQ(r.tipo, u"I"_s);
        EXPECT_EQ(d.State(), db::DatasetState::Insert);
        // Zero holds for repeated registers too, since no case in the list ever stores a row.
        EXPECT_EQ(
            f.db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(cadastroInfo(c.cadastro).tabela)).toInt(),
            0);
        // Drops the refused row, so that the next case can open the same data set afresh.
        d.Cancel();
    }
}

// Units are typed; a code of any company is a duplicate; altering keeps the code.
TEST(SideRegisters, DuplicateUnitCodeIsRefusedInAnyCompany)
{
    Fixture f;
    f.insertRow(Cadastro::Unidades, 2, u"CX"_s, u"CAIXA"_s);
    // The trailing space does not get round the check: "CX " is compared and reported as "CX". The
    // existing unit belongs to company 2 while the new one is for company 1.
    const Recusa r = f.saveNew(Cadastro::Unidades, u"CAIXA"_s, u"CX "_s);
    EXPECT_EQ(r.mensagem, u"Já existe uma unidade cadastrada com o código CX !"_s);
    EXPECT_EQ(f.rows(Cadastro::Unidades).State(), db::DatasetState::Insert);
    // The refused row is still being inserted and has to be given up before another one is
    // started.
    f.rows(Cadastro::Unidades).Cancel();
    ASSERT_TRUE(f.saveNew(Cadastro::Unidades, u"FARDO"_s, u"FD"_s).aceita());
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CE_UNIDADES WHERE COD_UNID = 'FD'"_s).toString(),
              u"FARDO"_s);
}

// A row named by a product of any company stays, with the register's message.
TEST(SideRegisters, DeleteOfARowInUseIsRefusedWithTheRegistersMessage)
{
    Fixture f;
    // Runs on across the registers, because the products of earlier rounds stay in CE_PRODUTOS and
    // need different codes.
    int product = 0;
    for (Cadastro c : cadastros()) {
        const CadastroInfo &i = cadastroInfo(c);
        SCOPED_TRACE(i.classe.toStdString());
        f.insertRow(c, 1, f.code(c, 3), u"EM USO"_s);
        f.insertRow(c, 1, f.code(c, 4), u"LIVRE"_s);
        // The product belongs to company 2 and the row to company 1, which shows that use is
        // checked across companies. Taking the last column tests that a register with several
        // product columns has more than its first one checked.
        if (!i.colunasProduto.isEmpty())
            f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, %1) VALUES (2, ?,"
                      " 'PRODUTO', ?)"_s.arg(i.colunasProduto.last()),
                      {++product, f.code(c, 3)});
        db::Dataset &d = f.rows(c);
        AbreTodosCadastro(d, c, 1);
        ASSERT_TRUE(d.Locate(i.chave, f.code(c, 3)));
        const Recusa r = ExcluiCadastro(d, c, 1, 5, u"ANA"_s);
        if (i.colunasProduto.isEmpty()) {
            EXPECT_TRUE(r.aceita()); // SIF/SISP classes are deleted unchecked
            continue;
        }
        EXPECT_EQ(r.mensagem, i.mensagemEmUso);
        EXPECT_EQ(r.tipo, u"E"_s);
        // Both rows are still there after the refusal; deleting the unused one below brings the
        // count to 1.
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(i.tabela)).toInt(), 2);

        ASSERT_TRUE(d.Locate(i.chave, f.code(c, 4)));
        ASSERT_TRUE(ExcluiCadastro(d, c, 1, 5, u"ANA"_s).aceita());
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(i.tabela)).toInt(), 1);
        QSqlQuery q = f.db.exec(u"SELECT ROTINA, TABELA, USUARIO, ACAO, FLASH_ANTERIOR,"
                                " FLASH_ATUAL FROM TLOG_CADASTRO WHERE TABELA = ?"_s,
                                {i.tabela});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), i.unidade);
        EXPECT_EQ(q.value(3).toString(), u"EXCLUIR"_s);
        // For a deletion the removed row's image goes into FLASH_ATUAL and FLASH_ANTERIOR stays
        // empty, unlike an alteration, which fills both.
        EXPECT_TRUE(q.value(4).toString().isEmpty());
        EXPECT_TRUE(q.value(5).toString().contains(u"DESCRICAO: LIVRE|"_s));
    }
}

TEST(SideRegisters, UnitUsedOnlyAsAConversionUnitCannotBeDeleted)
{
    Fixture f;
    f.insertRow(Cadastro::Unidades, 1, u"CX"_s, u"CAIXA"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, UNID, FATORUN) VALUES (1, 1, 'UN',"
              " 'CX')"_s);
    // CX appears only in FATORUN and UN only in UNID, so both columns count. UN has no row in
    // CE_UNIDADES, which shows that the answer comes from the products.
    EXPECT_TRUE(CadastroEmUso(f.db, Cadastro::Unidades, u"CX"_s));
    EXPECT_TRUE(CadastroEmUso(f.db, Cadastro::Unidades, u"UN"_s));
    EXPECT_FALSE(CadastroEmUso(f.db, Cadastro::Unidades, u"KG"_s));
}

// Altering writes one audit record with the changed fields' old values and the new image.
TEST(SideRegisters, AlteringWritesAnAuditRecordWithBothImages)
{
    Fixture f;
    for (Cadastro c : {Cadastro::Marcas, Cadastro::Unidades, Cadastro::Embalagem}) {
        const CadastroInfo &i = cadastroInfo(c);
        SCOPED_TRACE(i.classe.toStdString());
        f.insertRow(c, 1, f.code(c, 3), u"ANTIGA"_s);
        db::Dataset &d = f.rows(c);
        AbreTodosCadastro(d, c, 1);
        // The table holds just the row inserted above, so the opened data set already stands on
        // it.
        d.Edit();
        d.FieldByName(u"DESCRICAO"_s).SetValue(u"NOVA"_s);
        // The two names differ on purpose: the audit record must carry the fifth argument, ANA
        // MARIA, and not the sixth.
        ASSERT_TRUE(SalvaCadastro(d, c, 1, 5, u"ANA MARIA"_s, u"ANA"_s).aceita());
        EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM %1"_s.arg(i.tabela)).toString(), u"NOVA"_s);
        QSqlQuery q = f.db.exec(u"SELECT ROTINA, TABELA, USUARIO, ACAO, FLASH_ANTERIOR,"
                                " FLASH_ATUAL FROM TLOG_CADASTRO WHERE TABELA = ?"_s,
                                {i.tabela});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), i.unidade);
        EXPECT_EQ(q.value(2).toString(), u"ANA MARIA"_s);
        EXPECT_EQ(q.value(3).toString(), u"SALVAR"_s);
        EXPECT_EQ(q.value(4).toString(), u"DESCRICAO: ANTIGA|"_s);
        EXPECT_TRUE(q.value(5).toString().contains(u"DESCRICAO: NOVA|"_s));
        // Exactly one record per alteration.
        EXPECT_FALSE(q.next());
    }
    // A new row writes none.
    ASSERT_TRUE(f.saveNew(Cadastro::Tipos, u"NOVO"_s).aceita());
    // Three registers were altered above, one record each, and the insertion of the Tipos row
    // leaves the count at 3.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s).toInt(), 3);
}

TEST(SideRegisters, SifClassesCarryCreationAndAlterationStamps)
{
    Fixture f;
    const QDateTime clock(QDate(2026, 3, 4), QTime(10, 20, 30));
    // With the clock fixed, the stamps can be compared exactly.
    f.db.setFixedClock(clock);
    ASSERT_TRUE(f.saveNew(Cadastro::ClassificacaoSIF, u"BOVINOS"_s).aceita());
    QSqlQuery q = f.db.exec(u"SELECT ATIVO, USUARIO_CAD, DATA_CAD, USUARIO_ALT FROM"
                            " CE_CLASSE_SIF"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"S"_s);
    // The stamp takes the last argument of SalvaCadastro: saveNew passes ANA MARIA for the audit
    // and ANA for this column.
    EXPECT_EQ(q.value(1).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(2)), clock);
    // The alteration user stays NULL until the row is first changed.
    EXPECT_TRUE(q.value(3).isNull());
    q.finish();

    db::Dataset &d = f.rows(Cadastro::ClassificacaoSIF);
    // No new search is needed: after the save the data set still stands on the new row.
    d.Edit();
    d.FieldByName(u"DESCRICAO"_s).SetValue(u"SUINOS"_s);
    ASSERT_TRUE(SalvaCadastro(d, Cadastro::ClassificacaoSIF, 1, 5, u"BIA"_s, u"BIA"_s).aceita());
    q = f.db.exec(u"SELECT USUARIO_CAD, USUARIO_ALT, DATA_ALT FROM CE_CLASSE_SIF"_s);
    ASSERT_TRUE(q.next());
    // The creator is kept when somebody else alters the row; only the alteration columns take BIA.
    EXPECT_EQ(q.value(0).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(1).toString(), u"BIA"_s);
    EXPECT_EQ(db::toDateTime(q.value(2)), clock);
}

// Searches list the current company's rows only; "Todos os registros" too.
TEST(SideRegisters, SearchesListTheCurrentCompanysRows)
{
    Fixture f;
    f.insertRow(Cadastro::Marcas, 1, 1, u"Café Pilão"_s);
    f.insertRow(Cadastro::Marcas, 1, 12, u"NESTLE"_s);
    f.insertRow(Cadastro::Marcas, 2, 13, u"CAFE DE OUTRA"_s);
    db::Dataset &d = f.rows(Cadastro::Marcas);
    // The flag true matches part of the text, here ignoring case and accents, so CAFE finds "Café
    // Pilão". With false the whole description must match and nothing is found.
    PesquisaCadastro(d, Cadastro::Marcas, OpcaoPesquisa::Descricao, true, u"CAFE"_s, 1);
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(u"COD_MARCAS"_s).AsInteger(), 1);
    PesquisaCadastro(d, Cadastro::Marcas, OpcaoPesquisa::Descricao, false, u"CAFE"_s, 1);
    EXPECT_EQ(d.RecordCount(), 0);
    PesquisaCadastro(d, Cadastro::Marcas, OpcaoPesquisa::Codigo, false, u"12"_s, 1);
    EXPECT_EQ(d.RecordCount(), 1);
    // A partial code search treats the number as text: "1" finds 1 and 12, while 13 is left out as
    // a row of company 2.
    PesquisaCadastro(d, Cadastro::Marcas, OpcaoPesquisa::Codigo, true, u"1"_s, 1);
    EXPECT_EQ(d.RecordCount(), 2);
    AbreTodosCadastro(d, Cadastro::Marcas, 1);
    EXPECT_EQ(d.RecordCount(), 2);

    f.db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
              " (1, 1, 'FRIOS', 'FRI'), (1, 2, 'SECOS', 'SEC')"_s);
    db::Dataset &s = f.rows(Cadastro::SetEstoque);
    // An exact search by abbreviation ignores case as well: "sec" finds SEC.
    PesquisaCadastro(s, Cadastro::SetEstoque, OpcaoPesquisa::Abreviacao, false, u"sec"_s, 1);
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(s.FieldByName(u"COD_SET"_s).AsInteger(), 2);
}

// Without the right the write is refused, whatever the window shows.
TEST(SideRegisters, SavingWithoutTheRightIsRefused)
{
    Fixture f;
    db::Dataset &d = f.rows(Cadastro::Marcas);
    AbreTodosCadastro(d, Cadastro::Marcas, 1);
    d.Append();
    NovoRegistroCadastro(d, Cadastro::Marcas, 1);
    d.FieldByName(u"DESCRICAO"_s).SetValue(u"X"_s);
    // A missing right is raised as an exception, unlike the register's own checks, which come back
    // as a Recusa with a message.
    EXPECT_THROW(SalvaCadastro(d, Cadastro::Marcas, 1, 6, u"ZE"_s, u"ZE"_s), Error);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MARCAS"_s).toInt(), 0);
}

TEST(SideRegisters, ContainerUnitInUseCannotStopBeingAContainer)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, VASILHAME) VALUES"
              " (1, 'GF', 'GARRAFEIRA', 'S'), (1, 'CX', 'CAIXA', 'N')"_s);
    // Product 1, in unit GF, is the container of product 2, so GF is in use. Product 3, in unit
    // CX, is likewise the container of product 4, but CX is stored with VASILHAME 'N'.
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, UNID, COD_PROD_VASILHAME) VALUES"
              " (1, 1, 'GF', NULL), (1, 2, 'UN', 1), (1, 3, 'CX', NULL), (1, 4, 'UN', 3)"_s);
    EXPECT_TRUE(VasilhameEmUso(f.db, 1, u"GF"_s));
    EXPECT_FALSE(VasilhameEmUso(f.db, 1, u"CX"_s)); // the stored unit is no container
    // The same unit code counts for its own company only.
    EXPECT_FALSE(VasilhameEmUso(f.db, 2, u"GF"_s));
    EXPECT_TRUE(mensagemVasilhamesSimultaneos(u"S"_s, u"S"_s).startsWith(u"Não é permitido"_s));
    EXPECT_TRUE(mensagemVasilhamesSimultaneos(u"S"_s, u"N"_s).isEmpty());
}
