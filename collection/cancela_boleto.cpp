#include "collection/cancela_boleto.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "collection/boleto_rotinas.h"
#include "receivables/retorno_caixa.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

int nossoNumeroDe(const db::RoutineContext &call, const QString &name)
{
    bool ok = false;
    const int n = call.param(name).toString().trimmed().toInt(&ok);
    if (!ok || n <= 0)
        throw Error(u"Nosso número inválido: %1."_s.arg(call.param(name).toString()));
    return n;
}

void cancelaOcorrenciaRegistro(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int nosso = nossoNumeroDe(call, u"@NOSSONUMERO"_s);
    const QVariant empresa = call.param(u"@EMPRESA"_s);
    db.write(u"UPDATE CB_BOLETOCOBRANCA SET OCO_REG = NULL WHERE COD_EMP = ? AND"
             " NOSSONUMERO = ?"_s,
             {empresa, nosso});
    db.write(u"UPDATE CR_PARCELAS SET OCO_REG = NULL, DT_OCO_REG = NULL WHERE COD_EMP = ? AND"
             " BOLID = ?"_s,
             {empresa, nosso});
}

void cancelaBoleto(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int nosso = nossoNumeroDe(call, u"@PNOSSONUMERO"_s);
    const QVariant e = call.param(u"@PCOD_EMP"_s);
    const int empresa = e.isNull() ? db::currentCompany() : e.toInt();
    QSqlQuery q = db::lockRows(
        db, u"SELECT FLAG FROM CB_BOLETOCOBRANCA WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
        {empresa, nosso});
    if (!q.next())
        throw Error(u"Boleto nº %1 não encontrado."_s.arg(nosso));
    if (q.value(0).toString().trimmed() == u"1"_s)
        throw Error(u"Boleto nº %1 está liquidado."_s.arg(nosso));
    q.finish();
    db.write(u"UPDATE CB_BOLETOCOBRANCA SET FLAG = '2', DATA_CANCEL = ?, USUARIO_CANCEL = ?,"
             " MOTIVO_CANCEL = ? WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
             {db::toDateTime(call.param(u"@PDATA_CANCEL"_s)),
              call.param(u"@PUSUARIO_CANCEL"_s).toString().left(30),
              call.param(u"@PMOTIVO_CANCEL"_s).toString().trimmed().left(40), empresa, nosso});
    db.write(u"UPDATE CR_PARCELAS SET BOLID = NULL WHERE COD_EMP = ? AND BOLID = ?"_s,
             {empresa, nosso});
}

const QString kColunasConsulta =
    u"B.NOSSONUMERO, B.SEUNUMERO, B.FLAG, B.COD_FIL, B.COD_CLI, C.RAZAO_SOCIAL AS CLI_RAZAOSOCIAL,"
    " B.DT_EMISSAO, B.DT_VENCTO, B.VLR_BOLETO, B.USUARIO_CANCEL, B.DATA_CANCEL, B.MOTIVO_CANCEL,"
    " B.OCO_REG, B.COD_BAN, B.COD_CAR"_s;

// The company's boletos of a search, newest first, each with its situation as text; `filtro`
// binds `chaves`, after the company.
int empresaDaConsulta(db::RoutineContext &call)
{
    const QVariant e = call.param(u"@PCOD_EMP"_s);
    return e.isNull() ? db::currentCompany() : e.toInt();
}

// What the reprint reads beyond the list: the boleto's stored payer (the address it was issued
// with, not the customer's current one) and the title columns of the engine fillings; the
// instalment is the one carrying the boleto (its number once more as PRCNUM).
const QString kColunasReimpressao =
    u", B.COD_EMP, B.COD_DIV, B.TITULO, B.TIPO, B.SERIE, B.PRAZO_PROTESTO,"
    " B.TEXTO_DEMONSTRATIVO, B.CLI_CPFCNPJ, B.CLI_ENDERECO, B.CLI_BAIRRO, B.CLI_CIDADE,"
    " B.CLI_CEP, B.CLI_UF, B.NOSSONUMERO_DV, B.VLR_MULTA,"
    " (SELECT MIN(P.PARCELA) FROM CR_PARCELAS P WHERE P.COD_EMP = B.COD_EMP AND"
    " P.BOLID = B.NOSSONUMERO) AS PAR_BOLETO,"
    " (SELECT MIN(P.PARCELA) FROM CR_PARCELAS P WHERE P.COD_EMP = B.COD_EMP AND"
    " P.BOLID = B.NOSSONUMERO) AS PRCNUM,"
    " B.COD_EMP AS EMPCOD, B.DT_EMISSAO AS BOLDATEMI, B.DT_VENCTO AS BOLDATVCT,"
    " B.VLR_BOLETO AS BOLVLR, B.COD_CLI AS CLICOD,"
    " COALESCE(B.CLI_RAZAOSOCIAL, C.RAZAO_SOCIAL) AS CLIRAZSOC, B.CLI_CPFCNPJ AS CLICPFCNPJ,"
    " B.CLI_ENDERECO AS CLIEND, C.NUMERO AS CLINUM, C.COMPLEMENTO AS CLICOMPLEMENTO,"
    " B.CLI_BAIRRO AS CLIBAI, B.CLI_CIDADE AS CLICID, B.CLI_UF AS CLIUF, B.CLI_CEP AS CLICEP"_s;

