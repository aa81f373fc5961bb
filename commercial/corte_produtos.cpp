#include "commercial/corte_produtos.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/named_lock.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "sales/pedido_auditoria.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace tarvo::commercial {

namespace {

QString p(const char *name)
{
    return QString::fromLatin1(name);
}

double r2(double v)
{
    return ArredondaValor(v, 2);
}

double r3(double v)
{
    return ArredondaValor(v, 3);
}

// Orders that take part in a cut: neither cancelled nor concluded.
const char *const pedidoAtivo = "COALESCE(P.SITUACAO, 'A') NOT IN ('C', 'F')";
const char *const itemVivo = "I.CANCELADO = 'N' AND COALESCE(I.CORTE, 'N') <> 'S'";
const char *const itemCortado = "I.CANCELADO = 'N' AND I.CORTE = 'S'";

struct Produto {
    QString descricao;
    QString unid;
    double pesoBruto = 0;
    QString codBarras;
};

Produto leProduto(db::Database &db, int empresa, int produto)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DESCRICAO, UNID, PESO_BRUTO, CODBARRAS FROM"
                                         " CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {empresa, produto});
    Produto out;
    if (q.next())
        out = {q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
               q.value(3).toString()};
    return out;
}

// The branch's stock shown to the user and handed out by the cut.
QString filtroTipoMovto(int tipoMovto, QVariantList &params)
{
    if (tipoMovto == 0)
        return {};
    params << tipoMovto;
    return QStringLiteral(" AND P.TIPO_MOVTO = ?");
}

} // namespace

db::RowSet SP_ERP_CONS_ITENS_CORTE(db::Database &db, const SP_ERP_CONS_ITENS_CORTE_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const QString empenho = args.PEMPENHO;
    const bool processados = args.PTIPO == 1;
    QVariantList params{empresa, args.PLOTE};
    QString sql = QStringLiteral("SELECT P.COD_DIV, I.COD_PROD, SUM(I.QTD),"
                                 " COUNT(DISTINCT P.COD_PED) FROM PV_PEDIDO P"
                                 " JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND"
                                 " I.COD_PED = P.COD_PED"
                                 " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND ") +
                  p(pedidoAtivo) + QStringLiteral(" AND ") +
                  p(processados ? itemCortado : itemVivo);
    sql += filtroTipoMovto(args.PTIPO_MOVTO, params);
    sql += QStringLiteral(" GROUP BY P.COD_DIV, I.COD_PROD");
    struct Linha {
        int filial;
        int produto;
        double qtd;
        int pedidos;
    };
    QList<Linha> linhas;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        linhas.append({q.value(0).toInt(), q.value(1).toString().trimmed().toInt(),
                       r3(q.value(2).toDouble()), q.value(3).toInt()});
    std::sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        return std::pair(a.filial, a.produto) < std::pair(b.filial, b.produto);
    });
    db::RowSet out;
    out.columns = {p("COD_DIV"),  p("COD_PROD"),     p("DESCRICAO"), p("UNID"),   p("PESO_BRUTO"),
                   p("QTD_LOTE"), p("ESTOQUE_REAL"), p("QTD_PED"),   p("ESTOQUE")};
    for (const Linha &l : linhas) {
        const double estoque = EstoqueDisponivelLote(db, empresa, l.filial, l.produto, empenho);
        if (!processados && l.qtd <= estoque)
            continue;
        const Produto prod = leProduto(db, empresa, l.produto);
        out.rows.append({l.filial, QString::number(l.produto), prod.descricao, prod.unid,
                         r3(prod.pesoBruto * l.qtd), l.qtd, estoque, l.pedidos, estoque});
    }
    return out;
}

namespace {

QString situacaoPedido(const QString &situacao, const QString &status)
{
    if (status == u"B")
        return QStringLiteral("EM USO");
    if (situacao.isEmpty() || situacao == u"A")
        return QStringLiteral("ABERTO");
    if (situacao == u"S")
        return QStringLiteral("SEPAR.");
    if (situacao == u"P")
        return QStringLiteral("PROC.");
    return situacao;
}

} // namespace

