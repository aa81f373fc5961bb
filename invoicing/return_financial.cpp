#include "invoicing/return_effectuation.h"

#include "commercial/payment_terms.h"
#include "commissions/comissao_diferenciada.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "invoicing/insercoes_pedido_venda.h"
#include "invoicing/invoice_draft.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/numeracao_pedido_venda.h"
#include "invoicing/rateio_centavos.h"
#include "payables/despesa_pedido.h"
#include "receivables/titulo_pedido.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

struct Parcela {
    int parcela = 0;
    double valor = 0;
    QDate vencimento;
};

// The return's header row, as written.
struct CabecalhoEscrito {
    int codCli = 0, nf = 0, cpg = 0;
    QString serie;
    double vrNf = 0, vrProdutos = 0;
    QDate data, dtEmissao, dtSaida;
};

CabecalhoEscrito leCabecalho(db::Database &db, int company, int filial, int codLanc)
{
    QSqlQuery q = db.exec(u"SELECT COD_CLI, NF, CPG, SERIE, VR_NF, VR_PRODUTOS, DATA, DT_EMISSAO,"
                          " DT_SAIDA FROM NF_LANC WHERE "_s +
                              CondicaoNotaPorChave(db),
                          {company, filial, codLanc});
    if (!q.next())
        throw Error(u"Lançamento %1 não encontrado."_s.arg(codLanc));
    CabecalhoEscrito h;
    h.codCli = q.value(0).toInt(), h.nf = q.value(1).toInt(), h.cpg = q.value(2).toInt();
    h.serie = q.value(3).toString().trimmed();
    h.vrNf = q.value(4).toDouble(), h.vrProdutos = q.value(5).toDouble();
    h.data = q.value(6).toDate(), h.dtEmissao = q.value(7).toDate(),
    h.dtSaida = q.value(8).toDate();
    return h;
}

// The invoice's instalments by the partner's payment term: shares by the term's rows in their
// order, to the cent, the last taking the remainder.
QList<Parcela> injetaFatura(db::Database &db, int company, int filial, int codLanc,
                            const CabecalhoEscrito &h, int condicao)
{
    const commercial::PlanoCondicao plano = commercial::LePlanoCondicao(db, company, condicao);
    if (plano.parcelas.empty())
        throw Error(u"Condição de pagamento sem parcelas cadastradas."_s);
    const std::vector<double> valores =
        commercial::RateiaPorPercentuais(h.vrNf, plano.percentuais());
    const QDate base = h.dtSaida.isValid() ? h.dtSaida : h.data;
    QList<Parcela> parcelas;
    for (size_t i = 0; i < plano.parcelas.size(); ++i) {
        const commercial::ParcelaCondicao &p = plano.parcelas[i];
        Parcela out{p.parcela, valores[i],
                    receivables::RetornaVencimento(db, base, plano.tipoVencimento, p.parcela,
                                                   p.intervalo, p.diaSemanaVenc, p.diaFixoVenc)};
        RegistroNf fatura(u"NF_FATURA"_s);
        fatura.set(u"VALOR"_s, out.valor)
            .set(u"DT_VENCTO"_s, QDateTime(out.vencimento, QTime(0, 0)))
            .set(u"DESCONTO_INST_CAIXA"_s, 0.0);
        InsereRegistroNf(db, u"NF_FATURA"_s,
                         {{u"COD_EMP"_s, company},
                          {u"COD_DIV"_s, filial},
                          {u"COD_LANC"_s, codLanc},
                          {u"PARCELA"_s, out.parcela}},
                         fatura);
        parcelas << out;
    }
    return parcelas;
}

