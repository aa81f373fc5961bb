#include "collection/boleto_rotinas.h"

#include "collection/tdm_cobranca.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/routines.h"
#include "framework/db/server_clock.h"

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

void descontoContratual(db::RoutineContext &c)
{
    db::Database &db = c.db();
    const int empresa = c.param(u"@PCOD_EMP"_s).toInt();
    const double valorBoleto = c.param(u"@PVALOR_BOLETO"_s).toDouble();
    c.setOutput(u"@PVALOR_DESCONTO"_s, 0.0);
    c.setOutput(u"@PPERC_DESCONTO"_s, 0.0);
    c.setOutput(u"@PTIPO_INSTRUCAO_DESCONTO"_s, QString());
    c.setOutput(u"@PTEXTO_INSTRUCAO"_s, QString());
    const QString cnpj = db.scalar(u"SELECT CNPJ FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                                   {empresa, c.param(u"@PCOD_CLI"_s)})
                             .toString()
                             .trimmed();
    if (cnpj.isEmpty())
        return;
    const QDate hoje = db::DataServidor(db).date();
    QSqlQuery q = db.exec(
        u"SELECT PERC_DESCONTO, CASAS_DECIMAIS, TIPO_INSTRUCAO_DESCONTO FROM VD_CONTRATOCOMERCIAL"
        " WHERE COD_EMP = ? AND ((TIPO_CNPJ = 'B' AND CNPJ_BASE = ?)"
        " OR (COALESCE(TIPO_CNPJ, '') <> 'B' AND CNPJ_COMPLETO = ?))"
        " AND DT_INICIAL_VIGENCIA <= ? AND DT_FINAL_VIGENCIA >= ?"
        " AND TIPO_INSTRUCAO_DESCONTO IN ('0', '1') ORDER BY COD_CONTRATO"_s,
        {empresa, cnpj.left(8), cnpj, hoje, hoje});
    if (!q.next())
        return;
    const double perc = q.value(0).toDouble();
    const int casas = q.value(1).isNull() ? 2 : qBound(0, q.value(1).toInt(), 4);
    const double valor = ArredondaValor(valorBoleto * perc / 100.0, 2);
    if (valor <= 0)
        return;
    c.setOutput(u"@PVALOR_DESCONTO"_s, valor);
    c.setOutput(u"@PPERC_DESCONTO"_s, perc);
    c.setOutput(u"@PTIPO_INSTRUCAO_DESCONTO"_s, q.value(2).toString().trimmed());
    const QString textoInstrucao = u"Desconto contratual de %1% (R$ %2) para pagamento até o "
                                   "vencimento"_s.arg(formatFloat(perc, casas),
                                                      formatFloat(valor, 2));
    c.setOutput(u"@PTEXTO_INSTRUCAO"_s, textoInstrucao.left(100));
}

void dadosNF(db::RoutineContext &c)
{
    db::RowSet rows;
    rows.columns = QStringList{u"COD_EMP"_s,    u"COD_DIV"_s,         u"NF"_s,   u"DT_EMISSAO"_s,
                               u"NFE_CHAVEACESSO"_s, u"VR_NF"_s, u"SERIE"_s};
    // The branch list "(001,002)" is bound; a text that is no list is refused.
    const db::ListParameter divisoes =
        db::parseListParameter(c.param(u"@PCOD_DIV"_s).toString(), db::ListKind::Integers);
    // Kind 1 searches by the title; no other kind is asked of it yet.
    if (c.param(u"@PTIPO_PESQ"_s).toInt() == 1 && !divisoes.isEmpty()) {
        QVariantList valores{c.param(u"@PCOD_EMP"_s)};
        valores << divisoes.values;
        valores << c.param(u"@PTITULO"_s) << c.param(u"@PSERIE"_s).toString().trimmed();
        QSqlQuery q = c.db().exec(
            u"SELECT COD_EMP, COD_DIV, NF, DT_EMISSAO, NFE_CHAVEACESSO, VR_NF, SERIE FROM NF_LANC"
            " WHERE COD_EMP = ? AND COD_DIV IN "_s +
                divisoes.sql +
                u" AND NF = ? AND TRIM(SERIE) = ? AND COALESCE(FLAG, '') <> 'C'"
                " AND COALESCE(TRIM(NFE_CHAVEACESSO), '') <> '' ORDER BY COD_DIV, COD_LANC"_s,
            valores);
        rows = db::RowSet::fromQuery(q);
    }
    c.addResultSet(std::move(rows));
}

} // namespace

