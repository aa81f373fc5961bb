#include "catalogue/fiscal_texts.h"

#include "catalogue/catalogue_menu.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const Operador kOperador{1, 5, u"MARIA"_s};

// Company 1, user 5 holding every right of the register (user 6 may only alter). Company 2
// has texts 10 and 57; company 1 has text 3.
struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema},
        u"CREATE TABLE TCFO (COD_EMP INTEGER NOT NULL, COD_CFO INTEGER NOT NULL,"
        " COD_FISCAL VARCHAR(5), DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_CFO))"_s};
    db::Database &db = t.db();
    db::Dataset rows{db};

    Fixture()
    {
        app::registerAuditRoutines();
        seedCatalogueMenu(db);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 14, 'S', 'S', 'S'),"
                " (1, 6, 'Estoques', 1, 14, 'N', 'S', 'N')"_s);
        insertText(2, 10, u"OUTRA EMPRESA A"_s);
        insertText(2, 57, u"OUTRA EMPRESA B"_s);
        insertText(1, 3, u"ISENTO CONFORME RICMS"_s);
        abreTextosFiscais(rows, 1);
    }

    void insertText(int company, int code, const QString &text)
    {
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, APL_TXT_FIS_TODOS_CLI,"
                " TRIB_ICMS, ESCRITURACAO_LV_ICMS, TRIB_ICMS_ECF) VALUES (?, ?, ?, 'S', '40', '0',"
                " '98')"_s,
                {company, code, text});
    }

    void typeNew(const QString &text, const QString &situation = u"00"_s,
                 const QString &bookkeeping = u"2"_s)
    {
        rows.Append();
        rows.FieldByName(u"DESCRICAO"_s).SetValue(text);
        rows.FieldByName(u"APL_TXT_FIS_TODOS_CLI"_s).SetValue(u"S"_s);
        rows.FieldByName(u"TRIB_ICMS"_s).SetValue(situation);
        rows.FieldByName(u"ESCRITURACAO_LV_ICMS"_s).SetValue(bookkeeping);
    }

    int count(const QString &sql, const QVariantList &values = {})
    {
        return db.scalar(sql, values).toInt();
    }

    struct Audit {
        QString routine, table, user, action, before, after;
    };
    QList<Audit> audits()
    {
        QList<Audit> out;
        QSqlQuery q = db.exec(u"SELECT ROTINA, TABELA, USUARIO, ACAO, FLASH_ANTERIOR,"
                              " FLASH_ATUAL FROM TLOG_CADASTRO"_s);
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
        return out;
    }
};

QList<int> codes(db::Dataset &rows)
{
    QList<int> out;
    for (rows.First(); !rows.Eof(); rows.Next())
        out.append(rows.FieldByName(u"COD_FISCAL"_s).AsInteger());
    return out;
}

TEST(FiscalTexts, ANewTextTakesTheCodeAfterEveryCompanysAndWritesNoAudit)
{
    Fixture f;
    f.typeNew(u"SUSPENSO"_s);
    EXPECT_EQ(gravaTextoFiscal(f.rows, kOperador), Verificacao::Aceita);
    EXPECT_EQ(f.rows.State(), db::DatasetState::Browse);

    f.typeNew(u"DIFERIDO"_s);
    EXPECT_EQ(gravaTextoFiscal(f.rows, kOperador), Verificacao::Aceita);

    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_EMP = 1 AND COD_FISCAL = 58"
                      " AND DESCRICAO = 'SUSPENSO'"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_EMP = 1 AND COD_FISCAL = 59"_s),
              1);
    EXPECT_TRUE(f.audits().isEmpty());
}

