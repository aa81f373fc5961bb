/*
 * Builds a database with the orders, titles and reference rows a graphic order print reads, and
 * sets the company, user and clock it runs under. The constructor sets the context first and then
 * seeds through semeia, which uses the same public item and parcela helpers a test can call to add
 * rows. Many rows are decoys that share a number with the right one and differ only in company,
 * branch, type or series, so a lookup that drops one of those keys shows a recognisably wrong name
 * or amount.
 */
#pragma once

// Two saved orders of company 1 for the graphic order print, customer 7 "MERCADO BOA VISTA" of
// Campinas, seller 3, branch 1, movement type 1, payment condition 10, vehicle 5 and batch 40
// on itinerary 8:
// - order 500, not invoiced: items "FEIJAO 1KG" (1), "ARROZ 5KG" (2) and a cancelled
//   "ACUCAR 1KG" (3); its forecast title 'PD' (branch 1, title 500) has instalments 1 and 2,
//   beside an 'NF' title numbered 500 that must not print;
// - order 600, invoiced as NF 9001 series "1" by branch 2: item "ARROZ 5KG"; its 'NF' title has
//   three instalments, its own 'PD' title others that must not print.
// Company 2 has an order 500 of its own. Company 1 is the distributor "DISTRIBUIDORA BOA
// ENTREGA LTDA", its branch 1 with its address and CNPJ, branch 2 without an address (the
// company's). User "ANA SOUZA", clock 18/12/2026 10:30.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDateTime>

namespace tarvo::sales::testing {

using namespace Qt::StringLiterals;

// Holds no test framework code itself, so a test class can build on it. The application context is
// static: two instances alive at once would overwrite each other's company and user, and the first
// one destroyed would reset both.
class ImpressaoGraficaBase {
public:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    logistics::registerLogisticsSchema}};
    // A reference into t, which therefore has to be declared first.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    ImpressaoGraficaBase()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // Pins this database's clock, so that a printed date and time can be compared exactly.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        semeia();
    }
    ~ImpressaoGraficaBase() { db::TRyApplicationContext::ResetForTesting(); }

    // Day comes first, with December 2026 as the default: dia(10) is 10/12/2026 and dia(9, 1,
    // 2027) is 9 January 2027. The empty time gives midnight.
    static QDateTime dia(int d, int m = 12, int y = 2026) { return QDateTime(QDate(y, m, d), {}); }

    // Adds one instalment of a title. Company, branch, title, type and series are all passed in,
    // so a test can make a near match that differs in just one of them.
    void parcela(int empresa, int filial, int titulo, const char *tipo, const char *serie,
                 int parcela, const QDateTime &vencto, double valor)
    {
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {empresa, filial, titulo, QString::fromLatin1(tipo), QString::fromLatin1(serie),
                 parcela, vencto, valor});
    }

    // The line total is qtd × unit, so 3 × 22.90 gives 68.70; the order header is not touched, and
    // its VR_PEDIDO has to be kept in step by hand. cancelado is a QVariant so that a caller can
    // store a null instead of "N" or "S".
    void item(int empresa, int pedido, int item, int produto, double qtd, double unit,
              const QVariant &cancelado = u"N"_s)
    {
        db.exec(
            u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
            " VR_TOTAL, PERC_ICMS, CANCELADO) VALUES (?, ?, ?, ?, 'UN', ?, ?, ?, 18, ?)"_s,
            {empresa, pedido, item, QString::number(produto), qtd, unit, qtd * unit, cancelado});
    }

