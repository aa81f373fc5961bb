#include "stock/ui/rptrel_est_custo_medio.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/average_cost_closing.h"
#include "stock/ui/frm_fechto_est_custo_medio.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QStatusBar>

namespace tarvo::stock {

namespace {

using report::Align;
using report::Font;

const QString kMask = QStringLiteral("#,##0.00");

// Columns in mm from the left margin (190 mm wide).
constexpr double kCodigoX = 0, kCodigoW = 22;
constexpr double kDescricaoX = 24, kDescricaoW = 86;
constexpr double kQtdX = 110, kQtdW = 26;
constexpr double kValorX = 137, kValorW = 26;
constexpr double kCustoX = 164, kCustoW = 26;

} // namespace

report::Document ImprimeCustoMedioEst(const db::RowSet &rows, const QString &filial,
                                      const QString &mesAno, const QDateTime &emissao)
{
    report::BandReport r(report::PageSetup::a4());
    r.pageHeader()
        .height(30)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), report::fixedFont(9, true))
        .text(120, 0,
              QStringLiteral("Emissão : ") + emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
              report::fixedFont(9))
        .pageNumber(160, 4, 30, report::pageOfPagesPattern(), Align::Right, report::fixedFont(9))
        .text(0, 5, QStringLiteral(":: Custo Médio ::"), report::fixedFont(9, true), Align::Center,
              190)
        .text(0, 11, QStringLiteral("Filial    :"), report::fixedFont(9, true))
        .text(26, 11, filial, report::fixedFont(9))
        .text(0, 16, QStringLiteral("Mês e Ano :"), report::fixedFont(9, true))
        .text(26, 16, mesAno, report::fixedFont(9))
        .line(0, 21, 190, 21)
        .text(kCodigoX, 22.5, QStringLiteral("Produto"), report::fixedFont(9, true))
        .text(kQtdX, 22.5, QStringLiteral("Saldo Qtd."), report::fixedFont(9, true), Align::Right,
              kQtdW)
        .text(kValorX, 22.5, QStringLiteral("Saldo Valor"), report::fixedFont(9, true),
              Align::Right, kValorW)
        .text(kCustoX, 22.5, QStringLiteral("Custo Médio"), report::fixedFont(9, true),
              Align::Right, kCustoW)
        .line(0, 27, 190, 27);
    r.detail()
        .height(4.5)
        .field(kCodigoX, 0.5, kCodigoW, QStringLiteral("COD_PROD_EXIBE"), QString(), Align::Left,
               report::fixedFont(9))
        .field(kDescricaoX, 0.5, kDescricaoW, QStringLiteral("DESCRICAO"), QString(), Align::Left,
               report::fixedFont(9))
        .field(kQtdX, 0.5, kQtdW, QStringLiteral("SALDO_QTD"), kMask, Align::Right,
               report::fixedFont(9))
        .field(kValorX, 0.5, kValorW, QStringLiteral("SALDO_VALOR"), kMask, Align::Right,
               report::fixedFont(9))
        .field(kCustoX, 0.5, kCustoW, QStringLiteral("CUSTO_MEDIO"), kMask, Align::Right,
               report::fixedFont(9));
    r.summary()
        .height(9)
        .line(0, 1, 190, 1)
        .line(0, 2, 190, 2)
        .text(0, 3.5, QStringLiteral("Total............."), report::fixedFont(9, true))
        .sum(kQtdX, 3.5, kQtdW, QStringLiteral("SALDO_QTD"), kMask, report::fixedFont(9, true))
        .sum(kValorX, 3.5, kValorW, QStringLiteral("SALDO_VALOR"), kMask,
             report::fixedFont(9, true))
        .sum(kCustoX, 3.5, kCustoW, QStringLiteral("CUSTO_MEDIO"), kMask,
             report::fixedFont(9, true));

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        run.addRow(row);
    }
    return run.finish();
}

TrptrelEstCustoMedio::TrptrelEstCustoMedio(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(QStringLiteral("rptrelEstCustoMedio"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(QStringLiteral("UR_rptrelEstCustoMedio"));
    // The month is the only period.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    wwdtpMesAno = new QDateEdit(body());
    wwdtpMesAno->setObjectName(QStringLiteral("wwdtpMesAno"));
    wwdtpMesAno->setDisplayFormat(QStringLiteral("MM/yyyy"));
    auto *form = new QFormLayout(body());
    form->addRow(QStringLiteral("Filial"), dblckFilial);
    form->addRow(QStringLiteral("Período"), wwdtpMesAno);
    ui::registraInstanciaUnica(QStringLiteral("TrptrelEstCustoMedio"), this);
}

TrptrelEstCustoMedio::~TrptrelEstCustoMedio()
{
    ui::retiraInstanciaUnica(QStringLiteral("TrptrelEstCustoMedio"), this);
}

QString TrptrelEstCustoMedio::Caption()
{
    return QStringLiteral(":: Custo Médio ::");
}

TrptrelEstCustoMedio *TrptrelEstCustoMedio::instance()
{
    return ui::instanciaUnica<TrptrelEstCustoMedio>(QStringLiteral("TrptrelEstCustoMedio"));
}

void TrptrelEstCustoMedio::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // The unit name, where the template puts the class name.
    stbPainel1->setText(QStringLiteral("UR_rptrelEstCustoMedio"));
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TrptrelEstCustoMedio::FormShow()
{
    PreencheFiliaisCustoMedio(db_, dblckFilial);
    wwdtpMesAno->setDate(QDate::currentDate());
}

bool TrptrelEstCustoMedio::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (dblckFilial->currentIndex() < 0 || !dblckFilial->currentData().isValid()) {
        stbPainel0->clear();
        MensagemSistema(QStringLiteral("Filial deve ser informada!"), QStringLiteral("I"));
        dblckFilial->setFocus();
        return false;
    }
    const QString mesAno = wwdtpMesAno->text();
    bool printed = false;
    // A failure of the routine goes to the application's error display, the status cleared.
    ui::guarded([&] {
        const db::RowSet rows = ConsultaCustoMedioEstoque(
            db_, db::currentCompany(), dblckFilial->currentData().toInt(), mesAno);
        stbPainel0->clear();
        report::ShowPreview(ImprimeCustoMedioEst(rows, dblckFilial->currentText(), mesAno,
                                                 QDateTime::currentDateTime()),
                            Caption(), this);
        printed = true;
    });
    stbPainel0->clear();
    return printed;
}

} // namespace tarvo::stock
