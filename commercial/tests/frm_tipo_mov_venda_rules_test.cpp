#include "commercial/frm_tipo_mov_venda_rules.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Company 1; user 5 holds every right of the register, user 6 none. Company 2 holds type 41,
// the largest code of the table; company 1 holds type 7 "VENDA" with branch rows for 1 and 2.
struct TipoMovVendaRules : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema}};
    db::Database &db = t.db();
    SessaoTipoMov ana{1, 5, u"ANA"_s};
    SessaoTipoMov semDireito{1, 6, u"BIA"_s};
    db::Dataset tipos{db};
    db::Dataset filiais{db};

    TipoMovVendaRules()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 1, 12, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, APELIDO, TIPO, ATIVO)"
                " VALUES (2, 41, 'OUTRA EMPRESA', 'OUTRA', 'S', 'S'),"
                " (1, 7, 'VENDA', 'VENDA', 'S', 'S')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTOXNF (COD_EMP, COD_TIPOMOVTO, COD_DIV, COD_TRAT_EST_PF)"
                " VALUES (1, 7, 1, 10), (1, 7, 2, 10), (2, 7, 1, 10)"_s);
    }

    void abreTipos()
    {
        const ComandoTiposMovimento c = PesquisaTiposMovimento(1, 0, QString(), false, true);
        tipos.setSql(c.sql);
        tipos.setParams(c.params);
        tipos.setUpdateTable(u"VD_TIPOMOVTO"_s);
        tipos.SetCachedUpdates(true);
        tipos.Open();
    }

    void novoTipo(const QString &descricao)
    {
        abreTipos();
        tipos.Append();
        tipos.FieldByName(u"COD_TIPO_OP"_s).SetValue(0);
        tipos.FieldByName(u"DESCRICAO"_s).SetValue(descricao);
        tipos.FieldByName(u"APELIDO"_s).SetValue(descricao);
        tipos.FieldByName(u"TIPO"_s).SetValue(u"S"_s);
        tipos.FieldByName(u"TIPO_FISC"_s).SetValue(1);
        AbreFiliaisTipoMovimento(filiais, 1, 0);
    }

    void novaFilial(int filial)
    {
        filiais.Append();
        filiais.FieldByName(u"COD_DIV"_s).SetValue(filial);
        filiais.FieldByName(u"COD_TRAT_EST_PF"_s).SetValue(11);
        filiais.Post();
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

TEST_F(TipoMovVendaRules, NewTypeTakesTheTableWideNextCodeWithItsBranchRowsInOneSave)
{
    novoTipo(u"BONIFICACAO"_s);
    novaFilial(1);
    novaFilial(3);
    GravaTipoMovimento(db, tipos, &filiais, ana);

    EXPECT_EQ(tipos.FieldByName(u"COD_TIPO_OP"_s).AsInteger(), 42);
    EXPECT_EQ(count(u"SELECT COD_EMP FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 42"_s), 1);
    EXPECT_EQ(
        db.scalar(u"SELECT USUARIO_ALT FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 42"_s).toString(),
        u"ANA"_s);
    EXPECT_FALSE(
        db.scalar(u"SELECT DATA_HORA_ALT FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 42"_s).isNull());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_EMP = 1"
                    " AND COD_TIPOMOVTO = 42 AND COD_TRAT_EST_PF = 11"_s),
              2);
    EXPECT_FALSE(tipos.UpdatesPending());
    EXPECT_FALSE(filiais.UpdatesPending());
}

TEST_F(TipoMovVendaRules, FailureWritingTheBranchRowsLeavesNoTypeAndKeepsTheCaches)
{
    novoTipo(u"BONIFICACAO"_s);
    novaFilial(1);
    novaFilial(1); // the same branch twice: the second insert breaks the key
    EXPECT_THROW(GravaTipoMovimento(db, tipos, &filiais, ana), Error);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO WHERE COD_EMP = 1"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_TIPOMOVTO <> 7"_s), 0);
    // Still inserting, with what the user typed and both branch rows pending.
    EXPECT_EQ(tipos.State(), db::DatasetState::Insert);
    EXPECT_EQ(tipos.FieldByName(u"DESCRICAO"_s).AsString(), u"BONIFICACAO"_s);
    EXPECT_EQ(tipos.FieldByName(u"COD_TIPO_OP"_s).AsInteger(), 0);
    EXPECT_EQ(filiais.RecordCount(), 2);

    // Mended, the same save goes through.
    filiais.Last();
    filiais.Edit();
    filiais.FieldByName(u"COD_DIV"_s).SetValue(2);
    filiais.Post();
    GravaTipoMovimento(db, tipos, &filiais, ana);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_TIPOMOVTO = 42"_s), 2);
}

