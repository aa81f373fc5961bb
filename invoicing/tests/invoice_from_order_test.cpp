#include "invoicing/invoice_from_order.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/livro_saida.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

constexpr int kPedido = 500;
constexpr int kPrazo = 1; // three parcels of 33.33 % at 30, 60 and 90 days
const QDate kSaida(2026, 3, 2);

struct ItemPedido {
    int produto;
    double qtd;
    double vrUnit;
    double desconto = 0;
};

// Order 500 of the SP company customer, branch 1, movement type 10, treatment 1 (5102), payment
// term 1; the customer has no CFOP of its own.
class NotaDoPedido : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('1')"_s);
        db().exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                  " (1, 1, '30/60/90', 0)"_s);
        db().exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                  " VALUES (1, 1, 1, 33.33, 30), (1, 1, 2, 33.33, 60), (1, 1, 3, 33.34, 90)"_s);
        db().exec(u"UPDATE VD_TIPOMOVTO SET APELIDO = 'VENDA' WHERE COD_TIPO_OP = 10"_s);
        pedido(kPedido, F::kClientePJ, 100.00, {{F::kProdutoSimples, 10, 10.00}});
    }

    void pedido(int codPed, int cliente, double vrPedido, const std::vector<ItemPedido> &itens,
                int tipoMovto = F::kTipoBasico)
    {
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                  " COD_PAGTO, DATA, SITUACAO, VR_PEDIDO, TIPO_MOVTO) VALUES"
                  " (1, ?, 1, ?, 1, 1, ?, 'F', ?, ?)"_s,
                  {codPed, cliente, QDateTime(kSaida, QTime(0, 0)), vrPedido, tipoMovto});
        db().exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES (1, ?, 'SP')"_s,
                  {codPed});
        int n = 0;
        for (const ItemPedido &i : itens)
            db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                      " VR_UNIT, DESCONTO, VR_TOTAL, TIPO_OPER, CANCELADO) VALUES"
                      " (1, ?, ?, ?, 'UN', ?, ?, ?, ?, 'VDA', 'N')"_s,
                      {codPed, ++n, i.produto, i.qtd, i.vrUnit, i.desconto,
                       i.qtd * (i.vrUnit - i.desconto)});
    }

    PedidoVendaNF argumentos(int codPed = kPedido) const
    {
        PedidoVendaNF p;
        p.codPed = codPed;
        p.codEmp = F::kEmpresa;
        p.codCli = F::kClientePJ;
        p.dataPedido = kSaida;
        p.modalidadeFrete = u"1"_s;
        p.filialNF = F::kFilialSP;
        p.codPagto = kPrazo;
        p.codTratFisc = QString::number(F::kTratVendaEstado);
        p.filialPedido = F::kFilialSP;
        p.codVend = 1;
        p.dataSaida = kSaida;
        p.horaSaida = u"08:30"_s;
        p.usuario = u"FATURISTA"_s;
        return p;
    }

    int gera(const PedidoVendaNF &p)
    {
        const int codLanc = GeraNFPedidoVenda(db(), p, msg);
        return codLanc;
    }

    int conta(const QString &tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
    QVariant cabecalho(int codLanc, const QString &coluna)
    {
        return db().scalar(u"SELECT "_s + coluna + u" FROM NF_LANC WHERE COD_LANC = ?"_s,
                           {codLanc});
    }
    double estoqueFiscal(int produto)
    {
        return db()
            .scalar(u"SELECT EST_FISCAL FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s,
                    {produto})
            .toDouble();
    }
    std::vector<double> parcelas(int codLanc)
    {
        std::vector<double> out;
        QSqlQuery q = db().exec(u"SELECT VALOR FROM NF_FATURA WHERE COD_LANC = ?"
                                " ORDER BY PARCELA"_s,
                                {codLanc});
        while (q.next())
            out.push_back(q.value(0).toDouble());
        return out;
    }
    // No row of any invoice table.
    void nadaGravado()
    {
        for (const QString &t :
             {u"NF_LANC"_s, u"NF_LANC_ITEM"_s, u"NF_PEDIDO"_s, u"NF_FATURA"_s, u"NF_SEGREGACAO"_s,
              u"NF_LANC_ITEM_LEIS"_s, u"NF_LANC_ITEM_INF_COM"_s})
            EXPECT_EQ(conta(t), 0) << t.toStdString();
    }

    // The exit book the invoice went in with is what the book's routine writes: running it
    // over the invoice changes none of its values and rewrites no item.
    void livroComoARotina(int codLanc)
    {
        const auto livro = [&] {
            QStringList out;
            QSqlQuery q = db().exec(
                u"SELECT VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, VR_LV_ISENTAS,"
                " VR_LV_OUTRAS, 0, 0 FROM NF_LANC_ITEM WHERE COD_LANC = ? UNION ALL"
                " SELECT VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, VR_LV_ISENTAS,"
                " VR_LV_OUTRAS, VR_LV_BASE_ICMS_ST, VR_LV_VR_ICMS_ST FROM NF_LANC"
                " WHERE COD_LANC = ? ORDER BY 1, 2, 3, 4, 5"_s,
                {codLanc, codLanc});
            while (q.next())
                for (int i = 0; i < 7; ++i)
                    out << (q.value(i).isNull() ? u"-"_s : QString::number(q.value(i).toDouble()));
            return out;
        };
        const QStringList antes = livro();
        EXPECT_EQ(antes.count(u"-"_s), 0) << antes.join(u' ').toStdString();
        db::StatementRecorder gravador;
        db().setStatementRecorder(&gravador);
        AtualizaLivroSaidaPorLanc(db(), F::kEmpresa, codLanc);
        db().setStatementRecorder(nullptr);
        for (const db::RecordedStatement &st : gravador.statements())
            EXPECT_FALSE(st.sql.startsWith(u"UPDATE NF_LANC_ITEM"_s)) << st.sql.toStdString();
        EXPECT_EQ(livro(), antes);
    }

    db::Database &db() { return f.db(); }

    FiscalDatabase f;
    QString msg;
};

