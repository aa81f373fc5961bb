#include "sales/atendimento_cliente_pedido.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/comissao_lista_preco.h"
#include "framework/db/server_clock.h"
#include "sales/preco_item_pedido.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

constexpr double kQtdSemLimite = 99999.00;
constexpr double kQtdMaxExibida = 9999.99;
constexpr int kDiasPadrao = 30;
constexpr int kDiasMaximo = 1500;

double valor(const QVariant &v, int decimals)
{
    return v.isNull() ? 0.0 : ArredondaValor(v.toDouble(), decimals);
}

QString moeda(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

} // namespace

PRC_ERP_TOP_PROD_CLI_Result PRC_ERP_TOP_PROD_CLI(db::Database &db,
                                                 const PRC_ERP_TOP_PROD_CLI_Args &args)
{
    PRC_ERP_TOP_PROD_CLI_Result result;
    const int empresa = args.PCOD_EMP;
    const int cliente = args.PCOD_CLI;
    const int dias = std::max(0, args.PDIAS_FAT);
    const int top = args.PTOP;
    const QDate hoje = db::DataServidor(db).date();
    QSqlQuery q =
        db.exec(u"SELECT P.COD_PED, I.COD_PROD, I.QTD, I.VR_TOTAL FROM PV_PEDIDO P INNER JOIN"
                " PV_PED_ITEM I ON (I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED) INNER JOIN"
                " VD_TIPOMOVTO T ON (T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO)"
                " WHERE P.COD_EMP = ? AND P.COD_CLI = ? AND P.SITUACAO = 'F' AND T.HAB_VENDA = 'S'"
                " AND COALESCE(I.CANCELADO, 'N') <> 'S' AND P.DATA >= ? AND P.DATA < ?"
                " ORDER BY P.COD_PED, I.ITEM"_s,
                {empresa, cliente, QDateTime(hoje.addDays(-dias), QTime(0, 0)),
                 QDateTime(hoje.addDays(1), QTime(0, 0))});
    struct Soma {
        double valor = 0;
        double qtd = 0;
    };
    QHash<QString, Soma> somas;
    QStringList ordem;
    QList<int> pedidos;
    while (q.next()) {
        const int pedido = q.value(0).toInt();
        if (!pedidos.contains(pedido))
            pedidos << pedido;
        const QString produto = q.value(1).toString().trimmed();
        if (!somas.contains(produto))
            ordem << produto;
        Soma &s = somas[produto];
        s.valor += valor(q.value(3), 2);
        s.qtd += valor(q.value(2), 3);
    }
    // Descriptions of the products sold, in one statement.
    QHash<QString, QString> descricoes;
    QStringList marcas;
    QVariantList codigos{empresa};
    for (const QString &p : ordem) {
        bool ok = false;
        const int codigo = p.toInt(&ok);
        if (ok) {
            marcas << u"?"_s;
            codigos << codigo;
        }
    }
    if (!marcas.isEmpty()) {
        QSqlQuery d = db.exec(u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ?"
                              " AND COD_PROD IN ("_s +
                                  marcas.join(u", "_s) + u")"_s,
                              codigos);
        while (d.next())
            descricoes.insert(d.value(0).toString().trimmed(), d.value(1).toString().trimmed());
    }
    db::RowSet rows;
    rows.columns = {u"DESCRICAO"_s, u"VALOR"_s, u"QTD"_s};
    double total = 0;
    for (const QString &p : ordem) {
        const Soma &s = somas[p];
        total += s.valor;
        rows.rows.append(
            {descricoes.value(p, p), ArredondaValor(s.valor, 2), ArredondaValor(s.qtd, 3)});
    }
    std::stable_sort(rows.rows.begin(), rows.rows.end(),
                     [](const QVariantList &a, const QVariantList &b) {
                         return a[1].toDouble() > b[1].toDouble();
                     });
    if (top > 0 && rows.rows.size() > top)
        rows.rows.resize(top);
    if (!pedidos.isEmpty()) {
        total = ArredondaValor(total, 2);
        result.PTOT_FAT = total;
        result.PQTD_PED = static_cast<int>(pedidos.size());
        result.PMEDIA = ArredondaValor(total / pedidos.size(), 2);
    }
    result.rows = std::move(rows);
    return result;
}

