#include "inventory/ui/frm_imp_inv.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tarvo::inventory {

using report::Align;

report::Document TqrpRel_Lista_Inventario(const stock::ListaInventario &lista,
                                          const QString &classe, const QString &filial,
                                          const QDateTime &emissao)
{
    report::Font plain;
    plain.pointSize = 8.0;
    report::Font small = plain;
    small.pointSize = 7.0;
    report::Font bold = plain;
    bold.bold = true;
    report::BandReport r(report::PageSetup::a4());
    r.pageHeader()
        .height(24)
        .text(0, 0, u":: ERP - Tarvo ::"_s, bold)
        .text(0, 5, u"Listagem de Inventário"_s, bold, Align::Center, 190)
        .text(120, 0, u"Data Hora "_s + emissao.toString(u"dd/MM/yyyy HH:mm"_s), plain)
        .pageNumber(160, 5, 30, u"Página %1"_s, Align::Right, plain)
        .text(0, 10, u"Classe: "_s + classe, plain)
        .text(95, 10, u"Filial: "_s + filial, plain)
        .text(0, 18, u"Cód"_s, bold)
        .text(16, 18, u"Descricao"_s, bold)
        .text(120, 18, u"1 Cont."_s, bold)
        .text(145, 18, u"2 Cont."_s, bold)
        .text(168, 18, u"Stor"_s, bold)
        .text(180, 18, u"Unid."_s, bold)
        .line(0, 23, 190, 23);
    r.detail()
        .height(6)
        .field(0, 1, 14, u"COD"_s, QString(), Align::Right, plain)
        .field(16, 1, 100, u"DESCRICAO"_s, QString(), Align::Left, small)
        .box(118, 0.5, 22, 5)
        .box(143, 0.5, 22, 5)
        .field(168, 1, 10, u"SETOR"_s, QString(), Align::Left, plain)
        .field(180, 1, 10, u"UNID"_s, QString(), Align::Left, plain);
    r.summary().height(8).text(0, 2,
                               u"Total de Itens: "_s + QString::number(lista.linhas.size()),
                               bold);
    report::ReportRun run(r);
    for (const stock::LinhaInventario &l : lista.linhas) {
        report::Row row;
        row.insert(u"COD"_s, l.produto);
        row.insert(u"DESCRICAO"_s, l.descricao);
        row.insert(u"SETOR"_s, l.setor);
        row.insert(u"UNID"_s, l.unidade);
        run.addRow(row);
    }
    return run.finish();
}

TfrmImpInv::TfrmImpInv(db::Database &db, int company, const stock::ListaInventario &lista,
                       QString classe, QWidget *parent)
    : QDialog(parent), lista_(lista), classe_(std::move(classe))
{
    setObjectName(u"frmImpInv"_s);
    setWindowTitle(u":: Impressão do Inventário ::"_s);
    dblckFilial = new QComboBox(this);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(300);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db, app::lookupScope(db, company, user.userCode), false, dblckFilial);
    for (int i = 0; i < dblckFilial->count(); ++i)
        dblckFilial->setItemText(i, u"00"_s + dblckFilial->itemText(i));
    if (dblckFilial->count() > 0)
        dblckFilial->setCurrentIndex(0);
    auto *confirmar = new QPushButton(u"C&onfirmar"_s, this);
    confirmar->setObjectName(u"btnConfirmar"_s);
    auto *cancelar = new QPushButton(u"&Cancelar"_s, this);
    cancelar->setObjectName(u"btnCancelar"_s);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Selecione a Filial"_s, this), 0, 0, 1, 2);
    layout->addWidget(dblckFilial, 1, 0, 1, 2);
    layout->addWidget(confirmar, 2, 0);
    layout->addWidget(cancelar, 2, 1);
    connect(confirmar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmarClick(); }); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmImpInv::btnConfirmarClick()
{
    if (dblckFilial->currentIndex() < 0) {
        MensagemSistema(u"Informe a Filial"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const report::Document doc = TqrpRel_Lista_Inventario(
        lista_, classe_, dblckFilial->currentText(), QDateTime::currentDateTime());
    QApplication::restoreOverrideCursor();
    report::ShowPreview(doc, u"Listagem de Inventário"_s, this);
    accept();
}

} // namespace tarvo::inventory
