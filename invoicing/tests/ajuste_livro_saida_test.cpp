#include "invoicing/ajuste_livro_saida.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

const QString kSomatoria =
    u"Somatória de Base de Cálculo, Isentas e Outras diferente do Valor Contábil!"_s;

ItemAjusteLivroSaida item(int n, double contabil, double base, double isentas, double outras,
                          double icms = 0, const QString &cfop = QString())
{
    ItemAjusteLivroSaida i;
    i.item = n;
    i.contabil = contabil;
    i.base = base;
    i.isentas = isentas;
    i.outras = outras;
    i.icms = icms;
    i.aliqIcms = icms > 0 ? 18 : 0;
    i.cfop = cfop;
    return i;
}

TEST(ValidaTotaisItemLivro, BaseExemptAndOtherMustAddUpToTheAccountingValueAfterRounding)
{
    struct Caso {
        double contabil, base, isentas, outras;
        bool aceito;
    } casos[] = {
        {10.00, 10.004, 0, 0, true},
        {10.00, 9.00, 0, 0, false},
        {10.00, 4.00, 3.00, 3.00, true},
        {10.00, 4.00, 3.00, 2.99, false},
        {0, 0, 0, 0, true},
    };
    for (const Caso &c : casos) {
        const ItemAjusteLivroSaida i = item(1, c.contabil, c.base, c.isentas, c.outras);
        EXPECT_EQ(ValidaTotaisItemLivro(i), c.aceito) << c.base << "+" << c.isentas << "+"
                                                      << c.outras << " vs " << c.contabil;
        if (c.aceito)
            EXPECT_NO_THROW(TotalizaItens({i}));
        else
            try {
                TotalizaItens({i});
                ADD_FAILURE() << "accepted " << c.base;
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), kSomatoria);
            }
    }
}

// Invoice 41 of branch 1 with items 1 and 2, as issued.
class AjusteLivroSaidaTest : public ::testing::Test {
protected:
    AjusteLivroSaidaTest()
    {
        f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_CLI, NF, SERIE,"
                    " ESPECIE_NF, VR_LV_CONTABIL) VALUES (1, 1, 41, 2, 900, '1', 'NF', 30)"_s);
        f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                    " VR_LV_CONTABIL, CFOP_NFS) VALUES (1, 1, 41, 1, '100', 10, '5102'),"
                    " (1, 1, 41, 2, '200', 20, '5102')"_s);
    }

    QString nota()
    {
        QSqlQuery q = f.db().exec(u"SELECT ESPECIE_NF, SERIE, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS,"
                                  " VR_LV_ICMS, VR_LV_ISENTAS, VR_LV_OUTRAS FROM NF_LANC"
                                  " WHERE COD_LANC = 41"_s);
        q.next();
        QStringList v{q.value(0).toString(), q.value(1).toString()};
        for (int c = 2; c < 7; ++c)
            v << (q.value(c).isNull() ? u"null"_s : QString::number(q.value(c).toDouble(), 'f', 2));
        return v.join(u' ');
    }
    QString itens()
    {
        QSqlQuery q = f.db().exec(u"SELECT ITEM, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                                  " VR_LV_ISENTAS, VR_LV_OUTRAS, CFOP_NFS FROM NF_LANC_ITEM"
                                  " WHERE COD_LANC = 41 ORDER BY ITEM"_s);
        QStringList linhas;
        while (q.next()) {
            QStringList v{q.value(0).toString()};
            for (int c = 1; c < 6; ++c)
                v << QString::number(q.value(c).toDouble(), 'f', 2);
            v << (q.value(6).isNull() ? u"null"_s : q.value(6).toString().trimmed());
            linhas << v.join(u' ');
        }
        return linhas.join(u'|');
    }
    AjusteLivroSaida ajuste(QList<ItemAjusteLivroSaida> linhas)
    {
        AjusteLivroSaida a;
        a.codEmp = 1;
        a.codDiv = 1;
        a.codLanc = 41;
        a.especie = u"nfe"_s;
        a.serie = u"2"_s;
        a.itens = std::move(linhas);
        return a;
    }

    FiscalDatabase f;
};

TEST_F(AjusteLivroSaidaTest, InvoiceAndItemsAreWrittenTogetherWithTheItemsTotals)
{
    GravaAjusteLivroSaida(f.db(), ajuste({item(1, 10.00, 10.004, 0, 0, 1.80, u" "_s),
                                          item(2, 20.00, 0, 5.00, 15.00, 0, u"5405"_s)}));
    EXPECT_EQ(nota(), u"NFE 2 30.00 10.00 1.80 5.00 15.00"_s);
    EXPECT_EQ(itens(), u"1 10.00 10.00 1.80 0.00 0.00 null|2 20.00 0.00 0.00 5.00 15.00 5405"_s);
}

TEST_F(AjusteLivroSaidaTest, ARefusedItemOrAVanishedItemLeavesTheInvoiceAsItWas)
{
    const QString antes = nota();
    const QString itensAntes = itens();
    EXPECT_THROW(GravaAjusteLivroSaida(f.db(), ajuste({item(1, 10.00, 10.00, 0, 0),
                                                       item(2, 10.00, 9.00, 0, 0)})),
                 Error);
    EXPECT_EQ(nota(), antes);
    EXPECT_EQ(itens(), itensAntes);
    // Item 3 is not on the invoice: the header written before it is rolled back too.
    EXPECT_THROW(GravaAjusteLivroSaida(f.db(), ajuste({item(1, 10.00, 10.00, 0, 0),
                                                       item(3, 5.00, 5.00, 0, 0)})),
                 Error);
    EXPECT_FALSE(f.db().inTransaction());
    EXPECT_EQ(nota(), antes);
    EXPECT_EQ(itens(), itensAntes);
}

TEST_F(AjusteLivroSaidaTest, AnInvoiceWithoutItemsSavesWithZeroTotals)
{
    f.db().exec(u"DELETE FROM NF_LANC_ITEM"_s);
    GravaAjusteLivroSaida(f.db(), ajuste({}));
    EXPECT_EQ(nota(), u"NFE 2 0.00 0.00 0.00 0.00 0.00"_s);
}

} // namespace