void boletosReimpressao(db::RoutineContext &call, const QString &filtro, const QVariantList &chaves,
                        const QString &extras = QString())
{
    const int empresa = empresaDaConsulta(call);
    QSqlQuery q = call.db().exec(u"SELECT "_s + kColunasConsulta + extras +
                                     u" FROM CB_BOLETOCOBRANCA B LEFT JOIN TCLIENTES C ON"
                                     " C.COD_EMP = B.COD_EMP AND C.COD_CLI = B.COD_CLI"
                                     " WHERE B.COD_EMP = ? AND "_s +
                                     filtro + u" ORDER BY B.NOSSONUMERO DESC"_s,
                                 QVariantList{empresa} + chaves);
    db::RowSet rows = db::RowSet::fromQuery(q);
    rows.columns << u"SIT_FLAG"_s;
    for (QVariantList &r : rows.rows)
        r << SituacaoBoleto(r.value(2).toString().trimmed());
    call.addResultSet(std::move(rows));
}

void consultaBoletoPorBolId(db::RoutineContext &call)
{
    bool ok = false;
    const int nosso = call.param(u"@PNOSSONUMERO"_s).toString().trimmed().toInt(&ok);
    boletosReimpressao(call, u"B.NOSSONUMERO = ?"_s, {ok ? nosso : -1}, kColunasReimpressao);
}

void consultaBoletosPorCliente(db::RoutineContext &call)
{
    boletosReimpressao(call, u"B.COD_CLI = ?"_s, {call.param(u"@PCOD_CLI"_s).toInt()});
}

// A load's boletos: those linked to the instalments of its documents' titles.
void consultaBoletosPorRomaneio(db::RoutineContext &call)
{
    boletosReimpressao(call,
                       u"B.NOSSONUMERO IN (SELECT P.BOLID FROM LG_ROMANEIO_ITENS R"
                       " JOIN CR_PARCELAS P ON P.COD_EMP = R.COD_EMP AND P.TITULO = R.COD_PED"
                       " AND P.TIPO = R.TIPO_DOCTO AND P.COD_DIV = R.COD_FIL"
                       " AND P.SERIE = R.SERIE"
                       " WHERE R.COD_EMP = ? AND R.ROMID = ? AND P.BOLID IS NOT NULL)"_s,
                       {empresaDaConsulta(call), call.param(u"@PROMID"_s).toInt()});
}

} // namespace

QString SituacaoBoleto(const QString &flag)
{
    if (flag == u"1"_s)
        return u"LIQUIDADO"_s;
    if (flag == u"2"_s)
        return u"CANCELADO"_s;
    return u"EM ABERTO"_s;
}

std::optional<BoletoCancelamento> ConsultaBoletoCancelamento(db::Database &db, int company,
                                                             const QString &numeroDigitado)
{
    db::StoredProc sp(db, u"SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID"_s);
    sp.setParam(u"@PNOSSONUMERO"_s, ObtemNossoNumeroPorSeuNumero(db, company, numeroDigitado));
    sp.setParam(u"@PCOD_EMP"_s, company);
    const db::RowSet rows = sp.Open();
    if (rows.isEmpty())
        return std::nullopt;
    const auto v = [&](const char16_t *c) { return rows.value(0, QString::fromUtf16(c)); };
    BoletoCancelamento b;
    b.nossoNumero = v(u"NOSSONUMERO").toInt();
    b.seuNumero = v(u"SEUNUMERO").toString().trimmed();
    b.flag = v(u"FLAG").toString().trimmed();
    b.sitFlag = v(u"SIT_FLAG").toString();
    b.codFil = v(u"COD_FIL").toInt();
    b.codCli = v(u"COD_CLI").toInt();
    b.razaoSocial = v(u"CLI_RAZAOSOCIAL").toString().trimmed();
    b.emissao = v(u"DT_EMISSAO").isNull() ? QDate() : db::toDate(v(u"DT_EMISSAO"));
    b.vencimento = v(u"DT_VENCTO").isNull() ? QDate() : db::toDate(v(u"DT_VENCTO"));
    b.valor = v(u"VLR_BOLETO").toDouble();
    b.usuarioCancel = v(u"USUARIO_CANCEL").toString().trimmed();
    b.dataCancel = v(u"DATA_CANCEL").isNull() ? QDateTime() : db::toDateTime(v(u"DATA_CANCEL"));
    b.motivoCancel = v(u"MOTIVO_CANCEL").toString().trimmed();
    b.ocoReg = v(u"OCO_REG").toString().trimmed();
    b.banco = v(u"COD_BAN").toString().trimmed();
    b.carteira = v(u"COD_CAR").toString().trimmed();
    return b;
}