TEST(FiscalTexts, CodesNeverRepeatAcrossCompaniesOrWorkstations)
{
    Fixture f;
    // Another workstation stored 70 since the last code was drawn.
    f.typeNew(u"PRIMEIRO"_s);
    gravaTextoFiscal(f.rows, kOperador);
    f.insertText(2, 70, u"DE OUTRA ESTACAO"_s);
    f.typeNew(u"SEGUNDO"_s);
    gravaTextoFiscal(f.rows, kOperador);
    EXPECT_EQ(f.count(u"SELECT COD_FISCAL FROM CE_FISCAL WHERE DESCRICAO = 'SEGUNDO'"_s), 71);

    // A code already used by another company is refused by the table itself.
    EXPECT_THROW(f.insertText(1, 57, u"REPETIDO"_s), Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_FISCAL = 57"_s), 1);
}

TEST(FiscalTexts, ChecksRefuseTheSaveAndWriteNothing)
{
    const struct {
        const char *situation;
        const char *bookkeeping;
        Verificacao expected;
    } cases[] = {
        {"", "0", Verificacao::TributacaoInvalida},
        {"   ", "1", Verificacao::TributacaoInvalida},
        {"", "9", Verificacao::TributacaoInvalida}, // the situation is checked first
        {"60", "", Verificacao::TipoEscrituracaoInvalido},
        {"60", "3", Verificacao::TipoEscrituracaoInvalido},
        {"101", "1", Verificacao::Aceita},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situation + std::string("/") + c.bookkeeping);
        Fixture f;
        f.typeNew(u"TEXTO"_s, QString::fromUtf8(c.situation), QString::fromUtf8(c.bookkeeping));
        EXPECT_EQ(gravaTextoFiscal(f.rows, kOperador), c.expected);
        const bool saved = c.expected == Verificacao::Aceita;
        EXPECT_EQ(f.rows.State(), saved ? db::DatasetState::Browse : db::DatasetState::Insert);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE DESCRICAO = 'TEXTO'"_s),
                  saved ? 1 : 0);
    }
}

TEST(FiscalTexts, AlteringWritesOneAuditRecordWithTheOldValuesAndTheWholeRecord)
{
    Fixture f;
    ASSERT_TRUE(f.rows.Locate(u"COD_FISCAL"_s, 3));
    f.rows.Edit();
    f.rows.FieldByName(u"DESCRICAO"_s).SetValue(u"ISENTO ART. 5"_s);
    f.rows.FieldByName(u"TRIB_ICMS"_s).SetValue(u"41"_s);
    EXPECT_EQ(gravaTextoFiscal(f.rows, kOperador), Verificacao::Aceita);

    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_FISCAL = 3"
                      " AND DESCRICAO = 'ISENTO ART. 5' AND TRIB_ICMS = '41'"_s),
              1);
    const QList<Fixture::Audit> audits = f.audits();
    ASSERT_EQ(audits.size(), 1);
    const Fixture::Audit &a = audits.first();
    EXPECT_EQ(a.routine, u"UF_frmTextosFiscais"_s);
    EXPECT_EQ(a.table, u"CE_FISCAL"_s);
    EXPECT_EQ(a.user, u"MARIA"_s);
    EXPECT_EQ(a.action, u"SALVAR"_s);
    EXPECT_EQ(a.before, u"DESCRICAO: ISENTO CONFORME RICMS|TRIB_ICMS: 40|"_s);
    EXPECT_TRUE(a.after.startsWith(u"COD_FISCAL: 3|DESCRICAO: ISENTO ART. 5|"_s))
        << a.after.toStdString();
    EXPECT_TRUE(a.after.contains(u"TRIB_ICMS: 41|"_s)) << a.after.toStdString();
    EXPECT_TRUE(a.after.contains(u"COD_EMP: 1|"_s)) << a.after.toStdString();
}

