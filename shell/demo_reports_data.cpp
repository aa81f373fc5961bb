#include "shell/demo_reports_data.h"

#include "reports/analise_vendas_dados.h"
#include "reports/analises_vendas.h"
#include "shell/demo_usuarios_data.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "commercial/registros_comerciais.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "invoicing/insercoes_pedido_venda.h"
#include "sales/atendimento_cliente_lista.h"
#include "sales/cancelamento_pedido.h"
#include "shell/demo_sales_data.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

struct ProdutoVendido {
    int codigo = 0;
    QString unidade;
    double preco = 0, custo = 0;
};

QList<ProdutoVendido> produtos(db::Database &db, int company)
{
    // At the price of the list that takes new products.
    QSqlQuery q = db.exec(u"SELECT P.COD_PROD, P.UNID, L.VR_VENDA, P.VR_COMPRA FROM CE_PRODUTOS P"
                          " JOIN VD_LISTAPRECO_ITEM L ON L.COD_EMP = P.COD_EMP"
                          " AND L.COD_PROD = P.COD_PROD AND L.COD_LSTPRC = 'A'"
                          " WHERE P.COD_EMP = ? ORDER BY P.COD_PROD"_s,
                          {company});
    QList<ProdutoVendido> out;
    while (q.next() && out.size() < 3)
        out << ProdutoVendido{q.value(0).toInt(), q.value(1).toString(),
                              q.value(2).toDouble(), q.value(3).toDouble()};
    return out;
}

QList<int> clientes(db::Database &db, int company)
{
    QSqlQuery q = db.exec(u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? ORDER BY COD_CLI"_s,
                          {company});
    QList<int> out;
    while (q.next() && out.size() < 2)
        out << q.value(0).toInt();
    return out;
}

// One order of `quantidades` of the products (a 0 leaves the product out), finalised unless
// told; returns its code.
int pedido(db::Database &db, const UsuarioDemo &who, const QDateTime &quando, int vendedor,
           int cliente, const QList<ProdutoVendido> &itens, const QList<double> &quantidades,
           const QString &situacao = u"F"_s, int tipoMovto = DemoSaleMovement)
{
    double total = 0, custo = 0;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        total += ArredondaValor(itens[i].preco * quantidades.value(i), 2);
        custo += ArredondaValor(itens[i].custo * quantidades.value(i), 2);
    }
    db::Transaction tx(db);
    invoicing::SP_ERP_INSERE_PV_PEDIDO_Args h;
    h.PCOD_EMP = who.company;
    h.PCOD_DIV = 1;
    h.PDATA = quando;
    h.PDT_ENTREGA = quando;
    h.PCOD_CLI = cliente;
    h.PCOD_VEND = vendedor;
    h.PSITUACAO = situacao;
    h.PTIPO_MOVTO = tipoMovto;
    h.PVR_PEDIDO = total;
    h.PVR_CUSTO = custo;
    h.PUSUARIO = who.nickname;
    h.PUSUARIO_CADASTRO = who.nickname;
    h.PDATA_HORA_CADASTRO = quando;
    const int codigo = invoicing::SP_ERP_INSERE_PV_PEDIDO(db, h).PCOD_PED;
    int item = 0;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const double qtd = quantidades.value(i);
        if (qtd == 0)
            continue;
        invoicing::SP_ERP_INSERE_PV_PED_ITEM_Args it;
        it.PCOD_EMP = who.company;
        it.PCOD_PED = codigo;
        it.PITEM = ++item;
        it.PCOD_PROD = QString::number(itens[i].codigo);
        it.PUNID = itens[i].unidade;
        it.PQTD = qtd;
        it.PQTD_SOLIC = qtd;
        it.PVR_UNIT = itens[i].preco;
        it.PVR_VENDA_ORIG = itens[i].preco;
        it.PVR_CUSTO = itens[i].custo;
        it.PDESCONTO = 0.0;
        it.PVR_TOTAL = ArredondaValor(itens[i].preco * qtd, 2);
        it.PCANCELADO = u"N"_s;
        invoicing::SP_ERP_INSERE_PV_PED_ITEM(db, it);
    }
    tx.commit();
    return codigo;
}

