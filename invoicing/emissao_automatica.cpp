#include "invoicing/emissao_automatica.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "invoicing/invoice_from_order.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/negative_stock_release.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/sale_fiscal_treatment.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

int empresaDa(const std::optional<int> &PCOD_EMP)
{
    return PCOD_EMP ? *PCOD_EMP : db::currentCompany();
}

// The orders' columns both routines give; FILIAL_NF is filled per row afterwards. COALESCE keeps
// the status index off: restored (sizes counted, no statistics) the finalised status, most of
// the history, is priced as narrow as a period's dates, and its one-key index is the smaller.
const QString kColunasPedido =
    u"SELECT P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, P.DATA, P.VR_PEDIDO, P.COD_EMP,"
    " CID.DESCRICAO AS CIDADE, C.UF, P.COD_DIV AS FILIAL, P.COD_PAGTO, P.TIPO_MOVTO,"
    " P.PERC_DESC_TOTAL, P.TIPO_PERC_DESC_TOTAL, P.COD_VEND, P.FLAG, P.SEQ_ENTREGA"
    " FROM PV_PEDIDO P"
    " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
    " LEFT JOIN TCIDADES CID ON CID.COD_EMP = C.COD_EMP AND CID.COD_CID = C.CIDADE"
    " WHERE P.COD_EMP = ? AND COALESCE(P.SITUACAO, '') = 'F'"_s;

// Segregated, each order's branches of its items' stock sectors (0 for an item whose sector
// has none), in ascending order; read by slices of the orders' codes.
QHash<int, QList<int>> filiaisDosItens(db::Database &db, int company, const QList<int> &codigos)
{
    QHash<int, QList<int>> out;
    db::forEachSlice(codigos, [&](const QString &marcas, const QVariantList &lote) {
        QSqlQuery q =
            db.exec(u"SELECT DISTINCT I.COD_PED, COALESCE(S.COD_FIL, 0) FROM PV_PED_ITEM I"
                    " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
                        db.dialect().integerCode(u"I.COD_PROD"_s) +
                        u" LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = PR.COD_EMP AND"
                        " S.COD_SET = PR.COD_SET WHERE I.COD_EMP = ? AND I.COD_PED IN (%1)"_s.arg(
                            marcas),
                    QVariantList{company} + lote);
        while (q.next())
            out[q.value(0).toInt()] << q.value(1).toInt();
    });
    for (QList<int> &filiais : out)
        std::sort(filiais.begin(), filiais.end());
    return out;
}

// Keys a statement of pedidosComNF reads: a database never analysed prices each key of an IN
// list at 1/200 of the table, and past about a quarter it reads the table whole (NF_LANC) or
// the company's links, filtering the orders (NF_PEDIDO).
constexpr qsizetype kChavesPorLeitura = 40;

// Calls `run(placeholders, values)` with `antes` and each slice of kChavesPorLeitura `chaves`.
template <class Run>
void porFatias(const QList<int> &chaves, const QVariantList &antes, const Run &run)
{
    for (qsizetype de = 0; de < chaves.size(); de += kChavesPorLeitura) {
        const QList<int> fatia = chaves.mid(de, kChavesPorLeitura);
        QVariantList valores = antes;
        for (const int c : fatia)
            valores << c;
        run(db::placeholderList(fatia.size()), valores);
    }
}

// The orders with an invoice not cancelled, as PedidoPossuiNF finds them: segregated, each
// order with the invoicing branch; else each order with 0. The links first, by slices of the
// codes; then their invoices by their keys, branch by branch: joined, a database never analysed
// reads NF_LANC whole (bulk-loaded, once per link too).
QSet<std::pair<int, int>> pedidosComNF(db::Database &db, int company, bool segrega,
                                       const QList<int> &codigos)
{
    const QString vinculos =
        segrega ? u"SELECT S.COD_PED, S.COD_DIV_NF, S.COD_LANC FROM NF_SEGREGACAO S"
                  " WHERE S.COD_EMP = ? AND S.COD_PED IN (%1)"_s
                : u"SELECT P.COD_PED, P.COD_DIV, P.COD_LANC FROM NF_PEDIDO P"
                  " WHERE P.COD_EMP = ? AND P.COD_PED IN (%1)"_s;
    // Each invoice's orders, by branch and entry.
    QHash<int, QHash<int, QList<int>>> pedidosDaNota;
    porFatias(codigos, {company}, [&](const QString &marcas, const QVariantList &valores) {
        QSqlQuery q = db.exec(vinculos.arg(marcas), valores);
        while (q.next())
            pedidosDaNota[q.value(1).toInt()][q.value(2).toInt()] << q.value(0).toInt();
    });
    const QString notas = u"SELECT COD_LANC FROM NF_LANC WHERE "_s + EmpresaNotaPorChave(db) +
                          u" = ? AND "_s + FilialNotaPorChave(db) +
                          u" = ? AND COD_LANC IN (%1) AND COALESCE(FLAG, '') <> 'C'"_s;
    QSet<std::pair<int, int>> out;
    for (auto f = pedidosDaNota.cbegin(); f != pedidosDaNota.cend(); ++f)
        porFatias(f.value().keys(), {company, f.key()},
                  [&](const QString &marcas, const QVariantList &valores) {
                      QSqlQuery q = db.exec(notas.arg(marcas), valores);
                      while (q.next())
                          for (const int pedido : f.value().value(q.value(0).toInt()))
                              out.insert({pedido, segrega ? f.key() : 0});
                  });
    return out;
}