TEST(FiscalTexts, AWriteThatFailsLeavesNoAuditAndNoCode)
{
    Fixture f;
    ASSERT_TRUE(f.rows.Locate(u"COD_FISCAL"_s, 3));
    f.rows.Edit();
    f.rows.FieldByName(u"DESCRICAO"_s).SetValue(u"NOVO TEXTO"_s);
    EXPECT_THROW(gravaTextoFiscal(f.rows, kOperador, [] { throw Error(u"falhou"_s); }), Error);
    EXPECT_EQ(f.rows.State(), db::DatasetState::Edit);
    EXPECT_TRUE(f.audits().isEmpty());
    f.rows.Cancel();

    // Without the insert right nothing is stored, and the code goes back to the sequence.
    f.typeNew(u"SEM DIREITO"_s);
    EXPECT_THROW(gravaTextoFiscal(f.rows, {1, 6, u"JOSE"_s}), Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE DESCRICAO = 'SEM DIREITO'"_s), 0);
    f.rows.Cancel();
    f.typeNew(u"COM DIREITO"_s);
    gravaTextoFiscal(f.rows, kOperador);
    EXPECT_EQ(f.count(u"SELECT COD_FISCAL FROM CE_FISCAL WHERE DESCRICAO = 'COM DIREITO'"_s), 58);
}

TEST(FiscalTexts, ATextNamedByAnyProductOrFiscalLineCannotBeDeleted)
{
    Fixture f;
    EXPECT_FALSE(textoFiscalEmUso(f.db, 3));
    f.db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, COD_FISCAL)"
              " VALUES (2, 900, '5102', 'SP', 18, 3)"_s);
    EXPECT_TRUE(textoFiscalEmUso(f.db, 3));
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_FISCAL) VALUES (2, 901, 10)"_s);
    EXPECT_TRUE(textoFiscalEmUso(f.db, 10));
    EXPECT_FALSE(textoFiscalEmUso(f.db, 57));

    ASSERT_TRUE(f.rows.Locate(u"COD_FISCAL"_s, 3));
    bool asked = false;
    EXPECT_EQ(excluiTextoFiscal(f.rows, kOperador,
                                [&] {
                                    asked = true;
                                    return true;
                                }),
              Exclusao::EmUso);
    EXPECT_FALSE(asked);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_FISCAL = 3"_s), 1);
    EXPECT_TRUE(f.audits().isEmpty());
}

TEST(FiscalTexts, ADeletionIsAuditedWithTheWholeRecord)
{
    Fixture f;
    ASSERT_TRUE(f.rows.Locate(u"COD_FISCAL"_s, 3));
    // Refused at the confirmation: nothing happens.
    EXPECT_EQ(excluiTextoFiscal(f.rows, kOperador, [] { return false; }), Exclusao::NaoExcluido);
    EXPECT_TRUE(f.audits().isEmpty());

    EXPECT_EQ(excluiTextoFiscal(f.rows, kOperador), Exclusao::Excluido);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_FISCAL = 3"_s), 0);
    const QList<Fixture::Audit> audits = f.audits();
    ASSERT_EQ(audits.size(), 1);
    EXPECT_EQ(audits.first().action, u"EXCLUIR"_s);
    EXPECT_EQ(audits.first().table, u"CE_FISCAL"_s);
    EXPECT_TRUE(audits.first().before.isEmpty());
    EXPECT_TRUE(audits.first().after.startsWith(
        u"COD_FISCAL: 3|DESCRICAO: ISENTO CONFORME RICMS|APL_TXT_FIS_TODOS_CLI: S|"_s))
        << audits.first().after.toStdString();
}

