#include "sales/ui/impressoes_lista_pedidos.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "sales/ui/etiquetas_volume.h"
#include "sales/volumes_pedido.h"

namespace tarvo::sales {

namespace {

void rotinaIndisponivel()
{
    MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
}

} // namespace

// clang-format off
void ImprimePedidoModelo01(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo02(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo03(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo05(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo06(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo07(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo08(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo09(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo10(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo13(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo14(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo15(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo16(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo17(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo19(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo20(int) { rotinaIndisponivel(); }
void ImprimePedidoModelo21(int) { rotinaIndisponivel(); }
void ImprimeNotaPromissoriaPedido(int) { rotinaIndisponivel(); }
// clang-format on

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
