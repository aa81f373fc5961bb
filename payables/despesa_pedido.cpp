#include "payables/despesa_pedido.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "framework/db/row_lock.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::payables {

namespace {

using T = QMetaType::Type;

const QString kTitulos = QStringLiteral("PRC_ERP_INSERE_CP_TITULOS");
const QString kParcelas = QStringLiteral("PRC_ERP_INSERE_CP_PARCELAS");
const QString kIncVerba = QStringLiteral("SP_ERP_INCVBEXTRATO_PEDVDA");
const QString kDedVerba = QStringLiteral("SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA");
const QString kExcVerba = QStringLiteral("SP_ERP_EXCVBEXTRATO_PEDVDA");
const QString kEstDedVerba = QStringLiteral("SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA");
const QString kExcVerbaDevol = QStringLiteral("SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA");
const QString kIncVerbaDevol = QStringLiteral("SP_ERP_INCVBEXTRATO_DEVOLPEDVDA");
const QString kIncVerbaMovim = QStringLiteral("SP_ERP_INCVBEXTRATO_MOVIM");
const QString kExcVerbaMovim = QStringLiteral("SP_ERP_EXCVBEXTRATO_MOVIM");

QString p(const char *name)
{
    return QString::fromLatin1(name);
}

int requiredInteger(db::RoutineContext &call, const char *parameter)
{
    bool ok = false;
    const int value = call.param(p(parameter)).toString().trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Parâmetro %1 inválido.").arg(p(parameter)));
    return value;
}

QString requiredText(db::RoutineContext &call, const char *parameter)
{
    const QString value = call.param(p(parameter)).toString().trimmed();
    if (value.isEmpty())
        throw Error(QStringLiteral("Parâmetro %1 inválido.").arg(p(parameter)));
    return value;
}

// A date parameter as the DATE column takes it; null stays null.
QVariant dateParam(db::RoutineContext &call, const char *parameter)
{
    const QVariant v = call.param(p(parameter));
    return v.isNull() ? QVariant() : QVariant(db::toDate(v));
}

void insereTitulo(db::RoutineContext &call)
{
    db::Database &db = call.db();
    QVariant inclusion = call.param(QStringLiteral("@PDT_INC"));
    if (inclusion.isNull())
        inclusion = db.serverDateTime();
    db.exec(
        QStringLiteral("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                       " DT_EMISSAO, VR_TOTAL, CENTRO_CUSTOS, OBS, FPG, SITUACAO, FLAG, DT_INC,"
                       " USUARIO_INC, DOC, ESPECIE, SERIE, CONTA_RESULTADO_RED, TIPO_INCLUSAO,"
                       " COD_BARRAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?)"),
        {requiredInteger(call, "@PCOD_EMP"), requiredInteger(call, "@PCOD_FORN"),
         requiredInteger(call, "@PTITULO"), requiredText(call, "@PTIPO_TITULO"),
         call.param(p("@PCOD_DIV")), dateParam(call, "@PDT_EMISSAO"), call.param(p("@PVR_TOTAL")),
         call.param(p("@PCENTRO_CUSTOS")), call.param(p("@POBS")), call.param(p("@PFPG")),
         call.param(p("@PSITUACAO")), call.param(p("@PFLAG")), db::toDateTime(inclusion),
         call.param(p("@PUSUARIO_INC")), call.param(p("@PDOC")), call.param(p("@PESPECIE")),
         call.param(p("@PSERIE")), call.param(p("@PCONTA_RESULTADO_RED")),
         call.param(p("@PTIPO_INCLUSAO")), call.param(p("@PCOD_BARRAS"))});
}

void insereParcela(db::RoutineContext &call)
{
    call.db().exec(
        QStringLiteral("INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                       " VR_PARCELA, DT_VENCTO, BOLETO, DT_PAGTO, DT_VENCTO_ORIG)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {requiredInteger(call, "@PCOD_EMP"), requiredInteger(call, "@PCOD_FORN"),
         requiredInteger(call, "@PTITULO"), requiredText(call, "@PTIPO_TITULO"),
         requiredInteger(call, "@PPARCELA"), call.param(p("@PVR_PARCELA")),
         dateParam(call, "@PDT_VENCTO"), call.param(p("@PBOLETO")), dateParam(call, "@PDT_PAGTO"),
         dateParam(call, "@PDT_VENCTO_ORIG")});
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

Pedido lePedido(db::RoutineContext &call)
{
    Pedido o;
    o.company = requiredInteger(call, "@PCOD_EMP");
    o.branch = requiredInteger(call, "@PCOD_FIL");
    o.order = requiredInteger(call, "@PCOD_PED");
    // The order's row stays locked to the end of the caller's transaction, so that two
    // postings of one order never interleave their delete and insert.
    QSqlQuery q = db::lockRows(
        call.db(),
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

void incluiExtratoPedido(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const Pedido o = lePedido(call);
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

void deduzTipoMovimento(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const Pedido o = lePedido(call);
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

void excluiExtratoPedido(db::RoutineContext &call)
{
    const Pedido o = lePedido(call);
    apagaLancamentos(call.db(), o, kEventoVendaVerba);
}

// The deduction is given back by an entry of its own, so a period already closed keeps what
// it showed.
void estornaDeducaoTipoMovimento(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const Pedido o = lePedido(call);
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
void incluiExtratoMovimento(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const Pedido o = lePedido(call);
    const int lanc = requiredInteger(call, "@PLANC");
    const int branch = requiredInteger(call, "@PCOD_FILMOVTO");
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
void excluiExtratoMovimento(db::RoutineContext &call)
{
    const Pedido o = lePedido(call);
    call.db().exec(QStringLiteral("DELETE FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_PEDVDA = ?"
                                  " AND COD_EVTO = ? AND COD_MOV = ? AND COD_FIL_MOVTO = ?"),
                   {o.company, o.order, kEventoDevolucaoMovimento,
                    requiredInteger(call, "@PLANC"), requiredInteger(call, "@PCOD_FILMOVTO")});
}

} // namespace

void registerDespesaPedidoRoutines()
{
    const auto params = [](std::initializer_list<std::pair<const char *, T>> list) {
        QList<db::RoutineParameter> out;
        for (const auto &[name, type] : list)
            out.append({p(name), type});
        return out;
    };
    db::registerRoutine({kTitulos,
                         params({{"@PCOD_EMP", T::Int},
                                 {"@PCOD_FORN", T::Int},
                                 {"@PTITULO", T::Int},
                                 {"@PTIPO_TITULO", T::QString},
                                 {"@PCOD_DIV", T::Int},
                                 {"@PDT_EMISSAO", T::QDateTime},
                                 {"@PVR_TOTAL", T::Double},
                                 {"@PCENTRO_CUSTOS", T::Int},
                                 {"@POBS", T::QString},
                                 {"@PFPG", T::Int},
                                 {"@PSITUACAO", T::QString},
                                 {"@PFLAG", T::QString},
                                 {"@PDT_INC", T::QDateTime},
                                 {"@PUSUARIO_INC", T::QString},
                                 {"@PDOC", T::Int},
                                 {"@PESPECIE", T::QString},
                                 {"@PSERIE", T::QString},
                                 {"@PCONTA_RESULTADO_RED", T::Int},
                                 {"@PTIPO_INCLUSAO", T::QString},
                                 {"@PCOD_BARRAS", T::QString}}),
                         insereTitulo});
    db::registerRoutine({kParcelas,
                         params({{"@PCOD_EMP", T::Int},
                                 {"@PCOD_FORN", T::Int},
                                 {"@PTITULO", T::Int},
                                 {"@PTIPO_TITULO", T::QString},
                                 {"@PPARCELA", T::Int},
                                 {"@PVR_PARCELA", T::Double},
                                 {"@PDT_VENCTO", T::QDateTime},
                                 {"@PBOLETO", T::QString},
                                 {"@PDT_PAGTO", T::QDateTime},
                                 {"@PDT_VENCTO_ORIG", T::QDateTime}}),
                         insereParcela});
    const auto orderParams = [&params] {
        return params({{"@PCOD_EMP", T::Int}, {"@PCOD_FIL", T::Int}, {"@PCOD_PED", T::Int}});
    };
    db::registerRoutine({kIncVerba, orderParams(), incluiExtratoPedido});
    db::registerRoutine({kDedVerba, orderParams(), deduzTipoMovimento});
    db::registerRoutine({kExcVerba, orderParams(), excluiExtratoPedido});
    db::registerRoutine({kEstDedVerba, orderParams(), estornaDeducaoTipoMovimento});
    // A return or a cancellation withdraws the sale posting; a return posts again from the
    // items the customer kept.
    db::registerRoutine({kExcVerbaDevol, orderParams(), excluiExtratoPedido});
    db::registerRoutine({kIncVerbaDevol, orderParams(), incluiExtratoPedido});
    QList<db::RoutineParameter> movement = orderParams();
    movement += params({{"@PLANC", T::Int}, {"@PCOD_FILMOVTO", T::Int}});
    db::registerRoutine({kIncVerbaMovim, movement, incluiExtratoMovimento});
    db::registerRoutine({kExcVerbaMovim, movement, excluiExtratoMovimento});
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
    const QVariant date =
        field("DATA").IsNull() ? QVariant() : QVariant(field("DATA").AsDateTime());
    const QString type = QStringLiteral("PV");
    db::callRoutine(db, kTitulos,
                    {{p("@PCOD_EMP"), company},
                     {p("@PCOD_FORN"), supplier},
                     {p("@PTITULO"), order},
                     {p("@PTIPO_TITULO"), type},
                     {p("@PCOD_DIV"), field("COD_DIV").Value()},
                     {p("@PDT_EMISSAO"), date},
                     {p("@PVR_TOTAL"), discount},
                     {p("@POBS"), QStringLiteral("DESCONTO EM ORÇAMENTO")},
                     {p("@PSITUACAO"), QStringLiteral("F")},
                     {p("@PFLAG"), QStringLiteral("D")},
                     {p("@PUSUARIO_INC"), field("USUARIO").AsString().left(20)}});
    db::callRoutine(db, kParcelas,
                    {{p("@PCOD_EMP"), company},
                     {p("@PCOD_FORN"), supplier},
                     {p("@PTITULO"), order},
                     {p("@PTIPO_TITULO"), type},
                     {p("@PPARCELA"), 1},
                     {p("@PVR_PARCELA"), discount},
                     {p("@PDT_VENCTO"), date}});
}

} // namespace tarvo::payables