void registerBoletoRoutines()
{
    using P = db::RoutineParameter;
    db::registerRoutine({u"SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE"_s,
                         {P{u"@PCOD_EMP"_s, QMetaType::Int},
                          P{u"@PCOD_CLI"_s, QMetaType::Int},
                          P{u"@PVALOR_BOLETO"_s, QMetaType::Double},
                          P{u"@PVALOR_DESCONTO"_s, QMetaType::Double, true},
                          P{u"@PPERC_DESCONTO"_s, QMetaType::Double, true},
                          P{u"@PTIPO_INSTRUCAO_DESCONTO"_s, QMetaType::QString, true},
                          P{u"@PTEXTO_INSTRUCAO"_s, QMetaType::QString, true}},
                         descontoContratual});
    db::registerRoutine({u"SP_ERP_CR_BOL_PESQ_DADOSNF"_s,
                         {P{u"@PCOD_EMP"_s, QMetaType::Int},
                          P{u"@PCOD_DIV"_s, QMetaType::QString},
                          P{u"@PCOD_BAN"_s, QMetaType::QString},
                          P{u"@PCOD_CAR"_s, QMetaType::QString},
                          P{u"@PTITULO"_s, QMetaType::Int},
                          P{u"@PSERIE"_s, QMetaType::QString},
                          P{u"@PTIPO_PESQ"_s, QMetaType::Int}},
                         dadosNF});
}

bool ObtemDescontoContratualCliente(db::Database &db, int empresa, int cliente,
                                    double &valorDesconto, double &percDesconto,
                                    double valorBoleto, QString &tipoInstrucao,
                                    QString &textoInstrucao)
{
    tipoInstrucao.clear();
    textoInstrucao.clear();
    const db::RoutineResult r =
        db::callRoutine(db, u"SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE"_s,
                        {{u"@PCOD_EMP"_s, empresa},
                         {u"@PCOD_CLI"_s, cliente},
                         {u"@PVALOR_BOLETO"_s, ArredondaValor(valorBoleto, 2)}});
    const double valor = r.parameters.value(u"@PVALOR_DESCONTO"_s).toDouble();
    if (valor <= 0)
        return false;
    valorDesconto = valor;
    percDesconto = r.parameters.value(u"@PPERC_DESCONTO"_s).toDouble();
    tipoInstrucao = r.parameters.value(u"@PTIPO_INSTRUCAO_DESCONTO"_s).toString().left(1);
    textoInstrucao = r.parameters.value(u"@PTEXTO_INSTRUCAO"_s).toString().left(100);
    return true;
}

bool VerificaTituloComNFe(collection::TdmCobranca &dm, int empresa, int filial,
                          const QString &banco, const QString &carteira, int titulo,
                          const QString &serie)
{
    std::unique_ptr<db::StoredProc> sp = dm.prc_Pesquisa_ChaveAcesso();
    sp->setParam(u"@PCOD_EMP"_s, empresa);
    sp->setParam(u"@PCOD_DIV"_s, u"("_s + QString::number(filial) + u")"_s);
    sp->setParam(u"@PCOD_BAN"_s, banco);
    sp->setParam(u"@PCOD_CAR"_s, carteira);
    sp->setParam(u"@PTITULO"_s, titulo);
    sp->setParam(u"@PSERIE"_s, serie);
    sp->setParam(u"@PTIPO_PESQ"_s, 1);
    return !sp->Open().isEmpty();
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
