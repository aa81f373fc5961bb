#include "receipt/entrada/pedido_devolucao_venda.h"

#include "commissions/comissao_diferenciada.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/insercoes_pedido_venda.h"
#include "payables/despesa_pedido.h"
#include "receivables/insere_parcela_receber.h"
#include "receivables/tdm_crp.h"
#include "sales/escritores_pedido.h"
#include "sales/regras_pedido.h"
#include "stock/stock_rules.h"

#include <QDateTime>
#include <QList>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::receipt {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

template <typename Body> void passo(const char *prefixo, Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        throw Error(S(prefixo) + db::originalMessage(e));
    }
}

struct ItemDevolvido {
    int item = 0;
    QString produto;
    double qtd = 0;
    double vrUnit = 0;
    double vrTotal = 0;
    int pedido = 0; // COD_PEDVDA as a number (0 when not one)
    int filialPedido = 0;
    QVariant itemPedido;
};

QList<ItemDevolvido> leItensDevolvidos(db::Database &db, int company, int lanc)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL, COD_PEDVDA, COD_FIL_PEDVDA,"
                       " ITEM_PEDVDA FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = ? AND LANC = ?"
                       " AND COD_PEDVDA IS NOT NULL AND TRIM(COD_PEDVDA) <> '' ORDER BY ITEM"),
        {company, lanc});
    QList<ItemDevolvido> itens;
    while (q.next()) {
        ItemDevolvido i;
        i.item = q.value(0).toInt();
        i.produto = q.value(1).toString().trimmed();
        i.qtd = ArredondaValor(q.value(2).toDouble(), 3);
        i.vrUnit = ArredondaValor(q.value(3).toDouble(), 5);
        i.vrTotal = ArredondaValor(q.value(4).toDouble(), 2);
        i.pedido = q.value(5).toString().trimmed().toInt();
        i.filialPedido = q.value(6).toInt();
        i.itemPedido = q.value(7).isNull() ? QVariant() : QVariant(q.value(7).toInt());
        itens << i;
    }
    return itens;
}

// The allowance of each returned order, once per run of consecutive items of one order.
void devolveVerbas(db::Database &db, const EntradaDevolucaoVenda &e,
                   const QList<ItemDevolvido> &itens)
{
    int anterior = 0;
    for (const ItemDevolvido &i : itens) {
        if (i.pedido <= 0 || i.pedido == anterior)
            continue;
        anterior = i.pedido;
        payables::SP_ERP_INCVBEXTRATO_MOVIM(db, {.PCOD_EMP = e.COD_EMP,
                                                 .PCOD_FIL = i.filialPedido,
                                                 .PCOD_PED = i.pedido,
                                                 .PLANC = e.lancEstoque,
                                                 .PCOD_FILMOVTO = e.COD_DIV});
    }
}

struct ParametrosComissao {
    QString tipo;             // TIPOCOMISSAO
    bool porProduto = false;  // HAB_NEGOCCMS_VDRPRO
    bool porDesconto = false; // HAB_NEGOCCMS_VDRDESC
};

ParametrosComissao leParametrosComissao(db::Database &db)
{
    ParametrosComissao p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT TIPOCOMISSAO, HAB_NEGOCCMS_VDRPRO,"
                                         " HAB_NEGOCCMS_VDRDESC FROM VD_PARAMETRO"));
    if (q.next()) {
        p.tipo = q.value(0).toString().trimmed();
        p.porProduto = q.value(1).toString().trimmed() == QLatin1String("S");
        p.porDesconto = q.value(2).toString().trimmed() == QLatin1String("S");
    }
    return p;
}

struct ProdutoDevolvido {
    QString unid;
    double custo = 0;
};

