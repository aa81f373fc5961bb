#include "invoicing/invoice_discounts.h"

#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "invoicing/comissao_lista_preco.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/parametros_nota_fiscal.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::invoicing {

namespace {

double r2(double v)
{
    return ArredondaValor(v, 2);
}

QVariant dia(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// A TIMESTAMP column compared by day: from midnight of `date` to midnight of the next.
QVariant meiaNoite(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

QString flag(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

namespace {

// "?, ?, …" for `n` values.
QString marcasDesconto(qsizetype n)
{
    QString marks;
    for (qsizetype i = 0; i < n; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return marks;
}

// The rows of `sql` (its "%1" the list of `keys`) with `fixed` bound first, the keys in parts
// of `kParte` so that no statement binds more values than an engine takes.
template <typename Row>
void emPartes(db::Database &db, const QString &sql, const QVariantList &fixed,
              const QList<int> &keys, Row &&row, qsizetype kParte = 500)
{
    for (qsizetype i = 0; i < keys.size(); i += kParte) {
        const QList<int> parte = keys.mid(i, kParte);
        QVariantList values = fixed;
        for (const int k : parte)
            values << k;
        QSqlQuery q = db.exec(sql.arg(marcasDesconto(parte.size())), values);
        while (q.next())
            row(q);
    }
}

} // namespace

std::vector<PedidoMovimentoDesconto> ConsultaPedidosMovimentoDesconto(db::Database &db, int company,
                                                                      int customer, int orderBranch,
                                                                      int tipoMovto)
{
    // The discount movement types, the customer's invoiced orders of them, their links, then the
    // links' invoices: one table a statement, each by its key. Joined, the engine may start from
    // the company's orders or invoices, or read them again for each order on a database never
    // analysed.
    struct Tipo {
        QString apelido;
        double percDesc = 0;
    };
    QHash<int, Tipo> tipos;
    QSqlQuery t = db.exec(QStringLiteral("SELECT COD_TIPO_OP, APELIDO, PERC_DESC FROM VD_TIPOMOVTO"
                                         " WHERE COD_EMP = ? AND DESCONTO = 'S'"
                                         " AND COD_TIPO_OP_DESC = ?"),
                          {company, tipoMovto});
    while (t.next())
        tipos.insert(t.value(0).toInt(), {t.value(1).toString().trimmed(), t.value(2).toDouble()});
    std::vector<PedidoMovimentoDesconto> out;
    if (tipos.isEmpty())
        return out;
    QList<int> codigosTipo = tipos.keys();
    std::sort(codigosTipo.begin(), codigosTipo.end());
    emPartes(db,
             QStringLiteral("SELECT COD_DIV, COD_PED, COD_CLI, VR_PEDIDO, TIPO_MOVTO FROM PV_PEDIDO"
                            " WHERE COD_EMP = ? AND COD_CLI = ? AND SITUACAO = 'F' AND COD_DIV = ?"
                            " AND TIPO_MOVTO IN (%1)"),
             {company, customer, orderBranch}, codigosTipo, [&](const QSqlQuery &q) {
                 const Tipo &tipo = tipos[q.value(4).toInt()];
                 out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                q.value(3).toDouble(), tipo.apelido, tipo.percDesc});
             });
    if (out.empty())
        return out;
    QList<int> pedidos;
    for (const PedidoMovimentoDesconto &p : out)
        pedidos << p.codPed;
    QHash<int, QList<int>> lancamentosPorFilial; // the links' invoices, by branch
    QHash<QPair<int, int>, QList<int>> pedidosDaNota; // (branch, entry) -> orders
    // The links and then their invoices by a few dozen keys a statement, the invoices by their
    // keys (EmpresaNotaPorChave): never analysed, PostgreSQL prices each key of a list at a share
    // of the table, took a few hundred for more than the company's links and read them all, and
    // read the branch's invoices through an index of theirs for any list.
    constexpr qsizetype kChavesPorLeitura = 40;
    emPartes(
        db,
        QStringLiteral("SELECT COD_PED, COD_DIV, COD_LANC FROM NF_PEDIDO WHERE COD_EMP = ?"
                       " AND COD_PED IN (%1)"),
        {company}, pedidos,
        [&](const QSqlQuery &q) {
            const QPair<int, int> nota{q.value(1).toInt(), q.value(2).toInt()};
            if (!pedidosDaNota.contains(nota))
                lancamentosPorFilial[nota.first] << nota.second;
            pedidosDaNota[nota] << q.value(0).toInt();
        },
        kChavesPorLeitura);
    const QString notas = QStringLiteral("SELECT COD_LANC FROM NF_LANC WHERE ") +
                          EmpresaNotaPorChave(db) + QStringLiteral(" = ? AND ") +
                          FilialNotaPorChave(db) +
                          QStringLiteral(" = ? AND COD_LANC IN (%1) AND FLAG IN ('I', 'A')");
    QSet<int> faturados; // orders with an invoice issued or authorised
    for (auto it = lancamentosPorFilial.cbegin(); it != lancamentosPorFilial.cend(); ++it)
        emPartes(
            db, notas, {company, it.key()}, it.value(),
            [&](const QSqlQuery &q) {
                for (const int pedido : pedidosDaNota.value({it.key(), q.value(0).toInt()}))
                    faturados.insert(pedido);
            },
            kChavesPorLeitura);
    std::erase_if(out, [&](const PedidoMovimentoDesconto &p) { return faturados.contains(p.codPed); });
    // Ascending by value, the order's value rounded as shown only after the comparison.
    std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
        return a.vrPedido != b.vrPedido ? a.vrPedido < b.vrPedido : a.codPed < b.codPed;
    });
    for (PedidoMovimentoDesconto &p : out)
        p.vrPedido = r2(p.vrPedido);
    return out;
}

double RetornaPercDescontoTipoMovimento(db::Database &db, int company, int tipoMovto)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DESCONTO, PERC_DESC FROM VD_TIPOMOVTO"
                                         " WHERE COD_EMP = ? AND COD_TIPO_OP = ?"
                                         " AND COD_TIPO_OP_DESC IS NULL"),
                          {company, tipoMovto});
    if (!q.next() || flag(q.value(0)) != QLatin1String("S"))
        return 0;
    return q.value(1).toDouble();
}