bool VisivelPorFilial(db::Database &db, int company, int user, const BoletoCancelamento &b)
{
    return !db.scalar(u"SELECT 1 FROM TUSUARIOS_VISFILIAL WHERE COD_EMP = ? AND COD_USER = ? AND"
                      " COD_DIV = ?"_s,
                      {company, user, b.codFil})
                .isNull();
}

bool VisivelPorSupervisor(db::Database &db, int company, int user, const BoletoCancelamento &b)
{
    return !db.scalar(u"SELECT 1 FROM TCLIENTES C JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND"
                      " V.COD_VEND = C.VENDEDOR JOIN TUSUARIOS_VISSUPER S ON"
                      " S.COD_EMP = C.COD_EMP AND S.COD_SUPVDA = V.COD_SUP_VDA"
                      " WHERE C.COD_EMP = ? AND C.COD_CLI = ? AND S.COD_USER = ?"_s,
                      {company, b.codCli, user})
                .isNull();
}

void CancelaBoletoCobranca(db::Database &db, int company, const BoletoCancelamento &b,
                           const QString &apelido, const QString &motivo, const QDateTime &quando)
{
    db::Transaction tx(db);
    QSqlQuery q = db::lockRows(
        db, u"SELECT FLAG FROM CB_BOLETOCOBRANCA WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
        {company, b.nossoNumero});
    if (q.next() && q.value(0).toString().trimmed() == u"2"_s)
        throw Error(u"Cancelamento não permitido Boleto já Cancelado"_s);
    q.finish();
    db::StoredProc oco(db, u"SP_ERP_CancelaOcoReg"_s);
    oco.setParam(u"@NossoNumero"_s, b.nossoNumero);
    oco.setParam(u"@Empresa"_s, company);
    oco.ExecProc();
    db::StoredProc cancela(db, u"SP_ERP_CANCELARBOLETO"_s);
    cancela.setParam(u"@PCOD_EMP"_s, company);
    cancela.setParam(u"@PNOSSONUMERO"_s, QString::number(b.nossoNumero));
    cancela.setParam(u"@PDATA_CANCEL"_s, quando);
    cancela.setParam(u"@PUSUARIO_CANCEL"_s, apelido);
    cancela.setParam(u"@PMOTIVO_CANCEL"_s, motivo);
    cancela.ExecProc();
    AtualizaStatusTradeMaster(db, company, b.banco, b.carteira, b.seuNumero, u"C"_s, QString());
    tx.commit();
}

void registerCancelaBoletoRoutines()
{
    db::registerRoutine(
        {u"SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID"_s,
         {{u"@PNOSSONUMERO"_s, QMetaType::QString}, {u"@PCOD_EMP"_s, QMetaType::Int}},
         consultaBoletoPorBolId});
    db::registerRoutine({u"SP_ERP_CONSBOLETOSREIMPRESSAOPORCODCLI"_s,
                         {{u"@PCOD_CLI"_s, QMetaType::Int}, {u"@PCOD_EMP"_s, QMetaType::Int}},
                         consultaBoletosPorCliente});
    db::registerRoutine({u"SP_ERP_CONSBOLETOSREIMPRESSAOPORROMID"_s,
                         {{u"@PROMID"_s, QMetaType::Int}, {u"@PCOD_EMP"_s, QMetaType::Int}},
                         consultaBoletosPorRomaneio});
    db::registerRoutine({u"SP_ERP_CANCELAOCOREG"_s,
                         {{u"@NossoNumero"_s, QMetaType::Int}, {u"@Empresa"_s, QMetaType::Int}},
                         cancelaOcorrenciaRegistro});
    db::registerRoutine({u"SP_ERP_CANCELARBOLETO"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PNOSSONUMERO"_s, QMetaType::QString},
                          {u"@PDATA_CANCEL"_s, QMetaType::QDateTime},
                          {u"@PUSUARIO_CANCEL"_s, QMetaType::QString},
                          {u"@PMOTIVO_CANCEL"_s, QMetaType::QString}},
                         cancelaBoleto});
}

} // namespace tarvo::receivables