ProdutoDevolvido leProduto(db::Database &db, int company, const ItemDevolvido &i)
{
    ProdutoDevolvido p;
    const int produto = i.produto.toInt();
    p.unid = db.scalar(QStringLiteral("SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                      " COD_PROD = ?"),
                       {company, produto})
                 .toString()
                 .trimmed();
    if (i.pedido < 1)
        return p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT VR_CUSTO FROM PV_PED_ITEM WHERE COD_EMP = ? AND"
                                         " COD_PED = ? AND TRIM(COD_PROD) = ? ORDER BY ITEM"
                                         " LIMIT 1"),
                          {company, i.pedido, QString::number(produto)});
    if (q.next())
        p.custo = ArredondaValor(q.value(0).toDouble(), 2);
    // A cost that rounds below one unit is taken as none.
    if (std::round(p.custo) < 1)
        p.custo = 0;
    return p;
}

struct ComissaoItem {
    double percentual = 0; // P
    double porUnidade = 0; // D
};

ComissaoItem comissaoItem(db::Database &db, int company, int vendedor,
                          const ParametrosComissao &par, const ItemDevolvido &i,
                          const QHash<int, double> &porUnidade)
{
    ComissaoItem c;
    const int produto = i.produto.toInt();
    if (par.tipo == QLatin1String("P"))
        c.percentual = db.scalar(QStringLiteral("SELECT COMISSAO FROM CE_PRODUTOS WHERE COD_EMP"
                                                " = ? AND COD_PROD = ?"),
                                 {company, produto})
                           .toDouble();
    else if (par.tipo == QLatin1String("V"))
        c.percentual = db.scalar(QStringLiteral("SELECT COM1 FROM VD_VENDEDOR WHERE COD_EMP = ?"
                                                " AND COD_VEND = ?"),
                                 {company, vendedor})
                           .toDouble();
    const bool temItem = i.pedido > 0 && !i.itemPedido.isNull();
    if (temItem) {
        const QVariant menor = db.scalar(
            QStringLiteral("SELECT MIN(COMISSAO) FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED"
                           " = ? AND ITEM = ?"),
            {company, i.pedido, i.itemPedido});
        if (!menor.isNull())
            c.percentual = menor.toDouble();
    }
    if (!par.porProduto) {
        if (par.porDesconto && temItem)
            passo("Erro ao realizar comissão diferenciada faixa de desconto cod(39.1) "
                  "Msg.Original: ",
                  [&] {
                      QSqlQuery q = db.exec(
                          QStringLiteral("SELECT COMISSAODIFVDRDESC, QTD_BONIFICACAO_INTDUAL,"
                                         " COMISSAO FROM PV_PED_ITEM WHERE COD_EMP = ? AND"
                                         " COD_PED = ? AND ITEM = ?"),
                          {company, i.pedido, i.itemPedido});
                      if (!q.next())
                          return;
                      const double comissao = q.value(2).toDouble();
                      if (q.value(1).toDouble() > 0 && comissao == 7)
                          c.percentual = 7;
                      else
                          c.percentual = comissao > 0 ? comissao : q.value(0).toDouble();
                  });
        return c;
    }
    c.porUnidade = porUnidade.value(produto);
    return c;
}

QString apelidoUsuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.nickname.trimmed();
}

void insereCabecalho(db::Database &db, const EntradaDevolucaoVenda &e, int numero, int vendedor,
                     double valor)
{
    const QDateTime data(e.DATA, QTime(0, 0));
    db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA,"
                           " DT_VECTO, DT_ENTREGA, VR_CUSTO, VR_PEDIDO, VR_COMISSAO, COD_VEND,"
                           " USUARIO, SITUACAO, OBS, TIPO_MOVTO)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, 'F', ?, 2)"),
            {e.COD_EMP, numero, e.COD_DIV, e.COD_DEST, data, data, data, valor,
             vendedor > 0 ? QVariant(vendedor) : QVariant(), apelidoUsuario(),
             QStringLiteral(" MOVIM ENTRADA LANC ") + QString::number(e.lancEstoque)});
}

