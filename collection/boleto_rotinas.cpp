#include "collection/boleto_rotinas.h"

#include "collection/tdm_cobranca.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/list_parameter.h"
#include "framework/db/server_clock.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE_Result
SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                     double PVALOR_BOLETO)
{
    SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE_Result result;
    const int empresa = PCOD_EMP;
    const double valorBoleto = PVALOR_BOLETO;
    const QString cnpj = db.scalar(u"SELECT CNPJ FROM TCLIENTES WHERE "_s + db::customerByKey(db),
                                   {empresa, PCOD_CLI})
                             .toString()
                             .trimmed();
    if (cnpj.isEmpty())
        return result;
    const QDate hoje = db::DataServidor(db).date();
    QSqlQuery q = db.exec(
        u"SELECT PERC_DESCONTO, CASAS_DECIMAIS, TIPO_INSTRUCAO_DESCONTO FROM VD_CONTRATOCOMERCIAL"
        " WHERE COD_EMP = ? AND ((TIPO_CNPJ = 'B' AND CNPJ_BASE = ?)"
        " OR (COALESCE(TIPO_CNPJ, '') <> 'B' AND CNPJ_COMPLETO = ?))"
        " AND DT_INICIAL_VIGENCIA <= ? AND DT_FINAL_VIGENCIA >= ?"
        " AND TIPO_INSTRUCAO_DESCONTO IN ('0', '1') ORDER BY COD_CONTRATO"_s,
        {empresa, cnpj.left(8), cnpj, hoje, hoje});
    if (!q.next())
        return result;
    const double perc = q.value(0).toDouble();
    const int casas = q.value(1).isNull() ? 2 : qBound(0, q.value(1).toInt(), 4);
    const double valor = ArredondaValor(valorBoleto * perc / 100.0, 2);
    if (valor <= 0)
        return result;
    result.PVALOR_DESCONTO = valor;
    result.PPERC_DESCONTO = perc;
    result.PTIPO_INSTRUCAO_DESCONTO = q.value(2).toString().trimmed();
    const QString textoInstrucao = u"Desconto contratual de %1% (R$ %2) para pagamento até o "
                                   "vencimento"_s.arg(formatFloat(perc, casas),
                                                      formatFloat(valor, 2));
    result.PTEXTO_INSTRUCAO = textoInstrucao.left(100);
    return result;
}

db::RowSet SP_ERP_CR_BOL_PESQ_DADOSNF(db::Database &db, const SP_ERP_CR_BOL_PESQ_DADOSNF_Args &args)
{
    db::RowSet rows;
    rows.columns = QStringList{u"COD_EMP"_s,    u"COD_DIV"_s,         u"NF"_s,   u"DT_EMISSAO"_s,
                               u"NFE_CHAVEACESSO"_s, u"VR_NF"_s, u"SERIE"_s};
    // The branch list "(001,002)" is bound; a text that is no list is refused.
    const db::ListParameter divisoes =
        db::parseListParameter(args.PCOD_DIV, db::ListKind::Integers);
    // Kind 1 searches by the title; no other kind is asked of it yet.
    if (args.PTIPO_PESQ == 1 && !divisoes.isEmpty()) {
        QVariantList valores{args.PCOD_EMP};
        valores << divisoes.values;
        valores << args.PTITULO << args.PSERIE.trimmed();
        // A numbered invoice through the numbered invoices' index, led by the number: never
        // analysed, any index led by the company looks as cheap and reads the branches' invoices.
        const bool numerada = args.PTITULO > 0;
        QSqlQuery q = db.exec(
            u"SELECT COD_EMP, COD_DIV, NF, DT_EMISSAO, NFE_CHAVEACESSO, VR_NF, SERIE FROM NF_LANC"
            " WHERE "_s +
                (numerada ? db::columnLeadingNoIndex(db, u"COD_EMP"_s) : u"COD_EMP"_s) +
                u" = ? AND COD_DIV IN "_s + divisoes.sql +
                u" AND NF = ? AND TRIM(SERIE) = ? AND COALESCE(FLAG, '') <> 'C'"
                " AND COALESCE(TRIM(NFE_CHAVEACESSO), '') <> ''"_s +
                (numerada ? u" AND NF > 0"_s : QString()) + u" ORDER BY COD_DIV, COD_LANC"_s,
            valores);
        rows = db::RowSet::fromQuery(q);
    }
    return rows;
}

bool ObtemDescontoContratualCliente(db::Database &db, int empresa, int cliente,
                                    double &valorDesconto, double &percDesconto,
                                    double valorBoleto, QString &tipoInstrucao,
                                    QString &textoInstrucao)
{
    tipoInstrucao.clear();
    textoInstrucao.clear();
    const SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE_Result r =
        SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE(db, empresa, cliente, ArredondaValor(valorBoleto, 2));
    const double valor = r.PVALOR_DESCONTO;
    if (valor <= 0)
        return false;
    valorDesconto = valor;
    percDesconto = r.PPERC_DESCONTO;
    tipoInstrucao = r.PTIPO_INSTRUCAO_DESCONTO.left(1);
    textoInstrucao = r.PTEXTO_INSTRUCAO.left(100);
    return true;
}

bool VerificaTituloComNFe(collection::TdmCobranca &dm, int empresa, int filial,
                          const QString &banco, const QString &carteira, int titulo,
                          const QString &serie)
{
    return !SP_ERP_CR_BOL_PESQ_DADOSNF(dm.Connection(),
                                       {.PCOD_EMP = empresa,
                                        .PCOD_DIV = u"("_s + QString::number(filial) + u")"_s,
                                        .PCOD_BAN = banco,
                                        .PCOD_CAR = carteira,
                                        .PTITULO = titulo,
                                        .PSERIE = serie,
                                        .PTIPO_PESQ = 1})
                .isEmpty();
}

void CarregaParametrosTradeMaster(collection::TdmCobranca &dm, int empresa,
                                  const QString &carteira)
{
    db::Dataset &q = dm.qryTradeMaster;
    q.Close();
    q.ParamByName(u"pCOD_EMP"_s).SetValue(empresa);
    q.ParamByName(u"pCARTEIRA"_s).SetValue(carteira);
    q.Open();
}

void AtualizaStatusTradeMaster(db::Database &db, int empresa, const QString &banco,
                               const QString &carteira, const QString &seuNumero,
                               const QString &tipo, const QString &digito)
{
    const QString onde = u" WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ? AND SEUNUMERO = ?"_s;
    if (tipo == u"C"_s)
        db.write(u"UPDATE CB_BOLETOCOBRANCA SET STATUS_TRADEMASTER = 0"_s + onde,
                 {empresa, banco, carteira, seuNumero.trimmed()});
    else
        db.write(u"UPDATE CB_BOLETOCOBRANCA SET STATUS_TRADEMASTER = 1, NOSSONUMERO_DV = ?"_s +
                     onde,
                 {digito.trimmed(), empresa, banco, carteira, seuNumero.trimmed()});
}

} // namespace tarvo::receivables
