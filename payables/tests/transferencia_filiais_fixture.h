/*
 * Prepares a source and a destination database with the titles, payments, codes and user rights a
 * branch transfer needs. An instalment becomes eligible through a chain of rows: its payment lot
 * leads to a payment form, and the form names the destination branch. The destination holds the
 * same supplier and condition under other codes, so a transfer has to translate them. The
 * constructor fills the tables and then stores the connection values that let the code under test
 * open the destination by itself; tests take a list with lista() and count the results with
 * conta() and transferidas().
 */
#pragma once

// Two databases for the branch transfer: the source (branch 1 of company 1) and branch 2's own.

#include "framework/app/app_schema.h"
#include "framework/app/conexao_filial.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "payables/transferencia_filiais_cp.h"
#include "treasury/treasury_schema.h"

namespace tarvo::payables::testing {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// Handed to both databases on top of the registered schemas. PV_FPG carries the routing: whether a
// form takes part in transfers, the branch it goes to and that branch's code in its own database.
inline const QString kTabelasTransferencia =
    u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
    " FANTASIA VARCHAR(40), RAZAO_SOCIAL VARCHAR(50), CNPJ VARCHAR(14),"
    " PRIMARY KEY (COD_EMP, COD_FORN));"
    " CREATE TABLE PV_FPG (COD_EMP INTEGER NOT NULL, COD_FPG INTEGER NOT NULL,"
    " DESCRICAO VARCHAR(40), HAB_TRANSF_FILIAIS CHAR(1), FILIAL_DESTINO_TRANSF INTEGER,"
    " COD_INT_FILIAL_DESTINO_TRANSF INTEGER, PRIMARY KEY (COD_EMP, COD_FPG));"
    " CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
    " DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_PAGTO))"_s;

// Branch 1 of company 1 paid instalments 1 and 2 of supplier title 500 (3 x 100.00, total
// 300.00; the third open) and expense title 600 with form 5, marked for branch 2 (registered as
// 7 in its own database); title 510's instalment was paid with form 6, marked for branch 3.
// Branch 2's database holds the supplier under code 901 (same CNPJ) and the condition "A VISTA",
// not the expense account nor condition 2.
struct Transferencia {
    TestDatabase origemDb{{app::registerAppSchema, treasury::registerTreasurySchema,
                           payables::registerPayablesSchema},
                          kTabelasTransferencia};
    TestDatabase destinoDb{{app::registerAppSchema, treasury::registerTreasurySchema,
                            payables::registerPayablesSchema},
                           kTabelasTransferencia};
    // Both references are bound to the databases declared above them, so the declaration order
    // matters.
    db::Database &origem = origemDb.db();
    db::Database &destino = destinoDb.db();
    // User 7 must match the TUSUARIOS and TUSUARIOS_MENU rows inserted below; without the menu row
    // the transfer raises an error.
    TransferenciaFiliais t{.empresa = 1, .filialDestino = 2, .usuario = 7,
                           .nomeUsuario = u"CARLA"_s};