private:
    // Each row names its company explicitly, so seeding does not depend on the context set before
    // it.
    void semeia()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, TELEFONES)"
                " VALUES (1, 1, 'MATRIZ', '(19) 3200-1000'), (1, 2, 'FILIAL NORTE',"
                " '(19) 3200-2000'), (2, 1, 'OUTRA', '(11) 0000-0000')"_s);
        // Only branch 1 is completed here; branch 2 keeps just the name and telephone from the
        // insert above.
        db.exec(u"UPDATE TDIVISAO SET RAZAO_SOCIAL = 'DISTRIBUIDORA BOA ENTREGA LTDA - MATRIZ',"
                " CNPJ = '11222333000181', IE = '244555666777', ENDERECO = 'AV JOHN BOYD DUNLOP',"
                " NUMERO = '3900', BAIRRO = 'JARDIM IPAUSSURAMA', CIDADE = 'VALINHOS', UF = 'SP',"
                " CEP = '13060904' WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA, ENDERECO, NUMERO, BAIRRO,"
                " CIDADE, UF, CEP) VALUES (1, 'DISTRIBUIDORA BOA ENTREGA LTDA', 'BOA ENTREGA',"
                " 'RUA DO COMERCIO', '10', 'CENTRO', 'VALINHOS', 'SP', '13270100')"_s);
        // City 10 exists in both companies under different names, and TCLIENTES stores the code 10
        // rather than a name. A lookup by code alone could print SANTOS for a customer of
        // CAMPINAS.
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF)"
                " VALUES (1, 10, 'CAMPINAS', 'SP'), (2, 10, 'SANTOS', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, CNPJ, IE,"
                " ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, TELEFONES, SITE)"
                " VALUES (1, 7, 'MERCADO BOA VISTA', 'MERCADO BOA VISTA LTDA', '12345678000195',"
                " '244123456110', 'RUA DAS FLORES', '120', 'CENTRO', '13010000', 10, 'SP',"
                " '(19) 3232-4545', 'www.boavista.com.br'),"
                " (2, 7, 'OUTRO CLIENTE', 'OUTRO CLIENTE SA', '', '', '', '', '', '', 10, 'SP',"
                " '', '')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME)"
                " VALUES (1, 3, 'JOAO VENDAS'), (2, 3, 'OUTRO VENDEDOR')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO)"
                " VALUES (1, 1, 'VENDA MERCANTIL'), (2, 1, 'VENDA')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '30/60 DIAS')"_s);
        // Product 101 also exists in company 2, with another description that would give away a
        // join made without the company.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 101, 'ARROZ 5KG'), (1, 102, 'FEIJAO 1KG'), (1, 103, 'ACUCAR 1KG'),"
                " (2, 101, 'ARROZ OUTRA EMPRESA')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA)"
                " VALUES (1, 5, 'VW DELIVERY 9.170', 'ABC1D23')"_s);
        db.exec(
            u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 8, 'ROTA NORTE')"_s);
        // Links the order to its route: COD_LOTE 40 leads to ITN_COD 8, which is the ITNCOD of
        // 'ROTA NORTE'.
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI)"
                " VALUES (1, 40, 8, 5)"_s);
        // The ten placeholders are company, order, date, due date, total, discount, note, then
        // invoice number, invoice branch and series. Everything else is the same for both orders.
        const QString pedido =
            u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
            " TIPO_MOVTO, DATA, DT_VECTO, VR_PEDIDO, VR_DESC, OBS, CXAPAL, GERAUTNF, NF,"
            " COD_FIL_NF, SERIE, COD_VEI, COD_LOTE, SITUACAO)"
            " VALUES (?, ?, 1, 7, 3, 10, 1, ?, ?, ?, ?, ?, '2 CX', '1', ?, ?, ?, 5, 40, 'F')"_s;
        // The total is 2 × 8.50 + 3 × 22.90 = 85.70, less the discount of 4.00 = 81.70. The
        // cancelled item's 20.00 is left out, and the two instalments of 40.85 add up to the same
        // 81.70. The three nulls mean no invoice.
        db.exec(pedido, {1, 500, dia(10), dia(9, 1, 2027), 81.70, 4.00, u"ENTREGAR PELA MANHA"_s,
                         QVariant(), QVariant(), QVariant()});
        // Item 1 is product 102 and item 2 is product 101, so sorting by product code or by
        // description would swap the lines.
        item(1, 500, 1, 102, 2, 8.50);
        item(1, 500, 2, 101, 3, 22.90);
        item(1, 500, 3, 103, 5, 4.00, u"S"_s);
        parcela(1, 1, 500, "PD", "", 1, dia(9, 1, 2027), 40.85);
        parcela(1, 1, 500, "PD", "", 2, dia(8, 2, 2027), 40.85);
        // Due before both real instalments and with an amount found nowhere else, so it would
        // stand out if the title type were ignored.
        parcela(1, 1, 500, "NF", "", 1, dia(1, 1, 2027), 999.00);

        // The order belongs to branch 1 but its invoice to branch 2, so its title is found by
        // COD_FIL_NF, NF and SERIE and not by the order's own branch and number. There is no
        // discount: 3 × 22.90 = 68.70, the sum of the three instalments.
        db.exec(pedido,
                {1, 600, dia(12), dia(11, 1, 2027), 68.70, QVariant(), QString(), 9001, 2, u"1"_s});
        // CANCELADO is null here, not "N", so a filter that compares it only with "N" would lose
        // this item.
        item(1, 600, 1, 101, 3, 22.90, QVariant());
        parcela(1, 2, 9001, "NF", "1", 1, dia(11, 1, 2027), 22.90);
        parcela(1, 2, 9001, "NF", "1", 2, dia(10, 2, 2027), 22.90);
        parcela(1, 2, 9001, "NF", "1", 3, dia(12, 3, 2027), 22.90);
        // Same branch, number and type as the real title but series "2", so 777.00 shows up if the
        // series is not compared.
        parcela(1, 2, 9001, "NF", "2", 1, dia(1, 1, 2027), 777.00);
        parcela(1, 1, 600, "PD", "1", 1, dia(2, 1, 2027), 555.00);

        // Shares number, customer code, seller code and branch code with company 1's order 500;
        // only the company tells them apart. Its total of 9 matches its single item.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                " TIPO_MOVTO, DATA, VR_PEDIDO, SITUACAO) VALUES (2, 500, 1, 7, 3, 1, ?, 9, 'F')"_s,
                {dia(10)});
        item(2, 500, 1, 101, 1, 9.00);
    }
};

} // namespace tarvo::sales::testing
