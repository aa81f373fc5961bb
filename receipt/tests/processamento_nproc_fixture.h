/*
 * Seeds the test database with entries awaiting processing and reads back what processing them
 * left. A test sets the fields that differ in an EntradaNProc, has grava write the rows, and hands
 * linha's result to the processing call. Both must get the same values, because linha copies its
 * argument and never looks at the tables. Afterwards valor and conta query the database for the
 * checks.
 */
#pragma once

// Unprocessed entries written straight into their tables, for the processing and reversal
// tests: entry 345 of branch 1 from supplier 10 (document 9001, CFOP 1102, booked), its two
// items (10 of product 100 for a book value of 55.00, 4 of product 200 for 10.00), a payable
// of 65.00 in two instalments and one batch of product 100. The user holds both routines.

#include "receipt/entrada/processamento_nproc.h"
#include "receipt/tests/nfe_entrada_fixture.h"

#include <QSqlQuery>

#include <limits>

namespace tarvo::receipt::testing {

// A run's transaction ended by its count of entries alone, never by the clock: on a loaded machine
// the clock would commit first and the counts a test checks would shift.
inline constexpr qint64 kSemRelogio = std::numeric_limits<qint64>::max();

struct EntradaNProc {
    int lanc = 345;
    int doc = 9001;
    int branch = 1;
    // Party 20 is written with FLAG_CLI_FORN 'C', any other with 'F'. This does not follow
    // tipoFinanceiro, so a receivable test sets both.
    int party = 10;
    QString fiscal = QStringLiteral("S");
    QString estoqueNF = QStringLiteral("N");
    QString usoConsumo = QStringLiteral("N");
    QString tipoFinanceiro = QStringLiteral("P");
    QString flag = QStringLiteral("0");
    int origem = 3;
};

struct MundoProcessamento : MundoNFeEntrada {
    MundoProcessamento()
    {
        exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
             " ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 2, 3, 'S', 'S', 'S'),"
             " (1, 7, 'Estoques', 2, 4, 'S', 'S', 'S')");
        // The user and company codes must match the rights rows inserted above; without the
        // ALTERAR right, processing throws an Error.
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.nickname = QStringLiteral("ANA");
        user.name = QStringLiteral("ANA PAULA");
        db::TRyApplicationContext::SetUserData(user);
    }

    // Every row hangs on lanc, so several entries can live in one world if each has its own lanc.
    // The company is always 1.
    void grava(const EntradaNProc &e)
    {
        // The access key is 31 fixed digits plus lanc padded to 13, so 345 ends in 0000000000345
        // and the key has the 44 digits the tests check.
        exec("INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC, DT_EMISSAO,"
             " DT_SAIDA, CFOP, CPG, TIPO, FISCAL, VR_PRODUTOS, VR_LV_CONTABIL, ORIGEM, ESPECIE,"
             " SERIE, ESTOQUE_NF, NF_USOCONSUMO, FLAG, FLAG_CLI_FORN, CHAVEACESSO)"
             " VALUES (1, ?, ?, ?, ?, ?, ?, ?, '1102', 3, '1', ?, 65, 65, ?, 'NFE', '1', ?, ?, ?,"
             " ?, ?)",
             {e.lanc, QDateTime(QDate(2026, 12, 10), QTime(0, 0)), e.branch, e.party, e.doc,
              QDateTime(QDate(2026, 12, 8), QTime(0, 0)),
              QDateTime(QDate(2026, 12, 9), QTime(0, 0)), e.fiscal, e.origem, e.estoqueNF,
              e.usoConsumo, e.flag, e.party == 20 ? QStringLiteral("C") : QStringLiteral("F"),
              QStringLiteral("3526120000000000000055001000009%1").arg(e.lanc, 13, 10, QChar(u'0'))});
        // Item 1 is booked at 55 / 10 = 5.50 a unit but billed at 5, so a test can tell which
        // value was used. Its physical stock branch is null while item 2 names one, which covers
        // both cases.
        exec("INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
             " VR_LV_CONTABIL, VR_TOTAL, CST, COD_FIL_EST_FISICO) VALUES"
             " (1, ?, 1, '100', 10, 5, 55, 50, '000', NULL), (1, ?, 2, '200', 4, 2.5, 10, 10, '000',"
             " ?)",
             {e.lanc, e.lanc, e.branch});
        exec("INSERT INTO CE_LOTEVALIDADE_NPROC (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, ITEM,"
             " NUM_LOTE, LANC, DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL, LOTE_FORNECEDOR)"
             " VALUES (?, 1, ?, 100, 1, 31122027, ?, ?, 10, 0, 10, 'L-77')",
             {e.lanc * 10, e.branch, e.lanc, QDate(2027, 12, 31)});
        // A receivable is stored negative: a title of -65 with two instalments of -32.5.
        const double sign = e.tipoFinanceiro == QLatin1String("R") ? -1 : 1;
        // The title is numbered by lanc, not by doc, and the instalments below repeat that number
        // to belong to it.
        exec("INSERT INTO NF_TITULOS_NPROC (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, FPG,"
             " DT_EMISSAO, VR_TOTAL, FINANC_TIPO, OPERACAO, SERIE, DOC, ESPECIE, OBS)"
             " VALUES (1, ?, ?, 'NF', ?, 1, ?, ?, ?, 'E', '1', ?, 'NFE', 'RECEBIMENTO')",
             {e.party, e.lanc, e.branch, QDate(2026, 12, 8), 65 * sign, e.tipoFinanceiro, e.doc});
        exec("INSERT INTO NF_PARCELAS_NPROC (COD_EMPR, COD_FORN, COD_TITULO, PARCELA, TIPO,"
             " FINANC_TIPO, DT_VENCTO, VR_PARCELA, BOLETO) VALUES"
             " (1, ?, ?, 1, 'NF', ?, ?, ?, 'N'), (1, ?, ?, 2, 'NF', ?, ?, ?, 'N')",
             {e.party, e.lanc, e.tipoFinanceiro, QDate(2027, 1, 8), 32.5 * sign, e.party, e.lanc,
              e.tipoFinanceiro, QDate(2027, 2, 8), 32.5 * sign});
    }

    static LancamentoNaoProcessado linha(const EntradaNProc &e)
    {
        LancamentoNaoProcessado l;
        l.COD_EMP = 1;
        l.COD_DIV = e.branch;
        l.LANC = e.lanc;
        l.DOC = e.doc;
        l.DATA = QDate(2026, 12, 10);
        l.DT_SAIDA = QDate(2026, 12, 9);
        l.COD_DEST = e.party;
        l.CPG = 3;
        l.ORIGEM = e.origem;
        // A run ends with NenhumMarcado when no row is ticked, so rows start ticked.
        l.selecionado = true;
        return l;
    }

    QVariant valor(const char *sql, const QVariantList &params = {})
    {
        return db().scalar(QString::fromUtf8(sql), params);
    }
    // The name is joined into the SQL because a table cannot be a bound parameter. Rows of all
    // companies count.
    int conta(const char *tabela)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela))
            .toInt();
    }
};

} // namespace tarvo::receipt::testing
