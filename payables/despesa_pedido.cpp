#include "payables/despesa_pedido.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::payables {

namespace {

QString p(const char *name)
{
    return QString::fromLatin1(name);
}

QString requiredText(const QString &value, const char *parameter)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        throw Error(QStringLiteral("Parâmetro %1 inválido.").arg(p(parameter)));
    return v;
}

// A left-out field goes to its column as NULL.
template <class V> QVariant orNull(const std::optional<V> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}
QVariant orNull(const QString &v)
{
    return v.isNull() ? QVariant() : QVariant(v);
}
QVariant orNull(const QDate &v)
{
    return v.isNull() ? QVariant() : QVariant(v);
}

struct Pedido {
    int company = 0;
    int branch = 0; // @PCOD_FIL
    int order = 0;
    QVariant seller;
    QVariant movementType;
    QVariant user;
    QDate date;
    double value = 0;
    bool cancelled = false;
};

Pedido lePedido(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    Pedido o;
    o.company = PCOD_EMP;
    o.branch = PCOD_FIL;
    o.order = PCOD_PED;
    // The order's row stays locked to the end of the caller's transaction, so that two
    // postings of one order never interleave their delete and insert.
    QSqlQuery q = db::lockRows(
        db,
        QStringLiteral("SELECT COD_VEND, TIPO_MOVTO, USUARIO, DATA, VR_PEDIDO, SITUACAO"
                       " FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
        {o.company, o.order});
    if (!q.next())
        throw Error(QStringLiteral("Pedido de venda %1 não encontrado.").arg(o.order));
    o.seller = q.value(0).isNull() || q.value(0).toInt() == 0 ? QVariant() : q.value(0);
    o.movementType = q.value(1);
    o.user = q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toString().left(60));
    o.date = db::toDate(q.value(3));
    o.value = q.value(4).toDouble();
    o.cancelled = q.value(5).toString().trimmed() == QLatin1String("C");
    return o;
}

void apagaLancamentos(db::Database &db, const Pedido &o, int event)
{
    db.exec(QStringLiteral("DELETE FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_PEDVDA = ? AND"
                           " COD_EVTO = ? AND ORIGEM = 'P'"),
            {o.company, o.order, event});
}

// One entry of `amount` (a credit when positive, a debit when negative; nothing at 0).
void lanca(db::Database &db, const Pedido &o, int event, double amount, const QVariant &product,
           const QVariant &item)
{
    const double value = ArredondaValor(amount, 2);
    if (value == 0)
        return;
    const int seq = app::ProximoCodigoEmpresa(db, QStringLiteral("SEQ"),
                                              QStringLiteral("VD_VBEXTRATO"), o.company);
    db.exec(QStringLiteral(
                "INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                " ORIGEM, VLR_MOVTO, NUM_DOC, COD_FIL_VDA, COD_PEDVDA, COD_FIL_MOVTO, COD_PROD,"
                " ITEM, OBS, USUARIO_INC, DT_HR_INC)"
                " VALUES (?, ?, ?, ?, ?, ?, 'A', 'P', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {o.company, seq, o.seller, event, value > 0 ? QStringLiteral("C") : QStringLiteral("D"),
             o.date, std::abs(value), o.order, o.branch, o.order, o.branch, product, item,
             QStringLiteral("PEDIDO DE VENDA %1").arg(o.order), o.user,
             db.serverDateTime().date()});
}

void incluiExtratoPedido(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    const Pedido o = lePedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    apagaLancamentos(db, o, kEventoVendaVerba);
    if (o.cancelled || o.seller.isNull())
        return;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ITEM, COD_PROD, QTD, VR_UNIT, VR_VENDA_ORIG FROM PV_PED_ITEM"
                       " WHERE COD_EMP = ? AND COD_PED = ? AND COALESCE(CANCELADO, 'N') <> 'S'"
                       " ORDER BY ITEM"),
        {o.company, o.order});
    while (q.next()) {
        const double list = q.value(4).toDouble();
        if (q.value(4).isNull() || list == 0)
            continue;
        bool numeric = false;
        const int product = q.value(1).toString().trimmed().toInt(&numeric);
        lanca(db, o, kEventoVendaVerba, (q.value(3).toDouble() - list) * q.value(2).toDouble(),
              numeric ? QVariant(product) : QVariant(), q.value(0));
    }
}

void deduzTipoMovimento(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    const Pedido o = lePedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    apagaLancamentos(db, o, kEventoDeducaoTipoMovto);
    if (o.cancelled || o.seller.isNull())
        return;
    const QVariant percent = db.scalar(
        QStringLiteral("SELECT PERC_DEDUCAO FROM VD_PARAM_VERBAXTPMOVTO WHERE COD_EMP = ? AND"
                       " COD_DIV = ? AND COD_TIPO_OP = ? AND COD_VEND = ? AND ATIVO = 'S'"),
        {o.company, o.branch, o.movementType, o.seller});
    if (percent.isNull())
        return;
    lanca(db, o, kEventoDeducaoTipoMovto, -(o.value * percent.toDouble() / 100), QVariant(),
          QVariant());
}

