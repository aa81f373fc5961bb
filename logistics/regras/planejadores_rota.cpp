/*
 * Moves orders between the database and two outside route planners. Going out, a filtered search
 * returns orders as a RowSet, and the chosen PlanejadorRota turns the selected ones into
 * spreadsheet rows. Coming back, the planner's workbook is read into deliveries, MontaRotas groups
 * them by vehicle and itinerary, ValidaRotas fills in the register codes, and CriaRota puts each
 * route's orders into a delivery batch, one transaction per call. A call that needs the clerk's
 * decision rolls back and returns a question, and the caller calls again with the answer added.
 */
#include "logistics/regras/planejadores_rota.h"

#include "commercial/lotes_pedido.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/core/workbook_reader.h"
#include "framework/core/xlsx_writer.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/list_parameter.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "sales/auditoria_pedido_lote.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

// Registry key under which both planners keep their site address; each enderecoSite reads its own
// value name from it.
const QString chaveSites = u"Software\\Tarvo\\Logistica"_s;

// The name comes from the application context and ends up in the batch's USUARIO_ALTER, in the
// audit rows and in the heading of the question about moving an order.
QString usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

QString texto(const db::RowSet &r, qsizetype row, const QString &coluna)
{
    return r.value(row, coluna).toString();
}

// A number as the workstation writes it: its shortest form with the Brazilian decimal comma
// (the program runs in the Brazilian locale, so the planners have always had the comma).
QString valorComoTexto(double v)
{
    return floatToText(v);
}

double volumeNumerico(const db::RowSet &r, qsizetype row)
{
    const QString v = texto(r, row, u"VOLUME"_s).trimmed();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw Error(u"'%1' não é um valor numérico válido."_s.arg(v));
    return d;
}

// Planner that takes the whole address as one text, so it relies on the ENDERECO that
// pesquisaPedidos joins when it is called with a PPED_LOTE value. Its vehicles are matched by
// MODELO and its itineraries by description in ValidaRotas.
class SimpliRoute final : public PlanejadorRota {
public:
    TipoPlanejador tipo() const override { return TipoPlanejador::SimpliRoute; }
    QString nome() const override { return u"SimpliRoute"_s; }
    QString janelaAuditoria() const override { return u"INTEGRAÇÃO SIMPLIROUTE"_s; }
    QString enderecoSite() const override
    {
        return LeChaveRegistro(chaveSites, u"EnderecoSiteSimpliRoute"_s);
    }
    // Position is the only link between these titles and the values of linha: a column added,
    // removed or moved here needs the same change there.
    QStringList cabecalhos() const override
    {
        return {u"Titulo"_s,
                u"Endereço"_s,
                u"Carga"_s,
                u"Janela de horário inicial"_s,
                u"Janela de horário final"_s,
                u"Tempo de serviço"_s,
                u"Anotações"_s,
                u"Latitude"_s,
                u"Longitude"_s,
                u"Identificação de referencia"_s,
                u"Habilidade necessárias"_s,
                u"Habilidade Opcional"_s,
                u"Pessoa de contato"_s,
                u"Telefone de contato"_s,
                u"A hora de início 2"_s,
                u"A hora de fim 2"_s,
                u"Volume"_s,
                u"Valor"_s,
                u"Prioridade"_s};
    }
    // Weight and volume go out as numbers, while the service time, the order number and the order
    // value go out as text. A volume that does not parse raises an Error from here.
    QVariantList linha(const db::RowSet &r, qsizetype i) const override
    {
        const auto t = [&](const char16_t *c) { return texto(r, i, QString::fromUtf16(c)); };
        return {t(u"RAZAO_SOCIAL"),
                t(u"ENDERECO"),
                r.value(i, u"PESO_BRUTO"_s).toDouble(),
                t(u"HORARIO_ENTREGA_INI_1"),
                t(u"HORARIO_ENTREGA_FIM_1"),
                QString::number(r.value(i, u"TEMPO_SERVICO"_s).toInt()),
                t(u"ANOTACOES"),
                t(u"LATITUDE"),
                t(u"LONGITUDE"),
                QString::number(r.value(i, u"COD_PED"_s).toInt()),
                t(u"HAB_NEC"),
                t(u"HAB_OPE"),
                t(u"CONTATO"),
                t(u"TELEFONES"),
                t(u"HORARIO_ENTREGA_INI_2"),
                t(u"HORARIO_ENTREGA_FIM_2"),
                volumeNumerico(r, i),
                valorComoTexto(r.value(i, u"VR_PEDIDO"_s).toDouble()),
                t(u"PRIORIDADE")};
    }
    // Makes LePlanilhaRoteirizada raise an error for a workbook that has the right header but no
    // row below it.
    bool exigeEntregas() const override { return true; }
};

// Planner that takes the address in separate columns, so ENDERECO must hold the street alone, as
// pesquisaPedidos leaves it when PPED_LOTE is absent. ValidaRotas matches its vehicles by PLACA
// and expects the itinerary's number, not its description. Its routes do not reuse an open batch:
// executaRota creates one for each route.
class AgileProcess final : public PlanejadorRota {
public:
    TipoPlanejador tipo() const override { return TipoPlanejador::AgileProcess; }
    QString nome() const override { return u"AgileProcess"_s; }
    QString janelaAuditoria() const override { return u"INTEGRAÇÃO AGILEPROCESS"_s; }
    QString enderecoSite() const override
    {
        return LeChaveRegistro(chaveSites, u"EnderecoSiteAgileProcess"_s);
    }
    // Must stay in step with linha position by position, and the number in colunasTexto must
    // follow the CEP column if columns are moved.
    QStringList cabecalhos() const override
    {
        return {u"Código do Cliente"_s,
                u"Titulo"_s,
                u"Rua"_s,
                u"Numero"_s,
                u"Bairro"_s,
                u"Cidade"_s,
                u"UF"_s,
                u"CEP"_s,
                u"Carga"_s,
                u"Janela de horário inicial"_s,
                u"Janela de horário final"_s,
                u"Tempo de serviço"_s,
                u"Anotações"_s,
                u"Latitude"_s,
                u"Longitude"_s,
                u"Identificação de referencia"_s,
                u"Pessoa de contato"_s,
                u"Telefone de contato"_s,
                u"A hora de início 2"_s,
                u"A hora de fim 2"_s,
                u"Volume"_s,
                u"Valor"_s,
                u"Prioridade"_s};
    }
    QVariantList linha(const db::RowSet &r, qsizetype i) const override
    {
        const auto t = [&](const char16_t *c) { return texto(r, i, QString::fromUtf16(c)); };
        return {QString::number(r.value(i, u"COD_CLI"_s).toInt()),
                t(u"RAZAO_SOCIAL"),
                t(u"ENDERECO"),
                t(u"NUMERO"),
                t(u"BAIRRO"),
                t(u"CIDADE"),
                t(u"UF"),
                t(u"CEP"),
                r.value(i, u"PESO_BRUTO"_s).toDouble(),
                t(u"HORARIO_ENTREGA_INI_1"),
                t(u"HORARIO_ENTREGA_FIM_1"),
                QString::number(r.value(i, u"TEMPO_SERVICO"_s).toInt()),
                t(u"ANOTACOES"),
                t(u"LATITUDE"),
                t(u"LONGITUDE"),
                QString::number(r.value(i, u"COD_PED"_s).toInt()),
                t(u"CONTATO"),
                t(u"TELEFONES"),
                t(u"HORARIO_ENTREGA_INI_2"),
                t(u"HORARIO_ENTREGA_FIM_2"),
                volumeNumerico(r, i),
                valorComoTexto(r.value(i, u"VR_PEDIDO"_s).toDouble()),
                t(u"PRIORIDADE")};
    }
    // Counted from one, column 8 is the CEP. The text format keeps a spreadsheet program from
    // treating it as a number, which would drop a leading zero: 01000 would become 1000.
    QList<int> colunasTexto() const override { return {8}; }
    // A workbook with only its header row is accepted for this planner and gives a reading with no
    // deliveries.
    bool exigeEntregas() const override { return false; }
};