void insereItem(db::Database &db, int company, int numero, int sequencia, const ItemDevolvido &i,
                const ProdutoDevolvido &p, const ComissaoItem &c)
{
    invoicing::SP_ERP_INSERE_PV_PED_ITEM(db, {.PCOD_EMP = company,
                                              .PITEM = sequencia,
                                              .PCOD_PROD = i.produto,
                                              .PUNID = p.unid,
                                              .PQTD = -i.qtd,
                                              .PVR_CUSTO = p.custo,
                                              .PVR_UNIT = i.vrUnit,
                                              .PCOMISSAO = c.percentual,
                                              .PCANCELADO = QStringLiteral("N"),
                                              .PCOMISSAODIFVDRPRD = c.porUnidade,
                                              .PTIPO_OPER = QStringLiteral("DEV"),
                                              .PCOD_PED = numero,
                                              .PDESCONTO = 0.0,
                                              .PVR_TOTAL = ArredondaValor(i.vrUnit * -i.qtd, 2)});
}

void insereReceber(db::Database &db, const EntradaDevolucaoVenda &e, int numero, int vendedor,
                   double total, double comissao)
{
    const QString tipo = stock::TipoDocumentoMovimento(QStringLiteral("2"));
    const double valor = e.estorno ? -total : total;
    const QDateTime data(e.DATA, QTime(0, 0));
    passo("Erro ao inserir título no contas a receber cod(42) Msg.Original: ", [&] {
        db.exec(QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, TITULO, TIPO, SERIE, COD_DIV,"
                               " COD_CLI, DATA, DT_ALTERA, VALOR, COD_PAGTO, COD_PORT, CONTA,"
                               " MULTA, MORA, NF, BOLETO, SITUACAO, USUARIO, OBS, VR_COMISSAO,"
                               " COD_VEND, BC_COMISSAO)"
                               " VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 'N', 'A',"
                               " ?, ?, ?, ?, ?)"),
                {e.COD_EMP, numero, tipo, e.COD_DIV, e.COD_DEST, data, data, valor, e.CPG,
                 apelidoUsuario(),
                 QStringLiteral("MOVIM ENTRADA LANC ") + QString::number(e.lancEstoque), comissao,
                 vendedor > 0 ? QVariant(vendedor) : QVariant(), comissao >= 0 ? total : -total});
    });
    passo("Erro ao inserir parcela(s) do contas a receber cod(43) Msg.Original: ", [&] {
        receivables::Tdm_crp crp(db);
        receivables::InsereParcelaReceber(crp, e.COD_EMP, numero, tipo, 1, valor, e.DT_SAIDA,
                                          QStringLiteral("A"), e.COD_DIV, comissao, QVariant());
    });
}

} // namespace

bool CFOPDevolucaoVenda(db::Database &db, int company, const QString &cfop, bool &estorno)
{
    estorno = false;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DEVOLUCAO_PEDVDA, ESTORNO FROM TCFO WHERE"
                                         " COD_EMP = ? AND COD_FISCAL = ?"),
                          {company, cfop.trimmed()});
    if (!q.next() || q.value(0).toString().trimmed() != QLatin1String("S"))
        return false;
    estorno = q.value(1).toString().trimmed() == QLatin1String("S");
    return true;
}

bool EntradaTemItemDevolvido(db::Database &db, int company, int lanc)
{
    return !db.scalar(QStringLiteral("SELECT ITEM FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = ? AND"
                                     " LANC = ? AND COD_PEDVDA IS NOT NULL AND TRIM(COD_PEDVDA)"
                                     " <> '' LIMIT 1"),
                      {company, lanc})
                .isNull();
}