db::RowSet SP_ERP_CONS_PEDIDOS_CORTE(db::Database &db, const SP_ERP_CONS_PEDIDOS_CORTE_Args &args)
{
    const bool processados = args.PTIPO == 1;
    const bool fantasia = args.PNOME_CLI == 0;
    QVariantList params{args.PCOD_EMP, args.PCOD_DIV, args.PLOTE, QString::number(args.PITEM)};
    QString sql =
        QStringLiteral(
            "SELECT P.COD_PED, C.RAZAO_SOCIAL, C.NOME_FANTASIA, V.NOME, I.QTD, T.APELIDO,"
            " P.SITUACAO, P.STATUS_PED, I.COMISSAO, I.ITEM, I.VR_TOTAL, I.VR_UNIT, I.VR_CUSTO,"
            " I.DESCONTO, P.COD_LOTE, P.COD_PAGTO, P.COD_VEND, P.VR_PEDIDO, P.DT_ENTREGA,"
            " P.TIPO_MOVTO, PR.PESO_BRUTO"
            " FROM PV_PEDIDO P"
            " JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
            " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
            " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
            " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO"
            " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = P.COD_EMP AND PR.COD_PROD = ?"
            " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.COD_LOTE = ? AND I.COD_PROD = ? AND ") +
        p(pedidoAtivo) + QStringLiteral(" AND ") + p(processados ? itemCortado : itemVivo);
    params.prepend(args.PITEM);
    sql += filtroTipoMovto(args.PTIPO_MOVTO, params);
    sql += QStringLiteral(" ORDER BY P.COD_PED, I.ITEM");
    db::RowSet out;
    out.columns = {p("COD_PED"),   p("RAZAO_SOCIAL"), p("VENDEDOR"),   p("PESO_BRUTO"),
                   p("QTD"),       p("APELIDO"),      p("SITUACAO"),   p("COMISSAO"),
                   p("ITEM"),      p("TOTAL_ITEM"),   p("VR_UNIT"),    p("VR_CUSTO"),
                   p("VR_DESC"),   p("COD_LOTE"),     p("COD_PAGTO"),  p("COD_VEND"),
                   p("VR_PEDIDO"), p("DT_ENTREGA"),   p("TIPO_MOVTO"), p("STATUS_PED")};
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const double qtd = r3(q.value(4).toDouble());
        out.rows.append(
            {q.value(0).toInt(),
             (fantasia ? q.value(2) : q.value(1)).toString(),
             q.value(3).toString(),
             r3(q.value(20).toDouble() * qtd),
             qtd,
             q.value(5).toString(),
             situacaoPedido(q.value(6).toString().trimmed(), q.value(7).toString().trimmed()),
             q.value(8).toDouble(),
             q.value(9).toInt(),
             r2(q.value(10).toDouble()),
             r2(q.value(11).toDouble()),
             q.value(12).toDouble(),
             q.value(13).toDouble(),
             q.value(14),
             q.value(15),
             q.value(16),
             r2(q.value(17).toDouble()),
             q.value(18).isNull() ? QVariant() : QVariant(db::toDateTime(q.value(18))),
             q.value(19),
             q.value(7).toString().trimmed()});
    }
    return out;
}

namespace {

// The order's totals change by the amounts (negative: taken off), rounded here so that neither
// engine's arithmetic decides.
void ajustaTotaisPedido(db::Database &db, int empresa, int pedido, double sinal, double vrTotal,
                        double vrCusto, double vrDesc, double vrComissao)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(VR_PEDIDO, 0), COALESCE(VR_CUSTO, 0),"
                                         " COALESCE(VR_DESC, 0), COALESCE(VR_COMISSAO, 0)"
                                         " FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
                          {empresa, pedido});
    if (!q.next())
        throw Error(QStringLiteral("Pedido %1 não encontrado.").arg(pedido));
    const auto valor = [&](int i, double amount) {
        return r2(q.value(i).toDouble() + sinal * amount);
    };
    db.exec(QStringLiteral("UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_CUSTO = ?, VR_DESC = ?,"
                           " VR_COMISSAO = ? WHERE COD_EMP = ? AND COD_PED = ?"),
            {valor(0, vrTotal), valor(1, vrCusto), valor(2, vrDesc), valor(3, vrComissao), empresa,
             pedido});
}

// Columns a partial cut copies into the cut item.
const char *const colunasCopiadas =
    "COD_EMP, COD_PED, COD_PROD, UNID, VR_UNIT, DESCONTO, VR_CUSTO, VR_VENDA_ORIG, COMISSAO,"
    " CANCELADO, PERC_ICMS, SIT_TRIB, COD_LSTPRC, COD_FIL_EST_FISICO, COD_SET, TIPO_OPER";

} // namespace

