// Side actions of the order entry window: the related document and its item, the movement-type
// change with its invoicing block, the blinking release button and the kit composition.

#include "sales/ui/f_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "sales/acoes_pedido.h"
#include "sales/composicao_kit_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/frm_assistente_composicao_kit.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A padlock in the given colours, for the release button.
QIcon cadeado(const QColor &corpo, const QColor &arco)
{
    QPixmap imagem(16, 16);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(arco, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath alca;
    alca.moveTo(4.5, 8);
    alca.lineTo(4.5, 5.5);
    alca.arcTo(QRectF(4.5, 1.5, 7, 7), 180, -180);
    alca.lineTo(11.5, 8);
    p.drawPath(alca);
    p.setPen(QPen(corpo.darker(150), 1));
    p.setBrush(corpo);
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(corpo.darker(220));
    p.drawEllipse(QPointF(8, 10.8), 1.3, 1.3);
    return QIcon(imagem);
}

// The movement-type combo's entry and exit. Opening its list and switching to another window
// keep the clerk in the combo, so those focus changes are no exit.
class FocoTipoMovimento final : public QObject {
public:
    explicit FocoTipoMovimento(TF_pedido *janela) : QObject(janela), janela_(janela) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason) {
                if (event->type() == QEvent::FocusIn)
                    janela_->dblckTipoMovtoEnter();
                else
                    janela_->dblckTipoMovtoExit();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TF_pedido *janela_;
};

} // namespace