const std::optional<TipoMovimentoDaNota::Linha> &TipoMovimentoDaNota::linha(db::Database &db)
{
    if (!lida_) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT DESCONTO, PERC_DESC, COD_TIPO_OP_DESC,"
                                             " HAB_FINANCEIRO FROM VD_TIPOMOVTO"
                                             " WHERE COD_EMP = ? AND COD_TIPO_OP = ?"),
                              {company_, tipo_});
        if (q.next())
            linha_ = Linha{flag(q.value(0)), flag(q.value(3)), q.value(1).toDouble(),
                           q.value(2).isNull()};
        lida_ = true;
    }
    return linha_;
}

double TipoMovimentoDaNota::percDesconto(db::Database &db)
{
    const std::optional<Linha> &l = linha(db);
    if (!l || !l->semTipoDesconto || l->desconto != QLatin1String("S"))
        return 0;
    return l->percDesc;
}

std::optional<QString> TipoMovimentoDaNota::habFinanceiro(db::Database &db)
{
    const std::optional<Linha> &l = linha(db);
    return l ? std::optional<QString>(l->habFinanceiro) : std::nullopt;
}

DescontoContrato RetornaDescontoContratoPedidoNF(db::Database &db, int company, const QString &cnpj,
                                                 const QDate &date)
{
    const QString documento = cnpj.trimmed();
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT PERC_DESCONTO, CASAS_DECIMAIS FROM VD_CONTRATOCOMERCIAL"
                               " WHERE COD_EMP = ? AND ((TIPO_CNPJ = 'B' AND CNPJ_BASE = ?)"
                               " OR (COALESCE(TIPO_CNPJ, '') <> 'B' AND CNPJ_COMPLETO = ?))"
                               " AND DT_INICIAL_VIGENCIA <= ? AND DT_FINAL_VIGENCIA >= ?"
                               " AND TIPO_INSTRUCAO_DESCONTO = '2' ORDER BY COD_CONTRATO"),
                {company, documento.left(8), documento, dia(date), dia(date)});
    DescontoContrato d;
    if (!q.next())
        return d;
    d.percDesconto = q.value(0).toDouble();
    // Order entry keeps the contract's rate at 4 places; 2 places would turn 2.5 % into 3 %.
    d.taxa = ArredondaValor(d.percDesconto / 100.0, 4);
    d.casasDecimais = q.value(1).toInt();
    return d;
}