int GeraPedidoDevolucaoVenda(db::Database &db, const EntradaDevolucaoVenda &e)
{
    const QList<ItemDevolvido> itens = leItensDevolvidos(db, e.COD_EMP, e.LANC);
    if (itens.isEmpty())
        return 0;
    passo("Erro ao incluir dados da verba comercial cod(31) Msg.Original:  ",
          [&] { devolveVerbas(db, e, itens); });
    double total = 0;
    for (const ItemDevolvido &i : itens)
        total += i.vrTotal;
    total = ArredondaValor(total, 2);
    const int numero = sales::GeraNumeroPedidoVenda(db, e.COD_EMP);
    // Without a number the return would be written as order 0.
    if (numero < 1)
        throw Error(S("Erro ao inserir pedido de venda cod(38) Msg.Original:  ") +
                    S("Número do pedido de venda não gerado."));
    int vendedor = 0;
    passo("Erro ao realizar pesquisa do vendedor do pedido original vinculado! Msg. Original: ",
          [&] {
              vendedor = db.scalar(QStringLiteral("SELECT COD_VEND FROM PV_PEDIDO WHERE COD_EMP"
                                                  " = ? AND COD_PED = ?"),
                                   {e.COD_EMP, itens.last().pedido})
                             .toInt();
          });
    passo("Erro ao inserir pedido de venda cod(38) Msg.Original:  ",
          [&] { insereCabecalho(db, e, numero, vendedor, e.estorno ? -total : total); });
    const ParametrosComissao par = leParametrosComissao(db);
    double comissao = 0;
    int sequencia = 0;
    // The differentiated commissions of all the returned products, read in one call.
    QHash<int, double> porUnidade;
    if (par.porProduto)
        passo("Erro ao realizar comissão diferenciada cod(39) Msg.Original:  ", [&] {
            QList<int> produtos;
            for (const ItemDevolvido &i : itens)
                produtos << i.produto.toInt();
            porUnidade = commissions::SP_ERP_CONSNEGOCCMS_VDRPRO(db, e.COD_EMP, vendedor, produtos);
        });
    for (const ItemDevolvido &i : itens) {
        const ProdutoDevolvido p = leProduto(db, e.COD_EMP, i);
        const ComissaoItem c = comissaoItem(db, e.COD_EMP, vendedor, par, i, porUnidade);
        passo("Erro ao inserir item(ns) do pedido de venda cod(40) Msg.Original:  ",
              [&] { insereItem(db, e.COD_EMP, numero, ++sequencia, i, p, c); });
        comissao +=
            c.porUnidade != 0 ? -i.qtd * c.porUnidade : i.vrUnit * -i.qtd * c.percentual / 100;
    }
    comissao = ArredondaValor(comissao, 2);
    passo("Erro ao atualizar valor de custo no pedido de venda cod(40.1) Msg.Original:  ", [&] {
        db.exec(QStringLiteral("UPDATE PV_PEDIDO SET VR_CUSTO = (SELECT SUM(QTD *"
                               " COALESCE(VR_CUSTO, 0)) FROM PV_PED_ITEM WHERE COD_EMP = ? AND"
                               " COD_PED = ?) WHERE COD_EMP = ? AND COD_PED = ?"),
                {e.COD_EMP, numero, e.COD_EMP, numero});
    });
    passo("Erro ao atualizar o total da comissão cod(41) Msg.Original:  ", [&] {
        db.exec(QStringLiteral("UPDATE PV_PEDIDO SET VR_COMISSAO = ? WHERE COD_EMP = ? AND"
                               " COD_PED = ?"),
                {comissao, e.COD_EMP, numero});
    });
    if (e.FINANCEIRO_CR.trimmed() == QLatin1String("S"))
        insereReceber(db, e, numero, vendedor, total, comissao);
    passo("Erro ao atualizar estorno de venda cod(44) Msg.Original:  ", [&] {
        db.exec(QStringLiteral("UPDATE CE_MOVIM SET OBS = ? WHERE COD_EMP = ? AND COD_DIV = ? AND"
                               " LANC = ?"),
                {S("GERADO ESTORNO DE VENDA N.º ") + QString::number(numero), e.COD_EMP, e.COD_DIV,
                 e.lancEstoque});
    });
    return numero;
}

} // namespace tarvo::receipt