QVariant vendedorPrincipal(db::Database &db, int company, int cliente)
{
    const int v = db.scalar(u"SELECT VENDEDOR FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                            {company, cliente})
                      .toInt();
    return v > 0 ? QVariant(v) : QVariant();
}

struct Titulo {
    int cliente = 0;
    double sinal = -1;
    int condicao = 0;
};

void tituloReceber(db::Database &db, int company, int filial, const CabecalhoEscrito &h,
                   const QDate &data, const Titulo &t, const QString &apelido,
                   const QList<Parcela> &parcelas)
{
    const QVariant vendedor = vendedorPrincipal(db, company, t.cliente);
    PRC_ERP_INSERE_CR_TITULO(
        db, {.PCOD_EMP = company,
             .PTITULO = h.nf,
             .PTIPO = u"NF"_s,
             .PCOD_DIV = filial,
             .PCOD_CLI = t.cliente,
             .PDATA = QDateTime(data, QTime(0, 0)),
             .PVALOR = t.sinal * h.vrNf,
             .PCOD_PAGTO = t.condicao,
             .PSITUACAO = u"A"_s,
             .PSERIE = h.serie,
             .PUSUARIO_INC = apelido,
             .PDT_INC = db.serverDateTime(),
             .POPERACAO = u"E"_s,
             .PCOD_VEND = vendedor.isNull() ? std::nullopt : std::optional<int>(vendedor.toInt())});
    for (const Parcela &p : parcelas)
        PRC_ERP_INSERE_CR_PARCELAS(db, {.PCOD_EMP = company,
                                        .PTITULO = h.nf,
                                        .PTIPO = u"NF"_s,
                                        .PPARCELA = p.parcela,
                                        .PVR_PAR = t.sinal * p.valor,
                                        .PDT_VECTO = QDateTime(p.vencimento, QTime(0, 0)),
                                        .PSITUACAO = u"A"_s,
                                        .PDT_VECTO_ORIG = QDateTime(p.vencimento, QTime(0, 0)),
                                        .PSERIE = h.serie,
                                        .PCOD_DIV = filial});
}

void tituloPagar(db::Database &db, int company, int filial, const CabecalhoEscrito &h,
                 const QDate &data, int condicao, const QString &apelido,
                 const QList<Parcela> &parcelas)
{
    payables::PRC_ERP_INSERE_CP_TITULOS(db,
                                        {.PCOD_EMP = company,
                                         .PCOD_FORN = h.codCli,
                                         .PTITULO = h.nf,
                                         .PTIPO_TITULO = u"NF"_s,
                                         .PCOD_DIV = filial,
                                         .PDT_EMISSAO = data,
                                         .PVR_TOTAL = -h.vrNf,
                                         .PFPG = condicao,
                                         .PSITUACAO = u"A"_s,
                                         .PFLAG = u"F"_s,
                                         .PDT_INC = db.serverDateTime(),
                                         .PUSUARIO_INC = apelido,
                                         .PDOC = h.nf,
                                         .PESPECIE = u"NFE"_s,
                                         // The series as a number, as the payable always took it.
                                         .PSERIE = QString::number(h.serie.toInt())});
    for (const Parcela &p : parcelas)
        payables::PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = company,
                                                  .PCOD_FORN = h.codCli,
                                                  .PTITULO = h.nf,
                                                  .PTIPO_TITULO = u"NF"_s,
                                                  .PPARCELA = p.parcela,
                                                  .PVR_PARCELA = -p.valor,
                                                  .PDT_VENCTO = p.vencimento});
}

struct PedidoOrigem {
    int pedido = 0, filial = 0;
    QVariant vendedor;
    double vrProdutos = 0;
};

// LocalizaPedidoVendaOrigem: the sale's order of the first document returned. A failing read
// is left out under its savepoint, as the return goes on without an order.
std::optional<PedidoOrigem> pedidoOrigem(db::Database &db, int company, const DevolucaoRascunho &d)
{
    const QList<const DocumentoDevolucao *> docs = DocumentosDevolucao(d);
    if (docs.isEmpty())
        return std::nullopt;
    const DocumentoDevolucao &doc = *docs.first();
    try {
        return db::emSavepoint(db, [&]() -> std::optional<PedidoOrigem> {
            QSqlQuery q =
                d.cupom()
                    ? db.exec(u"SELECT COD_PED, COD_DIV, COD_VEND, VR_PEDIDO FROM PV_PEDIDO"
                              " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_PED = ?"_s,
                              {company, doc.campo(u"COD_DIV"_s), doc.campo(u"COD_PED"_s)})
                    : db.exec(u"SELECT P.COD_PED, P.COD_DIV, P.COD_VEND, L.VR_PRODUTOS"
                              " FROM NF_LANC L INNER JOIN NF_PEDIDO NP ON L.COD_EMP = NP.COD_EMP"
                              " AND L.COD_DIV = NP.COD_DIV AND L.COD_LANC = NP.COD_LANC"
                              " INNER JOIN PV_PEDIDO P ON NP.COD_EMP = P.COD_EMP"
                              " AND NP.COD_PED = P.COD_PED WHERE "_s +
                                  CondicaoNotaPorChave(db, u"L"_s) + u" ORDER BY P.COD_PED"_s,
                              {company, doc.campo(u"COD_DIV"_s), doc.campo(u"COD_LANC"_s)});
            if (!q.next())
                return std::nullopt;
            return PedidoOrigem{q.value(0).toInt(), q.value(1).toInt(), q.value(2),
                                q.value(3).toDouble()};
        });
    } catch (const db::DbError &) {
        return std::nullopt;
    }
}

