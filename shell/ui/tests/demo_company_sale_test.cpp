// The demo company of the first start sells on its first day: on the demo data alone an order of
// three products, to a customer inside the state and to one outside it, finds the customer's
// address and the price list, is finalised, invoiced, released (numbered, its titles booked) and
// its NF-e generated, signed and accepted by the schema set. Both engines.

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoice_from_order.h"
#include "nfe/cancelamento_nf.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_run.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/test_pki.h"
#include "nfe/tests/support/venda_teste.h"
#include "receivables/tdm_crp.h"
#include "sales/cancelamento_pedido.h"
#include "sales/finalizacao_pedido.h"
#include "sales/pedido_entrada.h"
#include "sales/tdm_venda.h"
#include "shell/demo_sales_data.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <QDomDocument>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

struct CasoVenda {
    const char *nome;
    int cliente;    // demo customer
    int tratamento; // the movement type's treatment for the customer's state
    const char *uf;
    const char *cfop; // of the NF-e items
};

const CasoVenda kCasos[] = {
    {"InsideTheState", 1, DemoInsideTreatment, "SP", "5102"},
    {"ToAnotherState", 4, DemoOutsideTreatment, "MG", "6102"},
};

void PrintTo(const CasoVenda &c, std::ostream *os)
{
    *os << c.nome;
}

class DemoCompanySale : public ::testing::TestWithParam<CasoVenda> {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    nfe::testing::NFeUtilRoteirizado componente;
    const CasoVenda &c = GetParam();
    int numeroPedido = 0; // after the demo's sales history

    void SetUp() override
    {
        app::registerAuditRoutines();
        fillDemoDatabase(db, u"Senha de teste 1"_s);
        numeroPedido = db.scalar(u"SELECT COALESCE(MAX(COD_PED), 0) + 1 FROM PV_PEDIDO"
                                 " WHERE COD_EMP = 1"_s)
                           .toInt();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = DemoCompany;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = DemoCompany;
        usuario.userCode = DemoAdministrator;
        usuario.name = u"Administrador"_s;
        usuario.nickname = u"ADMIN"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    void TearDown() override { db::TRyApplicationContext::ResetForTesting(); }

    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }

    // The order as the entry window saves it: the customer's term, seller and delivery
    // address, its products (three unless told) at the price list's price.
    void gravaPedido(const std::vector<std::pair<int, double>> &produtos = {
                         {1, 2.0}, {2, 5.0}, {13, 12.0}})
    {
        const QDate hoje = QDate::currentDate();
        db::Transaction tx(db);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA, PERC_DESC_TOTAL,"
                " TIPO_PERC_DESC_TOTAL, COD_ENDERECO) SELECT COD_EMP, ?, 1, COD_CLI,"
                " VENDEDOR, CPG, ?, 'A', 'A', ?, ?, 0, 0, 1 FROM TCLIENTES WHERE"
                " COD_EMP = 1 AND COD_CLI = ?"_s,
                {numeroPedido, DemoSaleMovement, QDateTime(hoje, QTime(0, 0)),
                 QDateTime(hoje, QTime(0, 0)), c.cliente});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, BAIRRO,"
                " CEP, CIDADE, UF) SELECT COD_EMP, ?, ENDERECO, NUMERO, BAIRRO, CEP, COD_CID, UF"
                " FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1 AND COD_CLI = ? AND"
                " COD_ENDERECO = 1"_s,
                {numeroPedido, c.cliente});
        int item = 0;
        for (const auto &[produto, qtd] : produtos) {
            const double preco =
                valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                      " COD_LSTPRC = 'A' AND COD_PROD = ?"_s,
                      {produto})
                    .toDouble();
            ASSERT_GT(preco, 0) << "product " << produto << " in the price list";
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                    " QTD_SOLIC, VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO, TIPO_OPER,"
                    " COD_LSTPRC) SELECT 1, ?, ?, ?, UNID, ?, ?, ?, 0, ?, VR_COMPRA, 'N', 'VDA',"
                    " 'A' FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s,
                    {numeroPedido, ++item, QString::number(produto), qtd, qtd, preco,
                     ArredondaValor(qtd * preco, 2), produto});
        }
        tx.commit();
    }

    bool finaliza(QString &texto)
    {
        return nfe::testing::FinalizaPedidoComoCentral(db, 1, numeroPedido, texto);
    }
};