// Segregated: the branches of the order's items' stock sectors (0 for an item whose sector has
// none) that have no invoice yet; else the order's own branch when it has no invoice. The
// branches and the invoices of all the orders are read together, not once per order.
db::RowSet comFilialNF(db::Database &db, int company, bool segrega, const db::RowSet &pedidos)
{
    db::RowSet out;
    out.columns = pedidos.columns;
    out.columns << u"FILIAL_NF"_s;
    const qsizetype colPed = pedidos.columnIndex(u"COD_PED"_s);
    QList<int> codigos;
    for (const QVariantList &row : pedidos.rows)
        codigos << row.value(colPed).toInt();
    const QHash<int, QList<int>> dosItens =
        segrega ? filiaisDosItens(db, company, codigos) : QHash<int, QList<int>>();
    const QSet<std::pair<int, int>> comNF = pedidosComNF(db, company, segrega, codigos);
    for (const QVariantList &row : pedidos.rows) {
        const int codPed = row.value(colPed).toInt();
        const QList<int> filiais = segrega
                                       ? dosItens.value(codPed)
                                       : QList<int>{row.value(pedidos.columnIndex(u"FILIAL"_s)).toInt()};
        for (int filial : filiais) {
            if (filial > 0 && comNF.contains({codPed, segrega ? filial : 0}))
                continue;
            QVariantList r = row;
            r << filial;
            out.rows << r;
        }
    }
    return out;
}

PedidoEncontradoNF deLinha(const db::RowSet &r, qsizetype i)
{
    PedidoEncontradoNF p;
    p.codPed = r.value(i, u"COD_PED"_s).toInt();
    p.codCli = r.value(i, u"COD_CLI"_s).toInt();
    p.nomeFantasia = r.value(i, u"NOME_FANTASIA"_s).toString();
    p.data = r.value(i, u"DATA"_s).toDateTime();
    p.vlrPedido = r.value(i, u"VR_PEDIDO"_s).toDouble();
    p.codEmp = r.value(i, u"COD_EMP"_s).toInt();
    p.codPagto = r.value(i, u"COD_PAGTO"_s).toInt();
    p.tipoMovto = r.value(i, u"TIPO_MOVTO"_s).toInt();
    p.estado = r.value(i, u"UF"_s).toString();
    const QVariant seq = r.value(i, u"SEQ_ENTREGA"_s);
    if (!seq.isNull())
        p.seq = seq.toInt();
    return p;
}

QString texto(db::Database &db, const QString &sql, const QVariantList &params)
{
    return db.scalar(sql, params).toString();
}

MensagemEmissaoNF erro(const QString &texto)
{
    return {texto, u"E"_s};
}

MensagemEmissaoNF informa(const QString &texto)
{
    return {texto, u"I"_s};
}

// The addressee's registration: the supplier when the CFOP is an exit reversal, else the
// customer. Empty when accepted; the refusal's text otherwise (already asked questions count).
struct Destinatario {
    bool encontrado = false;
    QString uf;
    QString ie;
    QString cnpj;
    QString tipoVenda;
};

