#include "commercial/dialogos_cliente.h"
#include "commercial/ficha_cadastral.h"
#include "commercial/ficha_cliente.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/report/page_dump.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QDate dia1(2026, 3, 2);
const QDate dia2(2026, 3, 3);

// Company 1, customer 10: orders 1 (day 1, type 5, delivered day 2), 2 (day 2, type 6, no
// delivery date), 3 (day 1, cancelled) and 4 (day 2, finalised). Company 2 has an order of a
// customer 10 as well.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(
            u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 10, 'MERCADO'),"
            " (2, 10, 'OUTRO'), (2, 20, 'SO NA DOIS')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES (1, 5, 'VENDA'),"
                " (1, 6, 'BONIF')"_s);
        db.exec(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 77, 'ARROZ')"_s);
        pedido(1, 1, QDateTime(dia1, QTime(15, 30)), QDateTime(dia2, QTime(8, 0)), u"A"_s, 5);
        item(1, 1, 1, 2.0, 10.50, 0.25, 11.0);
        item(1, 1, 2, 1.5, QVariant(), QVariant(), QVariant()); // no price: 0
        pedido(1, 2, QDateTime(dia2, QTime(9, 0)), QVariant(), u"A"_s, 6);
        item(1, 2, 1, 3.0, 2.0, 0.0, 2.0);
        pedido(1, 3, QDateTime(dia1, QTime(10, 0)), QDateTime(dia1, QTime(10, 0)), u"C"_s, 5);
        item(1, 3, 1, 100.0, 100.0, 0.0, 100.0);
        pedido(1, 4, QDateTime(dia2, QTime(23, 59)), QDateTime(dia2, QTime(0, 0)), u"F"_s, 5);
        item(1, 4, 1, 1.0, 7.333, 0.0, 7.0);
        pedido(2, 5, QDateTime(dia1, QTime(10, 0)), QVariant(), u"A"_s, 5);
        item(2, 5, 1, 1.0, 1000.0, 0.0, 1000.0);
    }
    void pedido(int emp, int ped, const QVariant &data, const QVariant &entrega,
                const QString &situacao, int tipo)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, DATA, DT_ENTREGA, SITUACAO,"
                " TIPO_MOVTO) VALUES (?, ?, 10, ?, ?, ?, ?)"_s,
                {emp, ped, data, entrega, situacao, tipo});
    }
    void item(int emp, int ped, int it, double qtd, const QVariant &unit, const QVariant &desc,
              const QVariant &orig)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " DESCONTO, VR_VENDA_ORIG) VALUES (?, ?, ?, '77', ?, ?, ?, ?)"_s,
                {emp, ped, it, qtd, unit, desc, orig});
    }
};

QStringList pedidosETotais(const db::RowSet &rows)
{
    QStringList out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << u"%1:%2"_s.arg(rows.value(i, u"COD_PED"_s).toInt())
                   .arg(rows.value(i, u"VR_UNIT_TOTAL"_s).toDouble(), 0, 'f', 2);
    return out;
}

} // namespace

TEST(FichaCliente, ListsTheItemsOfTheCriteriaWithTheirNetTotal)
{
    Fixture f;
    struct Case {
        const char *nome;
        QDate de, ate;
        int tipoConsulta, tipoMovimento;
        QStringList itens;
        double total;
    };
    const Case cases[] = {
        {"both days by order date",
         dia1,
         dia2,
         1,
         0,
         {u"1:20.50"_s, u"1:0.00"_s, u"2:6.00"_s, u"4:7.33"_s},
         33.83},
        {"one day only", dia1, dia1, 1, 0, {u"1:20.50"_s, u"1:0.00"_s}, 20.50},
        {"of one movement type", dia1, dia2, 1, 6, {u"2:6.00"_s}, 6.00},
        // Orders without a delivery date are left out; the cancelled one never counts.
        {"by delivery date", dia1, dia2, 2, 0, {u"1:20.50"_s, u"1:0.00"_s, u"4:7.33"_s}, 27.83},
        {"by delivery date, first day", dia1, dia1, 2, 0, {}, 0.0},
    };
    for (const Case &c : cases) {
        FiltroFichaCliente filtro{10, c.de, c.ate, c.tipoConsulta, c.tipoMovimento};
        const db::RowSet rows = ItensFichaCliente(f.db, 1, filtro);
        EXPECT_EQ(pedidosETotais(rows), c.itens) << c.nome;
        EXPECT_DOUBLE_EQ(TotalFichaCliente(f.db, 1, filtro), c.total) << c.nome;
    }
    const db::RowSet rows = ItensFichaCliente(f.db, 1, {10, dia1, dia1, 1, 0});
    EXPECT_EQ(rows.value(0, u"APELIDO"_s).toString(), u"VENDA"_s);
    EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"ARROZ"_s);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_UNIT"_s).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_VENDA_ORIG"_s).toDouble(), 0.0);
}

