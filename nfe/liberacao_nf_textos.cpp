#include "nfe/liberacao_nf_textos.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_observacao.h"

#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

QString campoTextosNF(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

} // namespace

void GravaObservacaoFiscalNF(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    const double total = CalculaICMSSimplesNacional(nota);
    QString textoComp;
    QString ipi;
    const QVariant codTrat = nota.lancamento.value(QStringLiteral("COD_TRAT_FISC"));
    const QVariant lido = nota.tratamento.value(QStringLiteral("COD_TRAT_FISC"));
    if (!lido.isNull() && !codTrat.isNull() && lido.toInt() == codTrat.toInt()) {
        // The release has just read the invoice's treatment.
        textoComp = nota.tratamento.value(QStringLiteral("TEXTO_COMP")).toString().trimmed();
        ipi = nota.tratamento.value(QStringLiteral("IPI")).toString().trimmed();
    } else {
        QSqlQuery q = db.exec(QStringLiteral("SELECT TEXTO_COMP, IPI FROM NF_TRAT_FISC WHERE"
                                             " COD_EMP = ? AND COD_TRAT_FISC = ?"),
                              {nota.empresa, codTrat});
        if (q.next()) {
            textoComp = q.value(0).toString().trimmed();
            ipi = q.value(1).toString().trimmed();
        }
    }
    const QVariantMap &cfg = nota.configuracao;
    const double aliquota = ArredondaValor(cfg.value(QStringLiteral("ALIQ_ICMS_ME")).toDouble(), 2);
    const QString textosFixos = campoTextosNF(cfg, "TXT_1") + QLatin1Char(' ') +
                                campoTextosNF(cfg, "TXT_2") + QLatin1Char(' ') +
                                campoTextosNF(cfg, "TXT_3");
    const bool comTextosFixos = textoComp == QLatin1String("S");
    QString texto;
    if (campoTextosNF(cfg, "MICRO_EMP").trimmed() == QLatin1String("S") && aliquota != 0 &&
        ipi == QLatin1String("N") && nota.crtFilial == 1 && total > 0)
        texto = TextoCreditoSimplesNacional(total, aliquota);
    if (comTextosFixos)
        texto += textosFixos;
    AtualizaObservacaoNF(nota, texto, total);
}

QString RetornaTextoTotalAuxiliar(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    const int divisao = nota.lancamento.value(QStringLiteral("COD_DIV"), nota.filial).toInt();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT I.ITEM, F.TOT_AUXILIAR, COALESCE(I.VR_TOTAL, 0) FROM NF_LANC_ITEM I"
                       " INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP AND"
                       " P.CODBARRAS = I.PRODUTO)"
                       " INNER JOIN CE_FISCAL F ON (F.COD_EMP = I.COD_EMP AND"
                       " F.COD_FISCAL = I.COD_FISCAL)"
                       " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC = ? AND"
                       " COALESCE(F.TOT_AUXILIAR, '') <> '' ORDER BY I.ITEM"),
        {nota.empresa, divisao, nota.codLanc});
    struct TotalAuxiliarItemNF {
        int item;
        QVariant totAuxiliar;
    };
    QList<TotalAuxiliarItemNF> itens;
    qint64 centavos = 0;
    while (q.next()) {
        itens.append({q.value(0).toInt(), q.value(1)});
        centavos += EmCentavos(q.value(2).toDouble());
    }
    if (itens.isEmpty())
        return {};
    for (const TotalAuxiliarItemNF &i : itens)
        db.exec(QStringLiteral("UPDATE NF_LANC_ITEM SET TOT_AUXILIAR = ? WHERE ITEM = ? AND"
                               " COD_LANC = ? AND COD_EMP = ? AND COD_DIV = ?"),
                {i.totAuxiliar, i.item, nota.codLanc, nota.empresa, divisao});
    return QStringLiteral(" Lei 11.196/5 R$ ") +
           formatFloat(QStringLiteral("#,###,##0.00"), double(centavos) / 100);
}

} // namespace tarvo::nfe
