#include "invoicing/fechamento_estoque_fiscal.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "stock/stock_routines.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// The fixture's company with a third branch, 12, whose code has two digits.
class FechamentoEstoqueFiscalTest : public ::testing::Test {
protected:
    FechamentoEstoqueFiscalTest()
    {
        f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                    " (1, 12, 'DISTRIBUIDORA PR', 'PR')"_s);
    }

    QStringList movimentos()
    {
        QSqlQuery q = f.db().exec(u"SELECT COD_FIL, COD_PROD, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO,"
                                  " HISTORICO, USUARIO FROM CE_MOVIMENTO_ESTOQUE"
                                  " ORDER BY COD_PROD, COD_FIL"_s);
        QStringList linhas;
        while (q.next())
            linhas << u"%1/%2 %3%4 %5 %6 %7"_s.arg(
                q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString(), QString::number(q.value(4).toDouble(), 'f', 3),
                q.value(5).toString(), q.value(6).toString());
        return linhas;
    }

    // Product 100 counted in branch 1 only: branch 12 is posted with its loaded quantity.
    QList<ProdutoFechamentoFiscal> contagem()
    {
        ProdutoFechamentoFiscal p;
        p.codProd = 100;
        p.unid = u"UN"_s;
        p.filiais = {{1, 1234.5, 18}, {12, 0, 0}};
        return {p};
    }

    FiscalDatabase f;
};

TEST_F(FechamentoEstoqueFiscalTest, BranchColumnsAreNamedAndReadBackByTheWholeCode)
{
    for (int branch : {1, 12, 305}) {
        const QString nome = NomeColunaEstoqueFilial(branch);
        EXPECT_EQ(nome, u"Estoq.Fil "_s + QString::number(branch));
        EXPECT_EQ(FilialDaColunaEstoque(nome), branch);
    }
}

TEST_F(FechamentoEstoqueFiscalTest, EveryBranchColumnOfAChangedRowIsPostedAsAFiscalSetting)
{
    GravaFechamentoEstoqueFiscal(f.db(), 1, u"ANA"_s, contagem());
    EXPECT_EQ(movimentos(),
              QStringList({u"1/100 F1 18.000 Fechamento Fiscal por Inventário (Saldo Anterior ao"
                           " Fechto : 1.234,500) ANA"_s,
                           u"12/100 F1 0.000 Fechamento Fiscal por Inventário (Saldo Anterior ao"
                           " Fechto : 0,000) ANA"_s}));
}

TEST_F(FechamentoEstoqueFiscalTest, AFailingMovementOfBranch12LeavesNoMovementAtAll)
{
    const auto falhaNa12 = [](db::Database &db, int emp, int fil, int prod, const QString &unid,
                              double qtd, const QString &hist, const QString &user) {
        if (fil == 12)
            throw Error(u"Falha no movimento da filial 12"_s);
        stock::MovimentaEstoque(db, emp, fil, prod, unid, u"F"_s, qtd, hist, user, u"1"_s);
    };
    EXPECT_THROW(GravaFechamentoEstoqueFiscal(f.db(), 1, u"ANA"_s, contagem(), falhaNa12), Error);
    EXPECT_FALSE(f.db().inTransaction());
    EXPECT_EQ(movimentos(), QStringList());
}

TEST_F(FechamentoEstoqueFiscalTest, SavingWithoutChangesPostsNothing)
{
    GravaFechamentoEstoqueFiscal(f.db(), 1, u"ANA"_s, {});
    EXPECT_EQ(movimentos(), QStringList());
}

} // namespace
