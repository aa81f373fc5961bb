#include "stock/classification_search.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"

#include <QDateTime>
#include <QTime>
#include <QVariantList>

namespace tarvo::stock {

QString DescricaoStatusClassificacao(const QString &statusMov)
{
    return statusMov.trimmed() == QLatin1String("P") ? QStringLiteral("Processado")
                                                     : QStringLiteral("Não Processado");
}

void AbreClassificacoes(db::Dataset &lista, int company, const FiltroClassificacao &filtro)
{
    QString sql = QStringLiteral(
        "SELECT C.COD_CONTROLE, CASE WHEN C.STATUS_MOV = 'P' THEN 'Processado' "
        "ELSE 'Não Processado' END AS STATUS_DESC, C.USUARIO_CAD, C.DATA_CAD, C.USUARIO_ALT, "
        "C.DATA_ALT, C.COD_EMP, C.COD_DIV, C.STATUS_MOV, C.TIPO_MOV, C.BLOCO_K, "
        "C.DATA_PROCESSAMENTO, C.USUARIO_PROCESSAMENTO FROM CE_CONTROLE_CLASSIFICACAO C "
        "WHERE C.COD_EMP = ?");
    QVariantList params{company};
    if (filtro.filtrar) {
        switch (filtro.opcao) {
        case OpcaoPesquisaClassificacao::Data:
            // The creation day without its time: from the first instant of the start day to
            // before the first instant of the day after the end.
            sql += QStringLiteral(" AND C.DATA_CAD >= ? AND C.DATA_CAD < ?");
            params << QDateTime(filtro.inicio, QTime(0, 0))
                   << QDateTime(filtro.fim.addDays(1), QTime(0, 0));
            break;
        case OpcaoPesquisaClassificacao::Controle:
            if (filtro.semelhanca) {
                sql += QStringLiteral(" AND CAST(C.COD_CONTROLE AS VARCHAR(12))") + db::likeOperator();
                params << db::likeContains(filtro.controle.trimmed());
            } else {
                sql += QStringLiteral(" AND CAST(C.COD_CONTROLE AS VARCHAR(12)) = ?");
                params << filtro.controle.trimmed();
            }
            break;
        case OpcaoPesquisaClassificacao::Status:
            sql += QStringLiteral(" AND COALESCE(C.STATUS_MOV, 'N') = ?");
            params << (filtro.processado ? QStringLiteral("P") : QStringLiteral("N"));
            break;
        }
    }
    switch (filtro.opcao) {
    case OpcaoPesquisaClassificacao::Data:
        sql += QStringLiteral(" ORDER BY C.DATA_CAD, C.COD_CONTROLE");
        break;
    case OpcaoPesquisaClassificacao::Controle:
        sql += QStringLiteral(" ORDER BY C.COD_CONTROLE");
        break;
    case OpcaoPesquisaClassificacao::Status:
        sql += QStringLiteral(" ORDER BY COALESCE(C.STATUS_MOV, 'N'), C.COD_CONTROLE");
        break;
    }
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.setUpdateTable(QStringLiteral("CE_CONTROLE_CLASSIFICACAO"));
    lista.Open();
}

} // namespace tarvo::stock
