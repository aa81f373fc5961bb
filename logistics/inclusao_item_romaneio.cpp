#include "logistics/inclusao_item_romaneio.h"

#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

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
    db::lockCounter(db, u"LG_ROMANEIO_ITENS"_s,
                    u"%1/%2"_s.arg(item.codEmp).arg(item.romId));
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

} // namespace tarvo::logistics