TEST(FiscalTexts, DeletingNeedsTheDeleteRight)
{
    Fixture f;
    ASSERT_TRUE(f.rows.Locate(u"COD_FISCAL"_s, 3));
    EXPECT_THROW(excluiTextoFiscal(f.rows, {1, 6, u"JOSE"_s}), Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FISCAL WHERE COD_FISCAL = 3"_s), 1);
    EXPECT_TRUE(f.audits().isEmpty());
}

TEST(FiscalTexts, TheListHoldsTheCurrentCompanysTextsAndSearchesThem)
{
    Fixture f;
    f.insertText(1, 4, u"Não incidência"_s);
    f.insertText(1, 31, u"SUBSTITUICAO TRIBUTARIA"_s);
    abreTextosFiscais(f.rows, 1);
    EXPECT_EQ(codes(f.rows), (QList<int>{3, 4, 31}));
    EXPECT_EQ(f.rows.FieldByName(u"COD_FISCAL"_s).DisplayLabel(), u"Código"_s);
    EXPECT_FALSE(f.rows.FieldByName(u"COD_EMP"_s).Visible());

    const struct {
        CampoPesquisa campo;
        const char *text;
        bool likeness;
        QList<int> expected;
    } cases[] = {
        {CampoPesquisa::Codigo, "3", false, {3}},
        {CampoPesquisa::Codigo, "3", true, {3, 31}},
        {CampoPesquisa::Codigo, "10", false, {}}, // another company's
        {CampoPesquisa::Codigo, "A", true, {}},
        {CampoPesquisa::Descricao, "ISENTO CONFORME RICMS", false, {3}},
        {CampoPesquisa::Descricao, "ISENTO", false, {}},
        {CampoPesquisa::Descricao, "INCIDENCIA", true, {4}},
        {CampoPesquisa::Descricao, "OUTRA EMPRESA", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        pesquisaTextosFiscais(f.rows, 1, c.campo, QString::fromUtf8(c.text), c.likeness);
        EXPECT_EQ(codes(f.rows), c.expected);
    }
}

TEST(FiscalTexts, ChoicesOfTheDetailPage)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_CST (COD_CST, DESCRICAO, SEQ) VALUES ('101', 'Simples com credito',"
              " 2), ('00', 'Tributada integralmente', 1)"_s);
    f.db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
              " (1, 1, '5102', 'Venda'), (1, 2, '5102', 'Venda'), (1, 3, '1102', 'Compra'),"
              " (2, 4, '6102', 'Outra')"_s);
    const QList<Opcao> situations = situacoesIcms(f.db);
    ASSERT_EQ(situations.size(), 2);
    EXPECT_EQ(situations.at(0).codigo, u"00"_s);
    EXPECT_EQ(situations.at(0).texto, u"00 - Tributada integralmente"_s);
    EXPECT_EQ(situations.at(1).texto, u"101 - Simples com credito"_s);

    const QList<Opcao> cfops = cfopsAuxiliares(f.db, 1);
    ASSERT_EQ(cfops.size(), 2);
    EXPECT_EQ(cfops.at(0).texto, u"1102 - Compra"_s);
    EXPECT_EQ(cfops.at(1).codigo, u"5102"_s);

    EXPECT_EQ(opcoesTotalizador().at(1).texto, u"1 - Lei 11.196/5"_s);
    EXPECT_EQ(opcoesEscrituracao().at(2).texto, u"2-Regra do Lançamento"_s);
    EXPECT_EQ(opcoesTributacaoEcf().at(0).texto, u"00-Posição da alíquota (7,12,18,25)"_s);
    EXPECT_TRUE(msgTabelaTributacaoIcms().startsWith(
        u"Tabela Tributação pelo ICMS\n00-Tributada Integralmente\n"_s));
    EXPECT_TRUE(msgTabelaTributacaoIcms().endsWith(u"\n900-Outros\n"_s));
}

TEST(FiscalTexts, TheSituationCodesAreSeededOnceWithoutTouchingEditedRows)
{
    Fixture f;
    f.db.exec(
        u"INSERT INTO CE_CST (COD_CST, DESCRICAO, SEQ) VALUES ('40', 'Isenta (editada)', 5)"_s);
    seedSituacoesIcms(f.db);
    seedSituacoesIcms(f.db);
    const QList<Opcao> situations = situacoesIcms(f.db);
    ASSERT_EQ(situations.size(), 21);
    EXPECT_EQ(situations.at(0).texto, u"00 - Tributada Integralmente"_s);
    EXPECT_EQ(situations.at(4).texto, u"40 - Isenta (editada)"_s);
    EXPECT_EQ(situations.at(16).texto,
              u"203 - Isenção de ICMS no Simples Nacional para faixa de receita bruta e com "
              "cobrança do ICMS por substituição tributária"_s);
    EXPECT_EQ(situations.last().codigo, u"900"_s);
}

} // namespace