// The negotiated commission differences of the seller on the products, read in one call, when
// the sales parameter enables them; none otherwise.
QHash<int, double> diferencasComissao(db::Database &db, int company, const QVariant &vendedor,
                                      const QList<int> &produtos)
{
    const QString hab = db.scalar(u"SELECT HAB_NEGOCCMS_VDRPRO FROM VD_PARAMETRO"_s).toString();
    if (hab.trimmed() != u"S"_s)
        return {};
    return commissions::SP_ERP_CONSNEGOCCMS_VDRPRO(db, company, vendedor.toInt(), produtos);
}

// The negative return order mirroring the sale, its items numbered without gaps; returns the
// products' commission (negative), to the cent.
double pedidoDevolucao(db::Database &db, int company, int filial, int codLanc,
                       const CabecalhoEscrito &h, const PedidoOrigem &o, int pedido,
                       const QList<Parcela> &parcelas)
{
    db.write(u"UPDATE PV_PEDIDO SET NF = ?, COD_FIL_NF = ?, SERIE = ? WHERE COD_EMP = ?"
             " AND COD_PED = ?"_s,
             {h.nf, filial, h.serie, company, pedido});
    QSqlQuery produtos = db.exec(u"SELECT TRIM(PRODUTO), SUM(QTD) FROM NF_LANC_ITEM"
                                 " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                                 " GROUP BY TRIM(PRODUTO) ORDER BY TRIM(PRODUTO)"_s,
                                 {company, filial, codLanc});
    QList<std::pair<QString, double>> devolvidos;
    QList<int> codigos;
    while (produtos.next()) {
        devolvidos << std::pair{produtos.value(0).toString(), produtos.value(1).toDouble()};
        codigos << devolvidos.last().first.toInt();
    }
    const QHash<int, double> diferencas = diferencasComissao(db, company, o.vendedor, codigos);
    double comissao = 0;
    int item = 1;
    for (const auto &[produto, qtd] : std::as_const(devolvidos)) {
        QSqlQuery o2 = db.exec(u"SELECT VR_UNIT, VR_CUSTO, VR_VENDA_ORIG, COMISSAO, DESCONTO,"
                               " UNID FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                               " AND TRIM(COD_PROD) = ? AND COALESCE(CANCELADO, 'S') = 'N'"
                               " ORDER BY ITEM"_s,
                               {company, o.pedido, produto});
        if (!o2.next())
            continue;
        const double unit = o2.value(0).toDouble();
        const double perc = o2.value(3).toDouble();
        const double dif = diferencas.value(produto.toInt());
        SP_ERP_INSERE_PV_PED_ITEM(db, {.PCOD_EMP = company,
                                       .PITEM = item,
                                       .PCOD_PROD = produto,
                                       .PUNID = o2.value(5),
                                       .PQTD = -qtd,
                                       .PVR_CUSTO = o2.value(1),
                                       .PVR_UNIT = unit,
                                       .PCOMISSAO = perc,
                                       .PCANCELADO = u"N"_s,
                                       .PCOMISSAODIFVDRPRD = ArredondaValor(dif, 2),
                                       .PTIPO_OPER = u"DEV"_s,
                                       .PVR_VENDA_ORIG = o2.value(2),
                                       .PCOD_PED = pedido,
                                       .PDESCONTO = o2.value(4),
                                       .PVR_TOTAL = -ArredondaValor(qtd * unit, 2)});
        comissao += ArredondaValor(dif != 0 ? -qtd * dif : -unit * qtd * perc / 100, 3);
        ++item;
    }
    comissao = ArredondaValor(comissao, 2);
    db.write(u"UPDATE PV_PEDIDO SET VR_COMISSAO = ?, VR_CUSTO = (SELECT SUM(I.QTD *"
             " COALESCE(I.VR_CUSTO, 0)) FROM PV_PED_ITEM I WHERE I.COD_EMP = PV_PEDIDO.COD_EMP"
             " AND I.COD_PED = PV_PEDIDO.COD_PED) WHERE COD_EMP = ? AND COD_PED = ?"_s,
             {comissao, company, pedido});
    db.write(u"UPDATE CR_TITULO SET VR_COMISSAO = ?, BC_COMISSAO = ? WHERE COD_EMP = ?"
             " AND COD_DIV = ? AND TITULO = ? AND TIPO = 'NF' AND SERIE = ?"_s,
             {comissao, -h.vrProdutos, company, filial, h.nf, h.serie});
    // The commission goes over the instalments by their values, the last taking the rest.
    std::vector<double> pesos;
    double total = 0;
    for (const Parcela &p : parcelas)
        total += p.valor;
    for (const Parcela &p : parcelas)
        pesos.push_back(total != 0 ? comissao * p.valor / total : 0);
    const std::vector<double> partes = RateiaCentavos(comissao, pesos);
    for (qsizetype i = 0; i < parcelas.size(); ++i)
        db.write(u"UPDATE CR_PARCELAS SET VR_COMISSAO = ? WHERE COD_EMP = ? AND COD_DIV = ?"
                 " AND TITULO = ? AND TIPO = 'NF' AND SERIE = ? AND PARCELA = ?"_s,
                 {partes[size_t(i)], company, filial, h.nf, h.serie, parcelas[i].parcela});
    return comissao;
}