Destinatario destinatario(db::Database &db, int company, const QString &cfop, int codigo,
                          bool &fornecedor)
{
    QSqlQuery cfo = db.exec(u"SELECT EST, ESTORNO FROM TCFO WHERE COD_EMP = ? AND COD_FISCAL = ?"_s,
                            {company, cfop});
    fornecedor = cfo.next() && cfo.value(0).toString() == u"S"_s &&
                 cfo.value(1).toString() == u"S"_s;
    Destinatario d;
    QSqlQuery q = fornecedor
                      ? db.exec(u"SELECT UF, IE, CNPJ, '' AS TIPO_VENDA FROM TFORNECEDOR"
                                " WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                                {company, codigo})
                      : db.exec(u"SELECT UF, IE, CNPJ, TIPO_VENDA FROM TCLIENTES"
                                " WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                                {company, codigo});
    if (q.next()) {
        d.encontrado = true;
        d.uf = q.value(0).toString();
        d.ie = q.value(1).toString();
        d.cnpj = q.value(2).toString();
        d.tipoVenda = q.value(3).toString();
    }
    return d;
}

QString cfopDoTratamento(db::Database &db, int company, int tratamento)
{
    return texto(db, u"SELECT COD_FISCAL FROM NF_TRAT_FISC WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"_s,
                 {company, tratamento})
        .trimmed();
}

QVariant ufDaFilial(db::Database &db, int company, int filial)
{
    QSqlQuery q = db.exec(u"SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {company, filial});
    return q.next() ? QVariant(q.value(0).toString()) : QVariant();
}

// FORA_ESTADO of the CFOP against the two UFs.
enum class Escopo { Valido, SemCfop, Invalido };
Escopo escopoCfop(db::Database &db, int company, const QString &cfop, const QString &ufDestino,
                  const QString &ufFilial)
{
    QSqlQuery q = db.exec(u"SELECT FORA_ESTADO FROM TCFO WHERE COD_EMP = ? AND COD_FISCAL = ?"_s,
                          {company, cfop});
    if (!q.next())
        return Escopo::SemCfop;
    const QString fora = q.value(0).toString();
    if ((fora == u"N"_s && ufDestino != ufFilial) || (fora == u"S"_s && ufDestino == ufFilial))
        return Escopo::Invalido;
    return Escopo::Valido;
}

QString listaPedidos(const std::vector<int> &pedidos)
{
    QStringList l;
    for (int p : pedidos)
        l << QString::number(p);
    return l.join(u", "_s);
}

// The orders the run left without invoice for what they are now, not for a fault: one message
// each kind, naming them.
void informaNaoGerados(ResultadoEmissaoNF &res)
{
    if (!res.naoFinalizados.empty())
        res.mensagens << informa(u"Pedido(s) cancelado(s) ou reaberto(s) após a pesquisa, nota"
                                 " fiscal não gerada: "_s +
                                 listaPedidos(res.naoFinalizados));
    if (!res.semItens.empty())
        res.mensagens << informa(u"Pedido(s) sem itens no estoque da filial de emissão, nota"
                                 " fiscal não gerada (ficam para a filial que tem os itens): "_s +
                                 listaPedidos(res.semItens));
}

} // namespace

ParametrosEmissaoNF ParametrosEmissaoNF::le(db::Database &db, int company)
{
    const ParametrosNotaFiscal nf = ParametrosNotaFiscal::le(db, company);
    ParametrosEmissaoNF p;
    p.segregaPedFilial = nf.SEGREGA_PED_FILIAL;
    p.origemCfopNf = nf.ORIGEM_CFOP_NF;
    p.indDiretaNfFecLote = nf.IND_DIRETA_NF_FECLOTE;
    p.infFatSldNeg = nf.INFFATSLDNEG;
    p.mostraAlterarVolumes =
        nf.CALC_QTDVOLUME_PED == u"S"_s && nf.QTDVOLUME_PED_PERMITE_ALT == u"S"_s;
    p.minutosReserva = nf.MIN_RESERVA_GERACAONF.value_or(p.minutosReserva);
    return p;
}

db::RowSet SP_ERP_CONSPEDIDOSPARANFPORPERIODO(db::Database &db,
                                              const SP_ERP_CONSPEDIDOSPARANFPORPERIODO_Args &a)
{
    const int company = empresaDa(a.PCOD_EMP);
    const QDate ini = a.PDATAINI.date();
    const QDate fim = a.PDATAFIM.date();
    QString sql = kColunasPedido + u" AND P.DATA >= ? AND P.DATA < ?"_s;
    QVariantList params{company, QDateTime(ini, QTime(0, 0)),
                        QDateTime(fim.addDays(1), QTime(0, 0))};
    if (a.PFILIAL > 0) {
        // An order without a branch of its own may be invoiced by the branch searched.
        sql += u" AND (P.COD_DIV = ? OR COALESCE(P.COD_DIV, 0) = 0)"_s;
        params << a.PFILIAL;
    }
    sql += u" ORDER BY P.COD_PED"_s;
    QSqlQuery q = db.exec(sql, params);
    const db::RowSet pedidos = db::RowSet::fromQuery(q);
    return comFilialNF(db, company, a.PSEGREGA != u"N"_s, pedidos);
}

db::RowSet SP_ERP_CONSPEDIDOSPARANFPORROMCARGA(db::Database &db, int PCOD_PED,
                                               const QString &PSEGREGA, std::optional<int> PCOD_EMP)
{
    const int company = empresaDa(PCOD_EMP);
    QSqlQuery q = db.exec(kColunasPedido + u" AND P.COD_PED = ?"_s, {company, PCOD_PED});
    const db::RowSet pedidos = db::RowSet::fromQuery(q);
    return comFilialNF(db, company, PSEGREGA != u"N"_s, pedidos);
}

std::vector<PedidoEncontradoNF> PesquisaPedidosPeriodo(db::Database &db, int company,
                                                       const ParametrosEmissaoNF &par,
                                                       const QDate &inicio, const QDate &fim,
                                                       int filialCombo, const QString &usuario)
{
    const db::RowSet rs =
        SP_ERP_CONSPEDIDOSPARANFPORPERIODO(db, {.PDATAINI = QDateTime(inicio, QTime(0, 0)),
                                                .PDATAFIM = QDateTime(fim, QTime(0, 0)),
                                                .PFILIAL = filialCombo,
                                                .PSEGREGA = par.segregaPedFilial,
                                                .PCOD_EMP = company});
    std::vector<PedidoEncontradoNF> out;
    for (qsizetype i = 0; i < rs.size(); ++i) {
        if (rs.value(i, u"FILIAL_NF"_s).toInt() <= 0)
            continue;
        PedidoEncontradoNF p = deLinha(rs, i);
        p.seq.reset();
        p.cidade = rs.value(i, u"CIDADE"_s).toString();
        const int filial = rs.value(i, u"FILIAL"_s).toInt();
        p.filial = filial != 0 ? filial : filialCombo;
        p.percDescTotal = rs.value(i, u"PERC_DESC_TOTAL"_s).toDouble();
        p.tipoPercDescTotal = rs.value(i, u"TIPO_PERC_DESC_TOTAL"_s).toInt();
        p.filialNF = rs.value(i, u"FILIAL_NF"_s).toInt();
        p.codVend = rs.value(i, u"COD_VEND"_s).toInt();
        p.atendInterno = rs.value(i, u"FLAG"_s).toString();
        out.push_back(p);
    }
    if (!par.segrega()) {
        std::vector<int> codPeds;
        codPeds.reserve(out.size());
        for (const PedidoEncontradoNF &p : out)
            codPeds.push_back(p.codPed);
        LiberaReservasPedidosGeracaoNF(db, company, codPeds, usuario, par.minutosReserva);
    }
    return out;
}

std::vector<PedidoEncontradoNF> CarregaPedidosLote(db::Database &db, int company,
                                                   const ParametrosEmissaoNF &par,
                                                   const db::RowSet &pedidos)
{
    std::vector<PedidoEncontradoNF> out;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        if (!par.segrega()) {
            PedidoEncontradoNF p = deLinha(pedidos, i);
            p.filial = pedidos.value(i, u"COD_DIV"_s).toInt();
            p.percDescTotal = pedidos.value(i, u"PERC_DESC_TOTAL"_s).toDouble();
            p.tipoPercDescTotal = pedidos.value(i, u"TIPO_PERC_DESC_TOTAL"_s).toInt();
            out.push_back(p);
            continue;
        }
        const db::RowSet rs = SP_ERP_CONSPEDIDOSPARANFPORROMCARGA(
            db, pedidos.value(i, u"COD_PED"_s).toInt(), par.segregaPedFilial, company);
        for (qsizetype j = 0; j < rs.size(); ++j) {
            if (rs.value(j, u"FILIAL_NF"_s).toInt() <= 0)
                continue;
            PedidoEncontradoNF p = deLinha(rs, j);
            p.filial = rs.value(j, u"FILIAL"_s).toInt();
            p.filialNF = rs.value(j, u"FILIAL_NF"_s).toInt();
            p.codVend = rs.value(j, u"COD_VEND"_s).toInt();
            p.atendInterno = rs.value(j, u"FLAG"_s).toString();
            out.push_back(p);
        }
    }
    return out;
}

bool PedidoPossuiNF(db::Database &db, int company, const ParametrosEmissaoNF &par, int codPed,
                    int filialNF)
{
    // Each link's invoice by its key, once per link (see NotaVivaDoVinculo).
    if (!par.segrega())
        return db
            .exec(u"SELECT 1 FROM NF_PEDIDO P WHERE P.COD_EMP = ? AND P.COD_PED = ? AND "_s +
                      NotaVivaDoVinculo(db, u"P"_s, u"COD_DIV"_s),
                  {company, codPed})
            .next();
    return db
        .exec(u"SELECT 1 FROM NF_SEGREGACAO S WHERE S.COD_EMP = ? AND S.COD_DIV_NF = ?"
              " AND S.COD_PED = ? AND "_s +
                  NotaVivaDoVinculo(db, u"S"_s, u"COD_DIV_NF"_s),
              {company, filialNF, codPed})
        .next();
}

bool ReservaPedidoGeracaoNF(db::Database &db, int company, int codPed, const QString &usuario)
{
    // One statement: of two runs only one finds the column still null. By the order's number,
    // the company an expression on PostgreSQL: never analysed, an index led by the company ties
    // with the key and bounds the company alone.
    QSqlQuery q = db.exec(u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = ?, DT_HR_GERACAONF = ?"
                          " WHERE "_s +
                              db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                              u" = ? AND COD_PED = ? AND USUARIO_GERACAONF IS NULL"_s,
                          {usuario, db.serverDateTime(), company, codPed});
    return q.numRowsAffected() == 1;
}

void LiberaReservaPedidoGeracaoNF(db::Database &db, int company, int codPed,
                                  const QString &usuario, int minutos)
{
    LiberaReservasPedidosGeracaoNF(db, company, {codPed}, usuario, minutos);
}

void LiberaReservasPedidosGeracaoNF(db::Database &db, int company, const std::vector<int> &codPeds,
                                    const QString &usuario, int minutos)
{
    if (codPeds.empty())
        return;
    const QDateTime limite = db.serverDateTime().addSecs(-qint64(minutos) * 60);
    // One keyed statement per slice of orders, each order's code bound; the orders found by
    // their numbers (the company an expression on PostgreSQL, as in the reservation).
    const QString sql = u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = NULL, DT_HR_GERACAONF = NULL"
                        " WHERE "_s +
                        db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND COD_PED IN ("_s;
    db::forEachSlice(QList<int>(codPeds.begin(), codPeds.end()),
                     [&](const QString &marcas, const QVariantList &pedidos) {
                         db.exec(sql + marcas +
                                     u") AND USUARIO_GERACAONF IS NOT NULL"
                                     " AND (USUARIO_GERACAONF = ? OR DT_HR_GERACAONF IS NULL"
                                     " OR DT_HR_GERACAONF < ?)"_s,
                                 QVariantList{company} + pedidos + QVariantList{usuario, limite});
                     });
}

bool HoraSaidaValida(const QString &hora)
{
    if (hora.trimmed().isEmpty() || hora.trimmed() == u":"_s)
        return true;
    if (hora.size() < 5 || hora.at(2) != u':')
        return false;
    bool okH = false, okM = false;
    const int h = hora.left(2).toInt(&okH);
    const int m = hora.mid(3, 2).toInt(&okM);
    return okH && okM && h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

bool IncluiPedidoGeracaoNF(db::Database &db, int company, const ParametrosEmissaoNF &par,
                           const PedidoEncontradoNF &pedido, int filialCombo, int &tratamento,
                           PedidoGerarNF &incluido, bool &liberacaoNegada,
                           const ConfirmaEmissaoNF &confirma, MensagemEmissaoNF &recusa,
                           bool *jaEmitida)
{
    const auto recusaCom = [&recusa](const MensagemEmissaoNF &m) {
        recusa = m;
        return false;
    };
    recusa = {};
    liberacaoNegada = false;
    if (jaEmitida)
        *jaEmitida = false;
    if (par.segregaPedFilial == u"S"_s && pedido.filialNF == 0)
        return recusaCom(
            informa(u"Pedido segregado possui produtos sem setor de estoque com filial vinculada,"
                    " impossível gerar NF!"_s));
    QString desconto = u"N"_s;
    {
        QSqlQuery q = db.exec(u"SELECT DESCONTO, COD_TIPO_OP_DESC FROM VD_TIPOMOVTO"
                              " WHERE COD_EMP = ? AND COD_TIPO_OP = ?"_s,
                              {company, pedido.tipoMovto});
        if (q.next() && q.value(0).toString() != u"N"_s && q.value(1).toInt() != 0)
            desconto = u"S"_s;
    }
    int filialNF = 0;
    if (par.segregaPedFilial == u"S"_s)
        filialNF = pedido.filialNF;
    else if (par.indDiretaNfFecLote == u"S"_s && par.origemCfopNf == u"M"_s)
        filialNF = pedido.filial;
    else
        filialNF = filialCombo;

    if (desconto == u"N"_s) {
        const QVariant ufFilial = ufDaFilial(db, company, filialNF);
        if (ufFilial.isNull())
            return recusaCom(erro(u"Não foi possível encontrar a UF da filial selecionada"_s));
        if (par.origemCfopNf == u"M"_s) {
            // The movement type's treatment: in or out of the state of the issuing branch, from
            // the class row of the order's own branch unless the orders are segregated.
            const int filialTabela = par.segrega() ? filialNF : pedido.filial;
            const EscolhaTratamentoFiscal e = EscolheTratamentoFiscalVendaNoEscopo(
                db, company, pedido.codCli, filialTabela, pedido.tipoMovto,
                ufFilial.toString() == pedido.estado);
            if (e.codigo == 0)
                return recusaCom(informa(e.mensagem));
            tratamento = e.codigo;
        }
        if (PedidoPossuiNF(db, company, par, pedido.codPed, pedido.filialNF)) {
            if (jaEmitida)
                *jaEmitida = true;
            return recusaCom(informa(u"NF já foi emitida para o pedido "_s +
                                     QString::number(pedido.codPed) +
                                     u". Por favor, selecione um novo pedido!"_s));
        }
        if (!par.segrega() && filialCombo == 0)
            return recusaCom(informa(u"Informe a Filial para Geração"_s));
        if (par.origemCfopNf != u"M"_s && tratamento == 0)
            return recusaCom(informa(u"Informe o Tratamento Fiscal"_s));

        const QString cfop = cfopDoTratamento(db, company, tratamento);
        bool fornecedor = false;
        const Destinatario d = destinatario(db, company, cfop, pedido.codCli, fornecedor);
        if (!d.encontrado)
            return recusaCom(
                erro(fornecedor ? u"Fornecedor não encontrado!"_s : u"Cliente não encontrado!"_s));
        if (!fornecedor && d.tipoVenda == u"2"_s)
            return recusaCom(erro(u"Não é possivel gerar NF, Cliente com pendência fiscal!"_s));
        const QString uf = d.uf.trimmed();
        if (uf.isEmpty())
            return recusaCom(erro(u"UF do lançamento inválido!"_s));
        const QString ie = RetiraPontuacao(d.ie).trimmed();
        if (!ValidaInscricaoEstadual(ie, uf))
            return recusaCom(erro(u"Inscrição estadual do lançamento inválida!"_s));
        const QString doc = RetiraPontuacao(d.cnpj).trimmed();
        bool cpf = false, valido = false;
        try {
            cpf = doc.size() == 11 && TF_controlbd::cpf(doc);
            valido = cpf || (doc.size() == 14 && TF_controlbd::cgc(doc));
        } catch (const Error &) {
            valido = false;
        }
        if (!valido)
            return recusaCom(erro(u"CNPJ/CPF do lançamento inválido!"_s));
        if (cpf && !confirma(u"Pedido gerado para CPF. Deseja continuar ?"_s))
            return false;
        if (ie.isEmpty())
            return recusaCom(erro(u"Inscrição estadual do lançamento inválida!"_s));
        const Escopo escopo = escopoCfop(db, company, cfop, uf, ufFilial.toString());
        if (escopo == Escopo::SemCfop)
            return recusaCom(erro(u"CFOP não encontrado!"_s));
        if (escopo == Escopo::Invalido)
            return recusaCom(erro(u"CFOP do lançamento não é válido para a UF do emitente!"_s));

        // The items against the fiscal stock of the issuing branch and their tax lines.
        const QString codigo = db.dialect().integerCode(u"I.COD_PROD"_s);
        QString sql = u"SELECT COALESCE(V.ESTOQUE_REAL, 0), I.QTD, I.COD_PROD, C.UF"
                      " FROM PV_PED_ITEM I"
                      " JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED"
                      " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                      " LEFT JOIN VW_ERP_ESTOQUE_EMPENHO_FISCAL V ON V.COD_EMP = I.COD_EMP"
                      " AND V.COD_FIL = ? AND V.COD_PROD = "_s +
                      codigo;
        QVariantList params{filialNF};
        if (par.segrega()) {
            sql += u" JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s + codigo +
                   u" JOIN CE_SETORESTOQUE S ON S.COD_EMP = PR.COD_EMP AND S.COD_SET = PR.COD_SET"
                   " AND S.COD_FIL = ?"_s;
            params << filialNF;
        }
        sql += u" WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"_s;
        params << company << pedido.codPed;
        QSqlQuery itens = db.exec(sql, params);
        bool liberado = false;
        QString ufItens;
        bool primeiro = true;
        while (itens.next()) {
            if (primeiro)
                ufItens = itens.value(3).toString();
            primeiro = false;
            if (par.infFatSldNeg == u"S"_s && !liberado &&
                itens.value(1).toDouble() > itens.value(0).toDouble()) {
                if (!confirma(
                        u"O lançamento possui itens com saldo negativo, Deseja continuar ?"_s))
                    return false;
                if (!LiberaFaturamentoItemSaldoNegativo(db, company)) {
                    liberacaoNegada = true;
                    return false;
                }
                liberado = true;
            }
            if (!ValidaLinhaTributariaItemNF(db, company, cfop, itens.value(2).toString(), ufItens))
                return false;
        }
    }

    incluido = PedidoGerarNF{};
    incluido.pedido = pedido;
    incluido.filialNF = filialNF;
    incluido.tipoInt = par.segrega() ? 1 : 0;
    incluido.codTratFisc = tratamento;
    incluido.desconto = desconto;
    return true;
}

PedidoEncontradoNF RetiraPedidoGeracaoNF(const PedidoGerarNF &p)
{
    PedidoEncontradoNF r = p.pedido;
    r.filialNF = p.filialNF;
    return r;
}

MensagemEmissaoNF ValidaEmissaoNF(db::Database &db, int company, const ParametrosEmissaoNF &par,
                                  const std::vector<PedidoGerarNF> &lista,
                                  const DadosEmissaoNF &dados)
{
    if (!par.segrega() && dados.filialCombo == 0)
        return informa(u"Informe a Filial para Geração"_s);
    if (par.origemCfopNf != u"M"_s && dados.tratamento == 0)
        return informa(u"Informe o Tratamento Fiscal"_s);
    if (lista.empty())
        return informa(u"Não há pedidos selecionados para gerar Nota Fiscal"_s);
    if (!dados.semFrete) {
        if (dados.modalidadeFrete.isEmpty())
            return informa(u"Informe a modalidade do Frete"_s);
        if (dados.codTransp <= 0)
            return informa(u"Informe a Transportadora"_s);
    }
    for (const PedidoGerarNF &p : lista) {
        if (p.desconto == u"S"_s)
            continue;
        const int tratamento = par.origemCfopNf == u"M"_s ? p.codTratFisc : dados.tratamento;
        const QString cfop = cfopDoTratamento(db, company, tratamento);
        bool fornecedor = false;
        const Destinatario d = destinatario(db, company, cfop, p.pedido.codCli, fornecedor);
        if (!d.encontrado)
            return erro(fornecedor ? u"Fornecedor não encontrado!"_s
                                   : u"Cliente não encontrado!"_s);
        const QVariant ufFilial = ufDaFilial(db, company, p.filialNF);
        if (ufFilial.isNull())
            return erro(u"Não foi possível encontrar a UF da filial selecionada"_s);
        const Escopo escopo = escopoCfop(db, company, cfop, d.uf, ufFilial.toString());
        if (escopo == Escopo::SemCfop)
            return erro(u"CFOP não encontrado!"_s);
        if (escopo == Escopo::Invalido)
            return erro(u"CFOP do lançamento: "_s + QString::number(p.pedido.codPed) +
                        u" não é válido para a UF do emitente!, Processo abortado!"_s);
    }
    if (!HoraSaidaValida(dados.horaSaida))
        return erro(u"Hora de Saída informada Inválida!"_s);
    return {};
}

ResultadoEmissaoNF ExecutaEmissaoNF(db::Database &db, int company, const ParametrosEmissaoNF &par,
                                    const std::vector<PedidoGerarNF> &lista,
                                    const DadosEmissaoNF &dados,
                                    const std::function<bool(int, int)> &progresso)
{
    ResultadoEmissaoNF res;
    std::vector<PedidoListaNF> todos;
    for (const PedidoGerarNF &p : lista)
        todos.push_back({p.pedido.filial, p.pedido.codCli, p.pedido.codPed, p.filialNF,
                         p.pedido.vlrPedido});
    const QString hora = dados.horaSaida.trimmed() == u":"_s ? QString() : dados.horaSaida.trimmed();
    const QString empresa = db::columnLeadingNoIndex(db, u"COD_EMP"_s);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const PedidoGerarNF &p = lista[i];
        if (progresso && !progresso(int(i), p.pedido.codPed)) {
            res.cancelado = true;
            break;
        }
        const QString pedido = u"Pedido "_s + QString::number(p.pedido.codPed) + u": "_s;
        if (!par.segrega() && !ReservaPedidoGeracaoNF(db, company, p.pedido.codPed, dados.usuario)) {
            res.ignorados.push_back(p.pedido.codPed);
            res.motivos << pedido + u"em geração por outra estação ou por uma geração anterior"_s;
            continue;
        }
        if (p.desconto == u"S"_s) {
            res.ignorados.push_back(p.pedido.codPed);
            continue;
        }
        PedidoVendaNF a;
        a.codPed = p.pedido.codPed;
        a.codEmp = company;
        a.codCli = p.pedido.codCli;
        a.dataPedido = p.pedido.data.date();
        a.modalidadeFrete = dados.semFrete ? QString() : dados.modalidadeFrete;
        a.codTransp = dados.semFrete ? -1 : dados.codTransp;
        a.filialNF = p.filialNF;
        a.codPagto = p.pedido.codPagto;
        a.codTratFisc = QString::number(p.codTratFisc);
        a.tipoInt = p.tipoInt;
        a.filialPedido = p.pedido.filial;
        a.especieVolumes = dados.especie.trimmed();
        a.qtdVolumes = dados.quantidade;
        a.codVend = p.pedido.codVend;
        a.atendInterno = p.pedido.atendInterno;
        a.obs = dados.observacoes.trimmed();
        a.altVolumeQtd = dados.alterarVolumes;
        a.dataSaida = dados.dataSaida;
        a.horaSaida = hora;
        a.usuario = dados.usuario;
        a.tipoMovto = p.pedido.tipoMovto;
        a.vlrPedido = p.pedido.vlrPedido;
        a.percDescTotal = p.pedido.percDescTotal;
        a.tipoPercDescTotal = p.pedido.tipoPercDescTotal;
        a.lista = todos;

        QString erro;
        int codLanc = 0;
        RecusaNFPedido motivo = RecusaNFPedido::Nenhuma;
        {
            // A box the invoice routine shows and goes on from (a failed address row) waits
            // until this order's transaction has ended.
            MensagensAdiadas adiadas;
            db::Transaction tx(db);
            // The order row stays locked until the invoice is written, and only while the order
            // is still finalised: a second run waits here and then finds the invoice; an order
            // cancelled or reopened since the list was read is left alone. By its number, the
            // company an expression on PostgreSQL, as the reservation's update.
            if (!db::lockRows(db,
                              u"SELECT COD_PED FROM PV_PEDIDO WHERE "_s + empresa +
                                  u" = ? AND COD_PED = ? AND SITUACAO = 'F'"_s,
                              {company, p.pedido.codPed})
                     .next()) {
                tx.rollback();
                res.naoFinalizados.push_back(p.pedido.codPed);
                continue;
            }
            if (PedidoPossuiNF(db, company, par, p.pedido.codPed, p.filialNF)) {
                tx.rollback();
                res.ignorados.push_back(p.pedido.codPed);
                res.motivos << pedido + u"já possui nota fiscal"_s;
                continue;
            }
            codLanc = GeraNFPedidoVenda(db, a, erro, &motivo);
            if (erro.isEmpty() && codLanc > 0)
                tx.commit();
            else
                tx.rollback();
        }
        if (motivo == RecusaNFPedido::SemItens) {
            res.semItens.push_back(p.pedido.codPed);
            continue;
        }
        if (!erro.isEmpty() || codLanc <= 0) {
            res.mensagens << MensagemEmissaoNF{
                erro.isEmpty() ? u"Nota fiscal do pedido "_s + QString::number(p.pedido.codPed) +
                                     u" não gerada."_s
                               : erro,
                u"E"_s};
            res.recusados.push_back(p.pedido.codPed);
            res.motivos << pedido + (erro.isEmpty() ? u"nota fiscal não gerada"_s
                                                    : erro.simplified());
            continue;
        }
        res.geradas.push_back(codLanc);
    }
    informaNaoGerados(res);
    return res;
}

} // namespace tarvo::invoicing