void SP_ERP_CORTE_ITEM(db::Database &db, const SP_ERP_CORTE_ITEM_Args &args)
{
    db::Transaction tx(db);
    const int empresa = args.PCOD_EMP;
    const int pedido = args.PCOD_PED;
    const int item = args.PITEM;
    const int tipo = args.PTIPO;
    const QString usuario = args.PUSUARIO_CORTE;
    const QDateTime quando = args.PDATA_HORA_CORTE;
    if (tipo != 1 && tipo != 2)
        throw Error(QStringLiteral("Tipo de corte inválido: %1.").arg(tipo));
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(VR_TOTAL, 0) FROM PV_PED_ITEM I"
                                         " WHERE I.COD_EMP = ? AND I.COD_PED = ? AND"
                                         " I.ITEM = ? AND ") +
                              p(itemVivo),
                          {empresa, pedido, item});
    if (!q.next())
        throw Error(QStringLiteral("O item %1 do pedido %2 não está disponível para corte.")
                        .arg(item)
                        .arg(pedido));
    const double totalItem = q.value(0).toDouble();
    if (tipo == 1) {
        db.exec(QStringLiteral("UPDATE PV_PED_ITEM SET CORTE = 'S', USUARIO_CORTE = ?,"
                               " DATA_HORA_CORTE = ? WHERE COD_EMP = ? AND COD_PED = ? AND"
                               " ITEM = ?"),
                {usuario, quando, empresa, pedido, item});
    } else {
        const double qtdAtual = r3(args.PQTD_ATUAL);
        const double qtdCorte = r3(args.PQTD_CORTE);
        const double vrCorte = r2(args.PVR_TOTAL);
        const int novoItem = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ITEM), 0) + 1 FROM"
                                                      " PV_PED_ITEM WHERE COD_EMP = ? AND"
                                                      " COD_PED = ?"),
                                       {empresa, pedido})
                                 .toInt();
        db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (%1, ITEM, QTD, QTD_SOLIC, VR_TOTAL,"
                               " CORTE, USUARIO_CORTE, DATA_HORA_CORTE) SELECT %1, ?, ?, ?, ?,"
                               " 'S', ?, ? FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                               " AND ITEM = ?")
                    .arg(p(colunasCopiadas)),
                {novoItem, qtdCorte, qtdCorte, vrCorte, usuario, quando, empresa, pedido, item});
        db.exec(QStringLiteral("UPDATE PV_PED_ITEM SET QTD = ?, VR_TOTAL = ? WHERE COD_EMP = ?"
                               " AND COD_PED = ? AND ITEM = ?"),
                {qtdAtual, r2(totalItem - vrCorte), empresa, pedido, item});
    }
    ajustaTotaisPedido(db, empresa, pedido, -1, args.PVR_TOTAL, args.PVR_CUSTO, args.PVR_DESC,
                       args.PVR_COMISSAO);
    tx.commit();
}


void SP_ERP_ESTORNO_CORTE(db::Database &db, const SP_ERP_ESTORNO_CORTE_Args &args)
{
    db::Transaction tx(db);
    const int empresa = args.PCOD_EMP;
    const int pedido = args.PCOD_PED;
    const int item = args.PITEM;
    const int tipo = args.PTIPO;
    const QVariantList chave{empresa, pedido, item};
    if (!db.exec(QStringLiteral("SELECT 1 FROM PV_PED_ITEM I WHERE I.COD_EMP = ? AND"
                                " I.COD_PED = ? AND I.ITEM = ? AND ") +
                     p(itemCortado),
                 chave)
             .next())
        throw Error(
            QStringLiteral("O item %1 do pedido %2 não está cortado.").arg(item).arg(pedido));
    if (tipo == 1) {
        db.exec(QStringLiteral("UPDATE PV_PED_ITEM SET CORTE = 'N', USUARIO_CORTE = NULL,"
                               " DATA_HORA_CORTE = NULL WHERE COD_EMP = ? AND COD_PED = ? AND"
                               " ITEM = ?"),
                chave);
    } else if (tipo == 2) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT I.ITEM, COALESCE(I.QTD, 0),"
                                   " COALESCE(I.VR_TOTAL, 0) FROM PV_PED_ITEM I WHERE"
                                   " I.COD_EMP = ? AND I.COD_PED = ? AND"
                                   " I.COD_PROD = ? AND ") +
                        p(itemVivo) + QStringLiteral(" ORDER BY I.ITEM"),
                    {empresa, pedido, QString::number(args.PCOD_PROD)});
        if (!q.next())
            throw Error(
                QStringLiteral("O pedido %1 não tem item do produto para estorno.").arg(pedido));
        db.exec(QStringLiteral("UPDATE PV_PED_ITEM SET QTD = ?, VR_TOTAL = ? WHERE COD_EMP = ?"
                               " AND COD_PED = ? AND ITEM = ?"),
                {r3(q.value(1).toDouble() + args.PQTD_CORTE),
                 r2(q.value(2).toDouble() + args.PVR_TOTAL), empresa, pedido,
                 q.value(0).toInt()});
        db.exec(QStringLiteral(
                    "DELETE FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"),
                chave);
    } else {
        throw Error(QStringLiteral("Tipo de estorno inválido: %1.").arg(tipo));
    }
    ajustaTotaisPedido(db, empresa, pedido, 1, args.PVR_TOTAL, args.PVR_CUSTO, args.PVR_DESC,
                       args.PVR_COMISSAO);
    tx.commit();
}


