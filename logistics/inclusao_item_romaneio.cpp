#include "logistics/inclusao_item_romaneio.h"

#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

QString ConfereItemRomaneio(const QString &tipoDocto, const QString &numero, const QString &serie)
{
    const QString tipo = tipoDocto.trimmed();
    if (tipo.isEmpty())
        return u"Informe o Tipo do Documento"_s;
    if (numero.trimmed().isEmpty()) {
        if (tipo == u"PD"_s)
            return u"Informe o número do Pedido"_s;
        if (tipo == u"NF"_s)
            return u"Informe o número da Nota Fiscal"_s;
        return u"Informe o número do Documento"_s;
    }
    if (serie.trimmed().isEmpty())
        return u"Informe a Série"_s;
    return {};
}

std::optional<int> IncluiItemRomaneio(db::Database &db, const ItemRecRomaneio &item)
{
    const QString serie = item.serie.trimmed();
    const QString tipoDocto = item.tipoDocto.trimmed();
    const QString obs = item.obs.trimmed();
    db::Transaction tx(db);
    // Serialises the load's writers: the highest SEQ read by the insert below is then final.
    db::lockCounter(db, u"LG_ROMANEIO_ITENS"_s, u"%1/%2"_s.arg(item.codEmp).arg(item.romId));
    const int escritos = db.write(
        u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL,"
        " TIPO, OBS, SEQ)"
        " SELECT ?, ?, ?, ?, ?, ?, ?, ?, M.PROXIMO FROM"
        " (SELECT COALESCE(MAX(SEQ), 0) + 1 AS PROXIMO FROM LG_ROMANEIO_ITENS"
        "  WHERE COD_EMP = ? AND ROMID = ?) M"
        " WHERE NOT EXISTS (SELECT 1 FROM LG_ROMANEIO_ITENS D WHERE D.COD_EMP = ? AND"
        "  D.ROMID = ? AND D.COD_PED = ? AND D.TIPO_DOCTO = ? AND D.SERIE = ?)"_s,
        {item.codEmp, item.romId, item.codPed, tipoDocto, serie, item.codFil, item.tipo,
         obs.isEmpty() ? QVariant() : QVariant(obs), item.codEmp, item.romId, item.codEmp,
         item.romId, item.codPed, tipoDocto, serie});
    if (escritos == 0)
        return std::nullopt;
    const int seq = db.scalar(u"SELECT SEQ FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                              " AND COD_PED = ? AND TIPO_DOCTO = ? AND SERIE = ?"_s,
                              {item.codEmp, item.romId, item.codPed, tipoDocto, serie})
                        .toInt();
    tx.commit();
    return seq;
}

DocumentoRecRomaneio ConsultaDocumentoRecRomaneio(db::Database &db, int company,
                                                  const QString &tipoDocto, int numero, int branch,
                                                  const QString &serie)
{
    const QString tipo = tipoDocto.trimmed();
    // The customer columns every kind of document shows.
    const QString cliente =
        u"SELECT C.NOME_FANTASIA, C.BAIRRO, D.DESCRICAO, I.ITNDES, C.RAZAO_SOCIAL FROM %1"
        " JOIN TCLIENTES C ON C.COD_EMP = X.COD_EMP AND C.COD_CLI = X.COD_CLI"
        " LEFT JOIN TCIDADES D ON D.COD_EMP = C.COD_EMP AND D.COD_CID = C.CIDADE"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = C.COD_EMP AND I.ITNCOD = C.ITNCOD"
        " WHERE X.COD_EMP = ? AND %2 = ? AND %3 = ? AND X.SERIE = ?"_s;
    QString sql;
    QString naoEncontrado = u"Número do pedido não cadastrado"_s;
    if (tipo == u"PD"_s) {
        sql = cliente.arg(u"PV_PEDIDO X"_s, u"X.COD_PED"_s, u"X.COD_DIV"_s);
    } else if (tipo == u"CH"_s) {
        // A title is named by its type too.
        sql =
            cliente.arg(u"CR_TITULO X"_s, u"X.TITULO"_s, u"X.COD_DIV"_s) + u" AND X.TIPO = 'CH'"_s;
    } else if (tipo == u"NF"_s) {
        sql = cliente.arg(u"NF_LANC X"_s, u"X.NF"_s, u"X.COD_DIV"_s);
        naoEncontrado = u"Nota Fiscal não cadastrada"_s;
    } else {
        return {};
    }
    DocumentoRecRomaneio d;
    QSqlQuery q = db.exec(sql, {company, numero, branch, serie.trimmed()});
    if (!q.next()) {
        d.mensagem = naoEncontrado;
        return d;
    }
    d.encontrado = true;
    d.nomeFantasia = q.value(0).toString().trimmed();
    d.bairro = q.value(1).toString().trimmed();
    d.cidade = q.value(2).toString().trimmed();
    d.itinerario = q.value(3).toString().trimmed();
    d.razaoSocial = q.value(4).toString().trimmed();
    return d;
}

} // namespace tarvo::logistics