TEST_P(DemoCompanySale, AnOrderBecomesASignedValidNfe)
{
    // The order entry finds the customer's delivery address.
    {
        db::Dataset pedido(db);
        pedido.setSql(u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 0"_s);
        pedido.Open();
        pedido.Append();
        pedido.FieldByName(u"COD_EMP"_s).SetValue(DemoCompany);
        pedido.FieldByName(u"COD_CLI"_s).SetValue(c.cliente);
        db::Dataset enderecos(db);
        const sales::ResultadoEnderecos r = sales::CarregaEnderecosCliente(pedido, enderecos);
        EXPECT_TRUE(r.ok) << caixas.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(enderecos.FieldByName(u"UF"_s).AsString().trimmed(), QLatin1String(c.uf));
        pedido.Cancel();
    }
    gravaPedido();
    if (HasFatalFailure())
        return;

    QString texto;
    ASSERT_TRUE(finaliza(texto)) << texto.toStdString();
    const double vrPedido =
        valor(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = ?"_s, {numeroPedido}).toDouble();
    EXPECT_GT(vrPedido, 0);

    invoicing::PedidoVendaNF p;
    p.codPed = numeroPedido;
    p.codEmp = DemoCompany;
    p.codCli = c.cliente;
    p.dataPedido = QDate::currentDate();
    p.modalidadeFrete = u"9"_s;
    p.filialNF = 1;
    p.codPagto = valor(u"SELECT CPG FROM TCLIENTES WHERE COD_CLI = ?"_s, {c.cliente}).toInt();
    p.codTratFisc = QString::number(c.tratamento);
    p.filialPedido = 1;
    p.codVend = valor(u"SELECT VENDEDOR FROM TCLIENTES WHERE COD_CLI = ?"_s, {c.cliente}).toInt();
    p.dataSaida = QDate::currentDate();
    p.horaSaida = u"08:30"_s;
    p.usuario = u"ADMIN"_s;
    QString erro;
    const int lanc = invoicing::GeraNFPedidoVenda(db, p, erro);
    ASSERT_GT(lanc, 0) << erro.toStdString();
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();

    nfe::PedidoLiberacaoNF l;
    l.empresa = DemoCompany;
    l.filial = 1;
    l.filialEntrada = u"001-Distribuidora Demonstração Ltda - Matriz"_s;
    l.serie = u"1"_s;
    l.emissao = QDate::currentDate();
    l.crtFilial = 3;
    nfe::FormularioNFGravado formulario;
    const nfe::ResultadoLiberacaoNF liberada = nfe::EmiteNotasServidorNFe(db, l, formulario);
    ASSERT_TRUE(liberada.concluida) << caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(liberada.liberadas, 1) << caixas.texts().join(u'|').toStdString();
    const int nf = valor(u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc}).toInt();
    EXPECT_EQ(nf, 1);
    EXPECT_GT(valor(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TIPO = 'NF' AND TITULO = ?"_s, {nf})
                  .toInt(),
              0);

    nfe::TdmNFe dm{db};
    nfe::ValoresNFe valores;
    nfe::testing::LogGravado log;
    nfe::GeracaoNFe geracao(dm, valores, log);
    const nfe::ResultadoGeracaoNFe gerada = geracao.GeraArquivosNFe(DemoCompany, 1);
    ASSERT_EQ(gerada.geradas, 1) << gerada.falhas.join(u'|').toStdString() << " | "
                                 << caixas.texts().join(u'|').toStdString();
    const QString chave =
        valor(u"SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc})
            .toString()
            .trimmed();
    const QString pasta =
        valor(u"SELECT PATHXML_NFE FROM NFE_PARAMETROS WHERE NFE_COD_DIV = 1"_s).toString();
    QFile arquivo(pasta + u"NFEPENDE_"_s + chave + u".xml"_s);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivo.fileName().toStdString();
    const QByteArray pendente = arquivo.readAll();

    // Signed with the demo certificate's key pair (the test PKI's), the document is valid.
    nfe::testing::AssinadorTeste assinador;
    assinador.senha = [] { return demoCertificatePassword(); };
    nfe::NFe_Util_2G util(assinador.configuracao());
    int status = 0;
    QString mensagem, numero, detalhe;
    const QByteArray assinado =
        util.AssinarDocumento(pendente, u"infNFe"_s, assinador.pfx, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();
    EXPECT_EQ(util.ValidarEsquema(assinado, 68, mensagem, numero, detalhe), 5501)
        << mensagem.toStdString() << " | " << detalhe.toStdString();

    QDomDocument nfe;
    ASSERT_TRUE(nfe.setContent(pendente));
    EXPECT_EQ(nfe.elementsByTagName(u"tpAmb"_s).item(0).toElement().text(), u"2"_s)
        << "homologation";
    EXPECT_EQ(nfe.elementsByTagName(u"CNPJ"_s).item(0).toElement().text(),
              QString::fromUtf16(DemoBranchCnpj));
    const QDomNodeList dets = nfe.elementsByTagName(u"det"_s);
    ASSERT_EQ(dets.size(), 3);
    for (int i = 0; i < dets.size(); ++i) {
        const QDomElement prod = dets.item(i).toElement().firstChildElement(u"prod"_s);
        EXPECT_EQ(prod.firstChildElement(u"CFOP"_s).text(), QLatin1String(c.cfop));
        EXPECT_FALSE(prod.firstChildElement(u"NCM"_s).text().isEmpty());
        EXPECT_FALSE(prod.firstChildElement(u"CEST"_s).text().isEmpty());
    }
    EXPECT_EQ(nfe.elementsByTagName(u"UF"_s).item(1).toElement().text(), QLatin1String(c.uf))
        << "the receiver's state";
}

// Sugar (150 in stock) sold, invoiced and released, its NF-e cancelled and then the order: the
// fiscal stock left at the release and comes back with the NF-e, the physical one left with the
// order and comes back with it, once each.
TEST_P(DemoCompanySale, CancellingTheSaleGivesTheSugarBack)
{
    constexpr int kAcucar = 3;
    const auto saldos = [this] {
        QSqlQuery q = db.exec(u"SELECT P.ESTOQUE, P.EST_FISCAL, E.ESTOQUE, E.EST_FISCAL FROM"
                              " CE_PRODUTOS P JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP"
                              " AND E.COD_PROD = P.COD_PROD WHERE P.COD_EMP = 1 AND"
                              " P.COD_PROD = ? AND E.COD_FIL = 1"_s,
                              {kAcucar});
        EXPECT_TRUE(q.next());
        return QList<double>{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                             q.value(3).toDouble()};
    };
    // The company's totals over its branches, then the selling branch's 150.
    const QList<double> inicio = saldos();
    ASSERT_EQ(inicio.mid(2), (QList<double>{150, 150}));
    const auto menos = [&inicio](double fisico, double fiscal) {
        return QList<double>{inicio[0] - fisico, inicio[1] - fiscal, inicio[2] - fisico,
                             inicio[3] - fiscal};
    };
    gravaPedido({{kAcucar, 4.0}});
    if (HasFatalFailure())
        return;
    QString texto;
    ASSERT_TRUE(finaliza(texto)) << texto.toStdString();

    invoicing::PedidoVendaNF p;
    p.codPed = numeroPedido;
    p.codEmp = DemoCompany;
    p.codCli = c.cliente;
    p.dataPedido = QDate::currentDate();
    p.modalidadeFrete = u"9"_s;
    p.filialNF = 1;
    p.codPagto = valor(u"SELECT CPG FROM TCLIENTES WHERE COD_CLI = ?"_s, {c.cliente}).toInt();
    p.codTratFisc = QString::number(c.tratamento);
    p.filialPedido = 1;
    p.codVend = valor(u"SELECT VENDEDOR FROM TCLIENTES WHERE COD_CLI = ?"_s, {c.cliente}).toInt();
    p.dataSaida = QDate::currentDate();
    p.usuario = u"ADMIN"_s;
    QString erro;
    const int lanc = invoicing::GeraNFPedidoVenda(db, p, erro);
    ASSERT_GT(lanc, 0) << erro.toStdString();
    nfe::PedidoLiberacaoNF l;
    l.empresa = DemoCompany;
    l.filial = 1;
    l.filialEntrada = u"001-Distribuidora Demonstração Ltda - Matriz"_s;
    l.serie = u"1"_s;
    l.emissao = QDate::currentDate();
    l.crtFilial = 3;
    nfe::FormularioNFGravado formulario;
    ASSERT_EQ(nfe::EmiteNotasServidorNFe(db, l, formulario).liberadas, 1)
        << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(saldos(), menos(4, 4));

    // The authority cancelled the NF-e (answer 135); its situation gives the processed event.
    const QString chave = u"35"_s + QString(42, u'1');
    db.exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = ?, NFE_STATUS = '0', NFE_SITUACAO = '5',"
            " NFE_STATUS_RET_CANC = '135' WHERE COD_LANC = ?"_s,
            {chave, lanc});
    componente.roteiro().situacaoCodigo = 101;
    componente.roteiro().situacaoResposta =
        u"<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
        "<cStat>101</cStat><procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento>"
        "<tpEvento>110111</tpEvento></infEvento></evento></procEventoNFe></retConsSitNFe>"_s;
    {
        nfe::TdmNFe nfe{db};
        nfe::CarregaParametrosNFe(nfe, 1);
        sales::Tdm_venda venda{db};
        receivables::Tdm_crp crp{db};
        crp.DataModuleCreate();
        nfe::TUdm_CancelamentoNFe dmc(nfe, venda, crp);
        dmc.DataModuleCreate();
        nfe::NotaCancelamentoNF nota;
        nota.filial = u"1"_s;
        nota.nf = valor(u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc}).toString();
        nota.serie = u"1"_s;
        nota.cfop = valor(u"SELECT CFOP FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc}).toString();
        nota.codCli = QString::number(c.cliente);
        nota.codLanc = QString::number(lanc);
        nota.nfeStatus = u"0"_s;
        nota.chave = chave;
        nota.justificativa = u"CLIENTE DESISTIU DA COMPRA"_s;
        caixas.clear();
        ASSERT_NO_THROW(nfe::ProcessaCancelamentoNF(nfe, dmc, nota, {}))
            << caixas.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(saldos(), menos(4, 0)) << "the order still stands";

    // The demo administrator holds the order-cancel right with every other catalogue right.
    sales::EstornoCancelamentoPadrao estorno;
    const sales::ResultadoCancelamento r =
        sales::CancelaPedido(db, DemoCompany, DemoAdministrator, numeroPedido, u"CLIENTE DESISTIU"_s,
                             u"ADMIN"_s, u"Administrador"_s, estorno);
    ASSERT_FALSE(r.recusa) << r.recusa->mensagem.toStdString();
    EXPECT_EQ(saldos(), inicio);
}

// The demo's customers, price list, fiscal text and order layouts went through their registers'
// saves: each customer has the register's main delivery and billing addresses at its street and
// number, and the list holds from yesterday for ten years.
TEST(DemoCompanyRegisters, RowsAreWhatTheRegistersSave)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    db::TRyApplicationContext::ResetForTesting();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();

    QStringList enderecos;
    QSqlQuery q = db.exec(u"SELECT E.COD_CLI, E.COD_ENDERECO, E.APELIDO, E.TIPO, E.PADRAO,"
                          " E.ENDERECO, E.NUMERO, E.UF, C.IE FROM TCLIENTES_ENDERECOS E JOIN"
                          " TCLIENTES C ON C.COD_EMP = E.COD_EMP AND C.COD_CLI = E.COD_CLI"
                          " WHERE E.COD_EMP = ? AND E.COD_CLI IN (1, 4, 5)"
                          " ORDER BY E.COD_CLI, E.COD_ENDERECO"_s,
                          {DemoCompany});
    while (q.next()) {
        QStringList linha;
        for (int i = 0; i < 9; ++i)
            linha << q.value(i).toString().trimmed();
        enderecos << linha.join(u'|');
    }
    EXPECT_EQ(
        enderecos,
        (QStringList{u"1|1|PRINCIPAL - ENTREGA|E|S|RUA DAS FLORES DEMO|100|SP|110042490114"_s,
                     u"1|2|PRINCIPAL - COBRANÇA|C|S|RUA DAS FLORES DEMO|100|SP|110042490114"_s,
                     u"4|1|PRINCIPAL - ENTREGA|E|S|PRACA DA MATRIZ DEMO|12|MG|0620002000015"_s,
                     u"4|2|PRINCIPAL - COBRANÇA|C|S|PRACA DA MATRIZ DEMO|12|MG|0620002000015"_s,
                     u"5|1|PRINCIPAL - ENTREGA|E|S|RUA DOS IPES DEMO|300|SP|ISENTO"_s,
                     u"5|2|PRINCIPAL - COBRANÇA|C|S|RUA DOS IPES DEMO|300|SP|ISENTO"_s}));
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS WHERE COD_EMP = ?"_s, {DemoCompany})
            .toInt(),
        10);
    // Each alteration is audited as the register audits it.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmClientes'"
                        " AND TABELA = 'TCLIENTES' AND ACAO = 'SALVAR'"_s)
                  .toInt(),
              5);

    // The fiscal text and the two order layouts took the registers' first codes.
    const auto linhas = [&db](const QString &sql) {
        QStringList out;
        QSqlQuery q = db.exec(sql, {DemoCompany});
        while (q.next())
            out << q.value(0).toString() + u'|' + q.value(1).toString().trimmed() + u'|' +
                       q.value(2).toString().trimmed();
        return out;
    };
    EXPECT_EQ(linhas(u"SELECT COD_FISCAL, TRIB_ICMS, ESCRITURACAO_LV_ICMS FROM CE_FISCAL"
                     " WHERE COD_EMP = ?"_s),
              QStringList{u"1|00|2"_s});
    EXPECT_EQ(linhas(u"SELECT COD_LAYOUT, COD_DIV, USUARIO_CAD FROM VD_LAYOUTS_PEDIDOS"
                     " WHERE COD_EMP = ? ORDER BY COD_LAYOUT"_s),
              (QStringList{u"1|1|ADMIN"_s, u"2|2|ADMIN"_s}));

    QSqlQuery lista = db.exec(u"SELECT DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL FROM VD_LISTAPRECO"
                              " WHERE COD_EMP = ? AND COD_LSTPRC = 'A'"_s,
                              {DemoCompany});
    ASSERT_TRUE(lista.next());
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(db::toDate(lista.value(0)), hoje.addDays(-1));
    EXPECT_EQ(db::toDate(lista.value(1)), hoje.addYears(10));
}

INSTANTIATE_TEST_SUITE_P(Casos, DemoCompanySale, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoVenda> &i) {
                             return std::string(i.param.nome);
                         });

} // namespace
} // namespace tarvo::shell::testing