// A no-sale reason through its register's check and save.
int salvaMotivoNaoVenda(db::Database &db, const UsuarioDemo &who, const QString &descricao)
{
    db::Dataset d(db);
    d.setSql(u"SELECT * FROM VD_MOTIVONVENDA WHERE COD_EMP = :COD_EMP"_s);
    d.ParamByName(u"COD_EMP"_s).SetValue(who.company);
    d.setUpdateTable(u"VD_MOTIVONVENDA"_s);
    d.Open();
    d.Append();
    d.FieldByName(u"COD_EMP"_s).SetValue(who.company);
    d.FieldByName(u"DESCRICAO"_s).SetValue(descricao);
    if (const commercial::Recusa r = commercial::VerificaMotivoNVenda(d); !r.aceita())
        throw Error(r.mensagem);
    const int codigo = app::ProximoCodigo(db, u"COD_MOT"_s, u"VD_MOTIVONVENDA"_s);
    d.FieldByName(u"COD_MOT"_s).SetValue(codigo);
    d.Post();
    return codigo;
}

} // namespace

void PreencheHistoricoVendasDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const QList<ProdutoVendido> itens = produtos(db, who.company);
    const QList<int> cli = clientes(db, who.company);
    if (itens.isEmpty() || cli.isEmpty())
        return;
    const QDate hoje = QDate::currentDate();
    // Sellers 2 and 3 of the demo; the months before the current one, so that no list of the
    // day's orders finds them.
    for (int mes : {2, 1}) {
        const QDate base = QDate(hoje.year(), hoje.month(), 1).addMonths(-mes);
        pedido(db, who, QDateTime(base.addDays(4), QTime(10, 0)), 2, cli.value(0), itens,
               {10, 4, 2});
        pedido(db, who, QDateTime(base.addDays(11), QTime(15, 30)), 3, cli.value(1, cli.value(0)),
               itens, {3, 0, 6});
    }
}

void PreencheRelatoriosPedidosDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const QList<ProdutoVendido> itens = produtos(db, who.company);
    const QList<int> cli = clientes(db, who.company);
    if (itens.isEmpty() || cli.isEmpty())
        return;
    const QDateTime agora = QDateTime::currentDateTime();
    // An open order of seller 2 cancelled through the cancellation's rule.
    const int cancelado = pedido(db, who, agora, 2, cli.value(0), itens, {2, 1, 0}, u"A"_s);
    sales::EstornoCancelamentoPadrao estorno;
    const sales::ResultadoCancelamento r =
        sales::CancelaPedido(db, who.company, who.user, cancelado, u"Cliente desistiu da compra"_s,
                             who.nickname, who.name, estorno);
    if (r.recusa)
        throw Error(r.recusa->mensagem);
    // A visit of seller 3 without a sale, as the customer service window records it.
    const int motivo = salvaMotivoNaoVenda(db, who, u"CLIENTE COM ESTOQUE DEMO"_s);
    sales::InsereNaoVenda(db, who.company, 1, cli.value(1, cli.value(0)), 3, motivo,
                          u"Retornar na próxima semana"_s);
    // Goods sent on consignment to the first customer, not yet returned.
    const int consignacao = SalvaTipoMovimentoDemo(db, who, u"REMESSA EM CONSIGNACAO DEMO"_s,
                                                   u"CONSIG"_s, true);
    pedido(db, who, agora, 2, cli.value(0), itens, {0, 5, 3}, u"A"_s, consignacao);
    PreencheAnalisesVendasDemonstracao(db, who);
}

void PreencheAnalisesVendasDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    report::PivotModel layout(reports::CamposAnaliseVendas());
    layout.place(u"dbpvtVendedor"_s, report::PivotArea::Row, 0);
    layout.place(u"dbpvtProduto"_s, report::PivotArea::Row, 1);
    layout.place(u"dbpvtStatusPed"_s, report::PivotArea::Filter, 0);
    layout.place(u"dbpvtQtd"_s, report::PivotArea::Data, 0);
    layout.place(u"dbpvtVrPedido"_s, report::PivotArea::Data, 1);
    QList<int> usuarios{who.user};
    const QVariant segundo =
        db.scalar(u"SELECT COD_USER FROM TUSUARIOS WHERE COD_EMPRESA = ? AND NOME = ?"_s,
                  {who.company, QString::fromUtf16(DemoSecondUserName)});
    if (!segundo.isNull())
        usuarios << segundo.toInt();
    const reports::ResultadoAnaliseVendas r = reports::AdicionaAnaliseVendas(
        db, who.company, who.user,
        {.descricao = u"VENDAS DO DIA POR VENDEDOR"_s,
         .filtros = {.finalizado = true, .aberto = true, .separacao = true, .processo = true},
         .itens = layout.layoutRows(),
         .usuarios = usuarios});
    if (!r.ok)
        throw Error(r.mensagem);
}

} // namespace tarvo::shell