TEST(FichaCliente, TheTotalRoutineSumsTheItemsOfItsCriteria)
{
    Fixture f;
    const db::RowSet r = SP_ERP_CONSFICHACLI_TOTAL(f.db, {.PDT_INI = QDate(2026, 3, 2),
                                                          .PDT_FIM = QDate(2026, 3, 3),
                                                          .PCOD_CLI = 10,
                                                          .PTIPO_CONS = 1,
                                                          .PTIPO_MOVTO = 5,
                                                          .PCOD_EMP = 1});
    EXPECT_EQ(r.columns, QStringList{u"VR"_s});
    EXPECT_DOUBLE_EQ(r.value(0, u"VR"_s).toDouble(), 27.83);
}

TEST(FichaCliente, TheCustomerIsLookedUpInTheCurrentCompanyOnly)
{
    Fixture f;
    EXPECT_EQ(NomeClienteFicha(f.db, 1, 10), std::optional<QString>(u"MERCADO"_s));
    EXPECT_EQ(NomeClienteFicha(f.db, 1, 20), std::nullopt);
}

TEST(FichaCliente, ThePrintCarriesHeaderItemsAndTotal)
{
    Fixture f;
    const FiltroFichaCliente filtro{10, dia1, dia2, 2, 0};
    CabecalhoFichaCliente cab{
        dia1, dia2, 2, u"000-TODOS"_s, 10, u"MERCADO"_s, QDateTime(QDate(2026, 3, 4), QTime(9, 0))};
    const QString dump =
        report::dumpPages(MontaFichaCliente(ItensFichaCliente(f.db, 1, filtro), cab, 27.83));
    for (const QString &t :
         {u":: ERP - Tarvo ::"_s, u"Ficha de Clientes"_s, u"Período: 02/03/2026 à 03/03/2026"_s,
          u"Tipo de Pesquisa: Data de Entrega"_s, u"Tipo de Movimento: 000-TODOS"_s,
          u"Cliente: 10 - MERCADO"_s, u"Emissão : 04/03/2026"_s, u"02/03/26"_s, u"03/03/26"_s,
          u"77 - ARROZ"_s, u"2,000"_s, u"10,50"_s, u"20,50"_s, u"Valor Total:"_s, u"27,83"_s})
        EXPECT_TRUE(dump.contains(t)) << t.toStdString();
}