void excluiExtratoPedido(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    const Pedido o = lePedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    apagaLancamentos(db, o, kEventoVendaVerba);
}

// The deduction is given back by an entry of its own, so a period already closed keeps what
// it showed.
void estornaDeducaoTipoMovimento(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    const Pedido o = lePedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    const QVariant net = db.scalar(
        QStringLiteral("SELECT SUM(CASE WHEN TIPO = 'C' THEN VLR_MOVTO ELSE -VLR_MOVTO END)"
                       " FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_PEDVDA = ? AND COD_EVTO = ?"
                       " AND ORIGEM = 'P'"),
        {o.company, o.order, kEventoDeducaoTipoMovto});
    if (net.isNull() || o.seller.isNull())
        return;
    lanca(db, o, kEventoDeducaoTipoMovto, -net.toDouble(), QVariant(), QVariant());
}

// The allowance the returned items had earned goes back: per item of the movement that names
// the order, (VR_UNIT − VR_VENDA_ORIG) of the order item × the quantity returned, with the
// opposite sign. The movement's earlier posting of the order is deleted first.
void incluiExtratoMovimento(db::Database &db, const SP_ERP_INCVBEXTRATO_MOVIM_Args &args)
{
    const Pedido o = lePedido(db, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PED);
    const int lanc = args.PLANC;
    const int branch = args.PCOD_FILMOVTO;
    db.exec(QStringLiteral("DELETE FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_PEDVDA = ? AND"
                           " COD_EVTO = ? AND COD_MOV = ? AND COD_FIL_MOVTO = ?"),
            {o.company, o.order, kEventoDevolucaoMovimento, lanc, branch});
    if (o.seller.isNull())
        return;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT M.ITEM, M.PRODUTO, M.QTD, P.VR_UNIT, P.VR_VENDA_ORIG"
                       " FROM CE_MOVIM_ITEM M JOIN PV_PED_ITEM P ON P.COD_EMP = M.COD_EMP"
                       " AND P.COD_PED = M.COD_PEDVDA AND P.ITEM = M.ITEM_PEDVDA"
                       " WHERE M.COD_EMP = ? AND M.LANC = ? AND M.COD_PEDVDA = ? ORDER BY M.ITEM"),
        {o.company, lanc, o.order});
    while (q.next()) {
        const double list = q.value(4).toDouble();
        const double value =
            ArredondaValor(-(q.value(3).toDouble() - list) * q.value(2).toDouble(), 2);
        if (q.value(4).isNull() || list == 0 || value == 0)
            continue;
        bool numeric = false;
        const int product = q.value(1).toString().trimmed().toInt(&numeric);
        const int seq = app::ProximoCodigoEmpresa(db, QStringLiteral("SEQ"),
                                                  QStringLiteral("VD_VBEXTRATO"), o.company);
        db.exec(QStringLiteral(
                    "INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA,"
                    " STATUS, ORIGEM, VLR_MOVTO, NUM_DOC, COD_FIL_VDA, COD_PEDVDA, COD_FIL_MOVTO,"
                    " COD_MOV, COD_PROD, ITEM, OBS, USUARIO_INC, DT_HR_INC)"
                    " VALUES (?, ?, ?, ?, ?, ?, 'A', 'P', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {o.company, seq, o.seller, kEventoDevolucaoMovimento,
                 value > 0 ? QStringLiteral("C") : QStringLiteral("D"), db.serverDateTime().date(),
                 std::abs(value), lanc, o.branch, o.order, branch, lanc,
                 numeric ? QVariant(product) : QVariant(), q.value(0),
                 QStringLiteral("DEVOLUCAO MOVIM %1").arg(lanc), o.user,
                 db.serverDateTime().date()});
    }
}

// The movement's posting of the order is withdrawn (a reversed or deleted movement).
void excluiExtratoMovimento(db::Database &db, const SP_ERP_EXCVBEXTRATO_MOVIM_Args &args)
{
    const Pedido o = lePedido(db, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PED);
    db.exec(QStringLiteral("DELETE FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_PEDVDA = ?"
                           " AND COD_EVTO = ? AND COD_MOV = ? AND COD_FIL_MOVTO = ?"),
            {o.company, o.order, kEventoDevolucaoMovimento, args.PLANC, args.PCOD_FILMOVTO});
}

} // namespace

void PRC_ERP_INSERE_CP_TITULOS(db::Database &db, const PRC_ERP_INSERE_CP_TITULOS_Args &args)
{
    db::Transaction tx(db);
    const QDateTime inclusion = args.PDT_INC ? *args.PDT_INC : db.serverDateTime();
    db.exec(
        QStringLiteral("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                       " DT_EMISSAO, VR_TOTAL, CENTRO_CUSTOS, OBS, FPG, SITUACAO, FLAG, DT_INC,"
                       " USUARIO_INC, DOC, ESPECIE, SERIE, CONTA_RESULTADO_RED, TIPO_INCLUSAO,"
                       " COD_BARRAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?)"),
        {args.PCOD_EMP,
         args.PCOD_FORN,
         args.PTITULO,
         requiredText(args.PTIPO_TITULO, "PTIPO_TITULO"),
         orNull(args.PCOD_DIV),
         orNull(args.PDT_EMISSAO),
         orNull(args.PVR_TOTAL),
         orNull(args.PCENTRO_CUSTOS),
         orNull(args.POBS),
         orNull(args.PFPG),
         orNull(args.PSITUACAO),
         orNull(args.PFLAG),
         inclusion.isNull() ? QVariant() : QVariant(inclusion),
         orNull(args.PUSUARIO_INC),
         orNull(args.PDOC),
         orNull(args.PESPECIE),
         orNull(args.PSERIE),
         orNull(args.PCONTA_RESULTADO_RED),
         orNull(args.PTIPO_INCLUSAO),
         orNull(args.PCOD_BARRAS)});
    tx.commit();
}