// ---------------------------------------------------------------- search routine

// The order's live items (weight and quantity), read by the order's key.
QString somaItens(const db::Database &db, const QString &expressao)
{
    return u"(SELECT COALESCE(SUM("_s + expressao +
           u"), 0) FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
           " AND PR.COD_PROD = "_s +
           db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) +
           u" WHERE I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
           " AND COALESCE(I.CANCELADO, 'N') = 'N')"_s;
}

// Adds the condition and its values in one step, because the placeholders are positional: the
// values must reach params in the order their marks reach the SQL. A list that is empty or stands
// for everything adds nothing, so here an empty list means no restriction. RecusaFiltroPlanejador
// is what turns empty lists away before a search.
void filtraLista(QString &sql, QVariantList &params, const QString &lista, const QString &coluna)
{
    const db::ListParameter l = db::parseListParameter(lista, db::ListKind::Integers);
    if (l.isEmpty() || l.holdsAll())
        return;
    sql += u" AND "_s + coluna + u" IN "_s + l.sql;
    params += l.values;
}

// Search shared by both planners. Whether PPED_LOTE is present selects the planner: with a value,
// the batch filter is applied and the address is joined into one text; without one, orders are
// returned whether or not they are in a batch and the address stays in its parts.
db::RowSet pesquisaPedidos(db::Database &db, const PRC_ERP_CONS_PEDIDOS_AGILEPROCESS_Args &args,
                           std::optional<QString> PPED_LOTE)
{
    // Tests presence, not content: an empty string still selects the SimpliRoute form and then
    // means orders outside a batch.
    const bool simpliRoute = PPED_LOTE.has_value();
    QString sql =
        u"SELECT P.COD_PED, P.COD_DIV, P.DATA, P.DT_ENTREGA, P.COD_CLI, C.RAZAO_SOCIAL,"
        " PE.ENDERECO, PE.NUMERO, PE.BAIRRO, CI.DESCRICAO AS CIDADE, PE.UF, PE.CEP,"
        " IT.ITNDES AS ITINERARIO, V.NOME AS VENDEDOR, TM.APELIDO AS TIPO_MOVTO, P.VR_PEDIDO,"
        " C.TEMPO_SERVICO, C.HORARIO_ENTREGA_1, C.HORARIO_ENTREGA_2, C.HORARIO_ENTREGA_3,"
        " C.HORARIO_ENTREGA_4, C.CONTATO, C.TELEFONES, "_s +
        somaItens(db, u"COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QTD, 0)"_s) +
        u" AS PESO_BRUTO, "_s + somaItens(db, u"COALESCE(I.QTD, 0)"_s) +
        u" AS VOLUME, "_s + somaItens(db, u"COALESCE(I.VR_TOTAL, 0)"_s) +
        u" AS VR_ITENS"
        " FROM PV_PEDIDO P"
        " INNER JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN PV_PEDIDO_ENDERECO PE ON PE.COD_EMP = P.COD_EMP AND PE.COD_PED = P.COD_PED"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = PE.COD_EMP AND CI.COD_CID = PE.CIDADE"
        " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = C.COD_EMP AND IT.ITNCOD = C.ITNCOD"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " LEFT JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = P.COD_EMP AND TM.COD_TIPO_OP = P.TIPO_MOVTO"
        " WHERE P.COD_EMP = ? AND EXISTS (SELECT 1 FROM PV_PED_ITEM IV"
        " WHERE IV.COD_EMP = P.COD_EMP AND IV.COD_PED = P.COD_PED"
        " AND COALESCE(IV.CANCELADO, 'N') = 'N')"_s;
    // The company is the first mark in the statement, so it must be the first value; the list
    // filters and then the two dates follow in the order they are appended.
    QVariantList params{args.PCOD_EMP};
    // COALESCE: the period's orders by the date's index, not through the status index as every
    // open or invoiced order of the company.
    sql += args.PPED_FAT == u"S"_s
               ? u" AND COALESCE(P.SITUACAO, '') = 'F'"_s
               : u" AND COALESCE(P.SITUACAO, '') IN ('A', 'P', 'S')"_s;
    // A null COD_LOTE and a zero both count as not yet routed. Any PPED_LOTE other than S asks for
    // those.
    if (simpliRoute)
        sql += *PPED_LOTE == u"S"_s
                   ? u" AND P.COD_LOTE > 0"_s
                   : u" AND COALESCE(P.COD_LOTE, 0) = 0"_s;
    // The address and customer itinerary filters work on columns that may be null: once a list
    // restricts PE.CIDADE or C.ITNCOD, an order with no address row or a customer with no
    // itinerary drops out, although the LEFT JOIN alone would keep it. With a list that holds
    // everything, such orders stay in the result.
    filtraLista(sql, params, args.PCOD_DIV, u"P.COD_DIV"_s);
    filtraLista(sql, params, args.PCIDADE, u"PE.CIDADE"_s);
    filtraLista(sql, params, args.PVENDEDOR, u"P.COD_VEND"_s);
    filtraLista(sql, params, args.PITINERARIO, u"C.ITNCOD"_s);
    // The columns hold a time of day: the last day counts up to its end.
    const QString coluna = args.PTIPO_DATA == 0 ? u"P.DATA"_s : u"P.DT_ENTREGA"_s;
    sql += u" AND "_s + coluna + u" >= ? AND "_s + coluna + u" < ?"_s;
    // The upper bound is midnight of the day after the last one and is excluded. For a period from
    // the 1st to the 31st of March, an order of the 31st at 18:30 is below April 1st 00:00 and is
    // found, while one stamped exactly April 1st 00:00 is not.
    params << QDateTime(args.PDT_INI.date(), QTime(0, 0))
           << QDateTime(args.PDT_FIM.date().addDays(1), QTime(0, 0));
    QSqlQuery q = db.exec(sql, params);
    db::RowSet out;
    // These names are what linha and the writer look up, while the rows below are filled by
    // position. Both lists must have the same length and order, and COD_PED must stay first
    // because the sort reads index 0.
    out.columns = {u"COD_PED"_s,
                   u"COD_DIV"_s,
                   u"DATA"_s,
                   u"DT_ENTREGA"_s,
                   u"COD_CLI"_s,
                   u"RAZAO_SOCIAL"_s,
                   u"ENDERECO"_s,
                   u"NUMERO"_s,
                   u"BAIRRO"_s,
                   u"CIDADE"_s,
                   u"UF"_s,
                   u"CEP"_s,
                   u"ITINERARIO"_s,
                   u"VENDEDOR"_s,
                   u"TIPO_MOVTO"_s,
                   u"VR_PEDIDO"_s,
                   u"PESO_BRUTO"_s,
                   u"VOLUME"_s,
                   u"TEMPO_SERVICO"_s,
                   u"HORARIO_ENTREGA_INI_1"_s,
                   u"HORARIO_ENTREGA_FIM_1"_s,
                   u"HORARIO_ENTREGA_INI_2"_s,
                   u"HORARIO_ENTREGA_FIM_2"_s,
                   u"ANOTACOES"_s,
                   u"LATITUDE"_s,
                   u"LONGITUDE"_s,
                   u"PRIORIDADE"_s,
                   u"HAB_NEC"_s,
                   u"HAB_OPE"_s,
                   u"CONTATO"_s,
                   u"TELEFONES"_s};
    while (q.next()) {
        const auto v = [&](const char *c) { return q.value(QLatin1String(c)); };
        // Trims the text, so padded database columns do not leave blanks in the address or make an
        // empty field look filled.
        const auto s = [&](const char *c) { return v(c).toString().trimmed(); };
        QString endereco = s("ENDERECO");
        if (simpliRoute) {
            // One text for the planner's geocoder: street, number, district, city, state, CEP.
            QStringList partes;
            // With neither street nor number this becomes a lone comma after trimming, and a
            // missing city and state leave just the dash; the loop below drops both. With street
            // A, number 10, no district, city C and state SP, the joined text starts "A, 10, C -
            // SP".
            const QString rua = (s("ENDERECO") + u", "_s + s("NUMERO")).trimmed();
            for (const QString &p : {rua, s("BAIRRO"), s("CIDADE") + u" - "_s + s("UF"), s("CEP")})
                if (!p.isEmpty() && p != u","_s && p != u"-"_s && p != u" - "_s)
                    partes << p;
            endereco = partes.join(u", "_s).left(259);
        }
        // A null order value falls back to the sum of the live items. A stored zero is a value and
        // is kept.
        const double vrPedido = v("VR_PEDIDO").isNull() ? v("VR_ITENS").toDouble()
                                                       : v("VR_PEDIDO").toDouble();
        // The four delivery times of the customer become two windows: times 1 and 2 are the start
        // and end of the first, times 3 and 4 those of the second. The six empty texts fill the
        // columns from ANOTACOES to HAB_OPE, for which the query reads nothing; they hold the
        // places so that CONTATO and TELEFONES land under their own names.
        out.rows.append(QVariantList{
            v("COD_PED").toInt(),
            v("COD_DIV"),
            v("DATA"),
            v("DT_ENTREGA"),
            v("COD_CLI"),
            s("RAZAO_SOCIAL"),
            endereco,
            s("NUMERO"),
            s("BAIRRO"),
            s("CIDADE"),
            s("UF"),
            s("CEP"),
            s("ITINERARIO"),
            s("VENDEDOR"),
            s("TIPO_MOVTO"),
            ArredondaValor(vrPedido, 2),
            ArredondaValor(v("PESO_BRUTO").toDouble(), 6),
            QString::number(ArredondaValor(v("VOLUME").toDouble(), 3), 'g', 15),
            v("TEMPO_SERVICO").toInt(),
            s("HORARIO_ENTREGA_1"),
            s("HORARIO_ENTREGA_2"),
            s("HORARIO_ENTREGA_3"),
            s("HORARIO_ENTREGA_4"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            s("CONTATO"),
            s("TELEFONES"),
        });
    }
    // The statement has no ORDER BY, so this is what fixes the order of the result, and with it
    // the order of the rows in the exported spreadsheet.
    std::sort(out.rows.begin(), out.rows.end(), [](const QVariantList &a, const QVariantList &b) {
        return a[0].toInt() < b[0].toInt();
    });
    return out;
}

// Opens the batch with status '0', the status executaRota looks for when it searches a vehicle's
// open batch, and with ULT_SEQ at zero. The number is drawn inside the same transaction as the
// insert. When executaRota calls this, the transaction of CriaRota is already open on the same db,
// so this one runs nested in it.
int criaLote(db::Database &db, int PCOD_EMP, int PITN_COD, int PCOD_VEI)
{
    db::Transaction tx(db);
    const int codLote = commercial::ProximoCodigoLote(db);
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, DATA, SITUACAO,"
            " ULT_SEQ, DT_ALTER, USUARIO_ALTER) VALUES (?, ?, ?, ?, ?, '0', 0, ?, ?)"_s,
            {PCOD_EMP, codLote, PITN_COD, PCOD_VEI, db.serverDateTime().date(),
             db.serverDateTime(), usuarioAtual()});
    tx.commit();
    return codLote;
}

} // namespace

