#include "sales/ui/frm_pesq_cad_lot_ped.h"

namespace tarvo::sales {

TfrmPesqCadLotPed::TfrmPesqCadLotPed(db::Database &db, QWidget *parent, const QString &nomeChamador)
    : QDialog(parent), db_(db), nomeChamador_(nomeChamador)
{
    setWindowTitle(QStringLiteral(":: Pesquisa Lote Cadastrado do Pedido ::"));
}

TfrmPesqCadLotPed::~TfrmPesqCadLotPed() = default;

} // namespace tarvo::sales
