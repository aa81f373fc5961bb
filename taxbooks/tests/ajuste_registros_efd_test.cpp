#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "taxbooks/ajuste_registros_efd.h"
#include "taxbooks/taxbooks_schema.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::taxbooks;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const QDate kIni(2026, 3, 1);
const QDate kFim(2026, 3, 31);

struct Item {
    double v, ipi, r, redBase, p, mva, interna;
    const char *cst;
};

// The items of every entry below: the four cases' figures, one with IPI, one without MVA.
const Item kItens[] = {
    {100, 0, 12, 0, 0, 40, 18, "10"},  // B 140.00, S 13.20, ICMS 12.00
    {100, 0, 12, 20, 0, 40, 18, "10"}, // base 80.00, B 140.00, S 15.60, ICMS 9.60
    {100, 0, 0, 0, 10, 40, 18, "060"}, // case 3: b 90.00, B 126.00, S 6.48
    {100, 0, 12, 0, 0, 0, 18, "00"},   // no MVA: no ST, ICMS 12.00
    {100, 5, 12, 0, 0, 40, 18, "10"},  // V + I: B 147.00, S 14.46, ICMS 12.00
};

struct AjusteRegistrosDb : ::testing::Test {
    TestDatabase t{
        {app::registerAppSchema, inventory::registerInventorySchema, registerTaxbooksSchema}};
    db::Database &db = t.db();
    OperadorAjuste op{1, 7, s("Fiscal")};

    AjusteRegistrosDb()
    {
        app::registerAuditRoutines();
        db.exec(s("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                  " ('Obrigações Acessórias', 1, 7, 'Ajuste de Registros')"));
        grant("S");
    }

    void grant(const char *direito)
    {
        db.exec(s("DELETE FROM TUSUARIOS_MENU"));
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Obrigações Acessórias', 1, 7,"
                  " ?, ?, ?)"),
                {s(direito), s(direito), s(direito)});
    }