TEST_F(NotaDoPedido, WritesTheWholeInvoiceOfTheOrder)
{
    const int codLanc = gera(argumentos());
    ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
    ASSERT_GT(codLanc, 0);

    EXPECT_EQ(cabecalho(codLanc, u"FLAG"_s).toString(), u"A"_s);
    EXPECT_EQ(cabecalho(codLanc, u"NF"_s).toInt(), 0);
    EXPECT_EQ(cabecalho(codLanc, u"CFOP"_s).toString().trimmed(), u"5102"_s);
    EXPECT_EQ(cabecalho(codLanc, u"RECEBER"_s).toString(), u"S"_s);
    EXPECT_EQ(cabecalho(codLanc, u"USER_CAD"_s).toString().trimmed(), u"FATURISTA"_s);
    EXPECT_EQ(db::toDate(cabecalho(codLanc, u"DT_SAIDA"_s)), kSaida);
    EXPECT_EQ(cabecalho(codLanc, u"NFE_HR_SAIDA"_s).toString().trimmed(), u"08:30"_s);
    EXPECT_DOUBLE_EQ(cabecalho(codLanc, u"VR_NF"_s).toDouble(), 100.00);
    EXPECT_TRUE(cabecalho(codLanc, u"COD_TRANSP"_s).isNull());

    EXPECT_EQ(conta(u"NF_LANC_ITEM"_s), 1);
    EXPECT_EQ(db().scalar(u"SELECT PRODUTO FROM NF_LANC_ITEM"_s).toString(), u"200"_s);
    EXPECT_EQ(db().scalar(u"SELECT COD_PED FROM NF_PEDIDO WHERE COD_LANC = ?"_s, {codLanc}).toInt(),
              kPedido);
    // 100.00 over three parcels of 33.33 %: the last takes what the others leave.
    EXPECT_EQ(parcelas(codLanc), (std::vector<double>{33.33, 33.33, 33.34}));
    EXPECT_EQ(db::toDate(db().scalar(u"SELECT DT_VENCTO FROM NF_FATURA WHERE PARCELA = 3"_s)),
              kSaida.addDays(90));
    // A draft moves no stock: the goods leave the fiscal balance once, at the release.
    EXPECT_DOUBLE_EQ(estoqueFiscal(F::kProdutoSimples), 12);
    EXPECT_EQ(conta(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
    livroComoARotina(codLanc);
}

TEST_F(NotaDoPedido, ARefusedOrderWritesNothingAndSaysWhy)
{
    struct Caso {
        const char *nome;
        std::function<void(db::Database &, PedidoVendaNF &)> prepara;
        QString mensagem;
    };
    const QString naoGera = u" \r Não será gerada N.F. para este pedido "_s;
    const QString parcela = u"Pedido de Venda (500) com parcela liquidada ou boleto emitido !\r"
                            "Impossível vincular pedido de venda, geração continua !"_s;
    const auto previsao = [](const char *baixa) {
        return [baixa](db::Database &db, PedidoVendaNF &) {
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI)"
                    " VALUES (1, 1, 500, 'PD', '', 2)"_s);
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA)"
                    " VALUES (1, 1, 500, 'PD', '', 1), (1, 1, 500, 'PD', '', 2)"_s);
            db.exec(u"UPDATE CR_PARCELAS SET "_s + QLatin1String(baixa) + u" WHERE PARCELA = 2"_s);
        };
    };
    const std::vector<Caso> casos{
        {"paid parcel in the forecast", previsao("DT_PAGTO = '2026-02-01'"), parcela},
        {"boleto issued in the forecast", previsao("BOLID = 77"), parcela},
        {"customer missing", [](db::Database &, PedidoVendaNF &p) { p.codCli = 999; },
         u"CFOP não cadastrado para o cliente"_s + naoGera},
        {"treatment without its operation",
         [](db::Database &db, PedidoVendaNF &) {
             db.exec(u"UPDATE NF_TRAT_FISC SET COD_FISCAL = '5999' WHERE COD_TRAT_FISC = 1"_s);
         },
         u"Configuração do Tratamento Fiscal Incorreta !"_s + naoGera},
        {"order missing", [](db::Database &, PedidoVendaNF &p) { p.codPed = 501; },
         u"Este pedido de venda não existe para este cliente"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db::Transaction tx(db());
        PedidoVendaNF p = argumentos();
        c.prepara(db(), p);
        EXPECT_EQ(gera(p), 0);
        EXPECT_EQ(msg, c.mensagem);
        nadaGravado();
        EXPECT_DOUBLE_EQ(estoqueFiscal(F::kProdutoSimples), 12);
        tx.rollback();
    }
}

TEST_F(NotaDoPedido, TheInvoiceCfopFollowsTheParameterAndFallsBack)
{
    struct Caso {
        const char *origem;
        QVariant cfopCliente; // TCLIENTES.CFOP (a TCFO code)
        QString esperado;
    };
    const std::vector<Caso> casos{
        {"C", QVariant(), u"5102"_s}, // no customer CFOP: the treatment's
        {"C", 99, u"5102"_s},         // a CFOP without its TCFO row: the treatment's
        {"C", 2, u"6102"_s},          // the customer's own operation
        {"M", 2, u"5102"_s},          // the treatment's first
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.origem) + " " + c.cfopCliente.toString().toStdString());
        db::Transaction tx(db());
        db().exec(u"UPDATE NF_PARAMETROS SET ORIGEM_CFOP_NF = ?"_s, {QLatin1String(c.origem)});
        db().exec(u"UPDATE TCLIENTES SET CFOP = ? WHERE COD_CLI = 2"_s, {c.cfopCliente});
        const int codLanc = gera(argumentos());
        ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
        EXPECT_EQ(cabecalho(codLanc, u"CFOP"_s).toString().trimmed(), c.esperado);
        tx.rollback();
    }
}