std::optional<DescontoContrato> RetornaDescontoContratoComercial(db::Database &db, int company,
                                                                 int customer)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT V.PERC_DESCONTO, V.CASAS_DECIMAIS FROM VD_CONTRATOCOMERCIAL V"
                       " INNER JOIN TCLIENTES C ON (") +
            db::customerCompany(db, QStringLiteral("C")) +
            QStringLiteral(
                " = V.COD_EMP AND ((V.TIPO_CNPJ = 'B' AND V.CNPJ_BASE = SUBSTR(C.CNPJ, 1, 8))"
                " OR (COALESCE(V.TIPO_CNPJ, '') <> 'B' AND V.CNPJ_COMPLETO = C.CNPJ)))"
                " WHERE V.COD_EMP = ? AND C.COD_CLI = ? AND V.TIPO_INSTRUCAO_DESCONTO = '0'"
                " AND V.DESCONTO_FATURA = 'S' ORDER BY V.COD_CONTRATO"),
        {company, customer});
    if (!q.next())
        return std::nullopt;
    DescontoContrato d;
    d.percDesconto = q.value(0).toDouble();
    d.taxa = ArredondaValor(d.percDesconto / 100.0, 4);
    d.casasDecimais = q.value(1).toInt();
    return d;
}

const char kColunasPedidoNotaNF[] =
    "COD_PED, VR_COMISSAO, VR_PEDIDO, COD_VEND, TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL";

PedidoNotaNF PedidoNotaNFDaLinha(const QSqlQuery &q, int first)
{
    PedidoNotaNF p;
    p.codPed = q.value(first).toInt();
    p.vrComissao = q.value(first + 1).toDouble();
    p.vrPedido = q.value(first + 2).toDouble();
    p.codVend = q.value(first + 3).toInt();
    p.tipoPercDescTotal = q.value(first + 4).toInt();
    p.percDescTotal = q.value(first + 5).toDouble();
    return p;
}

QList<PedidoNotaNF> LePedidosNotaNF(db::Database &db, int company, int branch, int codLanc)
{
    QList<int> codigos;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PED FROM NF_PEDIDO WHERE COD_EMP = ?"
                                             " AND COD_DIV = ? AND COD_LANC = ? ORDER BY COD_PED"),
                              {company, branch, codLanc});
        while (q.next())
            codigos << q.value(0).toInt();
    }
    QHash<int, PedidoNotaNF> lidos;
    // PostgreSQL never analysed takes every index led by the company for the key's one row and
    // keeps the shallowest, which then tests each of the company's orders: the company as an
    // expression leads none of them, and the orders are found by their own index.
    const QString sql = QStringLiteral("SELECT ") + QLatin1String(kColunasPedidoNotaNF) +
                        QStringLiteral(" FROM PV_PEDIDO WHERE ") +
                        db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                        QStringLiteral(" = ? AND COD_PED IN (");
    db::forEachSlice(codigos, [&](const QString &marcas, const QVariantList &fatia) {
        QSqlQuery q = db.exec(sql + marcas + QStringLiteral(")"), QVariantList{company} + fatia);
        while (q.next()) {
            const PedidoNotaNF p = PedidoNotaNFDaLinha(q);
            lidos.insert(p.codPed, p);
        }
    });
    QList<PedidoNotaNF> pedidos;
    for (const int codigo : std::as_const(codigos))
        if (const auto p = lidos.constFind(codigo); p != lidos.constEnd())
            pedidos << *p;
    return pedidos;
}

