/*
 * Builds the company described below in a fresh test database and offers the helpers that payables
 * tests share. The constructor sets the current company and the clock, inserts the parameters and
 * rights, and then adds the titles through titulo(). Tests add instalments to a session with
 * adiciona(), describe the money with pagamento() and read results back with valor() and conta().
 * Dates are fixed in November and December 2026, so results do not depend on the day of the run.
 */
#pragma once

// A company where payables are settled: supplier 77 "LIMPEZA AZUL" owes title 500 "NF" (three
// instalments of 100.00), title 510 "NF" (50.00 and 150.00) and title 600 "NF" (one of
// 100.00); expense account 31 "ENERGIA" owes title 700 "DP" (one of 80.00). Holder 3 (branch 1)
// was initialised on 30/11/2026; cash account "201" a debit. Payment forms 1 "DINHEIRO" and 2
// "CHEQUE"; cheque 8 free. Expense account 900 books interest ("JR") and discounts ("DS"). User
// 7 "ANA" holds the settlement ("Baixa - C.P", 1/2) and its hidden reversal right (1/12); user 8
// neither.

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "payables/baixa_sessao_pagar.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"
#include "treasury/treasury_schema.h"

#include <QDate>
#include <QString>

#include <tuple>

namespace tarvo::payables::testing {

using namespace Qt::StringLiterals;

// Tests inherit from this or hold one per case. Each instance has its own database member, so what
// one case writes is not there for the next.
struct BaixaPagarFixture {
    // The three schema functions register the application's tables; the SQL adds supplier, payment
    // form and payment condition tables with few columns. A test that reads another column of
    // these has to add it here.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, treasury::registerTreasurySchema,
         payables::registerPayablesSchema},
        u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
        " FANTASIA VARCHAR(40), RAZAO_SOCIAL VARCHAR(50), CNPJ VARCHAR(14),"
        " PRIMARY KEY (COD_EMP, COD_FORN));"
        " CREATE TABLE PV_FPG (COD_EMP INTEGER NOT NULL, COD_FPG INTEGER NOT NULL,"
        " DESCRICAO VARCHAR(40), CHEQUE CHAR(1), COD_PORT_PREF INTEGER,"
        " PRIMARY KEY (COD_EMP, COD_FPG));"
        " CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
        " DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_PAGTO))"_s};
    // Refers into t, so t must stay declared before it.
    db::Database &db = t.db();
    UsuarioBaixaPagar usuario{.company = 1, .apelido = u"ANA"_s, .nome = u"Ana Souza"_s};
    static constexpr int kUser = 7;

    BaixaPagarFixture()
    {
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        // The current company is set by a static call and not passed along: functions that take no
        // company argument depend on it.
        db::TRyApplicationContext::SetCompanyData(empresa);
        // The clock stands at the default payment date of pagamento(), so by default "today" and
        // the payment day agree.
        db.setFixedClock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        for (const char *sql : {
                 "INSERT INTO TPARAMETROS (COD_EMP, COD_BAIXA_CB, DESPESAS_EXTRAS) VALUES (1, 56,"
                 " 900)",
                 "INSERT INTO CP_PARAMETROS (COD_EMP, CONTA_RESULTADO_JUROS_PAGOS,"
                 " CONTA_RESULTADO_JUROS_PAGOS_TIPO, CONTA_RESULTADO_DESC_OBTIDOS,"
                 " CONTA_RESULTADO_DESC_OBTIDOS_TIPO, OBRIG_VINC_CXBC) VALUES (1, 41, 'JR', 42,"
                 " 'DS', 'N')",
                 "INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, RAZAO_SOCIAL) VALUES (1,"
                 " 77, 'LIMPEZA AZUL', 'LIMPEZA AZUL LTDA')",
                 "INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, 31,"
                 " 'ENERGIA')",
                 "INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES (1, 1, 3,"
                 " 'CAIXA')",
                 "INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES (1,"
                 " 1, 3, '2026-11-30', 0)",
                 "INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO) VALUES (1, 1, 1,"
                 " 'DESPESAS')",
                 "INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO, DEB_CRED)"
                 " VALUES (1, 1, '201', 1, 'PAGAMENTOS', 'D')",
                 "INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, HAB_LANCPARTIDADOBRADA,"
                 " DT_INTEGRACAO) VALUES (1, 1, 'N', 0)",
                 "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1,"
                 " 'DINHEIRO', 'N'), (1, 2, 'CHEQUE', 'S')",
                 "INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS, VALOR_CHEQ) VALUES (8, 1,"
                 " '0', 300)",
                 "INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'ANA'), (1,"
                 " 8, 'BRUNO')",
             })
            db.exec(QString::fromLatin1(sql));
        // Both menu items are granted to user 7 alone. The reversal item is marked as not visible,
        // so its right exists without a visible entry, and user 8, having no rows here, fails
        // either check.
        for (const auto &[item, descricao, visivel] :
             {std::tuple{2, "Baixa - C.P", "S"}, std::tuple{12, "Estorno de Baixa - C.P", "N"}}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Contas a Pagar', 1, ?, ?, ?, 'S', 1)"_s,
                    {item, QString::fromLatin1(descricao), QString::fromLatin1(visivel)});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Contas a Pagar', 1, ?, 'S', 'S',"
                    " 'S')"_s,
                    {item});
        }
        titulo(77, 500, u"NF"_s, u"F"_s, {100, 100, 100});
        titulo(77, 510, u"NF"_s, u"F"_s, {50, 150});
        titulo(77, 600, u"NF"_s, u"F"_s, {100});
        titulo(31, 700, u"DP"_s, u"D"_s, {80});
    }

    // Adds an open title whose total is the sum of its instalments. The creditor is a supplier
    // with flag F and an expense account with flag D; nothing here checks that the two agree.
    void titulo(int credor, int numero, const QString &tipo, const QString &flag,
                const QList<double> &parcelas)
    {
        double total = 0;
        for (double v : parcelas)
            total += v;
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, SITUACAO, FLAG, OPERACAO) VALUES (1, ?, ?, ?, 1, ?, ?,"
                " 'A', ?, 'E')"_s,
                {credor, numero, tipo, QDate(2026, 11, 1), total, flag});
        // Instalment n falls due on day n of December 2026, so {50, 150} gives 50 on the 1st and
        // 150 on the 2nd. A title of more than 31 instalments would get invalid dates.
        for (int n = 1; n <= parcelas.size(); ++n)
            db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                    " VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG, SITUACAO) VALUES (1, ?, ?, ?, ?, ?, ?,"
                    " ?, 'A')"_s,
                    {credor, numero, tipo, n, parcelas[n - 1], QDate(2026, 12, n),
                     QDate(2026, 12, n)});
    }

    // Returns a single value, for queries whose answer is one row and one column.
    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }
    // The table and the condition are joined into the SQL as they are, so text values in onde need
    // their own quotes. Left out, the condition is true for every row and the whole table is
    // counted.
    int conta(const QString &tabela, const QString &onde = u"1 = 1"_s)
    {
        return valor(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE "_s + onde).toInt();
    }

    // A cheque number selects form 2, and 0 means cash, form 1. Payment and movement share one
    // date.
    static PagamentoBaixaPagar pagamento(double valor, int cheque = 0,
                                         QDate data = QDate(2026, 12, 10))
    {
        return {.codFpg = cheque ? 2 : 1,
                .valorPago = valor,
                .dtPagto = data,
                .dtMovto = data,
                .cmc7 = QString(),
                .chequeId = cheque};
    }

    // A session with the instalments of one creditor's title added (flag "F" unless given).
    void adiciona(SessaoBaixaPagar &s, int titulo, const QString &tipo, QList<int> parcelas,
                  const QString &flag = u"F"_s)
    {
        // Takes the first match, so the instalment must exist and be one the session can find.
        // Calls add up: two of them with different titles make a mixed batch.
        for (int p : parcelas)
            s.IncluiParcela(s.LocalizaParcela(titulo, tipo, p, flag).first());
    }
};

} // namespace tarvo::payables::testing