TEST_F(NotaDoPedido, HeaderFromTheArguments)
{
    struct Caso {
        const char *nome;
        int transportadora;
        int tipoInt;
        QString freteConta;
        QVariant codTransp;
        QString receber;
        int vinculos;
        int parcelas;
    };
    const std::vector<Caso> casos{
        {"no carrier", 0, 0, u"9"_s, QVariant(), u"S"_s, 1, 3},
        {"carrier", 5, 0, u"1"_s, 5, u"S"_s, 1, 3},
        {"not the order's invoice", 0, 1, u"9"_s, QVariant(), u"N"_s, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db::Transaction tx(db());
        PedidoVendaNF p = argumentos();
        p.codTransp = c.transportadora;
        p.tipoInt = c.tipoInt;
        const int codLanc = gera(p);
        ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
        EXPECT_EQ(cabecalho(codLanc, u"FRETE_CONTA"_s).toString().trimmed(), c.freteConta);
        EXPECT_EQ(cabecalho(codLanc, u"COD_TRANSP"_s).isNull(), c.codTransp.isNull());
        if (!c.codTransp.isNull()) {
            EXPECT_EQ(cabecalho(codLanc, u"COD_TRANSP"_s).toInt(), c.codTransp.toInt());
        }
        EXPECT_EQ(cabecalho(codLanc, u"RECEBER"_s).toString(), c.receber);
        EXPECT_EQ(conta(u"NF_PEDIDO"_s), c.vinculos);
        EXPECT_EQ(conta(u"NF_FATURA"_s), c.parcelas);
        tx.rollback();
    }
}

TEST_F(NotaDoPedido, TheBoletoCostOnlyBelowTheMinimum)
{
    db().exec(u"UPDATE PV_PEDIDO SET DESP_ACESS = 1.50"_s);
    for (const auto &[minimo, esperado] :
         std::vector<std::pair<double, double>>{{100.01, 3.50 + 1.50}, {100.00, 1.50}}) {
        SCOPED_TRACE(minimo);
        db::Transaction tx(db());
        db().exec(u"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, VLR_MINCUSEMI,"
                  " VLR_DESPNF) VALUES (1, 1, 1, 'NF', ?, 3.50)"_s,
                  {minimo});
        const int codLanc = gera(argumentos());
        ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
        EXPECT_DOUBLE_EQ(cabecalho(codLanc, u"DESP_ACESSOR"_s).toDouble(), esperado);
        tx.rollback();
    }
}

// The payment term's correction index of 5 takes 5 % off the item (100.00 -> 95.00); without
// one the item goes at its price. The index comes in the boleto cost's read.
TEST_F(NotaDoPedido, TheTermsCorrectionIndexDiscountsTheItems)
{
    pedido(503, F::kClientePJ, 100.00, {{F::kProdutoSimples, 10, 10.00}});
    for (const auto &[indice, desconto] :
         std::vector<std::pair<QVariant, double>>{{QVariant(), 0.00}, {5.0, 5.00}}) {
        SCOPED_TRACE(indice.toString().toStdString());
        db::Transaction tx(db());
        db().exec(u"UPDATE TCPG SET INDICE_CORRECAO_IMP_PED_VENDA = ? WHERE COD_PAGTO = 1"_s,
                  {indice});
        db::StatementRecorder gravador;
        db().setStatementRecorder(&gravador);
        const int codLanc = gera(argumentos(503));
        db().setStatementRecorder(nullptr);
        ASSERT_GT(codLanc, 0) << msg.toStdString();
        QSqlQuery q = db().exec(u"SELECT VR_DESCONTO, VR_TOTAL FROM NF_LANC_ITEM"
                                " WHERE COD_LANC = ?"_s,
                                {codLanc});
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), desconto);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 100.00 - desconto);
        q.finish();
        for (const db::RecordedStatement &st : gravador.statements())
            EXPECT_FALSE(st.sql.startsWith(u"SELECT INDICE_CORRECAO_IMP_PED_VENDA"_s));
        tx.rollback();
    }
}

// Discount orders of 10.00, 20.00 and 500.00 against the order's 100.00: the running sum
// reaches the order at the third, so the first two are absorbed and linked.
TEST_F(NotaDoPedido, DiscountOrdersAreAbsorbedWhileTheOrderIsWorthMore)
{
    db().exec(u"UPDATE NF_PARAMETROS SET HAB_PRODUTO_KIT = 'N', SEGREGA_PED_FILIAL = 'N'"_s);
    db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, APELIDO, DESCONTO,"
              " COD_TIPO_OP_DESC, PERC_DESC) VALUES (1, 30, 'DESCONTO', 'BONUS', 'S', 10, 0)"_s);
    db().exec(u"DELETE FROM PV_PED_ITEM"_s);
    db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
              " VR_TOTAL, TIPO_OPER) VALUES (1, 500, 1, 200, 'UN', 7, 10, 70, 'VDA'),"
              " (1, 500, 2, 100, 'UN', 3, 10, 30, 'VDA')"_s);
    PedidoVendaNF p = argumentos();
    int codigo = 600;
    for (double valor : {10.00, 20.00, 500.00}) {
        pedido(codigo, F::kClientePJ, valor, {{F::kProdutoSimples, 1, valor}}, 30);
        p.lista.push_back({F::kFilialSP, F::kClientePJ, codigo, F::kFilialSP, valor});
        ++codigo;
    }
    for (const char *tipoFormPed : {"1", "8"}) {
        SCOPED_TRACE(tipoFormPed);
        db::Transaction tx(db());
        db().exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = ?"_s, {QLatin1String(tipoFormPed)});
        const int codLanc = gera(p);
        ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
        QSqlQuery q = db().exec(u"SELECT COD_PED FROM NF_PEDIDO WHERE COD_LANC = ?"
                                " AND PED_DESC = 'S' ORDER BY COD_PED"_s,
                                {codLanc});
        std::vector<int> ligados;
        while (q.next())
            ligados.push_back(q.value(0).toInt());
        EXPECT_EQ(ligados, (std::vector<int>{600, 601}));
        EXPECT_TRUE(cabecalho(codLanc, u"OBS"_s).toString().contains(u" DESC.ESP.BONUS 30,00"_s));
        // The item discounts add up to the absorbed 30.00, whatever the order form.
        EXPECT_DOUBLE_EQ(db().scalar(u"SELECT SUM(VR_DESCONTO) FROM NF_LANC_ITEM"
                                     " WHERE COD_LANC = ?"_s,
                                     {codLanc})
                             .toDouble(),
                         30.00);
        tx.rollback();
    }
}

TEST_F(NotaDoPedido, InstalmentsTakeTheOrdersOwnDueDates)
{
    db().exec(u"UPDATE CR_PARAMETROS SET HAB_DEF_VENC_PED = 'S'"_s);
    db().exec(u"INSERT INTO PV_PEDIDO_PARCELAS (COD_EMP, COD_PED, PARCELA, DT_VENCTO) VALUES"
              " (1, 500, 1, '2026-04-10'), (1, 500, 2, '2026-05-10'), (1, 500, 3, '2026-06-10')"_s);
    const int codLanc = gera(argumentos());
    ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
    EXPECT_EQ(parcelas(codLanc), (std::vector<double>{33.33, 33.33, 33.34}));
    EXPECT_EQ(db::toDate(db().scalar(u"SELECT DT_VENCTO FROM NF_FATURA WHERE PARCELA = 2"_s)),
              QDate(2026, 5, 10));
}