void TF_pedido::conectaAcoesLaterais()
{
    imglstPedido = {cadeado(QColor(204, 0, 0), QColor(120, 120, 120)),
                    cadeado(QColor(255, 214, 102), QColor(190, 190, 190))};
    Image1 = cadeado(QColor(150, 150, 150), QColor(110, 110, 110));
    btnDesbloqPed->setIcon(Image1);
    btnDocumentoRelacional->setToolTip(
        text("Informar documento relacionado (será enviado na NFe)"));

    connect(btnDocumentoRelacional, &QPushButton::clicked, this,
            [this] { btnDocumentoRelacionalClick(); });
    connect(mnuitDocRelacional, &QAction::triggered, this, [this] { mnuDocRelacionalClick(); });
    connect(btnEditaComposicao, &QPushButton::clicked, this, [this] { btnEditaComposicaoClick(); });
    dblckTipoMovto->installEventFilter(new FocoTipoMovimento(this));

    Timer2 = new QTimer(this);
    Timer2->setObjectName(text("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Timer2->start();
}

// ---------------------------------------------------------------- related document

void TF_pedido::btnDocumentoRelacionalClick()
{
    if (!criado_ || !editing())
        return;
    db::Field &documento = dm_.tbPedido.FieldByName(text("DOC_RELACIONADO"));
    QString resposta = documento.AsString().trimmed();
    for (;;) {
        const std::optional<QString> digitado = PerguntaTexto(
            text("Documento"), text("Informe o documento relacionado ao pedido"), resposta);
        if (!digitado)
            return;
        resposta = *digitado;
        const QString recusa = ValidaDocumentoRelacionado(resposta);
        if (recusa.isEmpty())
            break;
        MensagemSistema(recusa, text("I"));
    }
    documento.SetValue(resposta.trimmed());
}

void TF_pedido::mnuDocRelacionalClick()
{
    if (!criado_ || !dm_.tbPedido.Active() ||
        dm_.tbPedido.FieldByName(text("DOC_RELACIONADO")).AsString().trimmed().isEmpty()) {
        MensagemSistema(text("Necessário informar o documento relacional antes de inserir o item!"),
                        text("I"));
        btnDocumentoRelacional->setFocus();
        return;
    }
    db::Dataset &itens = dm_.tbPed_item;
    if (!itens.Active() || itens.IsEmpty())
        return;
    const std::optional<QString> digitado = PerguntaTexto(
        text("Item do Documento"), text("Informe o item do documento relacionado ao pedido"),
        itens.FieldByName(text("ITEM_DOC_RELACIONAL")).AsString());
    if (!digitado)
        return;
    const std::optional<int> numero = NumeroItemDocumento(*digitado);
    if (!numero) {
        MensagemSistema(text("Número do item inválido!"), text("E"));
        return;
    }
    try {
        if (itens.State() == db::DatasetState::Browse)
            itens.Edit();
        itens.FieldByName(text("ITEM_DOC_RELACIONAL")).SetValue(*numero);
        itens.Post();
    } catch (const std::exception &e) {
        if (itens.State() != db::DatasetState::Browse)
            itens.Cancel();
        MensagemSistema(errorMessage(e), text("E"));
    }
}

// ---------------------------------------------------------------- movement type

void TF_pedido::dblckTipoMovtoEnter()
{
    if (dm_.tbPedido.Active())
        estado_.TipoMovtoAnterior = dm_.tbPedido.FieldByName(text("TIPO_MOVTO")).AsInteger();
}

void TF_pedido::dblckTipoMovtoExit()
{
    if (!criado_ || !editing())
        return;
    db::Dataset &pedido = dm_.tbPedido;
    const int atual = pedido.FieldByName(text("TIPO_MOVTO")).AsInteger();
    const TrocaTipoMovimento troca =
        AvaliaTrocaTipoMovimento(estado_.TipoMovtoAnterior, atual,
                                 pedido.FieldByName(text("JUSTIF_DESBLOQ_TPMOVTO")).AsString());
    if (troca == TrocaTipoMovimento::Nenhuma)
        return;
    if (troca == TrocaTipoMovimento::Confirmar &&
        !ConfirmacaoSistema(PerguntaTrocaTipoMovimento(), text("N"))) {
        pedido.FieldByName(text("TIPO_MOVTO")).SetValue(estado_.TipoMovtoAnterior);
        const QSignalBlocker quieto(dblckTipoMovto);
        dblckTipoMovto->setCurrentIndex(dblckTipoMovto->findData(estado_.TipoMovtoAnterior));
        return;
    }
    db::Dataset &tipos = dm_.adodtslckTipoMovVda;
    const QVariant exige = tipos.Active()
                               ? tipos.Lookup(text("COD_TIPO_OP"), {atual}, text("EXIGE_LIB_FAT"))
                               : QVariant();
    if (AplicaTrocaTipoMovimento(pedido, exige.toString()) == QLatin1String("N")) {
        ReiniciaBotaoDesbloqueio();
        btnDesbloqPed->setEnabled(false);
    }
    estado_.TipoMovtoAnterior = atual;
}

// ---------------------------------------------------------------- release button

void TF_pedido::Timer2Timer()
{
    db::Dataset &pedido = dm_.tbPedido;
    if (!criado_ || !pedido.Active() || pedido.IsEmpty())
        return;
    const bool liberado =
        !pedido.FieldByName(text("JUSTIF_DESBLOQ_TPMOVTO")).AsString().trimmed().isEmpty() &&
        dm_.adodtslckTipoMovVda.Active() &&
        dm_.adodtslckTipoMovVda
                .Lookup(text("COD_TIPO_OP"), {pedido.FieldByName(text("TIPO_MOVTO")).Value()},
                        text("EXIGE_LIB_FAT"))
                .toString()
                .trimmed() == QLatin1String("S");
    if (liberado) {
        btnDesbloqPed->setIcon(imglstPedido.at(0));
        estado_.PiscaBotaoDesbloqueio = 0;
    } else if (estado_.DesbloqueioTpMovtoPendente) {
        btnDesbloqPed->setEnabled(true);
        estado_.PiscaBotaoDesbloqueio = estado_.PiscaBotaoDesbloqueio == 0 ? 1 : 0;
        btnDesbloqPed->setIcon(imglstPedido.at(estado_.PiscaBotaoDesbloqueio));
    }
}

// ---------------------------------------------------------------- kit composition

void TF_pedido::btnEditaComposicaoClick()
{
    if (!isFormClassRegistered(text("TfrmAssistenteComposicaoKit"))) {
        MensagemSistema(text("Rotina ainda não disponível"), text("I"));
        return;
    }
    // The wizard opens on its summary with the order's kit items and their list.
    EntregaAssistenteKit entrega;
    entrega.pedido = this;
    entrega.itensKit = ItensKitDoPedido(dm_);
    entrega.abreResumo = true;
    for (int item : std::as_const(entrega.itensKit))
        if (dm_.tbPed_item.Locate(text("ITEM"), item)) {
            entrega.listaPreset =
                dm_.tbPed_item.FieldByName(text("COD_LSTPRC")).AsString().trimmed();
            break;
        }
    AssistenteKitEntregue() = entrega;
    ui::ModoAbertura modo;
    modo.modal = true;
    modo.centralizada = true;
    ui::windowOpener().open(text("TfrmAssistenteComposicaoKit"), modo);
}

} // namespace tarvo::sales
