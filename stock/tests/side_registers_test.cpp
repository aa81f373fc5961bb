#include "stock/side_registers.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

constexpr int kUser = 5;

// Company 1 logged in; user 5 holds every right of the four routines in companies 1 and 2,
// user 6 may only alter them.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema}};
    std::unique_ptr<Tdm_est> est;

    Fixture()
    {
        db::Database &db = t.db();
        int item = 0;
        for (SideRegister kind : sideRegisters()) {
            ++item;
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Estoques', 1, ?, ?, 'S', 'S', 1)"_s,
                    {item, sideRegisterInfo(kind).routine});
            for (int company : {1, 2})
                db.exec(
                    u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Estoques', 1, ?, 'S', 'S', 'S')"_s,
                    {company, kUser, item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 6, 'Estoques', 1, ?, 'N', 'S', 'N')"_s,
                    {item});
        }
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        est = std::make_unique<Tdm_est>(db);
    }
    ~Fixture() { db::TRyApplicationContext::SetCompanyData({}); }

    void insertRow(SideRegister kind, int company, int code, const QString &description)
    {
        const SideRegisterInfo &info = sideRegisterInfo(kind);
        t.db().exec(u"INSERT INTO %1 (COD_EMP, %2, DESCRICAO) VALUES (?, ?, ?)"_s.arg(
                        info.table, info.codeColumn),
                    {company, code, description});
    }

    // (code, description) of the company's rows, by code.
    QList<QPair<int, QString>> stored(SideRegister kind, int company)
    {
        const SideRegisterInfo &info = sideRegisterInfo(kind);
        QList<QPair<int, QString>> rows;
        QSqlQuery q =
            t.db().exec(u"SELECT %2, DESCRICAO FROM %1 WHERE COD_EMP = ? ORDER BY %2"_s.arg(
                            info.table, info.codeColumn),
                        {company});
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toString()});
        return rows;
    }

    db::Dataset &opened(SideRegister kind)
    {
        db::Dataset &rows = sideRegisterDataset(*est, kind);
        rows.setSql(sideRegisterListSql(kind));
        rows.Open();
        return rows;
    }

    // A new row of the company with the description typed, saved.
    SaveOutcome saveNew(SideRegister kind, int company, const QString &description,
                        int user = kUser)
    {
        db::Dataset &rows = sideRegisterDataset(*est, kind);
        rows.Append();
        rows.FieldByName(u"COD_EMP"_s).SetValue(company);
        rows.FieldByName(sideRegisterInfo(kind).codeColumn).SetValue(0);
        rows.FieldByName(u"DESCRICAO"_s).SetValue(description);
        return SalvaRegistroAuxiliar(rows, kind, company, user);
    }
};

TEST(SideRegisters, CodesStartAtOnePerCompanyThenFollowTheCompanysLargest)
{
    Fixture f;
    for (SideRegister kind : sideRegisters()) {
        SCOPED_TRACE(sideRegisterInfo(kind).table.toStdString());
        for (int code = 1; code <= 7; ++code)
            f.insertRow(kind, 2, code, u"OUTRA %1"_s.arg(code));
        f.opened(kind);

        EXPECT_EQ(f.saveNew(kind, 1, u"PRIMEIRO"_s), SaveOutcome::Saved);
        f.insertRow(kind, 1, 9, u"NONO"_s);
        EXPECT_EQ(f.saveNew(kind, 1, u"  SEGUNDO  "_s), SaveOutcome::Saved);

        const QList<QPair<int, QString>> expected{
            {1, u"PRIMEIRO"_s}, {9, u"NONO"_s}, {10, u"SEGUNDO"_s}};
        EXPECT_EQ(f.stored(kind, 1), expected);
        EXPECT_EQ(f.stored(kind, 2).size(), 7);
        EXPECT_EQ(sideRegisterDataset(*f.est, kind).State(), db::DatasetState::Browse);
    }
}

TEST(SideRegisters, DuplicateRefusedInTheCompanyAcceptedInAnother)
{
    Fixture f;
    for (SideRegister kind : sideRegisters()) {
        SCOPED_TRACE(sideRegisterInfo(kind).table.toStdString());
        f.insertRow(kind, 1, 1, u"CAIXA"_s);
        db::Dataset &rows = f.opened(kind);

        EXPECT_EQ(f.saveNew(kind, 1, u"CAIXA "_s), SaveOutcome::Duplicate);
        EXPECT_EQ(rows.State(), db::DatasetState::Insert);
        EXPECT_EQ(f.stored(kind, 1).size(), 1);
        rows.Cancel();

        EXPECT_EQ(f.saveNew(kind, 2, u"CAIXA"_s), SaveOutcome::Saved);
        const QList<QPair<int, QString>> expected{{1, u"CAIXA"_s}};
        EXPECT_EQ(f.stored(kind, 2), expected);
    }
}

TEST(SideRegisters, AlteringToAnotherRowsDescriptionIsAccepted)
{
    Fixture f;
    for (SideRegister kind : sideRegisters()) {
        SCOPED_TRACE(sideRegisterInfo(kind).table.toStdString());
        f.insertRow(kind, 1, 1, u"FARDO"_s);
        f.insertRow(kind, 1, 2, u"PACOTE"_s);
        f.insertRow(kind, 2, 2, u"OUTRA"_s);
        db::Dataset &rows = f.opened(kind);
        ASSERT_TRUE(rows.Locate(sideRegisterInfo(kind).codeColumn, 2));
        rows.Edit();
        rows.FieldByName(u"DESCRICAO"_s).SetValue(u"FARDO"_s);

        EXPECT_EQ(SalvaRegistroAuxiliar(rows, kind, 1, kUser), SaveOutcome::Saved);
        const QList<QPair<int, QString>> expected{{1, u"FARDO"_s}, {2, u"FARDO"_s}};
        EXPECT_EQ(f.stored(kind, 1), expected);
        EXPECT_EQ(f.stored(kind, 2).value(0).second, u"OUTRA"_s);
    }
}