double DescontoTotalPedidosNF(const QList<PedidoNotaNF> &pedidos)
{
    for (const PedidoNotaNF &p : pedidos) {
        if (p.tipoPercDescTotal != 1)
            continue;
        return p.percDescTotal != 0 ? r2(p.percDescTotal * p.vrPedido / 100.0) : 0.0;
    }
    return 0;
}

double RetornaDescontoTotalPedidoNF(db::Database &db, int company, int branch, int codLanc)
{
    try {
        return db::emSavepoint(db, [&] {
            return DescontoTotalPedidosNF(LePedidosNotaNF(db, company, branch, codLanc));
        });
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar desconto total do pedido para o "
                                       "lançamento %1 !\rMsg.Original: %2")
                            .arg(codLanc)
                            .arg(QString::fromUtf8(e.what())),
                        QStringLiteral("E"));
        return 0;
    }
}

namespace {

// The seller's band for discount percentage `perc` in force on `date`, if any.
std::optional<double> faixaDescontoVendedor(db::Database &db, int company, int seller,
                                            const QDate &date, double perc)
{
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT IT.PERC_COM FROM VD_COMISSAO_VENDDESC VD INNER JOIN"
            " VD_COMISSAO_VENDDESC_ITEM IT ON (IT.COD_EMP = VD.COD_EMP AND IT.COD_COM = VD.COD_COM"
            " AND IT.COD_VEND = VD.COD_VEND) WHERE VD.COD_EMP = ? AND VD.COD_VEND = ?"
            " AND VD.DT_VIG_INI <= ? AND VD.DT_VIG_FIM >= ? AND IT.VR_INI <= ? AND IT.VR_FIM >= ?"
            " ORDER BY VD.COD_COM, IT.COD_COM_IT"),
        {company, seller, meiaNoite(date), meiaNoite(date), perc, perc});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

bool itemBonificado(db::Database &db, int company, int order, int product)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM PV_PEDIDO_BONIF B INNER JOIN"
                                     " PV_PED_ITEM_BONIF I ON (I.COD_EMP = B.COD_EMP AND"
                                     " I.COD_PED = B.COD_PED_BON) WHERE B.COD_EMP = ?"
                                     " AND B.COD_PED_ORIG = ? AND I.COD_PROD = ?"),
                      {company, order, product})
                .isNull();
}

bool positivo(const QVariant &v)
{
    return !v.isNull() && v.toDouble() > 0;
}

} // namespace

