// "Valida Compras" of the stock movement window: the conference of the entry's items against
// the purchase orders linked to them, and the links read back with a saved movement.

#include "stock/ui/f_movim_est.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "receipt/entrada/vinculo_compras_movimento.h"
#include "stock/tdm_est.h"

#include <QPushButton>

namespace tarvo::stock {

namespace {

double campo(const db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome)).AsFloat();
}

} // namespace

// The walk moves the dataset's own cursor and ends on the first row, so the row that was current
// before the call is not restored. A closed dataset gives an empty list.
QList<receipt::ItemConferenciaCompras> TF_movim_est::itensConferenciaCompras()
{
    QList<receipt::ItemConferenciaCompras> itens;
    db::Dataset &d = est_->tbmvitem;
    if (!d.Active())
        return itens;
    for (d.First(); !d.Eof(); d.Next()) {
        // A row without a product, such as an item just opened and not yet keyed, stays out of the
        // conference.
        if (d.FieldByName(QStringLiteral("PRODUTO")).IsNull())
            continue;
        receipt::ItemConferenciaCompras i;
        i.ITEM = d.FieldByName(QStringLiteral("ITEM")).AsInteger();
        // PRODUTO is read as text; blanks around it are trimmed, and text that is not a whole
        // number becomes 0.
        i.COD_PROD = d.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt();
        if (const db::Field *descricao = d.FindField(QStringLiteral("DESCRICAO")))
            i.DESCRICAO = descricao->AsString().trimmed();
        i.QTD = campo(d, "QTD");
        i.VRUNIT = campo(d, "VRUNIT");
        i.VR_ICMS_ST = campo(d, "VR_ICMS_ST");
        i.VLR_IPI = campo(d, "VLR_IPI");
        i.VR_FRETE = campo(d, "VR_FRETE");
        i.VR_SEGURO = campo(d, "VR_SEGURO");
        i.VR_DESPACESS = campo(d, "VR_DESPACESS");
        i.VR_DESCONTO = campo(d, "VR_DESCONTO");
        itens << i;
    }
    d.First();
    return itens;
}

void TF_movim_est::SinalizaValidacaoCompras(const QString &estado)
{
    // The conference object interprets the state first; the button's "validado" property then
    // copies its answer, so the two agree after each call.
    compras.SinalizaValidacaoCompras(estado);
    if (btnValidaCompras)
        btnValidaCompras->setProperty("validado", compras.validado());
}

void TF_movim_est::btnValidaComprasClick()
{
    if (!editandoCabecalho())
        return;
    try {
        // The conference works on the items in memory, so rows not yet saved take part. An Error
        // skips the state update below and only shows its message.
        const receipt::ResultadoConferenciaCompras r =
            compras.ConfereCompras(est_->Connection(), itensConferenciaCompras());
        SinalizaValidacaoCompras(compras.validado() ? QStringLiteral("Valida")
                                                    : QStringLiteral("Validar"));
        MensagemSistema(r.mensagem, QStringLiteral("I"));
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TF_movim_est::CarregaVinculoCompras(int lanc)
{
    // Both members are emptied before the read, so a number of 0 or less, or a read that throws,
    // leaves nothing of the movement shown earlier. Unlike the two methods below, this one lets an
    // Error reach its caller.
    compras = {};
    situacaoPedidosLidos.clear();
    if (lanc > 0) {
        receipt::VinculoComprasLido lido =
            receipt::CarregaVinculoCompras(est_->Connection(), db::currentCompany(), lanc);
        compras = std::move(lido.conferencia);
        situacaoPedidosLidos = std::move(lido.situacaoPedidos);
    }
    SinalizaValidacaoCompras(QStringLiteral("Validar"));
}

void TF_movim_est::ReabrePedidosVinculados()
{
    // Works from the links held in memory, so CarregaVinculoCompras must have run for this
    // movement first. A failure is shown and not passed on; the caller carries on and cannot tell.
    if (compras.cdsPedidosVinculados.isEmpty())
        return;
    try {
        receipt::ReabrePedidosVinculados(est_->Connection(), db::currentCompany(),
                                         compras.cdsPedidosVinculados);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TF_movim_est::RestauraSituacaoPedidos()
{
    // Uses the statuses captured when the links were read, not the current ones. The map stays
    // filled afterwards, until the next CarregaVinculoCompras.
    if (situacaoPedidosLidos.isEmpty())
        return;
    try {
        receipt::RestauraSituacaoPedidos(est_->Connection(), db::currentCompany(),
                                         situacaoPedidosLidos);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

} // namespace tarvo::stock