    Transferencia()
    {
        // The context is reached through static calls and so outlives a single test. It is cleared
        // first to keep values set by an earlier one from leaking in.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        for (const char *sql : {
                 "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                 " (1, 2, 'FILIAL SUL')",
                 "INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                 " PRODUTO) VALUES ('Contas a Pagar', 1, 14, 'Transferência entre Filiais - C.P',"
                 " 'S', 'S', 1)",
                 "INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')",
                 "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                 " ALTERAR, EXCLUIR) VALUES (1, 7, 'Contas a Pagar', 1, 14, 'S', 'S', 'S')",
                 "INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CNPJ) VALUES"
                 " (1, 77, 'ALFA', '11222333000144')",
                 "INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, 30,"
                 " 'ALUGUEL')",
                 "INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 1, 'A VISTA'),"
                 " (1, 2, '30 DIAS')",
                 "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, HAB_TRANSF_FILIAIS,"
                 " FILIAL_DESTINO_TRANSF, COD_INT_FILIAL_DESTINO_TRANSF) VALUES"
                 " (1, 5, 'TRANSF SUL', 'S', 2, 7), (1, 6, 'TRANSF NORTE', 'S', 3, 8)",
                 "INSERT INTO CP_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO)"
                 " VALUES (1, 10, 1, 5, 300), (1, 11, 1, 6, 50)",
             })
            origem.exec(QString::fromUtf8(sql));
        // Lot 10 was paid with form 5, which leads to branch 2, and lot 11 with form 6, which
        // leads to branch 3. The lot passed last therefore decides in which list a title appears.
        titulo(77, 500, u"F"_s, 1, 300, {100, 100, 100}, 2, 10);
        // For an expense title the supplier column carries the expense account, here 30. The
        // account and condition 2 are both missing at the destination, so this title is refused
        // for two reasons.
        titulo(30, 600, u"D"_s, 2, 40, {40}, 1, 10);
        titulo(77, 510, u"F"_s, 1, 50, {50}, 1, 11);
        // The second supplier shares the CNPJ but belongs to company 2, a decoy for a search that
        // forgets the company.
        destino.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CNPJ) VALUES"
                     " (1, 901, 'ALFA', '11222333000144'), (2, 905, 'OUTRA', '11222333000144')"_s);
        // The condition has code 4 here and code 1 at the source, so a match cannot rest on the
        // code.
        destino.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, 'A VISTA')"_s);
        guardaConexao(false);
    }

    // The first pagas instalments are paid and the rest stay open. The total is stored as given
    // and not added up from parcelas, so the caller keeps the two consistent.
    void titulo(int forn, int numero, const QString &flag, int fpg, double total,
                const QList<double> &parcelas, int pagas, int lote)
    {
        // The number is bound twice, as TITULO and as DOC. The issue date moves with it: 500 is
        // dated 2026-11-01 and 510 ten days later, so the dates follow the order of the numbers.
        origem.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                    " DT_EMISSAO, VR_TOTAL, FLAG, DOC, ESPECIE, SERIE, FPG, SITUACAO) VALUES"
                    " (1, ?, ?, 'NF', 1, ?, ?, ?, ?, 'DUP', '1', ?, 'A')"_s,
                    {forn, numero, QDate(2026, 11, 1).addDays(numero - 500), total, flag, numero,
                     fpg});
        for (int i = 0; i < parcelas.size(); ++i) {
            // An open instalment gets NULL as payment date and amount, not zero. The observation
            // has 38 characters, long enough to be cut once the transfer puts its prefix in front.
            const bool paga = i < pagas;
            origem.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO,"
                        " PARCELA, VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG, DT_PAGTO, VR_PAGO, OBS)"
                        " VALUES (1, ?, ?, 'NF', ?, ?, ?, ?, ?, ?, ?)"_s,
                        {forn, numero, i + 1, parcelas[i], QDate(2026, 12, 1 + i),
                         QDate(2026, 12, 1 + i), paga ? QVariant(QDate(2026, 12, 5)) : QVariant(),
                         paga ? QVariant(parcelas[i]) : QVariant(),
                         u"PARCELA %1 DA NOTA FISCAL DE COMPRA 500"_s.arg(i + 1)});
            // Links the instalment to its lot. An open one has no such row, and so no payment form
            // or destination.
            if (paga)
                origem.exec(u"INSERT INTO CP_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO,"
                            " PARCELA, COD_FORN, LOTE, FLAG) VALUES (1, 1, ?, 'NF', ?, ?, ?, ?)"_s,
                            {numero, i + 1, forn, lote, flag});
        }
    }

    // With errada true the stored values point to a place that does not exist, so opening the
    // destination fails. With false they are taken from destinoDb, and the transfer reaches the
    // same database the tests read.
    void guardaConexao(bool errada)
    {
        const db::ConnectionSettings &s = destinoDb.settings();
        app::ValoresConexaoFilial v;
        if (s.engine == db::Engine::Sqlite) {
            v.servidor = errada ? u"/nao/existe/filial.db"_s : s.sqliteFile;
        } else {
            v.servidor = (s.host.isEmpty() ? u"127.0.0.1"_s : s.host) +
                         (s.port > 0 ? u":"_s + QString::number(s.port) : QString());
            v.base = errada ? u"nao_existe_filial"_s : s.database;
            v.usuario = s.user;
            v.senha = s.password;
        }
        app::GravaConexaoDaFilial(origem, 1, 2, v);
    }

    // Loads what branch 1 of company 1 can send to branch 2 and sets the selection on every row.
    // With todas false nothing is selected, and the test picks the rows itself.
    QList<ParcelaTransferir> lista(bool todas = true)
    {
        QList<ParcelaTransferir> l = CarregaParcelasTransferir(origem, 1, 1, 2);
        for (ParcelaTransferir &p : l)
            p.seleciona = todas;
        return l;
    }
    int conta(db::Database &d, const QString &sql) { return d.scalar(sql).toInt(); }
    // Counts marks at the source only, since that is where a sent instalment is flagged.
    int transferidas()
    {
        return conta(origem, u"SELECT COUNT(*) FROM CP_PARCELAS WHERE TRANSFERIDO = 'S'"_s);
    }
};


} // namespace tarvo::payables::testing