// Hands over its own arguments under the other procedure's argument type and passes PPED_LOTE
// separately. The optional built from it has a value in each call, which is what selects the
// SimpliRoute form of the search.
db::RowSet PRC_ERP_CONS_PEDIDOS_SIMPLIROUTE(db::Database &db,
                                            const PRC_ERP_CONS_PEDIDOS_SIMPLIROUTE_Args &args)
{
    return pesquisaPedidos(db,
                           {.PCOD_EMP = args.PCOD_EMP,
                            .PCOD_DIV = args.PCOD_DIV,
                            .PCIDADE = args.PCIDADE,
                            .PVENDEDOR = args.PVENDEDOR,
                            .PITINERARIO = args.PITINERARIO,
                            .PDT_INI = args.PDT_INI,
                            .PDT_FIM = args.PDT_FIM,
                            .PTIPO_DATA = args.PTIPO_DATA,
                            .PPED_FAT = args.PPED_FAT},
                           args.PPED_LOTE);
}

// Passes no batch filter, so orders already in a batch come back too; executaRota asks about those
// one by one when their route is created.
db::RowSet PRC_ERP_CONS_PEDIDOS_AGILEPROCESS(db::Database &db,
                                             const PRC_ERP_CONS_PEDIDOS_AGILEPROCESS_Args &args)
{
    return pesquisaPedidos(db, args, std::nullopt);
}