TEST_F(NotaDoPedido, CommercialUnitOnlyForWholeMultiplesOfTheFactor)
{
    db().exec(u"UPDATE NF_PARAMETROS SET TIPO_FAT_ITEM = 1"_s);
    db().exec(u"UPDATE CE_PRODUTOS SET FATOR = 6, FATORUN = 'CX' WHERE COD_PROD = 200"_s);
    for (const auto &[qtd, esperado] :
         std::vector<std::pair<double, QVariant>>{{10, QVariant()}, {12, 2.0}}) {
        SCOPED_TRACE(qtd);
        db::Transaction tx(db());
        db().exec(u"UPDATE PV_PED_ITEM SET QTD = ?"_s, {qtd});
        gera(argumentos());
        ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
        const QVariant unidade = db().scalar(u"SELECT QTD FROM NF_LANC_ITEM_INF_COM"_s);
        EXPECT_EQ(unidade.isNull(), esperado.isNull());
        if (!esperado.isNull()) {
            EXPECT_DOUBLE_EQ(unidade.toDouble(), esperado.toDouble());
            EXPECT_EQ(db().scalar(u"SELECT UNID FROM NF_LANC_ITEM_INF_COM"_s).toString(), u"CX"_s);
        }
        tx.rollback();
    }
}

TEST_F(NotaDoPedido, AKitGoesOutAsItsComponents)
{
    db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_INF_FISC)"
              " VALUES (1, 900, 'CESTA', 'UN', '0')"_s);
    db().exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE, QTD_COMPONENTE,"
              " VR_VENDA) VALUES (1, 900, 200, 2, 10.00), (1, 900, 100, 1, 5.00)"_s);
    db().exec(u"DELETE FROM PV_PED_ITEM"_s);
    struct Caso {
        const char *nome;
        double totalKit; // order total of one kit, list value 25.00
        std::vector<std::pair<QString, double>> unitarios;
    };
    const std::vector<Caso> casos{
        {"at its list value", 25.00, {{u"100"_s, 5.00}, {u"200"_s, 10.00}}},
        // 20.00 of 25.00: each component pays 80 % of its tree price.
        {"below its list value", 20.00, {{u"100"_s, 4.00}, {u"200"_s, 8.00}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db::Transaction tx(db());
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                  " VR_TOTAL, VR_VENDA_ORIG, TIPO_OPER) VALUES (1, 500, 1, 900, 'UN', 1, ?, ?,"
                  " 25, 'VDA')"_s,
                  {c.totalKit, c.totalKit});
        const int codLanc = gera(argumentos());
        ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
        QSqlQuery q = db().exec(u"SELECT PRODUTO, VR_UNIT FROM NF_LANC_ITEM WHERE COD_LANC = ?"
                                " ORDER BY PRODUTO"_s,
                                {codLanc});
        std::vector<std::pair<QString, double>> unitarios;
        while (q.next())
            unitarios.emplace_back(q.value(0).toString(), q.value(1).toDouble());
        EXPECT_EQ(unitarios, c.unitarios);
        tx.rollback();
    }
}

// The items of an order with a kit, among 20,000 products and 20,000 items of other orders:
// the order's items are read once by its key and each kit tree by its own, on the
// plans of both engines without statistics.
// The items' products are read by their whole keys: listed beside the company, a database never
// analysed reads all the company's products through another index led by it for each invoice
// (PostgreSQL; SQLite plans the list by the key), which the guard fails on.
TEST_F(NotaDoPedido, TheItemsProductsAreReadByTheirKeysOnADatabaseNeverAnalysed)
{
    db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 5000)"
              " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, CLASSE)"
              " SELECT 1, 100000 + X, '789' || X, 'PRODUTO ' || X, 'UN', 1 FROM N"_s);
    // The commercial units make the writer read the items' products too.
    db().exec(u"UPDATE NF_PARAMETROS SET TIPO_FAT_ITEM = 1"_s);
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const int codLanc = gera(argumentos());
    db().setStatementRecorder(nullptr);
    ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
    ASSERT_GT(codLanc, 0);
    std::vector<db::RecordedStatement> produtos;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u" FROM CE_PRODUTOS WHERE "_s) && st.sql.contains(u"COD_PROD"_s) &&
            st.sql.startsWith(u"SELECT COD_PROD, "_s))
            produtos.push_back(st);
    ASSERT_GE(produtos.size(), 2u);
    const QStringList catalogo = tarvo::testing::LargeTables();
    for (const auto &scan : tarvo::testing::ScansWhenFresh(db(), produtos, catalogo))
        ADD_FAILURE() << scan.planLine.toStdString() << "\n  "
                      << tarvo::testing::OneLine(scan.sql).toStdString();
    const db::RecordedStatement lista{
        u"SELECT COD_PROD, UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN (?, ?, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, ?)"_s,
        {1, 100001, 100017, 100300, 100450, 100999, 101200, 101800, 102400, 103000, 103700,
         104200, 104900},
        1};
    EXPECT_EQ(!tarvo::testing::ScansWhenFresh(db(), {lista}, catalogo).empty(),
              tarvo::testing::TestDatabase::onPostgres());
}

// The order's forecast is looked up by its title's key among the branch's other titles: a
// database never analysed must not read the branch's titles or instalments to find it. The
// branch's titles of one day make an index led by company and branch shallower than the key's
// (its repeated keys are stored once), which decides between reads it takes for one row each;
// so do the company's payment days past the title's own index, which is not unique.
TEST_F(NotaDoPedido, TheOrdersForecastIsReadByItsKeyOnADatabaseNeverAnalysed)
{
    const QString linhas = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                           " WHERE X < %1) "_s;
    db().exec(linhas.arg(120000) +
              u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA) SELECT"
              " 1, 1, 100000 + X / 4, 'NF' || (X % 4), '123', X / 4, '2026-01-02' FROM N"_s);
    // Unpaid instalments of boletos sent to the bank.
    db().exec(linhas.arg(5000) +
              u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, BOLID,"
              " BANCOB, CARCOB, DT_GER_ARQ_REM) SELECT 1, 1, 100000 + X, 'NF0', '123', 1, X,"
              " '341', '109', '2026-01-02' FROM N"_s);
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const int codLanc = gera(argumentos());
    db().setStatementRecorder(nullptr);
    ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
    ASSERT_GT(codLanc, 0);
    std::vector<db::RecordedStatement> previsao;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"CR_PARCELAS"_s) && st.sql.contains(u"'PD'"_s))
            previsao.push_back(st);
    ASSERT_EQ(previsao.size(), 1u);
    for (const auto &scan :
         tarvo::testing::ScansWhenFreshFromAnyKey(db(), previsao, tarvo::testing::LargeTables()))
        ADD_FAILURE() << scan.planLine.toStdString() << "\n  "
                      << tarvo::testing::OneLine(scan.sql).toStdString();
}