int ordemDevolucao(db::Database &db, int company, int filial, int codLanc,
                   const CabecalhoEscrito &h, const DevolucaoRascunho &d, const QString &apelido,
                   const QList<Parcela> &parcelas)
{
    const std::optional<PedidoOrigem> o = pedidoOrigem(db, company, d);
    if (!o) {
        // The number is drawn even without an order to write, as the allowance step reads it.
        return SP_ERP_GETPROXNUMPEDVENDA(db, company).PPEDNUM;
    }
    // The order's writer draws the number from the same counter.
    const QVariant vencimento = parcelas.isEmpty()
                                    ? QVariant()
                                    : QVariant(QDateTime(parcelas.first().vencimento, QTime()));
    const int pedido =
        SP_ERP_INSERE_PV_PEDIDO(db, {.PDATA = QDateTime(h.dtEmissao, QTime(0, 0)),
                                     .PDT_VECTO = vencimento,
                                     .PDT_ENTREGA = QDateTime(h.dtEmissao, QTime(0, 0)),
                                     .PCOD_EMP = company,
                                     .PCOD_DIV = o->filial,
                                     .PCOD_CLI = h.codCli,
                                     .PCOD_VEND = o->vendedor,
                                     .PSITUACAO = u"F"_s,
                                     .POBS = u"MOVIM DE NF "_s + QString::number(h.nf),
                                     .PUSUARIO = apelido,
                                     .PVR_CUSTO = 0.0,
                                     .PVR_PEDIDO = -o->vrProdutos,
                                     .PVR_COMISSAO = 0.0,
                                     .PTIPO_MOVTO = 2})
            .PCOD_PED;
    pedidoDevolucao(db, company, filial, codLanc, h, *o, pedido, parcelas);
    return pedido;
}

} // namespace

int InjetaFinanceiro(db::Database &db, int company, int usuario, const DevolucaoRascunho &d,
                     int codLanc, int filial)
{
    const CabecalhoEscrito h = leCabecalho(db, company, filial, codLanc);
    const QString apelido = db.scalar(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                      " AND COD_USER = ?"_s,
                                      {company, usuario})
                                .toString()
                                .trimmed();
    const bool entrada = d.tipo == TipoNotaDevolucao::Entrada;
    const int condicao =
        entrada ? db.scalar(u"SELECT CPG FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                            {company, h.codCli})
                      .toInt()
                : db.scalar(u"SELECT CPG FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                            {company, h.codCli})
                      .toInt();
    const QList<Parcela> parcelas = injetaFatura(db, company, filial, codLanc, h, condicao);
    const bool dataSaida = db.scalar(u"SELECT DATA_TITULO_CR FROM CR_PARAMETROS"_s).toInt() != 0;
    const QDate data = dataSaida ? h.dtSaida : h.dtEmissao;
    if (entrada && d.cabecalho.tipoIntegracaoFinanceiro == 1) {
        tituloPagar(db, company, filial, h, data, condicao, apelido, parcelas);
        return 0;
    }
    if (entrada) {
        const SP_ERP_VER_FORNTCLIENTES_Result r =
            SP_ERP_VER_FORNTCLIENTES(db, company, h.codCli, apelido);
        tituloReceber(db, company, filial, h, data, Titulo{r.returnValue, 1, condicao}, apelido,
                      parcelas);
        return 0;
    }
    tituloReceber(db, company, filial, h, data, Titulo{h.codCli, -1, h.cpg}, apelido, parcelas);
    return ordemDevolucao(db, company, filial, codLanc, h, d, apelido, parcelas);
}

} // namespace tarvo::invoicing
