// The adjustment's tax edits beyond the rates: the ST edits' editability, the PIS and COFINS
// bases typed, the ICMS situation pickers, the fiscal observations (C195) and the supplier's
// Simples Nacional credit as an E111 adjustment.

#include "receipt/entrada/ajuste_item_entrada.h"
#include "receipt/entrada/ajuste_item_entrada_campos.h"

#include "framework/db/database.h"
#include "invoicing/tax_engine.h"

#include <QSqlQuery>

namespace tarvo::receipt {

QList<CSTIcmsEntrada> ListaCSTIcms(db::Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_CST, DESCRICAO FROM CE_CST ORDER BY SEQ, "
                                         "COD_CST"));
    QList<CSTIcmsEntrada> lista;
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        lista.append({codigo, codigo + QLatin1Char('-') + q.value(1).toString()});
    }
    return lista;
}

QStringList ListaUnidades(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_UNID FROM CE_UNIDADES WHERE COD_EMP = ? "
                                         "ORDER BY COD_UNID"),
                          {empresa});
    QStringList lista;
    while (q.next())
        lista << q.value(0).toString().trimmed();
    return lista;
}

void AjusteItemEntrada::HabilitaCamposST()
{
    camposSTEditaveis = habDigIcmsStEntrada_ == QLatin1String("S");
}

void AjusteItemEntrada::saiBasePisCofins(const QString &aliq, QString &base, QString &valor,
                                         bool pis)
{
    if (base.trimmed().isEmpty()) {
        base = txtCampo(0.0);
        return;
    }
    // The typed base stands alone: nothing else of the item is added to it.
    invoicing::LinhaFiscal l;
    l.valor = numCampo(base);
    (pis ? l.aliqPis : l.aliqCofins) = numCampo(aliq);
    invoicing::TributosLinha t;
    invoicing::CalculaPisCofinsLinha(l, t);
    valor = txtCampo(pis ? t.vrPis : t.vrCofins);
    base = txtCampo(l.valor);
}

void AjusteItemEntrada::SaiBCPIS()
{
    saiBasePisCofins(edtAliqPIS, edtBCPIS, edtVlrPIS, true);
}

void AjusteItemEntrada::SaiBCCOFINS()
{
    saiBasePisCofins(edtAliqCOFINS, edtBCCOFINS, edtVlrCOFINS, false);
}

void AjusteItemEntrada::confereCreditoSimples()
{
    if (habCreditoIcmsSN_ == QLatin1String("S") && ufFilial_ == QLatin1String("MG"))
        AjustaCreditoSimplesNacional(QStringLiteral("Edita"));
}

void AjusteItemEntrada::SaiVrBCIcms()
{
    edtVrBCIcms = NormalizaValor(edtVrBCIcms);
    confereCreditoSimples();
}

void AjusteItemEntrada::SaiCST()
{
    dblckCSTEnfDecla = dblckCST;
    confereCreditoSimples();
}

void AjusteItemEntrada::SaiCSTEnfDecla()
{
    if (dblckCSTEnfDecla.trimmed() != dblckCST.trimmed() &&
        edtVrIcmsST.trimmed() != QLatin1String("0,00")) {
        ExibeObsFiscais(true);
        edtVL_ST = edtVrIcmsST;
        edtBC_ST = edtBCIcmsST;
        return;
    }
    edtVL_ST.clear();
    edtBC_ST.clear();
    ExibeObsFiscais(false);
}

bool AjusteItemEntrada::SaiCSTIPIEnfDecla()
{
    const QString ipi = CodigoDaEntrada(cbbCSTIPI);
    if (ipi.isEmpty() || ipi == QLatin1String("XX"))
        return falha(QStringLiteral("Informe uma CST de IPI válida!"), "cbbCSTIPI");
    const QString declarante = CodigoDaEntrada(cbbCSTIPIEnfDecla);
    if (ipi == QLatin1String("00") && declarante != QLatin1String("00") &&
        declarante != QLatin1String("XX")) {
        edtVL_IPI = edtVlrIPI;
        ExibeObsFiscais(true);
        return true;
    }
    edtVL_IPI.clear();
    ExibeObsFiscais(false);
    return true;
}

void AjusteItemEntrada::ExibeObsFiscais(bool exibe)
{
    if (exibe)
        obsFiscaisVisivel = true;
    else if (edtVL_ST.isEmpty() && edtBC_ST.isEmpty() && edtVL_IPI.isEmpty())
        obsFiscaisVisivel = false;
}

void AjusteItemEntrada::ExibeAjusteE111()
{
    const ItemXMLEntrada &i = item();
    if (!(i.VL_ICMS_SN.value_or(0) > 0))
        return;
    tituloAjusteFiscal = QStringLiteral("Ajustes Fiscais (E111)");
    edtVL_BC_ICMS = txtCampo(0.0);
    edtALIQ_ICMS = txtCampo(i.ALIQ_ICMS_SN.value_or(0) > 0 ? *i.ALIQ_ICMS_SN : 0.0);
    edtVL_ICMS = txtCampo(i.VL_ICMS_SN);
    ajusteFiscalVisivel = true;
}

} // namespace tarvo::receipt