    void entrada(int emp, int lanc, int div, const QDate &data, int doc, const char *fiscal = "S")
    {
        db.exec(s("INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, DOC, TIPO, FISCAL,"
                  " VR_PRODUTOS) VALUES (?, ?, ?, ?, ?, '1', ?, 1)"),
                {emp, lanc, QDateTime(data, QTime(10, 0)), div, doc, s(fiscal)});
        int n = 0;
        for (const Item &i : kItens)
            db.exec(s("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO,"
                      " VR_TOTAL, VLR_IPI, ICMS, RED_BASE_ICMS, ST_RED_BC_OPER_PROP, ST_PERC_MVA,"
                      " ST_ALIQ_ICMS_INTERNA, CST) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {emp, lanc, ++n, i.v, i.ipi, i.r, i.redBase, i.p, i.mva, i.interna, s(i.cst)});
    }

    // The entry's totals and its items' ST, as text.
    QString figuras(int emp, int lanc)
    {
        QSqlQuery d = db.exec(s("SELECT VR_PRODUTOS, BC_ICMS, VR_ICMS, VLR_TOT_IPI,"
                                " VLR_TOT_PRODUTOS, ST_BASE_ICMS, ST_VR_ICMS FROM CE_MOVIM"
                                " WHERE COD_EMP = ? AND LANC = ?"),
                              {emp, lanc});
        QStringList partes;
        if (d.next())
            for (int c = 0; c < 7; ++c)
                partes << QString::number(d.value(c).toDouble(), 'f', 2);
        QSqlQuery i = db.exec(s("SELECT BC_ICMS_ST, VR_ICMS_ST FROM CE_MOVIM_ITEM"
                                " WHERE COD_EMP = ? AND LANC = ? ORDER BY ITEM"),
                              {emp, lanc});
        while (i.next())
            partes << (i.value(0).isNull()
                           ? s("-")
                           : QString::number(i.value(0).toDouble(), 'f', 2) + s("/") +
                                 QString::number(i.value(1).toDouble(), 'f', 2));
        return partes.join(s(" "));
    }

    ResultadoRecalculoST recalcula(const QString &clausulas = QString())
    {
        jobs::JobControl controle;
        return RecalculaST(db, op, 1, kIni, kFim, clausulas, controle);
    }
};

const QString kRecalculada = QString::fromLatin1("554.74 380.00 45.60 5.00 500.00 553.00 49.74 "
                                                 "140.00/13.20 140.00/15.60 126.00/6.48 "
                                                 "0.00/0.00 147.00/14.46");
const QString kIntacta = QString::fromLatin1("1.00 0.00 0.00 0.00 0.00 0.00 0.00 - - - - -");

TEST_F(AjusteRegistrosDb, RecalculatesTheBranchsFiscalEntriesOfThePeriodOnly)
{
    entrada(1, 1, 1, QDate(2026, 3, 10), 123);
    entrada(2, 1, 1, QDate(2026, 3, 10), 123); // another company, same LANC
    entrada(1, 2, 2, QDate(2026, 3, 10), 124); // another branch
    entrada(1, 3, 1, QDate(2026, 4, 1), 125);  // after the period
    entrada(1, 4, 1, QDate(2026, 3, 31), 126, "N");
    EXPECT_EQ(recalcula().documentos, 1);
    EXPECT_EQ(figuras(1, 1), kRecalculada);
    for (int lanc : {2, 3, 4})
        EXPECT_EQ(figuras(1, lanc), kIntacta) << lanc;
    EXPECT_EQ(figuras(2, 1), kIntacta);
    // Its MVA items all have ST now: a second run finds nothing.
    EXPECT_EQ(recalcula().documentos, 0);
}

TEST_F(AjusteRegistrosDb, ClausesAreReadIntoBoundConditionsOverFixedColumns)
{
    struct Caso {
        const char *texto;
        const char *sql; // nullptr: refused
        QVariantList valores;
    };
    const QList<Caso> casos{
        {"AND DOC = 123", " AND M.DOC = ?", {123}},
        {"and serie in ('1', 'A''B')\n  AND COD_FORN <> 7",
         " AND M.SERIE IN (?, ?) AND M.COD_FORN <> ?",
         {s("1"), s("A'B"), 7}},
        {"AND DT_EMISSAO >= '05/03/2026'",
         " AND M.DT_EMISSAO >= ?",
         {QDateTime(QDate(2026, 3, 5), QTime(0, 0))}},
        {"AND CFOP LIKE '14%'", " AND M.CFOP LIKE ?", {s("14%")}},
        {"   ", "", {}},
        {"AND DOC = 123\nOR 1=1", nullptr, {}},
        {"OR 1=1", nullptr, {}},
        {"AND VR_PRODUTOS > 0", nullptr, {}},
        {"AND DOC = 1; DELETE FROM CE_MOVIM", nullptr, {}},
        {"AND DOC = 'x'", nullptr, {}},
        {"AND DOC IN 5", nullptr, {}},
        {"AND DOC = (SELECT 1)", nullptr, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        if (!c.sql) {
            EXPECT_THROW(LeClausulasRecalculo(s(c.texto)), Error);
            continue;
        }
        const ClausulasRecalculo lidas = LeClausulasRecalculo(s(c.texto));
        EXPECT_EQ(lidas.sql, s(c.sql));
        EXPECT_EQ(lidas.valores, c.valores);
    }
}

TEST_F(AjusteRegistrosDb, ClausesRestrictTheRunOrStopItBeforeAnythingChanges)
{
    entrada(1, 1, 1, QDate(2026, 3, 10), 123);
    entrada(1, 2, 1, QDate(2026, 3, 11), 124);
    entrada(2, 1, 1, QDate(2026, 3, 10), 123);
    try {
        recalcula(s("AND DOC = 123\nOR 1=1"));
        ADD_FAILURE() << "accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(s("Erro executar instrução SQL, favor conferir as "
                                             "cláusulas inseridas! Msg Org: ")))
            << e.message().toStdString();
    }
    for (int lanc : {1, 2})
        EXPECT_EQ(figuras(1, lanc), kIntacta);
    EXPECT_EQ(figuras(2, 1), kIntacta);

    EXPECT_EQ(recalcula(s("AND DOC = 123")).documentos, 1);
    EXPECT_EQ(figuras(1, 1), kRecalculada);
    EXPECT_EQ(figuras(1, 2), kIntacta);
    EXPECT_EQ(figuras(2, 1), kIntacta);
}

TEST_F(AjusteRegistrosDb, ACancelKeepsTheDocumentsAlreadyDoneAndARightIsNeeded)
{
    entrada(1, 1, 1, QDate(2026, 3, 10), 123);
    entrada(1, 2, 1, QDate(2026, 3, 11), 124);
    struct CancelaAposUm : jobs::JobObserver {
        void jobChanged(jobs::JobControl &c) override
        {
            if (c.position() >= 1)
                c.requestCancel();
        }
    } observador;
    jobs::JobControl controle(&observador);
    EXPECT_THROW(RecalculaST(db, op, 1, kIni, kFim, QString(), controle), jobs::JobCancelled);
    EXPECT_EQ(figuras(1, 1), kRecalculada);
    EXPECT_EQ(figuras(1, 2), kIntacta);

    grant("N");
    EXPECT_THROW(recalcula(), Error);
    EXPECT_EQ(figuras(1, 2), kIntacta);
}

