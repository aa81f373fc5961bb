// The fiscal adjustment of posted entries: each item's split adding up to its accounting value,
// the date order, the header totals the items' plain sums saved with them in one transaction,
// and the entry-book list by its options.

#include "purchasing/ajuste_fiscal_entradas.h"
#include "purchasing/tests/purchasing_fixture.h"

#include "framework/core/errors.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

const QString kSomatoria =
    u"Somatória de Base de Cálculo, Isentas e Outras diferente do Valor Contábil!"_s;

// Entry 7 of supplier 10 in branch 1 (document 555, issued 2 Dec, received 3 Dec) with two
// items of 100.00 and 50.00; entry 8 (document 556) has no entry date yet.
QDateTime dia(int d)
{
    return QDateTime(QDate(2026, 12, d), QTime(0, 0));
}

struct AjusteFiscal : ::testing::Test {
    purchasing::testing::PurchasingFixture f;
    db::Database &db = f.db;

    AjusteFiscal()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 100, 'ARROZ'),"
                " (1, 200, 'FEIJAO')"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, DT_EMISSAO,"
                " DT_SAIDA, DATA, CFOP, FLAG, SERIE, ESPECIE) VALUES"
                " (1, 7, 1, 10, 555, ?, ?, ?, '1102', 'F', '1', 'NFE'),"
                " (1, 8, 1, 10, 556, ?, ?, NULL, '1102', 'F', '1', 'NFE')"_s,
                {dia(2), dia(2), dia(3), dia(2), dia(2)});
        db.exec(
            u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, ICMS,"
            " VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, VR_LV_ISENTAS, VR_LV_OUTRAS,"
            " COD_FIL_EST_FISICO)"
            " VALUES (1, 7, 1, '100', 10, 18, 100, 100, 18, 0, 0, 1),"
            " (1, 7, 2, '200', 5, 0, 50, 0, 0, 50, 0, 1),"
            " (1, 8, 1, '100', 1, 0, 10, 0, 0, 0, 10, 1)"_s);
    }

    LancamentoAjusteFiscal le()
    {
        LancamentoAjusteFiscal l;
        EXPECT_TRUE(LeLancamentoAjusteFiscal(db, 1, 1, 10, 7, 555, l));
        return l;
    }
};

} // namespace

TEST(AjusteFiscalRegras, TheSplitMustAddUpToTheAccountingValue)
{
    const struct {
        double contabil, base, isentas, outras;
        bool aceita;
    } casos[] = {
        {100.00, 60.00, 30.00, 10.00, true},
        {100.00, 60.00, 30.00, 9.99, false},
        {0.30, 0.10, 0.20, 0, true},
        {0, 0, 0, 0, true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaValoresItem(c.contabil, c.base, c.isentas, c.outras).isEmpty(), c.aceita)
            << c.contabil << " " << c.outras;
    EXPECT_EQ(ValidaValoresItem(100, 60, 30, 9.99), kSomatoria);
}

TEST(AjusteFiscalRegras, TheIssueDateComesFirstAndAnEmptyExitDateIsEarlier)
{
    const QDate emissao(2026, 12, 2);
    const struct {
        QDate entrada, saida;
        const char *campo;
        QString mensagem;
    } casos[] = {
        {QDate(2026, 12, 3), QDate(2026, 12, 2), "", QString()},
        {QDate(2026, 12, 1), QDate(2026, 12, 2), "DATA",
         u"Data de entrada inferior a data de emissão da NF !"_s},
        {QDate(2026, 12, 3), QDate(), "DT_SAIDA",
         u"Data de saída inferior a data de emissão da NF !"_s},
    };
    for (const auto &c : casos) {
        LancamentoAjusteFiscal l;
        l.DT_EMISSAO = emissao;
        l.DATA = c.entrada;
        l.DT_SAIDA = c.saida;
        QString campo;
        EXPECT_EQ(ValidaDatas(l, campo), c.mensagem);
        EXPECT_EQ(campo, QString::fromLatin1(c.campo));
    }
}

TEST_F(AjusteFiscal, SavesHeaderTotalsAsThePlainSumsOfTheItems)
{
    LancamentoAjusteFiscal l = le();
    ASSERT_EQ(l.itens.size(), 2);
    EXPECT_EQ(l.itens[0].DESCRICAO, u"ARROZ"_s);
    l.itens[0].VR_LV_BASE_CALC_ICMS = 60;
    l.itens[0].VR_LV_ISENTAS = 30;
    l.itens[0].VR_LV_OUTRAS = 10;
    l.itens[0].VR_LV_ICMS = 10.8;
    l.itens[1].CFOP_NFE = u"  "_s;
    l.ESPECIE = u"nfe"_s;
    GravaAjusteFiscal(db, l);
    QSqlQuery h = db.exec(u"SELECT VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                          " VR_LV_ISENTAS, VR_LV_OUTRAS, ESPECIE FROM CE_MOVIM WHERE LANC = 7"_s);
    ASSERT_TRUE(h.next());
    EXPECT_DOUBLE_EQ(h.value(0).toDouble(), 150.00);
    EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 60.00);
    EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 10.80);
    EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 80.00);
    EXPECT_DOUBLE_EQ(h.value(4).toDouble(), 10.00);
    EXPECT_EQ(h.value(5).toString(), u"NFE"_s);
    EXPECT_TRUE(
        db.scalar(u"SELECT CFOP_NFE FROM CE_MOVIM_ITEM WHERE LANC = 7 AND ITEM = 2"_s).isNull());
}