TEST(FichaCadastral, ReadsTheCompanyCustomerWithItsDescriptions)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, CIDADE, UF,"
              " CEP) VALUES (1, 'UM', 'AV. BRASIL', '100', 'CENTRO', 'RECIFE', 'PE', '50000000'),"
              " (2, 'DOIS', 'RUA B', '2', 'OUTRO', 'NATAL', 'RN', '59000000')"_s);
    f.db.exec(u"INSERT INTO VD_PARAMETRO (PATH_LOGOTIPO_IMP) VALUES ('/nao/existe.png')"_s);
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 7, ' OLINDA '),"
              " (2, 7, 'ERRADA')"_s);
    f.db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (1, 3, 'VAREJO')"_s);
    f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 4, 'ROTA NORTE')"_s);
    f.db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 28, '28 DIAS')"_s);
    f.db.exec(u"UPDATE TCLIENTES SET PESSOA_FJ = 'J', CIDADE = 7, ATIVIDADE = 3, ITNCOD = 4,"
              " CPG = 28, VISITA = 'SEGUNDA-FEIRA', CNPJ = '11222333000181' WHERE COD_EMP = 1"_s);
    f.db.exec(u"UPDATE TCLIENTES SET ATIVIDADE = 9 WHERE COD_EMP = 2 AND COD_CLI = 10"_s);

    EXPECT_EQ(DadosFichaCadastral(f.db, 1, 20), std::nullopt); // another company's customer
    const auto d = DadosFichaCadastral(f.db, 1, 10);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->value(u"NOME_FANTASIA"_s).toString(), u"MERCADO"_s);
    EXPECT_EQ(d->value(u"EMP_ENDERECO"_s).toString(), u"AV. BRASIL"_s);
    EXPECT_EQ(d->value(u"EMP_CIDADE"_s).toString(), u"RECIFE"_s);
    EXPECT_EQ(d->value(u"LOGO"_s).toString(), u"/nao/existe.png"_s);
    EXPECT_EQ(d->value(u"DESC_CIDADE"_s).toString(), u"OLINDA"_s);
    EXPECT_EQ(d->value(u"DESC_ATIVIDADE"_s).toString(), u"VAREJO"_s);
    EXPECT_EQ(d->value(u"DESC_ITINERARIO"_s).toString(), u"ROTA NORTE"_s);
    EXPECT_EQ(d->value(u"DESC_CPG"_s).toString(), u"28 DIAS"_s);
    const auto outra = DadosFichaCadastral(f.db, 2, 10);
    ASSERT_TRUE(outra.has_value());
    EXPECT_EQ(outra->value(u"DESC_ATIVIDADE"_s).toString(), QString());
    EXPECT_EQ(outra->value(u"EMP_CIDADE"_s).toString(), u"NATAL"_s);

    const QVariantMap branco = DadosFichaCadastralEmBranco(f.db, 1);
    EXPECT_EQ(branco.value(u"PESSOA_FJ"_s).toString(), u"NULL"_s);
    EXPECT_EQ(branco.value(u"EMP_ENDERECO"_s).toString(), u"AV. BRASIL"_s);
    EXPECT_EQ(branco.value(u"LOGO"_s).toString(), u"/nao/existe.png"_s);
}

TEST(DialogosCliente, TheCreditHistoryRightIsAlterarOfPrincipal55)
{
    Fixture f;
    f.db.exec(
        u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
        " ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 5, 5, 'N', 'S', 'N'),"
        " (1, 6, 'Principal', 5, 5, 'S', 'N', 'S'), (2, 6, 'Principal', 5, 5, 'S', 'S', 'S')"_s);
    EXPECT_TRUE(PodeAlterarHistoricoCredito(f.db, 1, 5));
    EXPECT_FALSE(PodeAlterarHistoricoCredito(f.db, 1, 6));
    EXPECT_FALSE(PodeAlterarHistoricoCredito(f.db, 1, 7));
    f.db.exec(
        u"UPDATE TCLIENTES SET CLIHSTCRED = 'SERASA OK' WHERE COD_EMP = 2 AND COD_CLI = 10"_s);
    EXPECT_EQ(HistoricoCreditoCliente(f.db, 2, 10), u"SERASA OK"_s);
    EXPECT_EQ(HistoricoCreditoCliente(f.db, 1, 10), QString());
}

TEST(DialogosCliente, RelationshipTextAndDeleteUndoneByCancel)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 5, 'ANA')"_s);
    f.db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO,"
              " DATAHORA, MSG, SISTEMA, NOME_USUARIO) VALUES"
              " (1, 10, 1, 5, ?, 'Primeira visita', 1, NULL),"
              " (1, 10, 2, 0, ?, 'Pedido pelo palm', 2, 'JOAO')"_s,
              {QDateTime(dia1, QTime(9, 5)), QDateTime(dia2, QTime(14, 30))});
    db::Dataset rel(f.db);
    PreparaRelacionamentoClientes(rel);
    rel.ParamByName(u"COD_EMP"_s).SetValue(1);
    rel.ParamByName(u"COD_CLI"_s).SetValue(10);
    rel.Open();
    EXPECT_EQ(MontaTextoRelacionamento(rel),
              u"Criado por JOAO - AFV em 03/03/2026 14:30\nPedido pelo palm\n"
              "Criado por ANA - ERP em 02/03/2026 09:05\nPrimeira visita"_s);
    rel.First();
    rel.Delete();
    EXPECT_EQ(MontaTextoRelacionamento(rel),
              u"Criado por ANA - ERP em 02/03/2026 09:05\nPrimeira visita"_s);
    // Still pending: the customer's cancel brings it back, nothing reached the table.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_RELACIONAMENTO"_s).toInt(), 2);
    rel.CancelUpdates();
    EXPECT_EQ(rel.RecordCount(), 2);
}