// A small company never analysed: the order's items are read by the order's key, in the first
// run's plan and in the one the server reuses, not among all of the company's items.
TEST_F(NotaDoPedido, TheReusedPlanOfASmallCompanyReadsTheOrdersItemsByItsKey)
{
    db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 300)"
              " INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
              " VR_TOTAL, CANCELADO, TIPO_OPER) SELECT 1, 1000 + X / 3, 1 + X % 3,"
              " CAST(X % 40 AS VARCHAR(25)), 'UN', 1, 1, 1, 'N', 'VDA' FROM N"_s);
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const int codLanc = gera(argumentos());
    db().setStatementRecorder(nullptr);
    ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
    ASSERT_GT(codLanc, 0);
    EXPECT_EQ(conta(u"NF_LANC_ITEM"_s), 1);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
        db(), gravador.statements(), {u"PV_PED_ITEM"_s, u"TCLIENTES"_s},
        tarvo::testing::PlanRuns::AlsoGeneric));
}

// A company with 2,000 earlier orders, never analysed: the invoice reads the order by its key,
// in the first run's plan and in the one the server reuses. By the company and the order every
// index led by the company looks as cheap as the key's own there, and from about 2,000 orders a
// shallower one (the origin's) is taken, bounded by the company alone.
TEST_F(NotaDoPedido, TheReusedPlanOfACompanyWithThousandsOfOrdersReadsTheOrderByItsKey)
{
    db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 2000)"
              " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO) SELECT 1,"
              " 100000 + X, 1, 1, 'F' FROM N"_s);
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const int codLanc = gera(argumentos());
    db().setStatementRecorder(nullptr);
    ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
    ASSERT_GT(codLanc, 0);
    EXPECT_EQ(conta(u"NF_LANC"_s), 1);
    std::vector<db::RecordedStatement> doPedido;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u" PV_PEDIDO "_s))
            doPedido.push_back(st);
    ASSERT_FALSE(doPedido.empty());
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db(), doPedido, tarvo::testing::LargeTables(),
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "order by its key");
    tarvo::testing::ReportScans(
        tarvo::testing::ReadsOfRecordedNotThroughIndexes(db(), doPedido, u"pv_pedido"_s,
                                                         {u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s}),
        "order by its key through another index");
}

TEST_F(NotaDoPedido, AKitOrdersItemsAreReadOnceByTheOrdersKey)
{
    db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_INF_FISC)"
              " VALUES (1, 900, 'CESTA', 'UN', '0')"_s);
    db().exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE, QTD_COMPONENTE,"
              " VR_VENDA) VALUES (1, 900, 200, 2, 10.00), (1, 900, 100, 1, 5.00)"_s);
    db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 20000)"
              " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID)"
              " SELECT 1, 100000 + X, '789' || X, 'PRODUTO ' || X, 'UN' FROM N"_s);
    db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 20000)"
              " INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
              " VR_TOTAL, TIPO_OPER) SELECT 1, 700000 + X / 10, X % 10, 100000 + X, 'UN', 1, 1,"
              " 1, 'VDA' FROM N"_s);
    db().exec(u"DELETE FROM PV_PED_ITEM WHERE COD_PED = ?"_s, {kPedido});
    db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
              " VR_TOTAL, VR_VENDA_ORIG, TIPO_OPER) VALUES (1, ?, 1, 900, 'UN', 1, 25, 25, 25,"
              " 'VDA'), (1, ?, 2, ?, 'UN', 1, 10, 10, 10, 'VDA')"_s,
              {kPedido, kPedido, F::kProdutoSimples});
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const int codLanc = gera(argumentos());
    db().setStatementRecorder(nullptr);
    ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s, {codLanc})
                  .toInt(),
              3);

    std::vector<db::RecordedStatement> itens;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"I.ITEM_DOC_RELACIONAL FROM"_s))
            itens.push_back(st);
    ASSERT_EQ(itens.size(), 1u);
    // Which items are kits is asked once, for all their products, each by its whole key.
    std::vector<db::RecordedStatement> arvores;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.startsWith(u"SELECT DISTINCT COD_PROD FROM CE_ARVOREPRODUTOS"_s))
            arvores.push_back(st);
    ASSERT_EQ(arvores.size(), 1u);
    EXPECT_EQ(arvores.front().runs, 1);
    for (const auto &scan : tarvo::testing::ScansWhenFresh(
             db(), arvores, tarvo::testing::LargeTables() + QStringList{u"CE_ARVOREPRODUTOS"_s}))
        ADD_FAILURE() << scan.planLine.toStdString();
    if (!tarvo::testing::TestDatabase::onPostgres()) {
        for (const auto &scan : tarvo::testing::ScansOfBigTables(
                 db(), itens, tarvo::testing::LargeTables() + QStringList{u"CE_ARVOREPRODUTOS"_s}))
            ADD_FAILURE() << scan.planLine.toStdString();
        return;
    }
    // The order's items are read once, by its key, and the kit trees by theirs; no table is
    // read whole. (Without statistics PostgreSQL may reach a product through any index led by
    // the company: its estimate of the table's size decides that, not the statement.)
    const QStringList linhas = tarvo::testing::PostgresPlan(db(), itens.front());
    const std::pair<const char *, const char *> chaves[] = {
        {" on pv_ped_item", "cod_ped ="}, {" on ce_arvoreprodutos", "cod_prod ="}};
    int leituras = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        EXPECT_FALSE(linhas.at(i).contains(u"Seq Scan"_s)) << linhas.join(u"\n"_s).toStdString();
        for (const auto &c : chaves) {
            if (!linhas.at(i).contains(QLatin1String(c.first)))
                continue;
            ++leituras;
            const QString cond = i + 1 < linhas.size() ? linhas.at(i + 1) : QString();
            EXPECT_TRUE(cond.contains(u"Index Cond"_s) && cond.contains(QLatin1String(c.second)))
                << linhas.join(u"\n"_s).toStdString();
        }
    }
    EXPECT_EQ(leituras, 2) << linhas.join(u"\n"_s).toStdString();
}