PRC_ERP_SIMPLIROUTE_CRIA_LOTE_Result PRC_ERP_SIMPLIROUTE_CRIA_LOTE(db::Database &db, int PCOD_EMP,
                                                                   int PITN_COD, int PCOD_VEI)
{
    return {.PCOD_LOTE = criaLote(db, PCOD_EMP, PITN_COD, PCOD_VEI)};
}

PRC_ERP_AGILEPROCESS_CRIA_LOTE_Result PRC_ERP_AGILEPROCESS_CRIA_LOTE(db::Database &db, int PCOD_EMP,
                                                                     int PITN_COD, int PCOD_VEI)
{
    return {.PCOD_LOTE = criaLote(db, PCOD_EMP, PITN_COD, PCOD_VEI)};
}

namespace {

// ---------------------------------------------------------------- routes

QString comQuebra(const QString &a, const QString &b)
{
    return a + u"\r"_s + b;
}

// Thrown to fail a whole route. A filled status is the text for the delivery at fault. An empty
// one means the explanation is already in the result's mensagem or in the deliveries' own
// statuses, and CriaRota then writes nothing more on them.
struct Falha {
    QString status;
};

// Writes the order's audit row of kind `tipo` with the order's branch read first; failures
// become the delivery's status and fail the route.
//
// Here and in CriaRota an order is read and written by its number with the company as an
// expression on PostgreSQL: never analysed, it prices every index led by the company alike for
// the company and the number, and from a few thousand orders takes a shallower one bounded by
// the company alone, walking the company's orders for each delivery.
void auditaPedido(db::Database &db, const PlanejadorRota &planejador, int codPed, int codLote,
                  int seq, QChar tipo)
{
    try {
        db.scalar(u"SELECT COD_DIV FROM PV_PEDIDO WHERE %1 = ? AND COD_PED = ?"_s.arg(
                      db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                  {db::currentCompany(), codPed});
    } catch (const Error &e) {
        throw Falha{comQuebra(
            u"ERRO ao pesquisar filial do pedido (%1) para vincular na auditoria!"_s.arg(codPed),
            u"Msg.Original: "_s + e.message())};
    }
    // Takes part in the route's transaction, so an audit row goes away with the rollback if the
    // route fails later. The batch and sequence are those given by the caller: the old ones for
    // kind S, the new ones for kind E.
    try {
        sales::GravaAuditoriaPedidoLoteNaTransacao(db, codPed, codLote, seq, usuarioAtual(), tipo,
                                                   planejador.janelaAuditoria());
    } catch (const Error &e) {
        throw Falha{comQuebra(
            u"ERRO ao inserir auditoria do pedido (%1) do tipo %2!"_s.arg(codPed).arg(tipo),
            u"Msg.Original: "_s + e.message())};
    }
}

} // namespace

// ---------------------------------------------------------------- parameters

ParametrosSimpliRoute LeParametrosSimpliRoute(db::Database &db)
{
    // With no row for the company the defaults are returned with existe untouched, so a caller can
    // tell missing parameters from stored ones.
    ParametrosSimpliRoute p;
    QSqlQuery q = db.exec(u"SELECT TIPO_PESQ, PED_FIN, PED_ROT FROM LG_PARAM_SIMPLIROUTE"
                          " WHERE COD_EMP = ?"_s,
                          {db::currentCompany()});
    if (!q.next())
        return p;
    p.existe = true;
    p.tipoPesq = q.value(0).toInt();
    p.finalizados = q.value(1).toString().trimmed() == u"S"_s;
    p.roteirizados = q.value(2).toString().trimmed() == u"S"_s;
    return p;
}

// Inserts the defaults only where the company has no row, so calling it again changes nothing and
// stored choices are kept. The company is given twice, once for the inserted value and once for
// the existence test. The default search type 1 reads as "Data de Entrega" in
// DescricaoTipoPesquisa.
void GaranteParametrosSimpliRoute(db::Database &db)
{
    db::Transaction tx(db);
    db.write(u"INSERT INTO LG_PARAM_SIMPLIROUTE (COD_EMP, TIPO_PESQ, PED_FIN, PED_ROT)"
             " SELECT ?, 1, 'N', 'N' WHERE NOT EXISTS (SELECT 1 FROM LG_PARAM_SIMPLIROUTE"
             " WHERE COD_EMP = ?)"_s,
             {db::currentCompany(), db::currentCompany()});
    tx.commit();
}

// Follows the same split as the search: 0 filters by P.DATA and any other number by P.DT_ENTREGA.
// A null counts as 0 and gives "Data de Emissão".
QString DescricaoTipoPesquisa(const QVariant &tipoPesq)
{
    return tipoPesq.toInt() != 0 ? u"Data de Entrega"_s : u"Data de Emissão"_s;
}

QString DescricaoPedidosFinalizados(const QVariant &pedFin)
{
    return pedFin.toString().trimmed() == u"S"_s ? u"Finalizados"_s : u"Abertos"_s;
}

QString DescricaoPedidosRoteirizados(const QVariant &pedRot)
{
    return pedRot.toString().trimmed() == u"S"_s ? u"Roteirizados"_s : u"Não Roteirizados"_s;
}

// ---------------------------------------------------------------- planners

const PlanejadorRota &Planejador(TipoPlanejador tipo)
{
    static const SimpliRoute simpli;
    static const AgileProcess agile;
    if (tipo == TipoPlanejador::SimpliRoute)
        return simpli;
    return agile;
}

// Returns the first reason to refuse the filter, or an empty text when it is acceptable. Equal
// dates pass and mean that one whole day. The lists are parsed by the same function the search
// uses, so a text with no usable entry is refused here rather than silently widening the search to
// everything.
QString RecusaFiltroPlanejador(const FiltroPedidosPlanejador &f)
{
    const auto vazia = [](const QString &lista) {
        return db::parseListParameter(lista, db::ListKind::Integers).isEmpty();
    };
    if (f.ate < f.de)
        return u"A data inicial não pode ser maior que a data final!"_s;
    if (vazia(f.filiais))
        return u"Informe ao menos uma filial!"_s;
    if (vazia(f.cidades))
        return u"Informe ao menos uma cidade!"_s;
    if (vazia(f.vendedores))
        return u"Informe ao menos um vendedor!"_s;
    if (vazia(f.itinerarios))
        return u"Informe ao menos um itinerário!"_s;
    return {};
}

// Translates the screen's filter into the arguments of the planner's procedure, with flags as S or
// N. The roteirizados choice is passed on for SimpliRoute only and has no effect on an
// AgileProcess search. Times are set to midnight; the search itself extends the last day to its
// end.
db::RowSet PesquisaPedidosPlanejador(db::Database &db, const PlanejadorRota &planejador,
                                     const FiltroPedidosPlanejador &f)
{
    if (planejador.tipo() == TipoPlanejador::SimpliRoute)
        return PRC_ERP_CONS_PEDIDOS_SIMPLIROUTE(
            db, {.PCOD_EMP = db::currentCompany(),
                 .PCOD_DIV = f.filiais,
                 .PCIDADE = f.cidades,
                 .PVENDEDOR = f.vendedores,
                 .PITINERARIO = f.itinerarios,
                 .PDT_INI = QDateTime(f.de, QTime(0, 0)),
                 .PDT_FIM = QDateTime(f.ate, QTime(0, 0)),
                 .PTIPO_DATA = f.tipoData,
                 .PPED_FAT = f.finalizados ? u"S"_s : u"N"_s,
                 .PPED_LOTE = f.roteirizados ? u"S"_s : u"N"_s});
    return PRC_ERP_CONS_PEDIDOS_AGILEPROCESS(db, {.PCOD_EMP = db::currentCompany(),
                                                  .PCOD_DIV = f.filiais,
                                                  .PCIDADE = f.cidades,
                                                  .PVENDEDOR = f.vendedores,
                                                  .PITINERARIO = f.itinerarios,
                                                  .PDT_INI = QDateTime(f.de, QTime(0, 0)),
                                                  .PDT_FIM = QDateTime(f.ate, QTime(0, 0)),
                                                  .PTIPO_DATA = f.tipoData,
                                                  .PPED_FAT = f.finalizados ? u"S"_s : u"N"_s});
}

// Writes the selected orders below a header row, in the order of the RowSet. Selected numbers that
// are not among the orders are ignored, so fewer rows than selections may come out. Errors from
// the planner's linha pass through unchanged; only a failure to save gets the spreadsheet message.
void GravaPlanilhaPlanejador(const PlanejadorRota &planejador, const db::RowSet &pedidos,
                             const QSet<int> &selecionados, const QString &arquivo,
                             const std::function<void(int)> &progresso)
{
    XlsxWriter w(u"TrpEntregas_Cargas"_s);
    const QStringList cab = planejador.cabecalhos();
    for (int c = 0; c < cab.size(); ++c)
        w.set(1, c + 1, cab[c]);
    for (int c : planejador.colunasTexto())
        w.setColumnTextFormat(c, u"@"_s);
    // Advances only for orders that are written, so skipped ones leave no gap. Row 1 holds the
    // titles, which makes linha - 1 the number of orders written so far: the first goes to row 2
    // and reports 1.
    int linha = 2;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        if (!selecionados.contains(pedidos.value(i, u"COD_PED"_s).toInt()))
            continue;
        const QVariantList valores = planejador.linha(pedidos, i);
        for (int c = 0; c < valores.size(); ++c)
            w.set(linha, c + 1, valores[c]);
        if (progresso)
            progresso(linha - 1);
        ++linha;
    }
    try {
        w.save(arquivo);
    } catch (const Error &e) {
        throw Error(u"ERRO ao salvar planilha!\rMsg.Original: "_s + e.message());
    }
}

