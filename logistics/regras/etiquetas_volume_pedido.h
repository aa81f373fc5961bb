#pragma once

// The volume labels an order's separator prints by hand: the order records who separated it,
// who printed, the day and how many volumes it has, then one 100 x 50 mm label per volume
// ("1 de 3" … "3 de 3") goes to the user's label printer, each as its own job.

#include "framework/report/band_report.h"
#include "sales/saida_etiqueta.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The order of the current company with its customer and the customer's city; cancelled
// orders are not found.
struct PedidoEtiquetaVolume {
    int COD_PED = 0;
    QString RAZAO_SOCIAL;
    QString DESCRICAO; // the city
    QString VOLUME;
};
std::optional<PedidoEtiquetaVolume> ConsultaPedidoEtiquetaVolume(db::Database &db, int codPed);

// The label: logo on top when there is one, the customer's first 27 characters, separator,
// city, the order (hidden) and "n de N".
report::Document MontaEtiquetaVolume(const PedidoEtiquetaVolume &pedido, const QString &separador,
                                     int volume, int total, const QImage &logo);

// What the clerk typed: the order, the volumes and the separator's item ("003-JOAO").
struct EtiquetaVolumeDigitada {
    QString pedido;
    QString volumes;
    QString funcionario;
};

struct MensagemEtiquetaVolume {
    QString texto;
    QString tipo; // "I", "E"
};

enum class CampoEtiquetaVolume { Nenhum, Pedido, Volumes };

struct ResultadoEtiquetaVolume {
    QList<MensagemEtiquetaVolume> mensagens; // to show, in order
    CampoEtiquetaVolume foco = CampoEtiquetaVolume::Nenhum;
    int impressas = 0;
};

// Checks what was typed, writes the order (COD_FUNC, USUARIO_IMP_ETIQUETA, the server's day,
// VOLUME) and prints the labels through `saida` on the user's label printer. A failed check
// writes nothing; a failed write prints nothing; a failed label stops the rest and leaves the
// order as written.
ResultadoEtiquetaVolume ImprimeEtiquetasVolumeDigitadas(db::Database &db,
                                                        const EtiquetaVolumeDigitada &digitada,
                                                        const sales::SaidaEtiqueta &saida);

} // namespace tarvo::logistics
