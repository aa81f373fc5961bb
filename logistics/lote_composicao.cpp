#include "logistics/lote_composicao.h"

#include "framework/db/database.h"
#include "logistics/documentos_composicao.h"

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

std::optional<LoteComposicao> &loteEntregue()
{
    static std::optional<LoteComposicao> lote;
    return lote;
}

} // namespace

LoteComposicao LoteDasLinhas(const db::RowSet &lote, const db::RowSet &pedidos)
{
    LoteComposicao l;
    if (!lote.isEmpty()) {
        l.codVei = lote.value(0, u"COD_VEI"_s);
        l.itnCod = lote.value(0, u"ITNCOD"_s);
    }
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        PedidoLoteComposicao p;
        p.codPed = pedidos.value(i, u"COD_PED"_s).toInt();
        p.codDiv = pedidos.value(i, u"COD_DIV"_s).toInt();
        p.serie = pedidos.value(i, u"SERIE"_s).toString().trimmed();
        p.nf = pedidos.value(i, u"NF"_s).toInt();
        p.codFilNf = pedidos.value(i, u"COD_FIL_NF"_s).toInt();
        l.pedidos << p;
    }
    return l;
}

void EntregaLoteComposicao(const LoteComposicao &lote)
{
    loteEntregue() = lote;
}

std::optional<LoteComposicao> LoteParaComposicao()
{
    return loteEntregue();
}

void EsqueceLoteComposicao()
{
    loteEntregue().reset();
}

void PreencheCabecalhoDoLote(db::Database &db, int company, const LoteComposicao &lote,
                             Romaneio &r)
{
    if (!lote.codVei.isNull() && lote.codVei.toInt() != 0) {
        r.set(u"COD_VEI"_s, lote.codVei.toInt());
        const QVariant motorista =
            db.scalar(u"SELECT COD_MOTPDR FROM LG_VEICULO WHERE COD_EMP = ? AND COD_VEI = ?"_s,
                      {company, lote.codVei.toInt()});
        if (!motorista.isNull())
            r.set(u"COD_MOT"_s, motorista.toInt());
    }
    if (!lote.itnCod.isNull() && lote.itnCod.toInt() != 0)
        r.set(u"ITNCOD"_s, lote.itnCod.toInt());
}

ItemRecRomaneio ItemDoPedidoLote(int company, int romId, const PedidoLoteComposicao &pedido)
{
    ItemRecRomaneio item;
    item.romId = romId;
    item.codEmp = company;
    item.tipo = u"0"_s; // "Entregar", the dialog's default kind
    if (pedido.nf != 0) {
        item.tipoDocto = u"NF"_s;
        item.codPed = pedido.nf;
        item.codFil = pedido.codFilNf;
        item.serie = pedido.serie.trimmed();
    } else {
        item.tipoDocto = u"PD"_s;
        item.codPed = pedido.codPed;
        item.codFil = pedido.codDiv;
        item.serie = u"0"_s;
    }
    return item;
}

QStringList IncluiPedidosLote(db::Database &db, int company, int romId,
                              const QList<PedidoLoteComposicao> &pedidos)
{
    QStringList recusas;
    for (const PedidoLoteComposicao &p : pedidos) {
        const ItemRecRomaneio item = ItemDoPedidoLote(company, romId, p);
        const QString recusa = IncluiDocumentoComposicao(db, item, QString::number(item.codPed));
        if (!recusa.isEmpty())
            recusas << recusa;
    }
    return recusas;
}

} // namespace tarvo::logistics