// Packs the export as a background job. It touches no database table, so the connection handed to
// the work is left unnamed.
jobs::Job JobPlanilhaPlanejador(db::Database &db, const PlanejadorRota &planejador,
                                const db::RowSet &pedidos, const QSet<int> &selecionados,
                                const QString &arquivo)
{
    jobs::Job job;
    job.titulo = u"Exportação para o %1"_s.arg(planejador.nome());
    // The job holds the address, not a copy, so db has to outlive it.
    job.banco = &db;
    // The rows are in hand: the work needs nothing of the window's thread.
    job.conexaoPropria = true;
    // The orders, the selection and the file name are copied into the job, so the window may
    // change or close meanwhile. The planner is captured by reference and must be one that lasts,
    // such as those returned by Planejador.
    job.trabalho = [&planejador, pedidos, selecionados, arquivo](db::Database &,
                                                                 jobs::JobControl &control) {
        control.setStatus(u"Aguarde, exportando planilha com pedidos..."_s);
        control.setMaximum(int(selecionados.size()));
        // The callback runs once per written row, before the file is saved, so a cancel raised by
        // checkCancel in the loop ends the work without reaching the save.
        GravaPlanilhaPlanejador(planejador, pedidos, selecionados, arquivo, [&control](int) {
            control.advance();
            control.checkCancel();
        });
    };
    return job;
}