TEST_F(TipoMovVendaRules, EditKeepsTheCodeAndWritesChangedBranchRows)
{
    abreTipos();
    ASSERT_TRUE(tipos.Locate(u"COD_TIPO_OP"_s, 7));
    tipos.Edit();
    tipos.FieldByName(u"APELIDO"_s).SetValue(u"VENDA NORMAL"_s);
    AbreFiliaisTipoMovimento(filiais, 1, 7);
    ASSERT_EQ(filiais.RecordCount(), 2);
    filiais.First();
    filiais.Delete();
    GravaTipoMovimento(db, tipos, &filiais, ana);

    EXPECT_EQ(db.scalar(u"SELECT APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = 1"
                        " AND COD_TIPO_OP = 7"_s)
                  .toString(),
              u"VENDA NORMAL"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_EMP = 1"
                    " AND COD_TIPOMOVTO = 7"_s),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO"_s), 2);
}

TEST_F(TipoMovVendaRules, DeleteTakesTheBranchRowsWithTheType)
{
    ExcluiTipoMovimento(db, ana, 7);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO WHERE COD_EMP = 1"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_EMP = 1"_s), 0);
    // Another company's rows stay.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_EMP = 2"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO WHERE COD_EMP = 2"_s), 1);
}

TEST_F(TipoMovVendaRules, SaveAndDeleteWithoutTheRightWriteNothing)
{
    novoTipo(u"BONIFICACAO"_s);
    EXPECT_THROW(GravaTipoMovimento(db, tipos, &filiais, semDireito), Error);
    EXPECT_EQ(tipos.State(), db::DatasetState::Insert);
    tipos.Cancel();
    ASSERT_TRUE(tipos.Locate(u"COD_TIPO_OP"_s, 7));
    tipos.Edit();
    tipos.FieldByName(u"APELIDO"_s).SetValue(u"X"_s);
    EXPECT_THROW(GravaTipoMovimento(db, tipos, &filiais, semDireito), Error);
    EXPECT_THROW(ExcluiTipoMovimento(db, semDireito, 7), Error);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO"_s), 2);
    EXPECT_EQ(db.scalar(u"SELECT APELIDO FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 7"_s).toString(),
              u"VENDA"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF"_s), 3);
}

TEST_F(TipoMovVendaRules, InUseGuardsKeepTheCompanyScope)
{
    EXPECT_EQ(VerificaUsoTipoMovimento(db, 1, 7), QString());
    // Another company's order and deduction do not count.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, TIPO_MOVTO) VALUES (2, 1, 7)"_s);
    db.exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_EMP, COD_VERBAXTPMOVTO, COD_DIV,"
            " COD_TIPO_OP, COD_VEND) VALUES (2, 1, 1, 7, 1)"_s);
    EXPECT_EQ(VerificaUsoTipoMovimento(db, 1, 7), QString());

    db.exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_EMP, COD_VERBAXTPMOVTO, COD_DIV,"
            " COD_TIPO_OP, COD_VEND) VALUES (1, 2, 1, 7, 1)"_s);
    EXPECT_EQ(VerificaUsoTipoMovimento(db, 1, 7),
              S("Tipo de movimento não pode ser excluído, pois está vinculado à\r"
                "um cadastro de Dedução de Verba x Tipo de Movimento.\rOperação cancelada!"));
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, TIPO_MOVTO) VALUES (1, 1, 7)"_s);
    EXPECT_EQ(VerificaUsoTipoMovimento(db, 1, 7),
              S("Tipo de movimento não pode ser excluído, pois já\r"
                "foi utilizado. Operação cancelada!"));
}

