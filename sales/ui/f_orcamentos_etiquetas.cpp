// The label entries of the order list's print menu.

#include "sales/ui/f_orcamentos.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "sales/consulta_pedidos.h"
#include "sales/etiquetas_gs1_128.h"
#include "sales/tdm_venda.h"
#include "sales/ui/impressoes_lista_pedidos.h"
#include "sales/volumes_pedido.h"

#include <QAction>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The code is read from the session context on each call, so the right is checked for whoever
// holds the session at the click.
int usuarioDaSessao()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

bool podeImprimirVolumes(db::Database &db)
{
    // The parameters are read again from the database at this point, while the menu entry was
    // shown or hidden from the list's own copy in parametros_.
    return LeParametrosListaPedidos(db).etiquetasVolume;
}

bool podeImprimirGs1128(db::Database &db)
{
    return VerificaAcessoRotina(db, db::currentCompany(), usuarioDaSessao(), u"Vendas"_s, 1, 2,
                                ItemDireitoLista::EtiquetaGS1);
}

SaidaEtiqueta saidaOuImpressora(const SaidaEtiqueta &saida)
{
    // A saidaEtiquetas set on the list takes the labels; an unset one tests false and they go to
    // the label printer.
    return saida ? saida : SaidaImpressoraEtiqueta();
}

} // namespace

void TF_orcamentos::Etique1Click()
{
    db::Database &db = dm_->Connection();
    // The entry is hidden without the parameters; a stale menu must not print anyway.
    if (!podeImprimirVolumes(db))
        return;
    const std::optional<int> numero =
        PerguntaInteiro(u"Numero do orçamento"_s, u"Pesquisa"_s, 0);
    // No answer, zero and a negative number end here alike, without a message.
    if (!numero || *numero <= 0)
        return;
    const SaidaEtiqueta saida = saidaOuImpressora(saidaEtiquetas);
    ImprimeEtiquetasVolumes(*numero, true, saida);
    // The volume labels have already gone out by now. The GS1-128 ones are offered as a follow-up,
    // and need both the entry visible on the current page and the right at this moment.
    if (!EtiquetaGS1->isVisible() || !podeImprimirGs1128(db))
        return;
    // Only the flag's reading is caught here, and a failure gives up the follow-up, not the labels
    // already sent. The value N ends quietly; any other value, a blank one included, leads to the
    // question.
    QString flag;
    try {
        flag = FlagEtiquetaGS1128Pedido(db, *numero);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao verificar impressão de etiqueta GS1-128 para o pedido!\r"
                        "Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (flag == u"N"_s)
        return;
    if (ConfirmacaoSistema(UsuarioEtiquetaVolume::atual(db).nome +
                           u", deseja realizar a impressão das etiquetas GS1-128 para este pedido?"_s))
        ImprimeEtiquetasGS1128(*numero, saida);
}

// Mirrors Etique1Click with the two kinds of label swapped. No order flag is read on this path:
// the right and the typed number are enough.
void TF_orcamentos::EtiquetaGS1128Click()
{
    db::Database &db = dm_->Connection();
    // Right 16 shows the entry; it is asked again at the click.
    if (!podeImprimirGs1128(db))
        return;
    const std::optional<int> numero =
        PerguntaInteiro(u"Número do pedido de venda"_s, u"Pesquisa"_s, 0);
    if (!numero || *numero <= 0)
        return;
    const SaidaEtiqueta saida = saidaOuImpressora(saidaEtiquetas);
    ImprimeEtiquetasGS1128(*numero, saida);
    if (!Etique1->isVisible() || !podeImprimirVolumes(db))
        return;
    if (ConfirmacaoSistema(UsuarioEtiquetaVolume::atual(db).nome +
                           u", deseja realizar a impressão das etiquetas de volume para este pedido?"_s))
        ImprimeEtiquetasVolumes(*numero, true, saida);
}

} // namespace tarvo::sales