void PRC_ERP_INSERE_CP_PARCELAS(db::Database &db, const PRC_ERP_INSERE_CP_PARCELAS_Args &args)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                           " VR_PARCELA, DT_VENCTO, BOLETO, DT_PAGTO, DT_VENCTO_ORIG, SITUACAO)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, args.PCOD_FORN, args.PTITULO,
             requiredText(args.PTIPO_TITULO, "PTIPO_TITULO"), args.PPARCELA,
             orNull(args.PVR_PARCELA), orNull(args.PDT_VENCTO), orNull(args.PBOLETO),
             orNull(args.PDT_PAGTO), orNull(args.PDT_VENCTO_ORIG),
             // Paid at birth (a generated title's) or open.
             args.PDT_PAGTO.isValid() ? QStringLiteral("F") : QStringLiteral("A")});
    tx.commit();
}

void SP_ERP_INCVBEXTRATO_PEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    db::Transaction tx(db);
    incluiExtratoPedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    tx.commit();
}

void SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    db::Transaction tx(db);
    deduzTipoMovimento(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    tx.commit();
}

void SP_ERP_EXCVBEXTRATO_PEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    db::Transaction tx(db);
    excluiExtratoPedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    tx.commit();
}

void SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    db::Transaction tx(db);
    estornaDeducaoTipoMovimento(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    tx.commit();
}

void SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    db::Transaction tx(db);
    excluiExtratoPedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    tx.commit();
}

void SP_ERP_INCVBEXTRATO_DEVOLPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    db::Transaction tx(db);
    incluiExtratoPedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    tx.commit();
}

void SP_ERP_INCVBEXTRATO_MOVIM(db::Database &db, const SP_ERP_INCVBEXTRATO_MOVIM_Args &args)
{
    db::Transaction tx(db);
    incluiExtratoMovimento(db, args);
    tx.commit();
}

void SP_ERP_EXCVBEXTRATO_MOVIM(db::Database &db, const SP_ERP_EXCVBEXTRATO_MOVIM_Args &args)
{
    db::Transaction tx(db);
    excluiExtratoMovimento(db, args);
    tx.commit();
}

void GeraDespesaDescontoOrcamento(db::Database &db, db::Dataset &pedido, db::Dataset &parametros)
{
    const auto field = [&pedido](const char *name) -> db::Field & {
        return pedido.FieldByName(p(name));
    };
    const double discount = ArredondaValor(field("VR_DESC").AsFloat(), 2);
    if (discount <= 0)
        return;
    const int supplier =
        parametros.IsEmpty()
            ? 0
            : parametros.FieldByName(QStringLiteral("DESPESAS_EXTRAS")).AsInteger();
    if (supplier <= 0)
        throw Error(QStringLiteral("Fornecedor de despesas extras não informado nos parâmetros "
                                   "gerais."));
    const int company = field("COD_EMP").AsInteger();
    const int order = field("COD_PED").AsInteger();
    const QDate date = field("DATA").IsNull() ? QDate() : field("DATA").AsDateTime().date();
    const std::optional<int> codDiv =
        field("COD_DIV").IsNull() ? std::nullopt : std::optional<int>(field("COD_DIV").AsInteger());
    const QString type = QStringLiteral("PV");
    PRC_ERP_INSERE_CP_TITULOS(db, {.PCOD_EMP = company,
                                   .PCOD_FORN = supplier,
                                   .PTITULO = order,
                                   .PTIPO_TITULO = type,
                                   .PCOD_DIV = codDiv,
                                   .PDT_EMISSAO = date,
                                   .PVR_TOTAL = discount,
                                   .POBS = QStringLiteral("DESCONTO EM ORÇAMENTO"),
                                   .PSITUACAO = QStringLiteral("F"),
                                   .PFLAG = QStringLiteral("D"),
                                   .PUSUARIO_INC = field("USUARIO").AsString().left(20)});
    PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = company,
                                    .PCOD_FORN = supplier,
                                    .PTITULO = order,
                                    .PTIPO_TITULO = type,
                                    // Number 0, born paid on the order's date.
                                    .PPARCELA = 0,
                                    .PVR_PARCELA = discount,
                                    .PDT_VENCTO = date,
                                    .PDT_PAGTO = date,
                                    .PDT_VENCTO_ORIG = date});
}

} // namespace tarvo::payables