TEST_F(AjusteRegistrosDb, SavedCommandsRunReadOnlyAndOnlyKeyedSingleTablesAreEdited)
{
    entrada(1, 1, 1, QDate(2026, 3, 10), 123);
    const struct {
        const char *nome, *sql;
    } comandos[] = {
        {"Itens",
         "SELECT COD_EMP, LANC, ITEM, CST FROM CE_MOVIM_ITEM WHERE ITEM < 3 ORDER BY ITEM"},
        {"Sem chave", "SELECT LANC, ITEM, CST FROM CE_MOVIM_ITEM"},
        {"Junção", "SELECT I.COD_EMP, I.LANC, I.ITEM FROM CE_MOVIM_ITEM I JOIN CE_MOVIM M"
                   " ON M.LANC = I.LANC"},
        {"Apaga", "DELETE FROM CE_MOVIM_ITEM"},
    };
    for (const auto &c : comandos)
        db.exec(s("INSERT INTO AP_SPED (NOME_AMIG, INS_SQL) VALUES (?, ?)"), {s(c.nome), s(c.sql)});
    EXPECT_EQ(NomesComandosAjuste(db),
              (QStringList{s("Apaga"), s("Itens"), s("Junção"), s("Sem chave")}));
    EXPECT_FALSE(ExecutaComandoAjuste(db, s("Sem chave")).editavel());
    EXPECT_FALSE(ExecutaComandoAjuste(db, s("Junção")).editavel());
    EXPECT_THROW(ExecutaComandoAjuste(db, s("Apaga")), Error);
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM CE_MOVIM_ITEM")).toInt(), 5);

    const ComandoAjuste itens = ExecutaComandoAjuste(db, s("Itens"));
    ASSERT_TRUE(itens.editavel());
    EXPECT_EQ(itens.tabela, s("CE_MOVIM_ITEM"));
    ASSERT_EQ(itens.linhas.size(), 2);
    const QVariantList antes = itens.linhas.rows[1];
    QVariantList depois = antes;
    depois[3] = s("20");

    grant("N");
    EXPECT_THROW(GravaLinhaAjuste(db, op, itens, antes, depois), Error);
    EXPECT_THROW(ExcluiLinhaAjuste(db, op, itens, antes), Error);
    EXPECT_THROW(GravaLinhaAjuste(db, op, ExecutaComandoAjuste(db, s("Sem chave")),
                                  QVariantList{1, 2, s("x")}, QVariantList{1, 2, s("y")}),
                 Error);
    EXPECT_EQ(db.scalar(s("SELECT CST FROM CE_MOVIM_ITEM WHERE ITEM = 2")).toString().trimmed(),
              s("10"));
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM TLOG_CADASTRO")).toInt(), 0);

    grant("S");
    GravaLinhaAjuste(db, op, itens, antes, depois);
    EXPECT_EQ(db.scalar(s("SELECT CST FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = 1"
                          " AND ITEM = 2"))
                  .toString()
                  .trimmed(),
              s("20"));
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE CST = '10'")).toInt(), 2);
    ExcluiLinhaAjuste(db, op, itens, itens.linhas.rows[0]);
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM CE_MOVIM_ITEM")).toInt(), 4);
    QSqlQuery log = db.exec(s("SELECT ACAO, TABELA, FLASH_ANTERIOR, FLASH_ATUAL FROM TLOG_CADASTRO"
                              " ORDER BY ACAO DESC"));
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), s("SALVAR"));
    EXPECT_EQ(log.value(1).toString(), s("CE_MOVIM_ITEM"));
    EXPECT_TRUE(log.value(2).toString().contains(s("CST: 10")));
    EXPECT_TRUE(log.value(3).toString().contains(s("CST: 20")));
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), s("EXCLUIR"));
}

// Another desk changing the entry holds it: the recalculation waits and reads what it committed,
// so the totals never leave out an item changed meanwhile.
TEST_F(AjusteRegistrosDb, AnEntryChangedElsewhereIsRecalculatedAfterThatChangeCommits)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "row locks are PostgreSQL's";
    entrada(1, 1, 1, QDate(2026, 3, 10), 123);
    const QString processo = db.backendId();
    std::atomic<bool> travada{false};
    std::atomic<bool> esperou{false};
    std::thread outraMesa([&] {
        auto estacao = t.openAnother(s("estacao2"));
        auto vigia = t.openAnother(s("vigia"));
        db::Transaction tx(*estacao);
        db::lockRows(*estacao, s("SELECT LANC FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 1"));
        estacao->exec(s("UPDATE CE_MOVIM_ITEM SET VR_TOTAL = 200 WHERE COD_EMP = 1 AND LANC = 1"
                        " AND ITEM = 1"));
        travada = true;
        for (int i = 0; i < 6000 && !esperou; ++i) {
            esperou = vigia
                          ->scalar(s("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"
                                     " AND wait_event_type = 'Lock'"),
                                   {processo})
                          .toInt() > 0;
            if (!esperou)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        tx.commit();
    });
    while (!travada)
        std::this_thread::yield();
    RecalculaDocumentoST(db, 1, 1);
    outraMesa.join();
    EXPECT_TRUE(esperou);
    EXPECT_DOUBLE_EQ(
        db.scalar(s("SELECT VLR_TOT_PRODUTOS FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 1"))
            .toDouble(),
        600.00);
    EXPECT_DOUBLE_EQ(db.scalar(s("SELECT BC_ICMS_ST FROM CE_MOVIM_ITEM WHERE COD_EMP = 1"
                                 " AND LANC = 1 AND ITEM = 1"))
                         .toDouble(),
                     280.00);
}

} // namespace