TEST_F(TipoMovVendaRules, SaveChecks)
{
    db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, TIPO_MOVTO) VALUES"
            " (1, 1, 'CAIXA 1', 7), (2, 1, 'OUTRA', 8)"_s);
    const FilialTipoMovimento completa{1, {1, 2, 3, 4, 5}};
    const FilialTipoMovimento semMei{1, {1, 2, 3, 4, QVariant()}};
    const FilialTipoMovimento semFilial{QVariant(), {1, 2, 3, 4, 5}};
    const auto tipo = [](const QString &descricao, const QString &apelido) {
        TipoMovimentoEditado t;
        t.empresa = 1;
        t.codigo = 8;
        t.descricao = descricao;
        t.apelido = apelido;
        t.ativo = u"S"_s;
        t.desconto = u"N"_s;
        return t;
    };
    struct Case {
        const char *name;
        TipoMovimentoEditado tipo;
        QString mensagem;
        PaginaTipoMov pagina;
        CampoTipoMov campo;
    };
    const QString avancado = S("Modalidade Avançada selecionada, obrigatório informar os campos "
                               "de Filial e Tratamento Fiscal no ESTADO.");
    std::vector<Case> cases;
    cases.push_back({"fine", tipo(u"VENDA"_s, u"VENDA"_s), QString(), PaginaTipoMov::Nenhuma,
                     CampoTipoMov::Nenhum});
    cases.push_back({"no description", tipo(u" "_s, u"VENDA"_s), S("Informe a descrição."),
                     PaginaTipoMov::Detalhe, CampoTipoMov::Descricao});
    cases.push_back({"no short name", tipo(u"VENDA"_s, QString()), S("Informe o apelido."),
                     PaginaTipoMov::Detalhe, CampoTipoMov::Apelido});
    cases.push_back({"reserved description", tipo(u"PEDIDO RASCUNHO AFV"_s, u"PED"_s),
                     S("Descrição 'PEDIDO RASCUNHO AFV' é reservada ao sistema! \r"
                       "Utilize outra para realizar o cadastro."),
                     PaginaTipoMov::Detalhe, CampoTipoMov::Descricao});
    cases.push_back({"reserved short name, whatever the description",
                     tipo(u"QUALQUER"_s, u"RECARGA PE"_s),
                     S("Apelido 'RECARGA PE' é reservado ao sistema! \r"
                       "Utilize outro para realizar o cadastro."),
                     PaginaTipoMov::Detalhe, CampoTipoMov::Apelido});
    TipoMovimentoEditado t = tipo(u"VENDA"_s, u"VENDA"_s);
    t.tipoFisc = 1;
    cases.push_back({"advanced without branch rows", t, avancado, PaginaTipoMov::Fiscal,
                     CampoTipoMov::Filiais});
    t.filiais = {completa, semMei};
    cases.push_back({"advanced, MEI in the state empty", t, avancado, PaginaTipoMov::Fiscal,
                     CampoTipoMov::Filiais});
    t.filiais = {semFilial};
    cases.push_back(
        {"advanced, no branch", t, avancado, PaginaTipoMov::Fiscal, CampoTipoMov::Filiais});
    t.filiais = {completa}; // out-of-state treatments may stay empty
    cases.push_back(
        {"advanced, complete", t, QString(), PaginaTipoMov::Nenhuma, CampoTipoMov::Nenhum});
    t = tipo(u"VENDA"_s, u"VENDA"_s);
    t.codigo = 7;
    t.ativo = u"N"_s;
    cases.push_back({"inactivating a type a cash register uses", t,
                     S("Tipo de movimento vinculado a um cadastro de Caixa, inativação "
                       "impossibilitada."),
                     PaginaTipoMov::Nenhuma, CampoTipoMov::Ativo});
    t.codigo = 8; // only another company's register uses 8
    cases.push_back({"inactivating a type no register of the company uses", t, QString(),
                     PaginaTipoMov::Nenhuma, CampoTipoMov::Nenhum});
    t = tipo(u"VENDA"_s, u"VENDA"_s);
    t.desconto = u"S"_s;
    cases.push_back({"discount without percentage", t,
                     S("Tipo de Movimento com Desconto, deve se indicar o percentual referente."),
                     PaginaTipoMov::Detalhe, CampoTipoMov::PercDesc});
    t.percDesc = 5.5;
    cases.push_back(
        {"discount with percentage", t, QString(), PaginaTipoMov::Nenhuma, CampoTipoMov::Nenhum});

    for (const Case &c : cases) {
        const RecusaTipoMov r = ValidaTipoMovimento(db, c.tipo);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.name;
        EXPECT_EQ(r.pagina, c.pagina) << c.name;
        EXPECT_EQ(r.campo, c.campo) << c.name;
    }
}

TEST_F(TipoMovVendaRules, ReservedAndSystemTypes)
{
    EXPECT_TRUE(TipoMovimentoSistema(2));
    EXPECT_FALSE(TipoMovimentoSistema(4));
    EXPECT_TRUE(TipoMovimentoReservado(u"RECARGA PRONTA ENTREGA"_s, u"RECARGA PE"_s));
    EXPECT_TRUE(TipoMovimentoReservado(u"OUTRA"_s, u"PED RASCUNHO AFV"_s));
    EXPECT_FALSE(TipoMovimentoReservado(u"VENDA"_s, u"VENDA"_s));
    EXPECT_EQ(msgTipoPadraoExclusao(2, u"TROCA"_s),
              S("O tipo de Movimento 2 - TROCA não pode ser excluído, pois é um valor padrão do "
                "sistema.\rOperação cancelada!"));
}