QList<ListaPrecoProduto> ListasPrecoProduto(db::Database &db, int company, int product)
{
    // Validity counts whole days: the bounds are timestamps, so today runs up to tomorrow.
    const QDate hoje = db::DataServidor(db).date();
    QSqlQuery q = db.exec(
        u"SELECT I.COD_LSTPRC, I.VR_VENDA, I.VLR_MIN FROM VD_LISTAPRECO_ITEM I INNER JOIN"
        " VD_LISTAPRECO L ON (L.COD_EMP = I.COD_EMP AND L.COD_LSTPRC = I.COD_LSTPRC)"
        " WHERE I.COD_EMP = ? AND I.COD_PROD = ? AND COALESCE(I.ATIVO, 'S') <> 'N'"
        " AND L.ATIVO = 'S' AND L.DT_VIGENCIA_INICIO < ?"
        " AND L.DT_VIGENCIA_FINAL >= ? ORDER BY I.COD_LSTPRC"_s,
        {company, product, QDateTime(hoje.addDays(1), QTime(0, 0)), QDateTime(hoje, QTime(0, 0))});
    QList<ListaPrecoProduto> listas;
    while (q.next())
        listas.append(
            {q.value(0).toString().trimmed(), valor(q.value(1), 4), valor(q.value(2), 4)});
    return listas;
}

QList<PromocaoCriterio> PromocoesQuantidade(db::Database &db, int company, const QString &list,
                                            int product, double quantity)
{
    QSqlQuery q = db.exec(
        u"SELECT SEQ, QTD_MIN, QTD_MAX, VLR_VENDA, PERC_DESCONTO FROM VD_LISTAPRECO_ITEMQTD"
        " WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ? AND COALESCE(QTD_MIN, ?) <= ?"
        " AND COALESCE(QTD_MAX, ?) >= ? ORDER BY VLR_VENDA DESC, SEQ"_s,
        {company, list.trimmed(), product, kQtdSemLimite, ArredondaValor(quantity, 3),
         kQtdSemLimite, ArredondaValor(quantity, 3)});
    QList<PromocaoCriterio> promocoes;
    while (q.next()) {
        PromocaoCriterio p;
        p.SEQ = q.value(0).toInt();
        p.faixa.QTD_MIN = valor(q.value(1), 3);
        p.faixa.QTD_MAX = q.value(2).isNull() ? kQtdMaxExibida : valor(q.value(2), 3);
        p.faixa.VLR_VENDA = valor(q.value(3), 4);
        p.faixa.PERC_DESCONTO = valor(q.value(4), 2);
        promocoes.append(p);
    }
    return promocoes;
}

int PromocaoDoPreco(const QList<PromocaoCriterio> &promocoes, double vrUnit)
{
    for (qsizetype i = 0; i < promocoes.size(); ++i)
        if (ArredondaValor(promocoes[i].faixa.VLR_VENDA, 2) == ArredondaValor(vrUnit, 2))
            return static_cast<int>(i);
    return -1;
}

double PrecoDescontoAtendimento(double vrVendaOrig, double percent)
{
    return ArredondaValor(vrVendaOrig - percent * vrVendaOrig / 100, 2);
}

bool NegociacaoPrecoAtiva(db::Database &db, int company, int customer, int product)
{
    // In force as the negotiated price is: an expired negotiation gives no price, so it must
    // not spare the price checks either.
    const QDate hoje = db::DataServidor(db).date();
    return db
        .exec(u"SELECT 1 FROM VD_NEGOCPRECO WHERE COD_EMP = ? AND COD_CLI = ? AND COD_PROD = ?"
              " AND STATUS = 'A' AND (DT_VAL_INI IS NULL OR DT_VAL_INI <= ?) AND"
              " (DT_VAL_FIM IS NULL OR DT_VAL_FIM >= ?) LIMIT 1"_s,
              {company, customer, product, hoje, hoje})
        .next();
}

QString VerificaPrecoAtendimento(const QList<PromocaoCriterio> &promocoes, bool listaMostrada,
                                 double qtd, double vrUnit, double vlrPromocaoAtual,
                                 double vlrMinLista)
{
    if (listaMostrada) {
        QList<PromocaoQuantidade> faixas;
        for (const PromocaoCriterio &p : promocoes)
            faixas << p.faixa;
        const QString recusa = VerificaMinimoPromocao(faixas, qtd, vrUnit);
        if (!recusa.isEmpty())
            return recusa;
    }
    const double preco = ArredondaValor(vrUnit, 2);
    if (ArredondaValor(vlrPromocaoAtual, 2) < preco && ArredondaValor(vlrMinLista, 2) > preco)
        return u"Valor praticado(R$ "_s + moeda(vrUnit) +
               u") menor que o valor mínimo da lista(R$ "_s + moeda(vlrMinLista) +
               u") selecionada."_s;
    return {};
}

