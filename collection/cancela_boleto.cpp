#include "collection/cancela_boleto.h"

#include "framework/core/errors.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "collection/boleto_rotinas.h"
#include "receivables/cancelamento_boleto.h"
#include "receivables/retorno_caixa.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

const QString kColunasConsulta =
    u"B.NOSSONUMERO, B.SEUNUMERO, B.FLAG, B.COD_FIL, B.COD_CLI, C.RAZAO_SOCIAL AS CLI_RAZAOSOCIAL,"
    " B.DT_EMISSAO, B.DT_VENCTO, B.VLR_BOLETO, B.USUARIO_CANCEL, B.DATA_CANCEL, B.MOTIVO_CANCEL,"
    " B.OCO_REG, B.COD_BAN, B.COD_CAR"_s;

int empresaDaConsulta(const std::optional<int> &PCOD_EMP)
{
    return PCOD_EMP ? *PCOD_EMP : db::currentCompany();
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

// The company's boletos of a search, newest first, each with its situation as text; `filtro`
// binds `chaves`, after the company. The boleto's customer goes by its code's index.
db::RowSet boletosReimpressao(db::Database &db, int empresa, const QString &filtro,
                              const QVariantList &chaves, const QString &extras = QString())
{
    QSqlQuery q = db.exec(u"SELECT "_s + kColunasConsulta + extras +
                              u" FROM CB_BOLETOCOBRANCA B LEFT JOIN TCLIENTES C ON "_s +
                              db::customerCompany(db, u"C"_s) +
                              u" = B.COD_EMP AND C.COD_CLI = B.COD_CLI"
                              " WHERE B.COD_EMP = ? AND "_s +
                              filtro + u" ORDER BY B.NOSSONUMERO DESC"_s,
                          QVariantList{empresa} + chaves);
    db::RowSet rows = db::RowSet::fromQuery(q);
    rows.columns << u"SIT_FLAG"_s;
    for (QVariantList &r : rows.rows)
        r << SituacaoBoleto(r.value(2).toString().trimmed());
    return rows;
}

} // namespace

db::RowSet SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID(db::Database &db, const QString &PNOSSONUMERO,
                                                 std::optional<int> PCOD_EMP)
{
    bool ok = false;
    const int nosso = PNOSSONUMERO.trimmed().toInt(&ok);
    return boletosReimpressao(db, empresaDaConsulta(PCOD_EMP), u"B.NOSSONUMERO = ?"_s,
                              {ok ? nosso : -1}, kColunasReimpressao);
}

db::RowSet SP_ERP_CONSBOLETOSREIMPRESSAOPORCODCLI(db::Database &db, int PCOD_CLI,
                                                  std::optional<int> PCOD_EMP)
{
    return boletosReimpressao(db, empresaDaConsulta(PCOD_EMP), u"B.COD_CLI = ?"_s, {PCOD_CLI});
}

db::RowSet SP_ERP_CONSBOLETOSREIMPRESSAOPORROMID(db::Database &db, int PROMID,
                                                 std::optional<int> PCOD_EMP)
{
    const int empresa = empresaDaConsulta(PCOD_EMP);
    // A load's boletos: those linked to the instalments of its documents' titles.
    return boletosReimpressao(db, empresa,
                              u"B.NOSSONUMERO IN (SELECT P.BOLID FROM LG_ROMANEIO_ITENS R"
                              " JOIN CR_PARCELAS P ON P.COD_EMP = R.COD_EMP AND P.TITULO = R.COD_PED"
                              " AND P.TIPO = R.TIPO_DOCTO AND P.COD_DIV = R.COD_FIL"
                              " AND P.SERIE = R.SERIE"
                              " WHERE R.COD_EMP = ? AND R.ROMID = ? AND P.BOLID IS NOT NULL)"_s,
                              {empresa, PROMID});
}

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
    const db::RowSet rows = SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID(
        db, ObtemNossoNumeroPorSeuNumero(db, company, numeroDigitado), company);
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
    return !db.scalar(u"SELECT 1 FROM TCLIENTES C JOIN VD_VENDEDOR V ON V.COD_EMP = ? AND"
                      " V.COD_VEND = C.VENDEDOR JOIN TUSUARIOS_VISSUPER S ON"
                      " S.COD_EMP = ? AND S.COD_SUPVDA = V.COD_SUP_VDA WHERE "_s +
                          db::customerByKey(db, u"C"_s) + u" AND S.COD_USER = ?"_s,
                      {company, company, company, b.codCli, user})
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
    SP_ERP_CANCELAOCOREG(db, b.nossoNumero, company);
    SP_ERP_CANCELARBOLETO(db, {.PCOD_EMP = company,
                               .PNOSSONUMERO = QString::number(b.nossoNumero),
                               .PDATA_CANCEL = quando,
                               .PUSUARIO_CANCEL = apelido,
                               .PMOTIVO_CANCEL = motivo});
    AtualizaStatusTradeMaster(db, company, b.banco, b.carteira, b.seuNumero, u"C"_s, QString());
    tx.commit();
}

} // namespace tarvo::receivables