// Reads the planner's result from the first sheet of the workbook. Three outcomes must be told
// apart: an Error for a file that cannot be read or holds a bad number, a reading marked invalido
// when the header is not the expected one, and otherwise the deliveries in row order.
LeituraRoteirizada LePlanilhaRoteirizada(const PlanejadorRota &planejador, const QString &arquivo)
{
    const auto erro = [](const QString &motivo) {
        return Error(u"ERRO ao ler a planilha!\rMsg.Original: "_s + motivo);
    };
    // Declared outside the try because folha below is a reference into this list, which must live
    // as long as the cells are being read.
    QList<WorkbookSheet> pastas;
    try {
        pastas = LePastaDeTrabalho(arquivo);
    } catch (const Error &e) {
        throw erro(e.message());
    }
    LeituraRoteirizada leitura;
    if (pastas.isEmpty())
        throw erro(u"a pasta de trabalho não tem planilhas."_s);
    const WorkbookSheet &folha = pastas.first();
    // The rectangle runs from A1: cells before the first used row or column are empty.
    QMap<int, QMap<QString, QString>> celulas;
    // Highest row number seen, not the count of rows: a sheet with rows 1, 2 and 5 gives 5, and
    // rows 3 and 4 are read as deliveries with empty texts and zeros.
    int ultima = 0;
    for (const WorkbookRow &r : folha.rows) {
        ultima = std::max(ultima, r.number);
        // The text null stands for an empty cell, so it must not reach the vehicle, itinerary or
        // number fields.
        for (const WorkbookCell &c : r.cells)
            celulas[r.number][c.column] = c.value == u"null"_s ? QString() : c.value;
    }
    // A cell that is not in the map gives an empty text. A value such as "12.5" wrapped in double
    // quotes loses one quote at each end; a single quote character alone is left as it is because
    // of the length test.
    const auto celula = [&](int row, const char *col) {
        QString v = celulas.value(row).value(QLatin1String(col));
        // A number with a fraction comes between double quotes.
        if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
            v = v.mid(1, v.size() - 2);
        return v;
    };
    // The first header cell identifies the layout, and the comparison is exact. This comes before
    // the other checks, so a workbook of another kind is reported as invalid rather than as one
    // without deliveries.
    if (celula(1, "A") != u"Motorista"_s) {
        leitura.invalido = true;
        return leitura;
    }
    if (ultima < 2 && planejador.exigeEntregas())
        throw erro(u"a planilha não tem entregas abaixo do cabeçalho."_s);
    // Goes through a double so that a whole number written with decimals is accepted: "12.0" gives
    // 12, while "12.5" or a text is refused with its cell, such as D7. An empty cell gives 0. The
    // magnitude test comes before the cast because converting a double outside the range of int is
    // undefined.
    const auto inteiro = [&](int row, const char *col) {
        const QString v = celula(row, col).trimmed();
        if (v.isEmpty())
            return 0;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || d != std::floor(d) || std::abs(d) > 2147483647.0)
            throw erro(u"o valor '%1' da célula %2%3 não é um número inteiro válido."_s.arg(v)
                           .arg(QLatin1String(col))
                           .arg(row));
        return int(d);
    };
    // Starts below the header. The fixed letters are the planner's layout; the texts are not
    // trimmed here, since ValidaRotas does that for its lookups while grouping uses them exactly
    // as read.
    for (int row = 2; row <= ultima; ++row) {
        EntregaRoteirizada e;
        // Kept whole: a vehicle or itinerary longer than its register's column finds none and
        // is refused by name, instead of matching the one its first characters spell.
        e.motorista = celula(row, "A");
        e.veiculo = celula(row, "B");
        e.itinerario = celula(row, "C");
        e.seq = inteiro(row, "D");
        e.cliente = celula(row, "F");
        e.codPed = inteiro(row, "O");
        leitura.entregas.append(e);
    }
    return leitura;
}

// Gives one route per distinct pair of vehicle and itinerary, in order of first appearance: the
// pairs (V1,I1), (V2,I1), (V1,I1) give two routes. The comparison is exact, case and blanks
// included, and CriaRota uses the same comparison to collect a route's deliveries, so both must
// change together.
QList<RotaPlanejada> MontaRotas(const QList<EntregaRoteirizada> &entregas)
{
    QList<RotaPlanejada> rotas;
    for (const EntregaRoteirizada &e : entregas) {
        const bool existe = std::any_of(rotas.cbegin(), rotas.cend(), [&](const RotaPlanejada &r) {
            return r.veiculo == e.veiculo && r.itinerario == e.itinerario;
        });
        if (!existe)
            rotas.append({e.veiculo, e.itinerario});
    }
    return rotas;
}

RecusaRota ValidaRotas(db::Database &db, const PlanejadorRota &planejador,
                       QList<RotaPlanejada> &rotas)
{
    const bool agile = planejador.tipo() == TipoPlanejador::AgileProcess;
    const int company = db::currentCompany();
    for (RotaPlanejada &rota : rotas) {
        const QString veiculo = rota.veiculo.trimmed().toUpper();
        QVariant codVei;
        try {
            // Both sides are trimmed and in capitals, so " abc1 " finds ABC1. Where several
            // vehicles share the text, the ordering puts the lowest code first.
            codVei = db.scalar(agile ? u"SELECT COD_VEI FROM LG_VEICULO WHERE COD_EMP = ?"
                                       " AND UPPER(TRIM(PLACA)) = ? ORDER BY COD_VEI"_s
                                     : u"SELECT COD_VEI FROM LG_VEICULO WHERE COD_EMP = ?"
                                       " AND UPPER(TRIM(MODELO)) = ? ORDER BY COD_VEI"_s,
                               {company, veiculo});
        } catch (const Error &e) {
            return {comQuebra((agile ? u"ERRO ao validar cadastro de VEÍCULO de placa ("_s
                                     : u"ERRO ao validar cadastro de VEÍCULO ("_s) +
                                  rota.veiculo + u") !"_s,
                              u"Msg.Original: "_s + e.message()),
                    u'E'};
        }
        if (codVei.isNull())
            return {comQuebra(u"Veículo \""_s + rota.veiculo + u"\" não foi encontrado no Tarvo!"_s,
                              u"Realize o cadastro do veículo antes de continuar."_s),
                    u'I'};
        QVariant codIti;
        const QString recusaIti = u"ERRO ao validar cadastro de ITINERÁRIO ("_s + rota.itinerario +
                                  u") !"_s;
        try {
            if (agile) {
                bool ok = false;
                // The itinerary must be a plain integer. The Error thrown for anything else is
                // caught by this same try and comes back as a refusal of kind E.
                const int codigo = rota.itinerario.trimmed().toInt(&ok);
                if (!ok)
                    throw Error(u"'%1' não é um valor inteiro válido."_s.arg(rota.itinerario));
                codIti = db.scalar(u"SELECT ITNCOD FROM LG_ITINERARIO WHERE COD_EMP = ?"
                                   " AND ITNCOD = ?"_s,
                                   {company, codigo});
            } else {
                codIti = db.scalar(u"SELECT ITNCOD FROM LG_ITINERARIO WHERE COD_EMP = ?"
                                   " AND UPPER(TRIM(ITNDES)) = ? ORDER BY ITNCOD"_s,
                                   {company, rota.itinerario.trimmed().toUpper()});
            }
        } catch (const Error &e) {
            return {comQuebra(recusaIti, u"Msg.Original: "_s + e.message()), u'E'};
        }
        if (codIti.isNull())
            return {comQuebra(u"Itinerário \""_s + rota.itinerario +
                                  u"\" não foi encontrado no Tarvo!"_s,
                              u"Realize o cadastro do itinerário antes de continuar."_s),
                    u'I'};
        // Stored only after both lookups succeed, so a refused route is not left with one code out
        // of two.
        rota.codVei = codVei.toInt();
        rota.codIti = codIti.toInt();
    }
    return {};
}