bool AplicaComissaoListaPreco(db::Database &db, const ContextoPrecoPedido &pedido, ItemPedido &item)
{
    const invoicing::SP_ERP_GETCOMSOBREVENDAS_Result r =
        invoicing::SP_ERP_GETCOMSOBREVENDAS(db, {.PCOD_EMP = pedido.empresa,
                                                 .PCOD_FIL = pedido.filial,
                                                 .PCOD_LSTPRC = item.COD_LSTPRC.trimmed(),
                                                 .PVENDEDOR = pedido.vendedor,
                                                 .PCOD_PROD = item.COD_PROD,
                                                 .PCOD_CLI = pedido.cliente,
                                                 .PATEND_INTERNO = pedido.atendimentoInterno,
                                                 .PVALIDA_COMNEGOCESPEC = u"S"_s});
    const auto variante = [](const std::optional<double> &v) {
        return v ? QVariant(*v) : QVariant();
    };
    const QVariant comissao = variante(r.PVLRCOM);
    const QVariant porUnidade = variante(r.PVLRCOMPRODUNID);
    const QVariant negociado = variante(r.PVLRUNINEGOC);
    if (comissao.isNull() && porUnidade.isNull() && negociado.isNull())
        return false;
    if (!comissao.isNull())
        item.COMISSAO = ArredondaValor(comissao.toDouble(), 2);
    if (!porUnidade.isNull())
        item.COMISSAODIFVDRPRD = ArredondaValor(porUnidade.toDouble(), 2);
    if (!negociado.isNull()) {
        item.COD_LSTPRC.clear();
        item.VR_UNIT = ArredondaValor(negociado.toDouble(), 2);
        item.VR_VENDA_ORIG = item.VR_UNIT;
        item.SENHA_NEGOC_ESPECIFICA = 9999;
    }
    return true;
}

void CalculaEmbalagensAtendimento(EmbalagemItem &item, double qtd, const ProdutoEmbalagem &produto,
                                  const QString &calculaPeFatorPedVenda,
                                  const SalesParameters &param)
{
    const bool sempre = calculaPeFatorPedVenda.trimmed() == u"S"_s;
    if ((item.FATOR_QTD == 0 || sempre) && produto.FATOR != 0) {
        const double caixas = CaixasDaQuantidade(qtd, produto.FATOR, param);
        if (caixas != 0) {
            item.FATOR_UND = produto.FATORUN;
            item.FATOR_QTD = caixas;
        }
    }
    if ((item.PE_QTD == 0 || sempre) && produto.PE_QTD != 0) {
        const double pacotes = PacotesDaQuantidade(qtd, produto.PE_QTD, param);
        if (pacotes != 0) {
            item.PE_UND = produto.PE_UNID;
            item.PE_QTD = pacotes;
        }
    }
}

UltimasCompras ConsultaUltimasCompras(db::Database &db, int company, int user, int customer,
                                      int days)
{
    const PRC_ERP_TOP_PROD_CLI_Result top = PRC_ERP_TOP_PROD_CLI(
        db, {.PCOD_EMP = company, .PCOD_USER = user, .PCOD_CLI = customer, .PDIAS_FAT = days,
             .PTOP = 0});
    UltimasCompras r;
    r.produtos = top.rows;
    r.totalFaturado = top.PTOT_FAT ? QVariant(*top.PTOT_FAT) : QVariant();
    r.media = top.PMEDIA ? QVariant(*top.PMEDIA) : QVariant();
    r.pedidos = top.PQTD_PED ? QVariant(*top.PQTD_PED) : QVariant();
    return r;
}

int DiasUltimasCompras(int typed)
{
    return typed <= 0 ? kDiasPadrao : std::min(typed, kDiasMaximo);
}

QString TextoRelacionamentoCliente(db::Database &db, int company, int customer)
{
    QSqlQuery q = db.exec(
        u"SELECT R.USUARIO, R.NOME_USUARIO, U.NOME, R.DATAHORA, R.MSG FROM"
        " TCLIENTES_RELACIONAMENTO R LEFT JOIN TUSUARIOS U ON (U.COD_EMPRESA = R.COD_EMP AND"
        " U.COD_USER = R.USUARIO) WHERE R.COD_EMP = ? AND R.COD_CLI = ?"
        " ORDER BY R.DATAHORA DESC, R.COD_MSG DESC"_s,
        {company, customer});
    QStringList posts;
    while (q.next()) {
        const int usuario = q.value(0).toInt();
        QString autor;
        if (usuario <= 0)
            autor = q.value(1).toString().trimmed() + u" - AFV"_s;
        else if (!q.value(2).isNull())
            autor = q.value(2).toString().trimmed() + u" - ERP"_s;
        posts << u"Criado por "_s + autor + u" em "_s +
                     db::toDateTime(q.value(3)).toString(u"dd/MM/yyyy HH:mm"_s) + u"\n"_s +
                     q.value(4).toString();
    }
    return posts.join(QLatin1Char('\n'));
}

} // namespace tarvo::sales