// The invoice's own operation decides whether instalments are made; neither an exit nor an entry
// moves the fiscal stock before the release. An item's product is its code in the company, else
// its bar code.
TEST_F(NotaDoPedido, TheInvoicesOperationDecidesTheInstalmentsAndMovesNoStock)
{
    db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST) VALUES"
              " (1, 4, '1202', 'DEVOLUCAO DE VENDA', 'E')"_s);
    db().exec(u"UPDATE CE_PRODUTOS SET CODBARRAS = '7890000000200' WHERE COD_PROD = 200"_s);
    struct Caso {
        const char *cfop;
        const char *produto;
        double estoque;
        int parcelas;
    };
    for (const Caso &c :
         std::vector<Caso>{{"5102", "200", 12, 3}, {"1202", "7890000000200", 12, 0}}) {
        SCOPED_TRACE(c.cfop);
        db::Transaction tx(db());
        RascunhoNf nf;
        nf.codEmp = F::kEmpresa;
        nf.codDiv = F::kFilialSP;
        nf.cabecalho.set(u"CFOP"_s, QLatin1String(c.cfop))
            .set(u"COD_CLI"_s, F::kClientePJ)
            .set(u"VR_NF"_s, 20.00);
        ItemRascunhoNf item;
        item.item = 1;
        item.campos.set(u"PRODUTO"_s, QLatin1String(c.produto)).set(u"QTD"_s, 2.0);
        nf.itens.push_back(item);
        GravacaoNF g;
        g.geraReceber = true;
        g.codPagto = kPrazo;
        g.tipoMovto = F::kTipoBasico;
        g.dataSaida = kSaida;
        const int codLanc = GravaLancamentoNF(db(), nf, g);
        EXPECT_EQ(nf.codLanc, codLanc);
        EXPECT_EQ(cabecalho(codLanc, u"RECEBER"_s).toString(), u"S"_s);
        EXPECT_DOUBLE_EQ(estoqueFiscal(F::kProdutoSimples), c.estoque);
        EXPECT_EQ(conta(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
        EXPECT_EQ(conta(u"NF_FATURA"_s), c.parcelas);
        tx.rollback();
    }
}

// Segregated by the stock branch: only products of a sector of the issuing branch, and the
// segregation row with the invoice's total and the items' commission (the default 5 %).
TEST_F(NotaDoPedido, SegregationByBranchCarriesTheCommission)
{
    db().exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'S', PERC_COMISSAO_PADRAO = 5"_s);
    db().exec(u"UPDATE VD_PARAMETRO SET HAB_NEGOCCMS_VDRDESC = 'S'"_s);
    db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
              " DESCONTO, VR_TOTAL, TIPO_OPER) VALUES (1, 500, 2, '100', 'UN', 2, 10, 0, 20,"
              " 'VDA')"_s);
    const int codLanc = gera(argumentos());
    ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
    // Product 200 has no stock sector: it is not on this branch's invoice.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE PRODUTO = '200'"_s).toInt(), 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE PRODUTO = '100'"_s).toInt(), 1);
    QSqlQuery q = db().exec(u"SELECT COD_DIV_PED, COD_PED, VR_PEDIDO, VR_NF, BC_COMISSAO,"
                            " VR_COMISSAO, USUARIO, DATAHORA FROM NF_SEGREGACAO"
                            " WHERE COD_LANC = ?"_s,
                            {codLanc});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), F::kFilialSP);
    EXPECT_EQ(q.value(1).toInt(), kPedido);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 100.00);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), cabecalho(codLanc, u"VR_NF"_s).toDouble());
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 20.00);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 1.00);
    EXPECT_EQ(q.value(6).toString().trimmed(), u"FATURISTA"_s);
    EXPECT_FALSE(q.value(7).isNull());
}

// The treatment that shows the IPI in the additional information moves it to other expenses.
TEST_F(NotaDoPedido, IpiMovedToTheAdditionalInformation)
{
    db().exec(u"UPDATE NF_TRAT_FISC SET TRIB_IPI = 'S', DESTACA_IPI_INFCPL = 'S'"
              " WHERE COD_TRAT_FISC = 1"_s);
    db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = '100', QTD = 2, VR_UNIT = 10, VR_TOTAL = 20"_s);
    const int codLanc = gera(argumentos());
    ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
    EXPECT_TRUE(cabecalho(codLanc, u"OBS"_s).toString().endsWith(u" Valor do IPI: R$1,00"_s))
        << cabecalho(codLanc, u"OBS"_s).toString().toStdString();
    EXPECT_DOUBLE_EQ(cabecalho(codLanc, u"DESP_ACESSOR"_s).toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(cabecalho(codLanc, u"VR_IPI"_s).toDouble(), 0);
    QSqlQuery q = db().exec(u"SELECT VR_IPI, PERC_IPI, VR_DESPACESS FROM NF_LANC_ITEM"
                            " WHERE COD_LANC = ?"_s,
                            {codLanc});
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1.00);
    q.finish();
    livroComoARotina(codLanc);
}

