#include "sales/ui/impressoes_lista_pedidos.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "sales/impressao_pedido.h"
#include "sales/nota_promissoria_pedido.h"
#include "sales/ui/etiquetas_volume.h"
#include "sales/volumes_pedido.h"

namespace tarvo::sales {

namespace {

void rotinaIndisponivel()
{
    MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
}

} // namespace

void ImprimeNotaPromissoriaPedido(int pedido)
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    if (const std::optional<ContextoImpressaoPedido> ctx =
            ContextoImpressaoDoPedido(db, db::currentCompany(), pedido, usuario.userCode))
        ImprimeNotaPromissoriaPedido(*ctx);
}

// Only a user with a label printer prints small-goods labels: the others are not told of a
// print they never asked for at every finalised order.
void ImprimeEtiquetasMiudezas(int)
{
    if (!UsuarioEtiquetaVolume::atual(db::TRyApplicationContext::ADOConnection())
             .impressora.isEmpty())
        rotinaIndisponivel();
}

void ImprimeEtiquetasVolumes(int pedido, const QString &pastaPdf)
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    QString nomeLayout;
    if (ExisteLayoutEtiquetaVolume(db, nomeLayout))
        ImprimeEtiquetaVolumePersonalizada(db, nomeLayout, pedido,
                                           SaidaEtiquetasVolumeUsuario(db, pastaPdf));
}

} // namespace tarvo::sales