db::RowSet SP_ERP_CONS_REL_PEDCORTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE)
{
    const int empresa = PCOD_EMP;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT P.COD_PED, I.COD_PROD, I.UNID, L.COD_LOTE, IT.ITNDES, V.MODELO,"
                       " L.DATA, I.QTD, C.NOME_FANTASIA, C.RAZAO_SOCIAL, P.COD_DIV"
                       " FROM PV_PEDIDO P"
                       " JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
                       " JOIN VD_LOTE_CADPED L ON L.COD_EMP = P.COD_EMP AND"
                       " L.COD_LOTE = P.COD_LOTE"
                       " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = L.COD_EMP AND"
                       " IT.ITNCOD = L.ITN_COD"
                       " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND"
                       " V.COD_VEI = L.COD_VEI"
                       " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                       " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND ") +
            p(pedidoAtivo) + QStringLiteral(" AND ") + p(itemCortado) +
            QStringLiteral(" ORDER BY P.COD_DIV, I.COD_PROD, P.COD_PED"),
        {empresa, PCOD_LOTE});
    db::RowSet out;
    out.columns = {p("COD_PED"),      p("COD_PROD"),   p("UNID"),    p("DESCRICAO"),
                   p("COD_LOTE"),     p("ITNDES"),     p("MODELO"),  p("DATA"),
                   p("QTD"),          p("QTD_SOLIC"),  p("ESTOQUE"), p("NOME_FANTASIA"),
                   p("RAZAO_SOCIAL"), p("COD_BARRAS"), p("COD_DIV")};
    std::map<int, Produto> produtos;
    while (q.next()) {
        const int produto = q.value(1).toString().trimmed().toInt();
        if (!produtos.count(produto))
            produtos[produto] = leProduto(db, empresa, produto);
        const Produto &prod = produtos[produto];
        const double qtd = r3(q.value(7).toDouble());
        const int filial = q.value(10).toInt();
        out.rows.append({q.value(0).toInt(), produto, q.value(2).toString(), prod.descricao,
                         q.value(3).toInt(), q.value(4).toString(), q.value(5).toString(),
                         db::toDate(q.value(6)), qtd, qtd,
                         EstoqueDisponivelLote(db, empresa, filial, produto, QStringLiteral("N")),
                         q.value(8).toString(), q.value(9).toString(), prod.codBarras, filial});
    }
    // Products in numeric order: COD_PROD is text in the items.
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const auto &a, const auto &b) {
        return std::tuple(a[14].toInt(), a[1].toInt(), a[0].toInt()) <
               std::tuple(b[14].toInt(), b[1].toInt(), b[0].toInt());
    });
    return out;
}