TEST_F(AjusteFiscal, ARefusedItemOrAFailingItemWriteLeavesTheHeaderAsItWas)
{
    LancamentoAjusteFiscal l = le();
    l.itens[0].VR_LV_OUTRAS = 0.01; // 100.01 against 100.00
    l.SERIE = u"9"_s;
    try {
        GravaAjusteFiscal(db, l);
        ADD_FAILURE() << "the split was accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), kSomatoria);
    }
    EXPECT_EQ(db.scalar(u"SELECT SERIE FROM CE_MOVIM WHERE LANC = 7"_s).toString(), u"1"_s);

    // The items cannot be written: the header stays with them.
    const bool pg = tarvo::testing::TestDatabase::onPostgres();
    db.exec(
        pg ? u"ALTER TABLE CE_MOVIM_ITEM ADD CONSTRAINT AJUSTE_TESTE CHECK (ITEM < 0) NOT VALID"_s
           : u"CREATE TRIGGER AJUSTE_TESTE BEFORE UPDATE ON CE_MOVIM_ITEM BEGIN"
             " SELECT RAISE(ABORT, 'recusado'); END"_s);
    l = le();
    l.SERIE = u"9"_s;
    EXPECT_ANY_THROW(GravaAjusteFiscal(db, l));
    db.exec(pg ? u"ALTER TABLE CE_MOVIM_ITEM DROP CONSTRAINT AJUSTE_TESTE"_s
               : u"DROP TRIGGER AJUSTE_TESTE"_s);
    EXPECT_EQ(db.scalar(u"SELECT SERIE FROM CE_MOVIM WHERE LANC = 7"_s).toString(), u"1"_s);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(AjusteFiscal, ListsTheEntryBookPerEntryByItsOptions)
{
    const auto linhas = [this](const invoicing::ConsultaRegistro &c) {
        QSqlQuery q = db.exec(c.sql, c.params);
        QList<int> docs;
        while (q.next())
            docs << q.value(u"DOC"_s).toInt();
        return docs;
    };
    const invoicing::ConsultaRegistro todos =
        PesquisaLancamentosFiscais(1, false, OpcaoPesquisaLivro::Parte, {}, false, {}, false);
    EXPECT_EQ(linhas(todos), (QList<int>{556, 555}));
    QSqlQuery q = db.exec(todos.sql, todos.params);
    ASSERT_TRUE(q.next() && q.next());
    EXPECT_DOUBLE_EQ(q.value(u"SUB_TOTAL"_s).toDouble(), 150);
    EXPECT_DOUBLE_EQ(q.value(u"ISENTA_0"_s).toDouble(), 50);
    EXPECT_EQ(q.value(u"RAZAO_SOCIAL"_s).toString(), u"FORNECEDOR LTDA"_s);
    EXPECT_EQ(linhas(PesquisaLancamentosFiscais(1, false, OpcaoPesquisaLivro::Parte, {}, false, {},
                                                true)),
              QList<int>{556});
    for (bool semelhanca : {false, true})
        EXPECT_EQ(linhas(PesquisaLancamentosFiscais(1, true, OpcaoPesquisaLivro::Data, u"x"_s,
                                                    semelhanca, QDate(2026, 12, 3), false)),
                  QList<int>{555});
    EXPECT_TRUE(linhas(PesquisaLancamentosFiscais(1, true, OpcaoPesquisaLivro::Data, {}, false,
                                                  QDate(2026, 12, 2), false))
                    .isEmpty());
    EXPECT_EQ(linhas(PesquisaLancamentosFiscais(1, true, OpcaoPesquisaLivro::Parte, u"FORNEC"_s,
                                                true, {}, false)),
              (QList<int>{556, 555}));
    EXPECT_EQ(linhas(PesquisaLancamentosFiscais(1, true, OpcaoPesquisaLivro::Documento, u"556"_s,
                                                false, {}, false)),
              QList<int>{556});
}