// Product 100's line for 6102/MG has the ST fiscal text, whose auxiliary CFOP 5405 is written
// for sales inside the state.
TEST_F(NotaDoPedido, TheItemCfopFollowsTheInvoicesDestination)
{
    db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = '100'"_s);
    struct Caso {
        const char *nome;
        int cliente;
        int tratamento;
        const char *prepara; // nullptr: nothing
        QString cfopItem;    // empty: refused
    };
    const std::vector<Caso> casos{
        {"inside the state", F::kClientePJ, F::kTratVendaEstado,
         "UPDATE CE_FISCAL SET CFOP_AUX = '5405' WHERE COD_FISCAL = 1", u"5405"_s},
        {"to another state with the twin registered", F::kClientePjMG, F::kTratVendaFora,
         "INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, MOV_ESTOQUE, FORA_ESTADO)"
         " VALUES (1, 9, '6405', 'S', 'S', 'S')",
         u"6405"_s},
        {"to another state without the twin", F::kClientePjMG, F::kTratVendaFora, nullptr,
         QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db::Transaction tx(db());
        if (c.prepara)
            db().exec(QString::fromLatin1(c.prepara));
        db().exec(u"UPDATE PV_PEDIDO SET COD_CLI = ?"_s, {c.cliente});
        PedidoVendaNF p = argumentos();
        p.codCli = c.cliente;
        p.codTratFisc = QString::number(c.tratamento);
        const int codLanc = gera(p);
        if (c.cfopItem.isEmpty()) {
            EXPECT_EQ(codLanc, 0);
            EXPECT_EQ(msg, u"O CFOP 5405 do item 1 (produto 100) não corresponde ao destino da"
                           " nota fiscal (CFOP 6102)."_s);
            nadaGravado();
        } else {
            ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
            EXPECT_EQ(
                db().scalar(u"SELECT CFOP_NFS FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s, {codLanc})
                    .toString()
                    .trimmed(),
                c.cfopItem);
            livroComoARotina(codLanc);
        }
        tx.rollback();
    }
}

// The treatment (1, 5102) taxes no PIS nor COFINS and names no CST of its own: the item takes
// the product's, from its tax line for SP and 5102 (product 100) or from the product itself
// (product 200, no tax lines).
TEST_F(NotaDoPedido, PisAndCofinsCstComeFromTheProductsFiscalLine)
{
    db().exec(u"UPDATE CE_PRODUTOS SET CST_PIS = '01', CST_COFINS = '01', ALIQ_PIS = 1.65,"
              " ALIQ_COFINS = 7.6 WHERE COD_PROD = 200"_s);
    struct Caso {
        const char *nome;
        const char *produto;
        const char *prepara; // nullptr: nothing
        QString cstPis, cstCofins;
        double aliqPis, aliqCofins;
    };
    const std::vector<Caso> casos{
        {"the product's own", "200", nullptr, u"01"_s, u"01"_s, 0, 0},
        {"the product's tax line", "100", nullptr, u"01"_s, u"01"_s, 0, 0},
        {"the tax line before the product", "100",
         "UPDATE CE_PRODUTOS_TRIB SET CST_PIS = '02', CST_COFINS = '03'"
         " WHERE COD_PROD = 100 AND CFOP = '5102' AND UF = 'SP'",
         u"02"_s, u"03"_s, 0, 0},
        {"the treatment's own", "200",
         "UPDATE NF_TRAT_FISC SET CST_PIS = '49', CST_COFINS = '49' WHERE COD_TRAT_FISC = 1",
         u"49"_s, u"49"_s, 0, 0},
        {"a treatment that taxes them", "200",
         "UPDATE NF_TRAT_FISC SET TRIB_PIS_COFINS = 'S' WHERE COD_TRAT_FISC = 1", u"01"_s, u"01"_s,
         1.65, 7.6},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db::Transaction tx(db());
        db().exec(u"UPDATE PV_PED_ITEM SET COD_PROD = ?"_s, {QLatin1String(c.produto)});
        if (c.prepara)
            db().exec(QString::fromLatin1(c.prepara));
        const int codLanc = gera(argumentos());
        ASSERT_TRUE(msg.isEmpty()) << msg.toStdString();
        QSqlQuery q = db().exec(u"SELECT CST_PIS, CST_COFINS, ALIQ_PIS, ALIQ_COFINS"
                                " FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s,
                                {codLanc});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().trimmed(), c.cstPis);
        EXPECT_EQ(q.value(1).toString().trimmed(), c.cstCofins);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.aliqPis);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), c.aliqCofins);
        tx.rollback();
    }
}

// Every item writes its commercial unit (a factor of 1).
static void unidadeComercialPorItem(db::Database &db)
{
    db.exec(u"UPDATE NF_PARAMETROS SET TIPO_FAT_ITEM = 1"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET FATOR = 1, FATORUN = 'UN'"_s);
}

// A failure at the third item's commercial unit: none of the invoice's rows and none of the two
// items' rows before it stay.
TEST_F(NotaDoPedido, AFailureAtTheThirdItemLeavesNothing)
{
    db().exec(u"DELETE FROM PV_PED_ITEM"_s);
    unidadeComercialPorItem(db());
    pedido(510, F::kClientePJ, 60.00,
           {{F::kProdutoSimples, 1, 20}, {F::kProduto, 1, 20}, {F::kProdutoSimples, 1, 20}});
    const double antes100 = estoqueFiscal(F::kProduto);
    const int movimentos = conta(u"CE_MOVIMENTO_ESTOQUE"_s);
    {
        tarvo::testing::FalhaAoGravar falha(db(), u"NF_LANC_ITEM_INF_COM"_s, u"falha simulada"_s,
                                            tarvo::testing::FalhaAoGravar::Insere,
                                            u"NEW.ITEM = 3"_s);
        EXPECT_EQ(gera(argumentos(510)), 0);
    }
    EXPECT_TRUE(msg.startsWith(u"Ocorreu um Erro Itens : \rMsg: "_s) &&
                msg.contains(u"falha simulada"_s))
        << msg.toStdString();
    nadaGravado();
    EXPECT_DOUBLE_EQ(estoqueFiscal(F::kProdutoSimples), 12);
    EXPECT_DOUBLE_EQ(estoqueFiscal(F::kProduto), antes100);
    EXPECT_EQ(conta(u"CE_MOVIMENTO_ESTOQUE"_s), movimentos);
}

// Inside a caller's transaction a failed invoice takes back only its own rows, and a written
// one goes with the caller's rollback.
TEST_F(NotaDoPedido, JoinsTheCallersTransaction)
{
    unidadeComercialPorItem(db());
    db::Transaction tx(db());
    db().exec(u"UPDATE TCLIENTES SET OBS = 'DO CHAMADOR' WHERE COD_CLI = 2"_s);
    {
        tarvo::testing::FalhaAoGravar falha(db(), u"NF_LANC_ITEM_INF_COM"_s, u"falha simulada"_s);
        EXPECT_EQ(gera(argumentos()), 0);
    }
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_EQ(conta(u"NF_LANC"_s), 0);
    EXPECT_GT(gera(argumentos()), 0);
    EXPECT_EQ(conta(u"NF_LANC"_s), 1);
    EXPECT_EQ(db().scalar(u"SELECT OBS FROM TCLIENTES WHERE COD_CLI = 2"_s).toString(),
              u"DO CHAMADOR"_s);
    tx.rollback();
    nadaGravado();
    EXPECT_DOUBLE_EQ(estoqueFiscal(F::kProdutoSimples), 12);
}

// Two desks invoicing two orders at once: each invoice gets its own number, none skipped, and a
// rolled-back invoice gives its number to the next; neither moves the fiscal balance before its
// release. The commercial units make each write run past the key.
TEST_F(NotaDoPedido, TwoDesksInvoicingAtOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    unidadeComercialPorItem(db());
    pedido(520, F::kClientePJ, 30.00, {{F::kProdutoSimples, 3, 10.00}});
    std::array<int, 2> codigos{};
    std::array<QString, 2> erros;
    tarvo::testing::onTwoWorkstations(
        f.test(), u"nota do pedido"_s, [&](int estacao, db::Database &outra) {
            codigos[std::size_t(estacao)] = GeraNFPedidoVenda(
                outra, argumentos(estacao == 0 ? kPedido : 520), erros[std::size_t(estacao)]);
        });
    EXPECT_TRUE(erros[0].isEmpty()) << erros[0].toStdString();
    EXPECT_TRUE(erros[1].isEmpty()) << erros[1].toStdString();
    EXPECT_EQ(std::abs(codigos[0] - codigos[1]), 1);
    EXPECT_EQ(conta(u"NF_LANC"_s), 2);
    EXPECT_EQ(conta(u"NF_LANC_ITEM_INF_COM"_s), conta(u"NF_LANC_ITEM"_s));
    EXPECT_DOUBLE_EQ(estoqueFiscal(F::kProdutoSimples), 12);
    {
        tarvo::testing::FalhaAoGravar falha(db(), u"NF_LANC_ITEM_INF_COM"_s, u"falha simulada"_s);
        EXPECT_EQ(gera(argumentos(520)), 0);
    }
    EXPECT_EQ(gera(argumentos(520)), std::max(codigos[0], codigos[1]) + 1) << msg.toStdString();
}

} // namespace