db::RowSet SP_ERP_CONS_LOTES_HOJE(db::Database &db, int PCOD_EMP, const QDate &PDATA)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT L.COD_LOTE, L.SITUACAO, V.MODELO,"
                       " (SELECT COUNT(*) FROM PV_PEDIDO P WHERE P.COD_EMP = L.COD_EMP AND"
                       " P.COD_LOTE = L.COD_LOTE)"
                       " FROM VD_LOTE_CADPED L"
                       " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND"
                       " V.COD_VEI = L.COD_VEI"
                       " WHERE L.COD_EMP = ? AND L.DATA = ? ORDER BY L.COD_LOTE"),
        {PCOD_EMP, PDATA});
    db::RowSet out;
    out.columns = {p("COD_LOTE"), p("SITUACAO"), p("MODELO"), p("QTD_PED")};
    while (q.next())
        out.rows.append({q.value(0).toInt(),
                         q.value(1).toString().trimmed() == u"0" ? QStringLiteral("ABERTO")
                                                                 : QStringLiteral("FECHADO"),
                         q.value(2).toString(), q.value(3).toInt()});
    return out;
}

namespace {

// Locks the order against entry windows for this transaction; false when it is held open
// (STATUS_PED "B").
bool travaPedidoLivre(db::Database &db, int empresa, int pedido)
{
    return db::lockRows(db,
                        QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                       " COD_PED = ? AND COALESCE(STATUS_PED, ' ') <> 'B'"),
                        {empresa, pedido})
        .next();
}

ItemPedidoCorte itemDaLinha(const db::RowSet &pedidos, qsizetype r)
{
    ItemPedidoCorte it;
    it.QTD = pedidos.value(r, p("QTD")).toDouble();
    it.VR_UNIT = pedidos.value(r, p("VR_UNIT")).toDouble();
    it.VR_DESC = pedidos.value(r, p("VR_DESC")).toDouble();
    it.VR_CUSTO = pedidos.value(r, p("VR_CUSTO")).toDouble();
    it.COMISSAO = pedidos.value(r, p("COMISSAO")).toDouble();
    it.TOTAL_ITEM = pedidos.value(r, p("TOTAL_ITEM")).toDouble();
    return it;
}

std::unique_ptr<db::NamedLock> travaLote(db::Database &db, int empresa, int lote)
{
    auto trava = db::NamedLock::tryAcquire(db, NomeTravaCorte(empresa, lote));
    if (!trava)
        throw Error(QStringLiteral("O lote %1 já está sendo processado por outro usuário."
                                   " Aguarde o término e tente novamente.")
                        .arg(lote));
    return trava;
}

void gravaAuditoria(db::Database &db, int empresa, int pedido, const QString &acao,
                    const QString &usuario)
{
    sales::GravaAuditoriaPedido(
        db,
        sales::MontaEntradaAuditoriaPedido(db, empresa, pedido,
                                           sales::ContagemItensAuditoria::NaoCortados),
        acao, usuario);
}

void anotaRetido(ResultadoCorte &res, int pedido)
{
    if (!res.pedidosEmDigitacao.contains(pedido))
        res.pedidosEmDigitacao.append(pedido);
}

} // namespace

db::RowSet ConsultaItensCorte(db::Database &db, const FiltroCorte &f)
{
    return SP_ERP_CONS_ITENS_CORTE(db, {.PCOD_EMP = f.empresa,
                                        .PLOTE = f.lote,
                                        .PEMPENHO = f.empenho,
                                        .PTIPO = static_cast<int>(f.modo),
                                        .PTIPO_MOVTO = f.tipoMovto});
}

db::RowSet ConsultaPedidosCorte(db::Database &db, const FiltroCorte &f, int filial, int produto)
{
    return SP_ERP_CONS_PEDIDOS_CORTE(db, {.PCOD_EMP = f.empresa,
                                          .PCOD_DIV = filial,
                                          .PLOTE = f.lote,
                                          .PITEM = produto,
                                          .PTIPO_MOVTO = f.tipoMovto,
                                          .PTIPO = static_cast<int>(f.modo),
                                          .PNOME_CLI = f.nomeCli});
}

db::RowSet ConsultaRelPedCorte(db::Database &db, int empresa, int lote)
{
    return SP_ERP_CONS_REL_PEDCORTE(db, empresa, lote);
}

db::RowSet ConsultaLotesHoje(db::Database &db, int empresa, const QDate &data)
{
    return SP_ERP_CONS_LOTES_HOJE(db, empresa, data);
}

