#include "inventory/ui/abre_execucoes_custo_medio.h"

#include "stock/ui/frm_fechto_est_custo_medio.h"

#include <QEventLoop>
#include <QPointer>

namespace tarvo::inventory {

void AbreExecucoesCustoMedio(db::Database &db, QWidget *parent)
{
    QPointer<stock::TfrmFechtoEstCustoMedio> form = new stock::TfrmFechtoEstCustoMedio(db, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowFlag(Qt::Window);
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (form)
        loop.exec();
}

} // namespace tarvo::inventory
