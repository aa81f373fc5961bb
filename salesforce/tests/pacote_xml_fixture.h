/*
 * Builds the database that the pack's tests share, using the application's own schema
 * registrations and then fixed rows, so each test starts from the same known content. The same
 * codes (seller 3, customer 10, product 7, order 101, handheld P01) exist in both companies, so a
 * query that forgets the company picks up a foreign row and shows it. Tests change or add rows
 * through db, then pass pda() or a handheld loaded from the tables to the code under test, which
 * writes its pack at caminho(). Expected values elsewhere come straight from these rows, so
 * changing one here can break an assertion there.
 */
#pragma once

// A small handheld for the XML pack: handheld "P01" of seller 3 of company 1, two customers
// (one named "Pão & Cia") with a few orders, and one row in each table a Windows section
// reads. Company 2 has rows of its own in the same tables, which company 1 never receives.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/distribution/pacote_xml_secoes.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"


namespace tarvo::salesforce::testing {

using namespace Qt::StringLiterals;

struct PacoteXmlDb {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, payables::registerPayablesSchema,
                                    pricing::registerPricingSchema,
                                    receivables::registerReceivablesSchema,
                                    logistics::registerLogisticsSchema, sales::registerSalesSchema,
                                    registerSalesforceSchema,
                                    catalogue::registerCatalogueSchema,
                                    // the van loads of the partial set, the Palm tax tables
                                    retail::registerRetailSchema,
                                    invoicing::registerInvoicingSchema,
                                    // the sellers' goals
                                    commissions::registerCommissionsSchema}};
    // Bound to the database inside t, so it has to stay declared after t: members are initialised
    // in declaration order.
    db::Database &db = t.db();

    // The handheld's settings built by hand, without reading the tables. They repeat the PDAS_PDA
    // row the constructor inserts (history kind 0, three orders, 'N'), and the two must be kept
    // alike, since other tests load the same handheld from that row.
    PdaPacoteXml pda() const
    {
        // hoje is fixed at 5 March 2024, so the month of the goals, the current orders and the
        // validity of the promotional mixes do not depend on the day the tests run.
        return {.empresa = 1,
                .vendedor = 3,
                .idPda = u"P01"_s,
                .prodVincLstPreco = u"N"_s,
                .tipoHistoricoVendas = 0,
                .qtdPedFat = 3,
                .hoje = QDate(2024, 3, 5)};
    }

    QString caminho() const { return homePath(u"XMLPACKTOTAL.xml"_s); }

    // The three last parameters are QVariant so that a caller can pass QVariant() and store NULL,
    // which is not the same as zero. Every order goes to division 1, seller 3 and payment term 28.
    void pedido(int empresa, int codigo, int cliente, const QDate &data, const QString &situacao,
                const QVariant &liquido, const QVariant &desconto, const QVariant &entrega)
    {
        // DATA carries 10:30 and not midnight, so a period that ends at a bare date would miss the
        // orders of its last day. NF is the order number plus 5000: order 101 gets 5101.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " DATA, DT_ENTREGA, SITUACAO, VR_PEDIDO, VR_DESC, TIPO_MOVTO, NF)"
                " VALUES (?, ?, 1, ?, 3, 28, ?, ?, ?, ?, ?, 1, ?)"_s,
                {empresa, codigo, cliente, QDateTime(data, QTime(10, 30)), entrega, situacao,
                 liquido, desconto, codigo + 5000});
    }

    // VR_TOTAL is quantity times unit price, and the fixed DESCONTO of 0.1 does not enter it: 2 at
    // 25.25 gives 50.5.
    void item(int empresa, int pedido, int item, const QString &produto, double qtd,
              double unitario)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC,"
                " VR_UNIT, DESCONTO, VR_TOTAL, VR_VENDA_ORIG, CANCELADO, COD_LSTPRC, VLR_VERBA)"
                " VALUES (?, ?, ?, ?, 'UN', ?, ?, ?, 0.1, ?, ?, 'N', 'L1', 0.5)"_s,
                {empresa, pedido, item, produto, qtd, qtd, unitario, qtd * unitario, unitario});
    }

    PacoteXmlDb()
    {
        // Both companies have a seller 3 with handheld P01, so the handheld's id alone does not
        // identify a seller.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA, COD_LSTPRC)"
                " VALUES (1, 3, 'ANA', 'S', 'P01', 'L1'), (2, 3, 'OUTRO', 'S', 'P01', 'L1')"_s);
        // Customer 10 belongs to seller 3 through VENDEDOR and customer 11 only through VENDEDOR2,
        // while customer 12 is another seller's. The '&' and the '<BOM>' in the names have to be
        // escaped or the XML does not parse, and customer 11's NULLs exercise the absent values.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, VENDEDOR2,"
                " CIDADE, EMAIL, ITNCOD, VISITA, SEQ_ENTREGA) VALUES"
                " (1, 10, 'Pão & Cia', 3, NULL, 5, 'pao@cia.com.br', 3, '2', 1),"
                " (1, 11, 'MERCADO <BOM>', 8, 3, NULL, NULL, NULL, NULL, NULL),"
                " (1, 12, 'DE OUTRO', 8, NULL, NULL, NULL, NULL, NULL, NULL),"
                " (2, 10, 'OUTRA EMPRESA', 3, NULL, NULL, NULL, NULL, NULL, NULL)"_s);
        // Product 8 has no stock, and the handhelds receive none without.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE, ESTOQUE, NBM)"
                " VALUES (1, 7, 'CAFE TORRADO', 3, 4, '09012100'), (1, 8, 'ACUCAR', 3, 0, NULL),"
                " (2, 7, 'OUTRO CAFE', 4, 1, NULL)"_s);
        // The movement type that pedido() gives every order.
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES"
                " (1, 1, 'VENDA')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 28, '28 DIAS')"_s);
        db.exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, TIPO_SO, ATIVO, TIPO_HISTORICO_VENDAS,"
                " QTDPEDFAT, PROD_VINCLSTPRECO) VALUES (1, 'P01', 'W', 'S', 0, 3, 'N')"_s);
        db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, SINC_PROD_NEGZERADO, ABREV_PROD) VALUES"
                " (1, 'N', 'N')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 3, 'MERCEARIA'), (2, 4, 'DE OUTRA')"_s);
        // City 5 is customer 10's; customer 11 has none.
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, COD_LSTPRC) VALUES"
                " (1, 5, 'SÃO PAULO', 'L1')"_s);
        // Customer 10: orders 101, 105 and 110 are the last three concluded; 99 is older, 120
        // cancelled. Customer 11: order 130 without delivery date nor discount, and this
        // month's open order 140.
        pedido(1, 99, 10, QDate(2023, 12, 1), u"F"_s, 10.0, 0.0, QVariant());
        pedido(1, 101, 10, QDate(2024, 1, 10), u"F"_s, 100.5, 10.0, QDate(2024, 1, 12));
        pedido(1, 105, 10, QDate(2024, 2, 1), u"F"_s, 200.0, 0.0, QDate(2024, 2, 2));
        pedido(1, 110, 10, QDate(2024, 2, 20), u"F"_s, 300.25, 1.25, QDate(2024, 2, 21));
        pedido(1, 120, 10, QDate(2024, 2, 25), u"C"_s, 50.0, 0.0, QVariant());
        pedido(1, 130, 11, QDate(2024, 2, 10), u"F"_s, 80.0, QVariant(), QVariant());
        // Dated the day before hoje and with situation 'A', so it counts for March but is not
        // among customer 11's last concluded orders, where only 130 appears.
        pedido(1, 140, 11, QDate(2024, 3, 4), u"A"_s, 1500.25, 0.0, QDate(2024, 3, 6));
        // Same number and customer as company 1's order 101. Its value of 999 and its item of 9
        // units would stand out if the company were left out of a join.
        pedido(2, 101, 10, QDate(2024, 1, 10), u"F"_s, 999.0, 0.0, QVariant());
        // The items of 101 add up to the order's value: 2 x 25.25 + 1 x 50 = 100.5.
        item(1, 101, 1, u"7"_s, 2, 25.25);
        item(1, 101, 2, u"8"_s, 1, 50);
        item(1, 110, 1, u"7"_s, 3, 100.0);
        // 10 x 150.025 = 1500.25, the order's value and also the month's accumulated sales in
        // VD_META_PDA below.
        item(1, 140, 1, u"8"_s, 10, 150.025);
        item(2, 101, 1, u"7"_s, 9, 111);

        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO'),"
                " (1, 2, 'CHEQUE & CIA'), (2, 3, 'DE OUTRA')"_s);
        // One price for each case: seller 3's two customers, customer 12 of another seller, and
        // company 2. Customer 11's price is for product 8, the one without stock.
        db.exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA) VALUES"
                " (1, 10, 7, 9.9), (1, 11, 8, 4), (1, 12, 7, 1), (2, 10, 7, 2)"_s);
        db.exec(u"INSERT INTO VD_MOTIVONVENDA (COD_EMP, COD_MOT, DESCRICAO) VALUES"
                " (1, 1, 'LOJA FECHADA'), (2, 2, 'DE OUTRA')"_s);
        // The four states of a pre-registration: refused with a reason, still undecided (NULL),
        // authorised but already synchronised, and company 2's row under the same code 500.
        db.exec(u"INSERT INTO TCLIENTES_PRECADASTRO (COD_EMP, COD_CLI, ID_PDA, CODIGO, CNPJ_CPF,"
                " AUTORIZADO, MOTIVO_N_AUTORIZADO, SINCRONIZADO) VALUES"
                " (1, 500, 'P01', 77, '12345678000199', 'N', 'Documentação inválida', 'N'),"
                " (1, 501, 'P01', 78, '98765432000100', NULL, NULL, 'N'),"
                " (1, 502, 'P01', 79, '11111111000111', 'S', NULL, 'S'),"
                " (2, 500, 'P01', 80, '22222222000122', 'S', NULL, 'N')"_s);
        db.exec(u"INSERT INTO PDAS_DESCONTOS (COD_EMP, COD_PROD, PERC_DESCONTO) VALUES"
                " (1, 7, 5.5), (2, 7, 9)"_s);
        db.exec(u"INSERT INTO PDAS_BONIFICACOES (COD_EMP, COD_PROD, MULTIPLOS, PERC_BONIFICACAO)"
                " VALUES (1, 7, 12, 8.33)"_s);
        db.exec(u"INSERT INTO PDAS_PRAZOS (COD_INTERVALO, TIPODOCTO, COD_TIPODOCTO_INTEGRACAO,"
                " VALORINICIAL, VALORFINAL, PRAZOPAGAMENTO, COD_PRAZOPAGAMENTO_INTEGRACAO,"
                " PERCDESCONTO, CODIGOINTEGRACAORY) VALUES (1, 'BOLETO', '2', 0, 1000.5,"
                " '30/60', '28', NULL, 'RY1')"_s);
        // March's goal and an older one of February. The March figures agree with the processed
        // row below: (10000 - 1500.25) / 19 remaining days = 447.36, and (500 - 10) / 19 = 25.79.
        db.exec(u"INSERT INTO VD_META_VENDEDOR (COD_EMP, COD_META, COD_DIV, COD_VEND, MES_ANO,"
                " META_RS, META_QTD) VALUES (1, 1, 1, 3, '03/2024', 10000, 500),"
                " (1, 2, 1, 3, '02/2024', 1, 1)"_s);
        // The figures the goal processing left for the month.
        db.exec(u"INSERT INTO VD_META_PDA (COD_EMP, TIPO_META, COD_VEND, MES_ANO, COD_DIV,"
                " COD_DIMENSAO, COD_MERC, META_RS, META_QTD, ACUMVMES, ACUMQMES, DIAS_UTEIS,"
                " DIAS_RESTANTES, OBJETIVOVDIARIO, OBJETIVOQDIARIO, DATAPOSICAO) VALUES"
                " (1, 0, 3, '03/2024', 1, 0, 0, 10000, 500, 1500.25, 10, 21, 19, 447.36, 25.79,"
                " '2024-03-05 00:00:00')"_s);
        db.exec(u"INSERT INTO AFVC_CONFIG_VERBA_LISTA (COD_EMP, COD_CONFIG, COD_LSTPRC,"
                " REGRA_APLICACAO) VALUES (1, 1, 'L1', 2)"_s);
        // One mix for each value of MIX_ATIVO, each with a product of its own, so the product
        // found in a pack tells which mix it came from.
        db.exec(u"INSERT INTO VD_MIXIDEAL_ATIVIDADE (COD_EMP, COD_MIX_ATIVIDADE, MIX_ATIVO,"
                " COD_ATIV) VALUES (1, 1, 0, 4), (1, 2, 1, 5)"_s);
        db.exec(u"INSERT INTO VD_MIXIDEAL_ATIVIDADE_ITENS (COD_EMP, COD_MIX_ATIVIDADE, COD_PROD)"
                " VALUES (1, 1, 7), (1, 2, 8)"_s);
        // Mix 1 covers the whole of March and so contains hoje; mix 2 ended in January. The four
        // dates bind in pairs, start then end, in the order of the rows.
        db.exec(u"INSERT INTO VD_MIXIDEAL_LIVREPROMOCIONAL (COD_EMP, COD_MIX_LIVRE,"
                " DATA_INI_VIGENCIA, DATA_FIM_VIGENCIA, DESCRICAO_MIX_LIVRE) VALUES"
                " (1, 1, ?, ?, 'VERAO'), (1, 2, ?, ?, 'PASSADO')"_s,
                {QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 1, 1), QDate(2024, 1, 31)});
        db.exec(u"INSERT INTO VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS (COD_EMP, COD_MIX_LIVRE,"
                " COD_PROD) VALUES (1, 1, 8), (1, 2, 7)"_s);
        db.exec(u"INSERT INTO VD_MIXIDEAL_CLIENTE (COD_EMP, COD_MIX_CLIENTE, MIX_ATIVO, COD_CLI)"
                " VALUES (1, 1, 0, 10)"_s);
        db.exec(u"INSERT INTO VD_MIXIDEAL_CLIENTE_ITENS (COD_EMP, COD_MIX_CLIENTE, COD_PROD)"
                " VALUES (1, 1, 7)"_s);
        db.exec(u"INSERT INTO AFVC_UNIDADES_EXIB (COD_EMP, COD_PROD, COD_EMBALAGEM,"
                " COD_PROD_INTEGRACAO, QTD_EMBALAGEM) VALUES (1, 7, 'CX', 'INT7', 12)"_s);
        // Itinerary 3 is the one customer 10 points to through ITNCOD.
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES, SEGUNDA, TERCA, QUARTA,"
                " QUINTA, SEXTA, SABADO, DOMINGO) VALUES"
                " (1, 3, 'CENTRO', 'S', 'N', 'S', 'N', 'S', 'N', 'N')"_s);
    }
};

} // namespace tarvo::salesforce::testing