QList<DecisaoCorte> DistribuiEstoque(double estoque, const QList<double> &quantidades)
{
    QList<DecisaoCorte> out;
    if (estoque <= 0) {
        for (qsizetype i = 0; i < quantidades.size(); ++i)
            out.append({TipoCorte::Total, 0, 0});
        return out;
    }
    double resta = estoque;
    for (double qtd : quantidades) {
        const double antes = resta;
        resta = r3(resta - qtd);
        if (resta >= 0)
            out.append({TipoCorte::Atendido, 0, 0});
        else if (antes > 0)
            out.append({TipoCorte::Parcial, antes, r3(qtd - antes)});
        else
            out.append({TipoCorte::Total, 0, 0});
    }
    return out;
}

ValoresCorte ValoresDoCorte(const ItemPedidoCorte &it, const DecisaoCorte &d)
{
    ValoresCorte v;
    if (d.tipo == TipoCorte::Parcial) {
        v.VR_TOTAL = r2((it.VR_UNIT - it.VR_DESC) * d.qtdCorte);
        v.VR_DESC = r2(it.VR_DESC * d.qtdCorte);
        v.VR_CUSTO = r2(it.VR_CUSTO * d.qtdCorte);
        v.VR_COMISSAO = r2(it.COMISSAO / 100 * v.VR_TOTAL);
    } else if (d.tipo == TipoCorte::Total) {
        v = ValoresDoEstorno(it);
    }
    return v;
}

ValoresCorte ValoresDoEstorno(const ItemPedidoCorte &it)
{
    ValoresCorte v;
    v.VR_TOTAL = it.TOTAL_ITEM;
    v.VR_DESC = r2(it.VR_DESC * it.QTD);
    v.VR_CUSTO = r2(it.VR_CUSTO * it.QTD);
    v.VR_COMISSAO = r2(it.TOTAL_ITEM * it.COMISSAO / 100);
    return v;
}

double EstoqueDisponivelLote(db::Database &db, int empresa, int filial, int produto,
                             const QString &empenho)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(ESTOQUE, 0), COALESCE(QTD_EMPENHO, 0)"
                                         " FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND"
                                         " COD_FIL = ? AND COD_PROD = ?"),
                          {empresa, filial, produto});
    if (!q.next())
        return 0;
    const double fisico = q.value(0).toDouble();
    return ArredondaValor(empenho.trimmed() == u"S" ? fisico - q.value(1).toDouble() : fisico, 3);
}

QString ValidaItensCorte(const db::RowSet &itens, ModoCorte modo)
{
    if (!itens.isEmpty())
        return {};
    return modo == ModoCorte::ItensParaCorte ? QStringLiteral("Sem itens para Corte.")
                                             : QStringLiteral("Sem itens para estorno de Corte.");
}

QString NomeTravaCorte(int empresa, int lote)
{
    return QStringLiteral("CORTE_LOTE_%1_%2").arg(empresa).arg(lote);
}

QString MensagemPedidosEmDigitacao(const QList<int> &pedidos)
{
    if (pedidos.isEmpty())
        return {};
    QStringList codigos;
    for (int c : pedidos)
        codigos << QString::number(c);
    return QStringLiteral("Pedidos em digitação não foram alterados: %1.")
        .arg(codigos.join(QStringLiteral(", ")));
}

