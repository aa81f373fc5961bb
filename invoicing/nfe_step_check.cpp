#include "invoicing/nfe_step_check.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "invoicing/item_tax_situation.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

QString RetornaSerieNFFilial(db::Database &db, int empresa, int filial)
{
    const QVariant serie =
        db.scalar(QStringLiteral("SELECT SERIE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {empresa, filial});
    return serie.isNull() ? QStringLiteral("0") : serie.toString().trimmed();
}

QString RetornaEspecieNFFilial(db::Database &db, int empresa, int filial)
{
    return db
        .scalar(QStringLiteral("SELECT ESPECIE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"),
                {empresa, filial})
        .toString()
        .trimmed();
}

void ConsultaNFPorNumero(db::Dataset &query, int empresa, int filial, const QString &nf,
                         const QString &serie)
{
    query.Close();
    const QString codigo =
        query.database()->dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)"));
    query.setSql(
        QStringLiteral(
            "SELECT N.NF, N.COD_LANC, N.COD_EMP, N.COD_DIV, N.COD_FIL_DEST, N.SERIE, N.ESPECIE_NF,"
            " N.COD_CLI, N.CFOP, N.FLAG, N.NFE_STATUS, N.NFE_SITUACAO, N.NFE_PROTOCOLO_NFE,"
            " I.PRODUTO, I.QTD, C.EST, P.UNID"
            " FROM NF_LANC N"
            " LEFT JOIN NF_LANC_ITEM I ON (I.COD_EMP = N.COD_EMP AND I.COD_DIV = N.COD_DIV"
            " AND I.COD_LANC = N.COD_LANC)"
            " INNER JOIN TCFO C ON (C.COD_EMP = N.COD_EMP AND TRIM(C.COD_FISCAL) = TRIM(N.CFOP))"
            " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP"
            " AND P.COD_PROD = ") +
        codigo +
        QStringLiteral(")"
                       " WHERE N.COD_EMP = :COD_EMP AND N.COD_DIV = :COD_DIV AND N.NF = :NF"
                       " AND TRIM(N.SERIE) = :SERIE ORDER BY I.ITEM"));
    query.ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa);
    query.ParamByName(QStringLiteral("COD_DIV")).SetValue(filial);
    query.ParamByName(QStringLiteral("NF")).SetValue(nf.trimmed().toInt());
    query.ParamByName(QStringLiteral("SERIE")).SetValue(serie.trimmed());
    query.Open();
}

QString RecusaTituloNFExistente(db::Database &db, int empresa, int filial, int nf,
                                const QString &serie)
{
    const bool existe =
        !db.scalar(QStringLiteral("SELECT TITULO FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ?"
                                  " AND TITULO = ? AND TRIM(SERIE) = ? AND TRIM(TIPO) = 'NF'"),
                   {empresa, filial, nf, serie.trimmed()})
             .isNull();
    return existe ? MensagemTituloNFExistente(nf, serie) : QString();
}

QString MensagemTituloNFExistente(int nf, const QString &serie)
{
    return QStringLiteral("Não foi possível  gerar a NF. Já existe um titulo com o "
                          "número %1 do tipo NF, com série %2. Favor verificar o "
                          "módulo Financeiro antes de tentar novamente!")
        .arg(nf)
        .arg(serie);
}

bool ValidaTituloNFExistente(db::Database &db, int empresa, int filial, int nf,
                             const QString &serie)
{
    const QString recusa = RecusaTituloNFExistente(db, empresa, filial, nf, serie);
    if (!recusa.isEmpty())
        MensagemSistema(recusa, QStringLiteral("E"));
    return !recusa.isEmpty();
}

bool ValidaEtapaNFe(db::Database &db, int empresa, int filial, int nf, int etapa)
{
    if (etapa < 0 || etapa > 2)
        return false;
    db::Dataset q(db);
    ConsultaNFPorNumero(q, empresa, filial, QString::number(nf),
                        RetornaSerieNFFilial(db, empresa, filial));
    if (q.IsEmpty())
        return false;
    q.First();
    const auto texto = [&q](const char *name) {
        return q.FieldByName(QLatin1String(name)).AsString().trimmed();
    };
    if (texto("FLAG") != QLatin1String("I"))
        return false;
    const QString status = texto("NFE_STATUS"), situacao = texto("NFE_SITUACAO");
    const bool protocolo = !texto("NFE_PROTOCOLO_NFE").isEmpty();
    switch (etapa) {
    case 0:
        return status.isEmpty() && situacao == QLatin1String("1") && !protocolo;
    case 1:
        return status.isEmpty() && situacao == QLatin1String("4") && !protocolo;
    default:
        return status == QLatin1String("0") && situacao == QLatin1String("5") && protocolo;
    }
}

QString RecusaCFOPItensNF(db::Database &db, int empresa, int filial, int codLanc,
                          QList<ItemLidoNF> *itens)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT N.CFOP, I.ITEM, I.PRODUTO, I.CFOP_NFS, I.SIT_TRIB,"
                       " COALESCE(I.VR_TOTAL, 0), COALESCE(I.VR_FRETE, 0),"
                       " COALESCE(I.VR_SEGURO, 0), COALESCE(I.VR_DESPACESS, 0) FROM NF_LANC N"
                       " INNER JOIN NF_LANC_ITEM I ON (I.COD_EMP = N.COD_EMP"
                       " AND I.COD_DIV = N.COD_DIV AND I.COD_LANC = N.COD_LANC)"
                       " WHERE N.COD_EMP = ? AND N.COD_DIV = ? AND N.COD_LANC = ?"
                       " ORDER BY I.ITEM"),
        {empresa, filial, codLanc});
    while (q.next()) {
        if (itens)
            *itens << ItemLidoNF{q.value(1).toInt(),     q.value(2).toString(),
                                 q.value(4).toString(),  q.value(5).toDouble(),
                                 q.value(6).toDouble(),  q.value(7).toDouble(),
                                 q.value(8).toDouble()};
        const QString documento = q.value(0).toString().trimmed();
        const QString item = q.value(3).toString().trimmed();
        if (ComparaCFOPItemDestino(documento, item).situacao == CFOPItemDestino::Corresponde)
            continue;
        const QString nome = QStringLiteral("%1 (produto %2)")
                                 .arg(q.value(1).toInt())
                                 .arg(q.value(2).toString().trimmed());
        q.finish();
        return MensagemCFOPItemDestino(item, nome, documento);
    }
    return {};
}

void AbreLancamentoNF(db::Dataset &header, int codLanc)
{
    header.Close();
    header.setSql(QStringLiteral("SELECT * FROM NF_LANC WHERE COD_LANC = :COD_LANC"));
    header.ParamByName(QStringLiteral("COD_LANC")).SetValue(codLanc);
    header.Open();
}

} // namespace tarvo::invoicing