namespace {

// The route's work inside its transaction. Returns a question when one must be asked first; a
// Falha carries the delivery status that fails the route.
PerguntaRota executaRota(db::Database &db, const PlanejadorRota &planejador,
                         const RotaPlanejada &rota, QList<EntregaRoteirizada *> &entregas,
                         bool usaLoteAberto, const RespostasRota &respostas, ResultadoRota &res)
{
    const bool agile = planejador.tipo() == TipoPlanejador::AgileProcess;
    const int company = db::currentCompany();
    const QString usuario = usuarioAtual();
    int codLote = 0;
    bool loteNovo = true;
    // Only a SimpliRoute route with the option on looks for an open batch; every other route goes
    // straight to creating one.
    if (!agile && usaLoteAberto) {
        QVariant aberto;
        try {
            // Locked, so no desk closes the batch while the route fills it.
            QSqlQuery q = db::lockRows(db,
                                       u"SELECT COD_LOTE FROM VD_LOTE_CADPED WHERE COD_EMP = ?"
                                       " AND COD_VEI = ? AND SITUACAO = '0'"
                                       " ORDER BY COD_LOTE DESC LIMIT 1"_s,
                                       {company, rota.codVei});
            if (q.next())
                aberto = q.value(0);
        } catch (const Error &e) {
            res.mensagem = comQuebra(u"ERRO ao Pesquisar LOTE para o veículo ("_s + rota.veiculo +
                                         u") !"_s,
                                     u"Msg.Original: "_s + e.message());
            res.tipoMensagem = u'E';
            throw Falha{};
        }
        // With an open batch found, loteNovo becomes false, which keeps the clean-up at the end
        // from deleting a batch that existed before this route. Otherwise criarLote decides:
        // negative means not asked yet and returns the question, 0 is a refusal that fails the
        // route, and a positive value falls through to the creation below.
        if (!aberto.isNull() && aberto.toInt() > 0) {
            codLote = aberto.toInt();
            loteNovo = false;
        } else if (respostas.criarLote < 0) {
            return {PerguntaRota::Tipo::CriarLote, 0,
                    u"Não existem lotes abertos para o veículo "_s + rota.veiculo +
                        u", deseja criar um novo?"_s};
        } else if (respostas.criarLote == 0) {
            res.mensagem = u"Pedidos vinculados ao veículo "_s + rota.veiculo +
                           u" não atualizados!"_s;
            res.tipoMensagem = u'I';
            for (EntregaRoteirizada *e : entregas)
                e->status = u"Pedido não atualizado! Operação cancelada pelo usuário."_s;
            // The status is left empty because each delivery has just received its own text and
            // the message is in res.
            throw Falha{};
        }
    }
    // Still zero when no open batch was looked for, or when none was found and the clerk agreed to
    // a new one. The batch is created before the orders are looked at, since their updates and the
    // question about moving them need its number; if a question follows, the rollback in CriaRota
    // covers it.
    if (codLote == 0) {
        try {
            codLote = planejador.tipo() == TipoPlanejador::SimpliRoute
                          ? PRC_ERP_SIMPLIROUTE_CRIA_LOTE(db, company, rota.codIti, rota.codVei)
                                .PCOD_LOTE
                          : PRC_ERP_AGILEPROCESS_CRIA_LOTE(db, company, rota.codIti, rota.codVei)
                                .PCOD_LOTE;
        } catch (const Error &e) {
            throw Falha{comQuebra(u"ERRO ao criar LOTE para o itinerário ( "_s + rota.itinerario +
                                      u" ) e veículo ("_s + rota.veiculo + u") !"_s,
                                  u"Msg.Original: "_s + e.message())};
        }
    }
    // Becomes true once at least one order has been updated and audited; it decides whether a
    // newly created batch is kept.
    bool algumColocado = false;
    for (EntregaRoteirizada *e : entregas) {
        QSqlQuery q;
        try {
            // Locks the order, so the batch and sequence read here are still the current ones when
            // the audit row and the update below are written.
            q = db::lockRows(db,
                             u"SELECT COD_LOTE, SEQ_ENTREGA FROM PV_PEDIDO WHERE %1 = ?"
                             " AND COD_PED = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                             {company, e->codPed});
        } catch (const Error &err) {
            e->status = comQuebra(u"ERRO ao verificar integridade do pedido de número %1!"_s.arg(
                                      e->codPed),
                                  u"Msg.Original: "_s + err.message());
            if (agile)
                throw Falha{e->status};
            continue;
        }
        if (!q.next()) {
            e->status = comQuebra(u"Pedido de número %1 não existe na base de dados!"_s.arg(
                                      e->codPed),
                                  u"Impossível continuar!"_s);
            // An unknown order fails the whole route for AgileProcess; for SimpliRoute it is noted
            // on the delivery and the route goes on with the next.
            if (agile)
                throw Falha{e->status};
            continue;
        }
        const int loteAtual = q.value(0).toInt();
        const int seqAtual = q.value(1).toInt();
        // A null or zero batch means the order is free. For SimpliRoute an order already in the
        // target batch is not in another one, so with target 12 a current batch of 12 is simply
        // updated and 15 raises the question. AgileProcess has a batch of its own for the route,
        // so any current batch counts.
        const bool emOutro = agile ? loteAtual >= 1 : (loteAtual > 0 && loteAtual != codLote);
        if (emOutro) {
            const auto resposta = respostas.moverPedido.constFind(e->codPed);
            // Answers are kept by order number. Lack of an entry means the clerk has not been
            // asked, which is different from an entry that says no.
            if (resposta == respostas.moverPedido.cend()) {
                const QString corpo =
                    agile ? u"O pedido de número %1 encontra-se vinculado ao lote de número %2 ."
                            " Deseja continuar e vincular o pedido ao novo lote criado para a"
                            " rota %3, veículo %4 ?"_s.arg(e->codPed)
                                .arg(loteAtual)
                                .arg(rota.itinerario, rota.veiculo)
                          : u"O pedido de número %1-%2 encontra-se vinculado ao lote de número"
                            " %3, diferente do lote %4 atribuído nesta operação. Deseja continuar"
                            " e vincular o pedido ao novo lote criado para a rota %5, veículo"
                            " %6 ?"_s.arg(e->codPed)
                                .arg(e->cliente)
                                .arg(loteAtual)
                                .arg(codLote)
                                .arg(rota.itinerario, rota.veiculo);
                // Stops at the first order without an answer, so a route with three orders in
                // other batches takes three questions. The answers given so far must be passed
                // again on every call, or the same question returns.
                return {PerguntaRota::Tipo::MoverPedido, e->codPed,
                        comQuebra(usuario + u" ATENÇÃO!"_s, corpo)};
            }
            // A refusal leaves the order where it is and the route carries on without it.
            if (!*resposta) {
                e->status = u"Pedido encontra-se vinculado ao lote de número %1. Ação cancelada"
                            " pelo usuário."_s.arg(loteAtual);
                continue;
            }
            try {
                // Records the exit from the old batch with its old sequence, so it has to come
                // before the update that overwrites both.
                auditaPedido(db, planejador, e->codPed, loteAtual, seqAtual, u'S');
            } catch (const Falha &f) {
                e->status = f.status;
                if (agile)
                    throw;
                continue;
            }
        }
        try {
            // Batch and delivery sequence change together, the sequence being the one read from
            // the planner's workbook. An error here fails the route for either planner.
            db.write(u"UPDATE PV_PEDIDO SET COD_LOTE = ?, SEQ_ENTREGA = ? WHERE %1 = ?"
                     " AND COD_PED = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                     {codLote, e->seq, company, e->codPed});
        } catch (const Error &err) {
            throw Falha{comQuebra(u"ERRO ao vincular pedido ( %1) ao lote criado (%2)!"_s
                                      .arg(e->codPed)
                                      .arg(codLote),
                                  u"Msg.Original: "_s + err.message())};
        }
        try {
            // Records the entry into the new batch. Unlike a failed exit record, a failure here
            // ends the route for both planners, because the order has already been updated and
            // would otherwise stay moved without its record.
            auditaPedido(db, planejador, e->codPed, codLote, e->seq, u'E');
        } catch (const Falha &f) {
            e->status = f.status;
            throw;
        }
        algumColocado = true;
        // A status the delivery brought with it is not overwritten, and codLote is then left as it
        // was.
        if (e->status.isEmpty()) {
            e->codLote = codLote;
            e->status = u"OK"_s;
        }
    }
    // With the routed-orders option a batch the clerk asked for stays even when empty.
    if (loteNovo && !algumColocado && (agile || !usaLoteAberto)) {
        try {
            // Reached, for example, when the clerk refused to move every order of the route: the
            // batch just created would hold nothing. A failure to remove it fails the route, with
            // the message in res rather than on a delivery.
            db.write(u"DELETE FROM VD_LOTE_CADPED WHERE COD_EMP = ? AND COD_LOTE = ?"_s,
                     {company, codLote});
        } catch (const Error &err) {
            res.mensagem = comQuebra(u"ERRO ao remover lote (%1) sem vínculo com pedidos!"_s.arg(
                                         codLote),
                                     u"Msg.Original: "_s + err.message());
            res.tipoMensagem = u'E';
            throw Falha{};
        }
    }
    return {};
}

} // namespace

// Creates one route in a single transaction: all of it is committed, or it is rolled back on
// failure or on a question. The route must already carry the codes from ValidaRotas. When pergunta
// is set, nothing was kept and the caller repeats the call with the answer added to respostas.
// falhou marks a failed route, and interrompe marks a failure of the transaction itself, at its
// start, commit or rollback.
ResultadoRota CriaRota(db::Database &db, const PlanejadorRota &planejador,
                       const RotaPlanejada &rota, QList<EntregaRoteirizada> &entregas,
                       bool usaLoteAberto, const RespostasRota &respostas)
{
    ResultadoRota res;
    // The statuses are worked on a copy: a run that stops at a question leaves them untouched.
    QList<EntregaRoteirizada> copia = entregas;
    // Holds pointers into copia, so copia must not grow or be reassigned while they are in use.
    // Executing the route through them updates the statuses in the copy directly.
    QList<EntregaRoteirizada *> daRota;
    for (EntregaRoteirizada &e : copia)
        if (e.veiculo == rota.veiculo && e.itinerario == rota.itinerario)
            daRota.append(&e);
    // Held by pointer so that a failure to start is caught in its own try, while the transaction
    // stays open for the blocks that follow.
    std::unique_ptr<db::Transaction> tx;
    try {
        tx = std::make_unique<db::Transaction>(db);
    } catch (const Error &e) {
        res.falhou = true;
        res.interrompe = true;
        res.mensagem = u"ERRO ao INICIAR transação no banco de dados! Operação abortada!\r"
                       "Msg.Original: "_s +
                       e.message();
        res.tipoMensagem = u'E';
        return res;
    }
    try {
        res.pergunta = executaRota(db, planejador, rota, daRota, usaLoteAberto, respostas, res);
        // Rolls back what was done before the question, including a batch just created, and
        // returns before entregas is assigned. No lock is held while the clerk decides.
        if (res.pergunta.tipo != PerguntaRota::Tipo::Nenhuma) {
            tx->rollback();
            return res;
        }
    } catch (const Falha &f) {
        res.falhou = true;
        // A failure with no delivery to name (the batch could not be created) is written on
        // the route's first delivery.
        if (!f.status.isEmpty() && !daRota.isEmpty()) {
            // The status may already be on the delivery that caused the failure, since executaRota
            // often sets it before throwing; in that case the first delivery must not receive it
            // as well.
            const bool escrito = std::any_of(daRota.cbegin(), daRota.cend(),
                                             [&](const EntregaRoteirizada *e) {
                                                 return e->status == f.status;
                                             });
            if (!escrito)
                daRota.first()->status = f.status;
        }
    } catch (const Error &e) {
        // Catches errors that executaRota did not turn into a Falha, such as one raised while
        // stepping through a result; with no delivery to blame, the first one carries the text.
        res.falhou = true;
        if (!daRota.isEmpty())
            daRota.first()->status = u"ERRO ao verificar pedido. Msg.Original: "_s + e.message();
    }
    // Failures caught above leave through the rollback and the rest through the commit. A rollback
    // that fails replaces the message set by the route, and a failed commit also counts as a
    // failed route.
    if (res.falhou) {
        try {
            tx->rollback();
        } catch (const Error &e) {
            res.interrompe = true;
            res.mensagem = u"ERRO ao RETORNAR transação no banco de dados! Operação abortada!\r"
                           "Msg.Original: "_s +
                           e.message();
            res.tipoMensagem = u'E';
        }
    } else {
        try {
            tx->commit();
        } catch (const Error &e) {
            res.falhou = true;
            res.interrompe = true;
            res.mensagem = u"ERRO ao FINALIZAR transação no banco de dados! Operação abortada!\r"
                           "Msg.Original: "_s +
                           e.message();
            res.tipoMensagem = u'E';
        }
    }
    // Runs after success and after failure, so the clerk sees why each delivery was refused even
    // when the route was rolled back.
    entregas = copia;
    return res;
}

} // namespace tarvo::logistics