// A long order's items go in a few statements of many rows (each within the bound values a
// statement takes), every item written with its own values.
TEST_F(NotaDoPedido, ALongOrdersItemsGoInAFewStatements)
{
    std::vector<ItemPedido> itens;
    double total = 0;
    for (int n = 1; n <= 40; ++n) {
        itens.push_back({F::kProdutoSimples, 1, double(n)});
        total += n;
    }
    pedido(502, F::kClientePJ, total, itens);
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const int codLanc = gera(argumentos(502));
    db().setStatementRecorder(nullptr);
    ASSERT_GT(codLanc, 0) << msg.toStdString();
    int insercoes = 0;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.startsWith(u"INSERT INTO NF_LANC_ITEM "_s))
            insercoes += st.runs;
    EXPECT_GE(insercoes, 2);
    EXPECT_LE(insercoes, 5);
    QSqlQuery q = db().exec(u"SELECT ITEM, VR_TOTAL, VR_LV_CONTABIL FROM NF_LANC_ITEM"
                            " WHERE COD_LANC = ? ORDER BY ITEM"_s,
                            {codLanc});
    std::vector<std::pair<int, double>> linhas;
    while (q.next()) {
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), q.value(1).toDouble());
        linhas.emplace_back(q.value(0).toInt(), q.value(1).toDouble());
    }
    ASSERT_EQ(linhas.size(), 40u);
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(linhas[size_t(n - 1)], std::make_pair(n, double(n)));
    EXPECT_DOUBLE_EQ(cabecalho(codLanc, u"VR_LV_CONTABIL"_s).toDouble(), total);
}

// The invoice of a three-item order: each item's book values go in with the item (no book
// update after the rows), the settings and the treatment are read once, and the statements
// of one invoice stay where they are (a statement per item more would show here).
TEST_F(NotaDoPedido, OneInvoiceRunsAFixedNumberOfStatements)
{
    // Measured on PostgreSQL (33 on SQLite); 66 with a book write per item and the invoice
    // settings and the treatment read again by the writer and the tax computation, 60 with the
    // writer's own savepoint, the new key's address deleted and the customer read twice, 55
    // with the treatment and its operation read apart, the movement type read twice, the
    // invoice's operation read again, a kit check per item and savepoints around two reads
    // whose failure refuses the invoice, 46 with the book read back from its view and written,
    // 43 with an insert per item and per instalment, 39 with the payment term read apart from
    // its instalments, the largest key apart from its counter's increment and the receivables
    // settings apart from the sales ones, 36 with the term's correction index read apart from
    // its boleto cost, 35 with the branch's state read apart from the items' tax lines.
    constexpr int kStatementsOfOneInvoice = 34;
    pedido(501, F::kClientePJ, 300.00,
           {{F::kProdutoSimples, 10, 10.00},
            {F::kProdutoSimples, 10, 10.00},
            {F::kProdutoSimples, 10, 10.00}});
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const int codLanc = gera(argumentos(501));
    db().setStatementRecorder(nullptr);
    ASSERT_GT(codLanc, 0) << msg.toStdString();
    int todas = 0, livro = 0, itens = 0, parcelas = 0;
    QStringList lista;
    for (const db::RecordedStatement &s : gravador.statements()) {
        todas += s.runs;
        if (s.sql.startsWith(u"INSERT INTO NF_LANC_ITEM "_s))
            itens += s.runs;
        if (s.sql.startsWith(u"INSERT INTO NF_FATURA "_s))
            parcelas += s.runs;
        if (s.sql.startsWith(u"UPDATE NF_LANC_ITEM SET VR_LV_CONTABIL"_s) ||
            s.sql.contains(u"VW_ERP_LIVRO_SAIDA"_s) ||
            s.sql.contains(u"VR_ICMS_DIFERIDO, VR_LV_CONTABIL"_s))
            livro += s.runs;
        lista << QString::number(s.runs) + u"x "_s + s.sql.left(120);
    }
    EXPECT_EQ(livro, 0);
    // The three items in one statement, the three instalments in another.
    EXPECT_EQ(itens, 1);
    EXPECT_EQ(parcelas, 1);
    EXPECT_EQ(this->parcelas(codLanc).size(), 3u);
    EXPECT_LE(todas, kStatementsOfOneInvoice) << lista.join(u'\n').toStdString();
    EXPECT_EQ(conta(u"NF_LANC_ITEM WHERE VR_LV_CONTABIL = 100"_s), 3);
    livroComoARotina(codLanc);
}