double CalculaComissaoItemNF(db::Database &db, const ItemComissaoNF &item)
{
    const double desconto = item.unitDiscount.isNull() ? 0.0 : item.unitDiscount.toDouble();
    const double liquido = r2((item.unitPrice - desconto) * item.quantity);
    const QString lista = item.priceList.trimmed();

    const SP_ERP_GETCOMSOBREVENDAS_Result r =
        SP_ERP_GETCOMSOBREVENDAS(db, {.PCOD_EMP = item.company,
                                      .PCOD_FIL = item.branch,
                                      .PCOD_LSTPRC = lista,
                                      .PVENDEDOR = item.seller,
                                      .PCOD_PROD = item.product,
                                      .PCOD_CLI = item.customer,
                                      .PATEND_INTERNO = item.atendInterno,
                                      .PVALIDA_COMNEGOCESPEC = QStringLiteral("S")});
    const auto variante = [](const std::optional<double> &v) {
        return v ? QVariant(*v) : QVariant();
    };
    const QVariant vlrCom = variante(r.PVLRCOM);
    const QVariant vlrUniNegoc = variante(r.PVLRUNINEGOC);
    const QVariant vlrComProdUnid = variante(r.PVLRCOMPRODUNID);

    double comissao = 0;
    bool bonificado = false;
    if (positivo(vlrCom) || positivo(vlrComProdUnid) || positivo(vlrUniNegoc)) {
        // A negotiated unit price alone carries no rate: the commission stays 0.
        comissao = vlrCom.isNull() ? 0.0 : r2(liquido * vlrCom.toDouble() / 100.0);
        if (!vlrComProdUnid.isNull())
            comissao = r2(liquido * vlrComProdUnid.toDouble() / 100.0);
    } else {
        QSqlQuery p = db.exec(QStringLiteral("SELECT HAB_NEGOCCMS_VDRDESC, HAB_TIPO_BONIFICACAO"
                                             " FROM VD_PARAMETRO"));
        const bool temParametro = p.next();
        if (temParametro && flag(p.value(0)) == QLatin1String("S")) {
            const int tipoBonificacao = p.value(1).toInt();
            p.finish();
            const double perc =
                item.unitPrice != 0 ? r2(r2(desconto / item.unitPrice) * 100.0) : 0.0;
            const std::optional<double> faixa =
                faixaDescontoVendedor(db, item.company, item.seller, item.date, perc);
            bonificado =
                tipoBonificacao >= 1 && itemBonificado(db, item.company, item.order, item.product);
            double taxa = 0;
            if (!faixa || bonificado)
                taxa = ParametrosNotaFiscal::le(db, item.company).PERC_COMISSAO_PADRAO;
            else
                taxa = *faixa;
            comissao = taxa != 0 ? r2(taxa * liquido / 100.0) : 0.0;
        }
    }
    if (!bonificado && !lista.isEmpty()) {
        // The price band of the list (the order entry's ConsultaComissaoFaixaValor).
        const db::RowSet rows = PRC_ERP_CONS_COMISSAO_FAIXA_VALOR(
            db, item.company, item.product, lista, ArredondaValor(item.unitPrice, 4));
        const double porFaixa =
            rows.isEmpty() ? 0.0 : rows.value(0, QStringLiteral("COMISSAO")).toDouble();
        if (porFaixa > 0)
            comissao = porFaixa;
    }
    return comissao;
}

bool ProdutoPossuiComposicao(db::Database &db, int company, int product)
{
    // Only this company's tree: a kit of another company is a plain product here.
    return !db.scalar(QStringLiteral("SELECT 1 FROM CE_ARVOREPRODUTOS WHERE COD_EMP = ?"
                                     " AND COD_PROD = ?"),
                      {company, product})
                .isNull();
}

QSet<int> ProdutosComComposicao(db::Database &db, int company, const QList<int> &products)
{
    QList<int> codigos;
    for (const int p : products)
        if (!codigos.contains(p))
            codigos.append(p);
    QSet<int> kits;
    db::forEachCompanyKeySlice(db, QStringLiteral("COD_EMP"), company, QStringLiteral("COD_PROD"),
                               codigos, [&](const db::CompanyKeys &k) {
                                   QSqlQuery q = db.exec(
                                       QStringLiteral("SELECT DISTINCT COD_PROD FROM"
                                                      " CE_ARVOREPRODUTOS WHERE ") +
                                           k.condition,
                                       k.values);
                                   while (q.next())
                                       kits.insert(q.value(0).toInt());
                               });
    return kits;
}

double RetornaValorVendaKit(db::Database &db, int company, int order, int kit)
{
    const double lista =
        db.scalar(QStringLiteral("SELECT ROUND(SUM(QTD_COMPONENTE * VR_VENDA), 2)"
                                 " FROM CE_ARVOREPRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                  {company, kit})
            .toDouble();
    if (!(lista > 0))
        return 0;
    const double qtd =
        db.scalar(QStringLiteral("SELECT QTD FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                                 " AND COD_PROD = ? ORDER BY ITEM"),
                  {company, order, QString::number(kit)})
            .toDouble();
    return r2(lista) * qtd;
}

double CalculaDescontoComponenteKit(double vrUnit, double qtd, double vrTotalKit, double kitValue)
{
    if (kitValue == 0 || qtd == 0)
        return 0;
    const double share = vrUnit * qtd / kitValue * 100.0;
    const double parte = r2(vrTotalKit * share / 100.0);
    const double unit = r2(parte / qtd);
    return r2(r2(vrUnit - unit) * qtd);
}

} // namespace tarvo::invoicing