TEST(SideRegisters, BlankDescriptionKeepsTheRowBeingInserted)
{
    Fixture f;
    for (SideRegister kind : sideRegisters()) {
        SCOPED_TRACE(sideRegisterInfo(kind).table.toStdString());
        db::Dataset &rows = f.opened(kind);
        EXPECT_EQ(f.saveNew(kind, 1, u"   "_s), SaveOutcome::EmptyDescription);
        EXPECT_EQ(rows.State(), db::DatasetState::Insert);
        EXPECT_TRUE(f.stored(kind, 1).isEmpty());
    }
}

TEST(SideRegisters, DeleteRemovesOnlyTheCompanysRow)
{
    Fixture f;
    for (SideRegister kind : sideRegisters()) {
        SCOPED_TRACE(sideRegisterInfo(kind).table.toStdString());
        f.insertRow(kind, 1, 3, u"GRANEL"_s);
        f.insertRow(kind, 2, 3, u"GRANEL"_s);
        db::Dataset &rows = f.opened(kind);
        ExcluiRegistroAuxiliar(rows, kind, 1, kUser);
        EXPECT_TRUE(f.stored(kind, 1).isEmpty());
        EXPECT_EQ(f.stored(kind, 2).size(), 1);
        EXPECT_TRUE(rows.IsEmpty());
    }
}

TEST(SideRegisters, WritePathsCheckTheUsersRights)
{
    Fixture f;
    for (SideRegister kind : sideRegisters()) {
        SCOPED_TRACE(sideRegisterInfo(kind).table.toStdString());
        f.insertRow(kind, 1, 1, u"FARDO"_s);
        db::Dataset &rows = f.opened(kind);

        EXPECT_THROW(f.saveNew(kind, 1, u"NOVO"_s, 6), Error);
        EXPECT_EQ(rows.State(), db::DatasetState::Insert);
        rows.Cancel();
        EXPECT_THROW(ExcluiRegistroAuxiliar(rows, kind, 1, 6), Error);
        ASSERT_TRUE(rows.Locate(sideRegisterInfo(kind).codeColumn, 1));
        rows.Edit();
        rows.FieldByName(u"DESCRICAO"_s).SetValue(u"FARDO GRANDE"_s);
        EXPECT_EQ(SalvaRegistroAuxiliar(rows, kind, 1, 6), SaveOutcome::Saved);

        const QList<QPair<int, QString>> expected{{1, u"FARDO GRANDE"_s}};
        EXPECT_EQ(f.stored(kind, 1), expected);
    }
}

TEST(SideRegisters, TwoWorkstationsNeverDrawTheSameCode)
{
    Fixture f;
    for (SideRegister kind : sideRegisters()) {
        SCOPED_TRACE(sideRegisterInfo(kind).table.toStdString());
        f.insertRow(kind, 1, 4, u"QUARTO"_s);
        std::unique_ptr<db::Database> other = f.t.openAnother();
        // Both read the same largest code before either stores its row.
        EXPECT_EQ(proximoCodigoRegistroAuxiliar(f.t.db(), kind, 1), 5);
        EXPECT_EQ(proximoCodigoRegistroAuxiliar(*other, kind, 1), 6);
        EXPECT_EQ(proximoCodigoRegistroAuxiliar(*other, kind, 2), 1);
    }
}

TEST(SideRegisters, DatabaseErrorReachesTheCallerWithTheRowStillNew)
{
    Fixture f;
    db::Dataset &rows = f.opened(SideRegister::Tipos);
    f.t.db().exec(u"DROP TABLE CE_TIPOS"_s);
    EXPECT_ANY_THROW(f.saveNew(SideRegister::Tipos, 1, u"CAIXA"_s));
    EXPECT_EQ(rows.State(), db::DatasetState::Insert);
    EXPECT_FALSE(f.t.db().inTransaction());
}

TEST(SideRegisterTable, TextsOfTheFourRegisters)
{
    struct Case {
        SideRegister kind;
        const char16_t *caption, *unit, *routine, *duplicate, *question;
    };
    const Case cases[] = {
        {SideRegister::Tipos, u":: Tipos ::", u"UF_Tipos", u"Tipos", u"Tipo já cadastrado!",
         u"Deseja realmente excluir este registro?"},
        {SideRegister::Embalagem, u":: Embalagem ::", u"UF_Embalagem", u"Embalagem",
         u"Embalagem já cadastrada !", u"Deseja realmente excluir este registro?"},
        {SideRegister::Local, u":: Setor Balança ::", u"UF_Local", u"Setor Balança",
         u"Local já cadastrado!", u"Deseja realmente excluir registro?"},
        {SideRegister::SetorEstoque, u":: Setor de Estoque ::", u"UF_SetorEstoque",
         u"Setor Estoque", u"Setor Estoque já cadastrado!", u"Deseja realmente excluir registro?"},
    };
    for (const Case &c : cases) {
        const SideRegisterInfo &info = sideRegisterInfo(c.kind);
        SCOPED_TRACE(info.table.toStdString());
        EXPECT_EQ(info.caption, QString::fromUtf16(c.caption));
        EXPECT_EQ(info.unitName, QString::fromUtf16(c.unit));
        EXPECT_EQ(info.routine, QString::fromUtf16(c.routine));
        EXPECT_EQ(info.duplicateMessage, QString::fromUtf16(c.duplicate));
        EXPECT_EQ(info.deleteQuestion, QString::fromUtf16(c.question));
    }
}

} // namespace