ResultadoCorte ExecutaCorteAutomatico(db::Database &db, const FiltroCorte &filtro,
                                      const QString &usuario)
{
    const auto trava = travaLote(db, filtro.empresa, filtro.lote);
    FiltroCorte f = filtro;
    f.modo = ModoCorte::ItensParaCorte;
    // Read after the lock: a run that finished meanwhile has already changed the list.
    const db::RowSet itens = ConsultaItensCorte(db, f);
    ResultadoCorte res;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const int filial = itens.value(i, p("COD_DIV")).toInt();
        const int produto = itens.value(i, p("COD_PROD")).toString().toInt();
        const db::RowSet pedidos = ConsultaPedidosCorte(db, f, filial, produto);
        QList<double> qtds;
        for (qsizetype r = 0; r < pedidos.size(); ++r)
            qtds << pedidos.value(r, p("QTD")).toDouble();
        const QList<DecisaoCorte> decisoes =
            DistribuiEstoque(itens.value(i, p("ESTOQUE")).toDouble(), qtds);
        for (qsizetype r = 0; r < pedidos.size(); ++r) {
            const DecisaoCorte &d = decisoes[r];
            if (d.tipo == TipoCorte::Atendido)
                continue;
            const int pedido = pedidos.value(r, p("COD_PED")).toInt();
            try {
                db::Transaction tx(db);
                if (!travaPedidoLivre(db, f.empresa, pedido)) {
                    anotaRetido(res, pedido);
                    continue;
                }
                const ValoresCorte v = ValoresDoCorte(itemDaLinha(pedidos, r), d);
                gravaAuditoria(db, f.empresa, pedido, QStringLiteral("ANTES DO CORTE"), usuario);
                SP_ERP_CORTE_ITEM_Args proc;
                proc.PCOD_EMP = f.empresa;
                proc.PCOD_PED = pedido;
                proc.PITEM = pedidos.value(r, p("ITEM")).toInt();
                proc.PVR_TOTAL = v.VR_TOTAL;
                proc.PVR_DESC = v.VR_DESC;
                proc.PVR_CUSTO = v.VR_CUSTO;
                proc.PVR_COMISSAO = v.VR_COMISSAO;
                if (d.tipo == TipoCorte::Parcial) {
                    proc.PQTD_ATUAL = d.qtdAtual;
                    proc.PQTD_CORTE = d.qtdCorte;
                }
                proc.PTIPO = static_cast<int>(d.tipo);
                proc.PUSUARIO_CORTE = usuario;
                proc.PDATA_HORA_CORTE = db::DataHoraServidor(db);
                SP_ERP_CORTE_ITEM(db, proc);
                gravaAuditoria(db, f.empresa, pedido, QStringLiteral("CORTE"), usuario);
                tx.commit();
                ++res.itensGravados;
            } catch (const std::exception &e) {
                throw Error(
                    QStringLiteral("Erro no corte do item %1 do pedido %2 - Msg.Original: %3")
                        .arg(produto)
                        .arg(pedido)
                        .arg(errorMessage(e)));
            }
        }
    }
    return res;
}

ResultadoCorte EstornaCorte(db::Database &db, const FiltroCorte &filtro, const QString &usuario)
{
    const auto trava = travaLote(db, filtro.empresa, filtro.lote);
    FiltroCorte f = filtro;
    f.modo = ModoCorte::JaProcessados;
    const db::RowSet itens = ConsultaItensCorte(db, f);
    ResultadoCorte res;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const int filial = itens.value(i, p("COD_DIV")).toInt();
        const int produto = itens.value(i, p("COD_PROD")).toString().toInt();
        const db::RowSet pedidos = ConsultaPedidosCorte(db, f, filial, produto);
        for (qsizetype r = 0; r < pedidos.size(); ++r) {
            const int pedido = pedidos.value(r, p("COD_PED")).toInt();
            try {
                db::Transaction tx(db);
                if (!travaPedidoLivre(db, f.empresa, pedido)) {
                    anotaRetido(res, pedido);
                    continue;
                }
                const bool itemVivoExiste =
                    db.exec(QStringLiteral("SELECT 1 FROM PV_PED_ITEM I WHERE I.COD_EMP = ? AND"
                                           " I.COD_PED = ? AND I.COD_PROD = ? AND ") +
                                p(itemVivo),
                            {f.empresa, pedido, QString::number(produto)})
                        .next();
                const ItemPedidoCorte it = itemDaLinha(pedidos, r);
                const ValoresCorte v = ValoresDoEstorno(it);
                SP_ERP_ESTORNO_CORTE(db, {.PCOD_EMP = f.empresa,
                                          .PCOD_PED = pedido,
                                          .PITEM = pedidos.value(r, p("ITEM")).toInt(),
                                          .PVR_TOTAL = v.VR_TOTAL,
                                          .PVR_CUSTO = v.VR_CUSTO,
                                          .PVR_DESC = v.VR_DESC,
                                          .PVR_COMISSAO = v.VR_COMISSAO,
                                          .PQTD_CORTE = itemVivoExiste ? it.QTD : 0.0,
                                          .PCOD_PROD = itemVivoExiste ? produto : 0,
                                          .PTIPO = itemVivoExiste ? 2 : 1});
                gravaAuditoria(db, f.empresa, pedido, QStringLiteral("ESTORNO DO CORTE"), usuario);
                tx.commit();
                ++res.itensGravados;
            } catch (const std::exception &e) {
                throw Error(
                    QStringLiteral(
                        "Erro no estorno do corte do item %1 do pedido %2 - Msg.Original: %3")
                        .arg(produto)
                        .arg(pedido)
                        .arg(errorMessage(e)));
            }
        }
    }
    return res;
}

} // namespace tarvo::commercial
