// The order movements page of the titles-per-customer window and its print.

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/titulos_cliente_impressao.h"
#include "receivables/ui/tf_tituloscli.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

// Builds the movements page, loads a customer's orders for a period and prints them. The search
// button, or a switch to this page with a customer set, runs btnPesqMovEnter, which checks the
// period, fills movimentos_ and has mostraMovimentos redraw the grid. Row r of the grid is entry r
// of movimentos_; the double click relies on this to open the right order, so the grid must not be
// sorted or filtered by itself. Printing reads the same list and does not query again.
QWidget *TF_tituloscli::montaMovimentacao()
{
    auto *pagina = new QWidget(pgcPrincipal);
    pagina->setObjectName(u"tbsMovimentacao"_s);
    auto *v = new QVBoxLayout(pagina);
    auto *faixa = new QHBoxLayout;
    wwdtpIni = new QDateEdit(pagina);
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim = new QDateEdit(pagina);
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    btnPesqMov = new QPushButton(u"..."_s, pagina);
    btnPesqMov->setObjectName(u"btnPesqMov"_s);
    btnPesqMov->setAutoDefault(false);
    faixa->addWidget(new QLabel(u"Movimentação de"_s, pagina));
    faixa->addWidget(wwdtpIni);
    faixa->addWidget(new QLabel(u"até"_s, pagina));
    faixa->addWidget(wwdtpFim);
    faixa->addWidget(btnPesqMov);
    faixa->addStretch();
    v->addLayout(faixa);
    wwdbgrdMovimentacao = new QTableWidget(0, 8, pagina);
    wwdbgrdMovimentacao->setObjectName(u"wwdbgrdMovimentacao"_s);
    wwdbgrdMovimentacao->setHorizontalHeaderLabels({u"Filial"_s, u"Pedido"_s, u"Data"_s,
                                                    u"Dt.Entrega"_s, u"Total R$"_s, u"Situação"_s,
                                                    u"Tipo Movto."_s, u"Cond.Pagto"_s});
    wwdbgrdMovimentacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdMovimentacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgrdMovimentacao->verticalHeader()->setVisible(false);
    v->addWidget(wwdbgrdMovimentacao, 1);
    connect(wwdbgrdMovimentacao, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        if (r >= 0 && r < movimentos_.size())
            ui::guarded([this, r] { AbrePedido(movimentos_[r].codPed); });
    });
    connect(btnPesqMov, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqMovEnter(); }); });
    return pagina;
}

// Does nothing without a customer. A rejected period leaves the previous movements both in the
// list and on screen, because the check comes before either is touched.
void TF_tituloscli::btnPesqMovEnter()
{
    if (codCli_ == 0)
        return;
    // Equal dates pass, so a single day can be searched.
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"Data inicial não pode ser maior que a data final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return;
    }
    movimentos_ = PRC_ERP_MOVIMENTACAO_CLIENTE(*db_, db::currentCompany(), filial(), codCli_,
                                               wwdtpIni->date(), wwdtpFim->date());
    // The list must be assigned first, since the redraw takes its rows from movimentos_ and
    // receives no argument.
    mostraMovimentos();
    // pgcPrincipalChange hides this button away from the titles page; it is shown again here
    // because btnImpConsClick prints the movements when this page is in front.
    btnImprimir->setVisible(true);
    wwdbgrdMovimentacao->setFocus();
}

// Clears the grid and inserts one row per movement in list order. Calling it again adds no
// duplicates, and an empty list leaves just the headers.
void TF_tituloscli::mostraMovimentos()
{
    wwdbgrdMovimentacao->setRowCount(0);
    // An invalid date gives an empty cell.
    const auto data = [](const QDateTime &d) {
        return d.isValid() ? d.date().toString(u"dd/MM/yyyy"_s) : QString();
    };
    for (const MovimentoCliente &m : movimentos_) {
        const int r = wwdbgrdMovimentacao->rowCount();
        wwdbgrdMovimentacao->insertRow(r);
        // The order of these texts must match the header labels set in montaMovimentacao, and
        // index 4, the order total, is the one aligned to the right below.
        const QStringList textos{QString::number(m.codDiv),
                                 QString::number(m.codPed),
                                 data(m.data),
                                 data(m.dtEntrega),
                                 formatFloat(u"#,0.00;-#,0.00"_s, m.vrPedido),
                                 m.situacao,
                                 m.tipoMovto,
                                 m.codPagto};
        // Cancelled red over blue for the movements that do not reach receivables.
        const QColor fonte = m.situacao == u"CANCELADO"_s ? QColor(Qt::red)
                             : m.habFinanceiro == u"N"_s  ? QColor(Qt::blue)
                                                          : QColor(Qt::black);
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            item->setForeground(fonte);
            if (c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwdbgrdMovimentacao->setItem(r, c, item);
        }
    }
}

// Reached from btnImpConsClick while the movements page is in front. The empty check covers both a
// search that found nothing and a page where no search has run yet.
void TF_tituloscli::imprimeMovimentos()
{
    if (movimentos_.isEmpty()) {
        MensagemSistema(u"Não há dados a serem impressos!"_s, u"I"_s);
        wwdbgrdMovimentacao->setFocus();
        return;
    }
    CabecalhoMovimentacaoCliente cab;
    cab.emissao = db_->serverDateTime();
    cab.filial = cbemp->currentText();
    cab.cliente = Ecli->text().trimmed() + u" - "_s + DBEdit1->text().trimmed();
    // The dates are written with four-digit years, as in the page's own date boxes, for example
    // "01/02/2024 à 29/02/2024".
    cab.periodo = wwdtpIni->date().toString(u"dd/MM/yyyy"_s) + u" à "_s +
                  wwdtpFim->date().toString(u"dd/MM/yyyy"_s);
    report::ShowPreview(ImprimeMovimentacaoCliente(movimentos_, cab), Caption(), this);
}

} // namespace tarvo::receivables