TEST_F(TipoMovVendaRules, SearchShowsTheCurrentCompanyOnly)
{
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, APELIDO) VALUES"
            " (1, 17, 'DEVOLUCAO', 'DEV'), (2, 70, 'VENDA EXTERNA', 'VE')"_s);
    const auto codes = [this](const ComandoTiposMovimento &c) {
        QList<int> out;
        QSqlQuery q = db.exec(c.sql, c.params);
        while (q.next())
            out << q.value(u"COD_TIPO_OP"_s).toInt();
        return out;
    };
    EXPECT_EQ(codes(PesquisaTiposMovimento(1, 0, QString(), false, true)), (QList<int>{7, 17}));
    EXPECT_EQ(codes(PesquisaTiposMovimento(1, 1, QString(), false, true)), (QList<int>{17, 7}));
    EXPECT_EQ(codes(PesquisaTiposMovimento(1, 0, u"7"_s, false, false)), (QList<int>{7}));
    EXPECT_EQ(codes(PesquisaTiposMovimento(1, 0, u"7"_s, true, false)), (QList<int>{7, 17}));
    EXPECT_EQ(codes(PesquisaTiposMovimento(1, 1, u"venda"_s, true, false)), (QList<int>{7}));
    EXPECT_EQ(codes(PesquisaTiposMovimento(1, 1, u"VEND"_s, false, false)), QList<int>{});
}

// Typed text is matched as it stands, the same on both engines: "%", "_" and "\" are no
// wildcards nor an escape.
TEST_F(TipoMovVendaRules, SearchBySimilarityMatchesTypedTextLiterally)
{
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, APELIDO) VALUES"
            " (1, 30, 'DESCONTO 10%', 'D1'), (1, 31, 'DESCONTO 100', 'D2'),"
            " (1, 32, 'TROCA_LOJA', 'T1'), (1, 33, 'TROCAXLOJA', 'T2'),"
            " (1, 34, 'ENTRADA\\SAIDA', 'E1'), (1, 35, 'ENTRADA SAIDA', 'E2')"_s);
    const auto codes = [this](const QString &text) {
        const ComandoTiposMovimento c = PesquisaTiposMovimento(1, 1, text, true, false);
        QList<int> out;
        QSqlQuery q = db.exec(c.sql, c.params);
        while (q.next())
            out << q.value(u"COD_TIPO_OP"_s).toInt();
        return out;
    };
    EXPECT_EQ(codes(u"10%"_s), QList<int>{30});
    EXPECT_EQ(codes(u"a_l"_s), QList<int>{32});
    EXPECT_EQ(codes(u"A\\S"_s), QList<int>{34});
    EXPECT_EQ(codes(u"DESCONTO"_s), (QList<int>{30, 31}));
}

TEST_F(TipoMovVendaRules, TwoWorkstationsSavingNewTypesNeverShareACode)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the counter lock is PostgreSQL's";
    constexpr int perThread = 15;
    const QString prefixes[2] = {u"A"_s, u"B"_s};
    onTwoWorkstations(t, u"concorrente"_s, [&](int index, db::Database &conn) {
        for (int i = 0; i < perThread; ++i) {
            db::Dataset rows(conn);
            db::Dataset branches(conn);
            const ComandoTiposMovimento c = PesquisaTiposMovimento(1, 0, QString(), false, true);
            rows.setSql(c.sql);
            rows.setParams(c.params);
            rows.setUpdateTable(u"VD_TIPOMOVTO"_s);
            rows.SetCachedUpdates(true);
            rows.Open();
            rows.Append();
            rows.FieldByName(u"COD_TIPO_OP"_s).SetValue(0);
            const QString name = prefixes[index] + QString::number(i);
            rows.FieldByName(u"DESCRICAO"_s).SetValue(name);
            rows.FieldByName(u"APELIDO"_s).SetValue(name);
            AbreFiliaisTipoMovimento(branches, 1, 0);
            branches.Append();
            branches.FieldByName(u"COD_DIV"_s).SetValue(1);
            branches.Post();
            GravaTipoMovimento(conn, rows, &branches, ana);
        }
    });
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT COD_TIPO_OP) FROM VD_TIPOMOVTO WHERE COD_EMP = 1"
                    " AND COD_TIPO_OP > 41"_s),
              2 * perThread);
    EXPECT_EQ(count(u"SELECT MAX(COD_TIPO_OP) FROM VD_TIPOMOVTO"_s), 41 + 2 * perThread);
    // Every type kept its own branch row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_TIPOMOVTO > 41"_s),
              2 * perThread);
}

} // namespace
